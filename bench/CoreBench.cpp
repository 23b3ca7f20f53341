// Interpreter benchmarks. Each builds its own small program and runs it with the timers
// ticking per instruction (sync clock off), as the headless runner does, in batches of
// instructions as the worker runs them.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/Chip8.h"

using namespace brixo;

namespace {

const double INSTRUCTION_TIME_MS = 1000.0 / 1760;
const unsigned BATCH = 1000;

// Runs the machine for the benchmark's iterations, a batch each, and counts the instructions.
void runBatches(benchmark::State& state, Chip8& machine)
{
    int64_t steps = 0;
    for (auto _ : state)
        steps += machine.run(BATCH).steps;
    state.SetItemsProcessed(steps);
}

std::unique_ptr<Chip8> machineWith(const std::vector<unsigned char>& image)
{
    auto machine = std::make_unique<Chip8>();
    machine->SetSyncClockToOriginal(false);
    machine->load(reinterpret_cast<const char*>(image.data()), unsigned(image.size()));
    return machine;
}

// Register arithmetic in an endless loop: every instruction of groups 7 and 8 that sets a flag
// or not, and a jump back.
void BM_Chip8Arithmetic(benchmark::State& state)
{
    auto machine = machineWith({
        0x60, 0x13, // 200: V0 = 13
        0x61, 0x57, // 202: V1 = 57
        0x80, 0x14, // 204: V0 += V1
        0x81, 0x05, // 206: V1 -= V0
        0x82, 0x01, // 208: V2 |= V0
        0x83, 0x12, // 20A: V3 &= V1
        0x84, 0x23, // 20C: V4 ^= V2
        0x85, 0x06, // 20E: V5 = V5 >> 1
        0x86, 0x17, // 210: V6 = V1 - V6
        0x87, 0x0E, // 212: V7 = V7 << 1
        0x70, 0x03, // 214: V0 += 3
        0x12, 0x04, // 216: again
    });
    runBatches(state, *machine);
    benchmark::DoNotOptimize(machine->getV(0));
}
BENCHMARK(BM_Chip8Arithmetic);

// 8x15 sprites drawn across the 64x32 screen, wrapping at the edges.
void BM_Chip8Draw(benchmark::State& state)
{
    auto machine = machineWith({
        0xA2, 0x10, // 200: I = sprite
        0xD0, 0x1F, // 202: draw 8x15 at (V0, V1)
        0x70, 0x05, // 204: V0 += 5
        0x71, 0x03, // 206: V1 += 3
        0xD0, 0x1F, // 208: draw again
        0x12, 0x02, // 20A: again
        0x00, 0x00, 0x00, 0x00,
        0xFF, 0x81, 0xBD, 0xA5, 0xA5, 0xBD, 0x81, 0xFF, // 210: sprite
        0x18, 0x3C, 0x7E, 0xFF, 0x7E, 0x3C, 0x18,
    });
    runBatches(state, *machine);
}
BENCHMARK(BM_Chip8Draw);

// Workload of the drawing comparison: 64 draws of an 8x15 sprite at four places (one clipped at
// the right edge, one at the bottom), then 00E0, in a loop.
void BM_Chip8DrawLoop(benchmark::State& state)
{
    std::vector<unsigned char> image = {
        0xA2, 0x96, // 200: I = sprite
        0x60, 0x0D, // 202: V0 = 13, V1 = 7
        0x61, 0x07,
        0x62, 0x00, // 206: V2 = 0, V3 = 0
        0x63, 0x00,
        0x64, 0x3C, // 20A: V4 = 60, V5 = 20
        0x65, 0x14,
        0x66, 0x1E, // 20E: V6 = 30, V7 = 25
        0x67, 0x19,
    };
    for (int i = 0; i < 16; ++i) // 212: 64 draws
        for (unsigned char op : {0x01, 0x23, 0x45, 0x67}) {
            image.push_back(0xD0 | (op >> 4));
            image.push_back(static_cast<unsigned char>((op & 0x0F) << 4 | 0x0F));
        }
    for (unsigned char b : {0x00, 0xE0, 0x12, 0x12}) // 292: clear; 294: again
        image.push_back(b);
    for (unsigned char b : {0xFF, 0x81, 0xBD, 0xA5, 0xA5, 0xBD, 0x81, 0xFF, 0x18, 0x3C, 0x7E, 0xFF, 0x7E, 0x3C, 0x18})
        image.push_back(b); // 296: sprite
    auto machine = machineWith(image);
    runBatches(state, *machine);
    benchmark::DoNotOptimize(machine->pictureAt(0, 0));
}
BENCHMARK(BM_Chip8DrawLoop);

// A game-like loop: paddle and ball sprites, key tests, the delay and sound timers, a call per
// collision and a BCD score drawn with font digits. Source: bench/programs/gamemix.8o.
void BM_GameMix(benchmark::State& state)
{
    auto machine = machineWith({
        0x00, 0xE0, // 200: clear
        0x6A, 0x1C, // 202: va := 28
        0x6B, 0x0E, // 204: vb := 14
        0x6C, 0x05, // 206: vc := 5
        0x6D, 0x03, // 208: vd := 3
        0x68, 0x01, // 20A: v8 := 1
        0x69, 0x01, // 20C: v9 := 1
        0x6E, 0x00, // 20E: ve := 0
        0xA2, 0x70, // 210: loop: i := paddle
        0xDA, 0xB4, // 212: sprite va vb 4
        0x60, 0x04, // 214: v0 := 4
        0xE0, 0xA1, // 216: if v0 key then
        0x7A, 0xFF, // 218:   va += -1
        0x60, 0x06, // 21A: v0 := 6
        0xE0, 0xA1, // 21C: if v0 key then
        0x7A, 0x01, // 21E:   va += 1
        0xDA, 0xB4, // 220: sprite va vb 4
        0xA2, 0x74, // 222: i := ball
        0xDC, 0xD3, // 224: sprite vc vd 3
        0x8C, 0x84, // 226: vc += v8
        0x8D, 0x94, // 228: vd += v9
        0x4C, 0x00, // 22A: if vc == 0 then
        0x68, 0x01, // 22C:   v8 := 1
        0x4C, 0x3C, // 22E: if vc == 60 then
        0x68, 0xFF, // 230:   v8 := -1
        0x4D, 0x00, // 232: if vd == 0 then
        0x69, 0x01, // 234:   v9 := 1
        0x4D, 0x1C, // 236: if vd == 28 then
        0x69, 0xFF, // 238:   v9 := -1
        0xDC, 0xD3, // 23A: sprite vc vd 3
        0x4F, 0x01, // 23C: if vf == 1 then
        0x22, 0x48, // 23E:   score
        0xF0, 0x07, // 240: v0 := delay
        0x40, 0x00, // 242: if v0 == 0 then
        0x22, 0x50, // 244:   draw-score
        0x12, 0x10, // 246: jump loop
        0x7E, 0x01, // 248: score: ve += 1
        0x60, 0x02, // 24A: v0 := 2
        0xF0, 0x18, // 24C: buzzer := v0
        0x00, 0xEE, // 24E: return
        0x60, 0x3C, // 250: draw-score: v0 := 60
        0xF0, 0x15, // 252: delay := v0
        0xA2, 0x77, // 254: i := digits
        0xFE, 0x33, // 256: bcd ve
        0xF2, 0x65, // 258: load v2
        0x63, 0x00, // 25A: v3 := 0
        0x64, 0x00, // 25C: v4 := 0
        0xF0, 0x29, // 25E: i := hex v0
        0xD3, 0x45, // 260: sprite v3 v4 5
        0x73, 0x05, // 262: v3 += 5
        0xF1, 0x29, // 264: i := hex v1
        0xD3, 0x45, // 266: sprite v3 v4 5
        0x73, 0x05, // 268: v3 += 5
        0xF2, 0x29, // 26A: i := hex v2
        0xD3, 0x45, // 26C: sprite v3 v4 5
        0x00, 0xEE, // 26E: return
        0x7E, 0xFF, 0xFF, 0x7E, // 270: paddle
        0x60, 0xF0, 0x60,       // 274: ball
        0x00, 0x00, 0x00,       // 277: digits
    });
    machine->setKey(6, true); // the paddle moves right and wraps
    runBatches(state, *machine);
    benchmark::DoNotOptimize(machine->pictureAt(0, 0));
}
BENCHMARK(BM_GameMix);

// SCHIP high resolution: 16x16 sprites and the scrolls on 128x64.
void BM_SChipHiresDraw(benchmark::State& state)
{
    std::vector<unsigned char> image = {
        0x00, 0xFF, // 200: 128x64
        0xA2, 0x20, // 202: I = sprite
        0xD0, 0x10, // 204: draw 16x16 at (V0, V1)
        0x70, 0x0B, // 206: V0 += 11
        0x71, 0x05, // 208: V1 += 5
        0xD0, 0x10, // 20A: draw
        0x00, 0xC2, // 20C: scroll down 2
        0x00, 0xFB, // 20E: scroll right
        0xD0, 0x10, // 210: draw
        0x00, 0xFC, // 212: scroll left
        0x00, 0xC1, // 214: scroll down 1 (00BN is left out: it prints a line every time)
        0x12, 0x04, // 216: again
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    };
    for (int row = 0; row < 16; ++row) { // 220: sprite, a ring
        const unsigned bits = row == 0 || row == 15 ? 0x3FFC : 0xC003 | (row % 3 == 0 ? 0x0FF0 : 0x0180);
        image.push_back(static_cast<unsigned char>(bits >> 8));
        image.push_back(static_cast<unsigned char>(bits));
    }
    auto machine = machineWith(image);
    machine->execute(INSTRUCTION_TIME_MS); // 00FF
    if (machine->getWidth() != 128)
        state.SkipWithError("not in 128x64");
    runBatches(state, *machine);
}
BENCHMARK(BM_SChipHiresDraw);

// One MegaChip frame: a 256x192 sprite of palette indices drawn with 50% alpha blending over
// the frame, then 00E0 presents it and clears for the next one.
void BM_MegaChipFrame(benchmark::State& state)
{
    std::vector<unsigned char> image = {
        0x00, 0x11,             // 200: MegaChip 256x192
        0x01, 0x00, 0x02, 0x24, // 202: I = palette
        0x02, 0x02,             // 206: three colours into entries 1..3
        0x03, 0x00,             // 208: sprite width 256
        0x04, 0xC0,             // 20A: sprite height 192
        0x08, 0x02,             // 20C: blend 50%
        0x01, 0x00, 0x02, 0x30, // 20E: I = sprite (frame starts here)
        0xD0, 0x10,             // 212: draw at (0, 0)
        0x00, 0xE0,             // 214: present, clear
        0x12, 0x0E,             // 216: next frame
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0xFF, 0xFF, 0x40, 0x20, // 224: colours, alpha red green blue
        0x80, 0x20, 0xC0, 0xFF,
        0xFF, 0x10, 0x10, 0x10,
    };
    const unsigned spriteAt = 0x230 - 0x200;
    image.resize(spriteAt, 0);
    for (unsigned y = 0; y < 192; ++y)
        for (unsigned x = 0; x < 256; ++x)
            image.push_back(static_cast<unsigned char>(1 + (x / 16 + y / 16) % 3));
    auto machine = machineWith(image);
    for (int i = 0; i < 6; ++i)
        machine->execute(INSTRUCTION_TIME_MS);
    if (machine->getType() != Chip8Types::MCHIP8 || machine->getPC() != 0x20E)
        state.SkipWithError("MegaChip set-up did not run");
    for (auto _ : state)
        machine->run(4); // 01NN, DXYN, 00E0, jump
    benchmark::DoNotOptimize(machine->pictureAt(0, 0));
}
BENCHMARK(BM_MegaChipFrame)->Unit(benchmark::kMicrosecond);

// MegaChip sound started again and again (DGISND in a loop) on a block of 1 MiB samples,
// with a frame's hand-over to the sound output every 30000 instructions.
void BM_MegaChipSoundLoop(benchmark::State& state)
{
    std::vector<unsigned char> image = {
        0x00, 0x11,             // 200: MegaChip
        0x01, 0x00, 0x02, 0x10, // 202: I = sample header
        0x06, 0x00,             // 206: play, looping
        0x12, 0x06,             // 208: again
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x1F, 0x40,             // 210: 8000 Hz
        0x10, 0x00, 0x00,       // 212: 1 MiB of samples
        0x00, 0x00, 0x00, 0x00, 0x00,
    };
    image.resize(image.size() + (1u << 20), 0x80);
    auto machine = machineWith(image);
    machine->setMessageOutput(nullptr);
    int64_t steps = 0;
    for (auto _ : state) {
        for (int done = 0; done < 30000; done += BATCH)
            steps += machine->run(BATCH).steps;
        benchmark::DoNotOptimize(machine->getSoundBuffer());
    }
    state.SetItemsProcessed(steps);
}
BENCHMARK(BM_MegaChipSoundLoop)->Unit(benchmark::kMillisecond);

} // namespace
