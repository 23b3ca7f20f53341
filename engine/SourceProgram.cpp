/*
 * Turns an Octo source into a program object and answers questions about its addresses. assemble
 * fills in the bytes, the symbol table, the map of first labels and the source lines before it
 * hands the object out as const; the lookups then only read them. An address leads to labels, a
 * source line or a breakpoint, while resolve goes the other way, from typed text to an address.
 */
#include "engine/SourceProgram.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace brixo {

namespace {
std::string trimmed(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}
} // namespace

std::optional<uint32_t> parseHexAddress(const std::string& text)
{
    std::string t = trimmed(text);
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X'))
        t = t.substr(2);
    // Eight digits fill 32 bits exactly, so the shifts below lose none. A bare "0x" keeps its
    // prefix, because stripping needs more than two characters, and is refused at the x.
    if (t.empty() || t.size() > 8)
        return std::nullopt;
    uint32_t value = 0;
    for (char c : t) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        // "2A0" goes 0x2, 0x2A, 0x2A0, which is 672.
        value = value << 4 | static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return value;
}

std::shared_ptr<const SourceProgram> SourceProgram::assemble(const std::string& path, std::string& error)
{
    AsmResult result = assembleOctoFile(path);
    if (!result.ok) {
        error = result.error.text();
        return nullptr;
    }
    if (result.bytes.empty()) {
        error = path + ": the program is empty";
        return nullptr;
    }
    auto program = std::make_shared<SourceProgram>();
    program->sourcePath = path;
    const size_t slash = path.find_last_of('/');
    program->fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    program->image.assign(result.bytes.begin(), result.bytes.end());
    program->table = std::move(result.symbols);
    // emplace keeps an entry that is already there, so of several labels at one address the
    // earliest in the table stays, which is the one nameAt returns.
    for (const AsmLabel& label : program->table.labels)
        program->names.emplace(label.address, label.name);
    // The text the lines are shown from; the assembler read it a moment ago.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // The binary stream leaves the '\r' of a CRLF line end in place.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        program->lines.push_back(line);
    }
    error.clear();
    return program;
}

std::string SourceProgram::labelAt(uint32_t address) const
{
    std::string names;
    for (const AsmLabel* label : table.labelsAt(address))
        names += (names.empty() ? "" : ", ") + label->name;
    return names;
}

std::string SourceProgram::nameAt(uint32_t address) const
{
    const auto found = names.find(address);
    return found != names.end() ? found->second : std::string();
}

std::string SourceProgram::sourceLineAt(uint32_t address) const
{
    const AsmSourceLine* at = table.lineAt(address);
    if (!at)
        return std::string();
    // A positive useLine takes precedence over line. Numbers count from 1; one outside the text
    // still gives the file name and number, with nothing after them.
    const int line = at->useLine > 0 ? at->useLine : at->line;
    const std::string text = line >= 1 && static_cast<size_t>(line) <= lines.size() ? trimmed(lines[static_cast<size_t>(line - 1)]) : std::string();
    return fileName + ":" + std::to_string(line) + ": " + text;
}

std::optional<uint32_t> SourceProgram::resolve(const std::string& text) const
{
    const std::string name = trimmed(text);
    // Labels come first, so a label called "face" hides the hex address 0xFACE.
    if (const auto address = table.addressOf(name))
        return address;
    return parseHexAddress(name);
}

std::string SourceProgram::breakpointAt(uint32_t address) const
{
    const AsmBreakpoint* point = table.breakpointAt(address);
    return point ? point->name : std::string();
}

} // namespace brixo
