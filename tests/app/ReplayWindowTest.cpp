// Input recordings made and replayed in the window, with real key presses through the X server,
// and checked against brixo-run: a run recorded in the window replays exactly in the window and
// in brixo-run, and a recording of brixo-run replays exactly in the window.
#include "InputTestSupport.h"
#include "FrameTestSupport.h"

#include "engine/InputRecording.h"
#include "tests/tools/ToolProcess.h"

#include <gtest/gtest.h>
#include <wx/statusbr.h>

#include <fstream>
#include <string>
#include <vector>

using namespace brixo;

using namespace inputtest;

namespace {

// Key 5 (host key W) pressed three times; each press takes a random row and the loop rounds
// counted while the key was awaited, then counts the rounds of a 6-frame delay; the program then
// draws a bar and halts at HaltAddress. Its end depends on the frames the key changed in, the
// seed and the timers running on frames.
const std::vector<uint8_t> keysRandomAndTimers = {
    0x65, 0x00, 0x75, 0x05, 0x66, 0x00, 0x67, 0x00, // V5 = 5; V6 presses; V7 the sum
    0x61, 0x00,                                     // 208: V1 = 0
    0x71, 0x01, 0xE5, 0x9E, 0x12, 0x0A,             // 20A: V1 += 1 until key 5 is down
    0xC2, 0x3F, 0x87, 0x24, 0x87, 0x13,             // V2 = random; V7 += V2; V7 ^= V1
    0x68, 0x06, 0xF8, 0x15, 0x68, 0x00,             // DT = 6; V8 = 0
    0x78, 0x01, 0xF3, 0x07, 0x33, 0x00, 0x12, 0x1C, // 21C: V8 += 1 until DT = 0
    0x87, 0x84,                                     // V7 += V8
    0xA2, 0x46, 0x83, 0x10, 0x64, 0x0F, 0x83, 0x42, 0xD2, 0x33, // a dot at V2, V1 & 15
    0xE5, 0x9E, 0x12, 0x36, 0x12, 0x30,             // 230: wait for the release
    0x76, 0x01, 0x36, 0x03, 0x12, 0x08,             // 236: three presses
    0xA2, 0x49, 0x60, 0x00, 0x61, 0x1C, 0xD0, 0x14, // the bar
    0x12, 0x44,                                     // 244: halt
    0xE0, 0xA0, 0xE0, 0xFF, 0xFF, 0xFF, 0xFF,       // the dot, the bar
};
const uint32_t HaltAddress = 0x244;
const int MachineKey = 5;
const int HostKey = 'W';

int reg(unsigned n)
{
    return testsupport::readMachine(mainFrame(), [n](const testsupport::MachineView* m) { return m ? int(m->getV(n)) : -1; });
}

bool halted()
{
    return testsupport::readMachine(mainFrame(), [](const testsupport::MachineView* m) { return m && m->getPC() == HaltAddress; });
}

std::string statusField()
{
    return std::string(mainFrame()->getStatusBar()->GetStatusText(BrixoFrame::StatusBarFieldsStatus).utf8_str());
}

std::string messageField()
{
    return std::string(mainFrame()->getStatusBar()->GetStatusText(0).utf8_str());
}

InputRunMode runMode() { return mainFrame()->getSession().inputRunMode(); }

class ReplayWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = makeTestFolder("brixo-replay-window");
        ASSERT_FALSE(dir.empty());
        rom = dir + "/keys.ch8";
        std::ofstream(rom, std::ios::binary)
            .write(reinterpret_cast<const char*>(keysRandomAndTimers.data()), std::streamsize(keysRandomAndTimers.size()));
        ASSERT_TRUE(mainFrame()->OpenRom(rom));
        focusCanvas();
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    ToolRun brixoRun(const std::vector<std::string>& args)
    {
        std::vector<std::string> all = args;
        all.push_back(rom);
        const ToolRun r = runTool(BRIXO_RUN_PATH, all, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        return r;
    }
    // brixo-run's state line and picture of the window's machine, through a state saved now.
    std::string windowEnd(const std::string& png)
    {
        EXPECT_TRUE(mainFrame()->saveState(BrixoFrame::QuickStateSlot));
        const std::string state(mainFrame()->stateFile(BrixoFrame::QuickStateSlot).utf8_str());
        return brixoRun({"--state-file", state, "--steps", "0", "--state", "--png", png}).out;
    }
    bool waitReplayEnd()
    {
        return testsupport::waitUntil([] { return runMode() == InputRunMode::None; }, 60000);
    }
    void pressKeyOnce(int count)
    {
        keyDown(HostKey);
        EXPECT_TRUE(waitMachineKey(MachineKey, true, 5000));
        keyUp(HostKey);
        EXPECT_TRUE(testsupport::waitUntil([count] { return reg(6) == count; }, 10000)) << "press " << count;
    }

    std::string dir, rom;
};

TEST_F(ReplayWindow, ARunRecordedInTheWindowReplaysExactlyThereAndInBrixoRun)
{
    const std::string rec = dir + "/run.rec";
    ASSERT_TRUE(mainFrame()->startInputRecording(wxString::FromUTF8(rec.c_str())));
    for (int press = 1; press <= 3; ++press)
        pressKeyOnce(press);
    ASSERT_TRUE(testsupport::waitUntil(halted, 10000));
    ASSERT_TRUE(mainFrame()->stopInputRecording());
    const std::string recorded = windowEnd(dir + "/recorded.png");
    ASSERT_NE(recorded.find("PC=0244"), std::string::npos) << recorded;
    InputRecording file;
    std::string error;
    ASSERT_TRUE(readInputRecording(rec, file, error)) << error;
    EXPECT_EQ(file.changes.size(), 6u); // three presses, three releases

    // In the window: the user's keys count for nothing, the status bar says so, and it ends in
    // the recorded state after the recorded frames.
    ASSERT_TRUE(mainFrame()->startReplay(wxString::FromUTF8(rec.c_str())));
    EXPECT_TRUE(testsupport::waitUntil([] { return statusField() == "\u25B6 REPLAY"; }, 3000)) << statusField();
    EXPECT_FALSE(halted()); // it starts where the recording did
    keyDown(HostKey);
    ASSERT_TRUE(waitReplayEnd());
    keyUp(HostKey);
    EXPECT_EQ(mainFrame()->getSession().inputRunFrames(), file.frames);
    EXPECT_TRUE(testsupport::waitUntil([] { return messageField() == "Replay ended"; }, 3000)) << messageField();
    EXPECT_EQ(statusField(), "Running");
    EXPECT_EQ(windowEnd(dir + "/replayed.png"), recorded);
    EXPECT_TRUE(readWholeFile(dir + "/replayed.png") == readWholeFile(dir + "/recorded.png")) << "another picture";

    // brixo-run, on its step clock by default, ends there too.
    EXPECT_EQ(brixoRun({"--replay", rec, "--state", "--png", dir + "/run.png"}).out, recorded);
    EXPECT_TRUE(readWholeFile(dir + "/run.png") == readWholeFile(dir + "/recorded.png")) << "another picture";

    // ESC ends a replay, and only the replay.
    ASSERT_TRUE(mainFrame()->startReplay(wxString::FromUTF8(rec.c_str())));
    tapKey(WXK_ESCAPE);
    EXPECT_TRUE(waitReplayEnd());
    EXPECT_FALSE(mainFrame()->isClosing());
    EXPECT_FALSE(halted());
}

TEST_F(ReplayWindow, ARecordingOfBrixoRunReplaysExactlyInTheWindowFromTheProgramsStart)
{
    const std::string rec = dir + "/headless.rec";
    const std::string recorded = brixoRun({"--clock", "frame=9", "--steps", "4000", "--press", "5@300-700", "--press",
                                           "5@1200-1300", "--press", "5@2000-2900", "--record-input", rec, "--state"}).out;
    ASSERT_NE(recorded.find("PC=0244"), std::string::npos) << recorded;
    // The window's program has run on meanwhile, with a key of the user's.
    pressKeyOnce(1);
    ASSERT_TRUE(mainFrame()->startReplay(wxString::FromUTF8(rec.c_str())));
    ASSERT_TRUE(waitReplayEnd());
    EXPECT_EQ(windowEnd(dir + "/window.png"), recorded);
}

} // namespace
