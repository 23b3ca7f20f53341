// What an assembled program tells about its source: labels, the line of each instruction, and
// the breakpoints, monitors and assertions.
#include "asm/Assembler.h"

#include <gtest/gtest.h>

using namespace brixo;

namespace {

// Two tests depend on the line numbers and sizes here. From 0x200 come `clear` (2 bytes), the two
// additions (4), `i := long` (4) and `loop again`, a jump to itself (2), which puts `data` at
// 0x20C and the end of the program at 0x20E.
const char* const SOURCE =
    ":macro twice R {\n"      // 1
    "\tR += 1\n"              // 2
    "\tR += 1\n"              // 3
    "}\n"                     // 4
    ": main\n"                // 5
    "\tclear\n"               // 6
    ":breakpoint start\n"     // 7
    "\ttwice v3\n"            // 8
    "\ti := long data\n"      // 9
    "\tloop again\n"          // 10
    ": data :next inside 1 2\n" // 11
    ":monitor data 4\n"       // 12
    ":monitor v2 \"%2i\"\n"   // 13
    ":assert \"fits\" { HERE < 0x1000 }\n"; // 14

TEST(AsmSymbols, LabelsLinesAndDebuggingDirectives)
{
    const AsmResult result = assembleOcto(SOURCE, "sym.8o");
    ASSERT_TRUE(result.ok) << result.error.text();
    const AsmSymbols& s = result.symbols;

    EXPECT_EQ(s.addressOf("main"), 0x200u);
    EXPECT_EQ(s.addressOf("data"), 0x20Cu);
    // `:next` names the address one byte past its own place, so `inside` is the data byte 2.
    EXPECT_EQ(s.addressOf("inside"), 0x20Du);
    EXPECT_FALSE(s.addressOf("twice"));
    ASSERT_EQ(s.labelsAt(0x20C).size(), 1u);
    EXPECT_EQ(s.labelsAt(0x20C)[0]->line, 11);

    // clear; the macro's two additions (lines of its body, used on line 8); i := long (one 4-byte
    // instruction); again
    struct Expected {
        uint32_t address;
        // `useLine` is the line that uses the macro, and 0 for an instruction written outside one.
        int line, useLine;
    };
    const Expected lines[] = {{0x200, 6, 0}, {0x202, 2, 8}, {0x204, 3, 8}, {0x206, 9, 0}, {0x20A, 10, 0}};
    // Together with the lookups below, the count proves that no other address has a record.
    ASSERT_EQ(s.lines.size(), std::size(lines));
    for (const Expected& e : lines) {
        const AsmSourceLine* at = s.lineAt(e.address);
        ASSERT_NE(at, nullptr) << std::hex << e.address;
        EXPECT_EQ(at->line, e.line) << std::hex << e.address;
        EXPECT_EQ(at->useLine, e.useLine) << std::hex << e.address;
    }
    EXPECT_EQ(s.lineAt(0x208), nullptr); // the address half of i := long
    EXPECT_EQ(s.lineAt(0x20C), nullptr); // data

    ASSERT_EQ(s.breakpoints.size(), 1u);
    EXPECT_EQ(s.breakpoints[0].name, "start");
    // The directive emits nothing and takes the address of what follows it, here the first
    // addition after the two-byte `clear`.
    EXPECT_EQ(s.breakpoints[0].address, 0x202u);
    // Compares pointers: the lookup returns the stored element itself, not a copy.
    EXPECT_EQ(s.breakpointAt(0x202), &s.breakpoints[0]);

    ASSERT_EQ(s.monitors.size(), 2u);
    EXPECT_EQ(s.monitors[0].address, 0x20Cu);
    EXPECT_EQ(s.monitors[0].length, 4);
    EXPECT_EQ(s.monitors[0].reg, -1);
    EXPECT_EQ(s.monitors[1].reg, 2);
    EXPECT_EQ(s.monitors[1].format, "%2i");

    ASSERT_EQ(s.assertions.size(), 1u);
    EXPECT_EQ(s.assertions[0].message, "fits");
    EXPECT_EQ(s.assertions[0].line, 14);
    // The assertion stands after the two data bytes, so it gets the address just past them.
    EXPECT_EQ(s.assertions[0].address, 0x20Eu);
}

TEST(AsmSymbols, InstructionWrittenOverKeepsItsOwnLine)
{
    const AsmResult result = assembleOcto(": main\n:org 0x100 clear\n:org 0x100 v1 := 2\n", "over.8o");
    ASSERT_TRUE(result.ok) << result.error.text();
    ASSERT_NE(result.symbols.lineAt(0x100), nullptr);
    EXPECT_EQ(result.symbols.lineAt(0x100)->line, 3);
    // Both instructions go to 0x100, below the program, where writing twice is allowed. The second
    // replaces the line record of the first instead of adding one.
    EXPECT_EQ(result.symbols.lines.size(), 1u);
}

TEST(AsmSymbols, WrittenAsText)
{
    const AsmResult result = assembleOcto(SOURCE, "sym.8o");
    ASSERT_TRUE(result.ok) << result.error.text();
    const std::string text = formatSymbols(result.symbols);
    for (const char* record : {"label 0x0200 main 5\n", "label 0x020D inside 11\n", "line 0x0202 2 2 8\n", "line 0x0200 6 2\n",
                               "breakpoint 0x0202 start 7\n", "monitor 0x020C data 4 12\n",
                               "monitor v2 v2 \"%2i\" 13\n", "assert 0x020E \"fits\" 14\n"})
        EXPECT_NE(text.find(record), std::string::npos) << record << "in\n" << text;
}

} // namespace
