// Each statement and directive of the language, assembled and compared with the bytes that
// Octo's own assembler (octo-assembler) makes of the same source.
#include "asm/Assembler.h"
#include "tests/asm/AsmTestSupport.h"

#include <gtest/gtest.h>

using namespace brixo;

namespace {

struct StatementCase {
    const char* name;
    // The program starts at 0x200. When code or data comes before `main`, the first two bytes
    // become a jump to it: in `1 2 : main clear` the data sits at 0x202 and 0x203 and `main` at
    // 0x204, which gives 1204 01 02 00e0. With `main` first there is no jump.
    const char* source;
    // Lower-case digits without spaces, as programHex writes them, with zero bytes at the end cut
    // off. `: top : main clear jump top` makes 00 E0 12 00, so its row holds `00e012`.
    const char* hex;
};

// `then` emits the opposite skip before one statement: `if v0 == 1 then` is 4001, which skips when
// v0 differs. `begin` needs a jump as well: 3001 skips, when v0 is 1, over 1208, the jump to the
// `else` part at 0x208. An ordering test overwrites vF: `v1 > v2` copies v2 to vF (8f20),
// subtracts v1 (8f15) and runs the statement only if vF is 0, which means a borrow. Expressions
// group from the right, so `2 * 3 + 5` is 2 * 8 = 16 (10) and `- 3 + 5` is -8 (f8).
const StatementCase CASES[] = {
    {"clear and return", ": main clear return ;", "00e000ee00ee"},
    {"bcd save load", ": main bcd v1 save v2 load vA", "f133f255fa65"},
    {"sprite and jumps", ": main sprite v1 v2 15 jump main jump0 0x300", "d12f1200b3"},
    {"call by name and :call", ": f ; : main f :call f :call { 0x100 + 2 }", "120400ee220222022102"},
    {"register assignments", ": main v0 := 5 v1 := v2 v3 := random 0xF0 v4 := delay v5 := key", "60058120c3f0f407f50a"},
    {"register arithmetic", ": main v0 += 5 v0 -= 1 v0 += v1 v0 -= v1 v0 =- v1 v0 |= v1 v0 &= v1 v0 ^= v1 v0 >>= v1 v0 <<= v1", "700570ff8014801580178011801280138016801e"},
    {"negative immediates", ": main v0 := -1 v1 += -128 v2 := -0x10 v3 := 0b101", "60ff718062f06305"},
    {"index register", ": main i := 0x123 i := main i += v3 i := hex v4 i := bighex v5 i := long 0x1234", "a123a200f31ef429f530f0001234"},
    {"timers and pitch", ": main delay := v1 buzzer := v2 pitch := v3", "f115f218f33a"},
    {"if then equality", ": main if v0 == 1 then v1 := 1 if v0 != 1 then v1 := 2 if v0 == v2 then v1 := 3 if v0 != v2 then v1 := 4", "40016101300161029020610350206104"},
    {"if then keys", ": main if v0 key then clear if v0 -key then clear", "e0a100e0e09e00e0"},
    {"if then comparisons with registers", ": main if v1 > v2 then v3 := 5 if v1 < v2 then v3 := 5 if v1 >= v2 then v3 := 5 if v1 <= v2 then v3 := 5", "8f208f154f0063058f208f174f0063058f208f173f0063058f208f153f006305"},
    {"if then comparisons with constants", ": main if v1 > 3 then v3 := 5 if v1 < 3 then v3 := 5 if v1 >= 3 then v3 := 5 if v1 <= 3 then v3 := 5", "6f038f154f0063056f038f174f0063056f038f173f0063056f038f153f006305"},
    {"if begin else end", ": main if v0 == 1 begin v1 := 1 else v1 := 2 end if v0 != v1 begin clear end", "300112086101120a61029010121000e0"},
    {"if begin with comparison", ": main if v0 > 4 begin v1 := 1 end", "6f048f053f00120a6101"},
    {"loop while again", ": main loop v0 += 1 while v0 != 5 while v1 key again", "70014005120ce19e120c12"},
    {"nested loops and ifs", ": main loop loop if v0 == 0 begin v1 += 1 again end again", "300012087101120012"},
    {"forward jump and main placement", ": sub ; : main sub jump done : done", "120400ee22021208"},
    {"main after data", "1 2 : main clear", "1204010200e0"},
    // Octo leaves `top` at 0x202, past the instruction it names; here it moves with main.
    {"labels before main share the start", ": top : main clear jump top", "00e012"},
    {"schip", ": main hires lores scroll-down 3 scroll-left scroll-right exit saveflags v2 loadflags v3 sprite v1 v2 0", "00ff00fe00c300fc00fb00fdf275f385d120"},
    {"xo-chip", ": main scroll-up 2 plane 3 audio save v1 - v3 load v3 - v1 i := long main", "00d2f301f00251325313f00002"},
    {":const and :alias", ":const N 7 :alias x v4 :alias y { 1 + 2 } : main x := N y += N", "64077307"},
    {":calc right to left", ": main :calc a { 2 * 3 + 5 } :calc b { ( 2 * 3 ) + 5 } :calc c { - 3 + 5 } :byte a :byte b :byte c", "100bf8"},
    {":calc operators", ": main :byte { 7 / 2 } :byte { -7 % 3 } :byte { ~ 0 } :byte { 1 << 3 } :byte { -16 >> 2 } :byte { 10 max 3 } :byte { 2 pow 3 } :byte { ! 0 } :byte { 3 <= 3 } :byte { strlen \"abc\" } :byte { v5 } :byte { sin PI / 2 } :byte { floor 2.7 } :byte { -2.7 }", "03ffff08fc0a08010103050102fe"},
    {":calc redefinition", ": main :calc a { 3 } v0 += a :calc a { a + 2 } v0 += a", "70037005"},
    {":calc HERE and @", ": main 0xAB :calc h { HERE } :byte { @ 0x200 } :byte { h - 0x200 }", "abab01"},
    {":byte wraps expressions", ": main :byte { 300 } :byte { -129 } :byte { 1 / 0 } :byte 255 :byte -128", "2c7f00ff80"},
    {":org", ": main :org 0x300 clear", "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000e0"},
    {":org below the program", ": main :org 0x100 1 :org 0x100 2 :org 0x202 3", "000003"},
    {":pointer forward", ": main :pointer later : later 1", "020201"},
    {":unpack", ": main :unpack 0xA later :unpack long later : later", "60a2610860026108"},
    {":unpack with aliases", ":alias unpack-hi v5 :alias unpack-lo v6 : main :unpack 1 main", "651266"},
    {":next", ": main :next target va := 2 i := target", "6a02a201"},
    {":macro with arguments and CALLS", ":macro m A B { A := B :byte CALLS } : main m v1 v2 m v3 7", "812000630701"},
    {"nested macros", ":macro b Y { :byte Y } :macro a X { b X b X } : main a 9", "0909"},
    {":stringmode", ":stringmode t \"ABC\" { :byte { VALUE * 8 } } :stringmode t \"xyz\" { :byte CHAR :byte INDEX } : main t \"AxCz\"", "007801107a03"},
    {":stringmode with non-ASCII alphabet", ":stringmode s \"aλb\" { :byte VALUE } : main s \"bλa\"", "0201"},
    {"debugging directives emit nothing", ": main :breakpoint here :monitor main 4 :monitor v3 \"%2i\" :assert \"fine\" { 1 } clear", "00e0"},
    {"comments", ": main # a comment\nclear ;# directly after a word", "00e000ee"},
    {"OCTO_KEY constants", ": main v0 := OCTO_KEY_W v1 := OCTO_KEY_V v2 := OCTO_KEY_4", "6005610f620c"},
    {"register names in any case", ": main VA := 1 vA := 2 va := 3", "6a016a026a03"},
    {"string literals stand for words", ":const A 65 :macro m X { :byte \"X\" } : main :byte \"A\" \"clear\" \"v1\" := 2 m 7 :byte { \"1\" + 2 }", "4100e061020703"},
    {"fractions truncate toward zero", ":calc fraction { 2.7 } :calc negative { -2.7 } : main v0 := fraction v1 := negative :byte { 2.7 } :byte { -2.7 }", "600261fe02fe"},
    {"number forms", ": main 010 0X10 +5 -0b11", "0a1005fd"},
};

// More bytes worked out: `:unpack 0xA later` splits 0xA208 into v0 := A2 and v1 := 08. `:next
// target` names the second byte of the instruction after it, 0x201. `CALLS` is 0 in a macro's
// first use and 1 in its second. A repeated `:stringmode` name adds characters, so `AxCz` uses
// both bodies and gives 00, 78 01, 10, 7a 03. Bytes below 0x200 may be written twice and stay out
// of the result, so `:org below the program` yields only 000003.
TEST(AsmStatements, AssembleAsOctoDoes)
{
    for (const StatementCase& c : CASES) {
        const AsmResult result = assembleOcto(c.source, "case.8o");
        // All rows share one test, so the message has to name the row; the assembler's own error
        // tells the rest.
        ASSERT_TRUE(result.ok) << c.name << ": " << result.error.text();
        // A mismatch does not stop the loop, so one run shows the other differing rows too.
        EXPECT_EQ(programHex(result.bytes), c.hex) << c.name << "\n" << c.source;
    }
}

TEST(AsmStatements, DataBytesAtTheEndAreKept)
{
    // Zero bytes at the end belong to the program (a buffer, say): the file keeps them.
    const AsmResult result = assembleOcto(": main clear 0 0", "zeros.8o");
    ASSERT_TRUE(result.ok) << result.error.text();
    // programHex drops zero bytes at the end and could not show a loss here, so the raw bytes are
    // compared: two of `clear`, then the two of data.
    EXPECT_EQ(result.bytes, (std::vector<uint8_t>{0x00, 0xE0, 0x00, 0x00}));
}

TEST(AsmStatements, SelfExpandingMacroStopsWithAnError)
{
    // Each expansion leaves another use of the same macro, so without a bound the assembly would
    // never end.
    const AsmResult result = assembleOcto(":macro forever { forever }\n: main forever", "loop.8o");
    ASSERT_FALSE(result.ok);
    // Only the word `expand` is fixed; the rest of the message may change without touching this
    // test.
    EXPECT_NE(result.error.message.find("expand"), std::string::npos) << result.error.text();
}

TEST(AsmStatements, RecognisesSourceFileNames)
{
    EXPECT_TRUE(isOctoSourceName("prog.8o"));
    // The folder in front does not matter, nor does the case of the extension.
    EXPECT_TRUE(isOctoSourceName("/a/b/PROG.8O"));
    EXPECT_FALSE(isOctoSourceName("x.xo8")); // an XO-CHIP program
    EXPECT_FALSE(isOctoSourceName("prog.ch8"));
    // Without a dot `8o` is a whole file name and not an extension.
    EXPECT_FALSE(isOctoSourceName("8o"));
}

} // namespace
