// MegaChip's screen: palette sprites with their blend modes and collision colour, screen
// alpha, and scrolling of the presented picture. Its pictures hold the colours the program drew
// (blends and fades make colours that are in no palette entry); they clear to opaque black.
#include <cstring>
#include <type_traits>

#include "core/Chip8.h"
#include "core/ColorBlend.h"
#include "core/PixelWords.h"
#include "core/ScrollOrder.h"

namespace brixo {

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
template <Chip8BlendModes Mode> inline uint32_t blendOver(uint32_t source, uint32_t old)
{
    switch (Mode) {
    case Chip8BlendModes::BLEND_ALPHA_25:
        return quarter(source, old);
    case Chip8BlendModes::BLEND_ALPHA_50:
        return half(source, old);
    case Chip8BlendModes::BLEND_ALPHA_75:
        return threeQuarters(source, old);
    case Chip8BlendModes::BLEND_ADD:
        return BlendAdd(source, old, 0.0f);
    case Chip8BlendModes::BLEND_MUL:
        return BlendMul(source, old);
    default:
        return source;
    }
}

// Calls draw with the blend mode as a compile-time constant.
template <typename Draw> void withMode(Chip8BlendModes mode, Draw draw)
{
    switch (mode) {
    case Chip8BlendModes::BLEND_ALPHA_25:
        return draw(std::integral_constant<Chip8BlendModes, Chip8BlendModes::BLEND_ALPHA_25>());
    case Chip8BlendModes::BLEND_ALPHA_50:
        return draw(std::integral_constant<Chip8BlendModes, Chip8BlendModes::BLEND_ALPHA_50>());
    case Chip8BlendModes::BLEND_ALPHA_75:
        return draw(std::integral_constant<Chip8BlendModes, Chip8BlendModes::BLEND_ALPHA_75>());
    case Chip8BlendModes::BLEND_ADD:
        return draw(std::integral_constant<Chip8BlendModes, Chip8BlendModes::BLEND_ADD>());
    case Chip8BlendModes::BLEND_MUL:
        return draw(std::integral_constant<Chip8BlendModes, Chip8BlendModes::BLEND_MUL>());
    default:
        return draw(std::integral_constant<Chip8BlendModes, Chip8BlendModes::BLEND_NORMAL>());
    }
}

// One sprite's pixels. A pixel's new colour depends only on its palette entry and its old
// colour, and large areas repeat both: the last pair and its outcome are kept, as the words the
// buffer holds, so that a repeat costs a compare and a store; and each entry keeps the last old
// colour it met, for sprites of several colours over one background.
class MegaSpritePainter {
public:
    MegaSpritePainter(const uint32_t* palette, uint32_t collisionColor)
        : palette(palette), collisionColor(collisionColor)
    {
    }

    // Draws count pixels from pixels on, with the palette entries at entries.
    template <Chip8BlendModes Mode> void paint(uint8_t* pixels, const uint8_t* entries, unsigned count)
    {
        // Locals: the stores into the buffer could alias members.
        unsigned entry = last.entry;
        uint32_t old = last.old;
        Outcome outcome = last.outcome;
        bool any = collided;
        for (unsigned i = 0; i < count; ++i) {
            uint8_t* pixel = pixels + 4u * i;
            uint32_t word;
            std::memcpy(&word, pixel, 4);
            if (entries[i] != entry || word != old) {
                entry = entries[i];
                old = word;
                outcome = outcomeOf<Mode>(entry, word);
            }
            std::memcpy(pixel, &outcome.word, 4);
            any |= outcome.collides;
        }
        last = {entry, old, outcome};
        collided = any;
    }

    bool collided = false;

private:
    struct Outcome {
        uint32_t word = 0; // the new pixel as the buffer holds it
        bool collides = false;
    };

    template <Chip8BlendModes Mode> Outcome outcomeOf(unsigned entry, uint32_t word)
    {
        const uint64_t key = SEEN | word;
        if (seen[entry] == key)
            return outcomes[entry];
        seen[entry] = key;
        uint8_t bytes[4];
        std::memcpy(bytes, &word, 4);
        const uint32_t old = loadPixel(bytes);
        uint32_t color = old; // black palette colours are transparent
        if (!isBlack(palette[entry])) {
            if (!sourceReady[entry]) {
                sources[entry] = blendSource(palette[entry]);
                sourceReady[entry] = true;
            }
            color = blendOver<Mode>(sources[entry], old);
        }
        storePixel(bytes, color);
        Outcome& outcome = outcomes[entry];
        std::memcpy(&outcome.word, bytes, 4);
        outcome.collides = !isBlack(color) && old == collisionColor;
        return outcome;
    }

    const uint32_t* palette;
    const uint32_t collisionColor;
    struct {
        unsigned entry = 0x100; // no entry: the first pixel works its outcome out
        uint32_t old = 0;
        Outcome outcome;
    } last;
    // Each palette colour in use goes into the blends the same way: prepared once per sprite.
    uint32_t sources[256];
    bool sourceReady[256] = {};
    // Per entry, the old pixel word it last met (with SEEN, so that zero means none) and the outcome.
    static constexpr uint64_t SEEN = uint64_t(1) << 32;
    uint64_t seen[256] = {};
    Outcome outcomes[256];
};

// Rows of a sprite that lies wholly in memory: its bytes are read in place, each row's visible
// columns in at most two runs (the sprite wraps from column 255 to column 0).
template <Chip8BlendModes Mode>
void paintInMemory(MegaSpritePainter& painter, uint8_t* gfx, const uint8_t* data, unsigned spriteWidth,
                   unsigned rows, unsigned columns, unsigned x, unsigned y, unsigned width, unsigned height)
{
    const unsigned toEdge = 256u - x; // columns before the wrap
    const unsigned firstRun = columns < toEdge ? columns : toEdge;
    const unsigned firstVisible = x >= width ? 0 : (firstRun < width - x ? firstRun : width - x);
    const unsigned secondRun = columns - firstRun;
    const unsigned secondVisible = secondRun < width ? secondRun : width;
    for (unsigned r = 0; r < rows; ++r) {
        const unsigned py = (y + r) & 0xFFu;
        if (py >= height) // rows below the screen are neither drawn nor counted
            continue;
        uint8_t* row = gfx + py * width * 4u;
        const uint8_t* entries = data + spriteWidth * r;
        painter.paint<Mode>(row + x * 4u, entries, firstVisible);
        painter.paint<Mode>(row, entries + firstRun, secondVisible);
    }
}

} // namespace

unsigned Chip8::getMegaColor(int column, int rowOffset, int x, int y)
{
    const uint32_t e = palette[readMemB(I + column + rowOffset)];
    const uint32_t old = megaPixel(static_cast<unsigned char>(x), static_cast<unsigned char>(y));
    if (isBlack(e))
        return old; // transparent
    uint32_t color = 0;
    withMode(spriteBlendMode, [&](auto mode) { color = blendOver<decltype(mode)::value>(blendSource(e), old); });
    return color;
}

void Chip8::drawMegaSprite(unsigned char x, unsigned char y)
{
    const unsigned groups = spriteWidth / 8 > 1 ? spriteWidth / 8 : 1;
    const unsigned bits = spriteWidth < 8 ? spriteWidth : 8;
    MegaSpritePainter painter(palette, palette[collisionColorIndex]);
    // The pattern bytes of a MegaChip sprite have no effect, but they are read, like every byte
    // of the sprite: in place when they all lie in memory, through readMemB otherwise.
    const bool inMemory = _memory && uint64_t(I) + uint64_t(spriteWidth) * spriteHeight <= memorySize;
    withMode(spriteBlendMode, [&](auto mode) {
        constexpr Chip8BlendModes MODE = decltype(mode)::value;
        if (inMemory) {
            paintInMemory<MODE>(painter, gfxBuffer, _memory.get() + I, spriteWidth, spriteHeight, groups * bits, x, y,
                                width, height);
            return;
        }
        // Byte by byte, in the order the faults are reported in.
        for (unsigned r = 0; r < spriteHeight; ++r) {
            const unsigned py = (y + r) & 0xFFu;
            const bool onScreen = py < height; // rows below the screen are neither drawn nor counted
            uint8_t* row = onScreen ? gfxBuffer + py * width * 4u : nullptr;
            const uint32_t rowData = I + spriteWidth * r;
            for (unsigned j = 0; j < groups; ++j) {
                readMemB(I + groups * r + j);
                if (!onScreen)
                    continue;
                for (unsigned k = 0; k < bits; ++k) {
                    const unsigned col = j * bits + k;
                    const unsigned px = (x + col) & 0xFFu;
                    if (px >= width)
                        continue;
                    const uint8_t entry = readMemB(rowData + col);
                    painter.paint<MODE>(row + px * 4u, &entry, 1);
                }
            }
        }
    });
    if (painter.collided)
        V[0xF] = 1;
    gfxDirty = true;
}

void Chip8::setScreenAlpha(float alpha)
{
    if (!(alpha > 0.0f && alpha < 1.0f) || type != Chip8Types::MCHIP8 || !screen || !gfxBuffer)
        return; // the other types' pixels are lit or not: no colours to fade
    const uint32_t size = uint32_t(width) * height * 4u;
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
    forEachScrolledPixel(width, height, dx, dy, [this](int to, int from) {
        uint8_t* d = screen + to * 4;
        if (from >= 0) {
            const uint8_t* s = screen + from * 4;
            const uint32_t source = loadPixel(s);
            if ((source & 0xFFu) != SCROLL_FILLED_ALPHA && !isBlack(source)) {
                std::memmove(d, s, 4);
                return;
            }
        }
        const uint8_t* g = gfxBuffer + to * 4;
        d[0] = g[0];
        d[1] = g[1];
        d[2] = g[2];
        d[3] = SCROLL_FILLED_ALPHA;
    });
    gfxDirty = true;
}

} // namespace brixo
