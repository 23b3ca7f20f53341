#pragma once
// What SDL's disk audio driver recorded: the output file, read back by the sound tests.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// Non-silent bytes (unsigned 8-bit samples other than 0x80) in [from, to) of the recording.
inline size_t loudBytes(const std::string& file, size_t from, size_t to)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t count = 0;
    for (size_t i = from; i < to && i < data.size(); ++i) count += data[i] != 0x80;
    return count;
}

} // namespace testsupport
