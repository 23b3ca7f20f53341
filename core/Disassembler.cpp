// A table of the instruction forms: a word matches the first row whose mask and pattern it
// fits, and the row's template gives the text. New forms are new rows.
#include "core/Disassembler.h"

#include <cstdio>

namespace brixo {

namespace {

// One row of the table. `pattern` must have no bit set outside `mask`, or the masked word could
// not equal it and the row would match nothing. `length` is in bytes and is handed on as
// Disassembly::length.
struct Form {
    uint16_t mask;
    uint16_t pattern;
    unsigned length;
    // {x} {y} register digits, {n} {nn} the low 4 or 8 bits as hex; the addresses: {nnn} the
    // low 12 bits, {long} the next word, {ldi} the 24-bit address of 01NN NNNN.
    const char* text;
};

// Order counts where two rows fit one word: 0230 also fits the FF00 row of 02NN, so its own row
// must stay above that one or it would read as LDPAL 0x30.
const Form forms[] = {
    {0xFFFF, 0x00E0, 2, "clear"},
    {0xFFFF, 0x00EE, 2, "return"},
    {0xFFF0, 0x00C0, 2, "scroll-down {n}"},
    {0xFFF0, 0x00B0, 2, "scroll-up {n}"},
    {0xFFF0, 0x00D0, 2, "scroll-up {n}"},
    {0xFFFF, 0x00FB, 2, "scroll-right"},
    {0xFFFF, 0x00FC, 2, "scroll-left"},
    {0xFFFF, 0x00FD, 2, "exit"},
    {0xFFFF, 0x00FE, 2, "lores"},
    {0xFFFF, 0x00FF, 2, "hires"},
    {0xFFFF, 0x0230, 2, "clear-hires"},
    {0xFFFF, 0x0010, 2, "megaoff"},
    {0xFFFF, 0x0011, 2, "megaon"},
    {0xFF00, 0x0100, 4, "LDI I, {ldi}"},
    {0xFF00, 0x0200, 2, "LDPAL {nn}"},
    {0xFF00, 0x0300, 2, "SPRW {nn}"},
    {0xFF00, 0x0400, 2, "SPRH {nn}"},
    {0xFF00, 0x0500, 2, "ALPHA {nn}"},
    {0xFFF0, 0x0600, 2, "DGISND {n}"},
    {0xFFFF, 0x0700, 2, "STOPSND"},
    {0xFFF0, 0x0800, 2, "BMODE {n}"},
    {0xFF00, 0x0900, 2, "CCOL {nn}"},
    {0xF000, 0x1000, 2, "jump {nnn}"},
    {0xF000, 0x2000, 2, ":call {nnn}"},
    {0xF000, 0x3000, 2, "if v{x} != {nn} then"},
    {0xF000, 0x4000, 2, "if v{x} == {nn} then"},
    {0xF00F, 0x5000, 2, "if v{x} != v{y} then"},
    {0xF00F, 0x5002, 2, "save v{x} - v{y}"},
    {0xF00F, 0x5003, 2, "load v{x} - v{y}"},
    {0xF000, 0x6000, 2, "v{x} := {nn}"},
    {0xF000, 0x7000, 2, "v{x} += {nn}"},
    {0xF00F, 0x8000, 2, "v{x} := v{y}"},
    {0xF00F, 0x8001, 2, "v{x} |= v{y}"},
    {0xF00F, 0x8002, 2, "v{x} &= v{y}"},
    {0xF00F, 0x8003, 2, "v{x} ^= v{y}"},
    {0xF00F, 0x8004, 2, "v{x} += v{y}"},
    {0xF00F, 0x8005, 2, "v{x} -= v{y}"},
    {0xF00F, 0x8006, 2, "v{x} >>= v{y}"},
    {0xF00F, 0x8007, 2, "v{x} =- v{y}"},
    {0xF00F, 0x800E, 2, "v{x} <<= v{y}"},
    {0xF00F, 0x9000, 2, "if v{x} == v{y} then"},
    {0xF000, 0xA000, 2, "i := {nnn}"},
    {0xF000, 0xB000, 2, "jump0 {nnn}"},
    {0xF000, 0xC000, 2, "v{x} := random {nn}"},
    {0xF000, 0xD000, 2, "sprite v{x} v{y} {n}"},
    {0xF0FF, 0xE09E, 2, "if v{x} -key then"},
    {0xF0FF, 0xE0A1, 2, "if v{x} key then"},
    {0xFFFF, 0xF000, 4, "i := long {long}"},
    {0xF0FF, 0xF001, 2, "plane {x}"},
    {0xFFFF, 0xF002, 2, "audio"},
    {0xF0FF, 0xF007, 2, "v{x} := delay"},
    {0xF0FF, 0xF00A, 2, "v{x} := key"},
    {0xF0FF, 0xF015, 2, "delay := v{x}"},
    {0xF0FF, 0xF018, 2, "buzzer := v{x}"},
    {0xF0FF, 0xF01E, 2, "i += v{x}"},
    {0xF0FF, 0xF029, 2, "i := hex v{x}"},
    {0xF0FF, 0xF030, 2, "i := bighex v{x}"},
    {0xF0FF, 0xF033, 2, "bcd v{x}"},
    {0xF0FF, 0xF03A, 2, "pitch := v{x}"},
    {0xF0FF, 0xF055, 2, "save v{x}"},
    {0xF0FF, 0xF065, 2, "load v{x}"},
    {0xF0FF, 0xF075, 2, "saveflags v{x}"},
    {0xF0FF, 0xF085, 2, "loadflags v{x}"},
};

// `digits` is a minimum width padded with zeros, so hex(5, 2) gives "0x05". Even eight digits take
// 11 characters with the prefix and the terminator, which the buffer holds.
std::string hex(unsigned value, int digits)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, value);
    return buffer;
}

// An empty std::function throws when called, so `names` is tested first; an empty name from it
// falls through to the hex form.
std::string address(uint32_t value, int digits, const AddressNames& names)
{
    if (names) {
        std::string name = names(value);
        if (!name.empty())
            return name;
    }
    return hex(value, digits);
}

// Copies the template, replacing each braced field with a part of the instruction. For 7301 the
// row "v{x} += {nn}" takes digit 3 from bits 8 to 11 and 0x01 from the low byte: "v3 += 0x01". For
// 0112 followed by 3456, {ldi} joins the low byte and the next word into 0x123456. A field name
// that fits none of the branches adds nothing to the text.
std::string expand(const char* format, uint16_t word, uint16_t next, const AddressNames& names)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (*p != '{') {
            out += *p;
            continue;
        }
        const char* close = p;
        while (*close && *close != '}')
            ++close;
        const std::string field(p + 1, close);
        if (field == "x")
            out += digits[(word >> 8) & 0xF];
        else if (field == "y")
            out += digits[(word >> 4) & 0xF];
        else if (field == "n")
            out += hex(word & 0xF, 1);
        else if (field == "nn")
            out += hex(word & 0xFF, 2);
        else if (field == "nnn")
            out += address(word & 0xFFFu, 3, names);
        else if (field == "long")
            out += address(next, 4, names);
        else if (field == "ldi")
            out += address((uint32_t(word & 0xFF) << 16) | next, 6, names);
        // Leaves p on the closing brace, which the loop's ++p then steps over. Without a closing
        // brace `close` is at the terminator, so p stops one before it and the loop ends there
        // instead of running past the string.
        p = *close ? close : close - 1;
    }
    return out;
}

} // namespace

Disassembly disassemble(uint16_t word, uint16_t next, const AddressNames& names)
{
    Disassembly d;
    for (const Form& form : forms) {
        if ((word & form.mask) != form.pattern)
            continue;
        d.text = expand(form.text, word, next, names);
        d.length = form.length;
        // Mask and pattern together single out the 2NNN row, so a change to that row must be made
        // here too.
        d.isCall = form.pattern == 0x2000 && form.mask == 0xF000;
        return d;
    }
    // No row fits: the length keeps its default of 2, so a caller stepping by it passes over one
    // word. 5121, for example, reads "0x51 0x21".
    d.known = false;
    d.text = hex(word >> 8, 2) + " " + hex(word & 0xFF, 2);
    return d;
}

} // namespace brixo
