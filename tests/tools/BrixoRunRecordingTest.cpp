// brixo-run's recordings: the GIF of every 60 Hz frame.
#include "display/ColorTheme.h"
#include "tests/support/DecodedGif.h"
#include "tests/tools/BrixoRunFixture.h"

#include <cstdlib>
#include <fstream>

using namespace brixo;

namespace {

class BrixoRunRecording : public BrixoRunFixture {
protected:
    // The output of a run that must succeed.
    std::string ok(const std::vector<std::string>& args)
    {
        const ToolRun r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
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

// The GIF shows an archive program in its author's colours, or in the theme named, as the PNG does.
TEST_F(BrixoRunRecording, GifTakesTheProgramsColoursOrTheNamedTheme)
{
    std::ifstream in(std::string(BRIXO_LIBRARY_DIR) + "/roms/octojam5title.ch8", std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    const std::string path = rom(bytes);
    const ThemeColors gameboy = themeColors(ColorTheme::GameBoy, false);
    const struct {
        std::vector<std::string> theme;
        uint32_t background, lit; // 0xRRGGBB
    } cases[] = {
        {{}, 0xFF69B4, 0x000080}, // its author's "hotpink" and "navy"
        {{"--theme", "gameboy"}, gameboy.unlit() >> 8, gameboy.lit() >> 8},
    };
    for (const auto& c : cases) {
        const std::string gif = dir + "/title.gif";
        std::vector<std::string> args = c.theme;
        for (const std::string& a : {std::string("--clock"), std::string("frame=100"), std::string("--steps"),
                                     std::string("3000"), std::string("--gif"), gif, path})
            args.push_back(a);
        ASSERT_EQ(run(args).status, 0);
        const Decoded d = decode(gif);
        ASSERT_EQ(d.globalColours.size(), 2u);
        EXPECT_EQ(d.globalColours[0], c.background);
        EXPECT_EQ(d.globalColours[1], c.lit);
    }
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

// A random row, and key 5 moves the sprite right: the run depends on the seed and the keys.
// `prefix` chooses the machine type; the body starts at `at`.
std::vector<unsigned char> keysAndRandom(std::vector<unsigned char> prefix, unsigned at)
{
    prefix.resize(at - 0x200, 0);
    const unsigned loop = at + 4;
    const std::vector<unsigned char> body = {
        0x63, 0x00, // V3 = 0
        0xF4, 0x29, // I = font "0"
        0xC2, 0x1F, // loop: V2 = random & 1F
        0x65, 0x05, // V5 = 5
        0xE5, 0xA1, // skip unless key 5 is down
        0x73, 0x01, // V3 += 1
        0xD3, 0x25, // draw at V3, V2
        static_cast<unsigned char>(0x10 | loop >> 8), static_cast<unsigned char>(loop & 0xFF),
    };
    prefix.insert(prefix.end(), body.begin(), body.end());
    return prefix;
}

TEST_F(BrixoRunRecording, AReplayEndsInTheRecordingsStateAndScreenOnEveryMachineType)
{
    struct Case {
        const char* type;
        std::vector<unsigned char> rom;
        const char* quirks;
    };
    const Case cases[] = {
        {"Chip-8", keysAndRandom({}, 0x200), "auto"},
        {"HiRes", keysAndRandom({0x12, 0x60}, 0x2C0), "auto"},
        {"SChip-8", keysAndRandom({0x00, 0xFF}, 0x202), "superchip"},
        {"MChip-8", keysAndRandom({0x00, 0x11}, 0x202), "megachip8"},
        {"XO-Chip", keysAndRandom({}, 0x200), "xochip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string path = rom(c.rom);
        const std::string rec = dir + "/run.rec";
        const std::string recorded = ok({"--clock", "frame=7", "--steps", "2000", "--quirks", c.quirks, "--press",
            "5@100-400", "--press", "5@900-1500", "--record-input", rec, "--state", "--png", dir + "/a.png", path});
        EXPECT_NE(recorded.find(c.type), std::string::npos) << recorded;
        // The replay takes its speed and quirks from the recording, whatever is given here.
        const std::string replayed = ok({"--replay", rec, "--quirks", "originalChip8", "--state", "--png",
            dir + "/b.png", path});
        EXPECT_EQ(replayed, recorded);
        EXPECT_EQ(readWholeFile(dir + "/a.png"), readWholeFile(dir + "/b.png"));
        // Another seed and no keys: another run, so the replay's sameness is no accident.
        EXPECT_NE(ok({"--clock", "frame=7", "--steps", "2000", "--quirks", c.quirks, "--record-input",
                      dir + "/other.rec", "--state", path}), recorded);
    }
    // Keys pressed within a frame count from the next frame start: 100 = 14 * 7 + 2.
    const std::string text = readWholeFile(dir + "/run.rec");
    EXPECT_NE(text.find("\n15 0020\n"), std::string::npos) << text;
    EXPECT_NE(text.find("steps-per-frame 7\n"), std::string::npos) << text;
}

TEST_F(BrixoRunRecording, AReplayTicksTheTimersOnItsFramesWhateverTheClockGiven)
{
    // VD: the rounds of the last 6-tick delay, which a timer ticking on every instruction cuts short.
    const std::string path = rom({0x6A, 0x06, 0xFA, 0x15, 0x6B, 0x00, 0x7B, 0x01, 0xFC, 0x07, 0x3C, 0x00, 0x12, 0x06,
                                  0x8D, 0xB0, 0x12, 0x00});
    const std::string rec = dir + "/timers.rec";
    const std::string recorded = ok({"--clock", "frame=20", "--steps", "1000", "--record-input", rec, "--state", path});
    for (const std::vector<std::string>& clock : {std::vector<std::string>{}, {"--clock", "step"}, {"--clock", "wall"}}) {
        std::vector<std::string> args = clock;
        args.insert(args.end(), {"--replay", rec, "--state", path});
        EXPECT_EQ(ok(args), recorded) << (clock.empty() ? "no clock" : clock[1]);
    }
}

TEST_F(BrixoRunRecording, AReplayStartsFromTheSavedStateTheRecordingNames)
{
    const std::string path = rom(keysAndRandom({}, 0x200));
    const std::string state = dir + "/start.state";
    ok({"--clock", "frame=7", "--steps", "500", "--press", "5@0", "--save-state", state, path});
    const std::string rec = dir + "/from-state.rec";
    const std::string recorded = ok({"--clock", "frame=7", "--steps", "700", "--press", "5@50-300", "--state-file",
        state, "--record-input", rec, "--state", path});
    EXPECT_NE(readWholeFile(rec).find(" start.state\n"), std::string::npos) << readWholeFile(rec);
    // Found beside the recording, or named.
    EXPECT_EQ(ok({"--replay", rec, "--state", path}), recorded);
    EXPECT_EQ(ok({"--replay", rec, "--state-file", state, "--state", path}), recorded);
}

TEST_F(BrixoRunRecording, ReplaysThatDontFitAreRefusedWithTheReason)
{
    const std::string path = rom(keysAndRandom({}, 0x200));
    const std::string other = rom({0x12, 0x00}, "other.ch8");
    const std::string state = dir + "/start.state";
    const std::string otherState = dir + "/other.state";
    ok({"--clock", "frame=7", "--steps", "300", "--save-state", state, path});
    ok({"--clock", "frame=7", "--steps", "301", "--save-state", otherState, path});
    const std::string rec = dir + "/r.rec";
    ok({"--clock", "frame=7", "--steps", "300", "--record-input", rec, path});
    const std::string fromState = dir + "/s.rec";
    ok({"--clock", "frame=7", "--steps", "300", "--state-file", state, "--record-input", fromState, path});
    const std::string text = readWholeFile(rec);
    std::ofstream(dir + "/newer.rec") << "Brixo input recording 2\n" << text.substr(text.find('\n') + 1);
    std::ofstream(dir + "/damaged.rec") << text.substr(0, text.size() / 2) << "x\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* reason;
    };
    const Case cases[] = {
        {{"--replay", rec, other}, 1, "another program"},
        {{"--replay", dir + "/newer.rec", path}, 1, "newer.rec"},
        {{"--replay", dir + "/damaged.rec", path}, 1, "damaged.rec"},
        {{"--replay", dir + "/missing.rec", path}, 1, "missing.rec"},
        {{"--replay", fromState, "--state-file", otherState, path}, 1, "other.state"},
        {{"--replay", rec, "--state-file", state, path}, 1, "program's start"},
        {{"--replay", rec, "--press", "5@1", path}, 2, "--press"},
        {{"--replay", rec, "--record-input", dir + "/x.rec", path}, 2, "together"},
        {{"--record-input", dir + "/x.rec", path}, 2, "--clock frame=N"},
        {{"--record-input", dir + "/x.rec", "--clock", "frame=7", "--break", "200", path}, 2, "--break"},
    };
    for (const Case& c : cases) {
        const ToolRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.front() << " " << c.args[1] << ": " << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

} // namespace
