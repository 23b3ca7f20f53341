// Program images: open, close, reset, the pause command, quit and the shutdown sequence.
#include "app/BrixoFrame.h"

#include "app/DebuggerWindow.h"
#include "core/ProgramLibrary.h"
#include "engine/RomImage.h"
#include "engine/SourceProgram.h"
#include "config/BrixoConfig.h"
#include "config/UserMessage.h"
#include "display/Chip8GL.h"
#include "input/Joysticks.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <cstdio>
#include <memory>

namespace brixo {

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

// The program in the file at `path`: an Octo source is assembled (a failure is the problem,
// with its line and column), any other file is read as an image.
struct LoadedProgram {
    RomImage image;
    std::shared_ptr<const SourceProgram> source;
};

LoadedProgram loadProgram(const wxString& path)
{
    LoadedProgram loaded;
    const std::string file(path.fn_str());
    if (!isOctoSourceName(file)) {
        loaded.image = readRomImage(file);
        return loaded;
    }
    loaded.source = SourceProgram::assemble(file, loaded.image.problem);
    if (loaded.source)
        loaded.image.bytes = loaded.source->bytes();
    return loaded;
}

} // namespace

void BrixoFrame::DoOpen()
{
    wxFileDialog dialog(this, _("Open a M/S/Hi-Res/Chip-8 Rom"), romFolder, wxEmptyString,
                        _("All Chip-8 Roms and Octo sources (*.ch8;*.sc8;*.mc8;*.xo8;*.8o)|*.ch8;*.sc8;*.mc8;*.xo8;*.8o|"
                          "Octo sources (*.8o)|*.8o|All files (*)|*"), wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, wxFileDialogNameStr);
    if (dialog.ShowModal() == wxID_OK)
        OpenRom(dialog.GetPath());
}

bool BrixoFrame::OpenRom(const wxString& path)
{
    // Read first: a file that can't run leaves the running program, its names and profiles alone.
    const LoadedProgram loaded = loadProgram(path);
    const RomImage& image = loaded.image;
    if (!image.problem.empty()) {
        const wxFileName name(path);
        if (isOctoSourceName(std::string(path.fn_str())) && name.FileExists()) {
            // The author mends it in their editor: the save that assembles opens it, also one
            // made while the box is up.
            waitForSource(path);
            messages().show(wxString::Format(_("The source \"%s\" can't be run: %s. It runs once it is saved without errors."),
                                             name.GetFullName(), wxString::FromUTF8(image.problem)),
                            _("Brixo"), wxOK | wxICON_ERROR);
        } else {
            reportUnloadable(messages(), path, wxString::FromUTF8(image.problem));
        }
        return false;
    }
    openLoaded(path, loaded.image.bytes, loaded.source);
    return true;
}

void BrixoFrame::openLoaded(const wxString& path, const std::vector<char>& bytes,
                            std::shared_ptr<const SourceProgram> source)
{
    const wxFileName name(path);
    libraryProgram = nullptr;
    openImage(bytes, std::move(source), path, name.GetPath(), name.GetFullName(), name.GetFullName());
    rememberRecent(path);
}

void BrixoFrame::openImage(const std::vector<char>& bytes, std::shared_ptr<const SourceProgram> source,
                           const wxString& path, const wxString& folder, const wxString& fileName,
                           const wxString& shownName)
{
    BrixoConfig* config = &settings();
    keepResumeState();
    restartMachine(*this);
    OpenRequest request;
    request.settings = machineSettings();

    romPath = path;
    romFolder = folder;
    romFileName = fileName;
    config->loadConfig(romFileName);
    if (!romFolder.empty())
        config->setLastFolder(romFolder);

    request.image = bytes;
    request.path = std::string(path.utf8_str());
    request.choice = storedChoice(romFileName);
    request.database = &database();
    request.speed = speedSetting();
    const bool fromSource = source != nullptr;
    request.source = std::move(source);
    session->open(request);
    countPlay();
    watchSource(fromSource);
    SetTitle(_("Brixo") + wxT(" - ") + shownName);
    showProgram(true);
    resumeProgram();
    DoStartCPUThread();
}

void BrixoFrame::CloseRom()
{
    keepResumeState();
    restartMachine(*this);
    session->close(machineSettings(), storedChoice(wxString("General")), speedSetting());
    roleKeys.clear();
    romPath.clear(); // a reset now restarts the logo program, not the ROM that was closed
    watchSource(false);
    libraryProgram = nullptr;
    showProgram(false);
    showSpeed();
    DoStartCPUThread();
}

void BrixoFrame::Reset()
{
    if (!session->hasMachine())
        return;
    // The image is read (a source assembled) again from disk, or the library's bytes taken again;
    // when that fails the running program goes on.
    LoadedProgram loaded;
    if (libraryProgram) {
        loaded.image.bytes.assign(libraryProgram->data, libraryProgram->data + libraryProgram->size);
    } else if (!romPath.IsEmpty()) {
        loaded = loadProgram(romPath);
        if (!loaded.image.problem.empty()) {
            reportUnloadable(messages(), romPath, wxString::FromUTF8(loaded.image.problem));
            return;
        }
    }
    restartMachine(*this);
    if (loaded.source)
        session->resetSource(loaded.source, machineSettings());
    else
        session->reset(loaded.image.bytes, machineSettings());
    showProgram(false);
    DoStartCPUThread();
}

void BrixoFrame::watchSource(bool on)
{
    waitingSource.clear();
    if (!on) {
        if (sourceWatch)
            sourceWatch->stop();
        return;
    }
    watchFile(romPath);
}

void BrixoFrame::waitForSource(const wxString& path)
{
    watchSource(false);
    if (watchFile(path))
        waitingSource = path;
}

bool BrixoFrame::watchFile(const wxString& path)
{
    if (!sourceWatch)
        sourceWatch = std::make_unique<SourceWatch>([this] {
            if (!isClosing())
                reloadSource();
        });
    if (sourceWatch->watch(path))
        return true;
    std::printf("Brixo: %s won't be assembled again when saved: its folder can't be watched\n",
                static_cast<const char*>(path.utf8_str()));
    return false;
}

void BrixoFrame::reloadSource()
{
    const wxString path = waitingSource.empty() ? romPath : waitingSource;
    if (path.IsEmpty() || !isOctoSourceName(std::string(path.fn_str())))
        return;
    // No box while the user types in their editor: the error goes to the status bar and the
    // output, and the program that did assemble goes on.
    const LoadedProgram loaded = loadProgram(path);
    if (!loaded.source) {
        std::printf("Brixo: %s\n", loaded.image.problem.c_str());
        std::fflush(stdout);
        showStatus(wxString::FromUTF8(loaded.image.problem));
        if (debuggerWindow)
            debuggerWindow->showSourceProblem(loaded.image.problem);
        return;
    }
    if (!waitingSource.empty()) {
        openLoaded(path, loaded.image.bytes, loaded.source);
        showNotice(wxString::Format(_("%s assembled"), romFileName));
        return;
    }
    restartMachine(*this);
    session->resetSource(loaded.source, machineSettings());
    SetTitle(_("Brixo") + wxT(" - ") + romFileName);
    showProgram(false);
    DoStartCPUThread();
    showNotice(wxString::Format(_("%s assembled again"), romFileName));
}

// Throws the machine away and builds an empty CHIP-8 one: the canvas stops drawing first, the
// worker is deleted and waited for next, and only then is the machine replaced.
void BrixoFrame::hardReset()
{
    BrixoConfig* config = &settings();

    stopGifRecording(); // the GIF shows one program's run: it ends here and is saved
    glCanvas->setStopRender(true);
    SetTitle(_("Mega/Super/HiRes/Chip-8 Emulator"));
    // Every digitised sound and the beep stop, and the sound slots start again.
    sound.reset();

    if (hasWorker()) {
        if (isPaused())
            DoResumeCPUThread();
        DeleteCPUThread();
        if (hasWorker()) {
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
    showColorTheme();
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
    return settings;
}

} // namespace brixo
