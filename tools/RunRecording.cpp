/*
 * Turns the --press keys into a recording of the keys held in each frame, and plays such a
 * recording back on a machine set up to match. Both directions drive the machine through
 * RecordingRun, whose framesRun() count is the index under which keys are stored and later looked
 * up. SHA-1 values tie a recording to its program and its starting state, and a replay checks them
 * before its first frame.
 */
#include "tools/RunRecording.h"

#include <vector>

#include "core/ProgramDatabase.h"
#include "core/StateFormat.h"

namespace brixo {

bool startFromStateFile(Chip8& machine, const std::string& path, std::string& sha1, std::string& error)
{
    std::vector<uint8_t> file, body;
    // The chain stops at the first part that fails, and the reason that part left in `error` is
    // kept behind the path in the final message.
    if (!readStateFile(path, file, error) || !unwrapStateFile(file, body, error)
        || !machine.restoreState(body.data(), body.size(), error)) {
        error = "cannot start from the state '" + path + "': " + error;
        return false;
    }
    // The hash covers the file as stored, wrapper included, not the unwrapped body; replayInput
    // compares this same value.
    sha1 = sha1Hex(file.data(), file.size());
    return true;
}

bool saveStateFile(const Chip8& machine, const std::string& path, std::string& error)
{
    std::vector<uint8_t> body;
    machine.captureState(body);
    return writeFileAtomically(path, wrapStateFile(body), error);
}

bool recordInput(Chip8& machine, const RunOptions& options, const RecordingStart& start,
                 const std::function<void()>& frameEnded, std::string& error)
{
    machine.seedRandom(start.seed);
    InputRecording recording = recordingHeader(start, machine.getType());
    RecordingRun run(start.stepsPerFrame);
    for (uint64_t step = 0; step < options.steps;) {
        uint16_t keys = 0;
        // Keys are sampled once, at the step where the frame begins: with frames beginning at
        // steps 30 and 60, a press from step 40 is first held at 60. Bit n stands for key n, so
        // keys 0 and F together give 0x8001.
        for (unsigned key = 0; key < 16; ++key)
            if (options.keyDownAt(key, step))
                keys |= uint16_t(1u << key);
        recording.hold(run.framesRun(), keys);
        run.holdKeys(machine, keys);
        step += run.runFrame(machine);
        if (frameEnded)
            frameEnded();
    }
    recording.frames = run.framesRun();
    return writeInputRecording(options.recordPath, recording, error);
}

namespace {

std::string besideOf(const std::string& path, const std::string& name)
{
    // "runs/a.rec" with "s.st" gives "runs/s.st"; a path without a slash gives the bare name.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

} // namespace

bool replayInput(Chip8& machine, const RunOptions& options, const std::string& romSha1,
                 const std::function<void()>& frameEnded, std::string& error)
{
    InputRecording recording;
    if (!readInputRecording(options.replayPath, recording, error))
        return false;
    if (recording.romSha1 != romSha1) {
        error = "'" + options.replayPath + "' is a recording of another program (SHA-1 " + recording.romSha1
            + ", this one is " + romSha1 + ")";
        return false;
    }
    if (!recording.stateSha1.empty()) {
        // An explicit --state-file only changes where the state is read from; its hash must still
        // match the recording's.
        const std::string state = options.stateFile.empty() ? besideOf(options.replayPath, recording.stateName)
                                                            : options.stateFile;
        std::string sha1;
        if (!startFromStateFile(machine, state, sha1, error))
            return false;
        if (sha1 != recording.stateSha1) {
            error = "'" + state + "' is not the state '" + options.replayPath + "' starts from";
            return false;
        }
    } else if (!options.stateFile.empty()) {
        error = "'" + options.replayPath + "' starts at the program's start, not from a saved state";
        return false;
    }
    if (!prepareReplay(machine, recording, error)) {
        error = options.replayPath + ": " + error;
        return false;
    }
    RecordingRun run(recording.stepsPerFrame);
    while (run.framesRun() < recording.frames) {
        run.holdKeys(machine, recording.keysAt(run.framesRun()));
        run.runFrame(machine);
        if (frameEnded)
            frameEnded();
    }
    return true;
}

} // namespace brixo
