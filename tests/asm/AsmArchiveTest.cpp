// Every source of the community archive, assembled and compared with what Octo's own assembler
// made of it (stored in archive/expected by make_expected.py). A source that Octo refuses must be
// refused here too, at the same line and column.
#include "asm/Assembler.h"
#include "tests/asm/AsmTestSupport.h"

#include <gtest/gtest.h>

using namespace brixo;

namespace {

const std::string ARCHIVE = BRIXO_ASM_ARCHIVE_DIR;

TEST(AsmArchive, EverySourceAssemblesAsOctoAssemblesIt)
{
    const std::vector<std::string> names = sourceNames(ARCHIVE + "/src");
    ASSERT_EQ(names.size(), 96u);
    for (const std::string& name : names) {
        const AsmResult result = assembleOctoFile(ARCHIVE + "/src/" + name + ".8o");
        std::vector<uint8_t> expected;
        if (readFile(ARCHIVE + "/expected/" + name + ".ch8", expected)) {
            ASSERT_TRUE(result.ok) << result.error.text();
            EXPECT_EQ(programHex(result.bytes), programHex(expected)) << name;
            continue;
        }
        std::vector<uint8_t> message;
        ASSERT_TRUE(readFile(ARCHIVE + "/expected/" + name + ".error", message)) << name << ": no expected result";
        // Octo's message starts with "(line:column)".
        const std::string text(message.begin(), message.end());
        EXPECT_FALSE(result.ok) << name;
        EXPECT_EQ(text.substr(0, text.find(')') + 1),
                  "(" + std::to_string(result.error.line) + ":" + std::to_string(result.error.column) + ")")
            << name << ": " << result.error.text();
    }
}

} // namespace
