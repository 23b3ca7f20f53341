// How a key press reaches the machine. Every source ends here: the host keys and controller
// inputs bound to machine keys, and the key roles (up, a, ...) that the arrow keys, Space, Enter
// and a game pad's D-pad, stick, A and B take for a program the database knows. A role is looked
// up in the open program's entry; a machine key goes to the machine as it is.
#include "engine/EmulationSession.h"

namespace brixo {

void EmulationSession::press(const KeyInput& input, bool down)
{
    unsigned key = input.key;
    if (!input.role.empty()) {
        const auto it = rom.keyRoles.find(input.role);
        if (it == rom.keyRoles.end())
            return; // the program gives this role no key
        key = it->second;
    }
    if (key > 0xF)
        return;
    // A recording takes the keys at frame starts; a replay holds its own.
    if (const InputRunMode mode = inputRun.current(); mode != InputRunMode::None) {
        if (mode == InputRunMode::Recording) {
            const uint16_t bit = uint16_t(1u << key);
            uint16_t keys = inputRun.userKeys.load();
            while (!inputRun.userKeys.compare_exchange_weak(keys, down ? uint16_t(keys | bit) : uint16_t(keys & ~bit))) {}
        }
        return;
    }
    // The machine is replaced only while no worker runs, on the thread that also calls this; the
    // machine's keys themselves are safe from any thread.
    if (Chip8* m = chip8.get())
        m->setKey(static_cast<unsigned char>(key), down);
}

} // namespace brixo
