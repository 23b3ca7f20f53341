#include "engine/EmulationSession.h"

#include "core/Frequency.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace brixo {

constexpr std::chrono::milliseconds EmulationSession::StallLimit;
constexpr std::chrono::milliseconds EmulationSession::MinBatchInterval;
constexpr std::chrono::milliseconds EmulationSession::StopTimeout;
constexpr std::chrono::milliseconds EmulationSession::MaxBatchSpan;

namespace {
// How long a worker without a program (or between two speeds) waits before it looks again.
constexpr std::chrono::milliseconds IdleWait{10};
} // namespace

EmulationSession::EmulationSession(SessionHost* host) : host(host) {}

EmulationSession::~EmulationSession()
{
    stop();
}

void EmulationSession::setMachine(std::unique_ptr<Chip8> machine)
{
    std::lock_guard<std::mutex> guard(machineMutex);
    // A recording of the machine that goes is kept; a replay ends.
    endInputRunKeepingRecording();
    chip8 = std::move(machine);
    history.clear();
    if (debugger && chip8)
        debugger->rebase(*chip8);
    beepSeen = false;
    restartPending = true;
}

bool EmulationSession::start()
{
    if (hasWorker())
        return true;
    {
        std::lock_guard<std::mutex> guard(machineMutex);
        if (chip8 == nullptr || !chip8->loaded())
            return false;
    }
    {
        std::lock_guard<std::mutex> guard(controlMutex);
        stopping = false;
        finished = false;
    }
    restartPending = true;
    worker = std::thread(&EmulationSession::workerLoop, this);
    return true;
}

bool EmulationSession::stop()
{
    if (!hasWorker())
        return true;
    std::unique_lock<std::mutex> guard(controlMutex);
    stopping = true;
    wake.notify_all();
    if (!wake.wait_for(guard, StopTimeout, [this] { return finished; })) {
        guard.unlock();
        if (!strayWorker) {
            std::fprintf(stderr, "worker did not stop\n");
            std::fflush(stderr);
            worker.detach();
            strayWorker = true;
        }
        return false;
    }
    guard.unlock();
    if (worker.joinable())
        worker.join();
    strayWorker = false;
    return true;
}

void EmulationSession::setPaused(bool pause)
{
    {
        std::lock_guard<std::mutex> guard(controlMutex);
        paused = pause;
    }
    if (!pause)
        restartPending = true;
    wake.notify_all();
}

void EmulationSession::restartPacing()
{
    restartPending = true;
}

EmulationSession::Batch EmulationSession::runBatch(Clock::time_point now)
{
    Batch batch;
    batch.nextDue = now + IdleWait;
    std::lock_guard<std::mutex> guard(machineMutex);
    Chip8* m = chip8.get();
    if (m == nullptr || !m->loaded())
        return batch;

    const int32_t chosen = frequency.load();
    const int rate = chosen != -1 ? chosen : static_cast<int>(m->getFrequencyMultiplicator() * BASE_FREQ);
    if (rate <= 0)
        return batch; // the speed control is between two values
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    if (period != steps.getPeriod())
        steps.setPeriod(period);
    const bool sync = m->getSyncClock();

    if (restartPending.exchange(false)) {
        steps.stop();
        timers.stop();
        frames.stop();
    }
    if (rewinding.load()) {
        rewindFrames(*m, frames.take(now));
        batch.nextDue = frames.isStarted() ? frames.due() : now + IdleWait;
        steps.stop(); // the program goes on afresh when rewinding ends
        timers.stop();
        return batch;
    }
    if (inputRun.current() != InputRunMode::None) {
        runInputFrames(*m, now, batch);
        steps.stop();
        timers.stop();
        return batch;
    }
    // Far behind (a stall): start again from now rather than race through the backlog.
    if (steps.isStarted() && now - steps.due() > StallLimit) {
        steps.stop();
        timers.stop();
        frames.stop();
    }
    if (!steps.isStarted())
        steps.restart(now - period); // the first step is due now
    if (!timers.isStarted())
        timers.restart(now);

    // The batch ends now, or at the next 60 Hz tick if that comes first: the steps before a
    // tick run before it, those after it after it.
    // It also spans at most MaxBatchSpan of steps, so that the lock is let go often when the
    // machine cannot keep up.
    Clock::time_point end = std::min(now, steps.due() + MaxBatchSpan);
    if (sync)
        end = std::min(end, timers.due());
    const double periodMs = 1000.0 / rate;
    const Chip8Types type = m->getType();
    bool typeChanged = false;
    bool debugStop = false;
    // One loop, made twice: without a debugger (the hot path, no check per step) and with one.
    const auto loop = [&](auto execute) {
        while (steps.takeOne(end)) {
            if (!execute()) {
                debugStop = true;
                break;
            }
            ++batch.steps;
            if (m->timerSound() != 0)
                beepSeen = true;
            if (waitsForTick(*m)) {
                // Nothing to do before the tick: the steps until then are spent waiting.
                while (steps.takeOne(end)) {}
                break;
            }
            if (m->getType() != type) {
                typeChanged = true; // a new base rate from the next batch on
                break;
            }
        }
    };
    if (Debugger* d = debugger.get()) {
        loop([&] {
            const bool executed = d->runStep(*m, periodMs);
            if (executed && d->isStopped())
                ++batch.steps; // stopped by the instruction just run
            return executed && !d->isStopped();
        });
    } else {
        // Without a debugger the machine runs the due steps in one go; it stops early where the
        // loop above would stop.
        for (int due; (due = steps.takeUpTo(end, MaxRunSteps)) > 0;) {
            const Chip8::RunReport run = m->run(static_cast<unsigned>(due));
            batch.steps += static_cast<int>(run.steps);
            beepSeen = beepSeen || run.soundTimerOn;
            if (waitsForTick(*m)) {
                while (steps.takeOne(end)) {}
                break;
            }
            if (m->getType() != type) {
                steps.giveBack(due - static_cast<int>(run.steps));
                typeChanged = true;
                break;
            }
            if (run.steps < static_cast<unsigned>(due))
                break; // nothing ran: no program
        }
    }
    if (debugStop) {
        debugStopped = true;
        restartPending = true; // a run goes on from the time it resumes
    }
    if (sync) {
        for (int ticks = timers.take(end); ticks > 0; --ticks, ++batch.ticks)
            m->tickTimers();
    } else {
        timers.stop();
    }
    // One state per 60 Hz frame, and the first at once.
    const int framesRun = frames.take(end);
    frameCount.fetch_add(static_cast<uint64_t>(std::max(framesRun, 0)), std::memory_order_relaxed);
    const bool frameDue = framesRun > 0;
    if (frameDue || history.empty())
        captureFrame(*m);
    stepCount.fetch_add(static_cast<uint64_t>(batch.steps), std::memory_order_relaxed);
    // A fixed speed is kept per machine type: the new type's step from the next batch on.
    if (typeChanged && !speedState.setting.automatic)
        applySpeed();

    batch.nextDue = typeChanged ? now : debugStop ? now + IdleWait : steps.due();
    if (sync)
        batch.nextDue = std::min(batch.nextDue, timers.due());
    return batch;
}

void EmulationSession::captureFrame(Chip8& m)
{
    history.capture(m); // the memory by the pages written since the last frame
}

void EmulationSession::rewindFrames(Chip8& m, int count)
{
    for (; count > 0 && history.stepBack(); --count) {
        std::string error;
        const std::vector<uint8_t>& state = history.newest();
        if (!m.restoreState(state.data(), state.size(), error)) {
            std::printf("Rewind stopped: %s\n", error.c_str());
            history.clear();
            return;
        }
        m.getSoundRefresh(); // the sound of a state plays once rewinding ends, not every frame
        if (debugger)
            debugger->rebase(m); // the watched bytes are the state's, not written by the program
    }
}

bool EmulationSession::setRewinding(bool on)
{
    if (on && (!hasProgram() || isPaused() || inputRun.current() != InputRunMode::None))
        return false;
    if (rewinding.exchange(on) == on)
        return true;
    if (!on) {
        const auto guard = lock();
        // The state rewound to is the machine's; restoring it once more lets its sound play.
        if (chip8 && !history.empty()) {
            std::string error;
            const std::vector<uint8_t>& state = history.newest();
            chip8->restoreState(state.data(), state.size(), error);
            if (debugger)
                debugger->rebase(*chip8);
        }
    }
    restartPending = true;
    wake.notify_all();
    return true;
}

void EmulationSession::clearHistory()
{
    const auto guard = lock();
    history.clear();
    if (debugger && chip8)
        debugger->rebase(*chip8);
}

void EmulationSession::workerLoop()
{
#ifdef __linux__
    // The sleeps are short: without this the kernel may let each of them run 50 us late.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
    std::unique_lock<std::mutex> control(controlMutex);
    while (!stopping) {
        if (paused || debugHolds()) {
            wake.wait(control, [this] { return stopping || (!paused && !debugHolds()); });
            continue;
        }
        control.unlock();
        const Clock::time_point now = Clock::now();
        const Batch batch = runBatch(now);
        if (batch.steps > 0 && host != nullptr)
            host->sessionStepped();
        while (lockWaiters.load() > 0) // they hold no lock the worker has, so they get it soon
            std::this_thread::yield();
        control.lock();
        if (stopping || paused || debugHolds())
            continue;
        if (useSleep) {
            const Clock::time_point until = std::max(batch.nextDue, now + MinBatchInterval);
            wake.wait_until(control, until, [this] { return stopping || paused.load() || debugHolds(); });
        } else {
            control.unlock();
            while (Clock::now() < batch.nextDue && !paused && !debugHolds())
                std::this_thread::yield();
            control.lock();
        }
    }
    control.unlock();
    if (host != nullptr)
        host->sessionEnded();
    control.lock();
    finished = true;
    wake.notify_all();
}

void EmulationSession::snapshot(SessionSnapshot& out)
{
    const auto guard = lock();
    Chip8* m = chip8.get();
    out.hasMachine = m != nullptr;
    out.playRequest = false;
    if (m == nullptr) {
        out.loaded = false;
        out.beep = false;
        return;
    }
    out.loaded = m->loaded();
    out.running = m->isRunning();
    out.type = m->getType();
    out.typeText = m->getTypeStr();
    out.width = m->getWidth();
    out.height = m->getHeight();
    out.multiplicator = m->getFrequencyMultiplicator();
    out.romOpen = romOpen;
    out.title = rom.title;
    out.preset = modeLabel(rom);
    out.speed = speedState.report(out.type, out.multiplicator);
    out.rewindFrames = static_cast<uint32_t>(history.frames());
    out.delayTimer = m->getDelayTimer();
    out.soundTimer = m->timerSound();
    out.beep = out.type != Chip8Types::MCHIP8 && (out.soundTimer != 0 || beepSeen);
    beepSeen = false;
    if (out.type == Chip8Types::XOCHIP) {
        std::copy(m->getAudioPattern(), m->getAudioPattern() + Chip8::PATTERN_BYTES, out.pattern.begin());
        out.pitch = m->getPitch();
    }

    if (m->copyPicture(out.frame))
        ++out.frameSerial;

    out.soundState = m->getSoundState();
    out.soundBufferGone = m->getSoundBuffer() == nullptr;
    // The beep goes first: a play request stays pending while it sounds.
    if (!out.beep && m->getSoundRefresh() && out.soundState == Chip8SoundState::SOUND_PLAY) {
        out.playRequest = true;
        const unsigned char* samples = m->getSoundBuffer();
        const size_t count = samples != nullptr ? m->getSoundBufferSize() : 0;
        out.samples.assign(samples, samples + count);
        out.sampleRate = m->getSoundBufferFrequency();
        out.repeat = m->getSoundRepeat();
    } else {
        out.samples.clear();
    }
}

} // namespace brixo
