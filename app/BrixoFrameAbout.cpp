// BrixoFrame: the About box and the build information it shows.
#include "app/BrixoFrame.h"

#include "config/UserMessage.h"

#include <wx/version.h>

#include <chrono>

namespace brixo {

namespace {

const char* const ProgramVersion = BRIXO_VERSION;
const char* const ProductName = "Brixo";

// The build platform in three pieces: operating system, word size, wide characters.
wxString platformLine()
{
#if defined(__linux__)
    wxString line = "\t* Linux";
#elif defined(_WIN32)
    wxString line = "\t* Windows";
#elif defined(__APPLE__)
    wxString line = "\t* macOS";
#else
    wxString line = "\t* Unix";
#endif
    line += sizeof(void*) == 8 ? "-64bits" : "-32bits";
    line += "-Unicode build *";
    return line;
}

// The period of one tick of the clock the worker paces with, in seconds.
double clockPrecision()
{
    using Period = std::chrono::steady_clock::period;
    return static_cast<double>(Period::num) / static_cast<double>(Period::den);
}

} // namespace

wxString wxbuildinfo(wxbuildinfoformat format)
{
    wxString text = "Mega/Super/HiRes/Chip-8 Emulator";
    text << " - Version " << ProgramVersion;
    text << "\n\t\t\t** " << ProductName << " **\n\n\tUsing OpenGL & " << wxVERSION_STRING << "\n";
    if (format == BUILD_INFO_LONG) text << platformLine();
    text << "\n\nClock Precision: " << wxString::Format("%g", clockPrecision());
    text << "\n\nBrixo is written by the Brixo developers."
            "\nHUD font: DejaVu Sans Mono (Bitstream Vera licence)."
            "\nThanks to the CHIP-8 community for its documentation and test programs.";
    return text;
}

wxString shortcutsText(const CommandTable& commands)
{
    wxString text;
    for (const auto& [key, label] : commands.keyList()) {
        if (!text.empty()) text << '\n';
        text << key << ": " << label;
    }
    return text;
}

void BrixoFrame::OnAbout(wxCommandEvent&)
{
    // Emulation goes on while the box is open.
    messages().show(wxbuildinfo(BUILD_INFO_LONG) + "\n\nShortcuts:\n\n" + shortcutsText(commands()),
                    _("Mega/Super/HiRes/Chip-8 Emulator"), wxOK | wxCENTRE);
}

} // namespace brixo
