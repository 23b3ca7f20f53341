#pragma once
// The main window's GIF recording: the pictures it has shown, one per 60 Hz frame of the time
// since it started, and the status bar's text for it.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "display/GifRecording.h"

namespace brixo {

struct RecordingState {
    using Clock = std::chrono::steady_clock;
    std::unique_ptr<GifRecording> gif;
    Clock::time_point started;
    uint64_t framesFed = 0;    // 60 Hz frames given to the GIF
    uint64_t pictureSerial = 0; // the snapshot picture last converted
    bool hasPicture = false;
    int shownSeconds = -1;     // the status bar's time
    bool replayShown = false;  // the status bar says a replay runs
};

} // namespace brixo
