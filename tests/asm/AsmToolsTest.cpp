// The built brixo-asm and brixo-run given Octo sources: their files, messages and exit codes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

class AsmTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/brixo-asm-test-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        dir = buf.data();
    }
    void TearDown() override
    {
        if (!dir.empty())
            std::system(("rm -rf '" + dir + "'").c_str());
    }

    std::string source(const std::string& text, const std::string& name = "prog.8o")
    {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    ToolRun run(const char* program, const std::vector<std::string>& args)
    {
        const std::string outPath = dir + "/stdout", errPath = dir + "/stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(&a[0]);
        argv.push_back(nullptr);
        ToolRun r;
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << program;
            return r;
        }
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
        r.out = readFile(outPath);
        r.err = readFile(errPath);
        return r;
    }

    std::string dir;
};

TEST_F(AsmTools, AssemblesIntoTheProgramAndItsSymbols)
{
    const std::string path = source(": main\n\tclear\n:breakpoint here\n\tjump main\n");
    const ToolRun r = run(BRIXO_ASM_PATH, {path, "-o", dir + "/out.ch8", "--symbols", dir + "/out.sym"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readFile(dir + "/out.ch8"), std::string("\x00\xE0\x12\x00", 4));
    const std::string symbols = readFile(dir + "/out.sym");
    EXPECT_NE(symbols.find("label 0x0200 main 1\n"), std::string::npos) << symbols;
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
    EXPECT_EQ(r.err, path + ":2:10: expected a register, found 'x'\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(exists(dir + "/out.ch8"));

    const ToolRun missing = run(BRIXO_ASM_PATH, {dir + "/none.8o"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(dir + "/none.8o"), std::string::npos) << missing.err;
}

TEST_F(AsmTools, BadCommandLinesExitWithTwo)
{
    const std::string path = source(": main clear");
    const std::vector<std::vector<std::string>> bad = {
        {}, {"--frobnicate", path}, {path, "-o"}, {path, "--symbols"}, {path, path}};
    for (const auto& args : bad) {
        const ToolRun r = run(BRIXO_ASM_PATH, args);
        EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage: brixo-asm"), std::string::npos) << r.err;
    }
    const ToolRun help = run(BRIXO_ASM_PATH, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--symbols FILE"), std::string::npos) << help.out;
}

TEST_F(AsmTools, BrixoRunAssemblesASourceFirst)
{
    const std::string good = source(": main\n\tv3 := 0x42\n\tloop again\n", "good.8o");
    const ToolRun r = run(BRIXO_RUN_PATH, {"--steps", "3", "--state", good});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("PC=0202"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("V=00000042"), std::string::npos) << r.out;

    const std::string bad = source(": main\n\tv3 := nowhere\n", "bad.8o");
    const ToolRun failed = run(BRIXO_RUN_PATH, {"--steps", "3", bad});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, bad + ":2:8: expected an 8-bit value, found the undefined name 'nowhere'\n");
}

} // namespace
