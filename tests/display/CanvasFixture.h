#pragma once
// A shown frame holding one Chip8GL canvas of a chosen client size, plus small helpers to build
// machine screen buffers and to read pixels of a screenshot.
#include "display/Chip8GL.h"

#include "WxTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <cstdint>
#include <vector>

using namespace brixo;

namespace displaytest {

struct Rgb {
    int r, g, b;
};

inline Rgb pixelAt(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// A width x height RGBA buffer, every pixel 0xRRGGBBAA = `fill`.
struct ScreenBuffer {
    int width, height;
    std::vector<unsigned char> bytes;

    ScreenBuffer(int w, int h, uint32_t fill = 0x000000FF) : width(w), height(h), bytes(size_t(w) * h * 4)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) set(x, y, fill);
    }
    void set(int x, int y, uint32_t rgba)
    {
        unsigned char* p = &bytes[(size_t(y) * width + x) * 4];
        p[0] = rgba >> 24;
        p[1] = (rgba >> 16) & 0xFF;
        p[2] = (rgba >> 8) & 0xFF;
        p[3] = rgba & 0xFF;
    }
    unsigned char* data() { return bytes.data(); }
};

class CanvasTest : public ::testing::Test {
protected:
    wxFrame* frame = nullptr;
    Chip8GL* canvas = nullptr;

    void SetUp() override
    {
        static int attribs[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_DEPTH_SIZE, 16, WX_GL_STENCIL_SIZE, 0, 0};
        frame = new wxFrame(nullptr, wxID_ANY, "Chip8GL test");
        canvas = new Chip8GL(frame, wxID_ANY, attribs);
        frame->Show();
        resize(640, 320);
    }

    void TearDown() override
    {
        if (frame) frame->Destroy();
        testsupport::pumpEvents(20);
    }

    void resize(int w, int h)
    {
        frame->SetClientSize(w, h);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return canvas->IsShownOnScreen() && canvas->GetWidth() == w && canvas->GetHeight() == h; },
            10000))
            << "canvas not shown at " << w << "x" << h;
        testsupport::pumpEvents(50);
    }

    // Draws the buffer and reads the drawn picture back. The GL drawable takes a grown size
    // only when the frame drawn after a resize is shown, so the second frame is the one read.
    wxImage draw(ScreenBuffer& buffer)
    {
        canvas->Render(buffer.data(), buffer.width, buffer.height);
        canvas->Flip();
        canvas->Render(buffer.data(), buffer.width, buffer.height);
        return canvas->getScreenshot().ConvertToImage();
    }
};

} // namespace displaytest
