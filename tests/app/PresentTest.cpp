// Presentation: the machine-type and resolution fields, the speed following the type, the
// frames-per-second field and the HUD lines.
#include "FrameFixture.h"
#include "TestPrograms.h"

#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"

using namespace brixo;

using namespace testsupport;

TEST_F(FrameTest, SchipHighResolutionUpdatesModeResolutionAndAutomaticSpeed)
{
    frame = createFrame();
    ASSERT_TRUE(frame->OpenRom(writeRomFile(programs::schipHires(), "hires.sc8")));

    EXPECT_TRUE(waitUntil([this] { return statusText(frame, BrixoFrame::StatusBarFieldsMode) == "SChip-8 | SUPER-CHIP (modern) (guessed)"; }));
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsResolution), "128x64");
    EXPECT_TRUE(waitUntil(
        [this] { return statusText(frame, BrixoFrame::StatusBarFieldsFrequency) == "3.52 Khz"; }));
    EXPECT_EQ(testsupport::settings().getFrequencyRatio(Chip8Types::SCHIP8), 4);
    EXPECT_EQ(frame->getFrequency(), -1);
    EXPECT_TRUE(isMenuChecked(frame, frame->commandId("speed.2x")));
    EXPECT_TRUE(isMenuChecked(frame, frame->commandId("speed.auto")));
}

TEST_F(FrameTest, MegaChipResetsTheThemeWithoutStoringIt)
{
    frame = createFrame();
    frame->SetColorTheme(ColorTheme::GameBoy, true);
    ASSERT_TRUE(frame->OpenRom(writeRomFile(programs::megaOn(), "mega.mc8")));

    EXPECT_TRUE(waitUntil([this] { return statusText(frame, BrixoFrame::StatusBarFieldsMode) == "MChip-8 | MEGA-CHIP (guessed)"; }));
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsResolution), "256x192");
    EXPECT_EQ(frame->getCanvas()->getColorTheme(), ColorTheme::Default);
    EXPECT_TRUE(isMenuChecked(frame, frame->commandId("theme.default")));
    EXPECT_EQ(testsupport::settings().getColorTheme(), ColorTheme::GameBoy);

    EXPECT_TRUE(waitUntil(
        [this] { return statusText(frame, BrixoFrame::StatusBarFieldsFrequency) == "28.16 Khz"; }));
    EXPECT_EQ(testsupport::settings().getFrequencyRatio(Chip8Types::MCHIP8), 7);
    EXPECT_TRUE(isMenuChecked(frame, frame->commandId("speed.16x")));
}

TEST_F(FrameTest, FramesPerSecondAndHudLinesAreRefreshed)
{
    frame = createFrame();
    frame->SetDisplayHUD(true);
    Chip8GL* canvas = frame->getCanvas();
    ASSERT_TRUE(waitUntil(
        [&] {
            return canvas->getFPS() > 0 &&
                   statusText(frame, BrixoFrame::StatusBarFieldsFramePerSec) != "" && canvas->getHUDLines().size() == 5;
        },
        8000));

    const std::string fps = statusText(frame, BrixoFrame::StatusBarFieldsFramePerSec);
    EXPECT_EQ(fps.substr(fps.size() - 4), " FPS");
    bool sawFpsLine = false;
    for (const T_TEXT& line : canvas->getHUDLines()) {
        if (line.line == 1) {
            sawFpsLine = true;
            EXPECT_EQ(static_cast<unsigned>(line.color), 0xFF000000u);
            EXPECT_EQ(std::string(line.text).substr(std::string(line.text).size() - 4), " FPS");
        } else {
            EXPECT_EQ(line.color, 0x00FF0000);
        }
        if (line.line == 5) {
            EXPECT_EQ(std::string(line.text), "@ Chip-8");
        }
        if (line.line == 2) {
            EXPECT_EQ(std::string(line.text), "Running");
        }
    }
    EXPECT_TRUE(sawFpsLine);
}

TEST_F(FrameTest, TheResolutionFieldFollowsEveryChangeOfGeometry)
{
    frame = createFrame();
    // 00FF, wait until key 5 is down, 00FE: the type text stays "SChip-8" while the geometry changes.
    ASSERT_TRUE(frame->OpenRom(writeRomFile({0x00, 0xFF, 0x60, 0x05, 0xE0, 0x9E, 0x12, 0x04, 0x00, 0xFE, 0x12, 0x0A},
                                            "geometry.sc8")));
    EXPECT_TRUE(waitUntil([this] { return statusText(frame, BrixoFrame::StatusBarFieldsResolution) == "128x64"; }));
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsMode), "SChip-8 | SUPER-CHIP (modern) (guessed)");

    frame->setMachineKey(5, true);
    EXPECT_TRUE(waitUntil([this] { return readMachine(frame, [](const testsupport::MachineView* m) { return m->getPC(); }) == 0x20A; }));
    frame->setMachineKey(5, false);
    EXPECT_TRUE(waitUntil([this] { return statusText(frame, BrixoFrame::StatusBarFieldsResolution) == "64x32"; }));
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsMode), "SChip-8 | SUPER-CHIP (modern) (guessed)");
}

TEST_F(FrameTest, APictureThatDoesNotChangeIsNotPresentedAgain)
{
    frame = createFrame();
    // Off the screen, out of the way of other tests' windows: their comings and goings expose
    // this one, which rightly presents the picture again.
    frame->Move(-4000, -4000);
    // Clears the screen once, then loops without drawing.
    ASSERT_TRUE(frame->OpenRom(writeRomFile({0x00, 0xE0, 0x12, 0x02}, "still.ch8")));
    Chip8GL* canvas = frame->getCanvas();
    // Two seconds of the program at 1760 Hz: a measuring interval of the frame counter would
    // have completed, had frames kept coming.
    const uint64_t from = frame->getStepCount();
    ASSERT_TRUE(waitUntil([&] { return frame->getStepCount() > from + 2 * 1760; }, 10000));
    EXPECT_EQ(canvas->getFPS(), 0);
    // The FPS field shows the machine's frames all the same.
    EXPECT_NE(statusText(frame, BrixoFrame::StatusBarFieldsFramePerSec), "0 FPS");
}
