#pragma once
// Helpers of the assembler's tests: program bytes as hex, trailing zero bytes aside (Octo's
// assembler leaves them out of its files).
#include <cstdint>
#include <string>
#include <vector>

inline std::string programHex(const std::vector<uint8_t>& bytes)
{
    size_t size = bytes.size();
    while (size > 0 && bytes[size - 1] == 0)
        --size;
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < size; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex;
}
