// The command line of the brixo program, read with the toolkit's parser before the toolkit
// starts, so that --help, --version and mistakes never need a display.
#include "app/LaunchOptions.h"

#include "core/Quirks.h"

#include <wx/cmdline.h>
#include <wx/msgout.h>
#include <wx/version.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>

namespace brixo {

namespace {

const int ExitBadUsage = 2;

// The speed steps as the command line names them, in the order of the speed menu.
const char* const SpeedNames[] = {"1/40x", "1/20x", "1/4x", "1x", "2x", "4x", "8x", "16x", "32x", "256x"};

// The list for the help and for the message about an unknown speed: "1/40x, 1/20x, ... 256x,
// auto".
wxString speedNames()
{
    wxString names;
    for (const char* name : SpeedNames)
        names << name << ", ";
    return names + "auto";
}


// Collects what the parser reports, in place of the process-wide message output.
class CollectedOutput : public wxMessageOutput {
public:
    wxString text;

protected:
    // Appends, so that several reports from one parse are all kept.
    void Output(const wxString& str) override { text += str; }
};

// Installs a collector for the lifetime of the object and puts the previous output back after.
class CollectOutput {
public:
    // Set() returns the output that was installed before, which the destructor needs.
    CollectOutput() : previous(wxMessageOutput::Set(&collected)) {}
    ~CollectOutput() { wxMessageOutput::Set(previous); }
    CollectOutput(const CollectOutput&) = delete;
    CollectOutput& operator=(const CollectOutput&) = delete;
    const wxString& text() const { return collected.text; }

private:
    // Declared before previous, so that it is constructed before its address is handed to Set().
    CollectedOutput collected;
    wxMessageOutput* previous;
};

// The ROM argument as the file system names it: its bytes, not the toolkit's reading of them
// (which loses every byte that is not of the locale's encoding). The first argument that is
// neither an option nor the value of one.
const char* romArgument(int argc, char** argv)
{
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnd || arg.empty() || arg[0] != '-') return argv[i];
        // After "--" even an argument that begins with a dash is the ROM. The value of --speed or
        // --quirks is skipped only when it is an argument of its own: in "--speed 4x game.ch8" the
        // 4x is passed over, while "--speed=4x" matches neither name and holds its value itself.
        if (arg == "--")
            optionsEnd = true;
        else if (arg == "--speed" || arg == "--quirks")
            ++i;
    }
    return nullptr;
}

// UTF-8 text that ends in a line break, with one added only where it is needed; empty text stays
// empty.
std::string withNewline(const wxString& text)
{
    std::string s = text.utf8_string();
    if (!s.empty() && s.back() != '\n')
        s += '\n';
    return s;
}

} // namespace

std::string versionText()
{
    SDL_version sdl;
    // Gives the version of the SDL library linked at run time, as Mix_Linked_Version() does for
    // the mixer. Neither needs SDL to be initialised first.
    SDL_GetVersion(&sdl);
    const SDL_version* mixer = Mix_Linked_Version();
    wxString text;
    text << "Brixo " << BRIXO_VERSION << "\n";
    text << wxVERSION_STRING << "\n";
    text << wxString::Format("SDL %d.%d.%d\n", sdl.major, sdl.minor, sdl.patch);
    text << wxString::Format("SDL_mixer %d.%d.%d\n", mixer->major, mixer->minor, mixer->patch);
    text << "FTGL " << BRIXO_FTGL_VERSION << "\n";
    return text.utf8_string();
}

// Returns true when the program should go on to start. On false, out or err holds what to print
// and exitStatus the status to exit with: 0 after --help or --version, ExitBadUsage after a
// mistake.
bool parseLaunchOptions(int argc, char** argv, LaunchOptions& options, int& exitStatus, std::string& out,
                        std::string& err)
{
    options = LaunchOptions();
    exitStatus = 0;
    out.clear();
    err.clear();

    // Named strings, because the entries below hold only pointers to their characters, which must
    // stay valid until SetDesc() has read them.
    const std::string speedHelp = ("run at this speed: " + speedNames() + " (this run only)").utf8_string();
    const std::string quirksHelp = "run with this quirk preset, auto: the program database's (this run only): " +
                                   quirkChoiceNames();
    // Entries with a null short name exist only in their long form. The wxCMD_LINE_NONE entry ends
    // the table and must stay last.
    const wxCmdLineEntryDesc entries[] = {
        {wxCMD_LINE_SWITCH, "h", "help", "print this help and exit", wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP},
        {wxCMD_LINE_SWITCH, nullptr, "version", "print the version of Brixo and of its libraries and exit",
         wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_SWITCH, nullptr, "fullscreen", "start in full screen (this run only)", wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_OPTION, nullptr, "speed", speedHelp.c_str(), wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_OPTION, nullptr, "quirks", quirksHelp.c_str(), wxCMD_LINE_VAL_STRING, 0},
        {wxCMD_LINE_SWITCH, nullptr, "library", "open the library of built-in programs at start", wxCMD_LINE_VAL_NONE,
         0},
        {wxCMD_LINE_SWITCH, nullptr, "mute", "start with the sound off (this run only)", wxCMD_LINE_VAL_NONE, 0},
        {wxCMD_LINE_PARAM, nullptr, nullptr, "ROM", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL},
        {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0},
    };
    wxCmdLineParser parser(argc, argv);
    parser.SetDesc(entries);
    parser.SetLogo("Brixo, an emulator of the CHIP-8 family: opens the ROM (.ch8, .sc8, .mc8, .xo8) or Octo source (.8o) "
                    "given at start.");
    // Only a dash begins an option, also on Windows, where a slash would by default. romArgument()
    // applies the same rule and has to agree with the parser.
    parser.SetSwitchChars("-");

    int result;
    wxString reported;
    {
        CollectOutput collect;
        // False keeps the parser from showing the usage itself; refuse() adds it after the
        // problem.
        result = parser.Parse(false);
        // Copied out before the block ends, since the collector and its text go with it.
        reported = collect.text();
    }
    const std::string usage = withNewline(parser.GetUsageString());
    // Builds the problem followed by the usage, and returns false so that callers can return its
    // result directly.
    auto refuse = [&](const wxString& problem) {
        err = "brixo: " + withNewline(problem) + usage;
        exitStatus = ExitBadUsage;
        return false;
    };
    if (result == -1) { // --help
        out = usage;
        return false;
    }
    // Parse() gives 0 for success and a positive number for a mistake, whose description is in
    // reported.
    if (result != 0)
        return refuse(reported.Trim());
    // Checked before the values of the options, so --version answers even beside an unknown speed
    // name.
    if (parser.Found("version")) {
        out = versionText();
        return false;
    }

    wxString value;
    if (parser.Found("speed", &value)) {
        options.speedGiven = true;
        if (value == "auto")
            options.speedAuto = true;
        // The step is the name's index in SpeedNames: "1x" gives 3 and "4x" gives 5. A new name
        // therefore has to go in at its place in the speed menu.
        for (int step = 0; step < int(sizeof SpeedNames / sizeof SpeedNames[0]); ++step)
            if (value == SpeedNames[step])
                options.speedStep = step;
        // No name matched: speedStep still has the negative value it starts with.
        if (!options.speedAuto && options.speedStep < 0)
            return refuse("unknown speed '" + value + "' (expected one of " + speedNames() + ")");
    }
    if (parser.Found("quirks", &value)) {
        const std::string name = value.utf8_string();
        if (!isQuirkChoiceName(name))
            return refuse("unknown quirk preset '" + value + "' (expected one of " +
                          wxString::FromUTF8(quirkChoiceNames()) + ")");
        // The preset's own id is stored, not the text typed. An accepted name without a preset
        // stands for "auto".
        const QuirkPreset* preset = findPreset(name);
        options.quirks = preset ? wxString::FromUTF8(preset->id) : wxString("auto");
    }
    options.fullScreen = parser.Found("fullscreen");
    options.mute = parser.Found("mute");
    options.library = parser.Found("library");
    if (parser.GetParamCount() > 0) {
        // The parser decides whether there is a ROM, and romArgument() then finds its raw bytes,
        // which wxConvFileName converts as file names are. The parser's own reading serves only if
        // no raw argument is found.
        const char* raw = romArgument(argc, argv);
        options.romPath = raw ? wxString(raw, *wxConvFileName) : parser.GetParam(0);
        // An empty argument, as from "" in a shell, counts as a ROM argument but names no file.
        if (options.romPath.empty())
            return refuse("the ROM's name is empty");
    }
    return true;
}

} // namespace brixo
