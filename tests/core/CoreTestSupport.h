#pragma once
// Small helpers shared by the core tests: assembling programs and running them.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Chip8.h"
#include "display/ColorTheme.h"

using namespace brixo;

// Big-endian bytes of a list of 16-bit words.
std::vector<char> assemble(const std::vector<uint16_t>& words);

// Brixo's quirks with one of them set otherwise.
template <typename T, typename V> Quirks withQuirk(T Quirks::*quirk, V value)
{
    Quirks q;
    q.*quirk = value;
    return q;
}

// A machine with the wall clock off, so timers tick once per instruction.
class TestMachine : public Chip8 {
public:
    TestMachine() { SetSyncClockToOriginal(false); }
    explicit TestMachine(const Quirks& quirks) : TestMachine() { setQuirks(quirks); }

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
    // Lights pixel (x, y) of a CHIP-8 or SCHIP screen; sets one of MegaChip's drawing buffer.
    void light(unsigned x, unsigned y) { bitRow(y)[x >> 6] |= uint64_t(1) << (63 - (x & 63)); }
    void setMegaPixel(unsigned x, unsigned y, uint32_t color);
    uint8_t* memory() { return _memory.get(); }
    // The pictures in the colours the display gives them (Default, not inverted, unless set):
    // the presented one and the one being drawn, as RGBA bytes, and one pixel of each.
    void setColorTheme(ColorTheme t) { theme = t; }
    void setInverseColor(bool on) { inverse = on; }
    ThemeColors colors() const { return themeColors(theme, inverse); }
    std::vector<uint8_t> screenRgba(bool drawing = false) const;
    const uint8_t* gfx()
    {
        drawn = screenRgba(true);
        return drawn.data();
    }
    uint32_t screenPixel(unsigned x, unsigned y) const;
    uint32_t gfxPixel(unsigned x, unsigned y) const;

private:
    ColorTheme theme = ColorTheme::Default;
    bool inverse = false;
    std::vector<uint8_t> drawn;
};

// Captures what fn prints on the standard output.
template <typename Fn> std::string captured(Fn fn)
{
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}
