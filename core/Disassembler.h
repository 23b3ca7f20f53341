#pragma once
// Instruction texts of the CHIP-8 family in Octo's syntax, for the debugger and the traces.
// The MegaChip instructions, which Octo does not know, keep the names that the machine's own
// messages give them (LDI, DGISND, STOPSND, ...). Bytes that are no instruction read as data.
#include <cstdint>
#include <functional>
#include <string>

namespace brixo {

struct Disassembly {
    std::string text;     // e.g. "v3 += 0x01", "if v0 != 0x05 then"
    unsigned length = 2;  // bytes the instruction takes: 2, or 4 for the two-word forms
    bool known = true;    // false: not an instruction, shown as its bytes
    bool isCall = false;  // 2NNN: returns to the instruction after it
};

// The name of an address, e.g. a label of the program's source; empty where it has none.
using AddressNames = std::function<std::string(uint32_t address)>;

// The instruction whose first word is `word` and whose next word is `next` (read only by the
// two-word forms 01NN NNNN and F000 NNNN). The addresses the instruction jumps, calls or points
// I to read as their names where `names` gives one, else (and without `names`) as hex.
Disassembly disassemble(uint16_t word, uint16_t next, const AddressNames& names = AddressNames());

} // namespace brixo
