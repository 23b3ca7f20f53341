// The picture in a theme's colours: what the screen, screenshots, thumbnails and brixo-run show.
#include <gtest/gtest.h>

#include <algorithm>

#include "display/ColorTheme.h"
#include "display/ProgramTheme.h"

#include "core/ProgramDatabase.h"
#include "core/ProgramLibrary.h"

using namespace brixo;

namespace {

// Packs each run of four bytes, in R, G, B, A order, into one 0xRRGGBBAA number, so results
// compare directly with the tables below whatever the host's byte order: 0x12, 0x34, 0x56, 0x78
// becomes 0x12345678.
std::vector<uint32_t> pixelsOf(const std::vector<uint8_t>& rgba)
{
    std::vector<uint32_t> out;
    // One to three bytes left at the end are dropped without notice, so a caller that cares about
    // the exact length has to check it separately. The casts come before the shifts because a byte
    // promotes to signed int, where a value of 0x80 or more shifted by 24 would not fit.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        out.push_back(uint32_t(rgba[i]) << 24 | uint32_t(rgba[i + 1]) << 16 | uint32_t(rgba[i + 2]) << 8 | rgba[i + 3]);
    return out;
}

TEST(PictureToRgba, EachFormatInTheThemesColours)
{
    const ThemeColors gameBoy = themeColors(ColorTheme::GameBoy, false);
    const ThemeColors c64Inverse = themeColors(ColorTheme::C64, true);
    // The pictures are made in the loop: GCC's -O3 takes a table of pictures for uninitialised.
    const struct {
        const char* name;
        PictureFormat format;
        // Every picture is one row high, so this is also the number of pixels expected.
        uint16_t width;
        bool blank;
        // One byte per pixel for Pixels and Planes, four for Colors. In "cut short" one byte
        // serves a width of 3, and the two missing pixels come out in the unlit colour.
        std::vector<uint8_t> data;
        // Ignored by two of the cases: "blank" gives opaque black instead of the theme's unlit
        // colour although its data is not zero, and "program's colours" passes its four bytes
        // through unchanged even with an inverse theme.
        ThemeColors colors;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"pixels", PictureFormat::Pixels, 4, false, {1, 0, 0, 1}, gameBoy,
         {0x103F10FF, 0x9CB916FF, 0x9CB916FF, 0x103F10FF}},
        {"pixels, inverse", PictureFormat::Pixels, 2, false, {1, 0}, c64Inverse, {0x0019FFFF, 0x11BCFFFF}},
        {"planes", PictureFormat::Planes, 4, false, {0, 1, 2, 3}, gameBoy,
         {0x9CB916FF, 0x306230FF, 0x6B8A12FF, 0x103F10FF}},
        {"blank", PictureFormat::Planes, 2, true, {3, 1}, gameBoy, {0x000000FF, 0x000000FF}},
        {"program's colours", PictureFormat::Colors, 1, false, {0x12, 0x34, 0x56, 0x78}, c64Inverse, {0x12345678}},
        {"cut short", PictureFormat::Pixels, 3, false, {1}, gameBoy, {0x103F10FF, 0x9CB916FF, 0x9CB916FF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Three bytes are fewer than any case needs and not a whole pixel, so the conversion has
        // to set the size itself and not just fill what it is given.
        std::vector<uint8_t> rgba(3, 0xEE); // overwritten
        ScreenPicture picture;
        picture.format = c.format;
        picture.width = c.width;
        picture.height = 1;
        picture.blank = c.blank;
        picture.data = c.data;
        pictureToRgba(picture, c.colors, rgba);
        EXPECT_EQ(c.expected, pixelsOf(rgba));
        // Catches stray bytes after the last whole pixel, which pixelsOf would hide.
        EXPECT_EQ(c.expected.size() * 4, rgba.size());
    }
}

TEST(ThemeColors, UnknownThemesShowTheDefaultColours)
{
    // Numbers on both sides of the valid range, so the fallback has to cover negative values as
    // well as large ones.
    for (int value : {7, 100, -1}) {
        const ThemeColors c = themeColors(static_cast<ColorTheme>(value), false);
        const ThemeColors d = themeColors(ColorTheme::Default, false);
        EXPECT_TRUE(std::equal(c.color, c.color + 4, d.color)) << value;
    }
}

} // namespace

// A program's own colours: the author's palette first, the database's next, none without either.
TEST(ProgramTheme, TheAuthorsPaletteComesBeforeTheDatabasesColours)
{
    // Two spellings of a colour are covered: a CSS name, "hotpink" giving 0xFF69B4FF, and the
    // three-digit form, where each digit is doubled, so "#008" gives 0x000088FF.
    LibraryProgram painted;
    painted.options.backgroundColor = "hotpink";
    painted.options.fillColor = "#008";
    LibraryProgram plain; // no colours of its own
    RomEntry listed;
    listed.pixelColours = {"#101010", "#202020", "#303030", "#404040"};
    listed.silenceColour = "#050505";
    listed.buzzerColour = "#FFAA00";
    // An entry that exists but has no colours must count the same as no entry at all.
    RomEntry uncoloured;

    const struct {
        const char* name;
        const LibraryProgram* program;
        const RomEntry* entry;
        // Zero can stand for "none" because every real colour here ends in an alpha of 0xFF.
        uint32_t background, plane1; // 0xRRGGBBAA; 0: no colours at all
    } cases[] = {
        {"author's palette", &painted, &listed, 0xFF69B4FF, 0x000088FF},
        {"author gives none", &plain, &listed, 0x101010FF, 0x202020FF},
        {"database only", nullptr, &listed, 0x101010FF, 0x202020FF},
        {"neither", &plain, &uncoloured, 0, 0},
        {"nothing known", nullptr, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto own = programColours(c.program, c.entry);
        ASSERT_EQ(own.has_value(), c.background != 0);
        if (!own)
            continue;
        const ThemeColors colors = programThemeColors(*own);
        EXPECT_EQ(colors.unlit(), c.background);
        EXPECT_EQ(colors.color[1], c.plane1);
    }
    // A lit CHIP-8 pixel is on plane 1, as Octo draws it: the fill colour, not the blend.
    EXPECT_EQ(programThemeColors(*programColours(nullptr, &listed)).lit(), 0x202020FFu);
    // The buzz colour is held as 0xRRGGBB without alpha, unlike the 0xRRGGBBAA values of the
    // picture colours.
    EXPECT_EQ(programColours(nullptr, &listed)->buzz, 0xFFAA00u);
}

TEST(ProgramTheme, ThemeNamesAreTheLowerCaseOnes)
{
    // Starts at a theme that neither name below selects, so the first comparison proves that the
    // call wrote its result.
    ColorTheme theme = ColorTheme::Red;
    EXPECT_TRUE(themeOfName("gameboy", theme));
    EXPECT_EQ(theme, ColorTheme::GameBoy);
    EXPECT_TRUE(themeOfName("c64", theme));
    EXPECT_EQ(theme, ColorTheme::C64);
    // The match is case-sensitive, and "program" is not accepted as the name of a theme either.
    EXPECT_FALSE(themeOfName("GameBoy", theme));
    EXPECT_FALSE(themeOfName("program", theme));
}

// The colours shown: the user's choice for the program, else its own, else the user's theme; the
// bars take the program's quiet and buzz colours only while its own colours show.
TEST(ProgramTheme, TheUsersChoiceComesFirstThenTheProgramsColoursThenTheUsersTheme)
{
    RomEntry listed;
    listed.pixelColours = {"#101010", "#202020", "#303030", "#404040"};
    listed.silenceColour = "#050505";
    listed.buzzerColour = "#FFAA00";
    RomEntry uncoloured;
    const ThemeColors c64 = themeColors(ColorTheme::C64, false), gameBoy = themeColors(ColorTheme::GameBoy, false);
    const ThemeColors red = themeColors(ColorTheme::Red, false);

    const struct {
        const char* name;
        const RomEntry* entry;
        std::optional<ColorTheme> choice;
        // Having colours and showing them are separate: with C64 chosen for the listed program,
        // own stays true while ownShown is false.
        bool own, ownShown;
        uint32_t background, quiet, buzz;
    } cases[] = {
        {"its own colours", &listed, std::nullopt, true, true, 0x101010FF, 0x050505FF, 0xFFAA00FF},
        {"another theme chosen for it", &listed, ColorTheme::C64, true, false, c64.unlit(), c64.unlit(), c64.unlit()},
        {"none of its own", &uncoloured, std::nullopt, false, false, gameBoy.unlit(), gameBoy.unlit(), gameBoy.unlit()},
        {"a theme named for one without", nullptr, ColorTheme::Red, false, false, red.unlit(), red.unlit(), red.unlit()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The user's theme is GameBoy in every case, so an expected C64 or Red can only come from
        // the choice. With no program given, own colours can only come from the entry.
        const ShownTheme shown = themeFor(nullptr, c.entry, c.choice, ColorTheme::GameBoy);
        EXPECT_EQ(shown.own.has_value(), c.own);
        EXPECT_EQ(shown.ownShown, c.ownShown);
        EXPECT_EQ(shown.colors().unlit(), c.background);
        EXPECT_EQ(shown.letterbox(false), c.quiet);
        EXPECT_EQ(shown.letterbox(true), c.buzz);
    }

    // A CHIP-8 picture in the program's colours is fill on background, swapped when inverted;
    // XO-Chip's planes take the four.
    ShownTheme shown = themeFor(nullptr, &listed, std::nullopt, ColorTheme::Default);
    const ScreenPicture pixels{PictureFormat::Pixels, 2, 1, false, {1, 0}};
    const ScreenPicture planes{PictureFormat::Planes, 4, 1, false, {0, 1, 2, 3}};
    std::vector<uint8_t> rgba;
    pictureToRgba(pixels, shown.colors(), rgba);
    EXPECT_EQ(pixelsOf(rgba), (std::vector<uint32_t>{0x202020FF, 0x101010FF}));
    pictureToRgba(planes, shown.colors(), rgba);
    EXPECT_EQ(pixelsOf(rgba), (std::vector<uint32_t>{0x101010FF, 0x202020FF, 0x303030FF, 0x404040FF}));
    // The flag takes effect at the next call of colors(), so the colours are fetched again below
    // instead of being kept from before.
    shown.inverse = true;
    pictureToRgba(pixels, shown.colors(), rgba);
    EXPECT_EQ(pixelsOf(rgba), (std::vector<uint32_t>{0x101010FF, 0x202020FF}));
    // Inverting makes 0x202020FF the picture's background, yet the quiet bar colour is not swapped
    // with it.
    EXPECT_EQ(shown.letterbox(false), 0x050505FFu); // the bars stay the program's
}
