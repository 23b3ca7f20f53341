// Screen buffers: addressing, drawing with wrap and collision, themes, scrolling, presenting.
#include "tests/core/CoreTestSupport.h"

namespace {

const uint32_t WHITE = 0xFFFFFFFFu;
const uint32_t BLACK = 0x000000FFu;

// Lit pixels of the drawing buffer as a set of "x,y" texts, for compact comparisons.
std::set<std::pair<unsigned, unsigned>> litPixels(const TestMachine& chip, uint32_t fg = WHITE)
{
    std::set<std::pair<unsigned, unsigned>> lit;
    for (unsigned y = 0; y < chip.getHeight(); ++y)
        for (unsigned x = 0; x < chip.getWidth(); ++x)
            if (chip.gfxPixel(x, y) == fg)
                lit.insert({x, y});
    return lit;
}

bool presentedEqualsDrawing(TestMachine& chip)
{
    return std::memcmp(chip.getScreen(), chip.getGfxBuffer(), chip.getScreenSizeOf()) == 0;
}

TEST(PixelAddress, WrapsOnChip8TypesAndBoundsOnMegaChip)
{
    TestMachine chip;
    EXPECT_EQ(2072u, chip.getPixelAdr(70, 40)); // (6, 8) on 64x32
    chip.ChangeMachineType(SCHIP8, true);
    EXPECT_EQ((5u * 128 + 2) * 4, chip.getPixelAdr(130, 69));
    chip.ChangeMachineType(MCHIP8, false);
    unsigned adr = 1;
    EXPECT_EQ("Chip8::getPixelAdr(X,Y): Out of screen (10 x 192)", captured([&] { adr = chip.getPixelAdr(10, 192); }));
    EXPECT_EQ(0u, adr);
    EXPECT_EQ("", captured([&] { adr = chip.getPixelAdr(10, 200); }));
    EXPECT_EQ(0u, adr);
    EXPECT_EQ((191u * 256 + 255) * 4, chip.getPixelAdr(255, 191));
}

TEST(PixelAccess, OutOfScreenAddressesAreRefused)
{
    TestMachine chip;
    const unsigned end = chip.getScreenSizeOf();
    unsigned value = 1;
    EXPECT_EQ("CHIP8::getPixel(adr): Trying to read from outside of the screen ! Adress: 2000.\n",
              captured([&] { value = chip.getPixel(end); }));
    EXPECT_EQ(0u, value);
    EXPECT_EQ("CHIP8::setPixel(adr,RGBA): Trying to write from outside the screen ! Adress: 2004.\n",
              captured([&] { chip.setPixel(end + 4, 0x11223344u); }));
    chip.setPixel(static_cast<unsigned char>(3), static_cast<unsigned char>(2), 0x11223344u);
    EXPECT_EQ(0x11223344u, chip.getPixel(static_cast<unsigned char>(3), static_cast<unsigned char>(2)));
    EXPECT_EQ(0x11223344u, chip.getPixel((2u * 64 + 3) * 4));
    const uint8_t* p = chip.getGfxBuffer() + (2 * 64 + 3) * 4; // stored red first
    EXPECT_EQ(0x11, p[0]);
    EXPECT_EQ(0x44, p[3]);
}

TEST(Drawing, SecondDrawErasesAndReportsCollision)
{
    TestMachine chip;
    // I = font 0, draw at (V0, V1) twice
    chip.loadWords({0x6003, 0x6104, 0xA000, 0xD015, 0xD015});
    chip.step(4);
    EXPECT_EQ(0, chip.getV(0xF));
    const std::set<std::pair<unsigned, unsigned>> zero = {
        {3, 4}, {4, 4}, {5, 4}, {6, 4}, {3, 5}, {6, 5}, {3, 6}, {6, 6}, {3, 7}, {6, 7}, {3, 8}, {4, 8}, {5, 8}, {6, 8}};
    EXPECT_EQ(zero, litPixels(chip));
    EXPECT_TRUE(presentedEqualsDrawing(chip));
    chip.step();
    EXPECT_EQ(1, chip.getV(0xF));
    EXPECT_TRUE(litPixels(chip).empty());
    EXPECT_EQ(BLACK, chip.screenPixel(3, 4));
}

TEST(Drawing, ClearInstructionsBlankBothBuffers)
{
    for (uint16_t clear : {uint16_t(0x00E0), uint16_t(0x0230)}) {
        TestMachine chip;
        chip.loadWords({0xA000, 0xD005, clear});
        chip.setColorTheme(CT_BLUE);
        chip.step(3);
        EXPECT_TRUE(litPixels(chip, 0x0000FFFFu).empty()) << std::hex << clear;
        EXPECT_EQ(BLACK, chip.gfxPixel(0, 0));
        EXPECT_TRUE(presentedEqualsDrawing(chip));
    }
}

TEST(Drawing, SpritesWrapAroundTheEdges)
{
    TestMachine chip;
    chip.loadWords({0x603E, 0x611F, 0xA300, 0xD012}, {});
    chip.memory()[0x300] = 0xFF;
    chip.memory()[0x301] = 0x81;
    chip.step(4);
    std::set<std::pair<unsigned, unsigned>> expected;
    for (unsigned x : {62u, 63u, 0u, 1u, 2u, 3u, 4u, 5u})
        expected.insert({x, 31});
    expected.insert({62, 0});
    expected.insert({5, 0});
    EXPECT_EQ(expected, litPixels(chip));
}

TEST(Drawing, ZeroHeightSpriteSizes)
{
    struct Case {
        std::vector<uint16_t> prelude;
        unsigned width, height;
    } cases[] = {
        {{}, 8, 16},              // CHIP-8: 8x16 from 16 bytes
        {{0x00FF}, 16, 16},       // SCHIP extended: 16x16 from 32 bytes
        {{0x00FF, 0x00FE}, 8, 16} // back to 64x32, extendedMode off
    };
    for (const Case& c : cases) {
        TestMachine chip;
        std::vector<uint16_t> program = c.prelude;
        program.push_back(0xA300);
        program.push_back(0xD000);
        chip.loadWords(program);
        for (unsigned i = 0; i < 32; ++i)
            chip.memory()[0x300 + i] = 0xFF;
        chip.step(static_cast<unsigned>(program.size()));
        EXPECT_EQ(c.width, chip.getSpriteWidth());
        EXPECT_EQ(c.height, chip.getSpriteHeight());
        EXPECT_EQ(c.width * c.height, litPixels(chip).size());
        for (unsigned y = 0; y < c.height; ++y)
            for (unsigned x = 0; x < c.width; ++x)
                ASSERT_EQ(WHITE, chip.gfxPixel(x, y));
    }
}

TEST(Drawing, ForeignPixelsInTheBoxBecomeBackground)
{
    TestMachine chip;
    chip.loadWords({0xA300, 0xD001});
    chip.memory()[0x300] = 0x80;
    chip.setPixel(static_cast<unsigned char>(0), static_cast<unsigned char>(0), 0x12345678u);
    chip.setPixel(static_cast<unsigned char>(1), static_cast<unsigned char>(0), 0x12345678u);
    chip.setPixel(static_cast<unsigned char>(9), static_cast<unsigned char>(0), 0x12345678u);
    chip.step(2);
    EXPECT_EQ(WHITE, chip.gfxPixel(0, 0)); // not lit before, so the set bit lights it
    EXPECT_EQ(BLACK, chip.gfxPixel(1, 0));
    EXPECT_EQ(0x12345678u, chip.gfxPixel(9, 0)); // outside the box
    EXPECT_EQ(0, chip.getV(0xF));
}

// --- Themes --------------------------------------------------------------------------------------------

TEST(Themes, ColoursOfEveryTheme)
{
    const TCOLOR expected[] = {{0xFFFFFFFF, 0x000000FF}, {0x00000000, 0xFFFFFFFF}, {0x103F10FF, 0x9CB916FF},
                               {0x11BCFFFF, 0x0019FFFF}, {0xFF0000FF, 0x000000FF}, {0x00FF00FF, 0x000000FF},
                               {0x0000FFFF, 0x000000FF}, {0xFFFFFFFF, 0x000000FF}};
    BaseCHIP8 base;
    for (int t = 0; t < 8; ++t) { // 7 is unknown: the default colours
        base.setInverseColor(false);
        TCOLOR c = base.getColor(static_cast<Chip8ColorTheme>(t));
        EXPECT_EQ(expected[t].foreground, c.foreground) << t;
        EXPECT_EQ(expected[t].background, c.background) << t;
        base.setInverseColor(true);
        c = base.getColor(static_cast<Chip8ColorTheme>(t));
        EXPECT_EQ(expected[t].background, c.foreground) << t;
        EXPECT_EQ(expected[t].foreground, c.background) << t;
    }
}

TEST(Themes, RecolourAndPresentTheChip8Screen)
{
    TestMachine chip;
    chip.loadWords({0xA000, 0xD005});
    chip.step(2);
    chip.setPixel(static_cast<unsigned char>(40), static_cast<unsigned char>(20), 0x12345678u);
    chip.setColorTheme(CT_GAMEBOY);
    EXPECT_EQ(CT_GAMEBOY, chip.getColorTheme());
    EXPECT_EQ(0x103F10FFu, chip.gfxPixel(0, 0));
    EXPECT_EQ(0x9CB916FFu, chip.gfxPixel(1, 1));
    EXPECT_EQ(0x9CB916FFu, chip.gfxPixel(40, 20)); // anything else becomes background
    EXPECT_TRUE(presentedEqualsDrawing(chip));
    chip.setInverseColor(true);
    EXPECT_TRUE(chip.getInverseColor());
    EXPECT_EQ(0x9CB916FFu, chip.gfxPixel(0, 0));
    EXPECT_EQ(0x103F10FFu, chip.gfxPixel(1, 1));
    EXPECT_TRUE(presentedEqualsDrawing(chip));
    // drawing goes on in the new colours: erasing the sprite leaves the inverse background
    chip.setPC(0x202);
    chip.step();
    EXPECT_EQ(1, chip.getV(0xF));
    EXPECT_EQ(0x103F10FFu, chip.gfxPixel(0, 0));
}

TEST(Themes, MegaChipScreenIsNotRecolouredButLaterClearsUseTheTheme)
{
    TestMachine chip;
    chip.ChangeMachineType(MCHIP8, false);
    chip.setPixel(static_cast<unsigned char>(5), static_cast<unsigned char>(5), WHITE);
    const std::vector<uint8_t> before(chip.getGfxBuffer(), chip.getGfxBuffer() + chip.getScreenSizeOf());
    chip.setColorTheme(CT_C64);
    EXPECT_EQ(CT_C64, chip.getColorTheme());
    EXPECT_EQ(0, std::memcmp(before.data(), chip.getGfxBuffer(), before.size()));
    chip.clearGfx();
    EXPECT_EQ(0x0019FFFFu, chip.gfxPixel(5, 5));
}

// --- Scrolling -----------------------------------------------------------------------------------------

uint32_t marker(unsigned x, unsigned y) { return (x << 24) | (y << 16) | 0x1FFu; }

struct ScrollCase {
    const char* name;
    std::vector<uint16_t> prelude;
    uint16_t opcode;
    bool halfPixels; // the quirk: low-resolution scrolls move half a pixel
    int dx, dy;
};

// The distance depends on the quirk and the resolution alone: low resolution before and after
// 00FE scrolls alike.
const ScrollCase SCROLL_CASES[] = {
    {"00FB lores", {}, 0x00FB, false, 4, 0},
    {"00FB lores half", {}, 0x00FB, true, 2, 0},
    {"00FC lores", {}, 0x00FC, false, -4, 0},
    {"00FC lores after 00FE", {0x00FE}, 0x00FC, false, -4, 0},
    {"00FC lores half after 00FE", {0x00FE}, 0x00FC, true, -2, 0},
    {"00FB schip", {0x00FF}, 0x00FB, false, 4, 0},
    {"00FB schip half", {0x00FF}, 0x00FB, true, 4, 0},
    {"00FB hires", {0x1260}, 0x00FB, false, 4, 0},
    {"00C3 schip half", {0x00FF}, 0x00C3, true, 0, 3},
    {"00C3 lores", {}, 0x00C3, false, 0, 3},
    {"00C3 lores half", {}, 0x00C3, true, 0, 2},
    {"00C3 lores half after 00FE", {0x00FE}, 0x00C3, true, 0, 2},
    {"00B1 lores half", {}, 0x00B1, true, 0, -1},
    {"00B4 lores after 00FE", {0x00FE}, 0x00B4, false, 0, -4},
    {"00B4 lores half after 00FE", {0x00FE}, 0x00B4, true, 0, -2},
    {"00C5 hires", {0x1260}, 0x00C5, false, 0, 5},
};

TEST(Scrolling, MovesTheDrawingBufferAndBlanksWhatScrollsIn)
{
    for (const ScrollCase& c : SCROLL_CASES) {
        SCOPED_TRACE(c.name);
        TestMachine chip;
        Quirks q;
        q.halfPixelScrolls = c.halfPixels;
        chip.setQuirks(q);
        std::vector<uint16_t> program = c.prelude;
        const bool hires = !program.empty() && program[0] == 0x1260;
        chip.loadWords(program);
        chip.step(static_cast<unsigned>(program.size()));
        if (hires) { // the scroll goes at 0x2C0
            chip.memory()[0x2C0] = static_cast<uint8_t>(c.opcode >> 8);
            chip.memory()[0x2C1] = static_cast<uint8_t>(c.opcode);
        } else {
            chip.memory()[chip.getPC()] = static_cast<uint8_t>(c.opcode >> 8);
            chip.memory()[chip.getPC() + 1] = static_cast<uint8_t>(c.opcode);
        }
        const unsigned w = chip.getWidth(), h = chip.getHeight();
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
                chip.setPixel(static_cast<unsigned char>(x), static_cast<unsigned char>(y), marker(x, y));
        chip.stepCaptured();
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x) {
                const int sx = int(x) - c.dx, sy = int(y) - c.dy;
                const bool inside = sx >= 0 && sx < int(w) && sy >= 0 && sy < int(h);
                ASSERT_EQ(inside ? marker(sx, sy) : BLACK, chip.gfxPixel(x, y)) << x << "," << y;
            }
        EXPECT_TRUE(presentedEqualsDrawing(chip));
    }
}

// --- Presenting ----------------------------------------------------------------------------------------

TEST(Presenting, PresentedBufferFollowsEveryInstruction)
{
    TestMachine chip;
    // draw, wait, clear with 0230, draw, switch to SCHIP, draw, scroll, via MegaChip and back, draw
    chip.loadWords({0xA000, 0xD015, 0x6001, 0x0230, 0xD015, 0x00FF, 0xD015, 0x00FB, 0x00C2, 0x0011, 0xD011,
                    0x00FB, 0x00FE, 0xA005, 0xD015, 0x1200});
    chip.setPixel(static_cast<unsigned char>(63), static_cast<unsigned char>(31), 0x12345678u);
    for (unsigned i = 0; i < 40; ++i) {
        chip.step();
        ASSERT_TRUE(chip.getType() == MCHIP8 || presentedEqualsDrawing(chip)) << "step " << i;
        if (i == 20)
            chip.setColorTheme(CT_RED);
    }
}

} // namespace
