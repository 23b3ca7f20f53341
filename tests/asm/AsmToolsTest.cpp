// The built brixo-asm and brixo-run given Octo sources: their files, messages and exit codes.
#include "tests/tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path) { return readWholeFile(path); }

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

class AsmTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = makeTestFolder("brixo-asm-test");
        // A fatal failure in SetUp skips the test body, but TearDown still runs, hence its check
        // for an empty name.
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override
    {
        if (!dir.empty())
            std::system(("rm -rf '" + dir + "'").c_str());
    }

    std::string source(const std::string& text, const std::string& name = "prog.8o")
    {
        const std::string path = dir + "/" + name;
        // The stream is a temporary that closes at the end of this statement, so the text is
        // written out before a tool reads it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    ToolRun run(const char* program, const std::vector<std::string>& args) { return runTool(program, args, dir); }

    std::string dir;
};

TEST_F(AsmTools, AssemblesIntoTheProgramAndItsSymbols)
{
    const std::string path = source(": main\n\tclear\n:breakpoint here\n\tjump main\n");
    const ToolRun r = run(BRIXO_ASM_PATH, {path, "-o", dir + "/out.ch8", "--symbols", dir + "/out.sym"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The length is given because the text holds zero bytes; without it the string would end
    // before the first one and be empty.
    EXPECT_EQ(readFile(dir + "/out.ch8"), std::string("\x00\xE0\x12\x00", 4));
    const std::string symbols = readFile(dir + "/out.sym");
    EXPECT_NE(symbols.find("label 0x0200 main 1\n"), std::string::npos) << symbols;
    // The breakpoint follows the two-byte `clear`, so it lands on the jump at 0x0202.
    EXPECT_NE(symbols.find("breakpoint 0x0202 here 3\n"), std::string::npos) << symbols;

    // Without -o the program goes beside the source.
    ASSERT_EQ(run(BRIXO_ASM_PATH, {path}).status, 0);
    EXPECT_EQ(readFile(dir + "/prog.ch8"), std::string("\x00\xE0\x12\x00", 4));
}

TEST_F(AsmTools, SourceErrorGoesToStandardErrorWithItsPlace)
{
    const std::string path = source(": main\n  sprite x v1 5\n");
    const ToolRun r = run(BRIXO_ASM_PATH, {path, "-o", dir + "/out.ch8"});
    EXPECT_EQ(r.status, 1);
    // Two spaces and `sprite ` fill columns 1 to 9, which puts `x` at 10. The exact match also
    // rules out any further output.
    EXPECT_EQ(r.err, path + ":2:10: expected a register, found 'x'\n");
    EXPECT_EQ(r.out, "");
    // A source that fails must not leave a program file behind.
    EXPECT_FALSE(exists(dir + "/out.ch8"));

    const ToolRun missing = run(BRIXO_ASM_PATH, {dir + "/none.8o"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(dir + "/none.8o"), std::string::npos) << missing.err;
}

TEST_F(AsmTools, BadCommandLinesExitWithTwo)
{
    const std::string path = source(": main clear");
    // In turn: no source, an unknown option, two options without their value, and a second source.
    const std::vector<std::vector<std::string>> bad = {
        {}, {"--frobnicate", path}, {path, "-o"}, {path, "--symbols"}, {path, path}};
    for (const auto& args : bad) {
        const ToolRun r = run(BRIXO_ASM_PATH, args);
        // Status 2 is for the command line, and 1 for a source that cannot be read or assembled.
        EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage: brixo-asm"), std::string::npos) << r.err;
    }
    // Asking for help is no error: the text goes to standard output and the status is 0.
    const ToolRun help = run(BRIXO_ASM_PATH, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--symbols FILE"), std::string::npos) << help.out;
}

TEST_F(AsmTools, BrixoRunAssemblesASourceFirst)
{
    const std::string good = source(": main\n\tv3 := 0x42\n\tloop again\n", "good.8o");
    // The first step sets v3 and the other two run the jump at 0x202 to itself, so PC stays there.
    // The registers print from v0 with two digits each, which puts the 42 of v3 at digits seven
    // and eight.
    const ToolRun r = run(BRIXO_RUN_PATH, {"--steps", "3", "--state", good});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("PC=0202"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("V=00000042"), std::string::npos) << r.out;

    const std::string bad = source(": main\n\tv3 := nowhere\n", "bad.8o");
    const ToolRun failed = run(BRIXO_RUN_PATH, {"--steps", "3", bad});
    EXPECT_EQ(failed.status, 1);
    // A tab counts as one column: `v3` starts at 2, `:=` at 5 and `nowhere` at 8.
    EXPECT_EQ(failed.err, bad + ":2:8: expected an 8-bit value, found the undefined name 'nowhere'\n");
}

} // namespace
