// brixo-run: runs a ROM headless for a number of steps, then optionally writes the presented
// screen as a PNG and prints the machine state. The machine's own diagnostics go to standard
// output; the runner's usage and error lines go to standard error.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/Chip8.h"
#include "core/TickSchedule.h"
#include "tools/PngWriter.h"
#include "tools/RunOptions.h"

namespace {

const int EXIT_RUN_FAILED = 1;
const int EXIT_BAD_USAGE = 2;
const double INSTRUCTION_TIME_MS = 1000.0 / 1760;

void printState(const Chip8& machine)
{
    char v[33];
    for (unsigned char n = 0; n < 16; ++n)
        std::snprintf(v + 2 * n, 3, "%02X", machine.getV(n));
    std::printf("type=%s size=%dx%d PC=%04X I=%06X DT=%d ST=%d V=%s stack=%u\n", machine.getTypeStr(),
        int(machine.getWidth()), int(machine.getHeight()), unsigned(machine.getPC()), unsigned(machine.getI()),
        int(machine.getDelayTimer()), int(machine.getSoundTimer()), v, machine.getStackDepth());
}

void run(Chip8& machine, const RunOptions& options)
{
    bool down[16] = {};
    TickSchedule timers(TimerPeriod);
    for (uint64_t step = 0; step < options.steps; ++step) {
        if (!options.presses.empty()) {
            for (unsigned char key = 0; key < 16; ++key) {
                const bool want = options.keyDownAt(key, step);
                if (want != down[key]) {
                    machine.setKey(key, want);
                    down[key] = want;
                }
            }
        }
        machine.execute(INSTRUCTION_TIME_MS);
        if (options.clock == RunClock::Wall)
            for (int ticks = timers.take(TickSchedule::Clock::now()); ticks > 0; --ticks)
                machine.tickTimers();
    }
}

} // namespace

int main(int argc, char** argv)
{
    RunOptions options;
    std::string error;
    if (!parseRunOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "brixo-run: %s; %s\n", error.c_str(), runUsage());
        return EXIT_BAD_USAGE;
    }

    auto machine = std::make_unique<Chip8>();
    machine->SetSyncClockToOriginal(options.clock == RunClock::Wall);
    if (!machine->loadGame(options.romPath.c_str())) {
        std::fprintf(stderr, "brixo-run: cannot read ROM '%s'\n", options.romPath.c_str());
        return EXIT_BAD_USAGE;
    }
    for (const Poke& poke : options.pokes)
        machine->writeMemB(poke.address, poke.value);

    run(*machine, options);
    std::fflush(stdout);

    int status = 0;
    if (!options.pngPath.empty()
        && !writeRgbaPng(options.pngPath, machine->getScreen(), machine->getWidth(), machine->getHeight(), error)) {
        std::fprintf(stderr, "brixo-run: %s\n", error.c_str());
        status = EXIT_RUN_FAILED;
    }
    if (options.printState)
        printState(*machine);
    return status;
}
