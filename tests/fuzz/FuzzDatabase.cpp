// libFuzzer target: any bytes as the program database. The input is split at its first NUL
// byte into programs.json and sha1-hashes.json (without one, the whole input is programs.json
// and the embedded hashes are used); every ROM that reads is looked up and its preset and
// overrides are chosen, as opening it would.
#include "core/ProgramDatabase.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace brixo;

namespace brixo {
extern const unsigned char database_sha1_hashes_json[];
extern const unsigned int database_sha1_hashes_json_len;
} // namespace brixo

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);
    const void* nul = std::memchr(data, 0, size);
    std::string programs, hashes;
    if (nul) {
        const size_t at = static_cast<size_t>(static_cast<const uint8_t*>(nul) - data);
        programs.assign(text, at);
        hashes.assign(text + at + 1, size - at - 1);
    } else {
        programs.assign(text, size);
        hashes.assign(reinterpret_cast<const char*>(database_sha1_hashes_json), database_sha1_hashes_json_len);
    }
    ProgramDatabase db;
    std::string error;
    const bool ok = db.parse(programs, hashes, error);
    if (ok == !error.empty() && !ok)
        std::abort(); // a refusal always says why
    if (!ok && db.size() != 0)
        std::abort(); // a damaged database is empty
    unsigned sum = 0;
    for (const std::string& sha1 : {std::string("31fc1c53cc610a9f4b9c5705c5a0f33fc028d123"),
                                    std::string("0123456789abcdef0123456789abcdef01234567")}) {
        const RomEntry* entry = db.find(sha1);
        const Compatibility c = compatibilityOf(entry);
        if (!c.preset)
            std::abort();
        if (entry) {
            sum += unsigned(titleWithAuthors(*entry).size()) + entry->tickrate;
            for (const auto& [role, key] : entry->keys)
                if (key > 15)
                    std::abort();
        }
    }
    return sum == 0xFFFFFFFFu;
}
