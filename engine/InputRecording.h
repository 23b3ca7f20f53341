#pragma once
// An input recording: what a run needs to be repeated exactly, and the machine keys held at
// every 60 Hz frame. A replay sets the ROM's machine type, compatibility, speed and random seed
// (and the saved state it started from), then holds the same keys from the same frames on.
//
// The file is text, one line per frame on which the keys change:
//   Brixo input recording 1
//   rom 3c5ef5d5a0c6e9b3e0e6f1b2c3d4e5f6a7b8c9d0
//   type chip8
//   compatibility modernChip8
//   steps-per-frame 11
//   seed 12345
//   state 0f1e...(SHA-1 of the state file's bytes) quick.state     (only when it starts from one)
//   95 0020
//   112 0000
//   end 600
// Each key line is a frame number (counted from the start, increasing) and the 16 machine keys
// held from that frame on as 4 hex digits, bit K for key K; no key is held before the first.
// "end" is the number of frames run.
#include <cstdint>
#include <string>
#include <vector>

namespace brixo {

struct InputRecording {
    static constexpr int Version = 1;
    // The machine types a recording names, as the file writes them.
    static const std::vector<std::string>& machineTypes();

    std::string romSha1;       // 40 lower-case hex digits
    std::string machineType;   // one of machineTypes()
    std::string compatibility; // the compatibility choice's text form
    unsigned stepsPerFrame = 0;
    uint32_t seed = 0;
    std::string stateSha1;     // empty: the run starts with the program's start
    std::string stateName;
    struct KeyChange {
        uint64_t frame;
        uint16_t keys;
        bool operator==(const KeyChange& o) const { return frame == o.frame && keys == o.keys; }
    };
    std::vector<KeyChange> changes;
    uint64_t frames = 0; // frames run

    // The keys held during `frame`.
    uint16_t keysAt(uint64_t frame) const;
    // Adds the keys held from `frame` on (frames in order); no line when they did not change.
    void hold(uint64_t frame, uint16_t keys);
};

std::string formatInputRecording(const InputRecording& recording);
// False, with `error` naming the line and what is wrong, for a damaged text or one of a newer
// version; `recording` is then left as it was.
bool parseInputRecording(const std::string& text, InputRecording& recording, std::string& error);

// The file: read whole (a regular file of at most MaxFileSize bytes) and parsed; written in one
// piece (a temporary file renamed over the old one). `error` names the file and the reason.
constexpr size_t MaxRecordingFileSize = 64u << 20;
bool readInputRecording(const std::string& path, InputRecording& recording, std::string& error);
bool writeInputRecording(const std::string& path, const InputRecording& recording, std::string& error);

} // namespace brixo
