// Quirks: each behaviour under the presets where it differs, and a self-checking program that
// shows a check mark per quirk under every preset.
#include "core/FrameClock.h"
#include "core/Frequency.h"
#include "tests/core/CoreTestSupport.h"

using namespace brixo;

namespace {

// A machine under the quirks of a preset.
struct PresetMachine : TestMachine {
    explicit PresetMachine(const char* preset)
    {
        const QuirkPreset* p = findPreset(preset);
        EXPECT_NE(nullptr, p) << preset;
        if (p)
            setQuirks(p->quirks);
    }
};

struct QuirkCase {
    const char* preset;
    unsigned expected;
};

TEST(Quirks, ShiftTakesVXOrVY)
{
    const QuirkCase cases[] = {{"brixo", 2}, {"originalChip8", 1}, {"modernChip8", 1}, {"chip48", 2},
                               {"superchip", 2}};
    for (const QuirkCase& c : cases) {
        SCOPED_TRACE(c.preset);
        PresetMachine chip(c.preset);
        chip.loadWords({0x6105, 0x6203, 0x8126, 0x630A, 0x6481, 0x834E});
        chip.step(3);
        EXPECT_EQ(c.expected, chip.getV(1)); // 5 >> 1 or 3 >> 1
        EXPECT_EQ(1, chip.getV(0xF));
        chip.step(3);
        EXPECT_EQ(c.expected == 2 ? 0x14u : 0x02u, chip.getV(3)); // 0A << 1 or 81 << 1
        EXPECT_EQ(c.expected == 2 ? 0 : 1, chip.getV(0xF));
    }
}

TEST(Quirks, LoadStoreAdvanceOfI)
{
    const QuirkCase cases[] = {{"brixo", 0x300}, {"originalChip8", 0x303}, {"modernChip8", 0x303},
                               {"chip48", 0x302}, {"superchip1", 0x302}, {"superchip", 0x300},
                               {"megachip8", 0x300}};
    for (const QuirkCase& c : cases) {
        SCOPED_TRACE(c.preset);
        PresetMachine chip(c.preset);
        chip.loadWords({0x6007, 0x6108, 0x6209, 0xA300, 0xF255, 0xA300, 0xF265});
        chip.step(5);
        EXPECT_EQ(c.expected, chip.getI()) << "after FX55";
        EXPECT_EQ(9, chip.memory()[0x302]);
        chip.step(2);
        EXPECT_EQ(c.expected, chip.getI()) << "after FX65";
        EXPECT_EQ(8, chip.getV(1));
    }
}

TEST(Quirks, LogicInstructionsResetVF)
{
    const QuirkCase cases[] = {{"brixo", 7}, {"originalChip8", 0}, {"modernChip8", 7}, {"superchip", 7}};
    for (uint16_t op : {0x8121, 0x8122, 0x8123}) {
        for (const QuirkCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.preset << " " << std::hex << op);
            PresetMachine chip(c.preset);
            chip.loadWords({0x6F07, 0x610C, 0x620A, op});
            chip.step(4);
            EXPECT_EQ(c.expected, chip.getV(0xF));
        }
    }
    PresetMachine vip("originalChip8"); // VF as the target is cleared as well
    vip.loadWords({0x6F07, 0x6101, 0x8F11});
    vip.step(3);
    EXPECT_EQ(0, vip.getV(0xF));
}

TEST(Quirks, SpritesWrapOrClipAtTheEdges)
{
    struct EdgeCase {
        const char* preset;
        uint8_t x, y;
        bool wrapped; // the part past the edge shows at the opposite edge
    };
    const EdgeCase cases[] = {{"brixo", 60, 30, true}, {"originalChip8", 60, 30, false},
                              {"modernChip8", 60, 30, false}, {"superchip", 60, 30, false},
                              {"modernChip8", 64 + 60, 32 + 30, false}}; // the start wraps all the same
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.preset << " at " << int(c.x) << "," << int(c.y));
        PresetMachine chip(c.preset);
        chip.loadWords({0xA20A, 0xD013, 0x0000, 0x0000, 0x0000, 0xFFFF, 0xFF00});
        chip.setV(0, c.x);
        chip.setV(1, c.y);
        chip.step(2);
        const uint32_t fg = chip.colors().lit();
        EXPECT_EQ(fg, chip.screenPixel(63, 31));
        EXPECT_EQ(fg, chip.screenPixel(60, 30));
        EXPECT_EQ(c.wrapped, chip.screenPixel(0, 30) == fg);  // right edge
        EXPECT_EQ(c.wrapped, chip.screenPixel(3, 0) == fg);   // bottom edge (and corner)
        EXPECT_EQ(c.wrapped, chip.screenPixel(63, 0) == fg);
        EXPECT_NE(fg, chip.screenPixel(4, 30));
    }
}

TEST(Quirks, JumpWithV0OrVX)
{
    const QuirkCase cases[] = {{"brixo", 0x314}, {"originalChip8", 0x314}, {"chip48", 0x318},
                               {"superchip", 0x318}};
    for (const QuirkCase& c : cases) {
        SCOPED_TRACE(c.preset);
        PresetMachine chip(c.preset);
        chip.loadWords({0x6004, 0x6308, 0xB310});
        chip.step(3);
        EXPECT_EQ(c.expected, chip.getPC());
    }
}

TEST(Quirks, DisplayWaitHoldsTheMachineUntilTheNextTick)
{
    for (const QuirkCase& c : {QuirkCase{"brixo", 0}, QuirkCase{"originalChip8", 1}, QuirkCase{"modernChip8", 0}}) {
        SCOPED_TRACE(c.preset);
        PresetMachine chip(c.preset);
        chip.SetSyncClockToOriginal(true); // the host ticks
        chip.loadWords({0xD001, 0x7001, 0x7001});
        chip.step(3);
        EXPECT_EQ(c.expected ? 0 : 2, chip.getV(0));
        EXPECT_EQ(bool(c.expected), chip.waitingForTick());
        chip.tickTimers();
        EXPECT_FALSE(chip.waitingForTick());
        chip.step(2);
        EXPECT_EQ(2, chip.getV(0));
    }
    PresetMachine perInstruction("originalChip8"); // timers ticking per instruction end each wait
    perInstruction.loadWords({0xD001, 0x7001});
    perInstruction.step(2);
    EXPECT_EQ(1, perInstruction.getV(0));

    // The 60 Hz clock switched off while a sprite waits for its tick: the machine goes on.
    PresetMachine switched("originalChip8");
    switched.SetSyncClockToOriginal(true);
    switched.loadWords({0xD001, 0x7001});
    switched.step(1);
    ASSERT_TRUE(switched.waitingForTick());
    switched.SetSyncClockToOriginal(false);
    switched.step(1);
    EXPECT_EQ(1, switched.getV(0));
}

// The wait in low resolution only, in the interpreter's own loop (CHIP-8 and SCHIP sprites) and
// in the XO-Chip drawing, before and after the switch to high resolution (00FF) and back (00FE).
TEST(Quirks, DisplayWaitInLowResolutionOnly)
{
    const struct {
        const char* name;
        DisplayWait wait;
        bool xoChip;
        uint16_t mode; // run before the sprite: 00FF, 00FE, or 0 for none
        bool waits;
    } cases[] = {
        {"lores", DisplayWait::LowResolution, false, 0, true},
        {"lores after 00FE", DisplayWait::LowResolution, false, 0x00FE, true},
        {"hires", DisplayWait::LowResolution, false, 0x00FF, false},
        {"hires, always", DisplayWait::Always, false, 0x00FF, true},
        {"lores, never", DisplayWait::Off, false, 0, false},
        {"xo lores", DisplayWait::LowResolution, true, 0, true},
        {"xo hires", DisplayWait::LowResolution, true, 0x00FF, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine chip(withQuirk(&Quirks::displayWait, c.wait));
        chip.SetSyncClockToOriginal(true);
        chip.loadWords({c.mode ? c.mode : uint16_t(0x6200), 0xD001, 0x7001});
        if (c.xoChip)
            chip.startXoChip();
        chip.step(3);
        EXPECT_EQ(c.waits ? 0 : 1, chip.getV(0));
        EXPECT_EQ(c.waits, chip.waitingForTick());
    }
    EXPECT_EQ(DisplayWait::LowResolution, findPreset("superchip")->quirks.displayWait);
    EXPECT_EQ(DisplayWait::Off, findPreset("superchipModern")->quirks.displayWait);
}

// DXY0 in low resolution: 8 x 16 as SCHIP 1.1 drew it, or 16 x 16 as Octo and today's
// interpreters do; 16 x 16 in high resolution under both.
TEST(Quirks, SixteenBySixteenSpritesInLowResolution)
{
    const struct {
        const char* preset;
        uint16_t mode;
        unsigned width;
    } cases[] = {
        {"superchip", 0x00FE, 8}, {"superchipModern", 0x00FE, 16}, {"superchipModern", 0x6000, 16},
        {"brixo", 0x6000, 8},     {"superchip", 0x00FF, 16},       {"superchipModern", 0x00FF, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.preset << " " << std::hex << c.mode);
        PresetMachine chip(c.preset);
        std::vector<uint8_t> rows(32, 0xFF); // 16 rows of two bytes, all lit
        chip.loadWords({c.mode, 0xA208, 0xD000, 0x1206}, rows);
        chip.step(3);
        EXPECT_EQ(c.width, chip.getSpriteWidth());
        EXPECT_EQ(16, chip.getSpriteHeight());
        const uint32_t fg = chip.colors().lit();
        for (unsigned y : {0u, 15u}) {
            EXPECT_EQ(fg, chip.screenPixel(7, y));
            EXPECT_EQ(c.width == 16, chip.screenPixel(15, y) == fg) << "row " << y;
            EXPECT_NE(fg, chip.screenPixel(16, y));
        }
        EXPECT_NE(fg, chip.screenPixel(0, 16));
    }
}

TEST(Quirks, DisplayWaitEndsAFrameOfTheFrameClock)
{
    PresetMachine chip("originalChip8");
    chip.SetSyncClockToOriginal(true);
    chip.loadWords({0x600A, 0xF015, 0xD001, 0xF107, 0x1206}); // DT = 10, draw, V1 = DT, loop
    FrameClock clock(100);
    for (int i = 0; i < 4; ++i)
        clock.step(chip);
    EXPECT_EQ(9, chip.getV(1)); // the sprite ended the first frame
    for (int i = 0; i < 98; ++i)
        clock.step(chip);
    EXPECT_EQ(9, chip.getDelayTimer()); // the second frame is 100 instructions without a sprite
    clock.step(chip);
    EXPECT_EQ(8, chip.getDelayTimer());
}

// The frame clock's batches take the steps its single steps take: frames that end at a sprite
// under the display wait, and steps in which the machine waits for its tick.
TEST(Quirks, FrameClockBatchesMatchItsSingleSteps)
{
    PresetMachine single("originalChip8"), batched("originalChip8");
    FrameClock singleClock(7), batchedClock(7);
    for (PresetMachine* chip : {&single, &batched}) {
        chip->seedRandom(7); // the states compared hold the random generator too
        chip->SetSyncClockToOriginal(true);
        chip->loadWords({0x603C, 0xF015, 0xF018, 0x7101, 0xD011, 0x7201, 0x3205, 0x1206, 0xF307, 0x1200});
    }
    for (unsigned chunk : {1u, 3u, 7u, 13u, 2u, 40u, 5u, 100u}) {
        for (unsigned i = 0; i < chunk; ++i)
            singleClock.step(single);
        EXPECT_EQ(chunk, batchedClock.run(batched, chunk));
        std::vector<uint8_t> a, b;
        single.captureState(a);
        batched.captureState(b);
        ASSERT_EQ(a, b) << "after a chunk of " << chunk;
    }
}

TEST(Quirks, KeyWaitEndsOnReleaseUnderEveryPresetButBrixos)
{
    for (const QuirkPreset& p : quirkPresets()) {
        SCOPED_TRACE(p.id);
        const bool onPress = &p == &defaultPreset();
        PresetMachine chip(p.id);
        chip.loadWords({0xF30A, 0x7401});
        chip.step();
        EXPECT_EQ(0x200u, chip.getPC()) << "no key yet";
        chip.setKey(6, true);
        chip.setKey(9, true);
        chip.step();
        if (onPress) {
            EXPECT_EQ(6, chip.getV(3));
            continue;
        }
        EXPECT_EQ(0x200u, chip.getPC()) << "held";
        chip.setKey(6, false); // the key that was pressed first is let go; 9 is still down
        chip.step();
        EXPECT_EQ(6, chip.getV(3));
        EXPECT_EQ(0x202u, chip.getPC());
    }
}

TEST(Quirks, IndexAdditionFlag)
{
    const QuirkCase cases[] = {{"brixo", 1}, {"originalChip8", 5}, {"modernChip8", 5}, {"superchip", 5}};
    for (const QuirkCase& c : cases) {
        SCOPED_TRACE(c.preset);
        PresetMachine chip(c.preset);
        chip.loadWords({0x6F05, 0xAFFF, 0x6002, 0xF01E});
        chip.step(4);
        EXPECT_EQ(c.expected, chip.getV(0xF));
        EXPECT_EQ(1u, chip.getI());
    }
}

TEST(Quirks, ModeSwitchesWorkUnderEveryPreset)
{
    for (const QuirkPreset& p : quirkPresets()) {
        SCOPED_TRACE(p.id);
        TestMachine chip;
        chip.setQuirks(p.quirks);
        chip.loadWords({0x00FF, 0x0010, 0x00FE});
        chip.step();
        EXPECT_EQ(Chip8Types::SCHIP8, chip.getType());
        EXPECT_EQ(128, chip.getWidth());
        chip.step();
        EXPECT_EQ(Chip8Types::MCHIP8, chip.getType());
        chip.step();
        EXPECT_EQ(Chip8Types::SCHIP8, chip.getType());
        EXPECT_EQ(64, chip.getWidth());
    }
}

TEST(Quirks, PresetsKeepTheirQuirksAcrossLoads)
{
    TestMachine chip;
    chip.setQuirks(findPreset("chip48")->quirks);
    chip.loadWords({0x00E0});
    chip.reset();
    EXPECT_EQ(findPreset("chip48")->quirks, chip.getQuirks());
    EXPECT_EQ("brixo", std::string(defaultPreset().id));
    EXPECT_EQ(Quirks(), defaultPreset().quirks);
    EXPECT_EQ(findPreset("originalChip8"), findPreset("hybridVIP"));
    EXPECT_EQ(nullptr, findPreset("octo"));
    EXPECT_TRUE(runsAsXoChip(findPreset("xochip")));
    EXPECT_FALSE(runsAsXoChip(findPreset("superchip")));
}

TEST(Quirks, StoredChoiceReadsBackAndDamagedTextIsAutomatic)
{
    CompatibilityChoice custom;
    custom.automatic = false;
    custom.preset = findPreset("chip48");
    custom.quirks = custom.preset->quirks;
    custom.quirks.displayWait = DisplayWait::LowResolution;
    custom.quirks.loadStore = LoadStoreIndex::AddX1;
    custom.custom = true;
    CompatibilityChoice plain;
    plain.automatic = false;
    plain.preset = findPreset("superchip");
    for (const CompatibilityChoice& c : {CompatibilityChoice(), plain, custom}) {
        const std::string text = formatCompatibilityChoice(c);
        CompatibilityChoice back;
        ASSERT_TRUE(parseCompatibilityChoice(text, back)) << text;
        EXPECT_EQ(c.automatic, back.automatic) << text;
        EXPECT_EQ(c.preset, back.preset) << text;
        EXPECT_EQ(c.custom, back.custom) << text;
        if (c.custom) {
            EXPECT_EQ(c.quirks, back.quirks) << text;
        }
    }
    EXPECT_EQ("superchip", formatCompatibilityChoice(plain));
    // A text of the older form (eight quirks and a spare 0) reads; the later quirks keep the
    // preset's settings.
    CompatibilityChoice old;
    ASSERT_TRUE(parseCompatibilityChoice("superchip:100010100", old));
    Quirks expected = findPreset("superchip")->quirks;
    expected.displayWait = DisplayWait::Off;
    EXPECT_TRUE(old.custom);
    EXPECT_EQ(expected, old.quirks);
    EXPECT_TRUE(old.quirks.halfPixelScrolls);
    for (const char* bad : {"", "Auto", "XO-CHIP", "brixo:", "brixo:1201", "brixo:130100010", "brixo:10010001x",
                            "brixo:100130010", "brixo:1001000120", "brixo:10010001000"}) {
        CompatibilityChoice c;
        c.automatic = false;
        EXPECT_FALSE(parseCompatibilityChoice(bad, c)) << bad;
        EXPECT_TRUE(c.automatic) << bad;
    }
}

TEST(Quirks, TickrateChoosesTheNearestSpeedStep)
{
    // The steps run at 44, 88, 440, 1760, 3520, 7040, 14080, 28160, 56320 and 450560 Hz.
    const struct {
        unsigned tickrate;
        int step;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {7, 2}, {15, 2}, {20, 3}, {30, 3}, {100, 5}, {500, 7}, {1000, 8}, {100000, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(c.step, nearestSpeedStep(c.tickrate)) << c.tickrate;
}

// --- The self-checking program -----------------------------------------------------------------

// Runs nine checks (jump, wrap, shift, load/store, vF reset, display wait, FX1E, low-resolution
// scroll, low-resolution DXY0), each leaving a result in V0 that it compares with the expected
// byte at TABLE + k; it draws a check mark or a cross at (8k, 0), the ninth at (0, 8).
constexpr unsigned CHECKS = 9;
const uint16_t TABLE = 0x380, CHECK = 0x390, CROSS = 0x398, SCRATCH = 0x3A0, BYTE_FF = 0x3A8,
               PIXEL = 0x3A9, BLANK = 0x3AA, SPRITE16 = 0x3B0, END = 0x3D0;
const uint8_t CHECK_MARK[5] = {0x01, 0x02, 0x84, 0x48, 0x30};
const uint8_t CROSS_MARK[5] = {0x88, 0x50, 0x20, 0x50, 0x88};

std::vector<uint8_t> checkProgram(const uint8_t (&expected)[CHECKS])
{
    std::vector<uint16_t> code = {
        0x6004, 0x6208, 0xB20A, 0, 0, 0, 0, 0x6011, 0x1214, 0x6022, // jump: to 20E (V0) or 212 (V2)
    };
    auto mark = [&code](unsigned k) {
        for (uint16_t w : {uint16_t(0x8500), uint16_t(0xA000 | (TABLE + k)), uint16_t(0xF065),
                           uint16_t(0xA000 | CROSS), uint16_t(0x9050), uint16_t(0xA000 | CHECK),
                           uint16_t(0x6A00 | (8 * (k % 8))), uint16_t(0x6B00 | (8 * (k / 8))), uint16_t(0xDAB5)})
            code.push_back(w);
    };
    auto add = [&code](std::initializer_list<uint16_t> words) { code.insert(code.end(), words); };
    // low-resolution scroll, first as it moves the whole picture: a pixel at x = 16 moved right
    // collides with one at x = 20 only if it moved 4 pixels; the result waits in V7
    add({0xA000 | PIXEL, 0x6A10, 0x6B10, 0xDAB1, 0x00FB, 0x6A14, 0xDAB1, 0x87F0, 0x00E0});
    mark(0);
    // wrap: a row of 8 at x = 60 and a pixel at x = 0 collide only when the row wraps
    add({0xA000 | BYTE_FF, 0x6A3C, 0x6B14, 0xDAB1, 0xA000 | PIXEL, 0x6A00, 0xDAB1, 0x80F0, 0xDAB1,
         0xA000 | BYTE_FF, 0x6A3C, 0xDAB1});
    mark(1);
    add({0x6005, 0x6103, 0x8016}); // shift
    mark(2);
    add({0x60AA, 0x61BB, 0xA000 | SCRATCH, 0xF155, 0xF065}); // what I points at after FX55
    mark(3);
    add({0x6F07, 0x6001, 0x6101, 0x8011, 0x80F0}); // vF reset
    mark(4);
    add({0x6101, 0xF115, 0xA000 | BLANK, 0x6A00, 0x6B1E, 0xDAB1, 0xF007}); // display wait
    mark(5);
    add({0x6F05, 0xAFFF, 0x6001, 0xF01E, 0x80F0}); // FX1E flag
    mark(6);
    add({0x8070}); // the scroll's result
    mark(7);
    // DXY0 at x = 40 whose second byte column is lit collides with a pixel at x = 48 only if it
    // is 16 wide
    add({0xA000 | SPRITE16, 0x6A28, 0x6B18, 0xDAB0, 0xA000 | PIXEL, 0x6A30, 0xDAB1, 0x80F0});
    mark(8);
    code.push_back(uint16_t(0x1000 | (0x200 + 2 * code.size())));

    std::vector<uint8_t> image;
    for (uint16_t w : code) {
        image.push_back(uint8_t(w >> 8));
        image.push_back(uint8_t(w));
    }
    EXPECT_LE(image.size(), size_t(TABLE - 0x200));
    image.resize(END - 0x200, 0);
    std::copy(expected, expected + CHECKS, image.begin() + (TABLE - 0x200));
    std::copy(CHECK_MARK, CHECK_MARK + 5, image.begin() + (CHECK - 0x200));
    std::copy(CROSS_MARK, CROSS_MARK + 5, image.begin() + (CROSS - 0x200));
    image[SCRATCH + 2 - 0x200] = 0xCC;
    image[BYTE_FF - 0x200] = 0xFF;
    image[PIXEL - 0x200] = 0x80;
    image[SPRITE16 + 1 - 0x200] = 0xFF; // the right half of the first row
    return image;
}

TEST(Quirks, CheckProgramShowsAllCheckMarksUnderEveryPreset)
{
    struct Expectation {
        const char* preset;
        // jump, wrap, shift, load/store, vF reset, display wait, FX1E, whole-pixel scroll, DXY0 16 wide
        uint8_t results[CHECKS];
    };
    const Expectation expectations[] = {
        {"brixo", {0x11, 1, 2, 0xAA, 7, 1, 1, 1, 0}},
        {"originalChip8", {0x11, 0, 1, 0xCC, 0, 0, 5, 1, 0}},
        {"modernChip8", {0x11, 0, 1, 0xCC, 7, 1, 5, 1, 0}},
        {"chip48", {0x22, 0, 2, 0xBB, 7, 1, 5, 1, 0}},
        {"superchip1", {0x22, 0, 2, 0xBB, 7, 1, 5, 1, 0}},
        {"superchip", {0x22, 0, 2, 0xAA, 7, 0, 5, 0, 0}}, // waits, and scrolls half pixels, in low resolution
        {"superchipModern", {0x22, 0, 2, 0xAA, 7, 1, 5, 1, 1}},
        {"megachip8", {0x22, 0, 2, 0xAA, 7, 1, 5, 0, 0}},
        {"xochip", {0x11, 1, 1, 0xCC, 7, 1, 5, 1, 1}},
    };
    ASSERT_EQ(quirkPresets().size(), std::size(expectations));
    for (const Expectation& e : expectations) {
        SCOPED_TRACE(e.preset);
        PresetMachine chip(e.preset);
        chip.SetSyncClockToOriginal(true);
        const std::vector<uint8_t> image = checkProgram(e.results);
        chip.load(reinterpret_cast<const char*>(image.data()), unsigned(image.size()));
        FrameClock clock(1000);
        for (int i = 0; i < 400; ++i)
            clock.step(chip);
        const uint32_t fg = chip.colors().lit();
        for (unsigned k = 0; k < CHECKS; ++k) {
            std::string seen, wanted;
            for (unsigned r = 0; r < 5; ++r)
                for (unsigned b = 0; b < 8; ++b) {
                    seen += chip.screenPixel(8 * (k % 8) + b, 8 * (k / 8) + r) == fg ? '#' : '.';
                    wanted += (CHECK_MARK[r] >> (7 - b)) & 1 ? '#' : '.';
                }
            EXPECT_EQ(wanted, seen) << "check " << k;
        }
    }
}

} // namespace
