#pragma once
// A program's own colours, as its author set them in Octo or as the program database lists them:
// the four colours of the picture (no plane, plane 1, plane 2, both planes) and the border's
// colours while the sound is quiet and while it buzzes.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brixo {

// "#RGB", "#RRGGBB" (either case) or a CSS colour name ("lavender") as 0xRRGGBB; nothing for
// anything else.
std::optional<uint32_t> parseCssColour(const std::string& text);

struct ProgramColours {
    std::array<uint32_t, 4> planes{}; // background, plane 1, plane 2, both planes
    uint32_t quiet = 0;               // the border while the sound timer is 0
    uint32_t buzz = 0;                // the border while it runs
};

// The author's Octo settings (backgroundColor, fillColor, fillColor2, blendColor, quietColor,
// buzzColor; empty when not given). A colour not given, or one that is not a colour, is Octo's
// default. Nothing when no colour at all is given: the program has none of its own.
std::optional<ProgramColours> authorColours(const std::string& background, const std::string& fill,
                                            const std::string& fill2, const std::string& blend,
                                            const std::string& quiet, const std::string& buzz);

// The database's colours: `pixels` are the picture's colours in plane order (2 for one plane, 4
// for two), `silence` and `buzzer` the border's. Nothing when the pixels are missing or are not
// colours; the planes a two-colour list leaves out are Octo's defaults.
std::optional<ProgramColours> databaseColours(const std::vector<std::string>& pixels, const std::string& silence,
                                              const std::string& buzzer);

} // namespace brixo
