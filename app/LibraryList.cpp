/*
 * Draws the catalogue as a virtual report: the control holds a row count, and OnGetItemText finds
 * each cell's text by going from the row through `rows` to an index into `entries`. Both vectors
 * are the owner's, held by reference, so after a change to either the owner calls showRows() to
 * bring the count, the selection and the picture into line. Columns ties a column's position to
 * its meaning for the headings, the cells and the sort order alike.
 */
#include "app/LibraryList.h"

#include <wx/intl.h>

namespace brixo {

namespace {

// The headings and widths in the constructor follow this order. LastPlayed has no place here, so
// columnOf() gives -1 for it.
const CatalogueColumn Columns[LibraryList::ColumnCount] = {CatalogueColumn::Title,    CatalogueColumn::Authors,
                                                           CatalogueColumn::Platform, CatalogueColumn::Event,
                                                           CatalogueColumn::Year,     CatalogueColumn::Plays};

} // namespace

CatalogueColumn LibraryList::columnAt(int c)
{
    return c >= 0 && c < ColumnCount ? Columns[c] : CatalogueColumn::Title;
}

int LibraryList::columnOf(CatalogueColumn sortBy)
{
    for (int c = 0; c < ColumnCount; ++c)
        if (Columns[c] == sortBy)
            return c;
    return -1;
}

LibraryList::LibraryList(wxWindow* parent, const std::vector<CatalogueEntry>& entries, const std::vector<size_t>& rows)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL),
      entries(entries), rows(rows)
{
    const wxString headings[ColumnCount] = {_("Title"), _("Authors"), _("Platform"), _("Event"), _("Year"), _("Plays")};
    const int widths[ColumnCount] = {200, 140, 80, 110, 50, 50};
    for (int c = 0; c < ColumnCount; ++c)
        AppendColumn(headings[c], Columns[c] == CatalogueColumn::Plays ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT,
                     FromDIP(widths[c]));
}

void LibraryList::showRows(long row)
{
    // The selection is held by row: the one selected before goes while that row is still there.
    const long before = selectedRow();
    if (before >= 0 && before != row)
        SetItemState(before, 0, wxLIST_STATE_SELECTED);
    SetItemCount(long(rows.size()));
    if (row >= 0 && size_t(row) < rows.size()) {
        SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        EnsureVisible(row);
    }
    Refresh();
}

long LibraryList::selectedRow() const
{
    // A row beyond the present `rows` counts as no selection, so a caller may index `rows` with
    // any result but -1.
    const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return row >= 0 && size_t(row) < rows.size() ? row : -1;
}

wxString LibraryList::OnGetItemText(long row, long column) const
{
    // Both steps of the lookup are checked, as a cell can be asked for after the vectors change
    // and before the next showRows(): with 3 rows, row 3 gives an empty text.
    if (row < 0 || size_t(row) >= rows.size() || rows[size_t(row)] >= entries.size() || column < 0 ||
        column >= ColumnCount)
        return wxString();
    const CatalogueEntry& e = entries[rows[size_t(row)]];
    switch (columnAt(int(column))) {
    case CatalogueColumn::Title: return wxString::FromUTF8(e.title);
    case CatalogueColumn::Authors: return wxString::FromUTF8(e.authors);
    case CatalogueColumn::Platform: return wxString::FromUTF8(e.platform);
    case CatalogueColumn::Event: return wxString::FromUTF8(e.event);
    case CatalogueColumn::Year: return wxString::FromUTF8(e.year);
    case CatalogueColumn::Plays: return e.plays > 0 ? wxString::Format("%u", e.plays) : wxString();
    case CatalogueColumn::LastPlayed: break;
    }
    return wxString();
}

} // namespace brixo
