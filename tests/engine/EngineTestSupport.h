#pragma once
// Program images for the session and sound output tests, and what they read of a session.
#include "engine/EmulationSession.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

using namespace brixo;

namespace enginetest {

// Big-endian bytes of the words, then `data`.
inline std::vector<char> image(std::initializer_list<uint16_t> words, const std::vector<uint8_t>& data = {})
{
    std::vector<char> bytes;
    for (uint16_t w : words) {
        bytes.push_back(static_cast<char>(w >> 8));
        bytes.push_back(static_cast<char>(w & 0xFF));
    }
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// Opens the program in the session (whose worker is stopped) with the 60 Hz clock as asked,
// under `preset` (null: the automatic choice).
inline void openProgram(EmulationSession& session, std::initializer_list<uint16_t> words, bool sync = true,
                        const std::vector<uint8_t>& data = {}, const char* preset = nullptr)
{
    OpenRequest request;
    request.image = image(words, data);
    request.path = "test.ch8";
    request.settings.syncClock = sync;
    if (preset)
        request.choice = presetChoice(*findPreset(preset));
    session.open(request);
}

// The machine's registers, timers, keys and `length` bytes of memory from `start`.
inline DebugSnapshot machineState(EmulationSession& session, int64_t start = 0x200, unsigned length = 0)
{
    DebugSnapshot s;
    session.debugSnapshot(s, start, length);
    return s;
}

// Where the machine is in time: its registers, timers and stack.
inline std::vector<uint32_t> momentOf(EmulationSession& session)
{
    const DebugSnapshot s = machineState(session);
    std::vector<uint32_t> moment(s.v.begin(), s.v.end());
    moment.insert(moment.end(), {s.i, s.pc, s.delayTimer, s.soundTimer});
    moment.insert(moment.end(), s.stack.begin(), s.stack.end());
    return moment;
}

// Runs instructions one at a time through the session's batches, on a fake clock at 1000 Hz.
struct Stepper {
    EmulationSession& session;
    EmulationSession::Clock::time_point now = EmulationSession::Clock::time_point{} + std::chrono::hours(2);
    void operator()(int count)
    {
        session.setFrequency(1000);
        for (int k = 0; k < count; ++k) {
            session.runBatch(now);
            now += std::chrono::milliseconds(1);
        }
    }
};

} // namespace enginetest
