#pragma once
// What an assembled program knows about its source: the labels, the source line of every
// instruction, and the out-of-band debugging directives. Addresses are machine addresses (the
// program itself starts at 0x200). The lists are in source order; `lines` is sorted by address.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brixo {

struct AsmLabel {
    std::string name;
    uint32_t address = 0;
    int line = 0;
};

// Where an instruction was written. An instruction from a macro or string mode has the line of
// the macro's body in `line`, and the line that used the macro in `useLine` (else 0).
struct AsmSourceLine {
    uint32_t address = 0;
    int line = 0;
    int column = 0;
    int useLine = 0;
};

struct AsmBreakpoint {
    std::string name;
    uint32_t address = 0;
    int line = 0;
};

// `:monitor BASE LENGTH` or `:monitor BASE "FORMAT"`: memory from `address`, or registers from
// v`reg` when the base is a register.
struct AsmMonitor {
    std::string base;   // as written: a label, a register or a number
    int reg = -1;       // 0..15 for a register base, else -1
    uint32_t address = 0;
    int length = 0;     // bytes, when no format is given
    std::string format; // e.g. "x:%2i y:%2i"; empty when a length is given
    int line = 0;
};

// `:assert` is checked while assembling; a program that assembled passed every one of them.
struct AsmAssertion {
    std::string message;
    uint32_t address = 0;
    int line = 0;
};

struct AsmSymbols {
    std::vector<AsmLabel> labels;
    std::vector<AsmSourceLine> lines;
    std::vector<AsmBreakpoint> breakpoints;
    std::vector<AsmMonitor> monitors;
    std::vector<AsmAssertion> assertions;

    std::optional<uint32_t> addressOf(const std::string& label) const;
    // The labels at `address`, in source order (several names may share an address).
    std::vector<const AsmLabel*> labelsAt(uint32_t address) const;
    // The instruction that starts at `address`, or nullptr.
    const AsmSourceLine* lineAt(uint32_t address) const;
    const AsmBreakpoint* breakpointAt(uint32_t address) const;
};

// The symbols as text, one record a line, addresses in hex:
//   label 0x0202 main 3
//   line 0x0202 4 5 [9]       (line, column, and the line of the macro use when it came from one)
//   breakpoint 0x0210 name 9
//   monitor 0x0300 base length|"format" 12      (a register base: monitor v3 v3 4 12)
//   assert 0x0204 "message" 20
std::string formatSymbols(const AsmSymbols& symbols);

} // namespace brixo
