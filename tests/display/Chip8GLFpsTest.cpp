// The frame counter: frames drawn per second of real time (steady clock), not of processor
// time.
#include "CanvasFixture.h"

#include <chrono>
#include <thread>

using namespace brixo;

using namespace displaytest;

namespace {
double wallMillis()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

TEST_F(CanvasTest, FpsCountsFramesOfTheFirstSecondOfRealTime)
{
    ScreenBuffer buffer(64, 32, 0xFFFFFFFF);
    const auto wallLimit = std::chrono::steady_clock::now() + std::chrono::seconds(60);

    // Stopped rendering neither draws nor counts, nor starts the interval.
    canvas->setStopRender(true);
    const double stoppedFrom = wallMillis();
    while (wallMillis() - stoppedFrom < 1100.0 && std::chrono::steady_clock::now() < wallLimit)
        canvas->Render(buffer.data(), buffer.width, buffer.height);
    EXPECT_EQ(canvas->getFPS(), 0);
    canvas->setStopRender(false);

    const double startedAt = wallMillis();
    int frames = 0;
    while (canvas->getFPS() == 0 && std::chrono::steady_clock::now() < wallLimit) {
        canvas->Render(buffer.data(), buffer.width, buffer.height);
        ++frames;
    }
    const double elapsed = wallMillis() - startedAt;
    ASSERT_GT(canvas->getFPS(), 0) << "no interval completed within the wall limit";
    EXPECT_GE(elapsed, 1000.0);
    EXPECT_GT(frames, 1);
    EXPECT_EQ(canvas->getFPS(), frames);

    // the value holds until the next interval completes
    canvas->Render(buffer.data(), buffer.width, buffer.height);
    EXPECT_EQ(canvas->getFPS(), frames);

    // Ten frames a second with the process idle in between count as ten a second: the
    // interval is real time, in which the process may use almost no processor time.
    const int before = canvas->getFPS();
    const auto idleFrom = std::chrono::steady_clock::now();
    auto next = idleFrom;
    while (canvas->getFPS() == before && std::chrono::steady_clock::now() < wallLimit) {
        next += std::chrono::milliseconds(100);
        std::this_thread::sleep_until(next); // idle: this is what is measured, not a wait for it
        canvas->Render(buffer.data(), buffer.width, buffer.height);
    }
    EXPECT_NEAR(canvas->getFPS(), 10, 2);
    EXPECT_LT(std::chrono::steady_clock::now() - idleFrom, std::chrono::seconds(3));
}
