#include "app/LibraryWindow.h"

#include "config/BrixoConfig.h"

#include <wx/choice.h>
#include <wx/config.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

const CatalogueColumn Columns[] = {CatalogueColumn::Title, CatalogueColumn::Authors, CatalogueColumn::Platform,
                                   CatalogueColumn::Event, CatalogueColumn::Year};
const int ColumnCount = int(sizeof Columns / sizeof Columns[0]);

wxString utf8(const std::string& text)
{
    return wxString::FromUTF8(text);
}

} // namespace

LibraryWindow::LibraryWindow(wxWindow* parent, BrixoConfig& config, std::vector<CatalogueEntry> entries, Play play)
    : wxDialog(parent, wxID_ANY, _("Library"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      config(config), entries(std::move(entries)), play(std::move(play))
{
    search = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    search->SetHint(_("Search title, authors, description"));
    platform = new wxChoice(this, wxID_ANY);
    platform->Append(_("All platforms"));
    for (const std::string& name : platformNames())
        platform->Append(utf8(name));
    platform->SetSelection(0);

    list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    const wxString headings[ColumnCount] = {_("Title"), _("Authors"), _("Platform"), _("Event"), _("Year")};
    const int widths[ColumnCount] = {220, 160, 80, 140, 60};
    for (int c = 0; c < ColumnCount; ++c)
        list->AppendColumn(headings[c], wxLIST_FORMAT_LEFT, FromDIP(widths[c]));
    description = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);

    wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(search, 1, wxEXPAND | wxRIGHT, 8);
    top->Add(platform, 0, wxEXPAND);
    wxBoxSizer* middle = new wxBoxSizer(wxHORIZONTAL);
    middle->Add(list, 3, wxEXPAND | wxRIGHT, 8);
    middle->Add(description, 2, wxEXPAND);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, 8);
    sizer->Add(middle, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(sizer);

    const long column = config.readLong("/Library/SortColumn");
    query.sortBy = column >= 0 && column < ColumnCount ? Columns[column] : CatalogueColumn::Title;
    query.ascending = !config.readBool("/Library/SortDescending");
    selectedKey = config.readString("/Library/Selected").utf8_string();
    const long width = config.readLong("/Library/Width"), height = config.readLong("/Library/Height");
    SetSize(width >= 200 && height >= 150 ? wxSize(int(width), int(height)) : FromDIP(wxSize(760, 480)));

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
    platform->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        const int n = platform->GetSelection();
        query.platform = n > 0 ? platformNames()[size_t(n - 1)] : std::string();
        refresh();
    });
    list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
        const long row = event.GetIndex();
        if (row >= 0 && size_t(row) < shown.size())
            selectedKey = this->entries[shown[size_t(row)]].key;
        showDescription();
    });
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { playSelected(); });
    list->Bind(wxEVT_LIST_COL_CLICK, &LibraryWindow::onColumnClick, this);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
            close();
        else
            event.Skip();
    });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto()) {
            close();
        } else {
            store();
            Destroy();
        }
    });
    refresh();
}

void LibraryWindow::open()
{
    Show();
    Raise();
    list->SetFocus();
}

void LibraryWindow::close()
{
    store();
    Hide();
}

void LibraryWindow::store()
{
    long column = 0;
    for (int c = 0; c < ColumnCount; ++c)
        if (Columns[c] == query.sortBy)
            column = c;
    config.writeLong("/Library/SortColumn", column);
    config.writeBool("/Library/SortDescending", !query.ascending);
    config.writeString("/Library/Selected", utf8(selectedKey));
    const wxSize size = GetSize();
    config.writeLong("/Library/Width", size.GetWidth());
    config.writeLong("/Library/Height", size.GetHeight());
    if (wxConfigBase* store = config.getConfig())
        store->Flush();
}

const CatalogueEntry* LibraryWindow::selected() const
{
    const long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return row >= 0 && size_t(row) < shown.size() ? &entries[shown[size_t(row)]] : nullptr;
}

void LibraryWindow::playSelected()
{
    const CatalogueEntry* entry = selected();
    if (!entry)
        return;
    const CatalogueEntry chosen = *entry;
    close();
    play(chosen);
}

void LibraryWindow::refresh()
{
    shown = selectEntries(entries, query);
    list->Freeze();
    list->DeleteAllItems();
    long keep = shown.empty() ? -1 : 0;
    for (size_t row = 0; row < shown.size(); ++row) {
        const CatalogueEntry& e = entries[shown[row]];
        const long item = list->InsertItem(long(row), utf8(e.title));
        list->SetItem(item, 1, utf8(e.authors));
        list->SetItem(item, 2, utf8(e.platform));
        list->SetItem(item, 3, utf8(e.event));
        list->SetItem(item, 4, utf8(e.year));
        if (e.key == selectedKey)
            keep = long(row);
    }
    list->Thaw();
    select(keep);
}

void LibraryWindow::select(long row)
{
    if (row >= 0) {
        list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list->EnsureVisible(row);
    }
    showDescription();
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
    if (!entry->event.empty() || !entry->year.empty())
        text << utf8(entry->event) << (entry->event.empty() || entry->year.empty() ? "" : ", ") << utf8(entry->year)
             << "\n";
    text << utf8(entry->platform) << "\n\n" << utf8(entry->description);
    description->ChangeValue(text);
}

void LibraryWindow::onColumnClick(wxListEvent& event)
{
    const int c = event.GetColumn();
    if (c < 0 || c >= ColumnCount)
        return;
    // A second click on the same column turns the order round.
    if (query.sortBy == Columns[c])
        query.ascending = !query.ascending;
    else
        query = CatalogueQuery{query.search, query.platform, Columns[c], true};
    refresh();
}
