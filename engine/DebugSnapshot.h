#pragma once
// What the debugger window reads from the machine and its debugger, copied out under the
// machine lock in one go (EmulationSession::debugSnapshot) and used without it.
#include "core/Chip8Types.h"
#include "core/Debugger.h"
#include "core/Quirks.h"
#include "engine/SourceProgram.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brixo {

// The registers the debugger can change in place: V0..VF first, by number.
enum class DebugRegister : unsigned { V0 = 0, VF = 15, I, PC, DT, ST };

struct DebugSnapshot {
    static constexpr uint32_t CodeBytesBefore = 16; // code shown before PC
    static constexpr unsigned CodeBytes = 96;       // code shown from codeStart

    bool attached = false;   // a debugger is attached
    bool hasMachine = false; // a machine with a program; the rest is valid only then
    bool stopped = false;
    StopInfo stop;
    uint64_t stopSerial = 0;
    uint64_t stepCount = 0;
    std::vector<uint32_t> breakpoints;
    std::vector<uint32_t> watches;
    std::vector<uint32_t> disabledBreakpoints; // listed, not stopping; sorted

    std::array<uint8_t, 16> v{};
    uint32_t i = 0;
    uint32_t pc = 0;
    std::vector<uint16_t> stack; // oldest first
    uint8_t delayTimer = 0;
    uint8_t soundTimer = 0;
    Chip8Types type = Chip8Types::CHIP8;
    std::string typeText;
    Quirks quirks;
    uint32_t memorySize = 0;
    std::array<bool, 16> keys{}; // machine keys held
    unsigned multiplicator = 40;  // the base rate's multiple of the type
    unsigned planeMask = 0;       // XO-Chip: the planes drawn on
    std::array<uint8_t, 16> audioPattern{}; // XO-Chip: the sound's bit pattern
    uint8_t pitch = 0;                      // XO-Chip: the pattern's playback pitch

    // MegaChip
    std::array<uint32_t, 256> palette{};
    uint16_t spriteWidth = 0;
    uint16_t spriteHeight = 0;
    Chip8BlendModes blendMode = Chip8BlendModes::BLEND_NORMAL;
    uint8_t collisionColor = 0;

    uint32_t codeStart = 0;
    std::vector<uint8_t> code; // from codeStart, as far as memory reaches
    uint32_t memoryStart = 0;
    std::vector<uint8_t> memory; // from memoryStart, as far as memory reaches

    // A program assembled from a source: the source (null otherwise) and its monitors' bytes now.
    static constexpr unsigned MonitorBytes = 64; // at most shown of one monitor
    struct Monitor {
        std::string base;   // as the source names it
        std::string format; // empty: the bytes are shown in hex
        uint32_t address = 0;
        std::vector<uint8_t> bytes;
        bool cut = false; // the monitor has more bytes than MonitorBytes
    };
    std::shared_ptr<const SourceProgram> source;
    std::vector<Monitor> monitors;
};

} // namespace brixo
