#pragma once
// The OpenGL view of the main window: shows the machine's presented screen buffer scaled over
// its client area, counts frames per second, reads its picture back for screenshots and draws
// the on-screen text lines (HUD) over the picture.
#include <wx/bitmap.h>
#include <wx/glcanvas.h>

#include <chrono>
#include <vector>

class FTPixmapFont;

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
    // Shows the frame drawn last.
    void Flip();

    // Client size in pixels.
    int GetWidth();
    int GetHeight();

    // The back buffer of the current viewport as an RGB picture, top row first. An invalid
    // bitmap while the canvas is not on screen.
    wxBitmap getScreenshot();

    bool getFiltered() const { return filtered; }
    void setFiltered(bool on) { filtered = on; }
    bool getDisplayHUD() const { return displayHUD; }
    void setDisplayHUD(bool on) { displayHUD = on; }
    void setStopRender(bool stop) { stopRender = stop; }
    // Frames drawn in the last completed second of real time.
    int getFPS() const { return fps; }

    // HUD: stores text (cut to 127 characters) as line `line` in colour `color`.
    void PrintGLInfos(int line, int color, const char* text);
    void addOrReplaceHUDLine(T_TEXT entry);
    const std::vector<T_TEXT>& getHUDLines() const { return hudLines; }

private:
    void updateGfx(unsigned char* data, int width, int height);
    GLuint GenerateGLTextureFromChip8(unsigned char* data, int width, int height);
    void prepare2DViewport(int x0, int y0, int x1, int y1);
    void PrintGLHUD();
    // Makes our context current; false while the canvas has no window on screen to draw to.
    bool makeCurrent();

    FTPixmapFont* font = nullptr;
    bool filtered = false;
    wxGLContext* glContext = nullptr;
    int fps = 0;
    int framesCounted = 0;                                 // in the interval that runs
    std::chrono::steady_clock::time_point fpsStart{};      // its start; unset before the first frame
    std::vector<T_TEXT> hudLines;
    bool displayHUD = false;
    bool stopRender = false;
};
