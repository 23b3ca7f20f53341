// The canvas on a screen scaled by 2 (GDK_SCALE=2): it draws, and reads back, every device pixel.
#include "CanvasFixture.h"

#include <cstdlib>

using namespace brixo;

using namespace displaytest;

namespace {

// Set before the toolkit starts, so that GTK scales every window of this process.
const bool scaledScreen = setenv("GDK_SCALE", "2", 1) == 0;

bool isRed(Rgb p) { return p.r > 128 && p.g < 64 && p.b < 64; }

} // namespace

TEST_F(CanvasTest, AScaledScreenGetsThePictureOverTheWholeCanvas)
{
    ASSERT_TRUE(scaledScreen);
    ASSERT_EQ(canvas->GetContentScaleFactor(), 2.0);
    resize(320, 160);
    EXPECT_EQ(canvas->getDeviceSize(), wxSize(640, 320));

    ScreenBuffer buffer(64, 32);
    buffer.set(0, 0, 0xFF0000FF);   // top left: red
    buffer.set(63, 31, 0x00FF00FF); // bottom right: green
    wxImage shot = draw(buffer);
    ASSERT_EQ(shot.GetSize(), wxSize(640, 320));
    // Each machine pixel is 10x10 device pixels (5x5 window units).
    const struct {
        int x, y, r, g;
    } probes[] = {{0, 0, 255, 0}, {9, 9, 255, 0}, {10, 10, 0, 0}, {639, 319, 0, 255}, {630, 310, 0, 255},
                  {629, 309, 0, 0}};
    for (const auto& p : probes) {
        const Rgb got = pixelAt(shot, p.x, p.y);
        EXPECT_TRUE(got.r == p.r && got.g == p.g && got.b == 0) << p.x << "," << p.y;
    }

    // The text keeps its place at the lower right, in device pixels.
    canvas->PrintGLInfos(1, static_cast<int>(0xFF000000), "60 FPS");
    canvas->setDisplayHUD(true);
    wxImage withHud = draw(buffer);
    int maxX = -1, minY = 1 << 30, count = 0;
    for (int y = 0; y < withHud.GetHeight(); ++y)
        for (int x = 0; x < withHud.GetWidth(); ++x)
            if (isRed(pixelAt(withHud, x, y)) && !(x < 10 && y < 10)) {
                ++count;
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
            }
    ASSERT_GT(count, 0);
    EXPECT_LE(maxX, 640 - 10);
    EXPECT_GE(maxX, 640 - 10 - 24);
    EXPECT_GT(minY, 320 / 2);
}
