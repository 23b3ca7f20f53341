// Input recording and replay in the session: a replay ends where the recording did, whatever
// the user presses meanwhile and wherever the program was when it started.
#include "engine/EmulationSession.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <unistd.h>

using namespace brixo;

using namespace std::chrono;
using namespace enginetest;

namespace {

using Clock = EmulationSession::Clock;

// A random row every step round, and key 5 moves the sprite right.
const std::initializer_list<uint16_t> keysAndRandom = {0x6300, 0xF429, 0xC21F, 0x6505, 0xE5A1, 0x7301, 0xD325, 0x1204};

class RecordingSession : public ::testing::Test {
protected:
    std::string path = ::testing::TempDir() + "brixo-session-" + std::to_string(::getpid()) + ".rec";
    Clock::time_point now = Clock::time_point{} + hours(3);
    void TearDown() override
    {
        std::remove(path.c_str());
        std::remove((path + ".state").c_str());
    }
    // One 60 Hz frame of the session's time.
    void frame(EmulationSession& session)
    {
        now += microseconds(16667);
        session.runBatch(now);
    }
    void runFreely(EmulationSession& session, int batches)
    {
        for (int i = 0; i < batches; ++i) {
            now += milliseconds(3);
            session.runBatch(now);
        }
    }
    struct End {
        std::vector<uint32_t> moment;
        ScreenPicture picture;
    };
    End endOf(EmulationSession& session)
    {
        SessionSnapshot s;
        session.snapshot(s);
        return End{momentOf(session), s.frame};
    }
};

TEST_F(RecordingSession, AReplayEndsInTheRecordingsStateFromWhereverTheProgramWas)
{
    EmulationSession recorder;
    openProgram(recorder, keysAndRandom);
    runFreely(recorder, 40); // the recording starts in the middle of the run
    std::string error;
    ASSERT_TRUE(recorder.startInputRecording(path, error)) << error;
    EXPECT_EQ(recorder.inputRunMode(), InputRunMode::Recording);
    EXPECT_FALSE(recorder.setRewinding(true));
    for (int f = 0; f < 120; ++f) {
        if (f == 20 || f == 70)
            recorder.press(KeyInput::machineKey(5), true);
        if (f == 50 || f == 90)
            recorder.press(KeyInput::machineKey(5), false);
        frame(recorder);
    }
    ASSERT_TRUE(recorder.stopInputRun(error)) << error;
    const End recorded = endOf(recorder);
    EXPECT_EQ(recorder.inputRunMode(), InputRunMode::None);

    EmulationSession player;
    openProgram(player, keysAndRandom);
    runFreely(player, 7);
    ASSERT_TRUE(player.startReplay(path, error)) << error;
    EXPECT_EQ(player.inputRunMode(), InputRunMode::Replaying);
    player.press(KeyInput::machineKey(5), true); // ignored: the replay holds its own keys
    for (int f = 0; f < 200 && player.inputRunMode() == InputRunMode::Replaying; ++f)
        frame(player);
    EXPECT_EQ(player.inputRunMode(), InputRunMode::None);
    EXPECT_EQ(player.inputRunFrames(), 120u);
    const End replayed = endOf(player);
    EXPECT_EQ(replayed.moment, recorded.moment);
    EXPECT_TRUE(replayed.picture == recorded.picture);
    // The keys mattered: V3 counts the frames' steps with key 5 down.
    EXPECT_GT(recorded.moment[3], 0u);
}

TEST_F(RecordingSession, RecordingsRunUnderTheirOwnClockAndQuirksAndGiveTheUsersBack)
{
    // VD: the rounds of the last 6-tick delay. Timers ticking on every instruction give ~2.
    const std::initializer_list<uint16_t> delayRounds = {0x6A06, 0xFA15, 0x6B00, 0x7B01, 0xFC07, 0x3C00, 0x1206,
                                                         0x8DB0, 0x1200};
    EmulationSession recorder;
    openProgram(recorder, delayRounds, /*sync=*/false, {}, "originalChip8");
    std::string error;
    ASSERT_TRUE(recorder.startInputRecording(path, error)) << error;
    for (int f = 0; f < 30; ++f)
        frame(recorder);
    recorder.setSyncClock(false); // the user's choice while it runs: taken at the end
    for (int f = 0; f < 30; ++f)
        frame(recorder);
    ASSERT_TRUE(recorder.stopInputRun(error)) << error;
    const End recorded = endOf(recorder);
    EXPECT_GT(recorded.moment[0xD], 6u);

    EmulationSession player;
    openProgram(player, delayRounds, /*sync=*/true, {}, "modernChip8");
    ASSERT_TRUE(player.startReplay(path, error)) << error;
    EXPECT_TRUE(machineState(player).quirks == findPreset("originalChip8")->quirks);
    for (int f = 0; f < 100 && player.inputRunMode() == InputRunMode::Replaying; ++f)
        frame(player);
    EXPECT_EQ(endOf(player).moment, recorded.moment);
    EXPECT_TRUE(machineState(player).quirks == findPreset("modernChip8")->quirks); // as the menu shows

    runFreely(recorder, 20); // the user's clock again
    EXPECT_LE(endOf(recorder).moment[0xD], 6u);
}

TEST_F(RecordingSession, ChangesTheRecordingCantNameEndItAndKeepIt)
{
    const std::function<void(EmulationSession&)> changes[] = {
        [](EmulationSession& s) { s.runKeypadTest(); },
        [](EmulationSession& s) { s.setCompatibility(presetChoice(*findPreset("originalChip8"))); },
    };
    for (const auto& change : changes) {
        EmulationSession recorder;
        openProgram(recorder, keysAndRandom, true, {}, "modernChip8");
        std::string error;
        ASSERT_TRUE(recorder.startInputRecording(path, error)) << error;
        frame(recorder);
        change(recorder);
        EXPECT_EQ(recorder.inputRunMode(), InputRunMode::None);
        InputRecording kept;
        EXPECT_TRUE(readInputRecording(path, kept, error)) << error;
        EXPECT_EQ(kept.frames, 1u);
        std::remove(path.c_str());
    }
}

TEST_F(RecordingSession, ReplaysOfAnotherProgramOrADamagedFileAreRefused)
{
    EmulationSession recorder;
    openProgram(recorder, keysAndRandom);
    std::string error;
    ASSERT_TRUE(recorder.startInputRecording(path, error)) << error;
    EXPECT_FALSE(recorder.startReplay(path, error)); // one at a time
    frame(recorder);
    // A new machine ends the recording and keeps it.
    openProgram(recorder, keysAndRandom);
    EXPECT_EQ(recorder.inputRunMode(), InputRunMode::None);

    EmulationSession other;
    openProgram(other, {0x1200});
    EXPECT_FALSE(other.startReplay(path, error));
    EXPECT_NE(error.find("another program"), std::string::npos) << error;
    EXPECT_EQ(other.inputRunMode(), InputRunMode::None);

    std::ofstream(path + ".state", std::ios::app) << "x";
    EmulationSession player;
    openProgram(player, keysAndRandom);
    EXPECT_FALSE(player.startReplay(path, error));
    EXPECT_NE(error.find(".state"), std::string::npos) << error;
    std::ofstream(path) << "Brixo input recording 9\n";
    EXPECT_FALSE(player.startReplay(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_EQ(player.inputRunMode(), InputRunMode::None);
}

} // namespace
