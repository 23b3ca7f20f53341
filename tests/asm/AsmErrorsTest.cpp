// The errors of the assembler: where each is reported and what it says was expected.
#include "asm/Assembler.h"

#include <gtest/gtest.h>

using namespace brixo;

namespace {

// Lines and columns count from 1 and point at the offending word. In the first row `: main ` fills
// columns 1 to 7 and `sprite ` 8 to 14, so `x` stands at 15.
struct ErrorCase {
    const char* source;
    int line;
    int column;
    const char* message; // the whole message
};

const ErrorCase CASES[] = {
    {": main sprite x v1 5", 1, 15, "expected a register, found 'x'"},
    {": main :calc n { strlen \"λλ\" } v0 := y", 1, 38, "expected an 8-bit value, found the undefined name 'y'"}, // columns count characters
    {": main v0 := x", 1, 14, "expected an 8-bit value, found the undefined name 'x'"},
    {": main v0 := 0x1FF", 1, 14, "the value 511 does not fit in a byte (-128 to 255)"},
    {":calc x { 255.5 } : main v0 := x", 1, 32, "the value 255.5 does not fit in a byte (-128 to 255)"},
    {": main i := { 1 }", 1, 13, "expected an address, found '{'"},
    {": main :org 0xFFFF 1 2", 1, 22, "the program does not fit in 64 KiB of memory"},
    {": main if v0 == 1 begin else else end", 1, 30, "this 'else' has no matching 'begin'"},
    {": main sprite v0 v1 16", 1, 21, "the value 16 does not fit in 4 bits (0 to 15)"},
    {": main v0 ~= v1", 1, 11, "expected an assignment operator, found '~='"},
    {": main v0 +=", 1, 11, "expected a value, found the end of the source"},
    {"clear", 1, 1, "the program has no 'main' label"},
    {"", 1, 1, "the program has no 'main' label"},
    {": main\n  jump nowhere", 2, 8, "undefined name 'nowhere'"},
    {":org 0x1000 : main i := main", 1, 25, "the address 4096 does not fit in 12 bits"},
    {": main : main", 1, 10, "the name 'main' is already defined"},
    {": main : loop", 1, 10, "the name 'loop' is reserved by the language"},
    {":const N 1 :const N 2 : main", 1, 19, "the name 'N' is already defined"},
    {": main \"abc", 1, 8, "this string has no closing '\"'"},
    {": main 1 :org 0x200 2", 1, 21, "data overlap: address 0x200 is already defined"},
    {": main loop clear", 1, 8, "this 'loop' has no matching 'again'"},
    {": main if v0 == 1 begin clear", 1, 19, "this 'begin' has no matching 'end'"},
    {": main end", 1, 8, "this 'end' has no matching 'begin'"},
    {": main else", 1, 8, "this 'else' has no matching 'begin'"},
    {": main again", 1, 8, "this 'again' has no matching 'loop'"},
    {": main while v0 == 1", 1, 8, "this 'while' is not inside a loop"},
    {": main if v0 == 1 clear", 1, 19, "expected 'then' or 'begin', found 'clear'"},
    {": main if v0 ~ 1 then clear", 1, 14, "expected a comparison, found '~'"},
    {": main :assert \"too big\" { 0 }", 1, 30, "assertion failed: too big"},
    {": main :calc x { 1 + }", 1, 22, "expected a value before '}'"},
    {": main :calc x { 1 y }", 1, 20, "expected an operator, found 'y'"},
    {": main :calc x { y }", 1, 18, "undefined name 'y' in the expression"},
    {": main :byte { 1 + 2", 1, 14, "this '{' has no matching '}'"},
    {":stringmode s \"ab\" { :byte VALUE }\n: main s \"abc\"", 2, 10, "the string mode 's' has no character 'c'"},
    {": main :monitor later 2 : later", 1, 17, "the monitor's base 'later' must be defined before it"},
    {":macro m { } :macro m { } : main", 1, 21, "the macro 'm' is already defined"},
    {":macro m A { :byte A }\n: main\n\tm 300", 1, 20, "the value 300 does not fit in a byte (-128 to 255)"},
};

TEST(AsmErrors, NameTheirPlaceAndWhatWasExpected)
{
    for (const ErrorCase& c : CASES) {
        const AsmResult result = assembleOcto(c.source, "prog.8o");
        // Ends the whole loop at the first source that assembles, since there is then no error to
        // compare. A wrong text below lets the remaining rows run.
        ASSERT_FALSE(result.ok) << c.source;
        // Comparing the full text also fixes its layout: the first row must give `prog.8o:1:15:
        // expected a register, found 'x'`.
        EXPECT_EQ(result.error.text(), "prog.8o:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ": " +
                                           c.message)
            << c.source;
        // A failed result carries no bytes, even for `: main 1 :org 0x200 2`, where good data
        // comes before the error.
        EXPECT_TRUE(result.bytes.empty()) << c.source;
    }
}

TEST(AsmErrors, UnreadableFileIsNamed)
{
    const AsmResult missing = assembleOctoFile("/nonexistent/prog.8o");
    ASSERT_FALSE(missing.ok);
    EXPECT_EQ(missing.error.file, "/nonexistent/prog.8o");
    // Source lines start at 1, so 0 says that the error has no place inside the file.
    EXPECT_EQ(missing.error.line, 0);
    // On Linux a directory can be opened for reading and fails only at the read, which makes this
    // a different failure from a missing file.
    const AsmResult directory = assembleOctoFile("/");
    EXPECT_FALSE(directory.ok);
}

} // namespace
