// Batches of instructions (run(n)) against the same program run one instruction at a time:
// random programs of every kind of instruction, on every machine type, with the 60 Hz clock on
// and off, keys and timer ticks between batches. After every batch the saved state (memory,
// registers, timers, stack, both pictures...), the messages printed and the sound report must
// be those of the single steps.
#include <cstdio>
#include <random>
#include <string>

#include "CoreTestSupport.h"

using namespace brixo;

namespace {

// A random instruction; I stays on data at 0x300 mostly, and jumps and calls stay in the program.
uint16_t randomInstruction(std::mt19937& rng)
{
    auto pick = [&](unsigned n) { return unsigned(rng() % n); };
    const unsigned x = pick(16), y = pick(16), nn = pick(256);
    switch (pick(34)) {
    case 0: return 0x00E0;
    case 1: return 0x00EE;
    case 2: return uint16_t(0x00C0 | pick(16));
    case 3: return pick(2) ? 0x00FB : 0x00FC;
    case 4: return pick(2) ? 0x00FE : 0x00FF;
    case 5: return uint16_t(0x1200 | pick(0x100) * 2);
    case 6: return uint16_t(0x2200 | pick(0x100) * 2);
    case 7: return uint16_t(0x3000 | x << 8 | nn);
    case 8: return uint16_t(0x4000 | x << 8 | nn);
    case 9: return uint16_t(0x5000 | x << 8 | y << 4 | pick(4));
    case 10: case 11: return uint16_t(0x6000 | x << 8 | nn);
    case 12: return uint16_t(0x7000 | x << 8 | nn);
    case 13: case 14: case 15: return uint16_t(0x8000 | x << 8 | y << 4 | pick(16));
    case 16: return uint16_t(0x9000 | x << 8 | y << 4);
    case 17: case 18: return uint16_t(0xA300 | pick(0x100));
    case 19: return pick(16) == 0 ? 0xAFFE : uint16_t(0xA000 | pick(0x1000));
    case 20: return uint16_t(0xB200 | pick(0x80));
    case 21: return uint16_t(0xC000 | x << 8 | nn);
    case 22: case 23: case 24: case 25: return uint16_t(0xD000 | pick(4) << 8 | pick(4) << 4 | pick(16));
    case 26: return uint16_t(0xE09E | x << 8 | (pick(2) ? 0 : 0x3));
    default: {
        const uint8_t ops[] = {0x07, 0x0A, 0x15, 0x18, 0x1E, 0x29, 0x30, 0x33, 0x55, 0x65, 0x75, 0x85, 0x02, 0x3A, 0x01};
        return uint16_t(0xF000 | x << 8 | ops[pick(sizeof ops)]);
    }
    }
}

// Every register set, then random instructions in an endless loop, then data.
std::vector<uint16_t> randomProgram(std::mt19937& rng)
{
    std::vector<uint16_t> words;
    for (unsigned x = 0; x < 16; ++x)
        words.push_back(uint16_t(0x6000 | x << 8 | (rng() % 256)));
    while (words.size() < 0x7F)
        words.push_back(randomInstruction(rng));
    words.push_back(0x1220); // 0x2FE: again, after the registers
    for (int i = 0; i < 0x80; ++i) // 0x300: data
        words.push_back(uint16_t(rng()));
    return words;
}

struct Machine {
    TestMachine chip;
    std::FILE* messages = std::tmpfile();

    Machine() { chip.setMessageOutput(messages); }
    ~Machine() { std::fclose(messages); }

    std::string printed()
    {
        std::fflush(messages);
        std::string text(static_cast<size_t>(std::ftell(messages)), '\0');
        std::rewind(messages);
        text.resize(std::fread(&text[0], 1, text.size(), messages));
        std::rewind(messages);
        return text;
    }
    std::vector<uint8_t> state()
    {
        std::vector<uint8_t> s;
        chip.captureState(s);
        return s;
    }
};

struct Case {
    const char* name;
    Chip8Types type;
    bool extended;
    bool sync;
};

class RunBatch : public testing::TestWithParam<Case> {};

TEST_P(RunBatch, MatchesSingleSteps)
{
    const Case& c = GetParam();
    std::mt19937 rng(99);
    for (int program = 0; program < 10; ++program) {
        const std::vector<uint16_t> words = randomProgram(rng);
        Machine batched, single;
        Quirks q;
        q.shiftVX = rng() % 2;
        q.loadStore = static_cast<LoadStoreIndex>(rng() % 3);
        q.vfReset = rng() % 2;
        q.wrapSprites = rng() % 2;
        q.jumpVX = rng() % 2;
        q.displayWait = static_cast<DisplayWait>(rng() % 3);
        q.keyWaitRelease = rng() % 2;
        q.indexOverflowFlag = rng() % 2;
        q.wideLowResSprites = rng() % 2;
        q.halfPixelScrolls = rng() % 2;
        batched.chip.setQuirks(q);
        batched.chip.loadWords(words);
        batched.chip.SetSyncClockToOriginal(c.sync);
        if (c.type == Chip8Types::XOCHIP)
            batched.chip.startXoChip();
        else
            batched.chip.ChangeMachineType(c.type, c.extended);
        // The other machine starts from the same state, random number generator included.
        const std::vector<uint8_t> start = batched.state();
        std::string error;
        ASSERT_TRUE(single.chip.restoreState(start.data(), start.size(), error)) << error;
        single.chip.SetSyncClockToOriginal(c.sync);
        for (int batch = 0; batch < 60; ++batch) {
            const unsigned limit = 1 + rng() % 40;
            const Chip8::RunReport report = batched.chip.run(limit);
            ASSERT_LE(report.steps, limit);
            bool soundOn = false;
            for (unsigned i = 0; i < report.steps; ++i) {
                ASSERT_EQ(1u, single.chip.run(1).steps) << c.name << " program " << program << " batch " << batch;
                soundOn |= single.chip.getSoundTimer() != 0;
            }
            if (report.steps < limit) { // it stopped early where a single step would not go on alike
                EXPECT_TRUE(batched.chip.waitingForTick() || batched.chip.getType() != c.type || !batched.chip.loaded());
            }
            const std::string where = std::string(c.name) + " program " + std::to_string(program) + " batch " +
                                      std::to_string(batch);
            ASSERT_EQ(single.state(), batched.state()) << where;
            ASSERT_EQ(single.printed(), batched.printed()) << where;
            ASSERT_EQ(soundOn, report.soundTimerOn) << where;
            ASSERT_EQ(single.chip.waitingForTick(), batched.chip.waitingForTick()) << where;

            // Between batches: a key changes, and with the 60 Hz clock, the timers tick.
            const unsigned char key = rng() % 16;
            const bool down = rng() % 2;
            for (Machine* m : {&batched, &single}) {
                m->chip.setKey(key, down);
                if (c.sync)
                    m->chip.tickTimers();
            }
            if (batched.chip.getType() != c.type)
                break; // the program left its machine: no batch runs across a type change
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Types, RunBatch,
                         testing::Values(Case{"chip8", Chip8Types::CHIP8, false, false}, Case{"chip8_60hz", Chip8Types::CHIP8, false, true},
                                         Case{"hires", Chip8Types::HIRES_CHIP8, false, false},
                                         Case{"schip_lores", Chip8Types::SCHIP8, false, false},
                                         Case{"schip_hires_60hz", Chip8Types::SCHIP8, true, true},
                                         Case{"megachip", Chip8Types::MCHIP8, false, false},
                                         Case{"xochip_60hz", Chip8Types::XOCHIP, false, true}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
