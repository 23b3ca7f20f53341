#pragma once
// The TrueType font of the on-screen text, stored in the program (resources/font/hud-font.ttf).

class FTPixmapFont;

namespace brixo {

extern const unsigned char hud_font_ttf[];
extern const unsigned int hud_font_ttf_len;

// A new pixmap font made from hud_font_ttf; owned by the caller. Its error state is left to
// the caller: a font FreeType cannot read reports it through Error().
FTPixmapFont* createHudFont();

} // namespace brixo
