// "FPS" is the machine's frame rate: a program that draws nothing still runs 60 frames a second,
// while the canvas presents only the pictures that changed.
#include "FrameFixture.h"
#include "TestPrograms.h"

#include "display/Chip8GL.h"

using namespace brixo;

using namespace testsupport;

TEST_F(FrameTest, FpsCountsTheFramesShownNotOnlyTheChangedPictures)
{
    frame = createFrame();
    ASSERT_TRUE(frame->OpenRom(writeRomFile(programs::setVA(1), "still.ch8"))); // draws nothing
    auto shown = [this] {
        long value = -1;
        frame->getStatusBar()->GetStatusText(BrixoFrame::StatusBarFieldsFramePerSec).BeforeFirst(' ').ToLong(&value);
        return value;
    };
    EXPECT_TRUE(waitUntil([&] { return shown() >= 50 && shown() <= 70; }, 5000)) << shown();
    // The picture is still presented only when it changes.
    EXPECT_LT(frame->getCanvas()->getFPS(), 30);
}
