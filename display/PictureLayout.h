#pragma once
// Where the machine's picture goes on the canvas. Sizes and the result are in device pixels,
// with the origin at the top left of the canvas.
#include <wx/gdicmn.h>

namespace brixo {

struct PictureLayoutRequest {
    wxSize canvas;        // the canvas's drawable size
    wxSize buffer;        // the machine's screen in machine pixels
    bool keepAspectRatio; // square machine pixels, letterboxed; otherwise stretched
    // The area a window size command asked for (N times the machine's size); empty for none.
    // It holds while the canvas keeps that size in one direction and is no smaller in the
    // other, as when the menu bar makes a small window wider than asked for.
    wxSize requested;
};

wxRect layoutPicture(const PictureLayoutRequest& request);

} // namespace brixo
