#pragma once
// The layout of the on-screen text (HUD): its size for a canvas, and a line shortened with an
// ellipsis to the width it has. Arithmetic only: the widths come from a function passed in, so
// that it works with any font and is checked without OpenGL.
#include <functional>
#include <string>

namespace brixo {

// The pixel size of the on-screen text on a canvas `canvasHeight` device pixels tall, on a screen
// of `scale` device pixels per window unit: a 24th of the canvas's height, so that its six lines
// take a quarter of it, but no less than 11 window units, to stay readable, and no more than 24.
unsigned hudTextSize(int canvasHeight, double scale);

// The ellipsis that ends a shortened line, in UTF-8.
extern const char* const HudEllipsis;

// `text` (UTF-8) when `width(text)` is at most `maxWidth`; else its longest start that fits with
// the ellipsis after it, cut between characters and without the spaces before the ellipsis; empty
// when not even the ellipsis fits.
std::string fitHudLine(const std::string& text, float maxWidth, const std::function<float(const std::string&)>& width);

} // namespace brixo
