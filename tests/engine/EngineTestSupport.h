#pragma once
// Program images for the session and sound output tests.
#include "core/Chip8.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace enginetest {

// Big-endian bytes of the words, then `data`.
inline std::vector<char> image(std::initializer_list<uint16_t> words, const std::vector<uint8_t>& data = {})
{
    std::vector<char> bytes;
    for (uint16_t w : words) {
        bytes.push_back(static_cast<char>(w >> 8));
        bytes.push_back(static_cast<char>(w & 0xFF));
    }
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// A machine with the program loaded at 0x200 and the 60 Hz clock as asked.
inline std::unique_ptr<Chip8> machineWith(std::initializer_list<uint16_t> words, bool sync = true,
                                          const std::vector<uint8_t>& data = {})
{
    auto machine = std::make_unique<Chip8>();
    const std::vector<char> bytes = image(words, data);
    machine->load(bytes.data(), static_cast<unsigned>(bytes.size()));
    machine->SetSyncClockToOriginal(sync);
    return machine;
}

} // namespace enginetest
