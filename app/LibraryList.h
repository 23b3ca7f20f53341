#pragma once
// The library window's list of programs: a report with a row for each entry the window shows,
// whose texts are read from those entries only as rows are drawn, so that a keystroke in the
// search box or the end of a scan costs the same however large the catalogue is.
#include "engine/LibraryCatalogue.h"

#include <wx/listctrl.h>

#include <vector>

namespace brixo {

class LibraryList : public wxListCtrl {
public:
    // Title, authors, platform, event, year and plays, the order of the columns.
    static const int ColumnCount = 6;
    // What column `c` shows (0 to ColumnCount - 1), and the column that shows `sortBy` (-1: none).
    static CatalogueColumn columnAt(int c);
    static int columnOf(CatalogueColumn sortBy);

    // Row n shows entries[rows[n]]; both belong to the window and outlive the list.
    LibraryList(wxWindow* parent, const std::vector<CatalogueEntry>& entries, const std::vector<size_t>& rows);

    // As many rows as `rows` holds now, with the one at `row` selected, focused and in view
    // (none for -1), and the rows drawn anew.
    void showRows(long row);
    // The row selected, or -1.
    long selectedRow() const;

protected:
    wxString OnGetItemText(long row, long column) const override;

private:
    const std::vector<CatalogueEntry>& entries;
    const std::vector<size_t>& rows;
};

} // namespace brixo
