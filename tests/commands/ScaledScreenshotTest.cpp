// The screenshot on a screen scaled by 2 (GDK_SCALE=2): every device pixel of the canvas.
#include "CommandFixture.h"

#include "display/Chip8GL.h"

#include "WxTestSupport.h"

#include <wx/image.h>

#include <cstdlib>

using namespace brixo;

using cmdtest::CommandTest;
using cmdtest::Program;

namespace {

// Set before the toolkit starts, so that GTK scales every window of this process.
const bool scaledScreen = setenv("GDK_SCALE", "2", 1) == 0;

} // namespace

TEST_F(CommandTest, ScreenshotOfAScaledScreenHoldsEveryDevicePixel)
{
    ASSERT_TRUE(scaledScreen);
    Chip8GL* canvas = frame->getCanvas();
    ASSERT_EQ(canvas->GetContentScaleFactor(), 2.0);
    ASSERT_EQ(wxSize(canvas->GetWidth(), canvas->GetHeight()), wxSize(640, 320));

    // A lit pixel in the bottom right corner of a CHIP-8 screen: V0 = V1 = 63, V2 = 31.
    stopWorker();
    load(Program().words({0x603F, 0x611F, 0xA20C, 0xD011, 0x1208, 0x0000, 0x8000}));
    step(4);
    const std::string dir = testsupport::makeTempDir("brixo-scaled-shot");
    wxImage image;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        if (!frame->saveScreenshot(dir + "/shot", 0)) return false;
        image.LoadFile(dir + "/shot.png");
        return image.IsOk() && image.GetSize() == wxSize(1280, 640) && image.GetRed(1279, 639) == 255;
    })) << image.GetWidth() << "x" << image.GetHeight();
    // The machine pixel is 20x20 device pixels at the corner; the rest stays dark.
    EXPECT_EQ(image.GetRed(1260, 620), 255);
    EXPECT_EQ(image.GetRed(1259, 619), 0);
    EXPECT_EQ(image.GetRed(640, 320), 0);
}
