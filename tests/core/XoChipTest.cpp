// XO-Chip: its start, the four-byte I load and the skips over it, the register ranges, the two
// planes (masks, collisions, 16x16 sprites, clears, scrolls, resolutions, colours), the sound
// pattern and its pitch, and a small program of our own.
#include "tests/core/CoreTestSupport.h"

#include "core/SoundPattern.h"

#include <string>

using namespace brixo;

namespace {

// A machine running the given words (and data after them) as XO-Chip.
class XoMachine : public TestMachine {
public:
    XoMachine(const std::vector<uint16_t>& words, const std::vector<uint8_t>& data = {})
    {
        loadWords(words, data);
        startXoChip();
    }
    uint8_t plane(unsigned x, unsigned y) const { return getPlanePixel(x, y); }
    // Every pixel's plane bits, as a row of digits per screen row, for rows [from, to).
    std::string planeRows(unsigned from, unsigned to, unsigned columns) const
    {
        std::string s;
        for (unsigned y = from; y < to; ++y) {
            for (unsigned x = 0; x < columns; ++x)
                s += char('0' + plane(x, y));
            s += '\n';
        }
        return s;
    }
};

} // namespace

TEST(XoChip, StartsWithItsOwnMachineAndKeepsTheProgram)
{
    XoMachine chip({0x6012, 0xF000, 0xFFFE, 0xF055, 0xF065}); // V0 = 12, I = FFFE, store, load
    EXPECT_EQ(chip.getType(), Chip8Types::XOCHIP);
    EXPECT_STREQ(chip.getTypeStr(), "XO-Chip");
    EXPECT_EQ(chip.getWidth(), 64);
    EXPECT_EQ(chip.getHeight(), 32);
    EXPECT_EQ(chip.getMemorySize(), 0x10000u);
    EXPECT_EQ(chip.getFrequencyMultiplicator(), 640u);
    EXPECT_EQ(chip.getPlaneMask(), 1);
    EXPECT_EQ(chip.readMemB(0x200), 0x60); // the program
    EXPECT_EQ(chip.readMemB(0x50), 0xF0);  // the large font's 0
    const std::string out = chip.stepCaptured(4);
    EXPECT_EQ(out, ""); // the top of the 64 KiB is memory like any other
    EXPECT_EQ(chip.readMemB(0xFFFE), 0x12);
    EXPECT_EQ(chip.getPC(), 0x20Au);
}

TEST(XoChip, SkipsPassOverTheWholeFourByteLoad)
{
    struct Case {
        const char* name;
        uint16_t skip;
        bool taken;
    };
    // V1 = 5, V2 = 5, V3 = 6, key 5 held.
    const Case cases[] = {
        {"3XNN equal", 0x3105, true},      {"3XNN differ", 0x3106, false}, {"4XNN differ", 0x4106, true},
        {"4XNN equal", 0x4105, false},     {"5XY0 equal", 0x5120, true},   {"5XY0 differ", 0x5130, false},
        {"9XY0 differ", 0x9130, true},     {"9XY0 equal", 0x9120, false},  {"EX9E held", 0xE19E, true},
        {"EX9E up", 0xE39E, false},        {"EXA1 up", 0xE3A1, true},      {"EXA1 held", 0xE1A1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XoMachine chip({0x6105, 0x6205, 0x6306, c.skip, 0xF000, 0x1234, 0x6001});
        chip.setKey(5, true);
        chip.step(5);
        // Taken: past all of F000 NNNN to V0 := 1; not: I is loaded and V0 := 1 comes next.
        EXPECT_EQ(chip.getV(0), c.taken ? 1 : 0);
        EXPECT_EQ(chip.getI(), c.taken ? 0u : 0x1234u);
        EXPECT_EQ(chip.getPC(), c.taken ? 0x20Eu : 0x20Cu);
    }

    // A skip over any other instruction passes two bytes, also over F000's look-alike F0xx.
    XoMachine chip({0x3000, 0xF015, 0x6001});
    chip.step(2);
    EXPECT_EQ(chip.getV(0), 1);
}

TEST(XoChip, RegisterRangesGoEitherWayAndLeaveI)
{
    struct Case {
        uint16_t store;
        std::vector<uint8_t> memory; // from I
    };
    const Case cases[] = {
        {0x5242, {0x22, 0x33, 0x44}}, // V2..V4 upwards
        {0x5422, {0x44, 0x33, 0x22}}, // V4..V2 downwards
        {0x5332, {0x33}},             // one register
        {0x50F2, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        std::vector<uint16_t> words;
        for (unsigned r = 0; r < 16; ++r)
            words.push_back(static_cast<uint16_t>(0x6000 | (r << 8) | (r * 0x11)));
        words.push_back(0xA300);
        words.push_back(c.store);
        XoMachine chip(words);
        chip.step(18);
        EXPECT_EQ(chip.getI(), 0x300u);
        for (size_t k = 0; k < c.memory.size(); ++k)
            EXPECT_EQ(chip.readMemB(0x300 + unsigned(k)), c.memory[k]) << k;
        EXPECT_EQ(chip.readMemB(0x300 + unsigned(c.memory.size())), 0);
    }

    // Loading: V5..V3 from 1 2 3 gives V5 = 1, V4 = 2, V3 = 3; V6 stays.
    XoMachine chip({0xA300, 0x6677, 0x5533}, {});
    chip.memory()[0x300] = 1;
    chip.memory()[0x301] = 2;
    chip.memory()[0x302] = 3;
    chip.step(3);
    EXPECT_EQ(chip.getV(5), 1);
    EXPECT_EQ(chip.getV(4), 2);
    EXPECT_EQ(chip.getV(3), 3);
    EXPECT_EQ(chip.getV(6), 0x77);
    EXPECT_EQ(chip.getI(), 0x300u);
}

TEST(XoChip, SpritesDrawOnTheSelectedPlanesWithCollisionsOnAny)
{
    // Sprite data at 0x300: one row for plane 1 (0x80), then one for plane 2 (0x40).
    const std::vector<uint8_t> sprite = {0x80, 0x40};
    struct Case {
        uint8_t mask;
        const char* row; // plane bits of x 0..1 after one draw
    };
    const Case cases[] = {{0, "00"}, {1, "10"}, {2, "20"}, {3, "12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mask));
        XoMachine chip({static_cast<uint16_t>(0xF001 | (c.mask << 8)), 0xA300, 0xD001, 0x6F09, 0xD001});
        std::copy(sprite.begin(), sprite.end(), chip.memory() + 0x300);
        chip.step(3);
        EXPECT_EQ(chip.planeRows(0, 1, 2), std::string(c.row) + "\n");
        EXPECT_EQ(chip.getV(0xF), 0);
        chip.step(2); // the same sprite again erases what it drew
        EXPECT_EQ(chip.planeRows(0, 1, 2), "00\n");
        EXPECT_EQ(chip.getV(0xF), c.mask ? 1 : 0);
    }

    // A pixel lit on plane 2 alone collides with a draw on both planes whose plane 2 data hits it.
    XoMachine chip({0xF201, 0xA300, 0xD001, 0xF301, 0xA302, 0xD001, 0xA304, 0xD001});
    const uint8_t data[] = {0x80, 0x00, 0x00, 0x80, 0x80, 0x00};
    std::copy(data, data + 6, chip.memory() + 0x300);
    chip.step(6);
    EXPECT_EQ(chip.getV(0xF), 1);
    EXPECT_EQ(chip.plane(0, 0), 0);
    chip.step(2); // plane 1's data lights an unlit pixel, plane 2's is empty: no collision
    EXPECT_EQ(chip.getV(0xF), 0);
    EXPECT_EQ(chip.plane(0, 0), 1);
}

TEST(XoChip, ZeroHeightSpritesAre16By16InBothResolutions)
{
    for (bool hires : {false, true}) {
        SCOPED_TRACE(hires);
        // Both planes: plane 1 takes 32 bytes from 0x300, plane 2 the 32 after them.
        XoMachine chip({static_cast<uint16_t>(hires ? 0x00FF : 0x00FE), 0xF301, 0xA300, 0x6008, 0xD010}); // at (8, 0)
        for (unsigned k = 0; k < 32; ++k)
            chip.memory()[0x300 + k] = 0xFF;       // plane 1: full square
        chip.memory()[0x320 + 30] = 0x00;          // plane 2: only the last row's right half
        chip.memory()[0x320 + 31] = 0xFF;
        chip.step(5);
        EXPECT_EQ(chip.plane(8, 0), 1);
        EXPECT_EQ(chip.plane(23, 15), 3);
        EXPECT_EQ(chip.plane(15, 15), 1);
        EXPECT_EQ(chip.plane(24, 0), 0);
        EXPECT_EQ(chip.plane(8, 16), 0);
    }
}

TEST(XoChip, ClearsAndScrollsMoveOnlyTheSelectedPlanes)
{
    // A pixel at (8, 8) on plane 1 and one at (9, 8) on plane 2, then the operation on plane 1
    // (or, with mask 3, on both).
    struct Case {
        uint16_t op;
        uint8_t mask;
        int p1x, p1y; // where plane 1's pixel is afterwards (-1: gone)
        int p2x, p2y;
    };
    const Case cases[] = {
        {0x00C2, 1, 8, 10, 9, 8},  // down 2
        {0x00D3, 1, 8, 5, 9, 8},   // up 3
        {0x00FB, 1, 12, 8, 9, 8},  // right 4
        {0x00FC, 1, 4, 8, 9, 8},   // left 4
        {0x00E0, 1, -1, -1, 9, 8}, // clear
        {0x00D3, 2, 8, 8, 9, 5},
        {0x00FB, 3, 12, 8, 13, 8},
        {0x00E0, 3, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.op << " mask " << int(c.mask));
        XoMachine chip({0x6008, 0x6109, 0xA300, 0xF101, 0xD001, 0xF201, 0xD101,
                        static_cast<uint16_t>(0xF001 | (c.mask << 8)), c.op});
        chip.memory()[0x300] = 0x80;
        chip.step(9);
        std::string expected(64 * 32, '0');
        if (c.p1x >= 0)
            expected[c.p1y * 64 + c.p1x] += 1;
        if (c.p2x >= 0)
            expected[c.p2y * 64 + c.p2x] += 2;
        std::string seen;
        for (unsigned y = 0; y < 32; ++y)
            for (unsigned x = 0; x < 64; ++x)
                seen += char('0' + chip.plane(x, y));
        EXPECT_EQ(seen, expected);
        // What scrolled in and what was cleared shows the background.
        EXPECT_EQ(chip.gfxPixel(0, 0), chip.colors().unlit());
    }
}

TEST(XoChip, ResolutionSwitchesClearBothPlanesAndNoInstructionLeavesXoChip)
{
    XoMachine chip({0xF301, 0xA300, 0xD001, 0x00FF, 0xD001, 0x00FE, 0x0011});
    chip.memory()[0x300] = 0x80;
    chip.memory()[0x301] = 0x80;
    chip.step(3);
    EXPECT_EQ(chip.plane(0, 0), 3);
    chip.step(1);
    EXPECT_EQ(chip.getWidth(), 128);
    EXPECT_EQ(chip.getHeight(), 64);
    EXPECT_EQ(chip.plane(0, 0), 0);
    chip.step(2);
    EXPECT_EQ(chip.getWidth(), 64);
    EXPECT_EQ(chip.plane(0, 0), 0);
    EXPECT_NE(chip.stepCaptured(1), ""); // MegaChip's switch is unknown here
    EXPECT_EQ(chip.getType(), Chip8Types::XOCHIP);

    XoMachine jump({0x1260}); // at 0x200 a plain jump, no switch to HiRes
    jump.step(1);
    EXPECT_EQ(jump.getType(), Chip8Types::XOCHIP);
    EXPECT_EQ(jump.getPC(), 0x260u);
    EXPECT_EQ(jump.getHeight(), 32);
}

TEST(XoChip, FourColoursPerThemeKeepTheThemesPairAndFollowThemeChanges)
{
    for (ColorTheme theme : {ColorTheme::Default, ColorTheme::Inverse, ColorTheme::GameBoy, ColorTheme::C64,
                             ColorTheme::Red, ColorTheme::Green, ColorTheme::Blue}) {
        for (bool inverse : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(theme) << (inverse ? " inverse" : ""));
            const ThemeColors four = themeColors(theme, inverse);
            const ThemeColors plain = themeColors(theme, false);
            EXPECT_EQ(four.color[0], inverse ? plain.lit() : plain.unlit());
            EXPECT_EQ(four.color[3], inverse ? plain.unlit() : plain.lit());
            EXPECT_NE(four.color[1], four.color[2]);
            for (int k : {1, 2}) {
                EXPECT_NE(four.color[k], four.color[0]);
                EXPECT_NE(four.color[k], four.color[3]);
            }
        }
    }

    // A picture on both planes is shown again in the new theme's colours.
    XoMachine chip({0xF301, 0xA300, 0xD002});
    const uint8_t data[] = {0xC0, 0x00, 0x80, 0x80}; // plane 1 rows, then plane 2 rows
    std::copy(data, data + 4, chip.memory() + 0x300);
    chip.step(3);
    auto expectColours = [&](ColorTheme theme, bool inverse) {
        const ThemeColors c = themeColors(theme, inverse);
        EXPECT_EQ(chip.screenPixel(0, 0), c.color[3]);
        EXPECT_EQ(chip.screenPixel(1, 0), c.color[1]);
        EXPECT_EQ(chip.screenPixel(0, 1), c.color[2]);
        EXPECT_EQ(chip.screenPixel(1, 1), c.color[0]);
    };
    expectColours(ColorTheme::Default, false);
    chip.setColorTheme(ColorTheme::GameBoy);
    expectColours(ColorTheme::GameBoy, false);
    chip.setInverseColor(true);
    expectColours(ColorTheme::GameBoy, true);
    EXPECT_EQ(chip.screenPixel(1, 1), 0x103F10FFu); // the Game Boy's lit colour, now the background
}

TEST(XoChip, PatternPitchAndFlags)
{
    // The default pattern until F002 loads one; pitch 64 until FX3A sets it.
    XoMachine chip({0xA300, 0xF002, 0x6070, 0xF03A, 0x6F0F, 0xFF75, 0x6F00, 0xFF85}, {});
    for (unsigned k = 0; k < 16; ++k)
        chip.memory()[0x300 + k] = static_cast<uint8_t>(k * 3);
    const uint8_t* pattern = chip.getAudioPattern();
    EXPECT_EQ(pattern[0], 0xF0);
    EXPECT_EQ(chip.getPitch(), 64);
    chip.step(4);
    for (unsigned k = 0; k < 16; ++k)
        EXPECT_EQ(pattern[k], k * 3) << k;
    EXPECT_EQ(chip.getPitch(), 0x70);
    chip.step(4); // VF goes into the flags and comes back
    EXPECT_EQ(chip.getV(0xF), 0x0F);
}

TEST(XoChip, PatternRateDoublesEvery48Steps)
{
    const struct {
        uint8_t pitch;
        double rate;
    } cases[] = {{64, 4000.0}, {112, 8000.0}, {16, 2000.0}, {160, 16000.0}, {0, 1587.401}, {255, 63082.445}};
    for (const auto& c : cases)
        EXPECT_NEAR(patternBitRate(c.pitch), c.rate, c.rate * 1e-6) << int(c.pitch);
}

// A program of our own, in Octo:
//
//   : main
//     hires
//     plane 3
//     i := long pic
//     v0 := 4
//     v1 := 2
//     sprite v0 v1 4
//     plane 2
//     scroll-down 1
//     i := tone
//     audio
//     v2 := 112
//     pitch := v2
//     v3 := 30
//     buzzer := v3
//     v4 := 1
//     v5 := 2
//     i := save
//     save v4 - v5
//     loop again
//   : pic
//     0xF0 0x90 0x90 0xF0   # plane 1: a square
//     0xFF 0x00 0x00 0xFF   # plane 2: two bars
//   : tone
//     0xAA 0xAA 0xAA 0xAA 0xAA 0xAA 0xAA 0xAA 0xAA 0xAA 0xAA 0xAA 0xAA 0xAA 0xAA 0xAA
//   : save 0 0
TEST(XoChip, SmallProgramDrawsInFourColoursAndSetsItsSound)
{
    const std::vector<uint16_t> program = {
        0x00FF, 0xF301, 0xF000, 0x0228, 0x6004, 0x6102, 0xD014, 0xF201, 0x00C1, 0xA230,
        0xF002, 0x6270, 0xF23A, 0x631E, 0xF318, 0x6401, 0x6502, 0xA240, 0x5452, 0x1226,
    };
    std::vector<uint8_t> data = {0xF0, 0x90, 0x90, 0xF0, 0xFF, 0x00, 0x00, 0xFF};
    data.insert(data.end(), 16, 0xAA);
    data.insert(data.end(), 2, 0x00);
    XoMachine chip(program, data);
    chip.SetSyncClockToOriginal(true); // the timers stay as the program set them
    chip.step(40);

    EXPECT_EQ(chip.getPC(), 0x226u);
    EXPECT_EQ(chip.getWidth(), 128);
    EXPECT_EQ(chip.planeRows(1, 8, 13), "0000000000000\n"
                                        "0000111100000\n"
                                        "0000322322220\n"
                                        "0000100100000\n"
                                        "0000111100000\n"
                                        "0000222222220\n"
                                        "0000000000000\n");
    const ThemeColors colors = themeColors(ColorTheme::Default, false);
    EXPECT_EQ(chip.screenPixel(4, 3), colors.color[3]);
    EXPECT_EQ(chip.screenPixel(5, 3), colors.color[2]);
    EXPECT_EQ(chip.screenPixel(5, 2), colors.color[1]);
    EXPECT_EQ(chip.getV(0xF), 0);
    EXPECT_EQ(chip.getAudioPattern()[15], 0xAA);
    EXPECT_EQ(chip.getPitch(), 112);
    EXPECT_EQ(chip.getSoundTimer(), 30);
    EXPECT_EQ(chip.readMemB(0x240), 1);
    EXPECT_EQ(chip.readMemB(0x241), 2);
    EXPECT_EQ(chip.getI(), 0x240u);
}
