// Quirks: each behaviour under the presets where it differs, and a self-checking program that
// shows a check mark per quirk under every preset.
#include "core/FrameClock.h"
#include "core/Frequency.h"
#include "tests/core/CoreTestSupport.h"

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

TEST(Quirks, KeyWaitOnPressOrOnRelease)
{
    for (const QuirkCase& c : {QuirkCase{"brixo", 0}, QuirkCase{"modernChip8", 0}, QuirkCase{"originalChip8", 1}}) {
        SCOPED_TRACE(c.preset);
        PresetMachine chip(c.preset);
        chip.loadWords({0xF30A, 0x7401});
        chip.step();
        EXPECT_EQ(0x200u, chip.getPC()) << "no key yet";
        chip.setKey(6, true);
        chip.setKey(9, true);
        chip.step();
        if (!c.expected) {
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
        EXPECT_EQ(SCHIP8, chip.getType());
        EXPECT_EQ(128, chip.getWidth());
        chip.step();
        EXPECT_EQ(MCHIP8, chip.getType());
        chip.step();
        EXPECT_EQ(SCHIP8, chip.getType());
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
    custom.quirks.displayWait = true;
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
    for (const char* bad : {"", "Auto", "XO-CHIP", "brixo:", "brixo:1201", "brixo:130100010", "brixo:10010001x",
                            "brixo:100100011"}) {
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

// Runs seven checks (jump, wrap, shift, load/store, vF reset, display wait, FX1E), each leaving a
// result in V0 that it compares with the expected byte at TABLE + k; it draws a check mark or
// a cross at (8k, 0).
const uint16_t TABLE = 0x380, CHECK = 0x390, CROSS = 0x398, SCRATCH = 0x3A0, BYTE_FF = 0x3A8,
               PIXEL = 0x3A9, BLANK = 0x3AA;
const uint8_t CHECK_MARK[5] = {0x01, 0x02, 0x84, 0x48, 0x30};
const uint8_t CROSS_MARK[5] = {0x88, 0x50, 0x20, 0x50, 0x88};

std::vector<uint8_t> checkProgram(const uint8_t (&expected)[7])
{
    std::vector<uint16_t> code = {
        0x6004, 0x6208, 0xB20A, 0, 0, 0, 0, 0x6011, 0x1214, 0x6022, // jump: to 20E (V0) or 212 (V2)
    };
    auto mark = [&code](unsigned k) {
        for (uint16_t w : {uint16_t(0x8500), uint16_t(0xA000 | (TABLE + k)), uint16_t(0xF065),
                           uint16_t(0xA000 | CROSS), uint16_t(0x9050), uint16_t(0xA000 | CHECK),
                           uint16_t(0x6A00 | (8 * k)), uint16_t(0x6B00), uint16_t(0xDAB5)})
            code.push_back(w);
    };
    auto add = [&code](std::initializer_list<uint16_t> words) { code.insert(code.end(), words); };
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
    code.push_back(uint16_t(0x1000 | (0x200 + 2 * code.size())));

    std::vector<uint8_t> image;
    for (uint16_t w : code) {
        image.push_back(uint8_t(w >> 8));
        image.push_back(uint8_t(w));
    }
    EXPECT_LE(image.size(), size_t(TABLE - 0x200));
    image.resize(0x3B0 - 0x200, 0);
    std::copy(expected, expected + 7, image.begin() + (TABLE - 0x200));
    std::copy(CHECK_MARK, CHECK_MARK + 5, image.begin() + (CHECK - 0x200));
    std::copy(CROSS_MARK, CROSS_MARK + 5, image.begin() + (CROSS - 0x200));
    image[SCRATCH + 2 - 0x200] = 0xCC;
    image[BYTE_FF - 0x200] = 0xFF;
    image[PIXEL - 0x200] = 0x80;
    return image;
}

TEST(Quirks, CheckProgramShowsAllCheckMarksUnderEveryPreset)
{
    struct Expectation {
        const char* preset;
        uint8_t results[7]; // jump, wrap, shift, load/store, vF reset, display wait, FX1E
    };
    const Expectation expectations[] = {
        {"brixo", {0x11, 1, 2, 0xAA, 7, 1, 1}},
        {"originalChip8", {0x11, 0, 1, 0xCC, 0, 0, 5}},
        {"modernChip8", {0x11, 0, 1, 0xCC, 7, 1, 5}},
        {"chip48", {0x22, 0, 2, 0xBB, 7, 1, 5}},
        {"superchip1", {0x22, 0, 2, 0xBB, 7, 1, 5}},
        {"superchip", {0x22, 0, 2, 0xAA, 7, 1, 5}},
        {"megachip8", {0x22, 0, 2, 0xAA, 7, 1, 5}},
        {"xochip", {0x11, 1, 1, 0xCC, 7, 1, 5}},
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
        for (unsigned k = 0; k < 7; ++k) {
            std::string seen, wanted;
            for (unsigned r = 0; r < 5; ++r)
                for (unsigned b = 0; b < 8; ++b) {
                    seen += chip.screenPixel(8 * k + b, r) == fg ? '#' : '.';
                    wanted += (CHECK_MARK[r] >> (7 - b)) & 1 ? '#' : '.';
                }
            EXPECT_EQ(wanted, seen) << "check " << k;
        }
    }
}

} // namespace
