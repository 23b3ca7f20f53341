// Sound output through the window: the beep of the running worker, mute, pause and resume of
// digitised sound, one beep per timer run, and the releases of a hard reset. The audible tests
// record the mixer's output with SDL's disk driver.
#include "CommandFixture.h"
#include "FrameTestSupport.h"

#include "config/BrixoConfig.h"

#include "FrameTestSupport.h"
#include "WxTestSupport.h"
#include "tests/support/RecordedAudio.h"

#include <SDL_mixer.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace brixo;

using cmdtest::CommandTest;
using cmdtest::Program;

namespace {

// 16 distinct sample bytes.
std::vector<uint8_t> shortSamples()
{
    std::vector<uint8_t> s;
    for (int i = 0; i < 16; ++i) s.push_back(static_cast<uint8_t>(0x10 + i * 13));
    return s;
}

// MegaChip: I = 0x220, play with loop `loop`, then the words of `rest`; the sound at 0x220.
Program megaSound(unsigned rate, const std::vector<uint8_t>& samples, uint16_t loop = 1,
                  std::initializer_list<uint16_t> rest = {0x1208})
{
    Program p;
    p.words({0x0011, 0x0100, 0x0220, static_cast<uint16_t>(0x0600 | loop)}).words(rest);
    return p.at(0x220).digitisedSound(rate, samples);
}

bool beepTimerRunning(BrixoFrame& frame)
{
    return testsupport::readMachine(&frame, [](const testsupport::MachineView* m) { return m->timerSound() != 0; });
}

class SoundTest : public CommandTest {};

// Records the mixer output (unsigned 8-bit mono at 44100 Hz; silence is 0x80) in a file.
class RecordedSoundTest : public CommandTest {
protected:
    // The stdio buffer of the writer: the file's size may lag the real position by this much.
    static constexpr size_t Lag = 8192;

    void SetUp() override
    {
        file = testsupport::makeTempDir("brixo-sound") + "/output.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        CommandTest::SetUp();
    }
    void TearDown() override
    {
        CommandTest::TearDown();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    size_t written() const
    {
        struct stat st {};
        return stat(file.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
    }

    // Number of non-silent bytes in [from, to) of the output.
    size_t loud(size_t from, size_t to) const { return testsupport::loudBytes(file, from, to); }

    std::string file;
};

} // namespace

TEST_F(RecordedSoundTest, BeepSoundsWhileTheTimerRunsAndIsSilentAfter)
{
    stopWorker();
    load(Program().words({0x603C, 0xF018, 0x1204})); // sound timer 60: one second at 60 Hz
    const size_t start = written();
    frame->DoStartCPUThread();
    testsupport::pumpEvents(600);
    const size_t during = written();
    EXPECT_GT(Mix_Playing(-1), 0);

    ASSERT_TRUE(testsupport::waitUntil([&] { return !beepTimerRunning(*frame); }, 5000));
    testsupport::pumpEvents(400); // the last copies (141 ms) end
    const size_t quietFrom = written() + Lag;
    testsupport::pumpEvents(600);
    const size_t quietTo = written();

    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_GT(loud(start, during), 1000u);
    ASSERT_GT(quietTo, quietFrom);
    EXPECT_EQ(loud(quietFrom, quietTo), 0u);
}

TEST_F(RecordedSoundTest, MutedSoundGoesOnPlayingSilently)
{
    frame->SetSound(false);
    EXPECT_FALSE(testsupport::settings().getSound());
    EXPECT_FALSE(item(frame->commandId("emulation.sound"))->IsChecked());
    EXPECT_EQ(frame->getStatusBar()->GetStatusText(BrixoFrame::StatusBarFieldsSound), "Off");

    stopWorker();
    load(Program().words({0x603C, 0xF018, 0x1200})); // the sound timer set again and again
    const size_t start = written();
    frame->DoStartCPUThread();
    ASSERT_TRUE(testsupport::waitUntil([&] { return Mix_Playing(-1) > 0 && written() > start + 4 * Lag; }));
    const size_t unmuted = written();

    wxCommandEvent menu(wxEVT_MENU, frame->commandId("emulation.sound"));
    frame->GetEventHandler()->ProcessEvent(menu); // sound on again
    EXPECT_TRUE(testsupport::settings().getSound());
    EXPECT_TRUE(item(frame->commandId("emulation.sound"))->IsChecked());
    EXPECT_EQ(frame->getStatusBar()->GetStatusText(BrixoFrame::StatusBarFieldsSound), "On");
    EXPECT_TRUE(testsupport::waitUntil([&] { return loud(unmuted + Lag, written()) > 1000u; }));
    EXPECT_EQ(loud(start, unmuted), 0u);
}

TEST_F(RecordedSoundTest, PauseSilencesDigitisedSoundAndResumeContinuesIt)
{
    std::vector<uint8_t> square;
    for (int i = 0; i < 4000; ++i) square.push_back(i % 8 < 4 ? 0x40 : 0xC0);
    stopWorker();
    load(megaSound(8000, square, 0)); // loop 0: 256 plays, minutes of sound
    step(3);
    update();
    ASSERT_TRUE(frame->getSoundOutput().isMusicPlaying());
    ASSERT_NE(frame->getSoundOutput().newestSound(), nullptr);

    testsupport::pumpEvents(300);
    const size_t playing = written();
    testsupport::pumpEvents(300);
    const size_t paused = written();
    frame->SetPause(true);
    EXPECT_GT(Mix_Paused(-1), 0);
    testsupport::pumpEvents(500);
    const size_t resumed = written();
    frame->SetPause(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    testsupport::pumpEvents(500);
    const size_t end = written();

    EXPECT_GT(loud(playing, paused), 1000u);
    ASSERT_GT(resumed, paused + Lag);
    EXPECT_EQ(loud(paused + Lag, resumed), 0u);
    EXPECT_GT(loud(resumed + Lag, end), 1000u);
    EXPECT_GT(Mix_Playing(-1), 0);
}

TEST_F(SoundTest, TheWindowPlaysOneBeepForChipEightAndNoneForMegaChip)
{
    const struct {
        const char* name;
        Program program;
        int steps;
        int playing; // channels busy after 20 refreshes
    } cases[] = {
        {"CHIP-8", Program().words({0x603C, 0xF018, 0x1204}), 2, 1},
        {"MegaChip", Program().words({0x0011, 0x603C, 0xF018, 0x1206}), 3, 0},
    };
    stopWorker();
    ASSERT_EQ(frame->getSoundOutput().channelCount(), 16);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frame->getSoundOutput().reset();
        load(c.program);
        step(c.steps);
        ASSERT_TRUE(beepTimerRunning(*frame));
        for (int i = 0; i < 20; ++i) update();
        EXPECT_EQ(Mix_Playing(-1), c.playing);
    }
}

TEST_F(SoundTest, AStopAndAHardResetReleaseEveryDigitisedSound)
{
    stopWorker();
    // Plays, then jumps back to the play instruction: twenty sounds, then a stop.
    load(megaSound(8000, shortSamples(), 0, {0x1206}));
    step(2);
    for (int n = 1; n <= 20; ++n) {
        step(); // play
        update();
        step(); // jump back
    }
    SoundOutput& sound = frame->getSoundOutput();
    EXPECT_TRUE(sound.isMusicPlaying());
    EXPECT_EQ(sound.soundCount(), size_t(SoundOutput::MaxSounds));

    frame->Reset();
    EXPECT_EQ(sound.soundCount(), 0u);
    EXPECT_FALSE(sound.isMusicPlaying());
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_NE(sound.beepChunk(), nullptr); // the beep stays
}

namespace {

// A machine whose SDL finds no sound driver at all.
class NoSoundDeviceTest : public CommandTest {
protected:
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        CommandTest::SetUp();
    }
    void TearDown() override
    {
        CommandTest::TearDown();
        // The silent run held the sound off in the configuration; the next test starts afresh.
        testsupport::settings().setSound(true);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::string message() const { return frame->getStatusBar()->GetStatusText(0).ToStdString(); }
    std::string soundField() const
    {
        return frame->getStatusBar()->GetStatusText(BrixoFrame::StatusBarFieldsSound).ToStdString();
    }
    void switchSound()
    {
        wxCommandEvent menu(wxEVT_MENU, frame->commandId("emulation.sound"));
        frame->GetEventHandler()->ProcessEvent(menu);
    }
};

} // namespace

// The window runs silent and says so, with Emulation > Sound unchecked; switching the sound on
// tries the device again and says so again when it still fails, and opens one that has come.
TEST_F(NoSoundDeviceTest, TheWindowRunsSilentAndTriesTheDeviceAgainWhenSwitchedOn)
{
    EXPECT_EQ(message(), "No sound device: sound off");
    EXPECT_FALSE(item(frame->commandId("emulation.sound"))->IsChecked());
    EXPECT_EQ(soundField(), "Off");
    EXPECT_FALSE(frame->getSoundOutput().isOpen());

    // A beeping program runs as it would with sound.
    stopWorker();
    load(Program().words({0x603C, 0xF018, 0x7001, 0x1200}));
    frame->DoStartCPUThread();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return testsupport::readMachine(frame, [](const testsupport::MachineView* m) { return m && m->getV(0) > 10; });
    }));

    frame->getStatusBar()->SetStatusText("", 0);
    switchSound();
    EXPECT_EQ(message(), "No sound device: sound off");
    EXPECT_FALSE(item(frame->commandId("emulation.sound"))->IsChecked());
    EXPECT_EQ(soundField(), "Off");

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    switchSound();
    EXPECT_TRUE(frame->getSoundOutput().isOpen());
    EXPECT_TRUE(item(frame->commandId("emulation.sound"))->IsChecked());
    EXPECT_EQ(soundField(), "On");
    EXPECT_TRUE(testsupport::waitUntil([&] { return frame->getSoundOutput().isBeeping(); }));
}

// The user's stored choice outlives a run without a device: the next run with one has sound.
TEST_F(NoSoundDeviceTest, TheStoredChoiceStaysOn)
{
    switchSound(); // tried again and failed
    testsupport::destroyFrame(frame);
    BrixoConfig* config = &testsupport::settings();
    EXPECT_TRUE(config->readBool("Sound"));
}
