// The picture's place on the canvas: the requested area or the whole canvas, then the largest
// rectangle of the machine's proportions inside it, centred.
#include "display/PictureLayout.h"

#include <algorithm>
#include <cmath>

namespace brixo {

namespace {

bool requestHolds(wxSize canvas, wxSize requested)
{
    if (requested.x <= 0 || requested.y <= 0) return false;
    if (canvas.x < requested.x || canvas.y < requested.y) return false;
    return canvas.x == requested.x || canvas.y == requested.y;
}

wxRect centred(wxSize outer, wxSize inner)
{
    return wxRect((outer.x - inner.x) / 2, (outer.y - inner.y) / 2, inner.x, inner.y);
}

} // namespace

wxRect layoutPicture(const PictureLayoutRequest& request)
{
    const wxSize canvas(std::max(request.canvas.x, 0), std::max(request.canvas.y, 0));
    wxRect area(wxPoint(0, 0), canvas);
    if (requestHolds(canvas, request.requested)) area = centred(canvas, request.requested);

    const wxSize buffer = request.buffer;
    if (!request.keepAspectRatio || buffer.x <= 0 || buffer.y <= 0 || area.IsEmpty()) return area;

    // The side that limits the scale is filled exactly; the other is rounded to the nearest
    // pixel, so that a window of the machine's proportions has no bars at all.
    wxSize picture;
    if (static_cast<long long>(area.width) * buffer.y <= static_cast<long long>(area.height) * buffer.x) {
        picture.x = area.width;
        picture.y = static_cast<int>(std::lround(static_cast<double>(area.width) * buffer.y / buffer.x));
    } else {
        picture.y = area.height;
        picture.x = static_cast<int>(std::lround(static_cast<double>(area.height) * buffer.x / buffer.y));
    }
    picture.x = std::max(1, std::min(picture.x, area.width));
    picture.y = std::max(1, std::min(picture.y, area.height));
    const wxRect inner = centred(area.GetSize(), picture);
    return wxRect(area.x + inner.x, area.y + inner.y, inner.width, inner.height);
}

} // namespace brixo
