#pragma once
// Small machine programs for the window tests, as bytes loaded at 0x200.
#include <cstdint>
#include <vector>

namespace programs {

// V0 counts up for ever: 0x200 ADD V0,1; 0x202 JP 0x200.
inline std::vector<uint8_t> counter() { return {0x70, 0x01, 0x12, 0x00}; }

// VA = value, then waits in a loop: 0x200 LD VA,value; 0x202 JP 0x202.
inline std::vector<uint8_t> setVA(uint8_t value) { return {0x6A, value, 0x12, 0x02}; }

// Switches to the SCHIP high resolution, then loops: 0x200 HIGH; 0x202 JP 0x202.
inline std::vector<uint8_t> schipHires() { return {0x00, 0xFF, 0x12, 0x02}; }

// Switches to MegaChip, then loops: 0x200 MEGAON; 0x202 JP 0x202.
inline std::vector<uint8_t> megaOn() { return {0x00, 0x11, 0x12, 0x02}; }

} // namespace programs
