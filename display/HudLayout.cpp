#include "display/HudLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brixo {

const char* const HudEllipsis = "\xE2\x80\xA6"; // U+2026

unsigned hudTextSize(int canvasHeight, double scale)
{
    const double least = 11 * scale, most = 24 * scale;
    return static_cast<unsigned>(std::lround(std::clamp(canvasHeight / 24.0, least, most)));
}

std::string fitHudLine(const std::string& text, float maxWidth, const std::function<float(const std::string&)>& width)
{
    if (width(text) <= maxWidth)
        return text;
    // Where each character starts: a byte that does not continue a UTF-8 sequence.
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    const auto shortened = [&](size_t characters) {
        std::string start = text.substr(0, characters < starts.size() ? starts[characters] : text.size());
        start.erase(start.find_last_not_of(' ') + 1);
        return start + HudEllipsis;
    };
    // The widest start that fits, by halves: a longer start is never narrower.
    size_t fits = 0, tooWide = starts.size();
    if (width(shortened(0)) > maxWidth)
        return std::string();
    while (tooWide - fits > 1) {
        const size_t middle = (fits + tooWide) / 2;
        (width(shortened(middle)) <= maxWidth ? fits : tooWide) = middle;
    }
    return shortened(fits);
}

} // namespace brixo
