// BrixoFrame: File > Recent, the ROMs opened last (the latest first), kept in the store.
#include "app/BrixoFrame.h"

#include "config/BrixoConfig.h"
#include "core/ProgramDatabase.h"
#include "core/ProgramLibrary.h"
#include "engine/RomImage.h"
#include "config/UserMessage.h"

#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include <cstring>

namespace brixo {

// Ties a wxFileHistory to a submenu and keeps the stored list, the menu's enabled state and its
// item labels in step with it. An entry is either a file's full path or LibraryRecentPrefix
// followed by a built-in program's name, and labelling and opening both tell the two apart by that
// prefix. The menu must be built before the list is loaded, since building creates the history and
// submenu the other methods use. Later changes end in storeRecent, which saves the list and puts
// the titles back.
void BrixoFrame::buildRecentMenu(wxMenu* menuFile)
{
    recentFiles = std::make_unique<wxFileHistory>(BrixoConfig::RECENT_FILE_COUNT, idMenuRecentFirst);
    // The menu shows every entry with its full path: ROMs of the same name in two folders differ.
    recentFiles->SetMenuPathStyle(wxFH_PATH_SHOW_ALWAYS);
    menuRecent = new wxMenu();
    menuFile->Append(idMenuRecent, _("Recent"), menuRecent, _("Open a ROM opened before"));
    recentFiles->UseMenu(menuRecent);
    menuFile->Enable(idMenuRecent, false);
    // The last id is inclusive, hence the minus one.
    Bind(wxEVT_MENU, &BrixoFrame::OnMenuRecent, this, int(idMenuRecentFirst),
         int(idMenuRecentFirst + BrixoConfig::RECENT_FILE_COUNT - 1));
}

void BrixoFrame::loadRecent()
{
    const wxArrayString paths = settings().getRecentFiles();
    // Added oldest first, so that the latest ends on top.
    for (size_t n = paths.size(); n > 0; --n)
        recentFiles->AddFileToHistory(paths[n - 1]);
    menuBar->Enable(idMenuRecent, recentFiles->GetCount() > 0);
    labelRecent();
}

namespace {

// The title of a known program for an entry of the list; empty when none is known.
std::string recentTitle(const wxString& entry, const ProgramDatabase& database)
{
    const std::string path = entry.utf8_string();
    if (path.rfind(LibraryRecentPrefix, 0) == 0) {
        const LibraryProgram* program = ProgramLibrary::builtIn().findByName(path.substr(std::strlen(LibraryRecentPrefix)));
        return program ? program->title : std::string();
    }
    // Labelling reads and hashes every listed file again, so a title follows the file's present
    // content, not its name.
    const RomImage image = readRomImage(std::string(entry.fn_str()));
    if (!image.problem.empty())
        return std::string();
    const std::string sha1 = sha1Hex(image.bytes.data(), image.bytes.size());
    // The database's title wins over the built-in library's for the same bytes.
    if (const RomEntry* known = database.find(sha1))
        return known->title;
    const LibraryProgram* program = ProgramLibrary::builtIn().findBySha1(sha1);
    return program ? program->title : std::string();
}

} // namespace

// Must run after each change of the list: wxFileHistory then rewrites its items with plain paths,
// dropping the titles set here.
void BrixoFrame::labelRecent()
{
    for (size_t n = 0; n < recentFiles->GetCount(); ++n) {
        const wxString entry = recentFiles->GetHistoryFile(n);
        const std::string title = recentTitle(entry, database());
        if (title.empty())
            continue;
        wxString name;
        // StartsWith fills name with what follows the prefix only when it matches.
        const wxString file = entry.StartsWith(LibraryRecentPrefix, &name) ? name + ".ch8" : wxFileName(entry).GetFullName();
        const wxString label = wxString::Format("&%zu ", n + 1) + wxString::FromUTF8(title) + wxString::FromUTF8(" \u2014 ") + file;
        if (wxMenuItem* item = menuRecent->FindItem(int(idMenuRecentFirst + n)))
            item->SetItemLabel(label);
    }
}

wxArrayString BrixoFrame::getRecentFiles() const
{
    wxArrayString paths;
    for (size_t n = 0; n < recentFiles->GetCount(); ++n)
        paths.Add(recentFiles->GetHistoryFile(n));
    return paths;
}

void BrixoFrame::storeRecent()
{
    settings().setRecentFiles(getRecentFiles());
    menuBar->Enable(idMenuRecent, recentFiles->GetCount() > 0);
    labelRecent();
}

void BrixoFrame::rememberRecent(const wxString& path)
{
    // A library entry is no path; making it absolute would put a folder before the prefix and hide
    // it.
    if (path.StartsWith(LibraryRecentPrefix)) {
        recentFiles->AddFileToHistory(path);
    } else {
        wxFileName name(path);
        name.MakeAbsolute();
        // An entry already listed moves to the top instead of appearing twice.
        recentFiles->AddFileToHistory(name.GetFullPath());
    }
    storeRecent();
}

bool BrixoFrame::openRecent(size_t index)
{
    if (index >= recentFiles->GetCount())
        return false;
    const wxString path = recentFiles->GetHistoryFile(index);
    wxString name;
    if (path.StartsWith(LibraryRecentPrefix, &name) && openLibraryProgram(name.utf8_string()))
        return true;
    // A library entry whose program is not found also ends here and is dropped, as no file bears
    // its name.
    if (!wxFileName::FileExists(path)) {
        recentFiles->RemoveFileFromHistory(index);
        storeRecent();
        messages().show(wxString::Format(_("The ROM \"%s\" is no longer there; it has been removed from the recent files."), path),
                        _("Brixo"), wxOK | wxICON_INFORMATION);
        return false;
    }
    return OpenRom(path);
}

void BrixoFrame::OnMenuRecent(wxCommandEvent& event)
{
    // The third item has id idMenuRecentFirst + 2, which gives index 2.
    openRecent(size_t(event.GetId() - idMenuRecentFirst));
}

} // namespace brixo
