// Theme colours and the picture in them.
#include "display/ColorTheme.h"

#include "core/ProgramDatabase.h"
#include "core/ProgramLibrary.h"

#include <cstring>

namespace brixo {

namespace {

// One row of the table below, each colour 0xRRGGBBAA. A row's place must equal its theme's number
// in ColorTheme, as themeColors() indexes by it.
struct Theme {
    uint32_t lit;
    uint32_t unlit;
    // Plane 1 is the one a program draws on unless it selects another: the brighter of the two.
    uint32_t plane1;
    uint32_t plane2;
};

// By the themes' numbers.
const Theme Themes[] = {
    {0xFFFFFFFFu, 0x000000FFu, 0x55CCFFFFu, 0xFF6655FFu}, // Default
    {0x00000000u, 0xFFFFFFFFu, 0x2060C0FFu, 0xC04040FFu}, // Inverse
    {0x103F10FFu, 0x9CB916FFu, 0x306230FFu, 0x6B8A12FFu}, // GameBoy
    {0x11BCFFFFu, 0x0019FFFFu, 0xFFFFFFFFu, 0xBFCE72FFu}, // C64
    {0xFF0000FFu, 0x000000FFu, 0xB00000FFu, 0x580000FFu}, // Red
    {0x00FF00FFu, 0x000000FFu, 0x00B000FFu, 0x005800FFu}, // Green
    {0x0000FFFFu, 0x000000FFu, 0x0000B0FFu, 0x000058FFu}, // Blue
};

} // namespace

ThemeColors themeColors(ColorTheme theme, bool inverse)
{
    // A negative value becomes a huge unsigned one, so a single comparison catches both ends: -1
    // turns into 4294967295, is not below 7 and takes row 0.
    const auto index = static_cast<uint32_t>(theme);
    const Theme& t = Themes[index < sizeof Themes / sizeof *Themes ? index : 0];
    // The order follows the plane bits, 0 to 3. Default inverted gives color[0] = 0xFFFFFFFF and
    // color[3] = 0x000000FF; `litPlanes` keeps its 3, so lit() reads color[3].
    return ThemeColors{{inverse ? t.lit : t.unlit, t.plane1, t.plane2, inverse ? t.unlit : t.lit}};
}

namespace {

// A colour as the four bytes of a pixel, red first, read as one word.
uint32_t pixelWord(uint32_t color)
{
    // Shifts put red at the lowest address on any byte order: 0x55CCFFFF becomes 55 CC FF FF.
    const uint8_t bytes[4] = {static_cast<uint8_t>(color >> 24), static_cast<uint8_t>(color >> 16),
                              static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color)};
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

} // namespace

void pictureToRgba(const ScreenPicture& picture, const ThemeColors& colors, std::vector<uint8_t>& out)
{
    const size_t count = size_t(picture.width) * picture.height;
    out.resize(count * 4);
    if (picture.format == PictureFormat::Colors) {
        // Data shorter than the picture is not read at all; the result is then all zeros,
        // transparent black.
        if (picture.data.size() >= count * 4)
            std::memcpy(out.data(), picture.data.data(), count * 4);
        else
            std::memset(out.data(), 0, count * 4);
        return;
    }
    // Four finished pixels, so the loop below only looks up and copies. For a blank picture all
    // four are opaque black, whatever its data holds.
    uint32_t words[4];
    for (unsigned k = 0; k < 4; ++k)
        words[k] = pixelWord(picture.blank ? 0x000000FFu : colors.color[k]);
    // A lit CHIP-8 pixel is 1: it shows the lit colour.
    if (picture.format == PictureFormat::Pixels)
        words[1] = words[colors.litPlanes & 3u];
    const uint8_t* at = picture.data.data();
    // Pixels the data does not reach take index 0, unlit; `& 3u` keeps the others inside the
    // table.
    const size_t available = picture.data.size() < count ? picture.data.size() : count;
    uint8_t* to = out.data();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t word = words[i < available ? at[i] & 3u : 0];
        std::memcpy(to + 4 * i, &word, 4);
    }
}

std::optional<ProgramColours> programColours(const LibraryProgram* program, const RomEntry* entry)
{
    if (program) {
        const AuthorOptions& o = program->options;
        if (auto colours = authorColours(o.backgroundColor, o.fillColor, o.fillColor2, o.blendColor, o.quietColor,
                                         o.buzzColor))
            return colours;
    }
    // Also reached when there is a program but authorColours() yields nothing for it.
    if (entry)
        return databaseColours(entry->pixelColours, entry->silenceColour, entry->buzzerColour);
    return std::nullopt;
}

ThemeColors programThemeColors(const ProgramColours& colours)
{
    ThemeColors c{};
    // `planes` may hold at most four entries, the size of `color`. 0x112233 becomes 0x112233FF.
    for (size_t i = 0; i < colours.planes.size(); ++i)
        c.color[i] = (colours.planes[i] << 8) | 0xFFu;
    c.litPlanes = 1;
    return c;
}

bool themeOfName(const std::string& name, ColorTheme& theme)
{
    static const struct {
        const char* name;
        ColorTheme theme;
    } names[] = {{"default", ColorTheme::Default}, {"c64", ColorTheme::C64}, {"gameboy", ColorTheme::GameBoy},
                 {"red", ColorTheme::Red},         {"green", ColorTheme::Green}, {"blue", ColorTheme::Blue}};
    // Names match exactly, case included; without a match `theme` stays as it was. Inverse has no
    // name here.
    for (const auto& n : names) {
        if (name == n.name) {
            theme = n.theme;
            return true;
        }
    }
    return false;
}

} // namespace brixo
