#pragma once
// The OpenGL view of the main window: shows the machine's presented picture in the theme's
// colours, scaled into its client area (with square pixels and bars in the theme's background
// colour, or stretched),
// counts frames per second, reads its picture back for screenshots and draws the on-screen text
// lines (HUD) over the picture. It draws in device pixels, so a scaled screen is filled too.
#include <wx/bitmap.h>
#include <wx/glcanvas.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ScreenPicture.h"
#include "display/ColorTheme.h"
#include "display/ProgramTheme.h"

class FTPixmapFont;

namespace brixo {

// One on-screen text line, copied by value.
struct T_TEXT {
    int line;       // key of the line and its height: 1 is the lowest
    int color;      // red in bits 24-31, green in 16-23, blue in 8-15; bits 0-7 unused
    char text[128]; // NUL-terminated, at most 127 characters
};

class Chip8GL : public wxGLCanvas {
public:
    // At most this many HUD lines are kept; the oldest goes when a new one would exceed it.
    static constexpr size_t MaxHUDLines = 6;

    Chip8GL(wxWindow* parent, int id, int* attribList);
    ~Chip8GL() override;

    // Draws one frame of a width x height RGBA buffer (rows top to bottom), unless rendering
    // is stopped.
    void Render(unsigned char* data, int width, int height);
    // Draws one frame of the machine's picture in the colours of the theme.
    void Render(const ScreenPicture& picture);
    // The colours pictures are shown in: a theme or a program's own, inverted or not (Default,
    // not inverted, at first); the letterbox takes the quiet colour of them.
    void setTheme(const ShownTheme& theme);
    const ShownTheme& getTheme() const { return shownTheme; }
    ColorTheme getColorTheme() const { return shownTheme.theme; }
    bool getInverseColor() const { return shownTheme.inverse; }
    const ThemeColors& getThemeColors() const { return colors; }
    // Shows the frame drawn last.
    void Flip();

    // Client size in window units.
    int GetWidth();
    int GetHeight();
    // Client size in device pixels: the window units times the screen's scale factor.
    wxSize getDeviceSize() const;

    // The back buffer of the current viewport (the whole canvas, in device pixels) as an RGB
    // picture, top row first. An invalid bitmap while the canvas is not on screen.
    wxBitmap getScreenshot();

    // On (the default), the picture keeps the machine's proportions and the rest of the canvas
    // shows the letterbox colour; off, the picture is stretched over the whole canvas.
    bool getKeepAspectRatio() const { return keepAspectRatio; }
    void setKeepAspectRatio(bool on) { keepAspectRatio = on; }
    // The picture area a window size command asked for, in window units (empty: none). The
    // picture keeps that exact size, centred, while the canvas is that size in one direction
    // and larger in the other.
    void setRequestedPictureSize(const wxSize& size) { requestedPictureSize = size; }
    // The colour of the bars, 0xRRGGBBAA like the screen buffer (alpha unused). Black at first.
    void setLetterboxColor(uint32_t rgba) { letterboxColor = rgba; }
    uint32_t getLetterboxColor() const { return letterboxColor; }
    // Where the last frame put the picture, in device pixels from the top left.
    wxRect getPictureRect() const { return pictureRect; }

    bool getFiltered() const { return filtered; }
    void setFiltered(bool on) { filtered = on; }
    bool getDisplayHUD() const { return displayHUD; }
    void setDisplayHUD(bool on) { displayHUD = on; }
    void setStopRender(bool stop) { stopRender = stop; }
    // Frames drawn in the last completed second of real time.
    int getFPS() const { return fps; }

    // HUD: stores text (UTF-8, cut to 127 bytes between characters) as line `line` in colour
    // `color`.
    void PrintGLInfos(int line, int color, const char* text);
    void addOrReplaceHUDLine(T_TEXT entry);
    const std::vector<T_TEXT>& getHUDLines() const { return hudLines; }
    // The texts of the HUD lines as the last frame drew them (shortened to the canvas), in the
    // order of getHUDLines(), in the last frame that drew the HUD.
    const std::vector<std::string>& getDrawnHUDTexts() const { return drawnHudTexts; }
    // The pixel size of the HUD's text in the last frame that drew it; 0 before.
    unsigned getHUDTextSize() const { return hudTextPixels; }

private:
    void updateGfx(unsigned char* data, int width, int height);
    void uploadTexture(const unsigned char* data, int width, int height);
    void prepare2DViewport(int x0, int y0, int x1, int y1);
    // Clears the canvas to the letterbox colour and the picture's area to black.
    void clearAroundPicture(const wxSize& canvas);
    void PrintGLHUD();
    // Makes our context current; false while the canvas has no window on screen to draw to.
    bool makeCurrent();

    std::unique_ptr<FTPixmapFont> font;
    bool filtered = false;
    std::unique_ptr<wxGLContext> glContext;
    GLuint texture = 0;  // the machine's screen, made on the first frame
    wxSize textureSize;  // its storage size
    int fps = 0;
    int framesCounted = 0;                                 // in the interval that runs
    std::chrono::steady_clock::time_point fpsStart{};      // its start; unset before the first frame
    std::vector<T_TEXT> hudLines;
    std::vector<std::string> drawnHudTexts;
    unsigned hudTextPixels = 0; // the font's size now
    bool displayHUD = false;
    bool stopRender = false;
    bool keepAspectRatio = true;
    wxSize requestedPictureSize;
    uint32_t letterboxColor = 0x000000FF;
    ShownTheme shownTheme;
    ThemeColors colors = shownTheme.colors();
    std::vector<uint8_t> rgba; // the last picture in its colours
    wxRect pictureRect;
    double scaleFactor = 1.0; // of the last frame
};

} // namespace brixo
