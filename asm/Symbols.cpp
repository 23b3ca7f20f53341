/*
 * Answers queries on an assembled program's symbols and writes them out as text. Lookups scan
 * their list from the front, except lineAt, which relies on `lines` being sorted by address. The
 * pointers returned refer to elements of those lists, so changing a list can invalidate them.
 * formatSymbols uses the local helpers to keep each record on one line.
 */
#include "asm/Symbols.h"

#include <algorithm>
#include <cstdio>

namespace brixo {

// If a name occurs twice, the first label in the list wins.
std::optional<uint32_t> AsmSymbols::addressOf(const std::string& label) const
{
    for (const AsmLabel& l : labels)
        if (l.name == label)
            return l.address;
    return std::nullopt;
}

std::vector<const AsmLabel*> AsmSymbols::labelsAt(uint32_t address) const
{
    std::vector<const AsmLabel*> found;
    for (const AsmLabel& l : labels)
        if (l.address == address)
            found.push_back(&l);
    return found;
}

const AsmSourceLine* AsmSymbols::lineAt(uint32_t address) const
{
    // The search finds the first entry at or after the address, so equality must still be checked:
    // with entries at 0x202 and 0x204, asking for 0x203 lands on 0x204 and returns nullptr.
    const auto it = std::lower_bound(lines.begin(), lines.end(), address,
                                     [](const AsmSourceLine& l, uint32_t a) { return l.address < a; });
    return it != lines.end() && it->address == address ? &*it : nullptr;
}

const AsmBreakpoint* AsmSymbols::breakpointAt(uint32_t address) const
{
    for (const AsmBreakpoint& b : breakpoints)
        if (b.address == address)
            return &b;
    return nullptr;
}

namespace {

// Escapes quotes and backslashes so the end of the string stays recognisable, and writes a newline
// as \n so it can't split the record. Other characters pass through as they are.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

std::string address(uint32_t a)
{
    char text[8];
    // The mask limits the output to four digits, so the text and its null take seven of the eight
    // bytes.
    std::snprintf(text, sizeof text, "0x%04X", a & 0xFFFFu);
    return text;
}

} // namespace

// Records are grouped by kind, each group in its list's order, not merged by address.
std::string formatSymbols(const AsmSymbols& symbols)
{
    std::string out;
    for (const AsmLabel& l : symbols.labels)
        out += "label " + address(l.address) + " " + l.name + " " + std::to_string(l.line) + "\n";
    for (const AsmSourceLine& l : symbols.lines)
        out += "line " + address(l.address) + " " + std::to_string(l.line) + " " + std::to_string(l.column) +
               (l.useLine ? " " + std::to_string(l.useLine) : std::string()) + "\n";
    for (const AsmBreakpoint& b : symbols.breakpoints)
        out += "breakpoint " + address(b.address) + " " + b.name + " " + std::to_string(b.line) + "\n";
    for (const AsmMonitor& m : symbols.monitors) {
        // A non-negative `reg` selects the register form and indexes the 16 digits, so it must not
        // exceed 15; 10 prints as vA. An empty format means the length is written instead.
        out += "monitor " + (m.reg >= 0 ? "v" + std::string(1, "0123456789ABCDEF"[m.reg]) : address(m.address)) + " " +
               m.base + " " + (m.format.empty() ? std::to_string(m.length) : quoted(m.format)) + " " +
               std::to_string(m.line) + "\n";
    }
    for (const AsmAssertion& a : symbols.assertions)
        out += "assert " + address(a.address) + " " + quoted(a.message) + " " + std::to_string(a.line) + "\n";
    return out;
}

} // namespace brixo
