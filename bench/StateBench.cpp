// The cost of keeping a state for rewind once per 60 Hz frame: capturing the machine's state
// and storing its difference from the previous frame's, with a frame's worth of steps between
// two captures. For CHIP-8 (4 KiB memory) and MegaChip with its full 16 MiB memory.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/Chip8.h"
#include "core/StateHistory.h"

using namespace brixo;

namespace {

// Draws a sprite and stores the registers in an endless loop: the screen and memory change.
// MegaChip switches itself on and sets an 8x5 sprite size first.
std::unique_ptr<Chip8> machineWith(bool mega, size_t imageSize)
{
    const std::vector<unsigned char> megaOn = {0x00, 0x11, 0x03, 0x08, 0x04, 0x05};
    const unsigned char loop = mega ? static_cast<unsigned char>(megaOn.size()) : 0; // the loop's offset from 0x200
    const std::vector<unsigned char> body = {
        0xC0, 0x3F,       // V0 = random
        0xC1, 0x1F,       // V1 = random
        0xA0, 0x00,       // I = 0 (font)
        0xD0, 0x15,       // draw
        0xA6, 0x00,       // I = 0x600
        0xF3, 0x55,       // store V0..V3
        0x12, loop,       // again
    };
    std::vector<unsigned char> image(imageSize, 0);
    size_t at = 0;
    if (mega)
        for (unsigned char b : megaOn)
            image[at++] = b;
    for (unsigned char b : body)
        image[at++] = b;
    auto machine = std::make_unique<Chip8>();
    machine->SetSyncClockToOriginal(true);
    machine->load(reinterpret_cast<const char*>(image.data()), unsigned(image.size()));
    return machine;
}

void runFrame(Chip8& machine, int steps)
{
    for (int n = 0; n < steps; ++n)
        machine.execute(1.0);
    machine.tickTimers();
}

// `keep`: the frame goes into the history; without, a whole state (as a saved file has it) is
// captured alone.
void captureFrames(benchmark::State& state, bool mega, size_t imageSize, int stepsPerFrame, bool keep = true)
{
    auto machine = machineWith(mega, imageSize);
    runFrame(*machine, stepsPerFrame);
    StateHistory history;
    std::vector<uint8_t> buffer;
    for (auto _ : state) {
        state.PauseTiming();
        runFrame(*machine, stepsPerFrame);
        state.ResumeTiming();
        if (keep)
            history.capture(*machine); // as the session keeps a frame
        else
            machine->captureState(buffer);
    }
    state.counters["history_MiB"] = double(history.bytes()) / (1024.0 * 1024.0);
    state.counters["frames"] = double(history.frames());
}

// 1760 Hz: 29 steps per frame.
void BM_RewindCaptureChip8(benchmark::State& state) { captureFrames(state, false, 64, 29); }
// MegaChip at 1 MHz: 16 667 steps per frame, 16 MiB of memory.
void BM_RewindCaptureMegaChip16MiB(benchmark::State& state)
{
    captureFrames(state, true, Chip8::MAX_IMAGE_SIZE, 16667);
}

void BM_StateCaptureOnlyMegaChip16MiB(benchmark::State& state)
{
    captureFrames(state, true, Chip8::MAX_IMAGE_SIZE, 16667, false);
}

} // namespace

BENCHMARK(BM_StateCaptureOnlyMegaChip16MiB)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_RewindCaptureChip8)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_RewindCaptureMegaChip16MiB)->Unit(benchmark::kMillisecond)->Iterations(600);
