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
// The session knows nothing of the window: its commands are the only way in, it reports
// through SessionHost, and the window reads what it shows with snapshot(). The commands:
//   EmulationSession.h      this list, the worker and the pacing (EmulationSession.cpp)
//   SessionOpen.cpp         open, reset, close, the keypad test; compatibility and speed
//   SessionKeys.cpp         a key press, from any source, on its way to the machine
//   SessionStates.cpp       saved states and rewind
//   SessionDebugger.cpp     the debugger's commands
#include "engine/Compatibility.h"
#include "engine/DebugSnapshot.h"
#include "engine/KeyInput.h"
#include "engine/RecordingInput.h"
#include "engine/SessionSnapshot.h"
#include "engine/SourceProgram.h"
#include "engine/Speed.h"
#include "engine/StateFiles.h"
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
#include <string>
#include <thread>
#include <vector>

namespace brixo {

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

class ProgramDatabase;

// How a fresh machine starts, whatever it runs: the user's settings for it.
struct MachineSettings {
    bool syncClock = true;                  // the 60 Hz timer clock
};

// A program to run: the bytes of its image (none: the logo program) and the user's choice of
// compatibility for it.
struct OpenRequest {
    std::vector<char> image;
    std::string path;                       // where it was read from; empty for the logo program
    CompatibilityChoice choice;             // the stored choice; automatic by default
    MachineSettings settings;
    SpeedSetting speed;                     // the user's speed, as stored for it
    const ProgramDatabase* database = nullptr; // null: the embedded one
    std::shared_ptr<const SourceProgram> source; // the program assembled from a source, or null
};

// What a save or a load of a state came to; the window words it.
struct StateOutcome {
    enum class Kind { NoProgram, Saved, SaveFailed, Loaded, Missing, LoadFailed };
    Kind kind = Kind::NoProgram;
    int slot = 0;
    std::string path;  // the state file
    std::string error; // why it failed
    // A saved state's picture, for the thumbnail at thumbnailPath.
    ScreenPicture picture;
    std::string thumbnailPath;
    bool ok() const { return kind == Kind::Saved || kind == Kind::Loaded; }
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

    // --- commands: the program. Open, reset and close replace the machine, so the worker must
    // be stopped (stop()); start() runs the new program.
    // A new program: the machine type, quirks, title, key roles and speed come from its image,
    // the database and the choice. False (with the old program left running) when there is
    // nothing to run.
    bool open(const OpenRequest& request);
    // The same program from the start, from its image read again: the key roles and the speed
    // it was given stay.
    bool reset(const std::vector<char>& image, const MachineSettings& settings);
    // As reset, with the program assembled again from its source; a stopped debugger lets it run.
    bool resetSource(std::shared_ptr<const SourceProgram> program, const MachineSettings& settings);
    // The logo program instead of the open one; its recommended speed ends.
    void close(const MachineSettings& settings, const CompatibilityChoice& choice, const SpeedSetting& speed);
    // The machine's type and screen now; zeros without a machine.
    struct Geometry {
        Chip8Types type = Chip8Types::CHIP8;
        int width = 0;
        int height = 0;
        unsigned multiplicator = 40;
    };
    Geometry geometry() const;
    // The machine has given up its digitised sound's buffer.
    bool soundBufferGone() const;
    // Leaves the session without a machine (a worker that did not start, the shutdown).
    void discardMachine();
    // The keypad test program in the machine's current type, from the start.
    void runKeypadTest();
    bool hasMachine() const { return chip8 != nullptr; }
    // A program runs (or is paused): the logo or an opened one. GUI thread.
    bool hasProgram() const;
    // An opened program, not the logo.
    bool hasRomOpen() const { return romOpen; }

    // --- commands: compatibility. A new choice for the program; true when it moves the program
    // into or out of XO-Chip, which only a reset does: the caller resets it then.
    bool setCompatibility(const CompatibilityChoice& choice);
    const RomCompatibility& compatibility() const { return rom; } // GUI thread

    // --- commands: speed
    void setSpeed(const SpeedSetting& setting); // the stored setting (start-up); the program's speed ends
    void setSpeedAutomatic(bool on);
    void chooseSpeedStep(int step);             // a fixed step for the machine type running now
    SpeedReport speed() const;
    // The setting as the user keeps it (automatic and the step of each type).
    SpeedSetting speedSetting() const;

    // --- commands: the 60 Hz clock
    void setSyncClock(bool on);

    // --- commands: keys. Every press and release of a machine key, whatever its source (host
    // keys, a program's key roles, controllers). Any thread, no lock needed.
    void press(const KeyInput& input, bool down);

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
    // The machine's 60 Hz frames run so far, drawn on or not.
    uint64_t getFrameCount() const { return frameCount.load(std::memory_order_relaxed); }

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

    // --- commands: saved states of the open program, in StateFiles' layout under `dataFolder`
    void setDataFolder(const std::string& folder) { dataFolder = folder; }
    StateFiles stateFiles() const; // the open program's; no SHA-1 for the logo program
    StateOutcome saveState(int slot);
    // A missing, damaged or foreign file is refused and the program stays as it was.
    StateOutcome loadState(int slot);

    // --- rewind: while the program runs, the worker keeps its state once per 60 Hz frame (the
    // last 30 s, StateHistory's bounds). While rewinding, it goes back one kept state per frame
    // instead of running; when rewinding ends, the program goes on from there.
    // Refused (false) while no program runs or the session is paused.
    bool setRewinding(bool on);
    bool isRewinding() const { return rewinding.load(); }
    // Forgets the kept states: a new program, a loaded state. An attached debugger takes the
    // machine as it is now (its watched bytes were not written by the program).
    void clearHistory();
    // States kept now.
    size_t historyFrames() const
    {
        std::lock_guard<std::mutex> guard(machineMutex);
        return history.frames();
    }

    // --- input recording and replay (RecordingSession.cpp). While recording, the keys are taken
    // at 60 Hz frame starts and the program runs frames of a fixed number of steps; the file,
    // and the state it starts from beside it (FILE.state), are written when it stops. A replay
    // runs the recording's frames with its keys and ignores the user's until it ends or stops.
    // Both refuse (false and `error`) without an open program; a replay of another program or
    // a damaged file too.
    bool startInputRecording(const std::string& path, std::string& error);
    bool startReplay(const std::string& path, std::string& error);
    // Ends either; a recording is written then (false and `error` when that failed). A new
    // machine (open, reset, close, the keypad test) and a change of compatibility end them too.
    // A replay of a recording that starts at the program's start starts the program afresh.
    // While either runs, the machine's 60 Hz clock is on (setSyncClock takes effect at the end);
    // a replay runs under the recording's quirks, and the program's come back when it ends.
    bool stopInputRun(std::string& error);
    InputRunMode inputRunMode() const { return inputRun.current(); }
    // Frames recorded or replayed so far, and the replay's length.
    uint64_t inputRunFrames() const;

    // --- the debugger. While one is attached the worker runs the machine through it: it stops
    // at breakpoints and on its conditions, and a stopped debugger holds the worker as a pause
    // does. Without one the batches run as they always do. Every call takes the machine lock.
    void attachDebugger(); // keeps one that is attached already
    void detachDebugger(); // the program runs on
    bool hasDebugger() const { return debuggerAttached.load(); }
    void debugBreak();
    void debugContinue();
    void debugStep();
    void debugStepOver();
    void debugRunTo(uint32_t address);
    void debugSetBreakpoint(uint32_t address, bool on);
    void debugToggleBreakpoint(uint32_t address);
    // A disabled breakpoint stays listed without stopping the program; removing forgets it.
    void debugEnableBreakpoint(uint32_t address, bool enabled);
    void debugRemoveBreakpoint(uint32_t address);
    // Watches the byte at `address`, or stops watching it.
    void debugToggleWatch(uint32_t address);
    void debugSetBreakOn(BreakCondition condition, bool on);
    // Changes a register (DebugRegister) or a byte in place while the debugger is stopped; false
    // when it runs, the value does not fit or the address is outside memory.
    bool debugSetRegister(DebugRegister which, uint32_t value);
    bool debugPoke(uint32_t address, uint8_t value);
    // What the debugger window shows, with `memoryLength` bytes from `memoryStart`; a negative
    // start follows I.
    void debugSnapshot(DebugSnapshot& out, int64_t memoryStart, unsigned memoryLength);

private:
    // The machine lock for every thread but the worker (see lockWaiters).
    std::unique_lock<std::mutex> lock()
    {
        lockWaiters.fetch_add(1);
        std::unique_lock<std::mutex> guard(machineMutex);
        lockWaiters.fetch_sub(1);
        return guard;
    }
    // Runs fn(Debugger*, Chip8*) under the machine lock (either may be null); a run it starts
    // (resume, runTo, stepOver) wakes the worker.
    template <typename Fn>
    auto withDebugger(Fn fn)
    {
        const auto guard = lock();
        struct Release { EmulationSession* s; ~Release() { s->debuggerChanged(); } } release{this};
        return fn(debugger.get(), chip8.get());
    }
    // Replaces the machine (the worker must be stopped); null leaves the session without one.
    void setMachine(std::unique_ptr<Chip8> machine);
    // A fresh machine for `image` (none: the logo program) under the open program's quirks.
    std::unique_ptr<Chip8> buildMachine(const std::vector<char>& image, const MachineSettings& settings) const;
    void applySpeed(); // under the machine lock: the rate of the speed in force
    void workerLoop();
    // Under the machine lock: the source's breakpoints replace those it set before.
    void applySourceBreakpoints();
    // After any change of the debugger (under the machine lock): whether it holds the worker.
    void debuggerChanged();
    bool debugHolds() const { return debugStopped.load(); }
    // A cheap check that ends a batch early because the machine waits for the next 60 Hz tick.
    static bool waitsForTick(const Chip8& m) { return m.waitingForTick(); }

    SessionHost* host;
    std::unique_ptr<Chip8> chip8;
    mutable std::mutex machineMutex;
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

    // the open program, GUI thread (the worker reads none of it)
    RomCompatibility rom;
    bool romOpen = false;
    std::vector<char> programImage; // what open or reset built the machine from; a replay starts there
    CompatibilityChoice choice;
    const ProgramDatabase* database = nullptr; // null: the embedded one
    std::string dataFolder;
    // the speed, under machineMutex (the worker follows a change of type)
    SpeedState speedState;
    std::atomic<int32_t> frequency{-1};
    std::atomic<bool> useSleep{true};
    std::atomic<bool> paused{false};
    std::atomic<bool> rewinding{false};
    std::atomic<uint64_t> stepCount{0};
    std::atomic<uint64_t> frameCount{0};

    // input recording and replay: see RecordingInput
    RecordingInput inputRun;
    int runInputFrames(Chip8& m, Clock::time_point now, Batch& batch);
    Chip8* inputRunMachine(std::string& error); // under the lock: the machine, when it has no run yet
    // Under the lock: stopInputRun. The machine gets the user's 60 Hz clock (and after a replay
    // the program's quirks) back and holds the keys the user holds (none after a replay).
    bool endInputRun(std::string& error);
    void endInputRunKeepingRecording(); // under the lock: a change that leaves the recording's run

    // the debugger, under machineMutex; the flags mirror it for the worker's wait
    std::unique_ptr<Debugger> debugger;
    std::atomic<bool> debuggerAttached{false};
    std::atomic<bool> debugStopped{false};
    // under machineMutex: the open program's source, the breakpoints it set, the disabled ones
    std::shared_ptr<const SourceProgram> source;
    std::vector<uint32_t> sourceBreakpoints;
    std::vector<uint32_t> disabledBreakpoints;

    // worker control
    std::mutex controlMutex;
    std::condition_variable wake;
    bool stopping = false; // under controlMutex
    bool finished = false; // under controlMutex: the worker loop has ended
    std::atomic<bool> restartPending{true};
    std::thread worker;
    bool strayWorker = false;
};

} // namespace brixo
