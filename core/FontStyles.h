#pragma once
// The font styles of the interpreters that Octo imitates: a program whose author chose one shows
// its digits in those shapes.
#include <cstdint>
#include <string>
#include <vector>

namespace brixo {

struct FontStyle {
    const char* name;  // octo, vip, dream6800, eti660, schip, fish
    uint8_t small[80]; // 16 characters of 5 bytes
    uint8_t big[160];  // 16 characters of 10 bytes
};

// The style of that name, or null.
const FontStyle* findFontStyle(const std::string& name);
std::vector<std::string> fontStyleNames();

} // namespace brixo
