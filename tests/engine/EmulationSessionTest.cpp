// The emulation session without a window: pacing on a fake clock (due times, catch-up,
// restart after a stall, batch boundaries at the 60 Hz ticks and at type changes), the
// worker's life against a host stub, and the snapshot.
#include "engine/EmulationSession.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

using namespace brixo;

using namespace std::chrono;
using namespace enginetest;

namespace {

using Clock = EmulationSession::Clock;
const Clock::time_point t0 = Clock::time_point{} + hours(1);

// Waits (with a timeout) until `done` holds; polls without a fixed sleep of the test's own.
template <typename Done>
bool eventually(Done done, milliseconds timeout = milliseconds(5000))
{
    const auto end = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

struct HostStub : SessionHost {
    std::atomic<int> stepped{0};
    std::atomic<int> ended{0};
    // While set, sessionStepped blocks until it is cleared (a worker that cannot stop).
    std::mutex mutex;
    std::condition_variable cv;
    bool hold = false;
    std::atomic<bool> holding{false};

    void sessionStepped() override
    {
        ++stepped;
        std::unique_lock<std::mutex> lock(mutex);
        holding = hold;
        cv.wait(lock, [this] { return !hold; });
        holding = false;
    }
    void sessionEnded() override { ++ended; }
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            hold = false;
        }
        cv.notify_all();
    }
};

// The batches a worker runs at `now` until nothing more is due.
std::vector<EmulationSession::Batch> batchesAt(EmulationSession& session, Clock::time_point now)
{
    std::vector<EmulationSession::Batch> batches;
    do {
        batches.push_back(session.runBatch(now));
    } while (batches.back().nextDue <= now && batches.size() < 10000);
    return batches;
}

int stepsOf(const std::vector<EmulationSession::Batch>& batches)
{
    int steps = 0;
    for (const auto& b : batches) steps += b.steps;
    return steps;
}

uint8_t delayTimer(EmulationSession& session)
{
    return machineState(session).delayTimer;
}

} // namespace

TEST(SessionPacing, StepsAreDueOnAnAbsoluteScheduleAndLateBatchesCatchUp)
{
    EmulationSession session;
    openProgram(session, {0x1200}, false);
    session.setFrequency(1000);

    EXPECT_EQ(session.runBatch(t0).steps, 1); // the first step is due at once
    const struct {
        microseconds at;
        int steps;
        microseconds nextDue;
    } cases[] = {
        {microseconds(500), 0, microseconds(1000)},
        {microseconds(1300), 1, microseconds(2000)},  // due one period after the last was due, not after it ran
        {microseconds(3500), 2, microseconds(4000)},  // an overshooting sleep is made up
        {microseconds(50000), 47, microseconds(51000)}, // a late batch within the limit catches up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.count());
        const auto batches = batchesAt(session, t0 + c.at);
        EXPECT_EQ(stepsOf(batches), c.steps);
        EXPECT_EQ(batches.back().nextDue, t0 + c.nextDue);
    }
    EXPECT_EQ(session.getStepCount(), 51u);

    // After a stall the schedule starts again from now instead of racing through the backlog.
    const Clock::time_point late = t0 + seconds(3);
    const EmulationSession::Batch stalled = session.runBatch(late);
    EXPECT_EQ(stalled.steps, 1);
    EXPECT_EQ(stalled.nextDue, late + milliseconds(1));

    // So does a resume.
    session.restartPacing();
    EXPECT_EQ(session.runBatch(late + milliseconds(50)).steps, 1);
}

TEST(SessionPacing, BatchesAreShortAndEndAtEachSixtyHertzTick)
{
    EmulationSession session;
    openProgram(session, {0x1200}, true);
    session.setFrequency(1000);
    session.runBatch(t0); // one step; the timers start at t0

    // 40 ms later: short batches; each tick comes after the steps due before it.
    const Clock::time_point now = t0 + milliseconds(40);
    std::vector<int> stepsBeforeTick;
    int steps = 0;
    for (const auto& batch : batchesAt(session, now)) {
        EXPECT_LE(batch.steps, 5); // 4 ms of the schedule at most
        steps += batch.steps;
        for (int i = 0; i < batch.ticks; ++i) stepsBeforeTick.push_back(steps);
    }
    EXPECT_EQ(steps, 40);
    EXPECT_EQ(stepsBeforeTick, (std::vector<int>{16, 33})); // ticks at 16.7 and 33.3 ms
}

TEST(SessionPacing, TimersTickSixtyTimesPerSecondOfWallClockWithTheClockOn)
{
    const struct {
        bool sync;
        int delayAfter; // DT = 255, then the loop
    } cases[] = {{true, 255 - 180}, {false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sync);
        EmulationSession session;
        openProgram(session, {0x60FF, 0xF015, 0x1204}, c.sync);
        session.setFrequency(1760);
        // A worker that oversleeps every wait to 17 ms, for 3 s of the fake clock.
        Clock::time_point now = t0;
        int ticks = 0;
        while (now < t0 + seconds(3)) {
            const EmulationSession::Batch batch = session.runBatch(now);
            ticks += batch.ticks;
            if (batch.nextDue > now)
                now = std::max(batch.nextDue, now + milliseconds(17));
        }
        if (c.sync) {
            EXPECT_NEAR(ticks, 180, 1);
            EXPECT_NEAR(delayTimer(session), c.delayAfter, 1);
        } else {
            EXPECT_EQ(ticks, 0);
            EXPECT_EQ(delayTimer(session), 0); // once per instruction, long run out
        }
    }
}

TEST(SessionPacing, ATypeChangeEndsTheBatchAndTheStepRateFollowsIt)
{
    EmulationSession session;
    openProgram(session, {0x00FF, 0x1202}, false); // to SCHIP: 3520 Hz
    session.setFrequency(-1);

    const EmulationSession::Batch first = session.runBatch(t0);
    EXPECT_EQ(first.steps, 1);
    EXPECT_EQ(first.nextDue, t0); // the new rate applies at once
    EXPECT_EQ(session.runBatch(t0).steps, 1);
    EXPECT_NEAR(stepsOf(batchesAt(session, t0 + milliseconds(10))), 35, 1);
}

TEST(SessionWorker, RunsPausesAndStopsReportingToItsHost)
{
    HostStub host;
    EmulationSession session(&host);
    EXPECT_FALSE(session.start()); // no machine
    EXPECT_FALSE(session.hasWorker());

    openProgram(session, {0x7001, 0x1200});
    ASSERT_TRUE(session.start());
    EXPECT_TRUE(session.hasWorker());
    ASSERT_TRUE(eventually([&] { return session.getStepCount() > 100 && host.stepped > 0; }));

    session.setPaused(true);
    EXPECT_TRUE(session.isPaused());
    EXPECT_TRUE(session.stop()); // a paused worker stops too
    EXPECT_FALSE(session.hasWorker());
    EXPECT_EQ(host.ended, 1);

    // Keys reach the machine from any thread.
    session.press(KeyInput::machineKey(5), true);
    EXPECT_TRUE(machineState(session).keys[5]);
}

TEST(SessionWorker, AWorkerThatDoesNotStopIsReportedAndLetGo)
{
    HostStub host;
    host.hold = true;
    EmulationSession session(&host);
    openProgram(session, {0x1200});
    ASSERT_TRUE(session.start());
    ASSERT_TRUE(eventually([&] { return host.holding.load(); }));

    testing::internal::CaptureStderr();
    const auto asked = Clock::now();
    EXPECT_FALSE(session.stop());
    const auto waited = Clock::now() - asked;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "worker did not stop\n");
    EXPECT_GE(waited, EmulationSession::StopTimeout);
    EXPECT_TRUE(session.isStray());

    host.release();
    EXPECT_TRUE(session.stop()); // it ends once it can
    EXPECT_FALSE(session.hasWorker());
    EXPECT_EQ(host.ended, 1);
}

TEST(SessionSnapshot, FollowsGeometryPictureSoundTimerAndPlayRequests)
{
    EmulationSession session;
    SessionSnapshot snap;

    // 00FF then 00FE: the geometry changes twice, the type text once.
    // 00FF, 00FE, a sprite of one row at (0, 0), then a loop.
    openProgram(session, {0x00FF, 0x00FE, 0xD001, 0x1206}, false);
    Stepper step{session};
    const struct {
        int width, height;
        const char* type;
    } geometry[] = {{128, 64, "SChip-8"}, {64, 32, "SChip-8"}};
    for (const auto& g : geometry) {
        step(1);
        session.snapshot(snap);
        EXPECT_EQ(snap.width, g.width);
        EXPECT_EQ(snap.height, g.height);
        EXPECT_EQ(snap.typeText, g.type);
        ASSERT_EQ(snap.frame.data.size(), size_t(g.width * g.height));
    }
    // The serial changes with the picture only.
    const uint64_t serial = snap.frameSerial;
    session.snapshot(snap);
    EXPECT_EQ(snap.frameSerial, serial);
    step(1); // the sprite
    session.snapshot(snap);
    EXPECT_NE(snap.frameSerial, serial);

    // A sound timer that runs out between two snapshots still asks for the beep once.
    openProgram(session, {0x6002, 0xF018, 0x1204}, true);
    session.setFrequency(1000);
    for (Clock::time_point now = t0; now < t0 + milliseconds(60); now += milliseconds(1))
        session.runBatch(now);
    session.snapshot(snap);
    EXPECT_EQ(snap.soundTimer, 0);
    EXPECT_TRUE(snap.beep);
    session.snapshot(snap);
    EXPECT_FALSE(snap.beep);

    // A play request is taken once, with its samples.
    const std::vector<uint8_t> samples = {0x10, 0x80, 0xF0, 0x40};
    std::vector<uint8_t> data(0x220 - 0x208, 0);
    data.insert(data.end(), {0x1F, 0x40, 0, 0, 4, 0, 0, 0, 0, 0}); // 8000 Hz, 4 samples
    data.insert(data.end(), samples.begin(), samples.end());
    openProgram(session, {0x0011, 0x0100, 0x0220, 0x0603}, false, data);
    Stepper play{session};
    play(3);
    session.snapshot(snap);
    EXPECT_TRUE(snap.playRequest);
    EXPECT_EQ(snap.samples, samples);
    EXPECT_EQ(snap.sampleRate, 8000u);
    EXPECT_EQ(snap.repeat, 2); // loop 3: two more plays
    EXPECT_EQ(snap.type, Chip8Types::MCHIP8);
    session.snapshot(snap);
    EXPECT_FALSE(snap.playRequest);
}

TEST(SessionSnapshot, CarriesTheXoChipPatternAndPitchWithTheBeep)
{
    EmulationSession session;
    SessionSnapshot snap;
    // I = 0x210, load the pattern there, pitch = 100, sound timer = 20, loop.
    std::vector<uint8_t> pattern(16);
    for (size_t k = 0; k < pattern.size(); ++k)
        pattern[k] = static_cast<uint8_t>(0x11 * k);
    openProgram(session, {0xA210, 0xF002, 0x6064, 0xF03A, 0x6014, 0xF018, 0x120C, 0x0000}, true, pattern, "xochip");
    Stepper step{session};
    step(6);
    session.snapshot(snap);
    EXPECT_EQ(snap.type, Chip8Types::XOCHIP);
    EXPECT_EQ(snap.typeText, "XO-Chip");
    EXPECT_TRUE(snap.beep);
    EXPECT_EQ(std::vector<uint8_t>(snap.pattern.begin(), snap.pattern.end()), pattern);
    EXPECT_EQ(snap.pitch, 100);
}
