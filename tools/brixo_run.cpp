// brixo-run: runs a ROM headless for a number of steps (or until a break address), then
// optionally writes the presented screen as a PNG and prints the machine state. The machine's own diagnostics go to standard
// output; the runner's usage and error lines go to standard error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "asm/Assembler.h"
#include "core/Chip8.h"
#include "core/FrameClock.h"
#include "core/ProgramDatabase.h"
#include "core/FontStyles.h"
#include "core/ProgramLibrary.h"
#include "core/TickSchedule.h"
#include "display/ColorTheme.h"
#include "display/ProgramTheme.h"
#include "display/GifRecording.h"
#include "engine/Compatibility.h"
#include "engine/RomImage.h"
#include "tools/PngWriter.h"
#include "tools/RunOptions.h"
#include "tools/RunRecording.h"

namespace brixo {

namespace {

const int EXIT_RUN_FAILED = 1;
const int EXIT_BAD_USAGE = 2;
// Passed to execute() for every instruction under the step and wall clocks: about 0.568 ms each,
// so 1760 steps add up to one second.
const double INSTRUCTION_TIME_MS = 1000.0 / 1760;

void printState(const Chip8& machine)
{
    // Two hex digits for each of 16 registers plus the terminator. Each snprintf ends with a null
    // that the next one overwrites; the last writes bytes 30 to 32.
    char v[33];
    for (unsigned char n = 0; n < 16; ++n)
        std::snprintf(v + 2 * n, 3, "%02X", machine.getV(n));
    std::printf("type=%s size=%dx%d PC=%04X I=%06X DT=%d ST=%d V=%s stack=%u\n", machine.getTypeStr(),
        int(machine.getWidth()), int(machine.getHeight()), unsigned(machine.getPC()), unsigned(machine.getI()),
        int(machine.getDelayTimer()), int(machine.getSoundTimer()), v, machine.getStackDepth());
}

void printInfo(const RomCompatibility& rom)
{
    // Null when the ROM is not in the database; the font, source and quirks lines below do not
    // depend on it.
    const RomEntry* entry = rom.entry;
    const Compatibility& compatibility = rom.compatibility;
    std::printf("sha1=%s\n", rom.sha1.c_str());
    if (!entry) {
        std::printf("not in the program database\n");
    } else {
        std::string authors, platforms, keys;
        for (const std::string& a : entry->authors)
            authors += (authors.empty() ? "" : ", ") + a;
        for (const std::string& p : entry->platforms)
            platforms += (platforms.empty() ? "" : " ") + p;
        // The mask keeps the index within the sixteen digits; a role "up" on key 5 is added as
        // "up:5".
        for (const auto& [role, key] : entry->keys)
            keys += (keys.empty() ? "" : " ") + role + ":" + "0123456789ABCDEF"[key & 0xF];
        std::printf("title=%s\nauthors=%s\nplatforms=%s\n", entry->title.c_str(), authors.c_str(), platforms.c_str());
        for (const auto& [platform, overrides] : entry->quirkOverrides)
            for (const auto& [id, value] : overrides)
                std::printf("override=%s:%s=%s\n", platform.c_str(), id.c_str(), value ? "true" : "false");
        if (entry->tickrate)
            std::printf("tickrate=%u\n", entry->tickrate);
        if (!keys.empty())
            std::printf("keys=%s\n", keys.c_str());
    }
    if (rom.fontStyle)
        std::printf("font=%s\n", rom.fontStyle->name);
    // `rom.source` matters only for an automatic choice; with a preset named by the user it is not
    // consulted, here or for ", guessed" below.
    std::printf("source=%s\n", rom.chosenAutomatic ? settingsSourceName(rom.source) : "user");
    std::printf("quirks=%s (%s%s%s)\n%s\n", compatibility.preset->id, compatibility.preset->name,
        compatibility.adjusted ? ", adjusted for this ROM" : "",
        rom.chosenAutomatic && rom.source == SettingsSource::Guess ? ", guessed" : "",
        describeQuirks(compatibility.quirks).c_str());
}

// One line per bundled program: name, title, authors, platform.
void listLibrary()
{
    for (const LibraryProgram& p : ProgramLibrary::builtIn().programs()) {
        std::string authors;
        for (const std::string& a : p.authors)
            authors += (authors.empty() ? "" : ", ") + a;
        // Tabs separate the columns because titles and the comma-separated author list can contain
        // spaces.
        std::printf("%s\t%s\t%s\t%s\n", p.name.c_str(), p.title.c_str(), authors.c_str(), p.platform.c_str());
    }
}

// Runs the steps in batches, when nothing happens between two of them.
void runInBatches(Chip8& machine, const RunOptions& options)
{
    // The cap also lets the 64-bit remainder fit the unsigned argument of Chip8::run. 1000000
    // steps make 15 batches of 65536 and a last one of 16960.
    const uint64_t BATCH = 1 << 16;
    // One clock serves all batches, so a batch boundary does not restart its frame count.
    FrameClock frames(options.frameInstructions);
    for (uint64_t done = 0; done < options.steps;) {
        const uint64_t left = options.steps - done < BATCH ? options.steps - done : BATCH;
        const uint64_t ran = options.clock == RunClock::Frame ? frames.run(machine, left)
                                                              : machine.run(static_cast<unsigned>(left)).steps;
        // Without this exit `done` would stop growing and the loop would never end.
        if (ran == 0)
            break; // no program
        done += ran;
    }
}

// The picture at the end of a 60 Hz frame goes to the GIF, when there is one.
void recordFrame(const Chip8& machine, GifRecording* gif, ScreenPicture& picture)
{
    // Callers pass their GIF pointer unchecked, so null is normal here. `picture` is the caller's
    // buffer, reused from frame to frame.
    if (!gif || !gif->recording())
        return;
    machine.copyPicture(picture);
    gif->add(picture);
}

// Runs the steps; with break addresses, stops before the first instruction at one of them
// and returns true then. With a trace file, writes "AAAA OOOO" for every instruction executed.
bool run(Chip8& machine, const RunOptions& options, std::FILE* trace, GifRecording* gif)
{
    ScreenPicture picture;
    // Batches are possible only if nothing has to be looked at between instructions. Breaks, key
    // changes and the trace need the machine before or after each step, and the wall clock has to
    // be polled after each one.
    if (!trace && !gif && options.breaks.empty() && options.presses.empty() && options.clock != RunClock::Wall) {
        runInBatches(machine, options);
        return false;
    }
    // The key states last sent to the machine, all up at first, so that setKey is called only on a
    // change.
    bool down[16] = {};
    TickSchedule timers(TimerPeriod);
    FrameClock frames(options.frameInstructions);
    for (uint64_t step = 0; step < options.steps; ++step) {
        // Read before the step because executing moves the PC; both the break test and the trace
        // line need the address of the instruction about to run.
        const uint32_t pc = machine.getPC();
        // Tested before the keys and the instruction, so a break at the starting address stops the
        // run with nothing executed.
        for (uint32_t address : options.breaks)
            if (address == pc)
                return true;
        // A machine waiting for its 60 Hz tick executes nothing in this step.
        const bool executes = trace && !machine.waitingForTick();
        if (!options.presses.empty()) {
            // Keys change before the instruction of their step: a press of key 5 with start 10 and
            // end 20 goes down before step 10 and up before step 20, so steps 10 to 19 see it.
            for (unsigned char key = 0; key < 16; ++key) {
                const bool want = options.keyDownAt(key, step);
                if (want != down[key]) {
                    machine.setKey(key, want);
                    down[key] = want;
                }
            }
        }
        if (options.clock == RunClock::Frame) {
            // A true result marks the end of a frame, the moment at which its picture is taken.
            if (frames.step(machine))
                recordFrame(machine, gif, picture);
        } else {
            machine.execute(INSTRUCTION_TIME_MS);
            if (options.clock == RunClock::Wall)
                for (int ticks = timers.take(TickSchedule::Clock::now()); ticks > 0; --ticks) {
                    machine.tickTimers();
                    recordFrame(machine, gif, picture);
                }
        }
        // The opcode is read after the step, when the machine has fetched it, and is paired with
        // the address saved before.
        if (executes)
            std::fprintf(trace, "%04X %04X\n", unsigned(pc), unsigned(machine.getOpcode()));
    }
    return false;
}

} // namespace

} // namespace brixo

using namespace brixo;

// The order of the setup matters: load the program, apply quirks and font, restore a saved state,
// then poke. Failures before the run return at once; after a normal or recorded run they only set
// the exit status, so the remaining outputs are still attempted.
int main(int argc, char** argv)
{
    RunOptions options;
    std::string error;
    if (!parseRunOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "brixo-run: %s; %s\n", error.c_str(), runUsage());
        return EXIT_BAD_USAGE;
    }
    // Has to come before any other use of the options, since help ends the parse early and the
    // rest may not have been read.
    if (options.showHelp) {
        std::fputs(runHelp(), stdout);
        return 0;
    }

    if (options.listLibrary) {
        listLibrary();
        return 0;
    }

    auto machine = std::make_unique<Chip8>();
    // With the host's clock (wall or frame) the machine leaves the timers to it.
    machine->SetSyncClockToOriginal(options.clock != RunClock::Step);
    // Done before load() so that reports made while loading are covered too.
    if (options.quiet)
        machine->setMessageOutput(nullptr);
    std::vector<char> bytes;
    if (!options.libraryName.empty()) {
        // A library name takes precedence over a ROM path; an unknown name counts as a usage
        // error.
        const LibraryProgram* program = ProgramLibrary::builtIn().findByName(options.libraryName);
        if (!program) {
            std::fprintf(stderr, "brixo-run: no bundled program named '%s' (brixo-run --list-library lists them)\n",
                         options.libraryName.c_str());
            return EXIT_BAD_USAGE;
        }
        bytes.assign(program->data, program->data + program->size);
    } else if (isOctoSourceName(options.romPath)) {
        // An Octo source runs as the program it assembles to.
        const AsmResult program = assembleOctoFile(options.romPath);
        if (!program.ok) {
            std::fprintf(stderr, "%s\n", program.error.text().c_str());
            return EXIT_RUN_FAILED;
        }
        bytes.assign(program.bytes.begin(), program.bytes.end());
    } else {
        RomImage image = readRomImage(options.romPath);
        if (!image.problem.empty()) {
            // A file that reads but holds nothing is no usage error: the run fails.
            std::fprintf(stderr, "brixo-run: cannot read ROM '%s': %s\n", options.romPath.c_str(), image.problem.c_str());
            return image.empty ? EXIT_RUN_FAILED : EXIT_BAD_USAGE;
        }
        bytes = std::move(image.bytes);
    }
    machine->load(bytes.data(), static_cast<unsigned>(bytes.size()));
    // The dereference needs `options.quirks` to be "auto" or the id of an existing preset.
    const CompatibilityChoice choice
        = options.quirks == "auto" ? automaticChoice() : presetChoice(*findPreset(options.quirks));
    // Works on the program's bytes, so a bundled program, an assembled source and a ROM file are
    // all resolved the same way.
    const RomCompatibility rom = resolveCompatibility(bytes, ProgramDatabase::builtIn(), ProgramLibrary::builtIn(), choice);
    machine->setQuirks(rom.compatibility.quirks);
    if (rom.xoChip)
        machine->startXoChip();
    if (rom.fontStyle)
        machine->loadFontStyle(*rom.fontStyle);
    if (options.printInfo)
        printInfo(rom);
    const std::string& sha1 = rom.sha1;
    const Compatibility& compatibility = rom.compatibility;
    RecordingStart start;
    // A replay is left out because replayInput restores the state itself, after checking that the
    // recording belongs to this program. The hash stored in `start` later tells the recording that
    // it began from a state.
    if (!options.stateFile.empty() && options.replayPath.empty()
        && !startFromStateFile(*machine, options.stateFile, start.stateSha1, error)) {
        std::fprintf(stderr, "brixo-run: %s\n", error.c_str());
        return EXIT_RUN_FAILED;
    }
    for (const Poke& poke : options.pokes) {
        // The address must be below the memory size: with 1000 (hex) bytes, FFF is accepted and
        // 1000 is refused. Pokes come after the state is restored, which would otherwise overwrite
        // them.
        if (poke.address >= machine->getMemorySize()) {
            std::fprintf(stderr, "brixo-run: poke address %X is past the end of memory (%X bytes)\n",
                         unsigned(poke.address), unsigned(machine->getMemorySize()));
            return EXIT_BAD_USAGE;
        }
        machine->writeMemB(poke.address, poke.value);
    }

    // The deleter closes the file on every early return, and it is not called while the pointer is
    // null.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> trace(nullptr, std::fclose);
    if (!options.tracePath.empty()) {
        trace.reset(std::fopen(options.tracePath.c_str(), "w"));
        if (!trace) {
            std::fprintf(stderr, "brixo-run: cannot write trace '%s': %s\n", options.tracePath.c_str(),
                         std::strerror(errno));
            return EXIT_RUN_FAILED;
        }
    }
    // The PNG and the GIF show the program in its own colours, or in the theme chosen with --theme.
    std::optional<ColorTheme> chosenTheme;
    // If the name is not a theme's, `chosenTheme` stays empty and themeFor gets no choice from the
    // user.
    if (ColorTheme theme = ColorTheme::Default; themeOfName(options.theme, theme))
        chosenTheme = theme;
    const ThemeColors colors = themeFor(rom.program, rom.entry, chosenTheme, ColorTheme::Default).colors();
    std::unique_ptr<GifRecording> gif;
    if (!options.gifPath.empty()) {
        gif = std::make_unique<GifRecording>(colors);
        // A failure here does not stop the run: recordFrame skips a GIF that is not recording, and
        // finish() gives the verdict afterwards.
        gif->start(options.gifPath);
    }
    ScreenPicture framePicture;
    // Used for replaying and recording, which know nothing of the GIF; run() is handed the GIF
    // directly. The captured buffer has to outlive those calls.
    const auto frameEnded = [&] { recordFrame(*machine, gif.get(), framePicture); };
    bool stopped = false;
    int status = 0;
    if (!options.replayPath.empty()) {
        // A failed replay returns at once, so no picture or state is written from it.
        if (!replayInput(*machine, options, sha1, frameEnded, error)) {
            std::fprintf(stderr, "brixo-run: %s\n", error.c_str());
            return EXIT_RUN_FAILED;
        }
    } else if (!options.recordPath.empty()) {
        start.romSha1 = sha1;
        start.preset = compatibility.preset;
        start.quirks = compatibility.quirks;
        start.adjusted = compatibility.adjusted;
        start.stepsPerFrame = options.frameInstructions;
        // Drawn anew for each recording. It travels in `start`, from which recordInput both seeds
        // the machine and builds the recording's header.
        start.seed = std::random_device()();
        if (!start.stateSha1.empty()) {
            // Only the file name is kept, "saves/a.st" becoming "a.st", because replayInput looks
            // for the state in the recording's own directory.
            const auto slash = options.stateFile.rfind('/');
            start.stateName = slash == std::string::npos ? options.stateFile : options.stateFile.substr(slash + 1);
        }
        if (!recordInput(*machine, options, start, frameEnded, error)) {
            std::fprintf(stderr, "brixo-run: %s\n", error.c_str());
            status = EXIT_RUN_FAILED;
        }
    } else {
        stopped = run(*machine, options, trace.get(), gif.get());
    }
    // Standard output may be buffered, so it is flushed to put the machine's messages ahead of the
    // error lines that follow.
    std::fflush(stdout);

    if (gif && !gif->finish()) {
        std::fprintf(stderr, "brixo-run: cannot record the GIF: %s\n", gif->error().c_str());
        status = EXIT_RUN_FAILED;
    }
    // release() gives up ownership first, or the deleter would close the file a second time. The
    // result is checked because the last buffered lines may only fail to be written here.
    if (trace && std::fclose(trace.release()) != 0) {
        std::fprintf(stderr, "brixo-run: cannot write trace '%s': %s\n", options.tracePath.c_str(),
                         std::strerror(errno));
        status = EXIT_RUN_FAILED;
    }
    // Reaching a break prints the state even without the print option; the test at the end keeps
    // it from being printed twice.
    if (stopped) {
        printState(*machine);
    } else if (!options.breaks.empty()) {
        // The cast matches %llu on platforms where uint64_t is another type.
        std::fprintf(stderr, "brixo-run: no break address reached in %llu steps\n",
                     static_cast<unsigned long long>(options.steps));
        status = EXIT_RUN_FAILED;
    }
    if (!options.pngPath.empty()) {
        // The screen as the run left it, whether it used up its steps, hit a break or replayed a
        // recording.
        ScreenPicture picture;
        machine->copyPicture(picture);
        std::vector<uint8_t> rgba;
        pictureToRgba(picture, colors, rgba);
        if (!writeRgbaPng(options.pngPath, rgba.data(), picture.width, picture.height, error)) {
            std::fprintf(stderr, "brixo-run: %s\n", error.c_str());
            status = EXIT_RUN_FAILED;
        }
    }
    // Saved after the run, so it includes the effect of the pokes and of every step executed, and
    // a break stop saves the state just before the break instruction.
    if (!options.saveState.empty() && !saveStateFile(*machine, options.saveState, error)) {
        std::fprintf(stderr, "brixo-run: cannot save the state: %s\n", error.c_str());
        status = EXIT_RUN_FAILED;
    }
    if (options.printState && !stopped)
        printState(*machine);
    return status;
}
