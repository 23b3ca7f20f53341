/*
 * Keeps one catalogue in `entries` and a view of it in `shown`, the indices that the query picks
 * and orders. A search, a filter, a sort or a finished scan changes the query or the catalogue and
 * ends in refresh(), which rebuilds `shown`, looks up the row of selectedKey and lets the
 * description and the preview follow. The selection is remembered by key, because row numbers and
 * indices change with each rebuild. Folder changes go through rescan() to the watch and the
 * scanner, whose reports return by CallAfter and so alter the window on the GUI thread.
 */
#include "app/LibraryWindow.h"

#include "app/FolderWatch.h"
#include "app/LibraryList.h"
#include "app/LibraryPreview.h"
#include "config/BrixoConfig.h"
#include "core/ProgramDatabase.h"
#include "display/Chip8GL.h"
#include "engine/LibraryScanner.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/datetime.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace brixo {

namespace {

wxString utf8(const std::string& text)
{
    return wxString::FromUTF8(text);
}

// A folder as it is stored: absolute, without a slash at its end.
std::string folderPath(const std::string& folder)
{
    // Folders are compared as strings when added and removed, so both go through this one form:
    // with /home/x as the current directory, "roms/" becomes "/home/x/roms".
    wxFileName name = wxFileName::DirName(utf8(folder));
    name.MakeAbsolute();
    std::string path = name.GetPath().utf8_string();
    // The size test keeps the root folder as "/" instead of emptying it.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

// Held as the source text and translated where it is used, since a constant is set before any
// translations are loaded.
const char* const LibraryWindow::RecentlyPlayedLabel = "Recently played";

LibraryWindow::LibraryWindow(wxWindow* parent, BrixoConfig& config, const ProgramDatabase& database,
                             std::vector<CatalogueEntry> entries, Play play, const std::string& cacheFile)
    : wxDialog(parent, wxID_ANY, _("Library"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      config(config), database(database), entries(std::move(entries)), play(std::move(play))
{
    search = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    search->SetHint(_("Search title, authors, description"));
    platform = new wxChoice(this, wxID_ANY);
    // onFilter() reads the choice by position, so the order of these entries is part of its logic.
    platform->Append(_("All platforms"));
    for (const std::string& name : platformNames())
        platform->Append(utf8(name));
    platform->Append(wxGetTranslation(RecentlyPlayedLabel));
    platform->SetSelection(0);

    // The list keeps references, so it must be given the member: plain `entries` is the
    // constructor's parameter here, already moved from and gone when the constructor returns.
    list = new LibraryList(this, this->entries, shown);
    preview = std::make_unique<LibraryPreview>(this, config, database);
    preview->getCanvas()->SetMinSize(FromDIP(wxSize(256, 128)));
    description = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);
    addButton = new wxButton(this, wxID_ANY, _("Add folder..."));
    addButton->SetToolTip(_("Add a folder of your own ROMs to the library"));
    removeButton = new wxButton(this, wxID_ANY, _("Remove folder..."));
    removeButton->SetToolTip(_("Take one of your folders out of the library (its files stay)"));
    folderStatus = new wxStaticText(this, wxID_ANY, wxEmptyString);
    progress = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, FromDIP(wxSize(160, -1)));
    progress->Hide();

    wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(search, 1, wxEXPAND | wxRIGHT, 8);
    top->Add(platform, 0, wxEXPAND);
    wxBoxSizer* side = new wxBoxSizer(wxVERTICAL);
    side->Add(preview->getCanvas(), 0, wxEXPAND | wxBOTTOM, 8);
    side->Add(description, 1, wxEXPAND);
    description->SetMinSize(FromDIP(wxSize(256, 100)));
    wxBoxSizer* middle = new wxBoxSizer(wxHORIZONTAL);
    middle->Add(list, 1, wxEXPAND | wxRIGHT, 8);
    middle->Add(side, 0, wxEXPAND);
    wxBoxSizer* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(addButton, 0, wxRIGHT, 8);
    bottom->Add(removeButton, 0, wxRIGHT, 8);
    bottom->Add(folderStatus, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    bottom->Add(progress, 0, wxALIGN_CENTER_VERTICAL);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, 8);
    sizer->Add(middle, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(bottom, 0, wxEXPAND | wxALL, 8);
    SetSizer(sizer);

    const long column = config.readLong("/Library/SortColumn");
    // The range is tested on the long, before the cast to int could turn a huge stored number into
    // a valid column.
    query.sortBy = LibraryList::columnAt(column >= 0 && column < LibraryList::ColumnCount ? int(column) : 0);
    query.ascending = !config.readBool("/Library/SortDescending");
    selectedKey = config.readString("/Library/Selected").utf8_string();
    const long width = config.readLong("/Library/Width"), height = config.readLong("/Library/Height");
    // Both sides must pass, or the default is used: a stored 800 by 100 gives 940 by 540. The
    // stored size came from GetSize() in real pixels, so only the default is scaled.
    SetSize(width >= 200 && height >= 150 ? wxSize(int(width), int(height)) : FromDIP(wxSize(940, 540)));
    for (const wxString& folder : config.getLibraryFolders())
        folders.push_back(folder.utf8_string());

    // The scan's thread hands its reports to the GUI thread.
    scanner = std::make_unique<LibraryScanner>(
        cacheFile, [this](const ScanProgress& p) { CallAfter([this, p] { showScanProgress(p); }); },
        [this](std::vector<ScannedRom> roms) { CallAfter([this, roms = std::move(roms)] { showFolderRoms(roms); }); });
    watch = std::make_unique<FolderWatch>([this] { rescan(); });

    // Text written by typeIntoSearch() raises this event too, so it filters the list without a
    // call of its own.
    search->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        query.search = search->GetValue().utf8_string();
        refresh();
    });
    search->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { playSelected(); });
    // Down from the search box goes on into the list.
    search->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_DOWN && list->GetItemCount() > 0)
            list->SetFocus();
        else
            event.Skip();
    });
    platform->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { onFilter(); });
    list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        if (showingRows)
            return; // refresh() decides what its selection means
        const long row = event.GetIndex();
        if (row >= 0 && size_t(row) < shown.size())
            selectedKey = this->entries[shown[size_t(row)]].key;
        selectionChanged();
    });
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { playSelected(); });
    // Typing in the list searches, as in the desktop's own libraries: the characters go on in the
    // search box, which takes the focus. The list's keys arrive at the window inside it.
    for (wxWindow* inside : list->GetChildren())
        inside->Bind(wxEVT_CHAR, &LibraryWindow::typeIntoSearch, this);
    list->Bind(wxEVT_LIST_COL_CLICK, &LibraryWindow::onColumnClick, this);
    addButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { chooseFolderToAdd(); });
    removeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { chooseFolderToRemove(); });
    // The hook sees a key before the focused control does, so ESC closes the window from the
    // search box as well as from the list.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
            close();
        else
            event.Skip();
    });
    // Hiding the window by some way other than close() ends the preview's worker too.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (!event.IsShown())
            preview->stop();
        event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // A close that can be refused, such as the title bar's button, only hides the window and
        // keeps the catalogue for the next open(). A forced one can't be refused, so the settings
        // are stored and the window goes. Neither branch skips the event, which keeps wxDialog's
        // own handler out of it.
        if (event.CanVeto()) {
            close();
        } else {
            store();
            Destroy();
        }
    });
    applyPlays(this->entries, config.getPlays());
    showFolderStatus();
    // The window isn't shown yet, so this fills the list and the description but starts no
    // preview.
    refresh();
}

void LibraryWindow::typeIntoSearch(wxKeyEvent& event)
{
    const wxChar typed = event.GetUnicodeKey();
    // Enter (13) and Tab (9) lie below the space and Delete is 127, so none of them counts as a
    // character.
    const bool character = typed != WXK_NONE && typed > ' ' && typed != WXK_DELETE;
    // Shift is let through because capitals need it; with Ctrl or Alt the key may be a shortcut. A
    // space joins a search already begun but can't begin one.
    if ((event.GetModifiers() & ~wxMOD_SHIFT) || !(character || (typed == ' ' && !search->IsEmpty()))) {
        event.Skip(); // the arrows, Enter, Home, End and the rest stay the list's
        return;
    }
    search->SetFocus();
    // Taking the focus may select the whole text. Moving to the end drops that selection, or the
    // typed character would replace the search so far.
    search->SetInsertionPointEnd();
    search->WriteText(wxString(typed));
}

LibraryWindow::~LibraryWindow()
{
    // The scan's reports go to this window: its thread ends first.
    scanner.reset();
    // This ends the timer and the worker while the canvas still exists; child windows go later,
    // with the base class.
    preview->stop();
}

void LibraryWindow::open()
{
    // Programs may have been played while the window was hidden, and refresh() can sort or filter
    // by these counts, so they come first.
    applyPlays(entries, config.getPlays());
    refresh();
    Show();
    Raise();
    list->SetFocus();
    // When the window was hidden, the refresh() above left the preview stopped. Now that IsShown()
    // is true, this call starts it.
    selectionChanged();
    rescan();
}

void LibraryWindow::close()
{
    store();
    preview->stop();
    Hide();
}

void LibraryWindow::store()
{
    // LastPlayed has no column, so columnOf() gives -1 for it, which is stored as 0.
    config.writeLong("/Library/SortColumn", std::max(LibraryList::columnOf(query.sortBy), 0));
    config.writeBool("/Library/SortDescending", !query.ascending);
    config.writeString("/Library/Selected", utf8(selectedKey));
    const wxSize size = GetSize();
    config.writeLong("/Library/Width", size.GetWidth());
    config.writeLong("/Library/Height", size.GetHeight());
    // Written out now, not when the settings object goes, so that the values outlast a sudden end
    // of the program.
    if (wxConfigBase* store = config.getConfig())
        store->Flush();
}

wxListCtrl* LibraryWindow::getList() const
{
    return list;
}

const CatalogueEntry* LibraryWindow::selected() const
{
    // selectedRow() has checked the row against `shown`, so it can be used as an index. The
    // pointer returned leads into `entries` and must not be kept across a change of that vector.
    const long row = list->selectedRow();
    return row >= 0 ? &entries[shown[size_t(row)]] : nullptr;
}

void LibraryWindow::playSelected()
{
    const CatalogueEntry* entry = selected();
    if (!entry)
        return;
    // A copy, because the callback gets a reference and `entries` could be rebuilt while it is in
    // use.
    const CatalogueEntry chosen = *entry;
    selectedKey = chosen.key; // the one played is the one to find selected next time
    // Closed before playing, so the preview is stopped and the selection stored before the main
    // window takes the program.
    close();
    play(chosen);
}

void LibraryWindow::refresh()
{
    // The list reads `shown` by reference, so its row count is out of date from here until
    // showRows().
    shown = selectEntries(entries, query);
    long keep = -1;
    for (size_t row = 0; row < shown.size() && keep < 0; ++row)
        if (entries[shown[row]].key == selectedKey)
            keep = long(row);
    // Without it, the first row is the selection; but a ROM of the player's folders chosen last
    // time is waited for until their first scan is shown.
    if (keep < 0 && !shown.empty()) {
        // Suppose the stored key is that of a ROM in a folder. Before the first scan it matches
        // nothing, so row 0 is highlighted while selectedKey stays; the refresh() in
        // showFolderRoms() then finds the real row. From that scan on, a key without a match gives
        // way to the first row's. With no rows at all the key is left alone, so a search without a
        // hit doesn't lose it.
        keep = 0;
        if (scansShown > 0 || folders.empty())
            selectedKey = entries[shown[0]].key;
    }
    // Selecting a row from code raises the same event as a click. Unless ignored, it would put row
    // 0's key in place of the one still waited for.
    showingRows = true;
    list->showRows(keep);
    showingRows = false;
    // Called even if the row number is unchanged, as another entry may now stand in that row.
    selectionChanged();
}

void LibraryWindow::selectionChanged()
{
    showDescription();
    const CatalogueEntry* entry = selected();
    // A hidden window runs no program, though its description is still kept up to date.
    if (!entry || !IsShown())
        preview->stop();
    else
        preview->show(*entry);
}

void LibraryWindow::showDescription()
{
    const CatalogueEntry* entry = selected();
    if (!entry) {
        description->Clear();
        return;
    }
    wxString text = utf8(entry->title) + "\n";
    if (!entry->authors.empty())
        text << _("by") << " " << utf8(entry->authors) << "\n";
    // The comma appears only between two texts: "Party" and "1990" give "Party, 1990", while a
    // year alone gives "1990".
    if (!entry->event.empty() || !entry->year.empty())
        text << utf8(entry->event) << (entry->event.empty() || entry->year.empty() ? "" : ", ") << utf8(entry->year)
             << "\n";
    text << utf8(entry->platform);
    if (entry->platformGuessed)
        text << " " << _("(guessed from its instructions)");
    text << "\n";
    if (!entry->path.empty())
        text << utf8(entry->path) << "\n";
    for (const std::string& copy : entry->copies)
        text << _("In your folder:") << " " << utf8(copy) << "\n";
    // The date is read only when there is a play to date.
    if (entry->plays > 0)
        text << wxString::Format(wxPLURAL("Played %u time, last on %s", "Played %u times, last on %s", entry->plays),
                                 entry->plays, wxDateTime(time_t(entry->lastPlayed)).FormatISODate())
             << "\n";
    if (!entry->description.empty())
        text << "\n" << utf8(entry->description);
    description->ChangeValue(text);
}

void LibraryWindow::onColumnClick(wxListEvent& event)
{
    const int c = event.GetColumn();
    if (c < 0 || c >= LibraryList::ColumnCount)
        return;
    // A new column replaces only the order; the search, the platform and the recently played
    // filter are carried over. Year clicked twice goes ascending, then descending, while Plays
    // goes descending, then ascending. LastPlayed matches no column, so the first click after it
    // always starts the clicked column's own order.
    const CatalogueColumn column = LibraryList::columnAt(c);
    // A second click on the same column turns the order round; the play counts start with the
    // most played.
    if (query.sortBy == column)
        query.ascending = !query.ascending;
    else
        query = CatalogueQuery{query.search, query.platform, query.playedOnly, column, column != CatalogueColumn::Plays};
    refresh();
}

void LibraryWindow::onFilter()
{
    const int n = platform->GetSelection();
    const int platforms = int(platformNames().size());
    // With 5 platforms, position 6 is the recently played entry and position 3 is
    // platformNames()[2]. Position 0, or -1 for no choice, leaves the platform empty.
    const bool recent = n == platforms + 1;
    query.platform = n > 0 && n <= platforms ? platformNames()[size_t(n - 1)] : std::string();
    // Only switching the filter on sets this order. Choosing it again keeps a column the player
    // has clicked since.
    if (recent && !query.playedOnly) {
        // The latest played first.
        query.sortBy = CatalogueColumn::LastPlayed;
        query.ascending = false;
    } else if (!recent && query.sortBy == CatalogueColumn::LastPlayed) {
        // No heading stands for LastPlayed, so the order goes back to titles when the filter is
        // left; an order chosen by a click stays.
        query.sortBy = CatalogueColumn::Title;
        query.ascending = true;
    }
    // Set after the tests above, which need the filter's previous state.
    query.playedOnly = recent;
    refresh();
}

void LibraryWindow::chooseFolderToAdd()
{
    wxDirDialog dialog(this, _("Add a folder of ROMs to the library"), config.getLastFolder(),
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        addFolder(dialog.GetPath().utf8_string());
}

void LibraryWindow::chooseFolderToRemove()
{
    if (folders.empty())
        return;
    // The folders as a menu under the button: no dialog over the library.
    wxMenu menu;
    // Item ids start above wxID_HIGHEST to keep clear of the stock ids, and taking the same offset
    // off gives the index again. A menu dismissed without a choice returns wxID_NONE, which is
    // negative and fails the first test below.
    for (size_t n = 0; n < folders.size(); ++n)
        menu.Append(int(wxID_HIGHEST + 1 + n), utf8(folders[n]));
    const int chosen = GetPopupMenuSelectionFromUser(menu, removeButton->GetPosition() +
                                                               wxPoint(0, removeButton->GetSize().y));
    if (chosen > wxID_HIGHEST && size_t(chosen - wxID_HIGHEST - 1) < folders.size())
        removeFolder(folders[size_t(chosen - wxID_HIGHEST - 1)]);
}

void LibraryWindow::addFolder(const std::string& folder)
{
    const std::string path = folderPath(folder);
    if (std::find(folders.begin(), folders.end(), path) == folders.end()) {
        folders.push_back(path);
        storeFolders();
    }
    rescan();
}

void LibraryWindow::removeFolder(const std::string& folder)
{
    const auto it = std::find(folders.begin(), folders.end(), folderPath(folder));
    if (it == folders.end())
        return;
    // The argument may be an element of `folders` itself, as it is when it comes from the menu, so
    // it must not be read after this.
    folders.erase(it);
    storeFolders();
    rescan();
}

void LibraryWindow::storeFolders()
{
    wxArrayString stored;
    for (const std::string& folder : folders)
        stored.Add(utf8(folder));
    config.setLibraryFolders(stored);
}

void LibraryWindow::rescan()
{
    removeButton->Enable(!folders.empty());
    // Watched anew each time: folders made in them since are watched too.
    if (folders.empty())
        watch->stop();
    else
        watch->watch(folders);
    // Called without folders too: removeFolder() leaves `entries` as it is, and a removed folder's
    // ROMs go only when a scan's result is shown.
    scanner->scan(folders);
}

bool LibraryWindow::isScanning() const
{
    return scanner->scanning();
}

void LibraryWindow::showScanProgress(const ScanProgress& p)
{
    lastProgress = p;
    // No candidates may be known yet, so the range is at least 1, and the value is held within the
    // count: 12 looked at of 40 sets 12 in a range of 40.
    progress->SetRange(int(std::max<size_t>(p.candidates, 1)));
    progress->SetValue(int(std::min(p.looked, p.candidates)));
    // A hidden gauge takes no room in the sizer, so the layout is redone when it appears but not
    // for each report.
    if (!progress->IsShown()) {
        progress->Show();
        Layout();
    }
    folderStatus->SetLabel(p.candidates == 0 ? _("Looking through your folders...")
                                             : wxString::Format(_("Looking at %zu of %zu files..."), p.looked,
                                                                p.candidates));
}

void LibraryWindow::showFolderRoms(const std::vector<ScannedRom>& roms)
{
    // From here until refresh() the indices in `shown` may name other entries or none, so
    // selected() must not be called in between. The new entries need their play counts before they
    // are sorted.
    setFolderRoms(entries, roms, ProgramLibrary::builtIn(), database);
    folderRoms = roms.size();
    applyPlays(entries, config.getPlays());
    // Raised before refresh(), which reads it to decide whether a key without a match is still
    // waited for.
    ++scansShown;
    progress->Hide(); // a scan that runs on shows it again
    showFolderStatus();
    Layout();
    refresh();
}

void LibraryWindow::showFolderStatus()
{
    removeButton->Enable(!folders.empty());
    const size_t roms = folderRoms;
    if (folders.empty()) {
        folderStatus->SetLabel(_("Add a folder to see your own ROMs here"));
        return;
    }
    wxString text = wxString::Format(wxPLURAL("%zu ROM in your folders", "%zu ROMs in your folders", roms), roms);
    // A folder that went away (a disk unplugged) or can't be read says so, and stays listed.
    for (const std::string& folder : folders) {
        struct stat s {};
        // The first test that fails names the reason: errno from stat(), ENOTDIR for something
        // that isn't a folder, or errno from access(). Reading a folder's names needs R_OK and
        // reaching the files in it needs X_OK. A folder that is gone gives ENOENT; 0 means it can
        // be read.
        const int error = ::stat(folder.c_str(), &s) != 0 ? errno
                          : !S_ISDIR(s.st_mode)           ? ENOTDIR
                          : ::access(folder.c_str(), R_OK | X_OK) != 0 ? errno : 0;
        if (error != 0)
            text << "; " << wxString::Format(_("\"%s\" can't be read: %s"), utf8(folder), utf8(std::strerror(error)));
    }
    folderStatus->SetLabel(text);
    folderStatus->SetToolTip(text);
}

} // namespace brixo
