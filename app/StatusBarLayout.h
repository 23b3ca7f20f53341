#pragma once
// How a status bar shares its width: the first field shows messages and gets the room the others
// leave; when a message needs more, the other fields shrink to their texts and then make way, one
// after another in a given order, until it shows whole. The arithmetic alone, in pixels, so it is
// checked without a window.
#include <vector>

namespace brixo {

struct StatusFields {
    // What field n needs to show its text whole; the first field: 0 when it shows no message.
    std::vector<int> needed;
    // What the fields after the first keep while there is room: their usual texts' width (by
    // field number; missing or smaller ones: their text's).
    std::vector<int> usual;
    // The fields that make way while the texts do not fit, the first to go first.
    std::vector<int> yieldOrder;
    // The width of a field that made way (what the bar's borders take).
    int hiddenWidth = 0;
};

// The width of each field for a bar `barWidth` wide. The last text left never makes way, and one
// wider than the whole bar gets the whole bar. The first field gets what the others leave.
std::vector<int> statusFieldWidths(int barWidth, const StatusFields& fields);

} // namespace brixo
