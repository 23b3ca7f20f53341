// Screen buffers: pixel access, themes, clearing and presenting, CHIP-8 and SCHIP sprites, scrolling.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "core/Chip8.h"

#include "core/PixelWords.h"


// --- Pixel addressing and access -----------------------------------------------------------------

unsigned Chip8::getPixelAdr(unsigned char x, unsigned char y)
{
    unsigned px = x;
    unsigned py = y;
    if (type != MCHIP8) {
        if (width)
            px %= width;
        if (height)
            py %= height;
    } else if (px > width || py > height) {
        return 0;
    }
    const unsigned adr = (py * width + px) * bytesPerPixel;
    if (adr < getScreenSizeOf())
        return adr;
    message("Chip8::getPixelAdr(X,Y): Out of screen (%d x %d)", static_cast<int>(px), static_cast<int>(py));
    return 0;
}

void Chip8::setPixel(unsigned adr, unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    if (!gfxBuffer) {
        message("CHIP8::setPixel(adr,RGBA): gfxBuffer is NULL !\n");
        return;
    }
    if (adr >= getScreenSizeOf()) {
        message("CHIP8::setPixel(adr,RGBA): Trying to write from outside the screen ! Adress: %04X.\n", adr);
        return;
    }
    syncPixels();
    gfxBuffer[adr] = r;
    gfxBuffer[adr + 1] = g;
    gfxBuffer[adr + 2] = b;
    gfxBuffer[adr + 3] = a;
    gfxDirty = true;
    pixelBitsValid = false;
}

void Chip8::setPixel(unsigned adr, unsigned color)
{
    if (!gfxBuffer) {
        message("CHIP8::setPixel(adr, color): gfxBuffer is NULL !\n");
        return;
    }
    setPixel(adr, static_cast<unsigned char>(color >> 24), static_cast<unsigned char>(color >> 16),
             static_cast<unsigned char>(color >> 8), static_cast<unsigned char>(color));
}

unsigned Chip8::getPixel(unsigned adr)
{
    if (!gfxBuffer) {
        message("CHIP8::getPixel(adr): gfxBuffer is NULL !\n");
        return 0;
    }
    if (adr >= getScreenSizeOf()) {
        message("CHIP8::getPixel(adr): Trying to read from outside of the screen ! Adress: %04X.\n", adr);
        return 0;
    }
    syncPixels();
    return loadPixel(gfxBuffer + adr);
}

void Chip8::setPixel(unsigned char x, unsigned char y, unsigned char r, unsigned char g, unsigned char b,
                     unsigned char a)
{
    if (!gfxBuffer) {
        message("CHIP8::setPixel(X,Y,RGBA): gfxBuffer is NULL !\n");
        return;
    }
    setPixel(getPixelAdr(x, y), r, g, b, a);
}

void Chip8::setPixel(unsigned char x, unsigned char y, unsigned color)
{
    if (!gfxBuffer) {
        message("CHIP8::setPixel(X,Y,color): gfxBuffer is NULL !\n");
        return;
    }
    setPixel(getPixelAdr(x, y), color);
}

unsigned Chip8::getPixel(unsigned char x, unsigned char y)
{
    if (!gfxBuffer) {
        message("CHIP8::getPixel(X,Y): gfxBuffer is NULL !\n");
        return 0;
    }
    return getPixel(getPixelAdr(x, y));
}

// --- Themes, clearing and presenting -----------------------------------------------------------------

void Chip8::setColorTheme(Chip8ColorTheme theme)
{
    if (type == XOCHIP) { // the planes are drawn again in the new colours
        colorTheme = theme;
        renderPlanes();
        flip();
        return;
    }
    const TCOLOR to = getColor(theme);
    const TCOLOR from = getColor(colorTheme);
    refreshScreen(from, to);
    colorTheme = theme;
}

void Chip8::setInverseColor(bool inverse)
{
    if (type == XOCHIP) {
        inverseColor = inverse;
        renderPlanes();
        flip();
        return;
    }
    const TCOLOR from = getColor(colorTheme);
    inverseColor = inverse;
    const TCOLOR to = getColor(colorTheme);
    refreshScreen(from, to);
}

void Chip8::refreshScreen(TCOLOR from, TCOLOR to)
{
    if (!gfxBuffer || type == MCHIP8)
        return;
    syncPixels();
    const uint32_t size = getScreenSizeOf();
    const uint32_t lit = pixelWord(from.foreground);
    const uint32_t newLit = pixelWord(to.foreground);
    const uint32_t newUnlit = pixelWord(to.background);
    for (uint32_t p = 0; p < size; p += 4) {
        uint32_t word;
        std::memcpy(&word, gfxBuffer + p, 4);
        word = word == lit ? newLit : newUnlit;
        std::memcpy(gfxBuffer + p, &word, 4);
    }
    gfxDirty = true;
    pixelBitsValid = false;
    flip();
}

void Chip8::clearGfx()
{
    if (!gfxBuffer)
        return;
    const bool mirror = mirrorsPresented();
    const TCOLOR colors = getColor(colorTheme);
    const uint32_t size = getScreenSizeOf();
    if (mirror && type != XOCHIP) {
        // The bits alone, and every row is written from them when next read. The slack pixel
        // after the screen at once: a read at the last byte address reaches into it.
        prepareExpansion(colors);
        staleRows = height >= 64 ? ~uint64_t(0) : (uint64_t(1) << height) - 1;
        storePixel(gfxBuffer + size, colors.background);
        storePixel(screen + size, colors.background);
    } else {
        syncPixels();
        fillPixels(gfxBuffer, size + 4u, colors.background); // the slack pixel too
        if (mirror)
            fillPixels(screen, size + 4u, colors.background);
        else
            gfxDirty = true;
    }
    std::memset(pixelBits, 0, sizeof pixelBits);
    foreignRows = 0;
    pixelBitsForeground = colors.foreground;
    pixelBitsValid = true;
}

void Chip8::clearScreen()
{
    if (!screen)
        return;
    syncPixels();
    fillPixels(screen, getScreenSizeOf() + 4u, 0x000000FFu); // the slack pixel too
    gfxDirty = true;
}

void Chip8::flip()
{
    if (!screen || !gfxBuffer)
        return;
    std::memcpy(screen, gfxBuffer, getScreenSizeOf());
    gfxDirty = false;
}

// --- Sprites -------------------------------------------------------------------------------------

void Chip8::drawScreen(unsigned char x, unsigned char y, unsigned char n)
{
    if (type != MCHIP8 && prepareSpritesOnBits() && drawOnBits(x, y, n))
        return;
    V[0xF] = 0;
    if (type == MCHIP8) {
        if (spriteHeight == 0)
            spriteHeight = 256;
        if (spriteWidth == 0)
            spriteWidth = 256;
    } else {
        spriteWidth = 8;
        spriteHeight = n;
        if (n == 0) {
            spriteHeight = 16;
            if (extendedMode)
                spriteWidth = 16;
        }
    }
    if (!gfxBuffer || !width || !height)
        return;
    if (type == MCHIP8)
        drawMegaSprite(x, y);
    else
        drawMonoSprite(x, y);
}

void Chip8::rebuildPixelBits(const TCOLOR& colors)
{
    syncPixels();
    const uint32_t lit = pixelWord(colors.foreground);
    const uint32_t unlit = pixelWord(colors.background);
    std::memset(pixelBits, 0, sizeof pixelBits);
    foreignRows = 0;
    for (unsigned py = 0; py < PIXEL_BIT_ROWS && py < height; ++py) {
        const uint8_t* row = gfxBuffer + py * width * 4u;
        for (unsigned px = 0; px < width && px < 128; ++px) {
            uint32_t word;
            std::memcpy(&word, row + px * 4u, 4);
            if (word == lit)
                pixelBits[py][px >> 6] |= uint64_t(1) << (63 - (px & 63));
            else if (word != unlit)
                foreignRows |= uint64_t(1) << py;
        }
    }
    pixelBitsForeground = colors.foreground;
    pixelBitsValid = true;
}

void Chip8::writeStaleRows() const
{
    const unsigned w = width < 128 ? width : 128;
    const size_t rowBytes = size_t(width) * 4u;
    for (uint64_t rows = staleRows; rows; rows &= rows - 1) {
        const unsigned py = static_cast<unsigned>(__builtin_ctzll(rows));
        if (py >= height)
            break;
        uint8_t* const drawing = gfxBuffer + py * rowBytes;
        const uint64_t* bits = pixelBits[py];
        for (unsigned px = 0; px < w; px += 8)
            std::memcpy(drawing + px * 4u, expansion[static_cast<uint8_t>(bits[px >> 6] >> (56 - (px & 63)))], 32);
        std::memcpy(screen + py * rowBytes, drawing, rowBytes);
    }
    staleRows = 0;
}

void Chip8::prepareExpansion(const TCOLOR& colors)
{
    if (expansionColors.foreground == colors.foreground && expansionColors.background == colors.background)
        return;
    syncPixels();
    rebuildExpansion(colors);
}

void Chip8::rebuildExpansion(const TCOLOR& colors)
{
    const uint32_t fg = pixelWord(colors.foreground);
    const uint32_t bg = pixelWord(colors.background);
    for (unsigned b = 0; b < 256; ++b)
        for (unsigned k = 0; k < 8; ++k)
            expansion[b][k] = (b >> (7 - k)) & 1u ? fg : bg;
    expansionColors = colors;
}

namespace {

// The eight pixel bits of a row of pixel bits (two words) from column px on, column px in bit 7;
// past column 127 there are no pixels, and their bits read as clear.
inline uint8_t bitsByte(const uint64_t* row, unsigned px)
{
    const unsigned s = px & 63;
    uint64_t bits = row[px >> 6] << s;
    if (s > 56 && px < 64)
        bits |= row[1] >> (64 - s);
    return static_cast<uint8_t>(bits >> 56);
}

// A sprite row (one byte, or two for 16 columns) in the order of the pixel bits: column 0 in bit 63.
inline uint64_t spriteBits(unsigned first, unsigned second) { return (uint64_t(first) << 56) | (uint64_t(second) << 48); }

} // namespace

namespace {

enum class SpriteRows { Clipped, WrappedByMask, Wrapped };

// XORs `count` rows of a sprite (one or two bytes a row, bit 7 leftmost) into consecutive rows of
// pixel bits of a screen 64 (one word) or 128 (two words) wide, from `row` on; returns the lit
// bits it turned off.
template <bool Wide, bool Wrapped, unsigned Groups>
inline uint64_t xorRowRun(uint64_t* row, const uint8_t* data, unsigned count, unsigned x0)
{
    uint64_t hit = 0;
#pragma GCC unroll 4
    for (const uint8_t* end = data + count * Groups; data != end; data += Groups, row += 2) {
        const uint64_t bits = spriteBits(data[0], Groups > 1 ? data[1] : 0);
        if (Wide) { // the row as one number, column 0 in its top bit
            using Bits128 = unsigned __int128;
            const Bits128 sprite = Bits128(bits) << 64;
            Bits128 placed = sprite >> x0;
            if (Wrapped && x0)
                placed |= sprite << (128 - x0);
            const uint64_t left = static_cast<uint64_t>(placed >> 64);
            const uint64_t right = static_cast<uint64_t>(placed);
            hit |= (row[0] & left) | (row[1] & right);
            row[0] ^= left;
            row[1] ^= right;
        } else {
            const uint64_t placed = Wrapped && x0 ? (bits >> x0) | (bits << (64 - x0)) : bits >> x0;
            hit |= row[0] & placed;
            row[0] ^= placed;
        }
    }
    return hit;
}

// XORs a sprite into the rows of pixel bits and tells whether a lit pixel went out. A clipped
// sprite ends at the bottom and right edges; a wrapped one goes on at the other side, and at row 0
// again where y + r passes 255 (the same row as the mask gives when the height divides 256).
template <bool Wide, SpriteRows Rows, unsigned Groups>
__attribute__((noinline)) bool xorSpriteRows(uint64_t (*bitRows)[2], const uint8_t* data, unsigned rows, unsigned x0,
                                             unsigned char y, unsigned h)
{
    constexpr bool wrapped = Rows != SpriteRows::Clipped;
    if (Rows != SpriteRows::Wrapped) {
        // The rows down to the bottom edge, then (wrapped) the rest from the top.
        const unsigned py = (h & (h - 1u)) == 0 ? y & (h - 1u) : y % h;
        const unsigned first = rows < h - py ? rows : h - py;
        uint64_t hit = xorRowRun<Wide, wrapped, Groups>(bitRows[py], data, first, x0);
        if (wrapped && first < rows)
            hit |= xorRowRun<Wide, wrapped, Groups>(bitRows[0], data + first * Groups, rows - first, x0);
        return hit != 0;
    }
    uint64_t hit = 0;
    unsigned py = y % h;
    unsigned char sy = y;
    for (unsigned r = 0; r < rows; ++r, ++sy, ++py, data += Groups) {
        if (sy == 0 || py == h)
            py = 0;
        hit |= xorRowRun<Wide, true, Groups>(bitRows[py], data, 1, x0);
    }
    return hit != 0;
}

using RowsFunction = bool (*)(uint64_t (*)[2], const uint8_t*, unsigned, unsigned, unsigned char, unsigned);

// The function for sprites of `groups` bytes a row on a screen of this kind.
template <bool Wide>
RowsFunction xorRowsFor(unsigned groups, unsigned h, bool wrap)
{
    if (!wrap)
        return groups > 1 ? xorSpriteRows<Wide, SpriteRows::Clipped, 2> : xorSpriteRows<Wide, SpriteRows::Clipped, 1>;
    if ((h & (h - 1u)) == 0)
        return groups > 1 ? xorSpriteRows<Wide, SpriteRows::WrappedByMask, 2>
                          : xorSpriteRows<Wide, SpriteRows::WrappedByMask, 1>;
    return groups > 1 ? xorSpriteRows<Wide, SpriteRows::Wrapped, 2> : xorSpriteRows<Wide, SpriteRows::Wrapped, 1>;
}

} // namespace

bool Chip8::prepareSpritesOnBits()
{
    if (type == MCHIP8 || type == XOCHIP || !mirrorsPresented() || !gfxBuffer || !pixelBitsValid || foreignRows
        || !width || !height || height > PIXEL_BIT_ROWS || (width & (width - 1u)) != 0)
        return false;
    const TCOLOR colors = getColor(colorTheme);
    if (pixelBitsForeground != colors.foreground || expansionColors.foreground != colors.foreground
        || expansionColors.background != colors.background)
        return false;
    const bool wide = width == 128;
    for (unsigned groups = 1; groups <= 2; ++groups)
        xorRows[groups - 1] = wide ? xorRowsFor<true>(groups, height, quirks.wrapSprites)
                                   : xorRowsFor<false>(groups, height, quirks.wrapSprites);
    allRows = height >= 64 ? ~uint64_t(0) : (uint64_t(1) << height) - 1;
    return true;
}

// Every pixel of the sprite's span is written from the new bits (clear sprite bits included),
// so that the buffer holds only the theme's two colours wherever a sprite went.
void Chip8::drawMonoSprite(unsigned char x, unsigned char y)
{
    const TCOLOR colors = getColor(colorTheme);
    if (!pixelBitsValid || pixelBitsForeground != colors.foreground)
        rebuildPixelBits(colors);
    prepareExpansion(colors);
    const bool mirror = mirrorsPresented();
    const unsigned groups = spriteWidth / 8 > 1 ? spriteWidth / 8 : 1;
    const unsigned rows = spriteHeight;
    const unsigned h = height;
    const unsigned w = width < 128 ? width : 128; // 64 or 128
    const bool wrap = quirks.wrapSprites;
    // Clipped sprites start at the wrapped position and lose what reaches past the edges.
    const unsigned x0 = (width & (width - 1u)) == 0 ? x & (width - 1u) : x % width; // 64 or 128: no division
    const uint32_t index = I;
    // Sprite bytes inside memory are read directly; otherwise through readMemB, which reports
    // the first fault.
    const uint8_t* const memory = _memory && index <= memorySize && groups * rows <= memorySize - index ? _memory + index : nullptr;

    const bool onBits = mirror && foreignRows == 0;
    if (!onBits)
        syncPixels();
    const unsigned span = groups * 8; // sprite columns
    const unsigned words = w / 64;
    // The widths (64, 128) divide 256, so a column wraps by one subtraction.
    const unsigned mainCount = x0 + span <= w ? span : w - x0;            // columns from x0 on
    const unsigned wrapCount = wrap && x0 + span > w ? x0 + span - w : 0; // columns from 0 on
    const unsigned shift = x0 & 63;
    const unsigned word = x0 >> 6;
    // Row by row: (y + r) & 0xFF taken modulo the height, without a division per row.
    // Members are read into locals once: the pixel stores could alias them otherwise.
    const size_t rowBytes = size_t(width) * 4u;
    uint8_t* const drawing = gfxBuffer;
    uint8_t* const presented = mirror ? screen : nullptr;
    uint64_t(*const bitRows)[2] = pixelBits;
    const uint32_t(*const expanded)[8] = expansion;
    unsigned char sy = y;
    unsigned py = (h & (h - 1u)) == 0 ? y & (h - 1u) : y % h; // 48 is the one height that is not a power of two
    bool collision = false;
    uint64_t stale = 0;
    for (unsigned r = 0; r < rows; ++r, ++sy, ++py) {
        if (wrap) {
            if (sy == 0 || py == h)
                py = 0;
        } else if (py >= h) {
            break;
        }
        uint64_t bits;
        if (memory) {
            bits = spriteBits(memory[groups * r], groups > 1 ? memory[groups * r + 1] : 0);
        } else {
            const unsigned first = readMemB(index + groups * r);
            bits = spriteBits(first, groups > 1 ? readMemB(index + groups * r + 1) : 0);
        }
        if (py >= PIXEL_BIT_ROWS)
            continue;
        uint64_t placed[2] = {0, 0};
        placed[word] = bits >> shift;
        const uint64_t carry = shift ? bits << (64 - shift) : 0;
        if (word + 1 < words)
            placed[word + 1] = carry;
        else if (wrap)
            placed[0] |= carry; // past the right edge: back at column 0
        uint64_t* row = bitRows[py];
        collision |= ((row[0] & placed[0]) | (row[1] & placed[1])) != 0;
        const uint64_t now[2] = {row[0] ^ placed[0], row[1] ^ placed[1]};
        row[0] = now[0];
        row[1] = now[1];
        if (onBits) {
            stale |= uint64_t(1) << py;
            continue;
        }
        uint8_t* const targets[2] = {drawing + py * rowBytes, presented ? presented + py * rowBytes : nullptr};
        for (uint8_t* pixels : targets) {
            if (!pixels)
                continue;
            for (unsigned c = 0; c < mainCount; c += 8) {
                const unsigned px = x0 + c;
                const uint32_t* eight = expanded[bitsByte(now, px)];
                if (mainCount - c >= 8)
                    std::memcpy(pixels + px * 4u, eight, 32);
                else
                    std::memcpy(pixels + px * 4u, eight, (mainCount - c) * 4u);
            }
            for (unsigned c = 0; c < wrapCount; c += 8)
                std::memcpy(pixels + c * 4u, expanded[bitsByte(now, c)], (wrapCount - c >= 8 ? 8 : wrapCount - c) * 4u);
        }
    }
    staleRows |= stale;
    if (collision)
        V[0xF] = 1;
    if (!mirror)
        gfxDirty = true;
}


// --- Scrolling ---------------------------------------------------------------------------------------

namespace {

inline unsigned verticalScroll(Chip8Types type, unsigned n)
{
    return (type == SCHIP8 || type == MCHIP8) ? n : (n + 1) / 2;
}

inline int horizontalScroll(Chip8Types type) { return type == CHIP8 ? 2 : 4; }

} // namespace

void Chip8::scrollDown(unsigned char n)
{
    const int amount = static_cast<int>(verticalScroll(type, n));
    if (type == MCHIP8)
        scrollMega(0, amount);
    else
        scrollGfx(0, amount);
}

void Chip8::scrollUp(unsigned char n)
{
    const int amount = static_cast<int>(verticalScroll(type, n));
    if (type == MCHIP8)
        scrollMega(0, -amount);
    else
        scrollGfx(0, -amount);
}

void Chip8::scrollRight()
{
    if (type == MCHIP8)
        scrollMega(horizontalScroll(type), 0);
    else
        scrollGfx(horizontalScroll(type), 0);
}

void Chip8::scrollLeft()
{
    if (type == MCHIP8)
        scrollMega(-horizontalScroll(type), 0);
    else
        scrollGfx(-horizontalScroll(type), 0);
}

namespace {

// Moves a w x h buffer by (dx, dy) pixels, filling what scrolls in with `fill` (a pixel word).
void translatePixels(uint8_t* buffer, int w, int h, int dx, int dy, uint32_t fill)
{
    const size_t rowBytes = size_t(w) * 4u;
    if (dy != 0) {
        const int shift = dy > 0 ? dy : -dy;
        const int kept = shift < h ? h - shift : 0;
        if (kept > 0) {
            if (dy > 0)
                std::memmove(buffer + size_t(shift) * rowBytes, buffer, size_t(kept) * rowBytes);
            else
                std::memmove(buffer, buffer + size_t(shift) * rowBytes, size_t(kept) * rowBytes);
        }
        uint8_t* cleared = dy > 0 ? buffer : buffer + size_t(kept) * rowBytes;
        uint32_t* p = reinterpret_cast<uint32_t*>(cleared);
        std::fill(p, p + size_t(h - kept) * w, fill);
    }
    if (dx != 0) {
        const int shift = dx > 0 ? dx : -dx;
        const int kept = shift < w ? w - shift : 0;
        for (int y = 0; y < h; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(buffer + size_t(y) * rowBytes);
            if (dx > 0) {
                if (kept > 0)
                    std::memmove(row + shift, row, size_t(kept) * 4u);
                std::fill(row, row + (w - kept), fill);
            } else {
                if (kept > 0)
                    std::memmove(row, row + shift, size_t(kept) * 4u);
                std::fill(row + kept, row + w, fill);
            }
        }
    }
}

} // namespace

void Chip8::scrollPixelBits(int dx, int dy)
{
    const int h = height < PIXEL_BIT_ROWS ? height : PIXEL_BIT_ROWS;
    const unsigned w = width < 128 ? width : 128;
    if (dy > 0) {
        for (int i = h - 1; i >= 0; --i)
            for (int k = 0; k < 2; ++k)
                pixelBits[i][k] = i - dy >= 0 ? pixelBits[i - dy][k] : 0;
    } else if (dy < 0) {
        for (int i = 0; i < h; ++i)
            for (int k = 0; k < 2; ++k)
                pixelBits[i][k] = i - dy < h ? pixelBits[i - dy][k] : 0;
    }
    if (dx == 0)
        return;
    const unsigned shift = unsigned(dx > 0 ? dx : -dx);
    // Towards higher columns is towards lower bits.
    for (int i = 0; i < h; ++i) {
        uint64_t* row = pixelBits[i];
        if (shift >= w) {
            row[0] = row[1] = 0;
        } else if (w == 64) {
            row[0] = dx > 0 ? row[0] >> shift : row[0] << shift;
        } else {
            using Bits128 = unsigned __int128;
            Bits128 both = (Bits128(row[0]) << 64) | row[1];
            both = dx > 0 ? both >> shift : both << shift;
            row[0] = static_cast<uint64_t>(both >> 64);
            row[1] = static_cast<uint64_t>(both);
        }
    }
}

// Moves the drawing buffer by (dx, dy) pixels; what scrolls in is the theme's background.
void Chip8::scrollGfx(int dx, int dy)
{
    if (!gfxBuffer)
        return;
    const bool mirror = mirrorsPresented();
    const TCOLOR colors = getColor(colorTheme);
    if (mirror && type != XOCHIP && pixelBitsValid && foreignRows == 0 && pixelBitsForeground == colors.foreground) {
        prepareExpansion(colors);
        scrollPixelBits(dx, dy);
        staleRows = height >= 64 ? ~uint64_t(0) : (uint64_t(1) << height) - 1;
        return;
    }
    syncPixels();
    const uint32_t background = pixelWord(colors.background);
    translatePixels(gfxBuffer, width, height, dx, dy, background);
    if (mirror)
        translatePixels(screen, width, height, dx, dy, background);
    else
        gfxDirty = true;
    if (pixelBitsValid)
        scrollPixelBits(dx, dy);
}
