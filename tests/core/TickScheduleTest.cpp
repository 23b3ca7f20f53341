// The absolute tick schedule of the timers: due times, made-up ticks, restart after a stall.
#include "core/TickSchedule.h"

#include <gtest/gtest.h>

using namespace brixo;

using namespace std::chrono;

TEST(TickSchedule, LateChecksAreMadeUpAndStallsRestart)
{
    TickSchedule schedule(milliseconds(10));
    const TickSchedule::Clock::time_point t0{};
    EXPECT_EQ(0, schedule.take(t0));                         // starts the schedule
    EXPECT_EQ(0, schedule.take(t0 + milliseconds(9)));
    EXPECT_EQ(1, schedule.take(t0 + milliseconds(13)));      // tick 1 (due at 10)
    EXPECT_EQ(0, schedule.take(t0 + milliseconds(19)));      // next due at 20, not 23
    EXPECT_EQ(2, schedule.take(t0 + milliseconds(31)));      // ticks 2 and 3
    EXPECT_EQ(t0 + milliseconds(40), schedule.due());

    // Far behind: one tick, then the schedule counts from now instead of racing.
    EXPECT_EQ(1, schedule.take(t0 + milliseconds(1000)));
    EXPECT_EQ(t0 + milliseconds(1010), schedule.due());
}

TEST(TickSchedule, SixtyTicksPerSecondOnAverage)
{
    TickSchedule schedule(TimerPeriod);
    TickSchedule::Clock::time_point t{};
    schedule.take(t);
    int ticks = 0;
    // Checked every 17 ms, as a worker that oversleeps would; the schedule keeps 60 Hz.
    for (int i = 0; i < 600; ++i) {
        t += milliseconds(17);
        ticks += schedule.take(t);
    }
    EXPECT_NEAR(ticks, 600 * 17 * 60 / 1000, 1);
}

// Taking many ticks at once gives what taking them one at a time gives: counts and due times,
// within reach, far behind (the restart) and up to a limit; ticks given back are due again.
TEST(TickSchedule, TakingManyAtOnceMatchesTakingOneAtATime)
{
    const struct {
        int afterMs; // of the first due tick
        int limit;
    } cases[] = {{-1, 100}, {0, 100}, {7, 100}, {59, 100}, {60, 100}, {61, 100}, {500, 100}, {35, 3}, {35, 0}};
    for (const auto& c : cases) {
        TickSchedule one(milliseconds(10), 6), many(milliseconds(10), 6);
        const TickSchedule::Clock::time_point t0{};
        one.restart(t0);
        many.restart(t0);
        const auto now = t0 + milliseconds(10 + c.afterMs);
        int taken = 0;
        while (taken < c.limit && one.takeOne(now))
            ++taken;
        EXPECT_EQ(taken, many.takeUpTo(now, c.limit)) << c.afterMs << " ms late, limit " << c.limit;
        EXPECT_EQ(one.due(), many.due()) << c.afterMs << " ms late, limit " << c.limit;
    }
    TickSchedule schedule(milliseconds(10));
    schedule.restart({});
    EXPECT_EQ(3, schedule.takeUpTo(TickSchedule::Clock::time_point{} + milliseconds(35), 100));
    schedule.giveBack(2);
    EXPECT_EQ(TickSchedule::Clock::time_point{} + milliseconds(20), schedule.due());
}
