// BrixoFrame: File > Library..., the built-in programs and the player's folders, opening one of
// them, and the plays it counts.
#include "app/BrixoFrame.h"

#include "app/LibraryWindow.h"
#include "config/BrixoConfig.h"
#include "config/ConfigStore.h"
#include "core/ProgramLibrary.h"

#include <ctime>

namespace brixo {

void BrixoFrame::showLibrary()
{
    // Made once; closing it hides it, and it goes with the window.
    if (!libraryWindow) {
        std::vector<CatalogueEntry> entries;
        for (const LibraryProgram& program : ProgramLibrary::builtIn().programs())
            entries.push_back(catalogueEntry(program));
        const std::string cacheFile = (userDataFolder() + "/cache/rom-hashes.txt").utf8_string();
        libraryWindow = new LibraryWindow(
            this, settings(), database(), std::move(entries),
            [this](const CatalogueEntry& entry) {
                // A file of the player's folders opens as File > Open opens it, wherever its bytes
                // are known from; one that went away since the last scan is told and leaves the list.
                if (!entry.path.empty()) {
                    if (!OpenRom(wxString::FromUTF8(entry.path)))
                        libraryWindow->rescan();
                } else if (entry.program)
                    openLibraryProgram(entry.program->name);
            },
            cacheFile);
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

void BrixoFrame::countPlay()
{
    if (session->hasRomOpen())
        settings().recordPlay(session->compatibility().sha1, static_cast<int64_t>(std::time(nullptr)));
}

} // namespace brixo
