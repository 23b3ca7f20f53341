#pragma once
// An absolute schedule of periodic ticks: tick k is due at start + k * period, so a late
// check is made up by the ticks it missed instead of pushing every later tick back. A host
// that falls far behind (a dialog, a stopped process) starts the schedule afresh rather than
// racing through the backlog.
#include <chrono>

namespace brixo {

class TickSchedule {
public:
    using Clock = std::chrono::steady_clock;

    // At most this many ticks are made up at once; beyond that the schedule restarts.
    static constexpr int MaxCatchUp = 6;

    explicit TickSchedule(Clock::duration period, int maxCatchUp = MaxCatchUp)
        : period(period), maxCatchUp(maxCatchUp)
    {
    }

    // Starts the schedule: the first tick is due one period after `now`.
    void restart(Clock::time_point now) { next = now + period; started = true; }

    // The ticks due at `now` (0 or more); they count as done. The first call starts the schedule.
    int take(Clock::time_point now)
    {
        if (!started) {
            restart(now);
            return 0;
        }
        if (now < next)
            return 0;
        const auto behind = (now - next) / period + 1;
        if (behind > maxCatchUp) {
            restart(now);
            return 1;
        }
        next += behind * period;
        return static_cast<int>(behind);
    }

    // Takes one tick if one is due at `now`: for a host that spends its ticks one at a time.
    // Far behind, the schedule restarts with the tick at `now`.
    bool takeOne(Clock::time_point now)
    {
        if (!started || now < next)
            return false;
        if (now - next >= maxCatchUp * period)
            next = now;
        next += period;
        return true;
    }

    // takeOne() called until it fails or `limit` ticks are taken; returns how many were.
    int takeUpTo(Clock::time_point now, int limit)
    {
        if (!started || now < next || limit <= 0)
            return 0;
        if (now - next >= maxCatchUp * period)
            next = now;
        const auto due = (now - next) / period + 1;
        const int count = due < limit ? static_cast<int>(due) : limit;
        next += count * period;
        return count;
    }
    // Ticks taken but not spent: due again.
    void giveBack(int count) { next -= count * period; }

    // When the next tick is due (only meaningful once started).
    Clock::time_point due() const { return next; }
    bool isStarted() const { return started; }
    Clock::duration getPeriod() const { return period; }
    // A new period; the schedule starts again at the next take.
    void setPeriod(Clock::duration p) { period = p; started = false; }
    // The schedule starts again at the next take (after a pause).
    void stop() { started = false; }

private:
    Clock::duration period;
    int maxCatchUp;
    Clock::time_point next{};
    bool started = false;
};

// The 60 Hz period of the delay and sound timers.
constexpr std::chrono::nanoseconds TimerPeriod{16666667};

} // namespace brixo
