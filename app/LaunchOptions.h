#pragma once
// The command line of the brixo program: a ROM to open at start, and settings for this run only.
#include <wx/string.h>

#include <string>

namespace brixo {

struct LaunchOptions {
    wxString romPath;        // empty: the logo program runs
    bool fullScreen = false; // --fullscreen
    bool mute = false;       // --mute
    bool speedGiven = false; // --speed
    bool speedAuto = false;  //   auto
    int speedStep = -1;      //   or a step of the speed menu, 0 (1/40x) .. 9 (256x)
    wxString quirks;         // --quirks: a preset id; empty when not given
    bool library = false;    // --library: the library window opens at start
};

// What the command line asks for. When the program is to end at once (--help, --version, a
// bad command line) it returns false with the exit status and the texts for standard output
// and standard error; otherwise true with `options` filled in.
bool parseLaunchOptions(int argc, char** argv, LaunchOptions& options, int& exitStatus, std::string& out,
                        std::string& err);

// "Brixo <version>" and the versions of the libraries in use, one per line.
std::string versionText();

} // namespace brixo
