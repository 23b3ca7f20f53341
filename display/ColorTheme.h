#pragma once
// The colours pictures are shown in: a theme, inverted or not, gives lit and unlit pixels and
// the XO-Chip planes their colours. MegaChip pictures hold their program's own colours and are
// shown as they are.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ScreenPicture.h"
#include "display/ProgramColours.h"

namespace brixo {

struct LibraryProgram;
struct RomEntry;

// Stored as its number; any value without a theme of its own shows the colours of Default.
enum class ColorTheme : int32_t {
    Default = 0,
    Inverse = 1,
    GameBoy = 2,
    C64 = 3,
    Red = 4,
    Green = 5,
    Blue = 6,
};

// The colours of a theme, each 0xRRGGBBAA, indexed by a pixel's plane bits: unlit, plane 1,
// plane 2, both. A CHIP-8 or SCHIP pixel is unlit or lit: lit, it shows the colour of
// `litPlanes`, "both" under a theme and plane 1 in a program's own colours (Octo draws such a
// program on plane 1).
struct ThemeColors {
    uint32_t color[4];
    unsigned litPlanes = 3;
    uint32_t unlit() const { return color[0]; }
    uint32_t lit() const { return color[litPlanes & 3u]; }
};

// With `inverse`, unlit and lit swap; the planes' own colours stay.
ThemeColors themeColors(ColorTheme theme, bool inverse);

// A program's own colours: its author's palette, else the program database's; nothing when
// neither gives any (either may be null).
std::optional<ProgramColours> programColours(const LibraryProgram* program, const RomEntry* entry);
// The picture's colours of a program's own, opaque.
ThemeColors programThemeColors(const ProgramColours& colours);

// The theme of a lower-case name as brixo-run takes it: default, c64, gameboy, red, green,
// blue. False for any other.
bool themeOfName(const std::string& name, ColorTheme& theme);

// The picture as RGBA bytes (red first), width x height: pixels and planes in the colours,
// MegaChip's as they are, a blank picture opaque black. `out` is overwritten.
void pictureToRgba(const ScreenPicture& picture, const ThemeColors& colors, std::vector<uint8_t>& out);

} // namespace brixo
