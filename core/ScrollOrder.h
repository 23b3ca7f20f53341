#pragma once
// The walk of a scroll over a picture kept in place.

namespace brixo {

// Visits each pixel of a w x h picture that moves by (dx, dy), in an order that reads every
// source before it is overwritten: visit(destination, source), both indices into the picture,
// the source -1 where it lies outside (what scrolls in).
template <typename Visit> void forEachScrolledPixel(int w, int h, int dx, int dy, Visit visit)
{
    for (int i = 0; i < h; ++i) {
        const int yd = dy > 0 ? h - 1 - i : i;
        const int ys = yd - dy;
        for (int j = 0; j < w; ++j) {
            const int xd = dx > 0 ? w - 1 - j : j;
            const int xs = xd - dx;
            visit(yd * w + xd, (xs >= 0 && xs < w && ys >= 0 && ys < h) ? ys * w + xs : -1);
        }
    }
}

} // namespace brixo
