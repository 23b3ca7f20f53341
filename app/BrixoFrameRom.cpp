// Program images: open, close, reset, the pause command, quit and the shutdown sequence.
#include "app/BrixoFrame.h"

#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"
#include "input/Joysticks.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>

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
        loaded = chip8->loadGame(romPath.mb_str(wxConvLibc));
    }
    if (loaded) {
        SetTitle(_("Brixo") + wxT(" - ") + romFileName);
        applyCompatibility(true);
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
        chip8->loadBios();
    }
    clearCompatibility();
    DoStartCPUThread();
}

void BrixoFrame::OnReset(wxCommandEvent&)
{
    Reset();
}

void BrixoFrame::Reset()
{
    if (chip8 == nullptr)
        return;
    hardReset();
    {
        auto lock = lockMachine();
        if (romPath.IsEmpty())
            chip8->loadBios();
        else
            chip8->loadGame(romPath.mb_str(wxConvLibc));
    }
    applyCompatibility(false);
    DoStartCPUThread();
}

// Throws the machine away and builds an empty CHIP-8 one: the canvas stops drawing first, the
// worker is deleted and waited for next, and only then is the machine replaced.
void BrixoFrame::hardReset()
{
    BrixoConfig* config = BrixoConfig::getInstance();

    glCanvas->setStopRender(true);
    SetTitle(_("Mega/Super/HiRes/Chip-8 Emulator"));
    // Every digitised slot, not only those up to musicSlot: after a full round of the slots the
    // ones above it still hold sounds of the old program.
    releaseMusic(1, SOUND_SLOTS - 1);
    musicPlaying = false;

    if (hasCPUThread()) {
        if (paused)
            DoResumeCPUThread();
        DeleteCPUThread();
        cpuThread = nullptr;
    }

    {
        auto lock = lockMachine();
        delete chip8;
        chip8 = new Chip8();
        chip8->initialize(CHIP8);
    }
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
    SetPause(!paused);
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
    if (hasCPUThread()) {
        DeleteCPUThread();
        cpuThread = nullptr;
    }
    // Every slot, the beep included (after a full round the slots above musicSlot are in use
    // too); musicPlaying stays as it is.
    releaseMusic(0, SOUND_SLOTS - 1, false);
    BrixoConfig::getInstance()->saveConfig(romFileName);
    Joysticks::getInstance()->close();
    closeAudio();
    {
        auto lock = lockMachine();
        delete chip8;
        chip8 = nullptr;
    }
    Destroy();
}
