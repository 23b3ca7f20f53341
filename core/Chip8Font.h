#pragma once
// The built-in fonts: 16 small characters of 5 bytes, then 16 large ones of 10 bytes, then zeros.

namespace brixo {

extern const unsigned char Chip8Font[256];
const unsigned CHIP8_FONT_LOAD_SIZE = 241;  // bytes copied to the bottom of memory
const unsigned CHIP8_LARGE_FONT_ADR = 0x50; // first large character

} // namespace brixo
