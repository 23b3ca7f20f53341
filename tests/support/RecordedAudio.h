#pragma once
// What SDL's disk audio driver recorded: the output file, read back by the sound tests.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// Every byte recorded so far.
inline std::vector<uint8_t> recordedBytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Non-silent bytes (unsigned 8-bit samples other than 0x80) in [from, to) of the recording.
inline size_t loudBytes(const std::string& file, size_t from, size_t to)
{
    const std::vector<uint8_t> data = recordedBytes(file);
    size_t count = 0;
    for (size_t i = from; i < to && i < data.size(); ++i) count += data[i] != 0x80;
    return count;
}

} // namespace testsupport
