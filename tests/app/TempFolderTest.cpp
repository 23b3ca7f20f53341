// The folders a test process makes (its home, program images, screenshots) are gone once it ends.
#include "WxTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

using namespace testsupport;

TEST(TempFolders, AreRemovedWhenTheTestProcessEnds)
{
    // This program once more, with a temporary folder of our own, running one window test that
    // opens a program image and stores its settings at the end.
    const std::string tmp = makeTempDir("brixo-tmpdir");
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "TMPDIR='" + tmp + "' '" + self +
                                "' --gtest_filter=FrameTest.OpenRomRunsTheImageUnderItsName >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(tmp))
        left.push_back(entry.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.size() << " left behind, the first " << left.front();
}
