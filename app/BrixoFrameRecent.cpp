// BrixoFrame: File > Recent, the ROMs opened last (the latest first), kept in the store.
#include "app/BrixoFrame.h"

#include "config/BrixoConfig.h"
#include "config/UserMessage.h"

#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/intl.h>

void BrixoFrame::buildRecentMenu(wxMenu* menuFile)
{
    recentFiles = std::make_unique<wxFileHistory>(BrixoConfig::RECENT_FILE_COUNT, idMenuRecentFirst);
    // The menu shows every entry with its full path: ROMs of the same name in two folders differ.
    recentFiles->SetMenuPathStyle(wxFH_PATH_SHOW_ALWAYS);
    menuRecent = new wxMenu();
    menuFile->Append(idMenuRecent, _("Recent"), menuRecent, _("Open a ROM opened before"));
    recentFiles->UseMenu(menuRecent);
    menuFile->Enable(idMenuRecent, false);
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
}

void BrixoFrame::rememberRecent(const wxString& path)
{
    wxFileName name(path);
    name.MakeAbsolute();
    recentFiles->AddFileToHistory(name.GetFullPath());
    storeRecent();
}

bool BrixoFrame::openRecent(size_t index)
{
    if (index >= recentFiles->GetCount())
        return false;
    const wxString path = recentFiles->GetHistoryFile(index);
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
    openRecent(size_t(event.GetId() - idMenuRecentFirst));
}
