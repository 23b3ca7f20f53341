// Chip8GL: the on-screen text lines (HUD), kept by line number and drawn at the lower right of
// the picture, in a size that follows the canvas's; a line wider than the canvas ends in "…".
#include "display/Chip8GL.h"

#include "display/HudFont.h"
#include "display/HudLayout.h"

#include <FTGL/ftgl.h>

#include <GL/gl.h>

#include <cmath>
#include <cstring>

namespace brixo {

FTPixmapFont* createHudFont()
{
    return new FTPixmapFont(hud_font_ttf, hud_font_ttf_len);
}

void Chip8GL::PrintGLInfos(int line, int color, const char* text)
{
    T_TEXT entry;
    entry.line = line;
    entry.color = color;
    size_t length = text ? strnlen(text, sizeof(entry.text) - 1) : 0;
    // Cut between characters: a UTF-8 sequence is kept whole or left out.
    if (text && text[length] != '\0')
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    if (length > 0) memcpy(entry.text, text, length);
    entry.text[length] = '\0';
    addOrReplaceHUDLine(entry);
}

void Chip8GL::addOrReplaceHUDLine(T_TEXT entry)
{
    for (T_TEXT& stored : hudLines) {
        if (stored.line == entry.line) {
            stored = entry;
            return;
        }
    }
    hudLines.push_back(entry);
    if (hudLines.size() > MaxHUDLines) hudLines.erase(hudLines.begin());
}

void Chip8GL::PrintGLHUD()
{
    drawnHudTexts.clear();
    if (!font || hudLines.empty() || font->Error() != 0) return;

    // The text's size follows the canvas's, in device pixels; the font makes its glyphs afresh
    // only when the size changes.
    const wxSize canvas = getDeviceSize();
    const unsigned size = hudTextSize(canvas.y, scaleFactor);
    if (size != hudTextPixels && font->FaceSize(size, 72))
        hudTextPixels = size;
    const float margin = static_cast<float>(5 * scaleFactor);
    const float ascender = font->Ascender();

    // A line wider than the canvas is shortened to fit it, with an ellipsis.
    const auto width = [this](const std::string& text) { return font->BBox(text.c_str()).Upper().Xf(); };
    for (const T_TEXT& entry : hudLines)
        drawnHudTexts.push_back(fitHudLine(entry.text, static_cast<float>(canvas.x) - 2 * margin, width));

    // Each line is right-aligned 5 units from the right edge; line n sits n ascenders above
    // the bottom. The edges are the picture's, so the text stays on a letterboxed picture,
    // unless a line would then start outside the canvas, where OpenGL draws nothing: then
    // all lines take the canvas's edges, as without bars.
    float right = static_cast<float>(pictureRect.x + pictureRect.width);
    float bottom = static_cast<float>(pictureRect.y + pictureRect.height);
    for (size_t n = 0; n < hudLines.size(); ++n) {
        if (right - width(drawnHudTexts[n]) - margin < 0.0f || bottom - hudLines[n].line * ascender < 0.0f) {
            right = static_cast<float>(canvas.x);
            bottom = static_cast<float>(canvas.y);
            break;
        }
    }
    for (size_t n = 0; n < hudLines.size(); ++n) {
        const unsigned int c = static_cast<unsigned int>(hudLines[n].color);
        glColor3f(((c >> 24) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f);
        glRasterPos2f(right - width(drawnHudTexts[n]) - margin, bottom - hudLines[n].line * ascender);
        font->Render(drawnHudTexts[n].c_str());
    }
    glColor3f(1.0f, 1.0f, 1.0f);
}

} // namespace brixo
