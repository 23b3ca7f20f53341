// The picture's place on the canvas, by canvas size, machine size, aspect switch and the area a
// window size command asked for (all in device pixels).
#include "display/PictureLayout.h"

#include <gtest/gtest.h>

using namespace brixo;

namespace {

struct LayoutCase {
    const char* name;
    wxSize canvas, buffer;
    bool keepAspect;
    wxSize requested;
    wxRect expected;
};

} // namespace

TEST(PictureLayout, FitsCentresOrStretchesThePicture)
{
    const wxSize none;
    const LayoutCase cases[] = {
        {"same proportions: no bars", {640, 320}, {64, 32}, true, none, {0, 0, 640, 320}},
        {"square canvas: bars above and below", {320, 320}, {64, 32}, true, none, {0, 80, 320, 160}},
        {"wide canvas: bars left and right", {1000, 320}, {64, 32}, true, none, {180, 0, 640, 320}},
        {"MegaChip 4:3 in 2:1", {640, 320}, {256, 192}, true, none, {106, 0, 427, 320}},
        {"HiRes 1:1 in full screen", {1600, 1200}, {64, 64}, true, none, {200, 0, 1200, 1200}},
        {"stretched", {320, 320}, {64, 32}, false, none, {0, 0, 320, 320}},
        // The menu bar made the window wider than the 1x1 size asked for.
        {"asked size kept, stretched", {463, 32}, {64, 32}, false, {64, 32}, {199, 0, 64, 32}},
        {"asked size kept, square", {463, 32}, {64, 32}, true, {64, 32}, {199, 0, 64, 32}},
        {"asked size kept, taller", {128, 100}, {64, 32}, false, {128, 64}, {0, 18, 128, 64}},
        {"asked size within, resolution changed", {463, 64}, {256, 192}, true, {128, 64}, {188, 0, 85, 64}},
        // Once the canvas changed in both directions, the whole canvas counts again.
        {"user resized after the command", {463, 200}, {64, 32}, false, {64, 32}, {0, 0, 463, 200}},
        {"canvas smaller than asked", {320, 160}, {64, 32}, false, {640, 320}, {0, 0, 320, 160}},
        {"no canvas yet", {0, 0}, {64, 32}, true, none, {0, 0, 0, 0}},
        {"no picture yet", {640, 480}, {0, 0}, true, none, {0, 0, 640, 480}},
        {"a one-pixel-high canvas", {640, 1}, {64, 32}, true, none, {319, 0, 2, 1}},
    };
    for (const LayoutCase& c : cases) {
        const wxRect got = layoutPicture({c.canvas, c.buffer, c.keepAspect, c.requested});
        EXPECT_EQ(got, c.expected) << c.name << ": got " << got.x << "," << got.y << " " << got.width << "x"
                                   << got.height;
    }
}
