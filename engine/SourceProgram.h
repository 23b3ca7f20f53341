#pragma once
// A program assembled from an Octo source: its bytes, what the assembler knows of the source
// (labels, the source line of every instruction, breakpoints, monitors) and the source text, so
// that the debugger can speak of the program in the source's own terms.
#include "asm/Assembler.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brixo {

class SourceProgram {
public:
    // Assembles the file at `path`. On failure `error` holds "file:line:column: message" and
    // the result holds no program.
    static std::shared_ptr<const SourceProgram> assemble(const std::string& path, std::string& error);

    const std::string& path() const { return sourcePath; }
    const std::vector<char>& bytes() const { return image; }
    const AsmSymbols& symbols() const { return table; }

    // The labels at `address` as "name" (several: "a, b"); empty when none.
    std::string labelAt(uint32_t address) const;
    // The name an instruction's operand gives `address`: its first label; empty when none.
    std::string nameAt(uint32_t address) const;
    // The instruction at `address` as "file:line: text"; empty when no instruction starts there.
    std::string sourceLineAt(uint32_t address) const;
    // A label's address, or a hex address (an optional 0x prefix); nothing for other text.
    std::optional<uint32_t> resolve(const std::string& text) const;
    // The name of the `:breakpoint` at `address`; empty when none.
    std::string breakpointAt(uint32_t address) const;

private:
    std::string sourcePath;
    std::string fileName; // the file's name without its folder, as lines are shown
    std::vector<char> image;
    AsmSymbols table;
    std::map<uint32_t, std::string> names; // the first label at each labelled address
    std::vector<std::string> lines; // the source's lines, the first at index 0
};

// A hex address of the user's (an optional 0x prefix, at most 8 digits).
std::optional<uint32_t> parseHexAddress(const std::string& text);

} // namespace brixo
