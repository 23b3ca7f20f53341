#pragma once
// Small helpers shared by the core tests: assembling programs and running them.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Chip8.h"

// Big-endian bytes of a list of 16-bit words.
std::vector<char> assemble(const std::vector<uint16_t>& words);

// A machine with the wall clock off, so timers tick once per instruction.
class TestMachine : public Chip8 {
public:
    TestMachine() { SetSyncClockToOriginal(false); }

    // Loads the words at 0x200 (appending raw data bytes after them, if any).
    void loadWords(const std::vector<uint16_t>& words, const std::vector<uint8_t>& data = {});
    void step(unsigned count = 1);
    // Runs count steps and returns what they printed.
    std::string stepCaptured(unsigned count = 1);

    // Direct state access for arranging cases.
    void setV(unsigned char n, uint8_t value) { V[n & 0xF] = value; }
    void setI(uint32_t value) { I = value; }
    void setPC(uint32_t value) { PC = value; }
    void setPalette(unsigned char index, uint32_t color) { palette[index] = color; }
    uint8_t* memory() { return _memory; }
    uint8_t* gfx()
    {
        syncPixels();
        return gfxBuffer;
    }
    uint32_t screenPixel(unsigned x, unsigned y) const;
    uint32_t gfxPixel(unsigned x, unsigned y) const;
};

// Captures what fn prints on the standard output.
template <typename Fn> std::string captured(Fn fn)
{
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}
