// Interpreter benchmarks. Each builds its own small program and runs it with the timers
// ticking per instruction (sync clock off), as the headless runner does.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/Chip8.h"

namespace {

const double INSTRUCTION_TIME_MS = 1000.0 / 1760;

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
    for (auto _ : state)
        machine->execute(INSTRUCTION_TIME_MS);
    state.SetItemsProcessed(state.iterations());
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
    for (auto _ : state)
        machine->execute(INSTRUCTION_TIME_MS);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Chip8Draw);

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
    for (auto _ : state)
        machine->execute(INSTRUCTION_TIME_MS);
    state.SetItemsProcessed(state.iterations());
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
    if (machine->getType() != MCHIP8 || machine->getPC() != 0x20E)
        state.SkipWithError("MegaChip set-up did not run");
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) // 01NN, DXYN, 00E0, jump
            machine->execute(INSTRUCTION_TIME_MS);
    }
    benchmark::DoNotOptimize(machine->getScreen()[0]);
}
BENCHMARK(BM_MegaChipFrame)->Unit(benchmark::kMicrosecond);

} // namespace
