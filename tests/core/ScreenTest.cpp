// The screen: the picture, drawing with wrap and collision, themes, scrolling, presenting.
#include "tests/core/CoreTestSupport.h"

using namespace brixo;

namespace {

// The default theme's lit and unlit colours as 0xRRGGBBAA; black is opaque, hence the low 0xFF.
const uint32_t WHITE = 0xFFFFFFFFu;
const uint32_t BLACK = 0x000000FFu;

// Lit pixels of the drawing buffer as a set of "x,y" texts, for compact comparisons.
std::set<std::pair<unsigned, unsigned>> litPixels(const TestMachine& chip, uint32_t fg = WHITE)
{
    // Pixels are recognised by colour, so under another theme the caller must pass that theme's
    // lit colour as fg.
    std::set<std::pair<unsigned, unsigned>> lit;
    for (unsigned y = 0; y < chip.getHeight(); ++y)
        for (unsigned x = 0; x < chip.getWidth(); ++x)
            if (chip.gfxPixel(x, y) == fg)
                lit.insert({x, y});
    return lit;
}

bool presentedEqualsDrawing(TestMachine& chip) { return chip.screenRgba() == chip.screenRgba(true); }

TEST(Picture, PixelsWrapOnChip8TypesAndMegaChipIsBounded)
{
    TestMachine chip;
    chip.light(6, 8);
    // 70 - 64 = 6 and 40 - 32 = 8.
    EXPECT_TRUE(chip.pixelLit(70, 40)); // (6, 8) on 64x32
    EXPECT_EQ(1u, chip.pictureAt(6, 8));
    EXPECT_EQ(0u, chip.pictureAt(70, 40)); // the picture itself is not wrapped
    chip.ChangeMachineType(Chip8Types::SCHIP8, true);
    chip.light(2, 5);
    // The screen is now 128x64, so 130 wraps to 2 and 69 to 5.
    EXPECT_TRUE(chip.pixelLit(130, 69));
    chip.ChangeMachineType(Chip8Types::MCHIP8, false);
    EXPECT_FALSE(chip.pixelLit(0, 0));
    chip.setMegaPixel(255, 191, 0x11223344u);
    EXPECT_EQ(0x11223344u, chip.megaPixel(255, 191));
    // Row 192 and column 256 are the first ones outside the 256x192 picture; reads there give 0
    // instead of wrapping.
    EXPECT_EQ(0u, chip.megaPixel(10, 192));
    EXPECT_EQ(0u, chip.megaPixel(256, 0));
}

TEST(Picture, FormatsAndTheBlankPictureOfANewScreen)
{
    TestMachine chip;
    // Draws the font's 0 at (0, 0), then jumps to itself at 0x204, so further steps leave the
    // picture alone.
    chip.loadWords({0xA000, 0xD005, 0x1204});
    ScreenPicture picture;
    EXPECT_TRUE(chip.copyPicture(picture));
    EXPECT_EQ(PictureFormat::Pixels, picture.format);
    EXPECT_TRUE(picture.blank); // nothing presented since the load
    chip.setColorTheme(ColorTheme::C64);
    // While nothing has been presented, the presented picture stays black, but the drawing buffer
    // already shows the theme's background.
    EXPECT_EQ(BLACK, chip.screenPixel(5, 5));
    EXPECT_EQ(0x0019FFFFu, chip.gfxPixel(5, 5));
    chip.step(2);
    EXPECT_TRUE(chip.copyPicture(picture));
    EXPECT_FALSE(picture.blank);
    // One byte per pixel in this format, not four.
    EXPECT_EQ(size_t(64 * 32), picture.data.size());
    EXPECT_EQ(1, picture.data[0]);      // the font's 0: its top row is 0xF0
    // 0xF0 lights columns 0 to 3, so column 4 is the first one off.
    EXPECT_EQ(0, picture.data[4]);
    EXPECT_FALSE(chip.copyPicture(picture)); // unchanged
    chip.step();
    EXPECT_FALSE(chip.copyPicture(picture)); // a jump draws nothing
}

TEST(Drawing, SecondDrawErasesAndReportsCollision)
{
    TestMachine chip;
    // I = font 0, draw at (V0, V1) twice
    chip.loadWords({0x6003, 0x6104, 0xA000, 0xD015, 0xD015});
    chip.step(4);
    EXPECT_EQ(0, chip.getV(0xF));
    // The font's 0 is four wide and five high with its corner at (3, 4): full rows at y = 4 and 8,
    // and only columns 3 and 6 between them.
    const std::set<std::pair<unsigned, unsigned>> zero = {
        {3, 4}, {4, 4}, {5, 4}, {6, 4}, {3, 5}, {6, 5}, {3, 6}, {6, 6}, {3, 7}, {6, 7}, {3, 8}, {4, 8}, {5, 8}, {6, 8}};
    EXPECT_EQ(zero, litPixels(chip));
    EXPECT_TRUE(presentedEqualsDrawing(chip));
    // The same sprite at the same place flips each of its lit pixels back, which empties the
    // screen and sets VF.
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
        // With Blue the lit colour is 0x0000FFFF. litPixels has to be given it, as a search for
        // the default white would find nothing even if the clear failed.
        chip.setColorTheme(ColorTheme::Blue);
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
        // Instructions run before the draw to bring the machine into the resolution under test.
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
        // Enough for the 16x16 sprite; the 8x16 one uses only the first 16 bytes.
        for (unsigned i = 0; i < 32; ++i)
            chip.memory()[0x300 + i] = 0xFF;
        // The program has no jumps or skips, so one step per word runs it through the draw.
        chip.step(static_cast<unsigned>(program.size()));
        EXPECT_EQ(c.width, chip.getSpriteWidth());
        EXPECT_EQ(c.height, chip.getSpriteHeight());
        // The count together with the loop below, which finds the whole box lit, shows that no
        // pixel outside the box is lit.
        EXPECT_EQ(c.width * c.height, litPixels(chip).size());
        for (unsigned y = 0; y < c.height; ++y)
            for (unsigned x = 0; x < c.width; ++x)
                ASSERT_EQ(WHITE, chip.gfxPixel(x, y));
    }
}

TEST(Drawing, PixelsOutsideTheSpriteStay)
{
    TestMachine chip;
    chip.loadWords({0xA300, 0xD001});
    // Only the leftmost bit is set, so the draw may change (0, 0) alone.
    chip.memory()[0x300] = 0x80;
    chip.light(1, 0);
    chip.light(9, 0);
    chip.step(2);
    EXPECT_EQ(WHITE, chip.gfxPixel(0, 0));
    EXPECT_EQ(WHITE, chip.gfxPixel(1, 0)); // in the sprite's box but not in its bits
    EXPECT_EQ(WHITE, chip.gfxPixel(9, 0));
    // (1, 0) was lit inside the box, but its sprite bit is clear, so it is no collision.
    EXPECT_EQ(0, chip.getV(0xF));
}

// --- Themes --------------------------------------------------------------------------------------------

TEST(Themes, ColoursOfEveryTheme)
{
    // Each pair is lit, then unlit, indexed by the theme's number; inverse swaps the two. The lit
    // colour of entry 1 has alpha 0, unlike the others.
    const uint32_t expected[][2] = {{0xFFFFFFFF, 0x000000FF}, {0x00000000, 0xFFFFFFFF}, {0x103F10FF, 0x9CB916FF},
                                    {0x11BCFFFF, 0x0019FFFF}, {0xFF0000FF, 0x000000FF}, {0x00FF00FF, 0x000000FF},
                                    {0x0000FFFF, 0x000000FF}, {0xFFFFFFFF, 0x000000FF}};
    for (int t = 0; t < 8; ++t) { // 7 is unknown: the default colours
        ThemeColors c = themeColors(static_cast<ColorTheme>(t), false);
        EXPECT_EQ(expected[t][0], c.lit()) << t;
        EXPECT_EQ(expected[t][1], c.unlit()) << t;
        c = themeColors(static_cast<ColorTheme>(t), true);
        EXPECT_EQ(expected[t][1], c.lit()) << t;
        EXPECT_EQ(expected[t][0], c.unlit()) << t;
    }
}

TEST(Themes, AThemeChangesTheColoursShownNotTheMachine)
{
    TestMachine chip;
    chip.loadWords({0xA000, 0xD005});
    chip.step(2);
    std::vector<uint8_t> state;
    chip.captureState(state);
    chip.setColorTheme(ColorTheme::GameBoy);
    EXPECT_EQ(0x103F10FFu, chip.gfxPixel(0, 0));
    // The 0's second row is 0x90, so (1, 1) lies in the hole of the digit and shows the
    // background.
    EXPECT_EQ(0x9CB916FFu, chip.gfxPixel(1, 1));
    EXPECT_TRUE(presentedEqualsDrawing(chip));
    chip.setInverseColor(true);
    EXPECT_EQ(0x9CB916FFu, chip.gfxPixel(0, 0));
    EXPECT_EQ(0x103F10FFu, chip.gfxPixel(1, 1));
    std::vector<uint8_t> after;
    chip.captureState(after);
    // Neither theme nor inverse may reach the saved state, or the same machine would save
    // differently depending on how it is shown.
    EXPECT_EQ(state, after);
    // drawing goes on: erasing the sprite leaves the inverse background
    chip.setPC(0x202);
    chip.step();
    EXPECT_EQ(1, chip.getV(0xF));
    EXPECT_EQ(0x103F10FFu, chip.gfxPixel(0, 0));
}

TEST(Themes, MegaChipShowsItsOwnColoursAndClearsToBlack)
{
    TestMachine chip;
    chip.ChangeMachineType(Chip8Types::MCHIP8, false);
    chip.setMegaPixel(5, 5, 0x11223344u);
    chip.setColorTheme(ColorTheme::C64);
    chip.setInverseColor(true);
    // MegaChip pixels carry their own colour, so neither the theme nor the inverse setting alters
    // them.
    EXPECT_EQ(0x11223344u, chip.gfxPixel(5, 5));
    chip.clearGfx();
    // Black, although C64 is set, inverted, and neither of its colours is black.
    EXPECT_EQ(BLACK, chip.gfxPixel(5, 5));
}

// --- Scrolling -----------------------------------------------------------------------------------------

// An irregular pattern of lit pixels.
bool marked(int x, int y) { return (x * 7 + y * 3) % 5 == 0 || x == y; }

struct ScrollCase {
    const char* name;
    std::vector<uint16_t> prelude;
    uint16_t opcode;
    bool halfPixels; // the quirk: low-resolution scrolls move half a pixel
    // Columns to the right and rows down; negative values move left and up.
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
        TestMachine chip(withQuirk(&Quirks::halfPixelScrolls, c.halfPixels));
        std::vector<uint16_t> program = c.prelude;
        // A prelude that begins with 1260 marks the hires cases. Their scroll is written at 0x2C0,
        // while the others have it written at the current PC, high byte first.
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
        // Read after the prelude, which may have changed the resolution.
        const unsigned w = chip.getWidth(), h = chip.getHeight();
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
                if (marked(int(x), int(y)))
                    chip.light(x, y);
        chip.stepCaptured();
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x) {
                // The pixel that should have landed here. The bounds check must come first,
                // because the pattern is also defined outside the screen: marked(-1, -1) is true,
                // yet a pixel scrolled in from there must be black.
                const int sx = int(x) - c.dx, sy = int(y) - c.dy;
                const bool inside = sx >= 0 && sx < int(w) && sy >= 0 && sy < int(h);
                ASSERT_EQ(inside && marked(sx, sy) ? WHITE : BLACK, chip.gfxPixel(x, y)) << x << "," << y;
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
    // A lit pixel in the last corner, so the buffers are not blank even before the first draw.
    chip.light(63, 31);
    // The program has sixteen words, so 40 steps go round it two and a half times and the later
    // passes start from the state the earlier one left.
    for (unsigned i = 0; i < 40; ++i) {
        chip.step();
        // While the machine is in MegaChip the two buffers are not required to match; in the other
        // types they must after each step.
        ASSERT_TRUE(chip.getType() == Chip8Types::MCHIP8 || presentedEqualsDrawing(chip)) << "step " << i;
        // Changes the colours partway through the second pass, so the remaining steps check that
        // both buffers keep to the new theme.
        if (i == 20)
            chip.setColorTheme(ColorTheme::Red);
    }
}

} // namespace
