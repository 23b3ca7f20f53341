// The on-screen text: line storage by number and drawing at the lower right corner.
#include "CanvasFixture.h"

#include <string>

using namespace brixo;

using namespace displaytest;

namespace {

// Bounding box of the pixels of one colour; empty (count 0) if there are none.
struct Ink {
    int count = 0, minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

template <typename Pred>
Ink findInk(const wxImage& image, Pred match)
{
    Ink ink;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (match(pixelAt(image, x, y))) {
                ++ink.count;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}

bool isRed(Rgb p) { return p.r > 128 && p.g < 64 && p.b < 64; }
bool isGreen(Rgb p) { return p.g > 128 && p.r < 64 && p.b < 64; }

std::string lineTexts(const Chip8GL& canvas)
{
    std::string s;
    for (const T_TEXT& t : canvas.getHUDLines()) s += std::to_string(t.line) + ":" + t.text + ";";
    return s;
}

} // namespace

TEST_F(CanvasTest, HudLinesAreReplacedByNumberAndAtMostSixKept)
{
    canvas->PrintGLInfos(3, 0x00FF0000, "Filter on");
    canvas->PrintGLInfos(1, 0xFF000000, "60 FPS");
    canvas->PrintGLInfos(3, 0xFF000000, "Filter off");
    EXPECT_EQ(lineTexts(*canvas), "3:Filter off;1:60 FPS;");
    EXPECT_EQ(canvas->getHUDLines()[0].color, static_cast<int>(0xFF000000));

    for (int line = 4; line <= 8; ++line) canvas->PrintGLInfos(line, 0, ("L" + std::to_string(line)).c_str());
    EXPECT_EQ(lineTexts(*canvas), "1:60 FPS;4:L4;5:L5;6:L6;7:L7;8:L8;");

    // replacing inside a full list keeps six and drops nothing
    canvas->PrintGLInfos(6, 0, "again");
    EXPECT_EQ(lineTexts(*canvas), "1:60 FPS;4:L4;5:L5;6:again;7:L7;8:L8;");
}

TEST_F(CanvasTest, HudTextIsCutTo127BytesBetweenCharacters)
{
    const std::string longText(200, 'x');
    canvas->PrintGLInfos(1, 0, longText.c_str());
    EXPECT_EQ(std::string(canvas->getHUDLines().at(0).text), longText.substr(0, 127));
    // An "\u00F6" (two bytes) that would be cut in half is left out whole.
    const std::string accented = std::string(126, 'x') + "\xC3\xB6" + "tail";
    canvas->PrintGLInfos(1, 0, accented.c_str());
    EXPECT_EQ(std::string(canvas->getHUDLines().at(0).text), std::string(126, 'x'));
    // One that ends at the last byte stays.
    const std::string fitting = std::string(125, 'x') + "\xC3\xB6";
    canvas->PrintGLInfos(1, 0, fitting.c_str());
    EXPECT_EQ(std::string(canvas->getHUDLines().at(0).text), fitting);
}

TEST_F(CanvasTest, HudDrawsColouredLinesAtTheLowerRightOnlyWhenOn)
{
    canvas->PrintGLInfos(1, static_cast<int>(0xFF000000), "60 FPS");
    canvas->PrintGLInfos(2, 0x00FF0000, "Paused");
    ScreenBuffer black(64, 32);

    wxImage off = draw(black);
    EXPECT_EQ(findInk(off, isRed).count, 0);
    EXPECT_EQ(findInk(off, isGreen).count, 0);

    canvas->setDisplayHUD(true);
    wxImage on = draw(black);
    Ink red = findInk(on, isRed), green = findInk(on, isGreen);
    ASSERT_GT(red.count, 0);
    ASSERT_GT(green.count, 0);
    // both end about 5 pixels from the right edge, line 1 below line 2, in the lower part
    for (const Ink& ink : {red, green}) {
        EXPECT_LE(ink.maxX, 640 - 5);
        EXPECT_GE(ink.maxX, 640 - 5 - 12);
        EXPECT_GT(ink.minY, 320 / 2);
    }
    EXPECT_LT(green.maxY, red.minY);
    EXPECT_LT(red.maxY, 320);

    // the text colour does not tint the picture drawn in the next frame
    ScreenBuffer white(64, 32, 0xFFFFFFFF);
    canvas->setDisplayHUD(false);
    Rgb p = pixelAt(draw(white), 20, 20);
    EXPECT_TRUE(p.r == 255 && p.g == 255 && p.b == 255) << p.r << "," << p.g << "," << p.b;
}

TEST_F(CanvasTest, HudSitsAtTheLowerRightOfALetterboxedPicture)
{
    canvas->PrintGLInfos(1, static_cast<int>(0xFF000000), "60 FPS");
    canvas->PrintGLInfos(2, 0x00FF0000, "Paused");
    canvas->setDisplayHUD(true);
    canvas->setLetterboxColor(0x0000FFFF);
    ScreenBuffer white(64, 32, 0xFFFFFFFF);

    // Bars at the sides: the picture spans x 180..819.
    resize(1000, 320);
    wxImage wide = draw(white);
    Ink red = findInk(wide, isRed), green = findInk(wide, isGreen);
    ASSERT_GT(red.count, 0);
    ASSERT_GT(green.count, 0);
    for (const Ink& ink : {red, green}) {
        EXPECT_LE(ink.maxX, 820 - 5);
        EXPECT_GE(ink.maxX, 820 - 5 - 12);
        EXPECT_GT(ink.minY, 320 / 2);
    }
    EXPECT_LT(green.maxY, red.minY);

    // Bars above and below: the picture spans y 80..239 and the text stays on it.
    resize(320, 320);
    wxImage tall = draw(white);
    red = findInk(tall, isRed);
    green = findInk(tall, isGreen);
    ASSERT_GT(red.count, 0);
    ASSERT_GT(green.count, 0);
    EXPECT_LE(red.maxX, 320 - 5);
    EXPECT_GE(red.maxX, 320 - 5 - 12);
    EXPECT_GE(green.minY, 80);
    EXPECT_LT(red.maxY, 240);
    EXPECT_LT(green.maxY, red.minY);
}

TEST_F(CanvasTest, HudLineThatWouldStartLeftOfTheCanvasKeepsTheCanvasCorner)
{
    canvas->PrintGLInfos(1, static_cast<int>(0xFF000000), "60 FPS");
    canvas->setDisplayHUD(true);
    ScreenBuffer white(64, 32, 0xFFFFFFFF);
    const Ink full = findInk(draw(white), isRed);
    ASSERT_GT(full.count, 0);
    const int textWidth = full.maxX - full.minX + 1;

    // A narrow picture in the middle of a canvas just wider than the line: right-aligned on
    // the picture, the line would start outside the canvas and not be drawn at all.
    canvas->setKeepAspectRatio(false);
    canvas->setRequestedPictureSize(wxSize(20, 64));
    const int width = textWidth + 12;
    resize(width, 64);
    const Ink red = findInk(draw(white), isRed);
    ASSERT_LT(canvas->getPictureRect().GetRight(), textWidth);
    ASSERT_GT(red.count, 0);
    EXPECT_LE(red.maxX, width - 5);
    EXPECT_GE(red.maxX, width - 5 - 12);
}

TEST_F(CanvasTest, HudTextIsSizedToTheCanvasAndALongLineEndsInAnEllipsis)
{
    for (int line = 1; line <= 6; ++line)
        canvas->PrintGLInfos(line, static_cast<int>(0xFF000000), "Paused");
    canvas->setDisplayHUD(true);
    ScreenBuffer black(64, 32);

    // The default window's six lines stay in the lowest third of the picture.
    const Ink small = findInk(draw(black), isRed);
    ASSERT_GT(small.count, 0);
    EXPECT_GT(small.minY, 320 * 2 / 3);
    const unsigned smallSize = canvas->getHUDTextSize();

    // Twice the canvas: larger text, still in the lowest third.
    resize(1280, 640);
    const Ink large = findInk(draw(black), isRed);
    ASSERT_GT(large.count, 0);
    EXPECT_GT(canvas->getHUDTextSize(), smallSize);
    EXPECT_GT(large.maxY - large.minY, small.maxY - small.minY);
    EXPECT_GT(large.minY, 640 * 2 / 3);

    // A line wider than the canvas: its start, with an ellipsis, right-aligned inside the canvas.
    resize(320, 320);
    const std::string title = "A Very Long Title Of A Program by Somebody With Many Names, And Friends";
    canvas->PrintGLInfos(6, 0x00FF0000, title.c_str());
    const Ink green = findInk(draw(black), isGreen);
    ASSERT_GT(green.count, 0);
    const std::string drawn = canvas->getDrawnHUDTexts().back();
    ASSERT_GT(drawn.size(), std::string("\u2026").size());
    EXPECT_EQ(drawn.substr(drawn.size() - 3), "\u2026");
    EXPECT_EQ(title.rfind(drawn.substr(0, drawn.size() - 3), 0), 0u) << drawn;
    EXPECT_GE(green.minX, 5);
    EXPECT_LE(green.maxX, 320 - 5);
}
