// Program images: open, close, reset, the pause command, quit and the shutdown sequence.
#include "app/BrixoFrame.h"

#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"
#include "input/Joysticks.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <memory>

void BrixoFrame::OnOpen(wxCommandEvent&)
{
    DoOpen();
}

void BrixoFrame::DoOpen()
{
    wxFileDialog dialog(this, _("Open a M/S/Hi-Res/Chip-8 Rom"), romFolder, wxEmptyString,
                        _("All Chip-8 Roms (*.ch8;*.sc8;*.mc8)|*.ch8;*.sc8;*.mc8|All files (*)|*"), wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, wxFileDialogNameStr);
    if (dialog.ShowModal() == wxID_OK)
        OpenRom(dialog.GetPath());
}

bool BrixoFrame::OpenRom(const wxString& path)
{
    BrixoConfig* config = BrixoConfig::getInstance();
    hardReset();

    const wxFileName name(path);
    romPath = path;
    romFolder = name.GetPath();
    romFileName = name.GetFullName();
    config->loadConfig(romFileName);
    config->setLastFolder(romFolder);

    bool loaded;
    {
        auto lock = lockMachine();
        loaded = machine()->loadGame(romPath.mb_str(wxConvLibc));
    }
    if (loaded) {
        SetTitle(_("Brixo") + wxT(" - ") + romFileName);
        DoStartCPUThread();
    }
    return loaded;
}

void BrixoFrame::OnMenuClose(wxCommandEvent&)
{
    CloseRom();
}

void BrixoFrame::CloseRom()
{
    hardReset();
    {
        auto lock = lockMachine();
        machine()->loadBios();
    }
    DoStartCPUThread();
}

void BrixoFrame::OnReset(wxCommandEvent&)
{
    Reset();
}

void BrixoFrame::Reset()
{
    if (!session->hasMachine())
        return;
    hardReset();
    {
        auto lock = lockMachine();
        if (romPath.IsEmpty())
            machine()->loadBios();
        else
            machine()->loadGame(romPath.mb_str(wxConvLibc));
    }
    DoStartCPUThread();
}

// Throws the machine away and builds an empty CHIP-8 one: the canvas stops drawing first, the
// worker is deleted and waited for next, and only then is the machine replaced.
void BrixoFrame::hardReset()
{
    BrixoConfig* config = BrixoConfig::getInstance();

    glCanvas->setStopRender(true);
    SetTitle(_("Mega/Super/HiRes/Chip-8 Emulator"));
    // Every digitised sound and the beep stop, and the sound slots start again.
    sound.reset();

    if (hasCPUThread()) {
        if (isPaused())
            DoResumeCPUThread();
        DeleteCPUThread();
        if (hasCPUThread()) {
            // The worker did not stop: it keeps the old session, the new machine gets a new one.
            auto fresh = std::make_unique<EmulationSession>(sessionEvents.get());
            fresh->setFrequency(session->getFrequency());
            fresh->setUseSleep(session->getUseSleep());
            static_cast<void>(session.release());
            session = std::move(fresh);
        }
    }
    newMachine();
    glCanvas->setStopRender(false);

    config->saveConfig(romFileName);
    config->reloadConfig(romFileName);

    SetSyncClock(config->getSyncClock());
    SetFiltered(config->getFiltered());
    SetFullScreenMode(config->getFullScreen());
    SetColorTheme(config->getColorTheme(), true);
    SetSound(config->getSound());
    SetUseSleep(config->getUseSleep());
}

void BrixoFrame::OnPause(wxCommandEvent&)
{
    SetPause(!isPaused());
}

void BrixoFrame::OnQuit(wxCommandEvent&)
{
    Close(false);
}

// The close request is never refused.
void BrixoFrame::OnClose(wxCloseEvent&)
{
    exitApplication();
}

void BrixoFrame::exitApplication()
{
    // Shutdown is final; a second request (ESC, then the close button) finds nothing to do.
    if (closing.exchange(true))
        return;
    glCanvas->setStopRender(true);
    presentTimer.Stop();
    DeleteCPUThread();
    BrixoConfig::getInstance()->saveConfig(romFileName);
    Joysticks::getInstance()->close();
    sound.close();
    // A worker that did not stop keeps using its machine: both are left to the process's end.
    if (!hasCPUThread())
        session->setMachine(nullptr);
    Destroy();
}

void BrixoFrame::newMachine()
{
    auto fresh = std::make_unique<Chip8>();
    fresh->initialize(CHIP8);
    shownMultiplicator = fresh->getFrequencyMultiplicator();
    session->setMachine(std::move(fresh));
}
