// The step rate as text, in Mhz, Khz or Hz with two decimals.
#include "app/BrixoFrame.h"

#include <cmath>
#include <cstdio>

namespace brixo {

std::string getFrequencyStr(long hz)
{
    static const char* const endStr[] = {"Mhz", "Khz", "Hz"};
    char text[64];
    float divisor = 1000000.0f;
    int i = 0;
    while (divisor != 1.0f) {
        const float scaled = static_cast<float>(hz) / divisor;
        if (static_cast<int>(std::floor(scaled)) > 0) {
            std::snprintf(text, sizeof text, "%.2f %s", static_cast<double>(scaled), endStr[i]);
            return text;
        }
        ++i;
        divisor = divisor / 1000.0f;
    }
    std::snprintf(text, sizeof text, "%.2f %s", static_cast<double>(hz), "Hz");
    return text;
}

} // namespace brixo
