// The rate as text and the speed menu.
#include "FrameFixture.h"
#include "TestPrograms.h"

#include "config/BrixoConfig.h"

using namespace testsupport;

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

    const struct {
        const char* name;
        long id;
        int frequency;
        int storedIndex;
        const char* field;
        long marked;
        bool automatic;
    } cases[] = {
        {"4x", BrixoFrame::idMenuSpeed4, 7040, 5, "7.04 Khz", BrixoFrame::idMenuSpeed4, false},
        // The base rate of the type itself still rewrites the field.
        {"1x", BrixoFrame::idMenuSpeed1, 1760, 3, "1.76 Khz", BrixoFrame::idMenuSpeed1, false},
        {"256x", BrixoFrame::idMenuSpeed256, 450560, 9, "450.56 Khz", BrixoFrame::idMenuSpeed256, false},
        {"1/40x", BrixoFrame::idMenuSpeedDiv40, 44, 0, "44.00 Hz", BrixoFrame::idMenuSpeedDiv40, false},
        {"2x", BrixoFrame::idMenuSpeed2, 3520, 4, "3.52 Khz", BrixoFrame::idMenuSpeed2, false},
        // Automatic runs at the type's base rate, marks its step and keeps the stored one ...
        {"Automatic on", BrixoFrame::idMenuSpeedAuto, -1, 4, "1.76 Khz", BrixoFrame::idMenuSpeed1, true},
        // ... which applies again when it is switched off.
        {"Automatic off", BrixoFrame::idMenuSpeedAuto, 3520, 4, "3.52 Khz", BrixoFrame::idMenuSpeed2, false},
        {"Automatic on again", BrixoFrame::idMenuSpeedAuto, -1, 4, "1.76 Khz", BrixoFrame::idMenuSpeed1, true},
        {"16x", BrixoFrame::idMenuSpeed16, 28160, 7, "28.16 Khz", BrixoFrame::idMenuSpeed16, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sendMenuCommand(frame, c.id);
        EXPECT_EQ(frame->getFrequency(), c.frequency);
        EXPECT_EQ(config->getFrequencyRatio(CHIP8), c.storedIndex);
        EXPECT_EQ(config->getSpeedAuto(), c.automatic);
        EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsFrequency), c.field);
        EXPECT_TRUE(isMenuChecked(frame, c.marked));
        EXPECT_EQ(isMenuChecked(frame, BrixoFrame::idMenuSpeedAuto), c.automatic);
        EXPECT_FALSE(frame->isPaused());
        EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsStatus), "Running");
    }
    EXPECT_EQ(menuLabel(frame, BrixoFrame::idMenuSpeed4), "4x - 7.04 Khz");
    EXPECT_EQ(menuLabel(frame, BrixoFrame::idMenuSpeedDiv4), "1/4x - 440.00 Hz");

    // The worker goes on stepping after every change.
    const uint64_t steps = frame->getStepCount();
    EXPECT_TRUE(waitUntil([&] { return frame->getStepCount() > steps + 50; }));
}

// CTRL+A switches automatic speed the same way: the field and the mark show what runs, and
// the type's step survives automatic speed, in the window and across a restart.
TEST_F(FrameTest, AutomaticSpeedKeepsTheTypesStepAcrossARestart)
{
    frame = createFrame();
    sendMenuCommand(frame, BrixoFrame::idMenuSpeed4);
    frame->SetSpeedAuto(true);
    EXPECT_EQ(frame->getFrequency(), -1);
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsFrequency), "1.76 Khz");
    EXPECT_TRUE(isMenuChecked(frame, BrixoFrame::idMenuSpeed1));
    EXPECT_TRUE(isMenuChecked(frame, BrixoFrame::idMenuSpeedAuto));
    EXPECT_EQ(testsupport::settings().getFrequencyRatio(CHIP8), 5);

    destroyFrame(frame);
    frame = createFrame();
    EXPECT_EQ(frame->getFrequency(), -1);
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsFrequency), "1.76 Khz");
    EXPECT_TRUE(isMenuChecked(frame, BrixoFrame::idMenuSpeed1));

    frame->SetSpeedAuto(false);
    EXPECT_EQ(frame->getFrequency(), 7040);
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsFrequency), "7.04 Khz");
    EXPECT_TRUE(isMenuChecked(frame, BrixoFrame::idMenuSpeed4));
    EXPECT_FALSE(isMenuChecked(frame, BrixoFrame::idMenuSpeedAuto));
}
