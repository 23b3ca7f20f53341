// The on-screen text's layout: its size for a canvas, and lines shortened with an ellipsis to a
// width, measured here by a font of fixed-width characters.
#include "display/HudLayout.h"

#include <gtest/gtest.h>

#include <string>

using namespace brixo;

namespace {

// Every character 10 wide, the ellipsis too; counts the calls.
struct FixedWidth {
    int calls = 0;
    float operator()(const std::string& text)
    {
        ++calls;
        int characters = 0;
        for (unsigned char c : text)
            characters += (c & 0xC0) != 0x80;
        return 10.0f * characters;
    }
};

} // namespace

TEST(HudLayout, TheTextSizeFollowsTheCanvasBetweenItsBounds)
{
    const struct {
        int height;
        double scale;
        unsigned size;
    } cases[] = {
        {320, 1.0, 13},   // the default window: a 24th
        {480, 1.0, 20},
        {100, 1.0, 11},   // a small canvas keeps the text readable
        {1080, 1.0, 24},  // full screen: no larger than that
        {640, 2.0, 27},   // a scaled screen: the bounds in window units
        {320, 2.0, 22},
        {4000, 2.0, 48},
        {0, 1.0, 11},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hudTextSize(c.height, c.scale), c.size) << c.height << " at " << c.scale;
    // Six lines of the default window's size take a quarter of its height, where 36 pixels took
    // two thirds.
    EXPECT_LE(6 * hudTextSize(320, 1.0), 320u / 4);
}

TEST(HudLayout, ALineWiderThanItsRoomEndsInAnEllipsis)
{
    const std::string e = HudEllipsis;
    const struct {
        const char* name;
        std::string text;
        float width;
        std::string shown;
    } cases[] = {
        {"fits", "Tetris by Alexey", 160, "Tetris by Alexey"},
        {"just fits", "Tetris", 60, "Tetris"},
        {"one too many", "Tetris", 59, "Tetr" + e},
        {"the spaces before the ellipsis go", "Tetris by Alexey", 80, "Tetris" + e},
        {"cut between characters", "K\xC3\xB6nig und K\xC3\xB6nigin", 60, "K\xC3\xB6nig" + e},
        {"only the ellipsis", "Tetris", 10, e},
        {"nothing fits", "Tetris", 9, ""},
        {"an empty line", "", 0, ""},
    };
    for (const auto& c : cases) {
        FixedWidth width;
        EXPECT_EQ(fitHudLine(c.text, c.width, std::ref(width)), c.shown) << c.name;
    }
    // A long title is measured by halves, not once for each of its lengths.
    FixedWidth width;
    const std::string title(120, 'x');
    EXPECT_EQ(fitHudLine(title, 505, std::ref(width)), std::string(49, 'x') + e);
    EXPECT_LE(width.calls, 10);
}
