// Program images: open, close, reset, the pause command, quit and the shutdown sequence.
#include "app/BrixoFrame.h"

#include "engine/RomImage.h"
#include "config/BrixoConfig.h"
#include "config/UserMessage.h"
#include "display/Chip8GL.h"
#include "input/Joysticks.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <memory>

namespace {

// Tells the user why the image at `path` was not opened; the running program goes on.
void reportUnloadable(const UserMessages& messages, const wxString& path, const wxString& problem)
{
    messages.show(wxString::Format(_("The ROM \"%s\" can't be opened: %s."), path, problem), _("Brixo"),
                    wxOK | wxICON_ERROR);
}

// The hard reset of open, reset and close. The new program always starts running, so a paused
// program is resumed first and the status says so; the stored inverse colours apply to the new
// machine as to the old one.
void restartMachine(BrixoFrame& frame)
{
    if (frame.isPaused())
        frame.SetPause(false);
    frame.hardReset();
    frame.SetInverseColor(frame.settings().getInverseColor(), false);
}

} // namespace

void BrixoFrame::DoOpen()
{
    wxFileDialog dialog(this, _("Open a M/S/Hi-Res/Chip-8 Rom"), romFolder, wxEmptyString,
                        _("All Chip-8 Roms (*.ch8;*.sc8;*.mc8;*.xo8)|*.ch8;*.sc8;*.mc8;*.xo8|All files (*)|*"), wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, wxFileDialogNameStr);
    if (dialog.ShowModal() == wxID_OK)
        OpenRom(dialog.GetPath());
}

bool BrixoFrame::OpenRom(const wxString& path)
{
    // Read first: a file that can't run leaves the running program, its names and profiles alone.
    const RomImage image = readRomImage(std::string(path.fn_str()));
    if (!image.problem.empty()) {
        reportUnloadable(messages(), path, wxString::FromUTF8(image.problem));
        return false;
    }

    BrixoConfig* config = &settings();
    keepResumeState();
    restartMachine(*this);
    OpenRequest request;
    request.settings = machineSettings();

    const wxFileName name(path);
    romPath = path;
    romFolder = name.GetPath();
    romFileName = name.GetFullName();
    config->loadConfig(romFileName);
    config->setLastFolder(romFolder);

    request.image = image.bytes;
    request.path = std::string(path.utf8_str());
    request.choice = storedChoice(romFileName);
    request.database = &database();
    request.speed = speedSetting();
    session->open(request);
    SetTitle(_("Brixo") + wxT(" - ") + romFileName);
    showProgram(true);
    resumeProgram();
    DoStartCPUThread();
    rememberRecent(path);
    return true;
}

void BrixoFrame::CloseRom()
{
    keepResumeState();
    restartMachine(*this);
    session->close(machineSettings(), storedChoice(wxString("General")), speedSetting());
    roleKeys.clear();
    romPath.clear(); // a reset now restarts the logo program, not the ROM that was closed
    showProgram(false);
    showSpeed();
    DoStartCPUThread();
}

void BrixoFrame::Reset()
{
    if (!session->hasMachine())
        return;
    // The image is read again from disk; when that fails the running program goes on.
    RomImage image;
    if (!romPath.IsEmpty()) {
        image = readRomImage(std::string(romPath.fn_str()));
        if (!image.problem.empty()) {
            reportUnloadable(messages(), romPath, wxString::FromUTF8(image.problem));
            return;
        }
    }
    restartMachine(*this);
    session->reset(image.bytes, machineSettings());
    showProgram(false);
    DoStartCPUThread();
}

// Throws the machine away and builds an empty CHIP-8 one: the canvas stops drawing first, the
// worker is deleted and waited for next, and only then is the machine replaced.
void BrixoFrame::hardReset()
{
    BrixoConfig* config = &settings();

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
            // It takes the program along: the new session starts from the logo program.
            auto fresh = std::make_unique<EmulationSession>(sessionEvents.get());
            fresh->setSpeed(session->speedSetting());
            fresh->setUseSleep(session->getUseSleep());
            static_cast<void>(session.release());
            session = std::move(fresh);
            session->close(machineSettings(), storedChoice(wxString("General")), speedSetting());
        }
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
    ShowDebugger(false);
    DeleteCPUThread();
    keepResumeState();
    // The window's place and size for the next start, unless it covers the screen now.
    if (!IsFullScreen() && !IsMaximized() && !IsIconized())
        settings().setWindowRect(wxRect(GetPosition(), GetClientSize()));
    settings().saveConfig(romFileName);
    joysticks().close();
    sound.close();
    // A worker that did not stop keeps using its machine: both are left to the process's end.
    session->discardMachine();
    Destroy();
}

SpeedSetting BrixoFrame::speedSetting() const
{
    const BrixoConfig* config = &settings();
    SpeedSetting speed;
    speed.automatic = config->getSpeedAuto();
    for (int t = 0; t < SpeedSetting::TypeCount; ++t)
        speed.setStepOf(static_cast<Chip8Types>(t), config->getFrequencyRatio(static_cast<Chip8Types>(t)));
    return speed;
}

MachineSettings BrixoFrame::machineSettings() const
{
    const BrixoConfig* config = &settings();
    MachineSettings settings;
    settings.syncClock = config->getSyncClock();
    settings.theme = config->getColorTheme();
    settings.inverse = config->getInverseColor();
    return settings;
}
