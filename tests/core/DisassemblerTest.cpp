// The disassembler: every instruction form once, with its operands in the right places, the
// two-word forms, bytes that are no instruction, and addresses read by their names.
#include "core/Disassembler.h"

#include <gtest/gtest.h>

using namespace brixo;

namespace {

// Shared by the tests with and without address names.
struct Case {
    uint16_t word;
    // The word that follows in memory. It matters to the two-word forms alone and is 0 in the
    // other rows.
    uint16_t next;
    const char* text;
    // In bytes: 2, or 4 when `next` is part of the instruction.
    unsigned length;
};

TEST(Disassembler, EachFormGivesItsTextAndLength)
{
    // The conditions read the opposite way from the skip they stand for: 0x3A12 skips the next
    // instruction when vA equals 0x12, so the text says "if vA != 0x12 then", the case in which
    // that instruction runs. In 0x0112 0x3456 the low byte of the first word becomes the top of
    // the address, giving 0x123456.
    const Case cases[] = {
        {0x00E0, 0, "clear", 2},
        {0x00EE, 0, "return", 2},
        {0x00C7, 0, "scroll-down 0x7", 2},
        {0x00B3, 0, "scroll-up 0x3", 2},
        {0x00FB, 0, "scroll-right", 2},
        {0x00FC, 0, "scroll-left", 2},
        {0x00FD, 0, "exit", 2},
        {0x00FE, 0, "lores", 2},
        {0x00FF, 0, "hires", 2},
        {0x0230, 0, "clear-hires", 2},
        {0x0010, 0, "megaoff", 2},
        {0x0011, 0, "megaon", 2},
        {0x0112, 0x3456, "LDI I, 0x123456", 4},
        {0x02FF, 0, "LDPAL 0xFF", 2},
        {0x0310, 0, "SPRW 0x10", 2},
        {0x0420, 0, "SPRH 0x20", 2},
        {0x0580, 0, "ALPHA 0x80", 2},
        {0x0601, 0, "DGISND 0x1", 2},
        {0x0700, 0, "STOPSND", 2},
        {0x0804, 0, "BMODE 0x4", 2},
        {0x0905, 0, "CCOL 0x05", 2},
        {0x1ABC, 0, "jump 0xABC", 2},
        {0x2345, 0, ":call 0x345", 2},
        {0x3A12, 0, "if vA != 0x12 then", 2},
        {0x4B34, 0, "if vB == 0x34 then", 2},
        {0x5120, 0, "if v1 != v2 then", 2},
        {0x6C56, 0, "vC := 0x56", 2},
        {0x7D01, 0, "vD += 0x01", 2},
        {0x8120, 0, "v1 := v2", 2},
        {0x8121, 0, "v1 |= v2", 2},
        {0x8122, 0, "v1 &= v2", 2},
        {0x8123, 0, "v1 ^= v2", 2},
        {0x8124, 0, "v1 += v2", 2},
        {0x8125, 0, "v1 -= v2", 2},
        {0x8126, 0, "v1 >>= v2", 2},
        {0x8127, 0, "v1 =- v2", 2},
        {0x812E, 0, "v1 <<= v2", 2},
        {0x9340, 0, "if v3 == v4 then", 2},
        {0xA123, 0, "i := 0x123", 2},
        {0xB200, 0, "jump0 0x200", 2},
        {0xC50F, 0, "v5 := random 0x0F", 2},
        {0xD125, 0, "sprite v1 v2 0x5", 2},
        {0xE69E, 0, "if v6 -key then", 2},
        {0xE7A1, 0, "if v7 key then", 2},
        {0xF000, 0xBEEF, "i := long 0xBEEF", 4},
        {0x5A32, 0, "save vA - v3", 2},
        {0x5123, 0, "load v1 - v2", 2},
        {0xF301, 0, "plane 3", 2},
        {0xF002, 0, "audio", 2},
        {0xF73A, 0, "pitch := v7", 2},
        {0x00D4, 0, "scroll-up 0x4", 2},
        {0xF807, 0, "v8 := delay", 2},
        {0xF90A, 0, "v9 := key", 2},
        {0xFA15, 0, "delay := vA", 2},
        {0xFB18, 0, "buzzer := vB", 2},
        {0xFC1E, 0, "i += vC", 2},
        {0xFD29, 0, "i := hex vD", 2},
        {0xFE30, 0, "i := bighex vE", 2},
        {0xFF33, 0, "bcd vF", 2},
        {0xF255, 0, "save v2", 2},
        {0xF365, 0, "load v3", 2},
        {0xF475, 0, "saveflags v4", 2},
        {0xF585, 0, "loadflags v5", 2},
    };
    for (const Case& c : cases) {
        const Disassembly d = disassemble(c.word, c.next);
        // The word is printed in hex on failure, to find the row in the table.
        EXPECT_EQ(d.text, c.text) << std::hex << c.word;
        EXPECT_EQ(d.length, c.length) << std::hex << c.word;
        EXPECT_TRUE(d.known) << std::hex << c.word;
        // Only the 0x2NNN words are calls: 0x2345 masks to 0x2000, while the jump 0x1ABC masks to
        // 0x1000.
        EXPECT_EQ(d.isCall, (c.word & 0xF000) == 0x2000) << std::hex << c.word;
    }
}

TEST(Disassembler, WordsOfNoFormAreData)
{
    // Several of these differ from a real form only in the last digit, such as 0x5121 beside
    // 0x5120 and 0x9341 beside 0x9340, so a decoder that ignores that digit fails here.
    for (uint16_t word : {0x0000, 0x00E1, 0x0A00, 0x5121, 0x8008, 0x9341, 0xE100, 0xF0FF, 0xF100}) {
        const Disassembly d = disassemble(word, 0);
        EXPECT_FALSE(d.known) << std::hex << word;
        // One word even when unknown, so that a reader can go on at the word after it.
        EXPECT_EQ(d.length, 2u);
        char expected[16];
        // High byte first, as in memory: 0x5121 gives "0x51 0x21". That is nine characters and the
        // terminator, well within the buffer.
        std::snprintf(expected, sizeof expected, "0x%02X 0x%02X", word >> 8, word & 0xFF);
        EXPECT_EQ(d.text, expected);
    }
}

TEST(Disassembler, AddressesReadAsTheirNames)
{
    // An empty string means that the address has no name. 0x005 is named so that the rows with a
    // plain operand of 5 would show a wrong lookup.
    const AddressNames names = [](uint32_t address) -> std::string {
        switch (address) {
        case 0x234: return "main";
        case 0x2A0: return "draw-paddle";
        case 0x300: return "ball-sprite";
        case 0x005: return "five";
        case 0xE000: return "far-data";
        case 0x012345: return "picture";
        default: return "";
        }
    };
    // The name is looked up by the whole address, not by the instruction word: 0x1234 asks for
    // 0x234, and 0x0101 0x2345 asks for 0x012345. 0xA300 and 0xF000 0x0300 reach the same address
    // and so give the same name.
    const Case cases[] = {
        {0x1234, 0, "jump main", 2},
        {0x22A0, 0, ":call draw-paddle", 2},
        {0xA300, 0, "i := ball-sprite", 2},
        {0xB234, 0, "jump0 main", 2},
        {0xF000, 0xE000, "i := long far-data", 4},
        {0x0101, 0x2345, "LDI I, picture", 4},
        // an address without a name keeps its number
        {0x1236, 0, "jump 0x236", 2},
        {0xF000, 0x0300, "i := long ball-sprite", 4},
        {0xF000, 0x0301, "i := long 0x0301", 4},
        // numbers that are no address are never named, whatever their value
        {0xA005, 0, "i := five", 2},
        {0x6005, 0, "v0 := 0x05", 2},
        {0x7105, 0, "v1 += 0x05", 2},
        {0x3005, 0, "if v0 != 0x05 then", 2},
        {0xD125, 0, "sprite v1 v2 0x5", 2},
        {0x00C5, 0, "scroll-down 0x5", 2},
    };
    for (const Case& c : cases) {
        const Disassembly d = disassemble(c.word, c.next, names);
        EXPECT_EQ(d.text, c.text) << std::hex << c.word;
        // A name changes the text only; the length stays that of the instruction.
        EXPECT_EQ(d.length, c.length) << std::hex << c.word;
    }
    // Without names, or where they give none, the text is the plain one.
    EXPECT_EQ(disassemble(0x1234, 0, AddressNames()).text, "jump 0x234");
    EXPECT_EQ(disassemble(0x1234, 0, [](uint32_t) { return std::string(); }).text, "jump 0x234");
}

} // namespace
