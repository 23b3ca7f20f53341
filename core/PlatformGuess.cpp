/*
 * Guesses a ROM's platform by walking its code from the load address and classing each instruction
 * it reaches, so data that no path leads into has no say. Addresses still to visit wait on a
 * stack. One XO-CHIP instruction settles the answer at once, while a SUPER-CHIP one is remembered
 * until the walk ends. guessedPresetId() turns the answer into a preset's id.
 */
#include "core/PlatformGuess.h"

#include <vector>

namespace brixo {

namespace {

constexpr uint32_t START = 0x200;
constexpr uint32_t ADDRESSES = 0x10000; // XO-CHIP's memory; a longer image is not read past it

// F000 and F002 must match as whole words, while FN01 and FX3A count with any X.
bool xoChipOnly(uint16_t op)
{
    const unsigned nn = op & 0xFF;
    switch (op >> 12) {
    case 0x0:
        return (op & 0xFFF0) == 0x00D0;
    case 0x5:
        return (op & 0xF) == 2 || (op & 0xF) == 3;
    case 0xF:
        return op == 0xF000 || nn == 0x01 || op == 0xF002 || nn == 0x3A;
    default:
        return false;
    }
}

bool superChip(uint16_t op)
{
    const unsigned nn = op & 0xFF;
    switch (op >> 12) {
    case 0x0:
        return (op & 0xFFF0) == 0x00C0 || op == 0x00FB || op == 0x00FC || op == 0x00FD || op == 0x00FE
            || op == 0x00FF;
    case 0xD:
        return (op & 0xF) == 0;
    case 0xF:
        return nn == 0x30 || nn == 0x75 || nn == 0x85;
    default:
        return false;
    }
}

bool isSkip(uint16_t op)
{
    switch (op >> 12) {
    case 0x3:
    case 0x4:
        return true;
    case 0x5:
    case 0x9:
        return (op & 0xF) == 0;
    case 0xE:
        return (op & 0xFF) == 0x9E || (op & 0xFF) == 0xA1;
    default:
        return false;
    }
}

} // namespace

GuessedPlatform guessPlatform(const uint8_t* image, size_t size)
{
    // The first address past the code: 0x200 plus the size, capped at 0x10000. An empty image
    // gives 0x200, so the walk reads nothing and the guess is ModernChip8.
    const uint32_t end = size < ADDRESSES - START ? uint32_t(START + size) : ADDRESSES;
    auto opAt = [&](uint32_t a) { return uint16_t((image[a - START] << 8) | image[a + 1 - START]); };
    std::vector<bool> seen(ADDRESSES, false);
    std::vector<uint32_t> pending = {START};
    bool schip = false;
    while (!pending.empty()) {
        const uint32_t a = pending.back();
        pending.pop_back();
        // Checks both bytes of the instruction against the image before opAt or `seen` is indexed;
        // `seen` also ends loops in the code.
        if (a < START || a + 1 >= end || seen[a])
            continue;
        seen[a] = true;
        const uint16_t op = opAt(a);
        if (xoChipOnly(op))
            return GuessedPlatform::XoChip;
        schip = schip || superChip(op);
        const uint32_t next = a + 2;
        switch (op >> 12) {
        case 0x0:
            if (op != 0x00EE && op != 0x00FD) // returns and the exit end the path
                pending.push_back(next);
            break;
        case 0x1:
            pending.push_back(op & 0xFFF);
            break;
        case 0x2:
            // A return ends its path, so the instruction after the call is queued here.
            pending.push_back(op & 0xFFF);
            pending.push_back(next);
            break;
        case 0xB:
            pending.push_back(op & 0xFFF); // the offset is not known: its base at least
            break;
        default:
            pending.push_back(next);
            // A skipped F000 NNNN is four bytes long, but its first word is queued as `next` and
            // already means XO-CHIP, so stepping two bytes cannot change the guess.
            if (isSkip(op))
                pending.push_back(next + 2);
            break;
        }
    }
    return schip ? GuessedPlatform::SuperChip : GuessedPlatform::ModernChip8;
}

const char* guessedPresetId(GuessedPlatform platform)
{
    switch (platform) {
    case GuessedPlatform::XoChip:
        return "xochip";
    case GuessedPlatform::SuperChip:
        return "superchipModern";
    default:
        return "modernChip8";
    }
}

} // namespace brixo
