#include "app/FittedStatusBar.h"

#include <algorithm>

FittedStatusBar::FittedStatusBar(wxWindow* parent, int fieldCount, int padding)
    : wxStatusBar(parent, wxID_ANY, 0), padding(padding), minimum(size_t(fieldCount), 0),
      widths(size_t(fieldCount), 0)
{
    SetFieldsCount(fieldCount);
    fit();
}

void FittedStatusBar::setMinimumWidth(int field, int width)
{
    if (field <= 0 || field >= int(minimum.size()))
        return;
    minimum[size_t(field)] = width;
    fit();
}

void FittedStatusBar::DoUpdateStatusText(int field)
{
    if (field > 0)
        fit();
    wxStatusBar::DoUpdateStatusText(field);
}

void FittedStatusBar::fit()
{
    std::vector<int> wanted(widths.size(), -1);
    for (size_t field = 1; field < wanted.size(); ++field) {
        const int text = GetTextExtent(GetStatusText(int(field))).GetWidth() + 2 * GetBorderX() + padding;
        wanted[field] = std::max(text, minimum[field]);
    }
    if (wanted == widths)
        return;
    widths = wanted;
    SetStatusWidths(int(widths.size()), widths.data());
}
