#pragma once
// Writes an RGBA picture as a PNG file.
#include <string>

namespace brixo {

// Writes `width` x `height` pixels of 4 bytes (red, green, blue, alpha), rows top to bottom,
// exactly as they are. On failure returns false and sets `error` to a one-line message.
bool writeRgbaPng(const std::string& path, const unsigned char* rgba, unsigned width, unsigned height,
    std::string& error);

} // namespace brixo
