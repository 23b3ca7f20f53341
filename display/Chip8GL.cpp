// Chip8GL: the canvas, texture upload, picture placement, viewport, frame counter and screenshot.
#include "display/Chip8GL.h"

#include "display/HudFont.h"
#include "display/PictureLayout.h"

#include <FTGL/ftgl.h>
#include <wx/dcclient.h>
#include <wx/image.h>

#include <GL/gl.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace brixo {

Chip8GL::Chip8GL(wxWindow* parent, int id, int* attribList)
    : wxGLCanvas(parent, id, attribList, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "Chip8GL")
{
    glContext = std::make_unique<wxGLContext>(this);
    font.reset(createHudFont());
    fps = 0;
}

Chip8GL::~Chip8GL() = default; // the context takes its texture with it

bool Chip8GL::makeCurrent()
{
    // GTK realises the GL window only once the canvas is shown.
    if (!glContext || !IsShownOnScreen()) return false;
    return SetCurrent(*glContext);
}

void Chip8GL::Render(unsigned char* data, int width, int height)
{
    if (!stopRender) updateGfx(data, width, height);
}

void Chip8GL::Render(const ScreenPicture& picture)
{
    if (stopRender || picture.width == 0 || picture.height == 0) return;
    pictureToRgba(picture, colors, rgba);
    updateGfx(rgba.data(), picture.width, picture.height);
}

void Chip8GL::setTheme(const ShownTheme& theme)
{
    shownTheme = theme;
    colors = theme.colors();
    letterboxColor = theme.letterbox(false);
}

void Chip8GL::Flip()
{
    if (!makeCurrent()) return;
    SwapBuffers();
}

void Chip8GL::updateGfx(unsigned char* data, int width, int height)
{
    // Nothing is drawn, so nothing is counted, before there is a window to draw to.
    if (!data || !makeCurrent()) return;

    const auto now = std::chrono::steady_clock::now();
    if (fpsStart == std::chrono::steady_clock::time_point{})
        fpsStart = now;
    ++framesCounted;

    uploadTexture(data, width, height);

    const wxSize canvas = getDeviceSize();
    scaleFactor = GetContentScaleFactor();
    const wxSize requested(static_cast<int>(std::lround(requestedPictureSize.x * scaleFactor)),
                           static_cast<int>(std::lround(requestedPictureSize.y * scaleFactor)));
    pictureRect = layoutPicture({canvas, wxSize(width, height), keepAspectRatio, requested});
    prepare2DViewport(0, 0, canvas.x, canvas.y);
    glLoadIdentity();
    clearAroundPicture(canvas);

    // y grows downwards: the first buffer row lands at the top.
    const float x0 = static_cast<float>(pictureRect.x);
    const float y0 = static_cast<float>(pictureRect.y);
    const float x1 = static_cast<float>(pictureRect.x + pictureRect.width);
    const float y1 = static_cast<float>(pictureRect.y + pictureRect.height);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f); glVertex3f(x0, y0, 0.0f);
    glTexCoord2f(1.0f, 0.0f); glVertex3f(x1, y0, 0.0f);
    glTexCoord2f(1.0f, 1.0f); glVertex3f(x1, y1, 0.0f);
    glTexCoord2f(0.0f, 1.0f); glVertex3f(x0, y1, 0.0f);
    glEnd();

    if (displayHUD) PrintGLHUD();

    if (now - fpsStart >= std::chrono::seconds(1)) {
        fpsStart = now;
        fps = framesCounted;
        framesCounted = 0;
    }
}

void Chip8GL::clearAroundPicture(const wxSize& canvas)
{
    // The clear colour of the viewport is black: without bars, that is all.
    if (pictureRect == wxRect(wxPoint(0, 0), canvas)) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // The bars take the letterbox colour; the picture's own area stays black, which its
    // transparent pixels show through blending.
    const uint32_t c = letterboxColor;
    glClearColor(((c >> 24) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_SCISSOR_TEST);
    // Scissor rows count from the bottom.
    glScissor(pictureRect.x, canvas.y - pictureRect.y - pictureRect.height, pictureRect.width, pictureRect.height);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// One texture for the life of the context: its storage is made anew only when the machine's
// screen size changes, and otherwise only its pixels are replaced.
void Chip8GL::uploadTexture(const unsigned char* data, int width, int height)
{
    if (texture == 0)
        glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (width != textureSize.x || height != textureSize.y) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
        textureSize = wxSize(width, height);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, data);
    }
}

void Chip8GL::prepare2DViewport(int x0, int y0, int x1, int y1)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // Blending makes a pixel with alpha 0 show the black behind it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(x0, y0, x1 - x0, y1 - y0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(x0, x1, y1, y0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

wxSize Chip8GL::getDeviceSize() const
{
    const wxSize size = GetClientSize();
    const double scale = GetContentScaleFactor();
    return wxSize(static_cast<int>(std::lround(size.x * scale)), static_cast<int>(std::lround(size.y * scale)));
}

int Chip8GL::GetWidth()
{
    wxClientDC dc(this);
    return dc.GetSize().GetWidth();
}

int Chip8GL::GetHeight()
{
    wxClientDC dc(this);
    return dc.GetSize().GetHeight();
}

wxBitmap Chip8GL::getScreenshot()
{
    if (!makeCurrent()) return wxBitmap();

    // The last drawing's viewport, within the canvas as it is now: a canvas that shrank since
    // then has a smaller back buffer, and reading past it is not safe on every GL driver.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const wxSize device = getDeviceSize();
    const int w = std::min<int>(viewport[2], device.x);
    const int h = std::min<int>(viewport[3], device.y);
    if (w <= 0 || h <= 0) return wxBitmap();

    // wxImage frees its data with free(), so the buffer comes from malloc.
    auto* buffer = static_cast<unsigned char*>(malloc(static_cast<size_t>(w) * h * 3));
    if (!buffer) return wxBitmap();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK_LEFT);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, buffer);

    wxImage image(w, h, buffer); // takes ownership
    // OpenGL rows run bottom-up.
    return wxBitmap(image.Mirror(false));
}

} // namespace brixo
