#pragma once
// File > Library...: the built-in programs and the ROMs of the player's own folders as a list to
// search, filter by platform (or to the programs played recently) and sort, with the selected
// one running muted in a preview beside its description; Enter or a double click plays it in
// the main window. Closing it (ESC) hides it. Its size, sort order and selection, the folders
// and what was played are kept in the settings.
//
// The folders are scanned off the GUI thread when the window opens, when a folder is added or
// removed, and when anything in them changes; the window answers input throughout and shows
// the scan's progress.
#include "engine/LibraryCatalogue.h"
#include "engine/RomFolderScan.h"

#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxButton;
class wxChoice;
class wxGauge;
class wxKeyEvent;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

namespace brixo {

class BrixoConfig;
class FolderWatch;
class LibraryList;
class LibraryPreview;
class LibraryScanner;
class ProgramDatabase;

class LibraryWindow : public wxDialog {
public:
    using Play = std::function<void(const CatalogueEntry&)>;

    // The filter choice's last entry, after "All platforms" and the platforms.
    static const char* const RecentlyPlayedLabel;

    // `config` and `database` outlive the window; `entries` are the built-in programs; `play`
    // opens an entry in the main window. The SHA-1s of the folders' files are cached in
    // `cacheFile` (empty: not kept).
    LibraryWindow(wxWindow* parent, BrixoConfig& config, const ProgramDatabase& database,
                  std::vector<CatalogueEntry> entries, Play play, const std::string& cacheFile);
    ~LibraryWindow() override;

    // Shows the window with the list focused on the selection, brings the play counts up to
    // date and scans the folders again.
    void open();
    // Stores size, sort order and selection, stops the preview, then hides the window.
    void close();

    // The entry selected now, or null.
    const CatalogueEntry* selected() const;
    // Plays the selected entry and hides the window; nothing without a selection.
    void playSelected();

    // The player's folders: "Add folder..." and "Remove folder" do these after asking which.
    // Adding one that is listed already scans again.
    void addFolder(const std::string& folder);
    void removeFolder(const std::string& folder);
    const std::vector<std::string>& getFolders() const { return folders; }
    // Scans the folders again (off the GUI thread); the list follows when it ends.
    void rescan();
    // A scan runs now.
    bool isScanning() const;
    // Scans that ended and whose ROMs the list shows.
    unsigned getScansShown() const { return scansShown; }
    // What the last scan reported last.
    const ScanProgress& getLastProgress() const { return lastProgress; }

    wxListCtrl* getList() const;
    wxTextCtrl* getSearch() const { return search; }
    wxChoice* getPlatform() const { return platform; }
    wxTextCtrl* getDescription() const { return description; }
    wxGauge* getProgress() const { return progress; }
    wxStaticText* getFolderStatus() const { return folderStatus; }
    LibraryPreview& getPreview() const { return *preview; }
    const CatalogueQuery& getQuery() const { return query; }
    const std::vector<CatalogueEntry>& getEntries() const { return entries; }

private:
    // The list shows the entries that match the query, the selected one kept.
    void refresh();
    // A character typed in the list goes on in the search box; any other key is the list's.
    void typeIntoSearch(wxKeyEvent& event);
    // The description and the preview follow the selection.
    void selectionChanged();
    void showDescription();
    void onColumnClick(wxListEvent& event);
    void onFilter();
    void chooseFolderToAdd();
    void chooseFolderToRemove();
    void showScanProgress(const ScanProgress& progress);
    // The scan's ROMs in place of the folders' entries shown before.
    void showFolderRoms(const std::vector<ScannedRom>& roms);
    void showFolderStatus();
    void storeFolders();
    void store();

    BrixoConfig& config;
    const ProgramDatabase& database;
    std::vector<CatalogueEntry> entries; // the built-in programs, then the folders' ROMs
    size_t folderRoms = 0;               // the files of the last scan shown
    Play play;
    CatalogueQuery query;
    std::vector<size_t> shown; // the list's rows, as indices into `entries`
    std::string selectedKey;
    bool showingRows = false; // the list's selection is set by refresh(), not by the player
    std::vector<std::string> folders;
    unsigned scansShown = 0;
    ScanProgress lastProgress;

    wxTextCtrl* search = nullptr;
    wxChoice* platform = nullptr;
    LibraryList* list = nullptr;
    wxTextCtrl* description = nullptr;
    wxButton* addButton = nullptr;
    wxButton* removeButton = nullptr;
    wxStaticText* folderStatus = nullptr;
    wxGauge* progress = nullptr;
    std::unique_ptr<LibraryPreview> preview;
    std::unique_ptr<FolderWatch> watch;
    std::unique_ptr<LibraryScanner> scanner; // last: its thread ends before the rest goes
};

} // namespace brixo
