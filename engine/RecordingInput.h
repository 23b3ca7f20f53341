#pragma once
// The session's input recording or replay, kept under the machine lock (the mode and the keys
// the user holds while recording are atomics: key presses come from any thread).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Quirks.h"
#include "engine/InputRecording.h"
#include "engine/RecordingRun.h"

namespace brixo {

enum class InputRunMode : int { None, Recording, Replaying };

struct RecordingInput {
    std::atomic<int> mode{int(InputRunMode::None)};
    std::atomic<uint16_t> userKeys{0}; // recording: the keys the user holds now

    // under the machine lock
    InputRecording recording;
    std::unique_ptr<RecordingRun> run;
    std::string path;               // the recording's file
    std::vector<uint8_t> startState; // recording: the machine's state it starts from
    bool userSyncClock = true;       // the machine's 60 Hz clock as the user has it, back at the end
    Quirks userQuirks;               // replay: the quirks the user's compatibility gives, back at the end

    InputRunMode current() const { return InputRunMode(mode.load()); }
};

} // namespace brixo
