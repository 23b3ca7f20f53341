#pragma once
// The emulation session: owns the machine, its lock, the worker thread and the step rate.
//
// The worker runs the machine in batches: it takes the machine lock once per batch, executes
// the steps that are due on an absolute schedule (step k is due at start + k * period, so an
// overshooting sleep is made up), ticks the 60 Hz timers on their own absolute schedule
// when the machine's 60 Hz clock is on, and then sleeps until the next step is due ("Use
// Sleep") or spins until then. A batch ends at the current time, at the next 60 Hz tick or
// after MaxBatchSpan of the schedule, whichever comes first. After a stall (a paused process, a long dialog) the schedules start
// again instead of racing through the backlog.
//
// The session knows nothing of the window: it reports through SessionHost, and the window
// reads what it shows with snapshot().
#include "engine/DebugSnapshot.h"
#include "engine/SessionSnapshot.h"
#include "core/Chip8.h"
#include "core/StateHistory.h"
#include "core/Debugger.h"
#include "core/TickSchedule.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

// What the worker tells its owner. Both calls come from the worker thread, without the
// machine lock held.
class SessionHost {
public:
    virtual ~SessionHost() = default;
    // A batch executed at least one step.
    virtual void sessionStepped() {}
    // The worker loop has ended (asked to stop).
    virtual void sessionEnded() {}
};

class EmulationSession {
public:
    using Clock = TickSchedule::Clock;

    // The longest a batch's catch-up reaches back; further behind, the schedules restart.
    static constexpr std::chrono::milliseconds StallLimit{100};
    // The most schedule time one batch covers.
    static constexpr std::chrono::milliseconds MaxBatchSpan{4};
    // The machine runs at most this many steps at a time within a batch.
    static constexpr int MaxRunSteps = 4096;
    // With "Use Sleep", the worker wakes at most once per this interval.
    static constexpr std::chrono::milliseconds MinBatchInterval{1};
    // How long stop() waits for the worker.
    static constexpr std::chrono::milliseconds StopTimeout{2000};

    explicit EmulationSession(SessionHost* host = nullptr);
    ~EmulationSession(); // stops the worker
    EmulationSession(const EmulationSession&) = delete;
    EmulationSession& operator=(const EmulationSession&) = delete;

    // --- the machine
    // Replaces the machine (the worker must be stopped); null leaves the session without one.
    void setMachine(std::unique_ptr<Chip8> machine);
    // Hands the machine over and leaves the session without one (the worker must be stopped).
    std::unique_ptr<Chip8> takeMachine();
    // The machine, or null. Use it under lock(), or while no worker runs.
    Chip8* machine() const { return chip8.get(); }
    bool hasMachine() const { return chip8 != nullptr; }
    // The machine lock for every thread but the worker (see lockWaiters).
    std::unique_lock<std::mutex> lock()
    {
        lockWaiters.fetch_add(1);
        std::unique_lock<std::mutex> guard(machineMutex);
        lockWaiters.fetch_sub(1);
        return guard;
    }
    // Runs fn(Chip8*) under the machine lock (the pointer may be null) and returns its result.
    template <typename Fn>
    auto withMachine(Fn fn)
    {
        const auto guard = lock();
        return fn(chip8.get());
    }
    // Presses or releases a key of the machine; any thread, no lock needed.
    void setKey(unsigned n, bool down);

    // --- the worker
    // Starts the worker when the machine has a program and no worker runs; true if one runs.
    bool start();
    // Asks the worker to end and waits for it, at most StopTimeout. If it does not end in time,
    // "worker did not stop" goes to standard error and the session lets the thread go (an owner
    // that shuts down then keeps the session alive for good rather than pull it from under the
    // stray thread; a later stop() waits for it again). True when no worker is left.
    bool stop();
    bool hasWorker() const { return worker.joinable() || strayWorker; }
    bool isStray() const { return strayWorker; } // a worker that did not stop in time
    // While paused, the worker waits; on resuming, the schedules start afresh.
    void setPaused(bool paused);
    bool isPaused() const { return paused.load(); }

    // --- speed
    // The step rate in Hz; -1: the machine's own base rate.
    void setFrequency(int32_t hz) { frequency.store(hz); }
    int32_t getFrequency() const { return frequency.load(); }
    void setUseSleep(bool on) { useSleep.store(on); }
    bool getUseSleep() const { return useSleep.load(); }
    // Instructions executed so far.
    uint64_t getStepCount() const { return stepCount.load(std::memory_order_relaxed); }

    // --- pacing: one batch at time `now` (the worker's clock; tests give their own)
    struct Batch {
        int steps = 0;              // instructions executed
        int ticks = 0;              // 60 Hz timer ticks given
        Clock::time_point nextDue;  // when the next batch has work
    };
    Batch runBatch(Clock::time_point now);
    // The next batch starts the schedules afresh.
    void restartPacing();

    // --- what the window shows: copies the machine's state into `out` under the lock. The
    // picture is copied only when it differs from the one `out` holds. A pending play request
    // of digitised sound is taken (and its samples copied) unless the beep has priority.
    void snapshot(SessionSnapshot& out);

    // --- rewind: while the program runs, the worker keeps its state once per 60 Hz frame (the
    // last 30 s, StateHistory's bounds). While rewinding, it goes back one kept state per frame
    // instead of running; when rewinding ends, the program goes on from there.
    void setRewinding(bool on);
    bool isRewinding() const { return rewinding.load(); }
    // Forgets the kept states: a new program, a loaded state. An attached debugger takes the
    // machine as it is now (its watched bytes were not written by the program).
    void clearHistory();
    // States kept now (under the lock, like the machine).
    size_t historyFrames() const { return history.frames(); }

    // --- the debugger. While one is attached the worker runs the machine through it: it stops
    // at breakpoints and on its conditions, and a stopped debugger holds the worker as a pause
    // does. Without one the batches run as they always do. Every call takes the machine lock.
    void attachDebugger(); // keeps one that is attached already
    void detachDebugger(); // the program runs on
    bool hasDebugger() const { return debuggerAttached.load(); }
    // Runs fn(Debugger*, Chip8*) under the machine lock (either may be null); a run it starts
    // (resume, runTo, stepOver) wakes the worker.
    template <typename Fn>
    auto withDebugger(Fn fn)
    {
        const auto guard = lock();
        struct Release { EmulationSession* s; ~Release() { s->debuggerChanged(); } } release{this};
        return fn(debugger.get(), chip8.get());
    }
    void debugBreak();
    void debugContinue();
    void debugStep();
    void debugStepOver();
    void debugRunTo(uint32_t address);
    // Changes a register (DebugRegister) or a byte in place while the debugger is stopped; false
    // when it runs, the value does not fit or the address is outside memory.
    bool debugSetRegister(DebugRegister which, uint32_t value);
    bool debugPoke(uint32_t address, uint8_t value);
    // What the debugger window shows, with `memoryLength` bytes from `memoryStart`; a negative
    // start follows I.
    void debugSnapshot(DebugSnapshot& out, int64_t memoryStart, unsigned memoryLength);

private:
    void workerLoop();
    // After any change of the debugger (under the machine lock): whether it holds the worker.
    void debuggerChanged();
    bool debugHolds() const { return debugStopped.load(); }
    // A cheap check that ends a batch early because the machine waits for the next 60 Hz tick.
    static bool waitsForTick(const Chip8& m) { return m.waitingForTick(); }

    SessionHost* host;
    std::unique_ptr<Chip8> chip8;
    std::mutex machineMutex;
    // Threads waiting for the machine lock. A worker that is behind its schedule starts its next
    // batch at once, and a mutex does not queue its waiters: it would take the lock back before a
    // waiting thread woke, for seconds on end. It lets them have it first.
    std::atomic<int> lockWaiters{0};

    // pacing, under machineMutex
    TickSchedule steps{std::chrono::microseconds(568), 1 << 20};
    TickSchedule timers{TimerPeriod};
    bool beepSeen = false; // the sound timer ran during a batch since the last snapshot
    // rewind, under machineMutex: the frames of the history, and a buffer to capture into
    TickSchedule frames{TimerPeriod};
    StateHistory history;
    std::vector<uint8_t> captureBuffer;
    void captureFrame(Chip8& m);
    void rewindFrames(Chip8& m, int count);

    std::atomic<int32_t> frequency{-1};
    std::atomic<bool> useSleep{true};
    std::atomic<bool> paused{false};
    std::atomic<bool> rewinding{false};
    std::atomic<uint64_t> stepCount{0};

    // the debugger, under machineMutex; the flags mirror it for the worker's wait
    std::unique_ptr<Debugger> debugger;
    std::atomic<bool> debuggerAttached{false};
    std::atomic<bool> debugStopped{false};

    // worker control
    std::mutex controlMutex;
    std::condition_variable wake;
    bool stopping = false; // under controlMutex
    bool finished = false; // under controlMutex: the worker loop has ended
    std::atomic<bool> restartPending{true};
    std::thread worker;
    bool strayWorker = false;
};
