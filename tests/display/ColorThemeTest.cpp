// The picture in a theme's colours: what the screen, screenshots, thumbnails and brixo-run show.
#include <gtest/gtest.h>

#include <algorithm>

#include "display/ColorTheme.h"

namespace {

std::vector<uint32_t> pixelsOf(const std::vector<uint8_t>& rgba)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        out.push_back(uint32_t(rgba[i]) << 24 | uint32_t(rgba[i + 1]) << 16 | uint32_t(rgba[i + 2]) << 8 | rgba[i + 3]);
    return out;
}

TEST(PictureToRgba, EachFormatInTheThemesColours)
{
    const ThemeColors gameBoy = themeColors(ColorTheme::GameBoy, false);
    const ThemeColors c64Inverse = themeColors(ColorTheme::C64, true);
    const struct {
        const char* name;
        ScreenPicture picture;
        ThemeColors colors;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"pixels", {PictureFormat::Pixels, 4, 1, false, {1, 0, 0, 1}}, gameBoy,
         {0x103F10FF, 0x9CB916FF, 0x9CB916FF, 0x103F10FF}},
        {"pixels, inverse", {PictureFormat::Pixels, 2, 1, false, {1, 0}}, c64Inverse, {0x0019FFFF, 0x11BCFFFF}},
        {"planes", {PictureFormat::Planes, 4, 1, false, {0, 1, 2, 3}}, gameBoy,
         {0x9CB916FF, 0x306230FF, 0x6B8A12FF, 0x103F10FF}},
        {"blank", {PictureFormat::Planes, 2, 1, true, {3, 1}}, gameBoy, {0x000000FF, 0x000000FF}},
        {"program's colours", {PictureFormat::Colors, 1, 1, false, {0x12, 0x34, 0x56, 0x78}}, c64Inverse, {0x12345678}},
        {"cut short", {PictureFormat::Pixels, 3, 1, false, {1}}, gameBoy, {0x103F10FF, 0x9CB916FF, 0x9CB916FF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> rgba(3, 0xEE); // overwritten
        pictureToRgba(c.picture, c.colors, rgba);
        EXPECT_EQ(c.expected, pixelsOf(rgba));
        EXPECT_EQ(c.expected.size() * 4, rgba.size());
    }
}

TEST(ThemeColors, UnknownThemesShowTheDefaultColours)
{
    for (int value : {7, 100, -1}) {
        const ThemeColors c = themeColors(static_cast<ColorTheme>(value), false);
        const ThemeColors d = themeColors(ColorTheme::Default, false);
        EXPECT_TRUE(std::equal(c.color, c.color + 4, d.color)) << value;
    }
}

} // namespace
