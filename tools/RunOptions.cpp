#include "tools/RunOptions.h"

#include <cctype>
#include <limits>

#include "core/Quirks.h"

namespace brixo {

namespace {

bool parseDecimal(const std::string& text, uint64_t& value)
{
    if (text.empty())
        return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        const unsigned digit = unsigned(c - '0');
        if (v > (std::numeric_limits<uint64_t>::max() - digit) / 10)
            return false;
        v = v * 10 + digit;
    }
    value = v;
    return true;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const char l = char(std::tolower(static_cast<unsigned char>(c)));
    if (l >= 'a' && l <= 'f')
        return l - 'a' + 10;
    return -1;
}

// Hex number with an optional 0x prefix, at most `max`.
bool parseHex(std::string text, uint64_t max, uint64_t& value)
{
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text = text.substr(2);
    if (text.empty())
        return false;
    uint64_t v = 0;
    for (char c : text) {
        const int d = hexDigit(c);
        if (d < 0)
            return false;
        v = v * 16 + unsigned(d);
        if (v > max)
            return false;
    }
    value = v;
    return true;
}

bool parsePress(const std::string& text, KeyPress& press)
{
    const auto at = text.find('@');
    if (at != 1 || hexDigit(text[0]) < 0)
        return false;
    press.key = unsigned(hexDigit(text[0]));
    const std::string range = text.substr(at + 1);
    const auto dash = range.find('-');
    if (dash == std::string::npos) {
        press.hasEnd = false;
        return parseDecimal(range, press.start);
    }
    press.hasEnd = true;
    return parseDecimal(range.substr(0, dash), press.start)
        && parseDecimal(range.substr(dash + 1), press.end)
        && press.end > press.start;
}

bool parsePoke(const std::string& text, Poke& poke)
{
    const auto eq = text.find('=');
    if (eq == std::string::npos)
        return false;
    uint64_t address = 0, value = 0;
    if (!parseHex(text.substr(0, eq), 0xFFFFFFFFu, address) || !parseHex(text.substr(eq + 1), 0xFF, value))
        return false;
    poke.address = uint32_t(address);
    poke.value = uint8_t(value);
    return true;
}

} // namespace

const char* runUsage()
{
    return "usage: brixo-run [--steps N] [--press K@S[-E]]... [--clock step|wall|frame=N] [--poke A=V]... "
           "[--png FILE] [--theme NAME] [--gif FILE] [--record-input FILE | --replay FILE] [--state-file FILE] [--save-state FILE] "
           "[--state] [--quirks ID|auto] [--info] [--break ADDR]... [--trace FILE] [--quiet] ROM|--library NAME"
           " | brixo-run --list-library";
}

const char* runHelp()
{
    static const std::string text = std::string("usage: brixo-run [OPTION]... ROM|--library NAME\n"
           "       brixo-run --list-library\n"
           "Runs a CHIP-8 ROM without a window. An Octo source (.8o) is assembled first.\n"
           "\n"
           "  --steps N           run N instructions (default 1000000)\n"
           "  --press K@S[-E]     hold key K (hex) from step S until before step E (or to the end)\n"
           "  --clock step        the timers tick once per instruction (default)\n"
           "  --clock wall        the timers tick 60 times a second of real time\n"
           "  --clock frame=N     the timers tick once every N instructions\n"
           "  --quirks ID|auto    run with a quirk preset, or the one the program database gives (default auto):\n"
           "                      ") + quirkChoiceNames() + "\n" +
           std::string(
           "  --info              print the ROM's SHA-1, its database entry and the quirks it runs with\n"
           "  --poke A=V          store byte V at address A (both hex) after loading\n"
           "  --png FILE          write the screen at the end as a PNG\n"
           "  --gif FILE          record every 60 Hz frame's picture as an animated GIF (needs --clock wall or frame=N)\n"
           "  --record-input FILE write the keys held in every frame (of --press, needs --clock frame=N) as a recording\n"
           "  --replay FILE       run a recording: its compatibility, speed, seed, start and keys, for its frames\n"
           "  --state-file FILE   start from a saved state (a replay finds the one it names beside the recording)\n"
           "  --save-state FILE   write the machine's state at the end as a saved state file\n"
           "  --theme NAME        the colours of the PNG and the GIF: program (the program's own, else default; the default),\n"
           "                      default, c64, gameboy, red, green or blue\n"
           "  --state             print the machine state at the end\n"
           "  --break ADDR        stop before the instruction at ADDR (hex; more than once) and print the state\n"
           "  --trace FILE        write every executed instruction's address and opcode to FILE\n"
           "  --library NAME      run the bundled program NAME (see --list-library) in place of a ROM\n"
           "  --list-library      print the bundled programs: name, title, authors, platform (tab separated)\n"
           "  --quiet             print none of the machine's fault reports\n"
           "  -h, --help          print this list and exit\n");
    return text.c_str();
}

bool RunOptions::keyDownAt(unsigned key, uint64_t step) const
{
    for (const KeyPress& p : presses)
        if (p.key == key && p.downAt(step))
            return true;
    return false;
}

bool parseRunOptions(const std::vector<std::string>& args, RunOptions& options, std::string& error)
{
    options = RunOptions();
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            options.showHelp = true;
            return true;
        }
    }
    bool haveRom = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--steps" || arg == "--press" || arg == "--clock" || arg == "--poke"
            || arg == "--png" || arg == "--gif" || arg == "--record-input" || arg == "--replay" || arg == "--state-file"
            || arg == "--save-state" || arg == "--quirks" || arg == "--break" || arg == "--trace" || arg == "--library" || arg == "--theme";
        if (takesValue && i + 1 >= args.size()) {
            error = "option " + arg + " needs a value";
            return false;
        }
        if (arg == "--steps") {
            const std::string& v = args[++i];
            if (!parseDecimal(v, options.steps)) {
                error = "bad step count '" + v + "' (expected a decimal number)";
                return false;
            }
        } else if (arg == "--press") {
            const std::string& v = args[++i];
            KeyPress press;
            if (!parsePress(v, press)) {
                error = "bad key press '" + v + "' (expected K@S or K@S-E: one hex digit, decimal steps, E > S)";
                return false;
            }
            options.presses.push_back(press);
        } else if (arg == "--clock") {
            const std::string& v = args[++i];
            if (v == "step")
                options.clock = RunClock::Step;
            else if (v == "wall")
                options.clock = RunClock::Wall;
            else if (uint64_t n = 0; v.rfind("frame=", 0) == 0 && parseDecimal(v.substr(6), n) && n >= 1
                     && n <= std::numeric_limits<uint32_t>::max()) {
                options.clock = RunClock::Frame;
                options.frameInstructions = uint32_t(n);
            } else {
                error = "bad clock '" + v + "' (expected step, wall or frame=N with N instructions per frame, N >= 1)";
                return false;
            }
        } else if (arg == "--poke") {
            const std::string& v = args[++i];
            Poke poke;
            if (!parsePoke(v, poke)) {
                error = "bad poke '" + v + "' (expected A=V, hex address and hex byte)";
                return false;
            }
            options.pokes.push_back(poke);
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--png") {
            options.pngPath = args[++i];
            if (options.pngPath.empty()) {
                error = "option --png needs a file name";
                return false;
            }
        } else if (arg == "--gif") {
            options.gifPath = args[++i];
            if (options.gifPath.empty()) {
                error = "option --gif needs a file name";
                return false;
            }
        } else if (arg == "--record-input" || arg == "--replay" || arg == "--state-file" || arg == "--save-state") {
            std::string& path = arg == "--record-input" ? options.recordPath
                : arg == "--replay"                    ? options.replayPath
                : arg == "--state-file"                ? options.stateFile
                                                       : options.saveState;
            path = args[++i];
            if (path.empty()) {
                error = "option " + arg + " needs a file name";
                return false;
            }
        } else if (arg == "--theme") {
            static const char* const themes[] = {"program", "default", "c64", "gameboy", "red", "green", "blue"};
            const std::string& v = args[++i];
            bool known = false;
            for (const char* t : themes)
                known = known || v == t;
            if (!known) {
                error = "unknown theme '" + v + "' (expected program, default, c64, gameboy, red, green or blue)";
                return false;
            }
            options.theme = v;
        } else if (arg == "--quirks") {
            const std::string& v = args[++i];
            if (!isQuirkChoiceName(v)) {
                error = "unknown quirk preset '" + v + "' (expected one of " + quirkChoiceNames() + ")";
                return false;
            }
            options.quirks = v;
        } else if (arg == "--break") {
            const std::string& v = args[++i];
            uint64_t address = 0;
            if (!parseHex(v, 0xFFFFFFu, address)) {
                error = "bad break address '" + v + "' (expected a hex address up to FFFFFF)";
                return false;
            }
            options.breaks.push_back(uint32_t(address));
        } else if (arg == "--trace") {
            options.tracePath = args[++i];
            if (options.tracePath.empty()) {
                error = "option --trace needs a file name";
                return false;
            }
        } else if (arg == "--list-library") {
            options.listLibrary = true;
        } else if (arg == "--library") {
            if (!options.libraryName.empty()) {
                error = "more than one --library given";
                return false;
            }
            options.libraryName = args[++i];
            if (options.libraryName.empty()) {
                error = "option --library needs a program name";
                return false;
            }
        } else if (arg == "--info") {
            options.printInfo = true;
        } else if (arg == "--state") {
            options.printState = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option '" + arg + "'";
            return false;
        } else {
            if (haveRom) {
                error = "more than one ROM given ('" + options.romPath + "', '" + arg + "')";
                return false;
            }
            options.romPath = arg;
            haveRom = true;
        }
    }
    if (options.listLibrary)
        return true;
    if (haveRom && !options.libraryName.empty()) {
        error = "both a ROM ('" + options.romPath + "') and --library " + options.libraryName + " given";
        return false;
    }
    if (!options.libraryName.empty())
        return true;
    if (!haveRom || options.romPath.empty()) {
        error = "no ROM given";
        return false;
    }
    const bool recorded = !options.recordPath.empty() || !options.replayPath.empty();
    if (!options.recordPath.empty() && !options.replayPath.empty()) {
        error = "--record-input and --replay can't be given together";
        return false;
    }
    if (recorded && (!options.breaks.empty() || !options.tracePath.empty() || !options.pokes.empty())) {
        error = "--record-input and --replay run whole frames: not with --break, --trace or --poke";
        return false;
    }
    if (!options.replayPath.empty() && !options.presses.empty()) {
        error = "--replay holds the recorded keys: not with --press";
        return false;
    }
    if (!options.recordPath.empty() && options.clock != RunClock::Frame) {
        error = "--record-input runs a frame clock: it needs --clock frame=N";
        return false;
    }
    if (!options.gifPath.empty() && options.clock == RunClock::Step && options.replayPath.empty()) {
        error = "--gif records 60 Hz frames: it needs --clock wall or --clock frame=N";
        return false;
    }
    return true;
}

} // namespace brixo
