#pragma once
// File > Library...: the built-in programs as a list to search, filter by platform and sort,
// with the selected one's description; Enter or a double click plays it in the main window.
// Closing it (ESC) hides it. Its size, sort order and selection are kept in the settings.
#include "engine/LibraryCatalogue.h"

#include <wx/dialog.h>

#include <functional>
#include <vector>

class BrixoConfig;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

class LibraryWindow : public wxDialog {
public:
    using Play = std::function<void(const CatalogueEntry&)>;

    // `config` outlives the window; `play` opens an entry in the main window.
    LibraryWindow(wxWindow* parent, BrixoConfig& config, std::vector<CatalogueEntry> entries, Play play);

    // Shows the window with the list focused on the selection.
    void open();
    // Stores size, sort order and selection, then hides the window.
    void close();

    // The entry selected now, or null.
    const CatalogueEntry* selected() const;
    // Plays the selected entry and hides the window; nothing without a selection.
    void playSelected();

    wxListCtrl* getList() const { return list; }
    wxTextCtrl* getSearch() const { return search; }
    wxChoice* getPlatform() const { return platform; }
    wxTextCtrl* getDescription() const { return description; }
    const CatalogueQuery& getQuery() const { return query; }

private:
    // Fills the list with the entries that match the query, keeping the selected one.
    void refresh();
    void select(long row);
    void showDescription();
    void onColumnClick(wxListEvent& event);
    void store();

    BrixoConfig& config;
    std::vector<CatalogueEntry> entries;
    Play play;
    CatalogueQuery query;
    std::vector<size_t> shown; // the list's rows, as indices into `entries`
    std::string selectedKey;

    wxTextCtrl* search = nullptr;
    wxChoice* platform = nullptr;
    wxListCtrl* list = nullptr;
    wxTextCtrl* description = nullptr;
};
