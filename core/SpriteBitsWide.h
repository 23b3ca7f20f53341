#pragma once
// Byte-wide sprites on screens 64 pixels wide and 32 or 64 rows high, drawn with vector
// instructions where the processor has them.
#include <cstdint>

namespace brixo {

namespace spritebits {

// XORs a sprite of `rows` (1 to 16) rows from `data` at (x0, y) into the one-word rows of pixel
// bits of a screen h rows high, wrapping at the bottom or cut off there, and tells whether a lit
// pixel went out. 32 bytes from `data` must be readable, and the bits must have room for 16 rows
// past the screen's last.
using NarrowRows = bool (*)(uint64_t* bits, const uint8_t* data, unsigned rows, unsigned x0, unsigned char y,
                            unsigned h);

// The vector function for sprites that wrap at the bottom edge or are cut off there, or null
// where the processor lacks the instructions.
NarrowRows vectorNarrowRows(bool wrapped);

} // namespace spritebits

} // namespace brixo
