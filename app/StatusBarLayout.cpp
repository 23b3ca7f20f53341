/*
 * Works out the field widths in stages, each used only if the one before leaves too little room
 * for the message: usual widths, bare texts, then fields hidden one by one.
 */
#include "app/StatusBarLayout.h"

#include <algorithm>
#include <numeric>

namespace brixo {

std::vector<int> statusFieldWidths(int barWidth, const StatusFields& fields)
{
    const size_t count = fields.needed.size();
    std::vector<int> widths(count, 0);
    if (count == 0)
        return widths;
    const int message = std::max(0, fields.needed[0]);
    const auto others = [&] { return std::accumulate(widths.begin() + 1, widths.end(), 0); };
    const auto fits = [&] { return message + others() <= barWidth; };
    for (size_t field = 1; field < count; ++field) {
        const int usual = field < fields.usual.size() ? fields.usual[field] : 0;
        widths[field] = std::max({fields.hiddenWidth, fields.needed[field], usual});
    }
    // In a bar of 300 with a message of 150, two fields usually 100 wide make 350. Cut to their
    // texts of 80 and 60 they make 290, which fits, and the first field ends up with 160.
    if (!fits()) // the room of the usual texts goes first
        for (size_t field = 1; field < count; ++field)
            widths[field] = std::max(fields.hiddenWidth, fields.needed[field]);
    std::vector<bool> shown(count, true);
    const auto texts = [&] { return int(message > 0) + int(std::count(shown.begin() + 1, shown.end(), true)); };
    for (int field : fields.yieldOrder) {
        if (fits() || texts() <= 1)
            break;
        // Numbers in yieldOrder that name the first field or none at all are passed over.
        if (field > 0 && field < int(count)) {
            widths[size_t(field)] = fields.hiddenWidth;
            shown[size_t(field)] = false;
        }
    }
    // A lone text wider than the bar: the bar is all it gets.
    for (size_t field = 1; field < count; ++field)
        if (shown[field])
            widths[field] = std::max(fields.hiddenWidth, std::min(widths[field], barWidth - (others() - widths[field])));
    widths[0] = std::max(0, barWidth - others());
    return widths;
}

} // namespace brixo
