#pragma once
// Command-line options of the headless runner brixo-run.
#include <cstdint>
#include <string>
#include <vector>

namespace brixo {

// One --press K@S[-E]: key is down from before step `start` until before step `end`.
struct KeyPress {
    unsigned key = 0;      // 0x0..0xF
    uint64_t start = 0;    // first step that sees the key down
    bool hasEnd = false;   // without an end the key stays down
    uint64_t end = 0;      // first step that sees the key up again (> start)

    bool downAt(uint64_t step) const { return step >= start && (!hasEnd || step < end); }
};

// One --poke A=V: byte stored after loading.
struct Poke {
    uint32_t address = 0;
    uint8_t value = 0;
};

// Step: the timers tick once per instruction; Wall: 60 times a second of real time; Frame: once
// every frameInstructions instructions (and after a sprite under the display-wait quirk).
enum class RunClock { Step, Wall, Frame };

struct RunOptions {
    uint64_t steps = 1000000;
    std::vector<KeyPress> presses;
    RunClock clock = RunClock::Step;
    uint32_t frameInstructions = 0; // RunClock::Frame
    std::string quirks = "auto";    // a preset id, or "auto": from the program database
    bool printInfo = false;         // print the database entry of the ROM
    std::vector<Poke> pokes;
    std::string pngPath;   // empty: no picture
    std::string gifPath;   // --gif: every 60 Hz frame's picture (frame or wall clock); empty: none
    std::string theme = "program"; // the PNG's colours: program, or a theme's lower-case name
    bool printState = false;
    bool quiet = false; // --quiet: none of the machine's fault reports
    std::vector<uint32_t> breaks; // --break: stop before the first instruction at one of these
    std::string tracePath;        // --trace: every executed address and opcode; empty: none
    std::string recordPath; // --record-input: the keys of every frame (frame clock), written at the end
    std::string replayPath; // --replay: runs a recording's frames with its keys
    std::string stateFile;  // --state-file: a saved state to start from
    std::string saveState;  // --save-state: the machine's state at the end, as a saved state file
    std::string romPath;
    std::string libraryName; // --library: the bundled program to run in place of a ROM file
    bool listLibrary = false; // --list-library: print the bundled programs, run nothing
    bool showHelp = false; // --help or -h: print the option list, run nothing

    // True when any --press holds `key` down for `step`.
    bool keyDownAt(unsigned key, uint64_t step) const;
};

// The usage text, one line.
const char* runUsage();
// The usage line and every option with its meaning, one per line.
const char* runHelp();

// Parses the arguments after the program name. --help or -h anywhere sets showHelp and ends
// the parse with success, whatever else is given. On failure returns false and sets
// `error` to a one-line message (without line break); `options` is then unspecified.
bool parseRunOptions(const std::vector<std::string>& args, RunOptions& options, std::string& error);

} // namespace brixo
