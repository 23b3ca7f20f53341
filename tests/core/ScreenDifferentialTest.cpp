// Random drawing programs on every screen but MegaChip, checked after every instruction against
// a plain per-pixel model of the screen: sprites (wrapped and clipped), clears, scrolls, type
// changes, colour themes and inverse colours. VF must match the model at every step, and the
// presented and drawing buffers wherever they are read.
#include <random>

#include "CoreTestSupport.h"

using namespace brixo;

namespace {

// A theme's two colours, as the pictures show them.
struct ColourPair {
    // Both colours are packed as 0xRRGGBBAA, the order in which pixelAt puts the buffer's bytes
    // together, so the two can be compared directly.
    uint32_t foreground;
    uint32_t background;
};

ColourPair pairOf(const ThemeColors& c) { return {c.lit(), c.unlit()}; }

// The screen as the instructions define it: RGBA pixels compared with the theme's colours.
struct ScreenModel {
    unsigned width = 0, height = 0;
    // Row by row, width entries each. Each entry is one of the two colours of the pair in force,
    // and draw and recolour rely on that.
    std::vector<uint32_t> pixels;

    void reset(unsigned w, unsigned h, uint32_t background)
    {
        width = w;
        height = h;
        // Replaces the old contents completely, so it serves both for a clear and for a change of
        // size.
        pixels.assign(size_t(w) * h, background);
    }
    uint32_t& at(unsigned x, unsigned y) { return pixels[size_t(y) * width + x]; }

    // Returns VF.
    uint8_t draw(Chip8& m, unsigned x, unsigned y, unsigned n, const ColourPair& c, bool wrap)
    {
        const unsigned spriteW = n == 0 && (m.getExtendedMode() || m.getQuirks().wideLowResSprites) ? 16 : 8;
        const unsigned spriteH = n == 0 ? 16 : n;
        const unsigned bytesPerRow = spriteW / 8;
        uint8_t vf = 0;
        for (unsigned r = 0; r < spriteH; ++r) {
            // With clipping the start row still wraps and only the rows running off the bottom are
            // dropped: y = 50 on 48 rows starts at row 2. With wrapping the sum is first cut to 8
            // bits, which shows only where the height does not divide 256: y = 250, r = 10 gives
            // 260, then 4, whereas 260 % 48 would be 20.
            unsigned py = ((y % height) + r);
            if (wrap)
                py = ((y + r) & 0xFF) % height;
            else if (py >= height)
                break;
            for (unsigned col = 0; col < spriteW; ++col) {
                // The leftmost pixel is the top bit. In a 16-wide sprite row 3, column 9 is byte 2
                // * 3 + 1 = 7, bit 6.
                const unsigned pattern = m.readMemB(m.getI() + bytesPerRow * r + col / 8);
                const bool bit = (pattern >> (7 - col % 8)) & 1;
                // The start column wraps in both modes. As a sprite is at most 16 wide, px stays
                // below twice the width and one subtraction brings it back: x = 62, col = 3 on 64
                // columns gives 65, then 1.
                unsigned px = x % width + col;
                if (px >= width) {
                    // A clipped pixel is skipped before the collision test, so it cannot set VF.
                    if (!wrap)
                        continue;
                    px -= width;
                }
                const bool lit = at(px, py) == c.foreground;
                if (bit && lit)
                    vf = 1;
                // Exclusive or: a set bit flips the pixel, a clear bit writes back the colour it
                // had.
                at(px, py) = lit != bit ? c.foreground : c.background;
            }
        }
        return vf;
    }

    // Positive dx moves the picture right and positive dy moves it down. Each target pixel fetches
    // its source at (x - dx, y - dy); where that lies outside, the background stays. With dx = 4,
    // column 4 takes column 0 and columns 0 to 3 go blank.
    void scroll(int dx, int dy, uint32_t background)
    {
        // A second buffer, since moving in place could read pixels already overwritten.
        std::vector<uint32_t> moved(pixels.size(), background);
        for (int y = 0; y < int(height); ++y)
            for (int x = 0; x < int(width); ++x) {
                const int sx = x - dx, sy = y - dy;
                if (sx >= 0 && sx < int(width) && sy >= 0 && sy < int(height))
                    moved[size_t(y) * width + x] = pixels[size_t(sy) * width + sx];
            }
        pixels = moved;
    }

    void recolour(const ColourPair& from, const ColourPair& to)
    {
        // Whatever is not the old foreground becomes background, so `from` must be the pair the
        // pixels are held in at this moment.
        for (uint32_t& p : pixels)
            p = p == from.foreground ? to.foreground : to.background;
    }
};

uint32_t pixelAt(const unsigned char* buffer, size_t index)
{
    const unsigned char* p = buffer + index * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// A random instruction of the drawing kind, with I kept on the sprite data.
uint16_t randomInstruction(std::mt19937& rng)
{
    auto pick = [&](unsigned n) { return unsigned(rng() % n); };
    // Nine of the twenty outcomes fall to the default, a sprite draw. Registers stay within V0 to
    // V3, so nothing but a draw changes VF.
    switch (pick(20)) {
    case 0: return 0x00E0;
    case 1: return uint16_t(0x00C0 | pick(16));
    case 2: return 0x00FB;
    case 3: return 0x00FC;
    case 4: return pick(4) == 0 ? 0x00FE : 0x00FF;
    case 5: case 6: return uint16_t(0xA300 | pick(0x40));
    case 7: case 8: case 9: return uint16_t(0x6000 | pick(4) << 8 | pick(256));
    case 10: return uint16_t(0x7000 | pick(4) << 8 | pick(256));
    default: return uint16_t(0xD000 | pick(4) << 8 | pick(4) << 4 | pick(16));
    }
}

struct Case {
    const char* name;
    Chip8Types type;
    bool extended;
    bool wrap;
    // The cases are filled by position, so a new field belongs at the end with a default, or the
    // existing lists change meaning.
    bool halfPixelScrolls = false;
    bool wideLowResSprites = false;
};

class ScreenDifferential : public testing::TestWithParam<Case> {};

TEST_P(ScreenDifferential, EveryStepMatchesThePlainModel)
{
    const Case& c = GetParam();
    // The seed is the same for each case and the draws from it do not depend on the machine, so
    // all cases run the same programs.
    std::mt19937 rng(1234);
    for (int program = 0; program < 12; ++program) {
        // 0x200: random instructions, then a jump back; 0x300: random sprite data.
        std::vector<uint16_t> words;
        for (int i = 0; i < 120; ++i)
            words.push_back(randomInstruction(rng));
        words.push_back(0x1200);
        // Pads the code to 0x80 words, 0x100 bytes, which puts the sprite data that follows at
        // 0x300.
        words.resize(0x80, 0);
        for (int i = 0; i < 64; ++i)
            words.push_back(uint16_t(rng()));

        TestMachine m;
        m.setMessageOutput(nullptr);
        Quirks q = m.getQuirks();
        q.wrapSprites = c.wrap;
        q.halfPixelScrolls = c.halfPixelScrolls;
        q.wideLowResSprites = c.wideLowResSprites;
        m.setQuirks(q);
        m.loadWords(words);
        m.ChangeMachineType(c.type, c.extended);
        ScreenModel model;
        bool inverse = false;
        // Done after the type change, which decides the screen size.
        model.reset(m.getWidth(), m.getHeight(), pairOf(m.colors()).background);

        // Odd programs read the pictures after every instruction, even ones now and then, so
        // that changes pile up between two reads.
        int nextRead = 0;
        for (int step = 0; step < 600; ++step) {
            // Steps 50, 147, 244 and so on, six times in 600 steps. The old pair has to be taken
            // before the change, because the model's pixels are still in those colours.
            if (step % 97 == 50) { // a theme or inverse change between two instructions
                const ColourPair from = pairOf(m.colors());
                if (rng() % 2) {
                    m.setColorTheme(static_cast<ColorTheme>(rng() % 7));
                } else {
                    inverse = !inverse;
                    m.setInverseColor(inverse);
                }
                model.recolour(from, pairOf(m.colors()));
            }
            // Opcode, colours, mode and registers are taken before the step, since the instruction
            // moves PC and may change the type or resolution.
            const uint16_t op = m.readMemS(m.getPC());
            const ColourPair colors = pairOf(m.colors());
            const Chip8Types type = m.getType();
            const bool wasExtended = m.getExtendedMode();
            const bool half = c.halfPixelScrolls && m.getWidth() <= 64; // low resolution
            const unsigned x = m.getV((op >> 8) & 0xF), y = m.getV((op >> 4) & 0xF);
            // The expected VF is the present one unless the instruction turns out to be a draw.
            uint8_t vf = m.getV(0xF);
            m.step();

            // 00FE and 00FF blank the screen even when the resolution stays the same, so they are
            // named beside the check for a changed type or mode. Half-distance vertical scrolls
            // round up: 00C3 moves (3 + 1) / 2 = 2 rows.
            if (op == 0x00FE || op == 0x00FF || m.getType() != type || m.getExtendedMode() != wasExtended)
                model.reset(m.getWidth(), m.getHeight(), colors.background);
            else if ((op & 0xF000) == 0xD000)
                vf = model.draw(m, x, y, op & 0xF, colors, c.wrap);
            else if (op == 0x00E0)
                model.reset(model.width, model.height, colors.background);
            else if ((op & 0xFFF0) == 0x00C0)
                model.scroll(0, half ? ((op & 0xF) + 1) / 2 : (op & 0xF), colors.background);
            else if (op == 0x00FB || op == 0x00FC)
                model.scroll((op == 0x00FB ? 1 : -1) * (half ? 2 : 4), 0, colors.background);

            ASSERT_EQ(m.getV(0xF), vf) << c.name << " program " << program << " step " << step;
            if (step < nextRead)
                continue;
            // Odd programs read again at the next step, even ones after 1 to 12 steps.
            nextRead = program % 2 ? step + 1 : step + 1 + int(rng() % 12);
            const size_t count = model.pixels.size();
            const std::vector<uint8_t> drawing = m.screenRgba(true);
            const std::vector<uint8_t> presented = m.screenRgba();
            // Fatal, so a wrong size ends the test before pixelAt indexes the drawing buffer.
            ASSERT_EQ(drawing.size(), count * 4);
            for (size_t i = 0; i < count; ++i) {
                ASSERT_EQ(pixelAt(drawing.data(), i), model.pixels[i])
                    << c.name << " program " << program << " step " << step << " pixel " << i;
                ASSERT_EQ(pixelAt(presented.data(), i), model.pixels[i])
                    << c.name << " presented, program " << program << " step " << step << " pixel " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenDifferential,
                         testing::Values(Case{"chip8-wrap", Chip8Types::CHIP8, false, true},
                                         Case{"chip8-clip", Chip8Types::CHIP8, false, false},
                                         Case{"chip8-half-scrolls", Chip8Types::CHIP8, false, true, true},
                                         Case{"chip8-wide-dxy0-clip", Chip8Types::CHIP8, false, false, false, true},
                                         Case{"hires-wrap", Chip8Types::HIRES_CHIP8, false, true},
                                         Case{"64x48-wrap", Chip8Types::CHIP8_64X48, false, true},
                                         Case{"64x48-clip", Chip8Types::CHIP8_64X48, false, false},
                                         Case{"schip-hires-wrap", Chip8Types::SCHIP8, true, true},
                                         Case{"schip-hires-clip", Chip8Types::SCHIP8, true, false},
                                         Case{"schip-hires-half-scrolls", Chip8Types::SCHIP8, true, false, true}),
                         [](const testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so "chip8-wrap" becomes "chip8_wrap".
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

} // namespace
