#pragma once
// The assembler of Octo's language: turns a source into the bytes of a program loaded at
// 0x200, with its symbols. The first error stops the assembly.
#include "asm/Symbols.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brixo {

struct AsmError {
    std::string file;
    int line = 0;
    int column = 0;
    std::string message; // e.g. "expected a register, found 'x'"

    // "file:line:column: message"
    std::string text() const;
};

struct AsmResult {
    bool ok = false;
    std::vector<uint8_t> bytes; // from 0x200 to the last byte written
    AsmSymbols symbols;
    AsmError error; // when !ok
};

// Assembles `source`; `fileName` only names the source in errors.
AsmResult assembleOcto(std::string_view source, const std::string& fileName);

// Reads and assembles the file at `path` (a regular file of at most 16 MiB). A file that cannot
// be read gives an error at line 0.
AsmResult assembleOctoFile(const std::string& path);

// True for the file names of Octo sources: .8o, in any case (.xo8 names XO-CHIP programs).
bool isOctoSourceName(const std::string& path);

} // namespace brixo
