// Start-up of the main window: first start, a stored fixed speed, no audio device.
#include "FrameFixture.h"

#include "config/BrixoConfig.h"
#include "config/ConfigStore.h"

#include <wx/display.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <cstdio>
#include <sys/wait.h>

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
        {BrixoFrame::idMenuUseSleep, true},    {BrixoFrame::idMenuSound, true},
        {BrixoFrame::idSyncToBase, true},      {BrixoFrame::idMenuCTDefault, true},
        {BrixoFrame::idMenuSpeedAuto, true},   {BrixoFrame::idMenuSpeed1, true},
        {BrixoFrame::idMenuDisplayHUD, false}, {BrixoFrame::idMenuFiltered, false},
        {BrixoFrame::idMenuFullScreen, false}, {BrixoFrame::idMenuCTInverse, false},
    };
    for (const Check& c : checks)
        EXPECT_EQ(isMenuChecked(frame, c.id), c.checked) << menuLabel(frame, c.id);
    EXPECT_EQ(menuLabel(frame, BrixoFrame::idMenuSpeedDiv40), "1/40x - 44.00 Hz");
    EXPECT_EQ(menuLabel(frame, BrixoFrame::idMenuSpeed256), "256x - 450.56 Khz");

    // The store's empty last folder became the executable's folder, which the open dialog uses.
    const wxString exeFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    EXPECT_EQ(frame->getRomFolder(), exeFolder);
    EXPECT_EQ(frame->getRomFolder(), BrixoConfig::getInstance()->getLastFolder());
    EXPECT_TRUE(frame->getRomPath().IsEmpty());
    EXPECT_TRUE(frame->getRomFileName().IsEmpty());

    // Centred on the screen.
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const wxRect rect = frame->GetScreenRect();
    EXPECT_NEAR(rect.x + rect.width / 2, screen.x + screen.width / 2, 40);
    EXPECT_NEAR(rect.y + rect.height / 2, screen.y + screen.height / 2, 40);

    // The logo program runs on the worker.
    EXPECT_TRUE(frame->hasCPUThread());
    EXPECT_TRUE(waitUntil([this] { return frame->getStepCount() > 100 && machinePC(frame) != 0x200; }));
}

TEST_F(FrameTest, StoredFixedSpeedSurvivesARestart)
{
    frame = createFrame();
    sendMenuCommand(frame, BrixoFrame::idMenuSpeed4);
    destroyFrame(frame); // stores the settings

    frame = createFrame();
    EXPECT_EQ(frame->getFrequency(), 7040);
    EXPECT_FALSE(isMenuChecked(frame, BrixoFrame::idMenuSpeedAuto));
    EXPECT_TRUE(isMenuChecked(frame, BrixoFrame::idMenuSpeed4));
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsFrequency), "7.04 Khz");
    EXPECT_FALSE(BrixoConfig::getInstance()->getSpeedAuto());
}

TEST(NoAudioDevice, EndsWithStatusOneBeforeTheWindowOrTheStore)
{
    const std::string home = makeTempDir("brixo-noaudio");
    const std::string command = "env HOME=" + home + " XDG_CONFIG_HOME=" + home +
                                "/.config SDL_AUDIODRIVER=nonexistent '" BRIXO_EXECUTABLE "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    const int status = pclose(pipe);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(output.rfind("Unable to open audio! SDL_mixer Error: ", 0), 0u) << output;
    EXPECT_EQ(output.back(), '\n');
    // The mixer is opened before the configuration store is read, so nothing was written.
    EXPECT_FALSE(wxFileName::FileExists(home + "/.config/Brixo/Brixo.conf"));
}
