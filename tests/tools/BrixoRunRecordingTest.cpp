// brixo-run's recordings: the GIF of every 60 Hz frame.
#include "display/ColorTheme.h"
#include "tests/support/DecodedGif.h"
#include "tests/tools/ToolProcess.h"

#include <cstdlib>
#include <fstream>

namespace {

class BrixoRunRecording : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = makeTestFolder("brixo-run-rec");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override
    {
        if (!dir.empty())
            std::system(("rm -rf '" + dir + "'").c_str());
    }
    std::string rom(const std::vector<unsigned char>& bytes)
    {
        const std::string path = dir + "/test.ch8";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    ToolRun run(const std::vector<std::string>& args) { return runTool(BRIXO_RUN_PATH, args, dir); }
    std::string dir;
};

// Draws the font's "0" one pixel further right every frame of 10 instructions.
const std::vector<unsigned char> walkingDigit = {
    0x60, 0x00, // 200: V0 = 0
    0x61, 0x00, // 202: V1 = 0
    0xF1, 0x29, // 204: I = font "0"
    0x00, 0xE0, // 206: clear
    0xD0, 0x15, // 208: draw at V0,V1
    0x70, 0x01, // 20A: V0 += 1
    0x12, 0x0E, // 20C: jump 20E
    0x12, 0x10, // 20E: jump 210
    0x12, 0x12, // 210: jump 212
    0x12, 0x14, // 212: jump 214
    0x12, 0x16, // 214: jump 216
    0x12, 0x18, // 216: jump 218
    0x12, 0x06, // 218: back to the clear: 10 instructions a round
};

TEST_F(BrixoRunRecording, GifHoldsEveryFrameInTheThemeColoursScaledTo256Wide)
{
    const std::string gif = dir + "/run.gif";
    // 3 + 600 instructions: 60 frames and 3 instructions of a 61st, which has no end.
    const ToolRun r = run({"--clock", "frame=10", "--steps", "603", "--gif", gif, rom(walkingDigit)});
    ASSERT_EQ(r.status, 0) << r.err;
    const Decoded d = decode(gif);
    EXPECT_EQ(d.width, 256);
    EXPECT_EQ(d.height, 128);
    const ThemeColors theme = themeColors(ColorTheme::Default, false);
    ASSERT_GE(d.globalColours.size(), 2u);
    EXPECT_EQ(d.globalColours[0], theme.unlit() >> 8);
    EXPECT_EQ(d.globalColours[1], theme.lit() >> 8);
    // 60 frames are one second; every frame moves the digit, so only pictures shorter than a
    // browser shows give way (60 Hz delays are 2, 2, 1 hundredths).
    EXPECT_EQ(d.totalDelay(), 100);
    EXPECT_GE(d.images.size(), 40u);
    // The last frame shows the digit's top row (4 lit pixels, each 4x4) at x = 59.
    const std::vector<uint32_t>& last = d.images.back().picture;
    EXPECT_EQ(last[59 * 4], theme.lit() >> 8);
    EXPECT_EQ(last[62 * 4 + 3], theme.lit() >> 8);
    EXPECT_EQ(last[58 * 4 + 3], theme.unlit() >> 8);
}

TEST_F(BrixoRunRecording, GifNeedsAFrameClockAndAWritableFile)
{
    const std::string path = rom(walkingDigit);
    const ToolRun stepClock = run({"--gif", dir + "/a.gif", path});
    EXPECT_EQ(stepClock.status, 2);
    EXPECT_NE(stepClock.err.find("--clock"), std::string::npos) << stepClock.err;
    const ToolRun unwritable = run({"--clock", "frame=10", "--steps", "100", "--gif", dir + "/no/such/a.gif", path});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("no/such/a.gif"), std::string::npos) << unwritable.err;
}

TEST_F(BrixoRunRecording, WallClockRecordsAFramePerTick)
{
    const std::string gif = dir + "/wall.gif";
    // Enough steps for a few ticks of real time on any machine.
    const ToolRun r = run({"--clock", "wall", "--steps", "3000000", "--gif", gif, rom(walkingDigit)});
    ASSERT_EQ(r.status, 0) << r.err;
    const Decoded d = decode(gif);
    EXPECT_GT(d.images.size(), 0u);
    EXPECT_GT(d.totalDelay(), 0);
}

} // namespace
