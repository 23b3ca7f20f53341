// The choice of a program's colours.
#include "display/ProgramTheme.h"

#include <utility>

namespace brixo {

namespace {

// Moves the colour up one byte and fills the low byte as full alpha: 0x102030 becomes 0x102030FF.
uint32_t opaque(uint32_t rgb) { return (rgb << 8) | 0xFFu; }

} // namespace

ThemeColors ShownTheme::colors() const
{
    if (!ownShown || !own)
        return themeColors(theme, inverse);
    ThemeColors c = programThemeColors(*own);
    if (inverse)
        std::swap(c.color[0], c.color[c.litPlanes]);
    return c;
}

// Inverting changes the bars only under a theme, where the unlit colour comes from colors(); the
// program's quiet and buzz colours ignore it.
uint32_t ShownTheme::letterbox(bool buzzing) const
{
    if (!ownShown || !own)
        return colors().unlit();
    return opaque(buzzing ? own->buzz : own->quiet);
}

ShownTheme themeFor(const LibraryProgram* program, const RomEntry* entry, std::optional<ColorTheme> choice,
                    ColorTheme global)
{
    ShownTheme shown;
    shown.own = programColours(program, entry);
    shown.theme = choice.value_or(global);
    // A chosen theme hides the program's colours, yet own stays filled.
    shown.ownShown = shown.own && !choice;
    return shown;
}

} // namespace brixo
