// Screen buffers: pixel access, themes, clearing and presenting, CHIP-8 and SCHIP sprites, scrolling.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "core/Chip8.h"

#include "core/PixelWords.h"
#include "core/SpriteBits.h"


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
    pixelBitsWidth = width;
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
            if (sixteenWideSprite0())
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
    pixelBitsWidth = width;
    for (unsigned py = 0; py < PIXEL_BIT_ROWS && py < height; ++py) {
        const uint8_t* row = gfxBuffer + py * width * 4u;
        for (unsigned px = 0; px < width && px < 128; ++px) {
            uint32_t word;
            std::memcpy(&word, row + px * 4u, 4);
            if (word == lit)
                bitRow(py)[px >> 6] |= uint64_t(1) << (63 - (px & 63));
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
        const uint64_t* bits = bitRow(py);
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

using spritebits::Rows;

// The sprite loop for one kind of screen, called through Chip8::xorRows.
template <bool Wide, Rows Mode, unsigned Groups>
__attribute__((noinline)) bool xorSpriteRows(uint64_t* bits, const uint8_t* data, unsigned rows, unsigned x0,
                                             unsigned char y, unsigned h)
{
    return spritebits::xorSprite<Wide, Mode, Groups>(bits, data, rows, x0, y, h);
}

using RowsFunction = bool (*)(uint64_t*, const uint8_t*, unsigned, unsigned, unsigned char, unsigned);

// The function for sprites of `groups` bytes a row on a screen of this kind.
template <bool Wide>
RowsFunction xorRowsFor(unsigned groups, unsigned h, bool wrap)
{
    if (!wrap)
        return groups > 1 ? xorSpriteRows<Wide, Rows::Clipped, 2> : xorSpriteRows<Wide, Rows::Clipped, 1>;
    if ((h & (h - 1u)) == 0)
        return groups > 1 ? xorSpriteRows<Wide, Rows::WrappedByMask, 2>
                          : xorSpriteRows<Wide, Rows::WrappedByMask, 1>;
    return groups > 1 ? xorSpriteRows<Wide, Rows::Wrapped, 2> : xorSpriteRows<Wide, Rows::Wrapped, 1>;
}

} // namespace

bool Chip8::prepareSpritesOnBits()
{
    if (type == MCHIP8 || type == XOCHIP || !mirrorsPresented() || !gfxBuffer || !pixelBitsCurrent() || foreignRows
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
    narrowRows = wide || (height != 32 && height != 64) ? nullptr : spritebits::vectorNarrowRows(quirks.wrapSprites);
    return true;
}

// Every pixel of the sprite's span is written from the new bits (clear sprite bits included),
// so that the buffer holds only the theme's two colours wherever a sprite went.
void Chip8::drawMonoSprite(unsigned char x, unsigned char y)
{
    const TCOLOR colors = getColor(colorTheme);
    if (!pixelBitsCurrent() || pixelBitsForeground != colors.foreground)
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
            bits = spritebits::spriteBits(memory[groups * r], groups > 1 ? memory[groups * r + 1] : 0);
        } else {
            const unsigned first = readMemB(index + groups * r);
            bits = spritebits::spriteBits(first, groups > 1 ? readMemB(index + groups * r + 1) : 0);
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
        uint64_t* row = bitRow(py);
        collision |= (row[0] & placed[0]) != 0;
        const uint64_t now[2] = {row[0] ^ placed[0], words > 1 ? row[1] ^ placed[1] : 0};
        row[0] = now[0];
        if (words > 1) {
            collision |= (row[1] & placed[1]) != 0;
            row[1] = now[1];
        }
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

// Low resolution moves by half a pixel under the quirk: the HP48 scrolled its own pixels, half
// as big as those of the 64 x 32 picture. MegaChip's picture is always its own.
inline bool halfPixels(Chip8Types type, unsigned width, const Quirks& quirks)
{
    return quirks.halfPixelScrolls && type != MCHIP8 && width <= 64;
}

inline unsigned verticalScroll(bool half, unsigned n) { return half ? (n + 1) / 2 : n; }

inline int horizontalScroll(bool half) { return half ? 2 : 4; }

} // namespace

void Chip8::scrollDown(unsigned char n)
{
    const int amount = static_cast<int>(verticalScroll(halfPixels(type, width, quirks), n));
    if (type == MCHIP8)
        scrollMega(0, amount);
    else
        scrollGfx(0, amount);
}

void Chip8::scrollUp(unsigned char n)
{
    const int amount = static_cast<int>(verticalScroll(halfPixels(type, width, quirks), n));
    if (type == MCHIP8)
        scrollMega(0, -amount);
    else
        scrollGfx(0, -amount);
}

void Chip8::scrollRight()
{
    if (type == MCHIP8)
        scrollMega(horizontalScroll(halfPixels(type, width, quirks)), 0);
    else
        scrollGfx(horizontalScroll(halfPixels(type, width, quirks)), 0);
}

void Chip8::scrollLeft()
{
    if (type == MCHIP8)
        scrollMega(-horizontalScroll(halfPixels(type, width, quirks)), 0);
    else
        scrollGfx(-horizontalScroll(halfPixels(type, width, quirks)), 0);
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
    const size_t rowWords = bitRowWords();
    if (dy != 0) {
        const int shift = dy > 0 ? dy : -dy;
        const size_t kept = shift < h ? size_t(h - shift) * rowWords : 0;
        const size_t cleared = size_t(h) * rowWords - kept;
        if (dy > 0) {
            std::memmove(pixelBits + size_t(shift) * rowWords, pixelBits, kept * sizeof *pixelBits);
            std::memset(pixelBits, 0, cleared * sizeof *pixelBits);
        } else {
            std::memmove(pixelBits, pixelBits + size_t(shift) * rowWords, kept * sizeof *pixelBits);
            std::memset(pixelBits + kept, 0, cleared * sizeof *pixelBits);
        }
    }
    if (dx == 0)
        return;
    const unsigned shift = unsigned(dx > 0 ? dx : -dx);
    uint64_t* const rows = pixelBits;
    if (shift >= w) {
        std::memset(rows, 0, size_t(h) * rowWords * sizeof *rows);
        return;
    }
    // Towards higher columns is towards lower bits; one loop per width and direction.
    if (w == 64) {
        for (int i = 0; i < h; ++i)
            rows[i] = dx > 0 ? rows[i] >> shift : rows[i] << shift;
        return;
    }
    using Bits128 = unsigned __int128;
    for (uint64_t* row = rows; row != rows + 2 * h; row += 2) {
        Bits128 both = (Bits128(row[0]) << 64) | row[1];
        both = dx > 0 ? both >> shift : both << shift;
        row[0] = static_cast<uint64_t>(both >> 64);
        row[1] = static_cast<uint64_t>(both);
    }
}

// Moves the drawing buffer by (dx, dy) pixels; what scrolls in is the theme's background.
void Chip8::scrollGfx(int dx, int dy)
{
    if (!gfxBuffer)
        return;
    const bool mirror = mirrorsPresented();
    const TCOLOR colors = getColor(colorTheme);
    if (mirror && type != XOCHIP && pixelBitsCurrent() && foreignRows == 0 && pixelBitsForeground == colors.foreground) {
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
    if (pixelBitsCurrent())
        scrollPixelBits(dx, dy);
}
