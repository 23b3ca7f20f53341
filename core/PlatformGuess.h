#pragma once
// A guess at the platform of a ROM that nothing else knows, from the instructions its code can
// reach.
#include <cstddef>
#include <cstdint>

namespace brixo {

enum class GuessedPlatform : uint8_t { ModernChip8, SuperChip, XoChip };

// Follows the code from 0x200 (the image is loaded there), both ways of every skip and
// conditional, into every subroutine and to every jump's target (BNNN: to NNN). Any of F000 NNNN,
// FN01, F002, FX3A, 5XY2, 5XY3 or 00DN reached means XO-CHIP; otherwise any of 00FE, 00FF, 00CN,
// 00FB, 00FC, 00FD, FX30, FX75, FX85 or DXY0 means SUPER-CHIP; otherwise CHIP-8.
GuessedPlatform guessPlatform(const uint8_t* image, size_t size);

// The id of the preset for the guess: modernChip8, superchipModern or xochip (see findPreset).
const char* guessedPresetId(GuessedPlatform platform);

} // namespace brixo
