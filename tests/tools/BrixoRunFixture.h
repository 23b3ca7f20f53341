/*
 * Gives each test a folder of its own: rom() writes a program there and returns the path to pass
 * to run().
 */
#pragma once
// A test of the built brixo-run: a temporary folder, ROMs written into it, and runs in it.
#include "tests/tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

class BrixoRunFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = makeTestFolder("brixo-run-test");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override
    {
        // A failed ASSERT in SetUp skips the test body but not TearDown, so dir can be empty here.
        if (!dir.empty())
            std::system(("rm -rf '" + dir + "'").c_str());
    }

    std::string rom(const std::vector<unsigned char>& bytes, const std::string& name = "test.ch8")
    {
        const std::string path = dir + "/" + name;
        // The temporary stream closes with this statement, so the bytes are written out before
        // run() starts; a reused name replaces the earlier ROM.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    ToolRun run(const std::vector<std::string>& args) { return runTool(BRIXO_RUN_PATH, args, dir); }

    std::string dir;
};
