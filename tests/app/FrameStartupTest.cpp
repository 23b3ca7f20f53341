// Start-up of the main window: first start, a stored fixed speed, no audio device, signals.
#include "FrameFixture.h"

#include "config/BrixoConfig.h"
#include "config/ConfigStore.h"

#include <wx/display.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace brixo;

extern char** environ;

using namespace testsupport;

TEST_F(FrameTest, FirstStartShowsTheLogoRunningWithTheDefaultSettings)
{
    frame = createFrame();

    EXPECT_EQ(title(), GenericTitle);
    EXPECT_EQ(frame->GetClientSize(), wxSize(640, 320));
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsStatus), "Running");
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsFrequency), "1.76 Khz");
    EXPECT_EQ(frame->getFrequency(), -1);

    struct Check {
        long id;
        bool checked;
    };
    const Check checks[] = {
        {frame->commandId("emulation.sleep"), true},    {frame->commandId("emulation.sound"), true},
        {frame->commandId("speed.sync"), true},      {frame->commandId("theme.default"), true},
        {frame->commandId("speed.auto"), true},   {frame->commandId("speed.1x"), true},
        {frame->commandId("view.hud"), false}, {frame->commandId("view.filter"), false},
        {frame->commandId("view.fullscreen"), false}, {frame->commandId("theme.inverse"), false},
    };
    for (const Check& c : checks)
        EXPECT_EQ(isMenuChecked(frame, c.id), c.checked) << menuLabel(frame, c.id);
    EXPECT_EQ(menuLabel(frame, frame->commandId("speed.1/40x")), "1/40x - 44.00 Hz");
    EXPECT_EQ(menuLabel(frame, frame->commandId("speed.256x")), "256x - 450.56 Khz");

    // The store's empty last folder became the executable's folder, which the open dialog uses.
    const wxString exeFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    EXPECT_EQ(frame->getRomFolder(), exeFolder);
    EXPECT_EQ(frame->getRomFolder(), testsupport::settings().getLastFolder());
    EXPECT_TRUE(frame->getRomPath().IsEmpty());
    EXPECT_TRUE(frame->getRomFileName().IsEmpty());

    // Centred on the screen.
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const wxRect rect = frame->GetScreenRect();
    EXPECT_NEAR(rect.x + rect.width / 2, screen.x + screen.width / 2, 40);
    EXPECT_NEAR(rect.y + rect.height / 2, screen.y + screen.height / 2, 40);

    // The logo program runs on the worker.
    EXPECT_TRUE(frame->hasWorker());
    EXPECT_TRUE(waitUntil([this] { return frame->getStepCount() > 100 && machinePC(frame) != 0x200; }));
}

TEST_F(FrameTest, StoredFixedSpeedSurvivesARestart)
{
    frame = createFrame();
    sendMenuCommand(frame, frame->commandId("speed.4x"));
    destroyFrame(frame); // stores the settings

    frame = createFrame();
    EXPECT_EQ(frame->getFrequency(), 7040);
    EXPECT_FALSE(isMenuChecked(frame, frame->commandId("speed.auto")));
    EXPECT_TRUE(isMenuChecked(frame, frame->commandId("speed.4x")));
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsFrequency), "7.04 Khz");
    EXPECT_FALSE(testsupport::settings().getSpeedAuto());
}

// Each field shows its longest texts whole, in the status bar's own font (the mode field grows to
// the preset shown beside the type).
TEST_F(FrameTest, StatusFieldsFitTheirLongestTexts)
{
    frame = createFrame();
    wxStatusBar* bar = frame->getStatusBar();
    const struct {
        int field;
        std::vector<const char*> texts;
    } fields[] = {
        {BrixoFrame::StatusBarFieldsStatus, {"Running", "Paused"}},
        {BrixoFrame::StatusBarFieldsMode,
         {"Chip-8", "HiRes Chip-8", "SChip-8", "MChip-8", "HiRes Chip-8 | COSMAC VIP CHIP-8*", "SChip-8 | SUPER-CHIP 1.1*",
          "SChip-8 | SUPER-CHIP (modern)*"}},
        {BrixoFrame::StatusBarFieldsResolution, {"64x32", "128x64", "256x192"}},
        {BrixoFrame::StatusBarFieldsFrequency, {"450.56 Khz", "28.16 Khz", "44.00 Hz"}},
        {BrixoFrame::StatusBarFieldsSound, {"On", "Off"}},
        {BrixoFrame::StatusBarFieldsFramePerSec, {"300 FPS"}},
    };
    const int textMargins = 2 * 2; // the bar draws its text 2 pixels inside the field
    for (const auto& f : fields) {
        wxRect rect;
        ASSERT_TRUE(bar->GetFieldRect(f.field, rect));
        for (const char* text : f.texts) {
            bar->SetStatusText(wxString::FromUTF8(text), f.field);
            ASSERT_TRUE(bar->GetFieldRect(f.field, rect));
            EXPECT_GE(rect.width, bar->GetTextExtent(text).GetWidth() + textMargins) << text;
        }
    }
    // The first field takes what is left of a window of the default size.
    wxRect first;
    ASSERT_TRUE(bar->GetFieldRect(0, first));
    EXPECT_GT(first.width, 0);
}

namespace {

// Starts the built program with a home of its own and the audio driver `driver`; the disk driver
// writes to `audioFile` (so that the file shows the audio device open, SDL started). Standard
// output goes to `outputFile`, error to /dev/null, and every signal has its default action.
// Returns its process id, or -1.
pid_t startProgram(const std::string& home, const std::string& audioFile, const std::string& driver = "disk",
                   const std::string& outputFile = "/dev/null")
{
    std::vector<std::string> env = {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                                    "SDL_AUDIODRIVER=" + driver, "SDL_DISKAUDIOFILE=" + audioFile};
    for (char** e = environ; *e; ++e) {
        std::string var = *e;
        const std::string name = var.substr(0, var.find('='));
        // Under ThreadSanitizer the program reports the start-up races of the uninstrumented
        // font and GLib libraries (their own threads) through its exit status; the status
        // checked here is that of the exit itself. The in-process tests check Brixo's threads.
        if (name == "TSAN_OPTIONS")
            var += ":exitcode=0";
        if (name != "HOME" && name != "XDG_CONFIG_HOME" && name != "SDL_AUDIODRIVER" &&
            name != "SDL_DISKAUDIOFILE")
            env.push_back(var);
    }
    std::vector<char*> envp;
    for (std::string& var : env)
        envp.push_back(var.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(BRIXO_EXECUTABLE), nullptr};

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // A test run started in the background may have SIGINT ignored, which the program would
    // inherit.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    if (posix_spawn(&pid, BRIXO_EXECUTABLE, &files, &attr, argv, envp.data()) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

// Waits up to `timeoutMs` for the process to end; true with its status when it did.
bool waitForEnd(pid_t pid, int timeoutMs, int& status)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

} // namespace

TEST(Signals, TerminateAndInterruptEndTheProgramInOrder)
{
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        const std::string home = makeTempDir("brixo-signal");
        const std::string audioFile = home + "/audio.raw";
        const pid_t pid = startProgram(home, audioFile);
        ASSERT_GT(pid, 0);

        struct stat info;
        int status = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (stat(audioFile.c_str(), &info) != 0 && std::chrono::steady_clock::now() < end &&
               waitpid(pid, &status, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (stat(audioFile.c_str(), &info) != 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "the program did not open its audio device";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));

        ASSERT_EQ(kill(pid, sig), 0);
        const bool ended = waitForEnd(pid, 10000, status);
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        ASSERT_TRUE(ended) << "the program is still running 10 s after the signal";
        // The orderly exit of ESC: a normal end, with the settings saved.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_TRUE(wxFileName::FileExists(home + "/.config/Brixo/Brixo.conf"));
    }
}

// Without a sound device the program runs silent, says so on its output, and ends in order
// with status 0, the stored sound setting still on for a run that has a device.
TEST(NoAudioDevice, RunsSilentAndEndsInOrderWithTheSoundSettingKept)
{
    const std::string home = makeTempDir("brixo-noaudio");
    const std::string output = home + "/output.txt";
    const pid_t pid = startProgram(home, home + "/audio.raw", "nonexistent", output);
    ASSERT_GT(pid, 0);
    auto readAll = [](const std::string& path) {
        std::string text;
        if (FILE* file = std::fopen(path.c_str(), "r")) {
            char buffer[256];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
                text.append(buffer, n);
            std::fclose(file);
        }
        return text;
    };
    int status = 0;
    bool endedAlone = false;
    const bool said = waitUntil([&] {
        endedAlone = endedAlone || waitpid(pid, &status, WNOHANG) == pid;
        return endedAlone || readAll(output).find('\n') != std::string::npos;
    }, 30000);
    const std::string text = readAll(output);
    ASSERT_FALSE(endedAlone) << "the program ended by itself, status " << status << ": " << text;
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const bool ended = waitForEnd(pid, 10000, status);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(said && ended);
    EXPECT_EQ(text.rfind("No sound device: ", 0), 0u) << text;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    const std::string store = readAll(home + "/.config/Brixo/Brixo.conf");
    EXPECT_NE(store.find("\nSound=1\n"), std::string::npos) << store;
}
