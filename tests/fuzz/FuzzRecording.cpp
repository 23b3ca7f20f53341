// libFuzzer target: any bytes as an input recording. A text that is read is written again and
// must read back the same; a refusal always tells why.
#include "engine/InputRecording.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace brixo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    InputRecording recording;
    std::string error;
    if (!parseInputRecording(text, recording, error)) {
        if (error.empty())
            __builtin_trap();
        return 0;
    }
    const std::string again = formatInputRecording(recording);
    InputRecording back;
    if (!parseInputRecording(again, back, error) || formatInputRecording(back) != again)
        __builtin_trap();
    for (const auto& change : recording.changes)
        if (recording.keysAt(change.frame) != change.keys)
            __builtin_trap();
    return 0;
}
