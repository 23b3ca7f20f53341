#pragma once
// The speed table: a ratio times BASE_FREQ is a step rate in Hz.

namespace brixo {

constexpr float BASE_FREQ = 44.0f;
constexpr int FREQ_MENU_COUNT = 10;
constexpr float FREQ_MENU_INDEX[FREQ_MENU_COUNT] = {1, 2, 10, 40, 80, 160, 320, 640, 1280, 10240};

// The speed step (index into FREQ_MENU_INDEX) whose rate is nearest to `tickrate` instructions
// per 60 Hz frame; the lower step on a tie.
inline int nearestSpeedStep(unsigned tickrate)
{
    const double wanted = 60.0 * tickrate;
    int best = 0;
    for (int i = 1; i < FREQ_MENU_COUNT; ++i) {
        const double d = FREQ_MENU_INDEX[i] * BASE_FREQ - wanted;
        const double b = FREQ_MENU_INDEX[best] * BASE_FREQ - wanted;
        if ((d < 0 ? -d : d) < (b < 0 ? -b : b))
            best = i;
    }
    return best;
}

} // namespace brixo
