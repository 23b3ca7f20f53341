/*
 * Decides the rate the machine runs at and the figures shown for it. With automatic on, a
 * program's own tickrate comes first and the machine type's base rate second; with automatic off,
 * the fixed step stored for the type counts. frequencyFor and report each make this choice, so a
 * change to one must be matched in the other.
 */
#include "engine/Speed.h"

#include <cstddef>

namespace brixo {

namespace {
constexpr unsigned FRAMES_PER_SECOND = 60;
}

int rateOfSpeedStep(int index)
{
    if (index < 0 || index >= FREQ_MENU_COUNT)
        return 0;
    return static_cast<int>(FREQ_MENU_INDEX[index] * BASE_FREQ);
}

int speedStepOfMultiplicator(unsigned multiplicator)
{
    for (int index = 0; index < FREQ_MENU_COUNT; ++index)
        if (FREQ_MENU_INDEX[index] == static_cast<float>(multiplicator))
            return index;
    return -1;
}

int SpeedSetting::stepOf(Chip8Types type) const
{
    const int t = static_cast<int>(type);
    const int step = t >= 0 && t < TypeCount ? steps[static_cast<std::size_t>(t)] : 3;
    // Step 3, the default, stands in for a type or step out of range, so the result is always a
    // usable table index.
    return step >= 0 && step < FREQ_MENU_COUNT ? step : 3;
}

void SpeedSetting::setStepOf(Chip8Types type, int step)
{
    const int t = static_cast<int>(type);
    if (t >= 0 && t < TypeCount && step >= 0 && step < FREQ_MENU_COUNT)
        steps[static_cast<std::size_t>(t)] = step;
}

int32_t SpeedState::frequencyFor(Chip8Types type) const
{
    // A tickrate of 15 gives 15 * 60 = 900.
    if (romSpeedInForce())
        return static_cast<int32_t>(romTickrate * FRAMES_PER_SECOND);
    return setting.automatic ? -1 : rateOfSpeedStep(setting.stepOf(type));
}

void SpeedState::chooseStep(Chip8Types type, int step)
{
    // romTickrate stays, so switching automatic on again brings the program's speed back.
    setting.automatic = false;
    setting.setStepOf(type, step);
}

SpeedReport SpeedState::report(Chip8Types type, unsigned multiplicator) const
{
    SpeedReport r;
    r.automatic = setting.automatic;
    r.romSpeed = romSpeedInForce();
    r.tickrate = romTickrate;
    if (r.romSpeed) {
        r.step = nearestSpeedStep(romTickrate);
        r.hz = static_cast<int>(romTickrate * FRAMES_PER_SECOND);
        return r;
    }
    r.step = setting.stepOf(type);
    if (r.automatic) {
        const int base = speedStepOfMultiplicator(multiplicator);
        // Without a matching step the mark stays on the type's fixed step, while hz still shows
        // the base rate.
        if (base >= 0)
            r.step = base;
        r.hz = static_cast<int>(multiplicator * BASE_FREQ);
    } else {
        r.hz = rateOfSpeedStep(r.step);
    }
    return r;
}

} // namespace brixo
