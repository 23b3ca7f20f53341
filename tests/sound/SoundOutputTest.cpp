// The sound output on SDL's disk audio driver, fed with hand-made snapshots: one beep per
// timer run, digitised sound at its own rate, stop after many starts, the memory bound, pause.
// The recording is unsigned 8-bit mono at 44100 Hz; silence is 0x80.
#include "sound/SoundOutput.h"

#include "tests/support/RecordedAudio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>

using namespace brixo;

namespace {

class SoundOutputTest : public ::testing::Test {
protected:
    // The writer's stdio buffer: the file's size may lag what was mixed by this much.
    static constexpr size_t Lag = 8192;

    void SetUp() override
    {
        char dir[] = "/tmp/brixo-sound-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        folder = dir;
        file = folder + "/output.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        ASSERT_TRUE(sound.open());
        snap.hasMachine = true;
        snap.loaded = true;
    }
    void TearDown() override
    {
        sound.close();
        std::remove(file.c_str());
        rmdir(folder.c_str());
    }

    size_t written() const
    {
        struct stat st {};
        return stat(file.c_str(), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
    }
    // Waits until the recording has reached `bytes` (at most 10 s).
    bool recordedUpTo(size_t bytes) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (written() < bytes) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Non-silent bytes in [from, to) of the recording.
    size_t loud(size_t from, size_t to) const { return testsupport::loudBytes(file, from, to); }

    // The snapshot of a MegaChip program that asks to play `count` samples of `level`.
    void playRequest(unsigned rate, size_t count, uint8_t level = 0xC0, int repeat = 0)
    {
        snap.type = Chip8Types::MCHIP8;
        snap.beep = false;
        snap.soundState = Chip8SoundState::SOUND_PLAY;
        snap.playRequest = true;
        snap.samples.assign(count, level);
        snap.sampleRate = rate;
        snap.repeat = repeat;
    }
    void stopRequest()
    {
        snap.playRequest = false;
        snap.samples.clear();
        snap.soundState = Chip8SoundState::SOUND_STOP;
    }

    std::string folder;
    std::string file;
    SdlSubsystems sdl;
    SoundOutput sound{sdl};
    SessionSnapshot snap;
};

} // namespace

TEST_F(SoundOutputTest, OneBeepPerTimerRunThatStopsWhenTheTimerEnds)
{
    snap.type = Chip8Types::CHIP8;
    snap.beep = true;
    const size_t start = written();
    for (int i = 0; i < 20; ++i) sound.feed(snap); // the timer runs over many refreshes
    EXPECT_TRUE(sound.isBeeping());
    EXPECT_EQ(Mix_Playing(-1), 1); // one looped copy, never a pile of them
    ASSERT_TRUE(recordedUpTo(start + 44100 / 2 + Lag));
    const size_t during = written();

    snap.beep = false;
    sound.feed(snap);
    EXPECT_FALSE(sound.isBeeping());
    EXPECT_EQ(Mix_Playing(-1), 0); // at once, not at the end of a copy
    const size_t quietFrom = written() + 2 * Lag;
    ASSERT_TRUE(recordedUpTo(quietFrom + 44100 / 4));
    EXPECT_GT(loud(start, during), 1000u);
    EXPECT_EQ(loud(quietFrom, written()), 0u);

    // The next run of the timer starts it again.
    snap.beep = true;
    sound.feed(snap);
    EXPECT_TRUE(sound.isBeeping());
}

TEST_F(SoundOutputTest, DigitisedSoundPlaysAtItsOwnRate)
{
    // The converted length of one second of sound, at the rates programs use.
    for (unsigned rate : {8000u, 11025u, 16000u, 22050u, 30000u, 44100u, 48000u}) {
        SCOPED_TRACE(rate);
        playRequest(rate, rate);
        sound.feed(snap);
        ASSERT_NE(sound.newestSound(), nullptr);
        EXPECT_NEAR(static_cast<double>(sound.newestSound()->alen), 44100.0, 44100 * 0.02);
        stopRequest();
        sound.feed(snap);
    }

    // Half a second at 8000 Hz sounds for half a second, within 2 %.
    const size_t start = written() + 2 * Lag; // after what the stops cut off
    ASSERT_TRUE(recordedUpTo(start));
    playRequest(8000, 4000);
    const size_t from = written();
    sound.feed(snap);
    ASSERT_TRUE(recordedUpTo(from + 44100 + 2 * Lag));
    const size_t sounded = loud(from, written());
    EXPECT_NEAR(static_cast<double>(sounded), 22050.0, 22050 * 0.02);
}

TEST_F(SoundOutputTest, UnplayableSoundsAreRefusedWithAMessage)
{
    const struct {
        unsigned rate;
        size_t count;
        const char* message;
    } cases[] = {
        {0, 16, "Mega-Chip Music not played! Unsupported sample rate: 0 Hz\n"},
        {1, 1 << 20, "Mega-Chip Music not played! Sound too long: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        playRequest(c.rate, c.count);
        testing::internal::CaptureStdout();
        sound.feed(snap);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.rfind(c.message, 0), 0u) << out;
        EXPECT_EQ(sound.soundCount(), 0u);
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
}

TEST_F(SoundOutputTest, AStopAfterTwentyStartsSilencesEverySound)
{
    for (int i = 0; i < 20; ++i) {
        playRequest(8000, 8000, static_cast<uint8_t>(0x90 + i), 255); // minutes of sound each
        sound.feed(snap);
    }
    EXPECT_TRUE(sound.isMusicPlaying());
    EXPECT_EQ(sound.soundCount(), size_t(SoundOutput::MaxSounds)); // the oldest went first
    EXPECT_EQ(Mix_Playing(-1), SoundOutput::MaxSounds);

    stopRequest();
    sound.feed(snap);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(sound.soundCount(), 0u);
    EXPECT_EQ(sound.soundBytes(), 0u);
    EXPECT_FALSE(sound.isMusicPlaying());
    const size_t quietFrom = written() + 2 * Lag;
    ASSERT_TRUE(recordedUpTo(quietFrom + 44100 / 4));
    EXPECT_EQ(loud(quietFrom, written()), 0u);

    // A reset (hard reset, close) lets go of everything as well, the beep included.
    playRequest(8000, 8000, 0xC0, 255);
    sound.feed(snap);
    snap.type = Chip8Types::CHIP8;
    snap.playRequest = false;
    snap.beep = true;
    sound.feed(snap);
    EXPECT_EQ(Mix_Playing(-1), 2);
    sound.reset();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(sound.soundCount(), 0u);
    EXPECT_FALSE(sound.isBeeping());
}

TEST_F(SoundOutputTest, PauseHoldsEverySoundAndResumeContinuesThem)
{
    playRequest(8000, 8000, 0xC0, 255);
    sound.feed(snap);
    playRequest(8000, 8000, 0xA0, 255);
    sound.feed(snap);
    ASSERT_EQ(Mix_Playing(-1), 2);

    sound.setPaused(true);
    EXPECT_EQ(Mix_Paused(-1), 2);
    const size_t quietFrom = written() + 2 * Lag;
    ASSERT_TRUE(recordedUpTo(quietFrom + 44100 / 4));
    EXPECT_EQ(loud(quietFrom, written()), 0u);

    sound.setPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
    const size_t from = written() + 2 * Lag;
    ASSERT_TRUE(recordedUpTo(from + 44100 / 4));
    EXPECT_GT(loud(from, written()), 10000u);
}

TEST(SoundOutputBound, ConvertedSoundStaysWithinTheBoundOldestFreedFirst)
{
    EXPECT_EQ(SoundOutput::MaxSoundBytes, size_t(256) * 1024 * 1024);

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const size_t bound = 4u * 1024 * 1024;
    SdlSubsystems sdl;
    SoundOutput sound(sdl, bound);
    ASSERT_TRUE(sound.open());
    SessionSnapshot snap;
    snap.hasMachine = true;
    snap.type = Chip8Types::MCHIP8;
    snap.soundState = Chip8SoundState::SOUND_PLAY;
    snap.sampleRate = 44100;
    snap.repeat = 0;
    // Six sounds of a megabyte each: the two oldest make room for the newest four.
    for (int i = 0; i < 6; ++i) {
        snap.playRequest = true;
        snap.samples.assign(1024 * 1024 - 4096, static_cast<uint8_t>(0x90 + i));
        sound.feed(snap);
        EXPECT_LE(sound.soundBytes(), bound);
    }
    EXPECT_EQ(sound.soundCount(), 4u);
    ASSERT_NE(sound.newestSound(), nullptr);
    EXPECT_EQ(sound.newestSound()->abuf[0], 0x95);

    // One sound beyond the bound is refused and frees nothing.
    snap.samples.assign(bound + 1, 0xC0);
    testing::internal::CaptureStdout();
    sound.feed(snap);
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("Mega-Chip Music not played! Sound too long: ", 0), 0u);
    EXPECT_EQ(sound.soundCount(), 4u);
    sound.close();
}

namespace {

// Changes between a sample above the silent level and one below it in [from, to) of the
// recording, per second of output at `rate`: for a pattern whose bits alternate, its bit rate.
double alternationsPerSecond(const std::vector<uint8_t>& data, size_t from, size_t to, int rate)
{
    size_t first = 0, last = 0, changes = 0;
    int previous = 0;
    for (size_t i = from; i < to && i < data.size(); ++i) {
        const int side = data[i] > 0x80 ? 1 : data[i] < 0x80 ? -1 : 0;
        if (side == 0)
            continue;
        if (previous != 0 && side != previous) {
            if (changes++ == 0)
                first = i;
            last = i;
        }
        previous = side;
    }
    return changes > 1 ? double(changes - 1) * rate / double(last - first) : 0.0;
}

} // namespace

TEST_F(SoundOutputTest, XoChipPatternPlaysAtItsPitchsBitRate)
{
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    ASSERT_EQ(format, AUDIO_U8);
    ASSERT_EQ(channels, 1);

    snap.type = Chip8Types::XOCHIP;
    snap.pattern.fill(0xAA); // every bit differs from the one before it
    for (const auto& c : {std::pair<uint8_t, double>{64, 4000.0}, {112, 8000.0}, {16, 2000.0}}) {
        SCOPED_TRACE(int(c.first));
        snap.pitch = c.first;
        snap.beep = true;
        sound.feed(snap);
        ASSERT_TRUE(sound.isPlayingPattern());
        const size_t from = written() + 2 * Lag;
        ASSERT_TRUE(recordedUpTo(from + rate / 4));
        const double measured = alternationsPerSecond(testsupport::recordedBytes(file), from, written(), rate);
        EXPECT_NEAR(measured, c.second, c.second * 0.01);
        snap.beep = false;
        sound.feed(snap);
        EXPECT_FALSE(sound.isBeeping());
    }
}

TEST_F(SoundOutputTest, XoChipPatternFollowsUpdatesMuteAndPause)
{
    snap.type = Chip8Types::XOCHIP;
    snap.pattern.fill(0xF0);
    snap.beep = true;
    for (uint8_t pitch = 40; pitch < 100; pitch += 3) { // the window's refreshes with new pitches
        snap.pitch = pitch;
        sound.feed(snap);
    }
    EXPECT_EQ(Mix_Playing(-1), 1); // one stream, updated, never restarted or piled up
    const size_t playing = written() + 2 * Lag;
    ASSERT_TRUE(recordedUpTo(playing + 44100 / 4));
    EXPECT_GT(loud(playing, written()), 10000u);

    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step == 0 ? "mute" : "pause");
        if (step == 0)
            sound.setVolume(false);
        else
            sound.setPaused(true);
        sound.feed(snap);
        const size_t quietFrom = written() + 2 * Lag;
        ASSERT_TRUE(recordedUpTo(quietFrom + 44100 / 4));
        EXPECT_EQ(loud(quietFrom, written()), 0u);
        if (step == 0)
            sound.setVolume(true);
        else
            sound.setPaused(false);
        const size_t from = written() + 2 * Lag;
        ASSERT_TRUE(recordedUpTo(from + 44100 / 4));
        EXPECT_GT(loud(from, written()), 10000u);
    }

    // Back on a CHIP-8 program the beep is the bell again.
    snap.type = Chip8Types::CHIP8;
    sound.feed(snap);
    EXPECT_TRUE(sound.isBeeping());
    EXPECT_FALSE(sound.isPlayingPattern());
}

// Without a sound device the output stays closed, tells why and leaves SDL's audio stopped,
// whether SDL finds no driver or its driver finds no device; every other call does nothing;
// a later open finds a device that has come meanwhile.
TEST(SoundOutputDevice, AMissingDeviceFailsCleanlyAndALaterOpenFindsOne)
{
    const struct {
        const char* driver;
        const char* file; // for the disk driver
    } missing[] = {{"no-such-driver", nullptr}, {"disk", "/nonexistent-folder/output.raw"}};
    for (const auto& device : missing) {
        SCOPED_TRACE(device.driver);
        setenv("SDL_AUDIODRIVER", device.driver, 1);
        if (device.file)
            setenv("SDL_DISKAUDIOFILE", device.file, 1);
        SdlSubsystems sdl;
        SoundOutput sound(sdl);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(sound.open());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.rfind("No sound device: ", 0), 0u) << out;
        EXPECT_FALSE(sound.failure().empty());
        EXPECT_FALSE(sound.isOpen());
        EXPECT_FALSE(sdl.audioStarted());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

        SessionSnapshot snap;
        snap.hasMachine = true;
        snap.type = Chip8Types::CHIP8;
        snap.beep = true;
        sound.feed(snap);
        sound.setPaused(true);
        sound.setPaused(false);
        sound.setVolume(false);
        sound.reset();
        EXPECT_FALSE(sound.isBeeping());

        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(sound.open());
        EXPECT_TRUE(sound.failure().empty());
        sound.feed(snap);
        EXPECT_TRUE(sound.isBeeping());
        sound.close();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
}

// The sound output opens and closes SDL's audio only: controllers started beside it go on
// reporting, before, while and after the sound is open.
TEST(SoundOutputDevice, OpeningAndClosingTheSoundLeavesTheControllersRunning)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlSubsystems sdl;
    ASSERT_TRUE(sdl.startJoysticks());
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();

    // Whether a move of the stick's first axis to `value` comes through as an event.
    auto moveArrives = [stick](Sint16 value) {
        SDL_JoystickSetVirtualAxis(stick, 0, value);
        SDL_Event event;
        for (int polls = 0; polls < 100; ++polls)
            while (SDL_PollEvent(&event))
                if (event.type == SDL_JOYAXISMOTION && event.jaxis.value == value)
                    return true;
        return false;
    };
    SoundOutput sound(sdl);
    EXPECT_TRUE(moveArrives(-32768));
    ASSERT_TRUE(sound.open());
    EXPECT_TRUE(moveArrives(32767));
    sound.close();
    EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    EXPECT_TRUE(moveArrives(-32768));

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
}
