// The rate as text and the speed menu.
#include "FrameFixture.h"
#include "TestPrograms.h"

#include "config/BrixoConfig.h"

using namespace brixo;

using namespace testsupport;

// The unit is chosen from the whole rate before rounding: 999999 is below a million, so it stays
// in Khz, and 999.999 then rounds to 1000.00. Zero and negative rates stay in Hz.
TEST(FrequencyText, ShowsTheRateWithTwoDecimalsInItsUnit)
{
    const struct {
        long hz;
        const char* text;
    } cases[] = {
        {44, "44.00 Hz"},         {999, "999.00 Hz"},       {1000, "1.00 Khz"},   {1760, "1.76 Khz"},
        {450560, "450.56 Khz"},   {999999, "1000.00 Khz"},  {1000000, "1.00 Mhz"}, {0, "0.00 Hz"},
        {-5, "-5.00 Hz"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getFrequencyStr(c.hz), c.text) << c.hz;
}

TEST_F(FrameTest, SpeedMenuSetsTheRateTheStoredStepAndTheMarks)
{
    frame = createFrame();
    ASSERT_TRUE(frame->OpenRom(writeRomFile(programs::counter())));
    BrixoConfig* config = &testsupport::settings();

    // The rows depend on their order, as each starts from the speed the one before left. Rates are
    // multiples of the base 1760: 4x gives 7040, 256x gives 450560 and 1/40x gives 44. A frequency
    // of -1 stands for automatic speed, while storedIndex is the step kept in the settings: 3 for
    // 1x, 4 for 2x, 5 for 4x.
    const struct {
        const char* name;
        long id;
        int frequency;
        int storedIndex;
        const char* field;
        long marked;
        bool automatic;
    } cases[] = {
        {"4x", frame->commandId("speed.4x"), 7040, 5, "7.04 Khz", frame->commandId("speed.4x"), false},
        // The base rate of the type itself still rewrites the field.
        {"1x", frame->commandId("speed.1x"), 1760, 3, "1.76 Khz", frame->commandId("speed.1x"), false},
        {"256x", frame->commandId("speed.256x"), 450560, 9, "450.56 Khz", frame->commandId("speed.256x"), false},
        {"1/40x", frame->commandId("speed.1/40x"), 44, 0, "44.00 Hz", frame->commandId("speed.1/40x"), false},
        {"2x", frame->commandId("speed.2x"), 3520, 4, "3.52 Khz", frame->commandId("speed.2x"), false},
        // Automatic runs at the type's base rate, marks its step and keeps the stored one ...
        {"Automatic on", frame->commandId("speed.auto"), -1, 4, "1.76 Khz", frame->commandId("speed.1x"), true},
        // ... which applies again when it is switched off.
        {"Automatic off", frame->commandId("speed.auto"), 3520, 4, "3.52 Khz", frame->commandId("speed.2x"), false},
        {"Automatic on again", frame->commandId("speed.auto"), -1, 4, "1.76 Khz", frame->commandId("speed.1x"), true},
        {"16x", frame->commandId("speed.16x"), 28160, 7, "28.16 Khz", frame->commandId("speed.16x"), false},
    };
    // The automatic rows all send the same command, which toggles, so its effect depends on the
    // state before it. Choosing a fixed step such as 16x while automatic is on also switches
    // automatic off.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sendMenuCommand(frame, c.id);
        EXPECT_EQ(frame->getFrequency(), c.frequency);
        EXPECT_EQ(config->getFrequencyRatio(Chip8Types::CHIP8), c.storedIndex);
        EXPECT_EQ(config->getSpeedAuto(), c.automatic);
        EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsFrequency), c.field);
        // The marked step can differ from the command sent: with automatic on, 1x is checked
        // together with the automatic entry, although the stored step is still 2x.
        EXPECT_TRUE(isMenuChecked(frame, c.marked));
        EXPECT_EQ(isMenuChecked(frame, frame->commandId("speed.auto")), c.automatic);
        EXPECT_FALSE(frame->isPaused());
        EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsStatus), "Running");
    }
    // The labels give each step's own rate, not the current one: 16x is running here, yet 4x reads
    // 1760 * 4 = 7040 Hz and 1/4x reads 1760 / 4 = 440 Hz.
    EXPECT_EQ(menuLabel(frame, frame->commandId("speed.4x")), "4x - 7.04 Khz");
    EXPECT_EQ(menuLabel(frame, frame->commandId("speed.1/4x")), "1/4x - 440.00 Hz");

    // The worker goes on stepping after every change.
    const uint64_t steps = frame->getStepCount();
    EXPECT_TRUE(waitUntil([&] { return frame->getStepCount() > steps + 50; }));
}

// CTRL+A switches automatic speed the same way: the field and the mark show what runs, and
// the type's step survives automatic speed, in the window and across a restart.
TEST_F(FrameTest, AutomaticSpeedKeepsTheTypesStepAcrossARestart)
{
    frame = createFrame();
    // A step other than 1x is needed here: automatic runs at the 1x rate, so a lost step could not
    // be told from a kept one.
    sendMenuCommand(frame, frame->commandId("speed.4x"));
    frame->SetSpeedAuto(true);
    EXPECT_EQ(frame->getFrequency(), -1);
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsFrequency), "1.76 Khz");
    EXPECT_TRUE(isMenuChecked(frame, frame->commandId("speed.1x")));
    EXPECT_TRUE(isMenuChecked(frame, frame->commandId("speed.auto")));
    // The stored index is still 5, the 4x step, although the window now shows and marks 1x.
    EXPECT_EQ(testsupport::settings().getFrequencyRatio(Chip8Types::CHIP8), 5);

    // The second window shares nothing with the first but the settings, so the automatic state
    // checked next must have come through them.
    destroyFrame(frame);
    frame = createFrame();
    EXPECT_EQ(frame->getFrequency(), -1);
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsFrequency), "1.76 Khz");
    EXPECT_TRUE(isMenuChecked(frame, frame->commandId("speed.1x")));

    // Switching automatic off brings back the step chosen in the first window: index 5 gives 1760
    // * 4 = 7040.
    frame->SetSpeedAuto(false);
    EXPECT_EQ(frame->getFrequency(), 7040);
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsFrequency), "7.04 Khz");
    EXPECT_TRUE(isMenuChecked(frame, frame->commandId("speed.4x")));
    EXPECT_FALSE(isMenuChecked(frame, frame->commandId("speed.auto")));
}
