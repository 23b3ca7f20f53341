// BrixoFrame: File > Library..., the built-in programs, and opening one of them.
#include "app/BrixoFrame.h"

#include "app/LibraryWindow.h"
#include "core/ProgramLibrary.h"

void BrixoFrame::showLibrary()
{
    // Made once; closing it hides it, and it goes with the window.
    if (!libraryWindow) {
        std::vector<CatalogueEntry> entries;
        for (const LibraryProgram& program : ProgramLibrary::builtIn().programs())
            entries.push_back(catalogueEntry(program));
        libraryWindow = new LibraryWindow(this, settings(), std::move(entries), [this](const CatalogueEntry& entry) {
            if (entry.program)
                openLibraryProgram(entry.program->name);
            else if (!entry.path.empty())
                OpenRom(wxString::FromUTF8(entry.path));
        });
    }
    libraryWindow->open();
}

bool BrixoFrame::openLibraryProgram(const std::string& name)
{
    const LibraryProgram* program = ProgramLibrary::builtIn().findByName(name);
    if (!program)
        return false;
    const std::vector<char> bytes(program->data, program->data + program->size);
    // The program's profile is its file's name in the archive.
    openImage(bytes, nullptr, wxString(), wxString(), wxString::FromUTF8(name + ".ch8"), wxString::FromUTF8(program->title));
    libraryProgram = program;
    rememberRecent(wxString::FromUTF8(LibraryRecentPrefix + name));
    return true;
}
