#pragma once
// Which colours a program is shown in: the theme the user chose for it, else its own colours
// (its author's palette or the database's), else the user's theme for every program. The main
// window, the library's preview and brixo-run all choose through themeFor.
#include "display/ColorTheme.h"
#include "display/ProgramColours.h"

#include <cstdint>
#include <optional>

namespace brixo {

struct LibraryProgram;
struct RomEntry;

struct ShownTheme {
    ColorTheme theme = ColorTheme::Default; // the theme shown, unless the program's own colours are
    std::optional<ProgramColours> own;      // the program's own colours, when it has any
    bool ownShown = false;                  // ... and they are what is shown
    bool inverse = false;                   // unlit and lit swapped

    // The picture's colours: the theme's, or the program's own (background and lit colour
    // swapped when inverted).
    ThemeColors colors() const;
    // The bars around the picture, 0xRRGGBBAA: the program's quiet colour, or its buzz colour
    // while the sound timer runs; under a theme, its unlit colour either way.
    uint32_t letterbox(bool buzzing) const;
};

// `choice`: the theme the user chose for this program, nothing for its own colours; `global`:
// the user's theme, shown for a program without colours of its own (either may be null) and
// for one without a choice.
ShownTheme themeFor(const LibraryProgram* program, const RomEntry* entry, std::optional<ColorTheme> choice,
                    ColorTheme global);

} // namespace brixo
