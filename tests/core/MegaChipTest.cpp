// MegaChip: colour blending, palette, sprites, collision, presenting, scrolling and screen alpha.
#include "core/ColorBlend.h"
#include "tests/core/CoreTestSupport.h"

using namespace brixo;

namespace {

const uint32_t BLACK = 0x000000FFu;

TEST(ColorBlend, ChannelArithmetic)
{
    EXPECT_EQ(0x3FBF00FFu, BlendAlpha(0xFF000000u, 0x00FF0000u, 0.25f));
    EXPECT_EQ(0x7F7F7FFFu, BlendAlpha(0xFFFFFFFFu, 0x000000FFu, 0.5f));
    EXPECT_EQ(0xBF3F00FFu, BlendAlpha(0xFF000000u, 0x00FF0000u, 0.75f));
    EXPECT_EQ(0xFFFF00FFu, BlendAdd(0x80FF0000u, 0x90010000u, 0.0f));
    EXPECT_EQ(0x30507FFFu, BlendAdd(0x10203000u, 0x20304F00u, 0.9f));
    EXPECT_EQ(0x804000FFu, BlendMul(0xFF8000FFu, 0x80808080u));
    EXPECT_EQ(0x804020FFu, getColorAlpha(0xFF804080u, 128 / 255.0f));
    EXPECT_EQ(0x000000FFu, getColorAlpha(0xFFFFFF00u, 0.0f));
}

// The sprite blends use the table form: it must give BlendAlpha's result for every pair of
// channel values (each channel position gets other values, so a mixed-up channel shows too).
TEST(ColorBlend, TableAlphaBlendMatchesBlendAlphaEverywhere)
{
    for (float factor : {0.25f, 0.5f, 0.75f}) {
        const AlphaBlend blend(factor);
        for (unsigned a = 0; a < 256; ++a)
            for (unsigned b = 0; b < 256; ++b) {
                const unsigned ca = (a << 24) | (((a * 7) & 0xFF) << 16) | ((255 - a) << 8) | 0x80u;
                const unsigned cb = (b << 24) | ((255 - b) << 16) | (((b * 13) & 0xFF) << 8) | 0x11u;
                ASSERT_EQ(BlendAlpha(ca, cb, factor), blend(ca, cb)) << factor << " " << a << " " << b;
            }
    }
}

// A MegaChip machine running a program that starts at 0x202 (after the 0010 switch).
class MegaChip : public ::testing::Test {
protected:
    void start(std::vector<uint16_t> program, const std::vector<uint8_t>& data = {})
    {
        program.insert(program.begin(), 0x0010);
        chip.loadWords(program, data);
        chip.step();
        ASSERT_EQ(Chip8Types::MCHIP8, chip.getType());
    }
    // Writes a sprite of palette indices at 0x1000 and points I at it.
    void sprite(const std::vector<uint8_t>& indices)
    {
        for (size_t i = 0; i < indices.size(); ++i)
            chip.memory()[0x1000 + i] = indices[i];
        chip.setI(0x1000);
    }
    void gfxAt(unsigned x, unsigned y, uint32_t color)
    {
        chip.setMegaPixel(x, y, color);
    }
    TestMachine chip;
};

TEST_F(MegaChip, TypeSwitches)
{
    start({0x00FF, 0x00FE, 0x0010, 0x00FE, 0x0011});
    EXPECT_EQ(256, chip.getWidth());
    EXPECT_EQ(192, chip.getHeight());
    EXPECT_FALSE(chip.getExtendedMode());
    chip.step(); // 00FF in MegaChip stays MegaChip
    EXPECT_EQ(Chip8Types::MCHIP8, chip.getType());
    chip.step(); // 00FE: SCHIP 64x32
    EXPECT_EQ(Chip8Types::SCHIP8, chip.getType());
    EXPECT_EQ(64, chip.getWidth());
    chip.step(); // 0010 from SCHIP
    EXPECT_EQ(Chip8Types::MCHIP8, chip.getType());
    EXPECT_EQ(256, chip.getWidth());
    chip.step(2);
    EXPECT_EQ(Chip8Types::MCHIP8, chip.getType());
    EXPECT_TRUE(chip.getExtendedMode());
}

TEST_F(MegaChip, LongIndexLoadAndItsTraceLine)
{
    start({0x0112, 0x3456, 0x6001});
    chip.step();
    EXPECT_EQ(0x123456u, chip.getI());
    EXPECT_EQ(0x206u, chip.getPC());
    chip.step();
    EXPECT_EQ("Trace -29: 0200: 0010\nTrace -28: 0202: 0112\nTrace -27: 0202: LDI I, 0012 3456\n"
              "Trace -26: 0206: 6001\n",
              captured([&] { chip.printBacktrace(); }));
}

TEST_F(MegaChip, SpriteAttributes)
{
    start({0x0310, 0x0420, 0x0803, 0x0806, 0x0815, 0x0945});
    chip.step(3);
    EXPECT_EQ(0x10, chip.getSpriteWidth());
    EXPECT_EQ(0x20, chip.getSpriteHeight());
    EXPECT_EQ(Chip8BlendModes::BLEND_ALPHA_75, chip.getSpriteBlendMode());
    chip.step();
    EXPECT_EQ(Chip8BlendModes::BLEND_NORMAL, chip.getSpriteBlendMode()); // 6 is no mode
    chip.step();
    EXPECT_EQ(Chip8BlendModes::BLEND_MUL, chip.getSpriteBlendMode()); // only N counts
    chip.step();
    EXPECT_EQ(0x45, chip.getCollisionColorIndex());
}

TEST_F(MegaChip, PaletteLoadReadsAlphaRedGreenBlue)
{
    std::vector<uint8_t> colours;
    for (unsigned i = 0; i < 256; ++i)
        for (uint8_t b : {uint8_t(0x80), uint8_t(i), uint8_t(i ^ 0xFF), uint8_t(0x11)})
            colours.push_back(b);
    start({0xA20A, 0x0201, 0xA20A, 0x02FF}, colours); // colours at 0x20A
    chip.setPalette(0, 0x12345678u);
    chip.setPalette(3, 0x12345678u);
    chip.step(2);
    EXPECT_EQ(0u, chip.getPaletteEntry(0));
    EXPECT_EQ(0x00FF1180u, chip.getPaletteEntry(1));
    EXPECT_EQ(0x01FE1180u, chip.getPaletteEntry(2));
    EXPECT_EQ(0x12345678u, chip.getPaletteEntry(3));
    chip.step(2); // 256 colours: entries 1..255 from the first 255
    for (unsigned i = 1; i < 256; ++i)
        ASSERT_EQ(((i - 1) << 24) | (((i - 1) ^ 0xFF) << 16) | 0x1180u, chip.getPaletteEntry(static_cast<unsigned char>(i)));
}

TEST_F(MegaChip, TransparentAndTranslucentColours)
{
    start({0x0302, 0x0401, 0xD000});
    sprite({1, 2});
    chip.setPalette(1, 0x00000080u); // black: never drawn, whatever the alpha
    chip.setPalette(2, 0xFF000080u); // half alpha: scaled, then opaque
    gfxAt(0, 0, 0x11223344u);
    chip.step(3);
    EXPECT_EQ(0x11223344u, chip.gfxPixel(0, 0));
    EXPECT_EQ(0x800000FFu, chip.gfxPixel(1, 0));
}

TEST_F(MegaChip, BlendModesCombineWithThePixelUnder)
{
    const uint32_t under = 0x4080C0FFu, colour = 0xC0804000u | 0xFF;
    const uint32_t expected[6] = {colour, BlendAlpha(colour, under, 0.25f), BlendAlpha(colour, under, 0.5f),
                                  BlendAlpha(colour, under, 0.75f), BlendAdd(colour, under, 0), BlendMul(colour, under)};
    for (uint16_t mode = 0; mode < 6; ++mode) {
        SCOPED_TRACE(mode);
        start({0x0301, 0x0401, static_cast<uint16_t>(0x0800 | mode), 0xD000});
        sprite({7});
        chip.setPalette(7, colour);
        gfxAt(0, 0, under);
        chip.step(3);
        EXPECT_EQ(expected[mode], chip.getMegaColor(0, 0, 0, 0));
        chip.step();
        EXPECT_EQ(expected[mode], chip.gfxPixel(0, 0));
    }
}

TEST_F(MegaChip, CollisionIsTheConfiguredColourUnderADrawnPixel)
{
    start({0x0302, 0x0401, 0x0905, 0xD000, 0xD000, 0x0901, 0xD000});
    sprite({1, 0});
    chip.setPalette(1, 0x00FF00FFu);
    chip.setPalette(5, 0x00FF00FFu);
    chip.step(4); // over the background
    EXPECT_EQ(0, chip.getV(0xF));
    chip.step(); // pixel 0 is now the collision colour
    EXPECT_EQ(1, chip.getV(0xF));
    chip.setPalette(1, 0x0000FFFFu);
    gfxAt(1, 0, 0x0000FFFFu); // a transparent sprite pixel keeps its colour, and that counts
    gfxAt(0, 0, BLACK);
    chip.step(2);
    EXPECT_EQ(1, chip.getV(0xF));
    EXPECT_EQ(0x0000FFFFu, chip.gfxPixel(1, 0));
}

TEST_F(MegaChip, WidthNotAMultipleOfEightDrawsWholeGroupsOnly)
{
    start({0x030C, 0x0401, 0xD000});
    sprite(std::vector<uint8_t>(12, 1));
    chip.setPalette(1, 0xFFFFFFFFu);
    chip.step(3);
    for (unsigned x = 0; x < 8; ++x)
        EXPECT_EQ(0xFFFFFFFFu, chip.gfxPixel(x, 0)) << x;
    for (unsigned x = 8; x < 12; ++x)
        EXPECT_EQ(BLACK, chip.gfxPixel(x, 0)) << x;
}

TEST_F(MegaChip, PixelsBelowTheScreenAreNeitherDrawnNorCounted)
{
    // rows 0..1 of the sprite (on screen) are transparent, rows 2..3 fall below row 191
    start({0x0302, 0x0404, 0x0905, 0x6000, 0x61BE, 0xD010});
    sprite({0, 0, 0, 0, 1, 1, 1, 1});
    chip.setPalette(1, 0xFF0000FFu);
    chip.setPalette(5, BLACK); // the background counts as a collision
    const std::string out = captured([&] { chip.step(6); });
    EXPECT_EQ("", out);
    EXPECT_EQ(0, chip.getV(0xF));
    EXPECT_EQ(BLACK, chip.gfxPixel(0, 0));
    EXPECT_EQ(BLACK, chip.gfxPixel(1, 0));
    // and a sprite crossing the right edge wraps to column 0 on its own row
    chip.loadWords({0x0010, 0x0302, 0x0401, 0x60FF, 0x6105, 0xD010});
    sprite({1, 1});
    chip.step(6);
    EXPECT_EQ(0xFF0000FFu, chip.gfxPixel(255, 5));
    EXPECT_EQ(0xFF0000FFu, chip.gfxPixel(0, 5));
}

TEST_F(MegaChip, ClearPresentsTheFrameThenClears)
{
    start({0x0301, 0x0401, 0xD000, 0x00E0, 0x0AE0});
    sprite({1});
    chip.setPalette(1, 0xFF0000FFu);
    chip.step(3);
    EXPECT_EQ(0xFF0000FFu, chip.gfxPixel(0, 0));
    EXPECT_EQ(BLACK, chip.screenPixel(0, 0)); // nothing is presented after each instruction
    chip.step();
    EXPECT_EQ(0xFF0000FFu, chip.screenPixel(0, 0));
    EXPECT_EQ(BLACK, chip.gfxPixel(0, 0));
    // 0AE0: unknown MegaChip instruction, then the SCHIP clear
    gfxAt(3, 3, 0x00FF00FFu);
    const std::string out = chip.stepCaptured();
    EXPECT_NE(std::string::npos, out.find("Unknown MEGA opcode: 0AE0 (0A) at address 020A.\n"));
    EXPECT_EQ(out.size() - out.find("Unknown MEGA"), std::string("Unknown MEGA opcode: 0AE0 (0A) at address 020A.\n").size());
    EXPECT_EQ(0x00FF00FFu, chip.screenPixel(3, 3));
    EXPECT_EQ(BLACK, chip.gfxPixel(3, 3));
}

TEST_F(MegaChip, ScrollMovesThePresentedPictureAndFillsFromTheDrawing)
{
    start({0x00FB});
    // presented row 0: x=0 red, x=1 black, x=2 already filled (alpha FE), x=3 green
    gfxAt(0, 0, 0xFF0000FFu);
    gfxAt(1, 0, BLACK);
    gfxAt(2, 0, 0x0000FFFEu);
    gfxAt(3, 0, 0x00FF0080u);
    chip.flip();
    for (unsigned x = 0; x < 8; ++x) // the frame being drawn
        gfxAt(x, 0, 0x10203040u + x);
    const std::vector<uint8_t> drawing = chip.screenRgba(true);
    chip.step();
    auto fill = [](unsigned x) { return ((0x10203040u + x) & 0xFFFFFF00u) | 0xFEu; };
    for (unsigned x = 0; x < 4; ++x) // scrolled in
        EXPECT_EQ(fill(x), chip.screenPixel(x, 0)) << x;
    EXPECT_EQ(0xFF0000FFu, chip.screenPixel(4, 0));
    EXPECT_EQ(fill(5), chip.screenPixel(5, 0)); // black source
    EXPECT_EQ(fill(6), chip.screenPixel(6, 0)); // source filled by an earlier scroll
    EXPECT_EQ(0x00FF0080u, chip.screenPixel(7, 0));
    EXPECT_EQ(drawing, chip.screenRgba(true)); // drawing untouched
}

TEST_F(MegaChip, VerticalScrollsMoveWholeRows)
{
    start({0x00C2, 0x00B1});
    gfxAt(9, 0, 0xFF0000FFu);
    gfxAt(9, 191, 0x00FF00FFu);
    chip.flip();
    chip.clearGfx();
    chip.step();
    EXPECT_EQ(0xFF0000FFu, chip.screenPixel(9, 2));
    EXPECT_EQ(0x000000FEu, chip.screenPixel(9, 0));
    EXPECT_EQ("TO TEST Scroll Up - 00B1\n", chip.stepCaptured());
    EXPECT_EQ(0xFF0000FFu, chip.screenPixel(9, 1));
    EXPECT_EQ(0x000000FEu, chip.screenPixel(9, 191));
}

TEST_F(MegaChip, ScreenAlphaBlendsTheDrawingIntoThePresentedPicture)
{
    start({0x0580, 0x0500, 0x05FF});
    gfxAt(0, 0, 0x00FF0080u); // presented: translucent green
    gfxAt(1, 0, 0x804020FFu);
    chip.flip();
    gfxAt(0, 0, 0xFF0000FFu);
    gfxAt(1, 0, 0x000000FFu);
    EXPECT_EQ("TODO: ScreenAlpha - 0580\n", chip.stepCaptured());
    const float alpha = 0x80 / 255.0f;
    EXPECT_EQ(BlendAlpha(0xFF0000FFu, getColorAlpha(0x00FF0080u, 0x80 / 255.0f), alpha), chip.screenPixel(0, 0));
    EXPECT_EQ(BlendAlpha(0x000000FFu, 0x804020FFu, alpha), chip.screenPixel(1, 0));
    EXPECT_EQ(0xFF0000FFu, chip.gfxPixel(0, 0));
    const std::vector<uint8_t> presented = chip.screenRgba();
    EXPECT_EQ("TODO: ScreenAlpha - 0500\nTODO: ScreenAlpha - 05FF\n", chip.stepCaptured(2));
    EXPECT_EQ(presented, chip.screenRgba()); // 0 and 1 change nothing
}

} // namespace
