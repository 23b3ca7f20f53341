/*
 * Keeps windows inside a display's work area by clamping each axis separately; besideWindow picks
 * a side first and then lets fitToArea correct the result.
 */
#include "app/WindowPlacement.h"

#include <wx/display.h>

#include <algorithm>

namespace brixo {

namespace {

constexpr int Gap = 8;

int fitSpan(int start, int length, int areaStart, int areaLength)
{
    // The outer max decides when the span is longer than the area: start 5 and length 120 in an
    // area from 0 to 100 give min(5, -20), then 0.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

wxRect fitToArea(const wxRect& window, const wxRect& area)
{
    wxRect fitted(window.GetPosition(), wxSize(std::min(window.width, area.width), std::min(window.height, area.height)));
    fitted.x = fitSpan(fitted.x, fitted.width, area.x, area.width);
    fitted.y = fitSpan(fitted.y, fitted.height, area.y, area.height);
    return fitted;
}

wxPoint besideWindow(const wxRect& main, const wxSize& size, const wxRect& area)
{
    const int right = main.x + main.width + Gap;
    const int left = main.x - Gap - size.x;
    int x;
    if (right + size.x <= area.x + area.width)
        x = right;
    else if (left >= area.x)
        x = left;
    else
        x = (area.x + area.width - (main.x + main.width)) >= (main.x - area.x) ? right : left;
    // Keeps the top edges level unless the area forces a shift.
    return fitToArea(wxRect(wxPoint(x, main.y), size), area).GetPosition();
}

wxRect workAreaAt(const wxPoint& point)
{
    const int index = wxDisplay::GetFromPoint(point);
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

} // namespace brixo
