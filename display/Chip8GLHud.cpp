// Chip8GL: the on-screen text lines (HUD), kept by line number and drawn at the lower right of
// the picture.
#include "display/Chip8GL.h"

#include "display/HudFont.h"

#include <FTGL/ftgl.h>

#include <GL/gl.h>

#include <cmath>
#include <cstring>

FTPixmapFont* createHudFont()
{
    return new FTPixmapFont(hud_font_ttf, hud_font_ttf_len);
}

void Chip8GL::PrintGLInfos(int line, int color, const char* text)
{
    T_TEXT entry;
    entry.line = line;
    entry.color = color;
    const size_t length = text ? strnlen(text, sizeof(entry.text) - 1) : 0;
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
    if (!font || hudLines.empty() || font->Error() != 0) return;

    // The text keeps its size in window units on a scaled screen.
    font->FaceSize(static_cast<unsigned>(std::lround(36 * scaleFactor)), 72);
    const float margin = static_cast<float>(5 * scaleFactor);
    const float ascender = font->Ascender();

    // Each line is right-aligned 5 units from the right edge; line n sits n ascenders above
    // the bottom. The edges are the picture's, so the text stays on a letterboxed picture,
    // unless a line would then start outside the canvas, where OpenGL draws nothing: then
    // all lines take the canvas's edges, as without bars.
    float right = static_cast<float>(pictureRect.x + pictureRect.width);
    float bottom = static_cast<float>(pictureRect.y + pictureRect.height);
    for (const T_TEXT& entry : hudLines) {
        if (right - font->BBox(entry.text).Upper().Xf() - margin < 0.0f || bottom - entry.line * ascender < 0.0f) {
            const wxSize canvas = getDeviceSize();
            right = static_cast<float>(canvas.x);
            bottom = static_cast<float>(canvas.y);
            break;
        }
    }
    for (const T_TEXT& entry : hudLines) {
        const unsigned int c = static_cast<unsigned int>(entry.color);
        glColor3f(((c >> 24) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f);
        const FTBBox box = font->BBox(entry.text);
        glRasterPos2f(right - box.Upper().Xf() - margin, bottom - entry.line * ascender);
        font->Render(entry.text);
    }
    glColor3f(1.0f, 1.0f, 1.0f);
}
