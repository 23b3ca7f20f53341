// MegaChip's screen: palette sprites with their blend modes and collision colour, screen
// alpha, and scrolling of the presented picture.
#include <cstring>

#include "core/Chip8.h"
#include "core/ColorBlend.h"
#include "core/PixelWords.h"

namespace {

const uint8_t SCROLL_FILLED_ALPHA = 0xFE; // a presented pixel a scroll took from the drawing buffer

} // namespace

namespace {

// A palette colour as it goes into a blend: opaque with its alpha applied to the channels.
inline uint32_t blendSource(uint32_t e)
{
    const uint32_t alpha = e & 0xFFu;
    return alpha != 0xFFu ? getColorAlpha(e, alpha / 255.0f) : e;
}

const AlphaBlend quarter(0.25f), half(0.5f), threeQuarters(0.75f);

// `source` from blendSource; black palette colours are transparent and never get here.
inline uint32_t blendOver(uint32_t source, uint32_t old, Chip8BlendModes mode)
{
    switch (mode) {
    case BLEND_ALPHA_25:
        return quarter(source, old);
    case BLEND_ALPHA_50:
        return half(source, old);
    case BLEND_ALPHA_75:
        return threeQuarters(source, old);
    case BLEND_ADD:
        return BlendAdd(source, old, 0.0f);
    case BLEND_MUL:
        return BlendMul(source, old);
    default:
        return source;
    }
}

inline uint32_t blendMegaColor(uint32_t e, uint32_t old, Chip8BlendModes mode)
{
    if (isBlack(e))
        return old; // transparent
    return blendOver(blendSource(e), old, mode);
}

} // namespace

unsigned Chip8::getMegaColor(int column, int rowOffset, int x, int y)
{
    const uint32_t e = palette[readMemB(I + column + rowOffset)];
    const uint32_t old = getPixel(static_cast<unsigned char>(x), static_cast<unsigned char>(y));
    return blendMegaColor(e, old, spriteBlendMode);
}

void Chip8::drawMegaSprite(unsigned char x, unsigned char y)
{
    const unsigned groups = spriteWidth / 8 > 1 ? spriteWidth / 8 : 1;
    const unsigned bits = spriteWidth < 8 ? spriteWidth : 8;
    const uint32_t collisionColor = palette[collisionColorIndex];
    const Chip8BlendModes mode = spriteBlendMode;
    // Each palette colour in use goes into the blends the same way: prepared once per sprite.
    uint32_t sources[256];
    bool sourceReady[256] = {};
    for (unsigned r = 0; r < spriteHeight; ++r) {
        const unsigned py = (y + r) & 0xFFu;
        const bool onScreen = py < height; // rows below the screen are neither drawn nor counted
        uint8_t* row = onScreen ? gfxBuffer + py * width * 4u : nullptr;
        const uint32_t rowData = I + spriteWidth * r;
        for (unsigned j = 0; j < groups; ++j) {
            // The pattern bytes of a MegaChip sprite have no effect, but they are read.
            readMemB(I + groups * r + j);
            if (!onScreen)
                continue;
            for (unsigned k = 0; k < bits; ++k) {
                const unsigned col = j * bits + k;
                const unsigned px = (x + col) & 0xFFu;
                if (px >= width)
                    continue;
                uint8_t* pixel = row + px * 4u;
                const uint32_t old = loadPixel(pixel);
                const uint8_t entry = readMemB(rowData + col);
                uint32_t color = old; // black palette colours are transparent
                if (!isBlack(palette[entry])) {
                    if (!sourceReady[entry]) {
                        sources[entry] = blendSource(palette[entry]);
                        sourceReady[entry] = true;
                    }
                    color = blendOver(sources[entry], old, mode);
                }
                if (!isBlack(color) && old == collisionColor)
                    V[0xF] = 1;
                storePixel(pixel, color);
            }
        }
    }
    gfxDirty = true;
    pixelBitsValid = false;
}

void Chip8::setScreenAlpha(float alpha)
{
    if (!(alpha > 0.0f && alpha < 1.0f) || !screen || !gfxBuffer)
        return;
    const uint32_t size = getScreenSizeOf();
    for (uint32_t p = 0; p < size; p += 4) {
        uint32_t cur = loadPixel(screen + p);
        const uint32_t curAlpha = cur & 0xFFu;
        if (curAlpha != 0xFFu)
            cur = getColorAlpha(cur, curAlpha / 255.0f);
        storePixel(screen + p, BlendAlpha(loadPixel(gfxBuffer + p), cur, alpha));
    }
    gfxDirty = true;
}

// Moves the presented buffer by (dx, dy) pixels. Black pixels, pixels that an earlier scroll filled
// and the area that scrolls in show the frame being drawn, marked with alpha 0xFE.
void Chip8::scrollMega(int dx, int dy)
{
    if (!screen || !gfxBuffer)
        return;
    const int w = width;
    const int h = height;
    for (int i = 0; i < h; ++i) {
        const int yd = dy > 0 ? h - 1 - i : i;
        const int ys = yd - dy;
        for (int jx = 0; jx < w; ++jx) {
            const int xd = dx > 0 ? w - 1 - jx : jx;
            const int xs = xd - dx;
            uint8_t* d = screen + (yd * w + xd) * 4;
            bool taken = false;
            if (xs >= 0 && xs < w && ys >= 0 && ys < h) {
                const uint8_t* s = screen + (ys * w + xs) * 4;
                const uint32_t source = loadPixel(s);
                if ((source & 0xFFu) != SCROLL_FILLED_ALPHA && !isBlack(source)) {
                    std::memmove(d, s, 4);
                    taken = true;
                }
            }
            if (!taken) {
                const uint8_t* g = gfxBuffer + (yd * w + xd) * 4;
                d[0] = g[0];
                d[1] = g[1];
                d[2] = g[2];
                d[3] = SCROLL_FILLED_ALPHA;
            }
        }
    }
    gfxDirty = true;
}
