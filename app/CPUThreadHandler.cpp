// The worker loop: one machine instruction per step, paced by a microsecond stopwatch.
#include "app/CPUThreadHandler.h"

#include "app/BrixoFrame.h"
#include "app/UpdateNotifier.h"
#include "config/BrixoConfig.h"
#include "core/TickSchedule.h"

#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <cstdint>
#ifdef __linux__
#include <sys/prctl.h>
#endif

CPUThreadHandler::CPUThreadHandler(BrixoFrame* frame)
    : wxThread(wxTHREAD_DETACHED), frame(frame)
{
}

CPUThreadHandler::~CPUThreadHandler()
{
    wxCriticalSectionLocker locker(frame->cpuThreadCS);
    frame->cpuThread = nullptr;
}

namespace {
// The shortest half-period the worker sleeps for; see the end of the step loop.
const uint32_t MinSleepUs = 100;
} // namespace

wxThread::ExitCode CPUThreadHandler::Entry()
{
#ifdef __linux__
    // The half-period sleeps are tens to hundreds of microseconds: without this the kernel
    // may let each of them run 50 us late.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
    stepLoop();

    if (frame != nullptr && frame->chip8 != nullptr && !frame->closing)
        wxQueueEvent(frame, new wxThreadEvent(wxEVT_COMMAND_CPUTHREAD_COMPLETED, -1));
    return 0;
}

void CPUThreadHandler::stepLoop()
{
    BrixoConfig* config = BrixoConfig::getInstance();

    // Only this thread changes the machine type while it runs, so the type is read once here
    // and again after each step.
    unsigned multiplicator = 40;
    Chip8Types type = CHIP8;
    {
        auto lock = frame->lockMachine();
        if (frame->chip8 != nullptr) {
            multiplicator = frame->chip8->getFrequencyMultiplicator();
            type = frame->chip8->getType();
        }
    }

    // Its destructor queues a last asked-for update before the completion event follows.
    UpdateNotifier notifier([this] {
        wxQueueEvent(frame, new wxThreadEvent(wxEVT_COMMAND_CPUTHREAD_UPDATE, -1));
    });

    TickSchedule timers(TimerPeriod);
    wxStopWatch stopwatch;
    stopwatch.Start(0);
    wxLongLong lastStep = stopwatch.TimeInMicro();

    while (!TestDestroy()) {
        const bool useSleep = config->getUseSleep();
        const wxLongLong elapsed = stopwatch.TimeInMicro() - lastStep;
        const int oldBase = static_cast<int>(multiplicator * BASE_FREQ);
        const int32_t chosen = frame->frequency;
        const int rate = chosen != -1 ? chosen : static_cast<int>(multiplicator * BASE_FREQ);
        if (rate <= 0) {
            // The speed control is between two values (it passes through 0); wait for the next.
            wxMicroSleep(100);
            continue;
        }
        const double periodUs = 1.0 / static_cast<unsigned>(rate) * 1000000.0;
        const int32_t period = static_cast<int32_t>(periodUs);

        if (elapsed >= period) {
            bool executed = false;
            {
                auto lock = frame->lockMachine();
                Chip8* machine = frame->chip8;
                if (machine != nullptr && machine->loaded()) {
                    machine->execute(1.0 / rate * 1000.0);
                    executed = true;
                    if (machine->getSyncClock())
                        for (int ticks = timers.take(TickSchedule::Clock::now()); ticks > 0; --ticks)
                            machine->tickTimers();
                }
                if (machine != nullptr) {
                    multiplicator = machine->getFrequencyMultiplicator();
                    type = machine->getType();
                }
            }
            if (executed)
                frame->stepCount.fetch_add(1, std::memory_order_relaxed);

            if (static_cast<float>(oldBase) != multiplicator * BASE_FREQ) {
                // The program switched the machine type: follow its base rate.
                if (config->getSpeedAuto()) {
                    for (int i = 0; i < FREQ_MENU_COUNT; ++i) {
                        if (FREQ_MENU_INDEX[i] == static_cast<float>(multiplicator))
                            config->setFrequencyRatio(type, i);
                    }
                }
                const int ratio = static_cast<int>(FREQ_MENU_INDEX[config->getFrequencyRatio(type)]);
                BrixoFrame* window = frame;
                window->CallAfter([window, ratio]() {
                    if (!window->closing && window->chip8 != nullptr)
                        window->updateFrequency(ratio);
                });
            }

            frame->postUpdateFromWorker(notifier);
            stopwatch.Start(0);
            lastStep = stopwatch.TimeInMicro();
        }

        if (useSleep) {
            // A micro-sleep costs some tens of microseconds whatever is asked: shorter sleeps would
            // hold the worker far past its period, so at those rates it only yields, as a sleep
            // shorter than the timer's resolution does where sleeps are coarse.
            const uint32_t halfPeriod = static_cast<uint32_t>(periodUs) >> 1;
            if (halfPeriod >= MinSleepUs)
                wxMicroSleep(halfPeriod);
            else
                wxThread::Yield();
        }
    }
}
