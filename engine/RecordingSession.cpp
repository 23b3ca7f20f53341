// Input recording and replay in the session: the commands, and the frames the worker runs for
// them in place of its paced steps.
#include "engine/EmulationSession.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "core/Frequency.h"
#include "core/ProgramDatabase.h"
#include "core/StateFormat.h"

namespace brixo {

namespace {

// Appended to the whole name, so `run.rec` keeps its starting state in `run.rec.state` beside it.
std::string stateFileOf(const std::string& recordingPath) { return recordingPath + ".state"; }

std::string baseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// Gives the machine a recording or a replay may start on, or null with `error` when there is none
// or one of the two is under way. Both starts call it with the lock held, since the answer has to
// stay true until they set the mode.
Chip8* EmulationSession::inputRunMachine(std::string& error)
{
    Chip8* m = chip8.get();
    if (!m || inputRun.current() != InputRunMode::None) {
        error = m ? "a recording or a replay runs already" : "no program runs";
        return nullptr;
    }
    return m;
}

bool EmulationSession::startInputRecording(const std::string& path, std::string& error)
{
    if (!romOpen) {
        error = "open a program first: a recording belongs to a program";
        return false;
    }
    const auto guard = lock();
    Chip8* m = inputRunMachine(error);
    if (!m)
        return false;
    const int32_t chosen = frequency.load();
    const double rate = chosen != -1 ? chosen : m->getFrequencyMultiplicator() * BASE_FREQ;
    RecordingStart start;
    start.romSha1 = rom.sha1;
    start.preset = rom.compatibility.preset;
    start.quirks = rom.compatibility.quirks;
    start.adjusted = rom.compatibility.adjusted;
    // A frame takes a whole number of steps: 1000 Hz gives 16.67 and so 17 steps, while 20 Hz
    // would round to 0 and is raised to 1.
    start.stepsPerFrame = unsigned(std::max(1.0, std::round(rate / 60.0)));
    start.seed = std::random_device()();
    start.stateName = baseName(stateFileOf(path));
    // RecordingRun starts with no key held and sends changed keys only, so the machine's keys have
    // to be up as well. This comes before the capture, so that the saved state is taken with them
    // up.
    for (unsigned char k = 0; k < 16; ++k)
        m->setKey(k, false);
    m->captureState(inputRun.startState);
    // The hash covers the wrapped file, not the bare state, because startReplay hashes the file as
    // read. endInputRun wraps the same state again to write it, so wrapping must give the same
    // bytes both times.
    const std::vector<uint8_t> file = wrapStateFile(inputRun.startState);
    start.stateSha1 = sha1Hex(file.data(), file.size());
    m->seedRandom(start.seed);
    inputRun.userSyncClock = m->getSyncClock();
    m->SetSyncClockToOriginal(true);
    inputRun.recording = recordingHeader(start, m->getType());
    inputRun.run = std::make_unique<RecordingRun>(start.stepsPerFrame);
    inputRun.path = path;
    inputRun.userKeys = 0;
    frames.stop();
    // Set last, once the run, the header and the path that go with the mode are in place.
    inputRun.mode = int(InputRunMode::Recording);
    return true;
}

bool EmulationSession::startReplay(const std::string& path, std::string& error)
{
    if (!romOpen) {
        error = "open the recording's program first";
        return false;
    }
    InputRecording recording;
    if (!readInputRecording(path, recording, error))
        return false;
    if (recording.romSha1 != rom.sha1) {
        error = path + ": a recording of another program (SHA-1 " + recording.romSha1 + ")";
        return false;
    }
    std::vector<uint8_t> file, body;
    if (recording.stateSha1.empty()) {
        // The program's start, as a fresh machine has it.
        buildMachine(programImage, MachineSettings())->captureState(body);
    } else {
        // The recording names its state without a folder and it is looked for beside the
        // recording, so the two files can be moved together: `/a/run.rec` leads to
        // `/a/run.rec.state`.
        const auto slash = path.rfind('/');
        const std::string state = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + recording.stateName;
        if (!readStateFile(state, file, error) || !unwrapStateFile(file, body, error)) {
            error = state + ": " + error;
            return false;
        }
        if (sha1Hex(file.data(), file.size()) != recording.stateSha1) {
            error = state + ": not the state " + path + " starts from";
            return false;
        }
    }
    const auto guard = lock();
    Chip8* m = inputRunMachine(error);
    if (!m)
        return false;
    // Asked before the restore, so that a recording this build can't replay leaves the running
    // machine as it was. It also lets the result of prepareReplay go unchecked below.
    if (!canReplay(recording, error)) {
        error = path + ": " + error;
        return false;
    }
    // Read before the restore and prepareReplay can change them, and kept in locals until the
    // restore has worked.
    const bool userSyncClock = m->getSyncClock();
    const Quirks userQuirks = m->getQuirks();
    if (!m->restoreState(body.data(), body.size(), error)) {
        error = path + ": " + error;
        return false;
    }
    prepareReplay(*m, recording, error);
    inputRun.userSyncClock = userSyncClock;
    inputRun.userQuirks = userQuirks;
    inputRun.run = std::make_unique<RecordingRun>(recording.stepsPerFrame);
    inputRun.recording = std::move(recording);
    inputRun.path = path;
    history.clear();
    frames.stop();
    inputRun.mode = int(InputRunMode::Replaying);
    return true;
}

bool EmulationSession::stopInputRun(std::string& error)
{
    const auto guard = lock();
    return endInputRun(error);
}

void EmulationSession::endInputRunKeepingRecording()
{
    if (std::string error; !endInputRun(error))
        std::printf("The input recording could not be saved: %s\n", error.c_str());
}

// Hands the machine back to the user and, after a recording, writes its files. It takes no lock
// itself; stopInputRun does that first. The mode is cleared before anything can fail, so the run
// is over even when saving is not possible, and a second call just returns true. `run` stays, so
// inputRunFrames can still tell the length.
bool EmulationSession::endInputRun(std::string& error)
{
    const InputRunMode mode = inputRun.current();
    if (mode == InputRunMode::None)
        return true;
    inputRun.mode = int(InputRunMode::None);
    restartPending = true;
    if (chip8) {
        chip8->SetSyncClockToOriginal(inputRun.userSyncClock);
        if (mode == InputRunMode::Replaying)
            chip8->setQuirks(inputRun.userQuirks); // the compatibility the window shows
        // After a recording the machine gets the keys the user holds now, which may have changed
        // since the last frame began; after a replay the recorded keys are let go.
        if (inputRun.run)
            inputRun.run->holdKeys(*chip8, mode == InputRunMode::Recording ? inputRun.userKeys.load() : 0);
    }
    if (mode != InputRunMode::Recording || !inputRun.run)
        return true;
    inputRun.recording.frames = inputRun.run->framesRun();
    // The state goes first: if it can't be written, no recording is written that would refer to
    // it.
    return writeFileAtomically(stateFileOf(inputRun.path), wrapStateFile(inputRun.startState), error)
        && writeInputRecording(inputRun.path, inputRun.recording, error);
}

uint64_t EmulationSession::inputRunFrames() const
{
    std::lock_guard<std::mutex> guard(machineMutex);
    return inputRun.run ? inputRun.run->framesRun() : 0;
}

int EmulationSession::runInputFrames(Chip8& m, Clock::time_point now, Batch& batch)
{
    if (!frames.isStarted())
        frames.restart(now - TimerPeriod); // the first frame is due now
    int count = frames.take(now);
    for (; count > 0; --count) {
        const uint64_t frame = inputRun.run->framesRun();
        uint16_t keys;
        if (inputRun.current() == InputRunMode::Replaying) {
            // Frames count from 0, so a recording of 3 frames replays 0, 1 and 2 and ends here
            // when 3 comes up. Further frames due in this batch are dropped.
            if (frame >= inputRun.recording.frames) {
                std::string error;
                endInputRun(error); // the replay has ended: the user's keys again
                break;
            }
            keys = inputRun.recording.keysAt(frame);
        } else {
            // Loaded once per frame, so that the recording and the machine get the same keys even
            // if the user presses one in between.
            keys = inputRun.userKeys.load();
            inputRun.recording.hold(frame, keys);
        }
        inputRun.run->holdKeys(m, keys);
        batch.steps += int(inputRun.run->runFrame(m));
        ++batch.ticks;
        if (m.timerSound() != 0)
            beepSeen = true;
    }
    stepCount.fetch_add(uint64_t(batch.steps), std::memory_order_relaxed);
    batch.nextDue = frames.isStarted() ? frames.due() : now;
    return batch.ticks;
}

} // namespace brixo
