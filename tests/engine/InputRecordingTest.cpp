// The input recording's file: what it keeps, and the files it refuses.
#include "engine/InputRecording.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

using namespace brixo;

namespace {

// Six calls to hold leave three changes, on frames 95, 112 and 200, which the first test checks
// one by one. The tests of refused input build it afresh to compare against.
InputRecording sample()
{
    InputRecording r;
    r.romSha1 = std::string(40, 'a');
    r.machineType = "xochip";
    r.compatibility = "xochip";
    r.stepsPerFrame = 1000;
    // Above 2147483647, the largest signed 32-bit value, so a seed read as a signed int would not
    // come back the same.
    r.seed = 4000000000u;
    r.hold(0, 0);       // nothing held: no line
    r.hold(95, 0x0020);
    r.hold(96, 0x0020); // unchanged: no line
    r.hold(112, 0x0001);
    r.hold(112, 0x8001); // twice in one frame: the last counts
    r.hold(200, 0);
    r.frames = 600;
    return r;
}

const std::string header = "Brixo input recording 1\nrom " + std::string(40, 'a') +
                           "\ntype chip8\ncompatibility auto\nsteps-per-frame 11\nseed 7\n";

} // namespace

TEST(InputRecording, KeepsEverySettingAndTheKeysOfEveryFrame)
{
    const InputRecording r = sample();
    EXPECT_EQ(r.changes, (std::vector<InputRecording::KeyChange>{{95, 0x0020}, {112, 0x8001}, {200, 0}}));
    EXPECT_EQ(r.keysAt(0), 0);
    EXPECT_EQ(r.keysAt(95), 0x0020);
    // Frame 150 has no change of its own: it takes the keys of the last change at or before it,
    // the one on frame 112.
    EXPECT_EQ(r.keysAt(150), 0x8001);
    EXPECT_EQ(r.keysAt(599), 0);

    const std::string text = formatInputRecording(r);
    // The newlines on both sides make this match a whole line: the frame in decimal, then the keys
    // as four hex digits.
    EXPECT_NE(text.find("\n112 8001\n"), std::string::npos) << text;
    InputRecording back;
    std::string error;
    ASSERT_TRUE(parseInputRecording(text, back, error)) << error;
    // Comparing the formatted texts covers every field the format writes in one check.
    EXPECT_EQ(formatInputRecording(back), text);
    EXPECT_EQ(back.seed, 4000000000u);
    EXPECT_EQ(back.frames, 600u);

    // Through a file, starting from a saved state.
    InputRecording fromState = r;
    fromState.stateSha1 = std::string(40, 'b');
    fromState.stateName = "slot-3.state";
    // The process id keeps two runs of the tests at the same time from using one file.
    const std::string path = ::testing::TempDir() + "brixo-recording-" + std::to_string(::getpid()) + ".txt";
    ASSERT_TRUE(writeInputRecording(path, fromState, error)) << error;
    ASSERT_TRUE(readInputRecording(path, back, error)) << error;
    EXPECT_EQ(back.stateName, "slot-3.state");
    EXPECT_EQ(formatInputRecording(back), formatInputRecording(fromState));
    std::remove(path.c_str());
}

TEST(InputRecording, RefusesDamagedFilesAndThoseOfANewerVersionLeavingTheRecordingAlone)
{
    const struct {
        const char* name;
        std::string text;
        // Only a part of the message, looked up with find. Lines count from 1. The seed 4294967296
        // is 2^32, one more than 32 bits hold, and "end 10" is refused after keys on frame 10
        // because the end must lie beyond the last change.
        const char* reason;
    } cases[] = {
        {"another file", "P1\n1 1\n", "line 1: not an input recording"},
        {"newer version", "Brixo input recording 2\n", "line 1: made by a newer version of Brixo (version 2)"},
        {"no version", "Brixo input recording x\n", "line 1: no version"},
        {"bad SHA-1", "Brixo input recording 1\nrom ABC\n", "line 2: the ROM's SHA-1"},
        {"unknown type", "Brixo input recording 1\ntype chip9\n", "line 2: unknown machine type 'chip9'"},
        {"no speed", header.substr(0, header.find("steps")) + "steps-per-frame 0\n", "line 5: steps per frame"},
        {"seed too large", header.substr(0, header.find("seed")) + "seed 4294967296\n", "line 6: the seed"},
        {"keys before settings", "Brixo input recording 1\n5 0001\n", "line 2: keys before"},
        {"frames out of order", header + "10 0001\n10 0002\nend 20\n", "line 8: frames out of order"},
        {"keys not hex", header + "10 00g1\nend 20\n", "line 7: the keys are not 4 hex digits"},
        {"keys too wide", header + "10 10001\nend 20\n", "line 7: the keys are not 4 hex digits"},
        {"cut short", header + "10 0001\n", "the recording is cut short"},
        {"ends before its keys", header + "10 0001\nend 10\n", "ends before its last keys"},
        {"text after the end", header + "end 10\n11 0001\n", "line 8: text after the end"},
        {"a setting missing", "Brixo input recording 1\nend 10\n", "a setting is missing"},
        {"a setting twice", header + "seed 8\nend 1\n", "line 7: unexpected 'seed 8'"},
        {"frame number too large", header + "99999999999999999999999 0001\nend 1\n", "line 7: unexpected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled before each parse, so that settings or keys written before the error was met
        // would show in the comparison below.
        InputRecording r = sample();
        std::string error;
        EXPECT_FALSE(parseInputRecording(c.text, r, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(formatInputRecording(r), formatInputRecording(sample()));
    }
}

TEST(InputRecording, ReadsOnlyRegularFilesAndNamesTheFileItRefuses)
{
    const std::string dir = ::testing::TempDir() + "brixo-recordings-" + std::to_string(::getpid());
    ::mkdir(dir.c_str(), 0755);
    // Opening a FIFO to read normally blocks until someone writes to it, so the reader has to turn
    // it away instead of waiting.
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0644), 0);
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {dir + "/missing", dir + "/missing: No such file or directory"},
        {dir + "/fifo", dir + "/fifo: not a regular file"},
        {dir, dir + ": not a regular file"},
    };
    for (const auto& c : cases) {
        InputRecording r;
        std::string error;
        EXPECT_FALSE(readInputRecording(c.path, r, error));
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // Writing does not create missing folders; the error names the whole path asked for.
    EXPECT_FALSE(writeInputRecording(dir + "/no/such/folder.txt", sample(), error));
    EXPECT_EQ(error, dir + "/no/such/folder.txt: No such file or directory");
    // Goes first, since rmdir removes only an empty folder.
    std::remove((dir + "/fifo").c_str());
    ::rmdir(dir.c_str());
}
