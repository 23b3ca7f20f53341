#pragma once
// Running a machine for an input recording or its replay, 60 Hz frame by frame: a frame is
// `stepsPerFrame` steps of the frame clock, and the keys held in it are set at its start (keys
// pressed during a frame count from the next one). The same start, the same keys from the same
// frames and the same seed give the same run, step for step.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Chip8.h"
#include "core/FrameClock.h"
#include "core/Quirks.h"
#include "engine/InputRecording.h"

namespace brixo {

// What a recording starts from: the program, how it runs, and the saved state (when any).
struct RecordingStart {
    std::string romSha1;
    const QuirkPreset* preset = nullptr;
    Quirks quirks;
    bool adjusted = false; // quirks differ from the preset's
    unsigned stepsPerFrame = 1;
    uint32_t seed = 0;
    std::string stateSha1, stateName; // empty: the program's start
};

// The recording's header for `start`, with the machine type it starts as.
InputRecording recordingHeader(const RecordingStart& start, Chip8Types type);
// The machine type's name in a recording.
std::string recordingTypeName(Chip8Types type);

// Sets up a machine, already loaded with the program (and restored from the state when the
// recording starts from one), the way the recording ran: compatibility, type, seed, and the 60 Hz
// clock on (the frames tick the timers, never the instructions). False with `error` when the
// recording names no compatibility or type this build knows.
bool prepareReplay(Chip8& machine, const InputRecording& recording, std::string& error);
// Whether prepareReplay takes the recording (false and `error` as it gives them).
bool canReplay(const InputRecording& recording, std::string& error);

class RecordingRun {
public:
    explicit RecordingRun(unsigned stepsPerFrame) : clock(stepsPerFrame) {}

    // Holds `keys` (bit K for key K) from the next step on: changed keys only.
    void holdKeys(Chip8& machine, uint16_t keys);
    // Runs the machine to the end of the frame; returns the steps taken.
    uint64_t runFrame(Chip8& machine);
    uint64_t framesRun() const { return frames; }

private:
    FrameClock clock;
    uint16_t held = 0;
    uint64_t frames = 0;
};

} // namespace brixo
