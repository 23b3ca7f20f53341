// The screen: the picture handed out, clearing and presenting, CHIP-8 and SCHIP sprites on the
// pixel bits, scrolling.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "core/Chip8.h"

#include "core/PixelWords.h"
#include "core/SpriteBits.h"


// --- The picture -----------------------------------------------------------------------------------

namespace brixo {

namespace {

// Keeps the machine's picture, draws and scrolls on it, and hands out copies. MegaChip draws
// four-byte colours into gfxBuffer, and flip copies them to screen. XO-Chip pictures are read from
// planes, a byte per pixel. The other types share pixelBits, a bit per pixel with the leftmost
// column in the top bit of a row's first word. These have no second buffer, so clearScreen just
// sets blankShown and flip takes it back. A draw goes through drawScreen, which sets up the fast
// row functions first and falls back to drawMonoSprite when they decline.
inline bool bitAt(const uint64_t* row, unsigned x) { return (row[x >> 6] >> (63 - (x & 63))) & 1u; }

} // namespace

// Brings out up to date and returns whether anything in it differs from before, so a caller can
// keep the same ScreenPicture and skip work when the result is false. The drawing flag selects
// gfxBuffer instead of screen for MegaChip; for the other types it only keeps blank from being
// set.
bool Chip8::copyPicture(ScreenPicture& out, bool drawing) const
{
    const PictureFormat format = type == Chip8Types::MCHIP8 ? PictureFormat::Colors
                                 : type == Chip8Types::XOCHIP ? PictureFormat::Planes
                                                  : PictureFormat::Pixels;
    const size_t count = size_t(width) * height;
    // The pixels are still copied when the picture is blank, so a reader of out has to look at
    // blank before data.
    const bool blank = blankShown && !drawing && type != Chip8Types::MCHIP8;
    ScreenPicture& p = out;
    bool changed = p.format != format || p.width != width || p.height != height || p.blank != blank
                   || p.data.size() != count * ScreenPicture::bytesPerPixel(format);
    p.format = format;
    p.width = width;
    p.height = height;
    p.blank = blank;
    if (format == PictureFormat::Colors) {
        const uint8_t* source = drawing ? gfxBuffer : screen;
        const size_t bytes = count * 4;
        if (!source) {
            changed |= !p.data.empty();
            p.data.clear();
            return changed;
        }
        // The order of the test matters: only when changed is false is the old data known to be
        // bytes long, so that memcmp stays inside it.
        if (changed || std::memcmp(p.data.data(), source, bytes) != 0) {
            p.data.assign(source, source + bytes);
            changed = true;
        }
        return changed;
    }
    if (p.data.size() != count)
        p.data.assign(count, 0);
    uint8_t* at = p.data.data();
    if (format == PictureFormat::Planes) {
        const size_t available = planes.size() < count ? planes.size() : count;
        if (changed || std::memcmp(at, planes.data(), available) != 0) {
            std::memcpy(at, planes.data(), available);
            changed = true;
        }
        return changed;
    }
    // Eight pixels at a time: a byte of bits to eight bytes.
    const unsigned w = width < 128 ? width : 128;
    for (unsigned y = 0; y < height && y < PIXEL_BIT_ROWS; ++y) {
        const uint64_t* row = bitRow(y);
        for (unsigned x = 0; x < w; x += 8) {
            // Column 72 of a 128 wide row lies in word 1 at offset 8: shifting right by 48 brings
            // columns 72 to 79 into the low byte, with column 72 as its top bit.
            const unsigned bits = static_cast<uint8_t>(row[x >> 6] >> (56 - (x & 63)));
            uint8_t eight[8];
            for (unsigned k = 0; k < 8; ++k)
                eight[k] = static_cast<uint8_t>((bits >> (7 - k)) & 1u);
            // Comparing before copying is what finds out whether the picture changed.
            if (std::memcmp(at + x, eight, 8) != 0) {
                std::memcpy(at + x, eight, 8);
                changed = true;
            }
        }
        at += width;
    }
    return changed;
}

uint32_t Chip8::pictureAt(unsigned x, unsigned y) const
{
    // Coordinates outside the picture give 0 here, while pixelLit wraps them round. The value is a
    // colour for MegaChip, a plane value for XO-Chip, and 0 or 1 for the rest.
    if (x >= width || y >= height)
        return 0;
    if (type == Chip8Types::MCHIP8)
        return screen ? loadPixel(screen + (size_t(y) * width + x) * 4u) : 0;
    if (type == Chip8Types::XOCHIP)
        return size_t(y) * width + x < planes.size() ? planes[size_t(y) * width + x] : 0;
    return y < PIXEL_BIT_ROWS && bitAt(bitRow(y), x) ? 1u : 0u;
}

bool Chip8::pixelLit(unsigned x, unsigned y) const
{
    // The size test also keeps the two remainders below from dividing by zero.
    if (type == Chip8Types::MCHIP8 || type == Chip8Types::XOCHIP || !width || !height)
        return false;
    x %= width;
    y %= height;
    return y < PIXEL_BIT_ROWS && bitAt(bitRow(y), x);
}

uint32_t Chip8::megaPixel(unsigned x, unsigned y) const
{
    // Reads the picture being drawn, whereas pictureAt reads the one last presented.
    if (type != Chip8Types::MCHIP8 || !gfxBuffer || x >= width || y >= height)
        return 0;
    return loadPixel(gfxBuffer + (size_t(y) * width + x) * 4u);
}

// --- Clearing and presenting -------------------------------------------------------------------------

// A MegaChip screen clears to opaque black; the other types' to unlit pixels.
void Chip8::clearGfx()
{
    if (type == Chip8Types::MCHIP8) {
        if (!gfxBuffer)
            return;
        fillPixels(gfxBuffer, uint32_t(width) * height * 4u, 0x000000FFu);
        gfxDirty = true;
        return;
    }
    // Clears the whole array and not just the rows in use, so nothing is left over if the screen
    // size changes later.
    std::memset(pixelBits, 0, sizeof pixelBits);
}

void Chip8::clearScreen()
{
    // For types other than MegaChip the pixel bits stay as they are: blankShown makes copyPicture
    // report a blank picture until the next flip.
    if (type == Chip8Types::MCHIP8 && screen)
        fillPixels(screen, uint32_t(width) * height * 4u, 0x000000FFu);
    blankShown = true;
    gfxDirty = true;
}

void Chip8::flip()
{
    if (type == Chip8Types::MCHIP8 && screen && gfxBuffer)
        std::memcpy(screen, gfxBuffer, size_t(width) * height * 4u);
    blankShown = false;
    gfxDirty = false;
}

// --- Sprites -------------------------------------------------------------------------------------

void Chip8::drawScreen(unsigned char x, unsigned char y, unsigned char n)
{
    // The row functions are chosen anew for each sprite, so a changed size or wrap quirk takes
    // effect at once. If either call returns false, the sprite is drawn by the slower path below.
    if (type != Chip8Types::MCHIP8 && prepareSpritesOnBits() && drawOnBits(x, y, n))
        return;
    // Cleared before drawing because drawMonoSprite writes the register just when it finds a
    // collision.
    V[0xF] = 0;
    if (type == Chip8Types::MCHIP8) {
        // A MegaChip sprite side of 0 stands for 256, and the field keeps the 256 afterwards.
        if (spriteHeight == 0)
            spriteHeight = 256;
        if (spriteWidth == 0)
            spriteWidth = 256;
    } else {
        spriteWidth = 8;
        spriteHeight = n;
        // A height of 0 asks for 16 rows; whether they are 8 or 16 pixels wide is decided by
        // sixteenWideSprite0.
        if (n == 0) {
            spriteHeight = 16;
            if (sixteenWideSprite0())
                spriteWidth = 16;
        }
    }
    if (!width || !height)
        return;
    if (type == Chip8Types::MCHIP8) {
        if (gfxBuffer)
            drawMegaSprite(x, y);
    } else {
        drawMonoSprite(x, y);
    }
}

namespace {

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
    // A power of two can wrap its rows with a mask: 64 & 63 is 0. A height of 48 gives 48 & 47 =
    // 32 and takes the general form below.
    if ((h & (h - 1u)) == 0)
        return groups > 1 ? xorSpriteRows<Wide, Rows::WrappedByMask, 2>
                          : xorSpriteRows<Wide, Rows::WrappedByMask, 1>;
    return groups > 1 ? xorSpriteRows<Wide, Rows::Wrapped, 2> : xorSpriteRows<Wide, Rows::Wrapped, 1>;
}

} // namespace

bool Chip8::prepareSpritesOnBits()
{
    // Refuses screens whose pixels are not in pixelBits, and sizes the row functions do not
    // handle. The column is found with a mask, hence the power of two for the width.
    if (type == Chip8Types::MCHIP8 || type == Chip8Types::XOCHIP || !width || !height || height > PIXEL_BIT_ROWS || (width & (width - 1u)) != 0)
        return false;
    const bool wide = width == 128;
    // Entry 0 serves sprites of one byte a row, entry 1 those of two.
    for (unsigned groups = 1; groups <= 2; ++groups)
        xorRows[groups - 1] = wide ? xorRowsFor<true>(groups, height, quirks.wrapSprites)
                                   : xorRowsFor<false>(groups, height, quirks.wrapSprites);
    narrowRows = wide || (height != 32 && height != 64) ? nullptr : spritebits::vectorNarrowRows(quirks.wrapSprites);
    return true;
}

// A sprite whose bytes are not all in memory: read through readMemB, which reports the first
// fault, row by row into the pixel bits.
void Chip8::drawMonoSprite(unsigned char x, unsigned char y)
{
    const unsigned groups = spriteWidth / 8 > 1 ? spriteWidth / 8 : 1;
    const unsigned rows = spriteHeight;
    const unsigned h = height;
    const unsigned w = width < 128 ? width : 128; // 64 or 128
    const bool wrap = quirks.wrapSprites;
    // Clipped sprites start at the wrapped position and lose what reaches past the edges.
    const unsigned x0 = (width & (width - 1u)) == 0 ? x & (width - 1u) : x % width; // 64 or 128: no division
    const uint32_t index = I;
    const unsigned words = w / 64;
    const unsigned shift = x0 & 63;
    const unsigned word = x0 >> 6;
    // Row by row: (y + r) & 0xFF taken modulo the height, without a division per row.
    unsigned char sy = y;
    unsigned py = (h & (h - 1u)) == 0 ? y & (h - 1u) : y % h; // 48 is the one height that is not a power of two
    bool collision = false;
    for (unsigned r = 0; r < rows; ++r, ++sy, ++py) {
        if (wrap) {
            // Two events lead back to the top row: the 8-bit sum y + r passing 255, and py
            // reaching the bottom. With a height of 48 and y = 254, the rows drawn are 14, 15 and
            // then 0, since sy has become 0.
            if (sy == 0 || py == h)
                py = 0;
        } else if (py >= h) {
            // Leaving before the read means that bytes of clipped rows cannot cause a fault.
            break;
        }
        const unsigned first = readMemB(index + groups * r);
        const uint64_t bits = spritebits::spriteBits(first, groups > 1 ? readMemB(index + groups * r + 1) : 0);
        if (py >= PIXEL_BIT_ROWS)
            continue;
        uint64_t placed[2] = {0, 0};
        placed[word] = bits >> shift;
        // A shift by 64 is undefined, so an aligned sprite gets no carry. With x0 = 60 and 8
        // pixels, the word gets four pixels in its lowest bits and the carry holds the other four
        // at its top.
        const uint64_t carry = shift ? bits << (64 - shift) : 0;
        if (word + 1 < words)
            placed[word + 1] = carry;
        else if (wrap)
            placed[0] |= carry; // past the right edge: back at column 0
        uint64_t* row = bitRow(py);
        for (unsigned k = 0; k < words; ++k) {
            // The test has to come before the XOR: a collision is a lit pixel that the sprite
            // switches off.
            collision |= (row[k] & placed[k]) != 0;
            row[k] ^= placed[k];
        }
    }
    if (collision)
        V[0xF] = 1;
}


// --- Scrolling ---------------------------------------------------------------------------------------

namespace {

// Low resolution moves by half a pixel under the quirk: the HP48 scrolled its own pixels, half
// as big as those of the 64 x 32 picture. MegaChip's picture is always its own.
inline bool halfPixels(Chip8Types type, unsigned width, const Quirks& quirks)
{
    return quirks.halfPixelScrolls && type != Chip8Types::MCHIP8 && width <= 64;
}

// Odd amounts round up, so that a scroll by 1 still moves the picture: 1 gives 1, 3 gives 2 and 4
// gives 2.
inline unsigned verticalScroll(bool half, unsigned n) { return half ? (n + 1) / 2 : n; }

inline int horizontalScroll(bool half) { return half ? 2 : 4; }

} // namespace

void Chip8::scrollDown(unsigned char n)
{
    const int amount = static_cast<int>(verticalScroll(halfPixels(type, width, quirks), n));
    if (type == Chip8Types::MCHIP8)
        scrollMega(0, amount);
    else
        scrollGfx(0, amount);
}

void Chip8::scrollUp(unsigned char n)
{
    const int amount = static_cast<int>(verticalScroll(halfPixels(type, width, quirks), n));
    if (type == Chip8Types::MCHIP8)
        scrollMega(0, -amount);
    else
        scrollGfx(0, -amount);
}

void Chip8::scrollRight()
{
    if (type == Chip8Types::MCHIP8)
        scrollMega(horizontalScroll(halfPixels(type, width, quirks)), 0);
    else
        scrollGfx(horizontalScroll(halfPixels(type, width, quirks)), 0);
}

void Chip8::scrollLeft()
{
    if (type == Chip8Types::MCHIP8)
        scrollMega(-horizontalScroll(halfPixels(type, width, quirks)), 0);
    else
        scrollGfx(-horizontalScroll(halfPixels(type, width, quirks)), 0);
}

// Moves whole rows first, then the bits within each row. Positive values mean down and right.
void Chip8::scrollPixelBits(int dx, int dy)
{
    const int h = height < PIXEL_BIT_ROWS ? height : PIXEL_BIT_ROWS;
    const unsigned w = width < 128 ? width : 128;
    const size_t rowWords = bitRowWords();
    if (dy != 0) {
        const int shift = dy > 0 ? dy : -dy;
        // With 64 rows of two words and a shift of 4, 120 words are kept and 8 cleared. A shift of
        // the full height or more keeps nothing.
        const size_t kept = shift < h ? size_t(h - shift) * rowWords : 0;
        const size_t cleared = size_t(h) * rowWords - kept;
        if (dy > 0) {
            // Source and target overlap, hence memmove; the vacated rows may be cleared only after
            // the move.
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
    // Shifting a value by its full width or more is undefined, so this case is cleared by hand.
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
        // Joining both words lets pixels cross from column 63 to 64 and back; the left half is the
        // high word.
        Bits128 both = (Bits128(row[0]) << 64) | row[1];
        both = dx > 0 ? both >> shift : both << shift;
        row[0] = static_cast<uint64_t>(both >> 64);
        row[1] = static_cast<uint64_t>(both);
    }
}

// Moves the picture by (dx, dy) pixels; what scrolls in is unlit.
void Chip8::scrollGfx(int dx, int dy)
{
    scrollPixelBits(dx, dy);
}

} // namespace brixo
