#pragma once
// The controls of a game controller with a standard layout (SDL's controller mappings know
// the common pads) that stand for the program database's key roles.
#include <cstdint>

namespace brixo {

enum class PadControl : uint8_t {
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    StickUp, // the left stick, out of its dead zone
    StickDown,
    StickLeft,
    StickRight,
    A,
    B,
};
constexpr int PadControlCount = 10;

} // namespace brixo
