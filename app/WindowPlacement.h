#pragma once
// Where windows go on the screen: inside a display's work area, and a second window beside the
// first one rather than over it.
#include <wx/gdicmn.h>

namespace brixo {

// The rectangle made to fit `area`: no larger than it, and moved in from any edge it crosses.
wxRect fitToArea(const wxRect& window, const wxRect& area);
// Where a window of `size` goes beside `main`: to its right when there is room in `area`, else to
// its left, else on the side with more room (over `main` only as far as the area forces).
wxPoint besideWindow(const wxRect& main, const wxSize& size, const wxRect& area);
// The work area of the display that holds `point`, or of the first display.
wxRect workAreaAt(const wxPoint& point);

} // namespace brixo
