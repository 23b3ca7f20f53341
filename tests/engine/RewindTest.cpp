// Rewind through the session on a fake clock: one state kept per 60 Hz frame, one frame back
// per frame while rewinding, and the program going on from there afterwards.
#include "engine/EmulationSession.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace brixo;

namespace {

using Clock = EmulationSession::Clock;
const Clock::time_point t0 = Clock::time_point{} + std::chrono::hours(1);

Clock::time_point frameTime(int n) { return t0 + n * TimerPeriod; }

void runUntil(EmulationSession& session, Clock::time_point now)
{
    for (int n = 0; n < 1000 && session.runBatch(now).nextDue <= now; ++n) {}
}

std::vector<uint32_t> stateOf(EmulationSession& session)
{
    return enginetest::momentOf(session);
}

TEST(SessionRewind, GoesBackOneFramePerFrameAndGoesOnFromThere)
{
    EmulationSession session;
    // V0 counts steps, DT is set from it every step: both show where in time the machine is.
    enginetest::openProgram(session, {0x7001, 0xF015, 0xC1FF, 0x1200});
    session.setFrequency(600);
    std::vector<std::vector<uint32_t>> frames;
    for (int n = 0; n <= 60; ++n) {
        runUntil(session, frameTime(n));
        frames.push_back(stateOf(session));
    }
    EXPECT_EQ(61u, session.historyFrames());

    session.setRewinding(true);
    runUntil(session, frameTime(61)); // the rewind's own frames start here
    for (int back = 1; back <= 20; ++back) {
        runUntil(session, frameTime(61 + back));
        ASSERT_EQ(frames[60 - back], stateOf(session)) << back << " frames back";
    }
    const uint64_t stepsBefore = session.getStepCount();
    session.setRewinding(false);
    EXPECT_EQ(frames[40], stateOf(session));
    runUntil(session, frameTime(90));
    EXPECT_GT(session.getStepCount(), stepsBefore);
    EXPECT_NE(frames[40], stateOf(session));

    // a new machine has no past
    enginetest::openProgram(session, {0x1200});
    EXPECT_EQ(0u, session.historyFrames());
}

// The same with the worker running: rewinding is switched from another thread.
TEST(SessionRewind, WorkerRewindsWhileTheKeyIsHeld)
{
    EmulationSession session;
    // V1 counts frames: DT = 1, wait for it to run out, V1 += 1.
    enginetest::openProgram(session, {0x6001, 0xF015, 0xF007, 0x3000, 0x1204, 0x7101, 0x1200});
    session.setFrequency(2000);
    auto frames = [&] { return int(enginetest::machineState(session).v[1]); };
    auto eventually = [](auto done) {
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (Clock::now() > end)
                return false;
            std::this_thread::yield();
        }
        return true;
    };
    ASSERT_TRUE(session.start());
    ASSERT_TRUE(eventually([&] { return frames() >= 20; }));
    session.setRewinding(true);
    const int from = frames();
    EXPECT_TRUE(eventually([&] { return frames() <= from - 10; }));
    session.setRewinding(false);
    const int back = frames();
    EXPECT_TRUE(eventually([&] { return frames() >= back + 5; }));
    EXPECT_TRUE(session.stop());
}

} // namespace
