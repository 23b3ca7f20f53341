// Small programs of the kind an author writes (every statement form, the directives, XO-CHIP,
// number forms, odd labels, the largest programs, and the common mistakes), each assembled and
// compared with what Octo's own assembler made of it: cases/NAME.ch8 beside cases/NAME.8o, or
// cases/NAME.error with its message when it refuses the source (written by make_expected.py).
// A refused source must be refused here too, at the same line and column, except where this
// assembler deliberately differs (listed below with why).
#include "asm/Assembler.h"
#include "tests/asm/AsmTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

using namespace brixo;

namespace {

const std::string CASES = BRIXO_ASM_CASES_DIR;

struct Difference {
    const char* place; // where this assembler reports the error, "line:column"; "" when it accepts
    const char* why;
};

const std::map<std::string, Difference> DIFFERENCES = {
    {"err-label-is-register", {"1:3", "Octo takes 'v3' as a label, which no call can reach: the name is a register"}},
    {"err-calc-unclosed", {"2:11", "Octo fails inside itself at the end of the line; the unmatched '{' is named here"}},
    {"err-string-unclosed", {"2:17", "the unclosed string's opening quote is named, not the end of the source"}},
    {"err-macro-unclosed", {"1:12", "the macro's unmatched '{' is named, not the end of the source"}},
    {"err-macro-few-args", {"3:5", "the expansion lacking an argument is named, not the end of the source"}},
    {"err-no-main", {"2:3", "the last statement is named, not the end of the source"}},
    {"err-stringmode-missing-char", {"3:5", "the string is named (Octo points at the character inside it)"}},
    {"err-else-twice", {"6:3", "Octo takes the second 'else' and jumps from it past the first one's code"}},
    {"err-const-and-label-main", {"2:3", "Octo lets a constant and a label share a name; which one a use means is a guess"}},
    {"err-if-key-first", {"2:6", "the misplaced 'key' is named, not the 'then' after it"}},
    {"err-org-negative", {"3:6", "Octo takes -1 for 0xFFFF; a negative address is a slip, not a way to write the last one"}},
    {"size-xo-over", {"4:5", "Octo writes the second byte at 0x10000, beyond the 64 KiB of memory"}},
    {"size-jump-to-far-label", {"2:8", "the jump that cannot reach the label is named, not the label"}},
};

// Where two programs part, "" when they are the same (trailing zero bytes aside).
std::string firstDifference(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected)
{
    const std::string a = programHex(actual), e = programHex(expected);
    if (a == e)
        return "";
    const size_t at = size_t(std::mismatch(a.begin(), a.begin() + std::min(a.size(), e.size()), e.begin()).first - a.begin()) / 2;
    char address[8];
    std::snprintf(address, sizeof address, "0x%X", unsigned(0x200 + at));
    return std::string("the programs part at ") + address + ": " + a.substr(at * 2, 16) + " for " + e.substr(at * 2, 16);
}

std::string place(const AsmResult& result)
{
    return result.ok ? "" : std::to_string(result.error.line) + ":" + std::to_string(result.error.column);
}

TEST(AsmCases, AssembleAsOctoDoesOrDifferOnPurpose)
{
    const std::vector<std::string> names = sourceNames(CASES);
    ASSERT_FALSE(names.empty()) << CASES;
    for (const std::string& name : names) {
        const AsmResult result = assembleOctoFile(CASES + "/" + name + ".8o");
        const auto difference = DIFFERENCES.find(name);
        if (difference != DIFFERENCES.end()) {
            EXPECT_EQ(place(result), difference->second.place)
                << name << " (" << difference->second.why << "): " << result.error.text();
            continue;
        }
        std::vector<uint8_t> bytes;
        if (readFile(CASES + "/" + name + ".ch8", bytes)) {
            EXPECT_TRUE(result.ok) << name << ": " << result.error.text();
            EXPECT_EQ(firstDifference(result.bytes, bytes), "") << name;
            continue;
        }
        ASSERT_TRUE(readFile(CASES + "/" + name + ".error", bytes)) << name << ": no expected result";
        // Octo's message starts with "(line:column)".
        const std::string expected(bytes.begin(), bytes.end());
        EXPECT_EQ(expected.substr(0, expected.find(')') + 1), "(" + place(result) + ")")
            << name << ": " << (result.ok ? "accepted" : result.error.text());
    }
}

TEST(AsmCases, ErrorsNameWhatIsWrong)
{
    // The message names the thing at fault, so the author need not guess from the place alone.
    const struct {
        const char* name;
        const char* words;
    } NAMED[] = {
        {"err-undefined-name", "'speed'"},
        {"err-undefined-call", "'draw-player'"},
        {"err-const-before", "'LIMIT'"},
        {"err-label-is-number", "'123'"},
        {"err-index-arithmetic", "found 'i'"},
        {"err-macro-argument-reserved", "'clear'"},
        {"err-missing-end", "'end'"},
        {"err-missing-again", "'again'"},
        {"err-else-no-if", "'else'"},
        {"err-if-no-then", "'then'"},
        {"err-byte-range", "256"},
        {"err-jump-beyond", "4096"},
        {"err-stringmode-missing-char", "'C'"},
        {"assert-fail", "N must be under 16"},
        {"size-jump-to-far-label", "'far'"},
    };
    for (const auto& c : NAMED) {
        const AsmResult result = assembleOctoFile(CASES + "/" + c.name + ".8o");
        ASSERT_FALSE(result.ok) << c.name;
        EXPECT_NE(result.error.message.find(c.words), std::string::npos) << c.name << ": " << result.error.text();
    }
}

} // namespace
