// libFuzzer target: any bytes as a saved state. Input that starts as a state file goes through
// the file's checks first; any input is also tried as a body by itself, so that the records are
// reached without a matching checksum. A state that loads is run for a while and saved again.
#include "core/Chip8.h"
#include "core/StateFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace brixo;

namespace {

void tryBody(const uint8_t* body, size_t size)
{
    Chip8 machine;
    machine.loadBios();
    std::string error;
    if (!machine.restoreState(body, size, error)) {
        if (error.empty())
            __builtin_trap(); // a refusal always tells why
        return;
    }
    for (int n = 0; n < 200; ++n) {
        machine.execute(1.0);
        if (n % 20 == 0)
            machine.tickTimers();
    }
    std::vector<uint8_t> again;
    machine.captureState(again);
    Chip8 copy;
    if (!copy.restoreState(again.data(), again.size(), error))
        __builtin_trap(); // what the machine saves, it loads
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> file(data, data + size);
    std::vector<uint8_t> body;
    std::string error;
    if (unwrapStateFile(file, body, error))
        tryBody(body.data(), body.size());
    else if (error.empty())
        __builtin_trap();
    tryBody(data, size);
    return 0;
}
