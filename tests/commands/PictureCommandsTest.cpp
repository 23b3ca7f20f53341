// The picture in the window: the "Keep aspect ratio" switch, the exact size of the small window
// sizes and the bars in the theme's background colour.
#include "CommandFixture.h"

#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"

#include "FrameTestSupport.h"
#include "WxTestSupport.h"

#include <wx/image.h>

#include <algorithm>

using namespace brixo;

using cmdtest::CommandTest;
using cmdtest::Program;

namespace {

BrixoConfig* config() { return &testsupport::settings(); }

wxCommandEvent menuEvent(long id)
{
    return wxCommandEvent(wxEVT_MENU, static_cast<int>(id));
}

uint32_t rgbAt(const wxImage& image, int x, int y)
{
    return uint32_t(image.GetRed(x, y)) << 16 | uint32_t(image.GetGreen(x, y)) << 8 | image.GetBlue(x, y);
}

// The bounding box of the pixels of colour `rgb`; empty if there are none.
wxRect extentOf(const wxImage& image, uint32_t rgb)
{
    int minX = image.GetWidth(), minY = image.GetHeight(), maxX = -1, maxY = -1;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (rgbAt(image, x, y) == rgb) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    return maxX < 0 ? wxRect() : wxRect(wxPoint(minX, minY), wxPoint(maxX, maxY));
}

// The font sprite "0" at the top left corner (0,0) and at the bottom right one (60,27) of a
// CHIP-8 screen, then a halt: its lit pixels span the whole 64x32 picture.
Program cornerSprites()
{
    return Program().words({0x6000, 0xF029, 0xD005, 0x613C, 0x621B, 0xD125, 0x120C});
}

const uint32_t kC64Lit = 0x11BCFF, kC64Unlit = 0x0019FF;

class PictureTest : public CommandTest {
protected:
    void showCornerSprites()
    {
        stopWorker();
        load(cornerSprites());
        step(7);
    }

    // Waits until the canvas shows `done(picture)`; returns the last picture read.
    template <typename Done>
    wxImage waitForPicture(Done done)
    {
        wxImage shot;
        testsupport::waitUntil([&] {
            shot = frame->getCanvas()->getScreenshot().ConvertToImage();
            return shot.IsOk() && done(shot);
        });
        return shot;
    }
};

} // namespace

TEST_F(PictureTest, KeepAspectRatioIsOnByDefaultSwitchedFromTheMenuAndStored)
{
    wxMenuItem* keep = item(frame->commandId("view.aspect"));
    ASSERT_NE(keep, nullptr);
    EXPECT_EQ(keep->GetItemLabelText(), "Keep aspect ratio");
    EXPECT_TRUE(keep->IsCheckable());
    EXPECT_TRUE(keep->IsChecked());
    EXPECT_TRUE(frame->getCanvas()->getKeepAspectRatio());

    wxCommandEvent event = menuEvent(frame->commandId("view.aspect"));
    frame->GetEventHandler()->ProcessEvent(event);
    EXPECT_FALSE(keep->IsChecked());
    EXPECT_FALSE(frame->getCanvas()->getKeepAspectRatio());
    EXPECT_FALSE(config()->getKeepAspectRatio());

    // Kept across a restart.
    testsupport::destroyFrame(frame);
    frame = testsupport::createFrame();
    EXPECT_FALSE(item(frame->commandId("view.aspect"))->IsChecked());
    EXPECT_FALSE(frame->getCanvas()->getKeepAspectRatio());

    // A store written before the switch existed has square pixels.
    testsupport::destroyFrame(frame);
    ASSERT_TRUE(config()->getConfig()->DeleteEntry("KeepAspectRatio"));
    frame = testsupport::createFrame();
    EXPECT_TRUE(item(frame->commandId("view.aspect"))->IsChecked());
    EXPECT_TRUE(frame->getCanvas()->getKeepAspectRatio());
}

TEST_F(PictureTest, SmallWindowSizesShowThePictureAtItsExactSizeCentred)
{
    frame->SetColorTheme(ColorTheme::C64, false);
    showCornerSprites();
    const struct {
        long id;
        int scale;
        bool keepAspect;
    } cases[] = {
        {frame->commandId("view.size1"), 1, true},
        {frame->commandId("view.size1"), 1, false},
        {frame->commandId("view.size2"), 2, true},
        {frame->commandId("view.size2"), 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << "x" << c.scale << (c.keepAspect ? " square" : " stretched"));
        frame->SetKeepAspectRatio(c.keepAspect);
        wxCommandEvent event = menuEvent(c.id);
        frame->GetEventHandler()->ProcessEvent(event);
        const wxSize asked(64 * c.scale, 32 * c.scale);
        Chip8GL* canvas = frame->getCanvas();
        // The toolkit gives the window the asked height, and the width of its menu bar.
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return canvas->GetHeight() == asked.y && canvas->GetWidth() > asked.x; }))
            << canvas->GetWidth() << "x" << canvas->GetHeight();

        wxRect expected;
        const wxImage shot = waitForPicture([&](const wxImage& image) {
            expected = wxRect((image.GetWidth() - asked.x) / 2, 0, asked.x, asked.y);
            return image.GetSize() == wxSize(canvas->GetWidth(), canvas->GetHeight()) &&
                   extentOf(image, kC64Lit) == expected;
        });
        EXPECT_EQ(extentOf(shot, kC64Lit), expected);
        EXPECT_EQ(rgbAt(shot, 0, asked.y / 2), kC64Unlit);
        EXPECT_EQ(rgbAt(shot, shot.GetWidth() - 1, asked.y / 2), kC64Unlit);
    }
}

TEST_F(PictureTest, BarsTakeTheBackgroundColourOfTheThemeShown)
{
    showCornerSprites();
    const struct {
        const char* name;
        ColorTheme theme;
        bool inverse;
        uint32_t background;
    } cases[] = {
        {"C64", ColorTheme::C64, false, 0x0019FF},
        {"Game Boy", ColorTheme::GameBoy, false, 0x9CB916},
        {"Default, inverse", ColorTheme::Default, true, 0xFFFFFF},
        {"Default", ColorTheme::Default, false, 0x000000},
    };
    frame->SetClientSize(640, 480);
    Chip8GL* canvas = frame->getCanvas();
    ASSERT_TRUE(testsupport::waitUntil([&] { return canvas->GetWidth() == 640 && canvas->GetHeight() == 480; }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame->SetColorTheme(c.theme, false);
        frame->SetInverseColor(c.inverse, false);
        // The 640x320 picture sits between bars of 80 rows above and below.
        const auto barsShown = [&](const wxImage& image) {
            if (image.GetSize() != wxSize(640, 480)) return false;
            for (int y : {0, 79, 400, 479})
                if (rgbAt(image, 320, y) != c.background) return false;
            return true;
        };
        const wxImage shot = waitForPicture([&](const wxImage& image) {
            return barsShown(image) && rgbAt(image, 0, 80) != c.background &&
                   extentOf(image, rgbAt(image, 0, 80)) == wxRect(0, 80, 640, 320);
        });
        ASSERT_EQ(shot.GetSize(), wxSize(640, 480));
        EXPECT_TRUE(barsShown(shot));
        const uint32_t lit = rgbAt(shot, 0, 80);
        EXPECT_NE(lit, c.background);
        EXPECT_EQ(extentOf(shot, lit), wxRect(0, 80, 640, 320));
    }

    // Full screen: the same bars around the largest picture of the machine's proportions.
    frame->SetColorTheme(ColorTheme::C64, false);
    frame->SetFullScreenMode(true);
    const wxImage full = waitForPicture([&](const wxImage& image) {
        return image.GetSize() == wxSize(canvas->GetWidth(), canvas->GetHeight()) &&
               extentOf(image, kC64Lit).width == image.GetWidth();
    });
    const wxRect picture = extentOf(full, kC64Lit);
    ASSERT_GT(full.GetHeight(), 480);
    EXPECT_NEAR(picture.width, 2 * picture.height, 2); // rounded to whole pixels
    EXPECT_EQ(picture.y, (full.GetHeight() - picture.height) / 2);
    EXPECT_EQ(rgbAt(full, full.GetWidth() / 2, 0), kC64Unlit);
    EXPECT_EQ(rgbAt(full, full.GetWidth() / 2, full.GetHeight() - 1), kC64Unlit);
    frame->SetFullScreenMode(false);
}
