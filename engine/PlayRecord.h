#pragma once
// How often and when a program was last played, kept per program by the SHA-1 of its bytes.
#include <cstdint>
#include <map>
#include <string>

namespace brixo {

struct PlayRecord {
    unsigned count = 0;
    int64_t last = 0; // seconds since the epoch; 0: never
};

using PlayRecords = std::map<std::string, PlayRecord>; // by lower-case SHA-1

} // namespace brixo
