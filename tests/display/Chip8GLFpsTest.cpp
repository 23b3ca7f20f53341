// The frame counter. It keeps its measuring interval across all canvases of the process, so
// this test lives in a program of its own.
#include "CanvasFixture.h"

#include <chrono>
#include <ctime>

using namespace displaytest;

namespace {
double processorMillis() { return static_cast<double>(clock()) * 1000.0 / CLOCKS_PER_SEC; }
} // namespace

TEST_F(CanvasTest, FpsCountsFramesOfTheFirstSecondOfProcessorTime)
{
    ScreenBuffer buffer(64, 32, 0xFFFFFFFF);
    const auto wallLimit = std::chrono::steady_clock::now() + std::chrono::seconds(60);

    // Stopped rendering neither draws nor counts, nor starts the interval.
    canvas->setStopRender(true);
    const double stoppedFrom = processorMillis();
    while (processorMillis() - stoppedFrom < 1100.0 && std::chrono::steady_clock::now() < wallLimit)
        canvas->Render(buffer.data(), buffer.width, buffer.height);
    EXPECT_EQ(canvas->getFPS(), 0);
    canvas->setStopRender(false);

    const double startedAt = processorMillis();
    int frames = 0;
    while (canvas->getFPS() == 0 && std::chrono::steady_clock::now() < wallLimit) {
        canvas->Render(buffer.data(), buffer.width, buffer.height);
        ++frames;
    }
    const double elapsed = processorMillis() - startedAt;
    ASSERT_GT(canvas->getFPS(), 0) << "no interval completed within the wall limit";
    EXPECT_GE(elapsed, 1000.0);
    EXPECT_GT(frames, 1);
    EXPECT_EQ(canvas->getFPS(), frames);

    // the value holds until the next interval completes
    canvas->Render(buffer.data(), buffer.width, buffer.height);
    EXPECT_EQ(canvas->getFPS(), frames);
}
