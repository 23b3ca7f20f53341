// The machine's sound state: the digitised sound requests of 06NN and 07NN and the sound timer.
#include "tests/core/CoreTestSupport.h"

using namespace brixo;

namespace {

// 06NN/07NN program at 0x200 with a sound header and 16 samples at 0x210.
class SoundState : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<uint16_t> program = {0xA210, 0x0601, 0x0700, 0x0600, 0x07AB, 0x1200, 0x0000, 0x0000};
        std::vector<uint8_t> data = {0x1F, 0x40, 0x00, 0x00, 0x10, 9, 9, 9, 9, 9};
        for (uint8_t i = 0; i < 16; ++i)
            data.push_back(static_cast<uint8_t>(0x80 + i));
        chip.loadWords(program, data);
    }
    TestMachine chip;
};

TEST_F(SoundState, PlayCopiesTheSamplesAfterTheHeader)
{
    chip.step();
    const std::string out = chip.stepCaptured();
    EXPECT_EQ("Trace -29: 0200: A210\nTrace -28: 0202: 0601\n0202: DGISND, play sound at: 00000210 , Loop: 1\n", out);
    EXPECT_EQ(8000u, chip.getSoundBufferFrequency());
    ASSERT_EQ(16u, chip.getSoundBufferSize());
    ASSERT_NE(nullptr, chip.getSoundBuffer());
    for (unsigned i = 0; i < 16; ++i)
        EXPECT_EQ(0x80 + i, chip.getSoundBuffer()[i]);
    EXPECT_EQ(0, chip.getSoundRepeat());
    EXPECT_EQ(Chip8SoundState::SOUND_PLAY, chip.getSoundState());
    EXPECT_TRUE(chip.getSoundRefresh());
    EXPECT_FALSE(chip.getSoundRefresh());
}

TEST_F(SoundState, StopDiscardsTheSamples)
{
    chip.stepCaptured(2);
    chip.getSoundRefresh();
    EXPECT_EQ("0204: STOPSND, stop sound\n", chip.stepCaptured());
    EXPECT_EQ(nullptr, chip.getSoundBuffer());
    EXPECT_EQ(0u, chip.getSoundBufferSize());
    EXPECT_EQ(0, chip.getSoundRepeat());
    EXPECT_EQ(Chip8SoundState::SOUND_STOP, chip.getSoundState());
    EXPECT_TRUE(chip.getSoundRefresh());
    chip.stepCaptured(); // 0600: loop 0 repeats 255 times
    EXPECT_EQ(255, chip.getSoundRepeat());
    EXPECT_EQ(Chip8SoundState::SOUND_PLAY, chip.getSoundState());
    chip.stepCaptured(); // 07AB stops as 0700 does
    EXPECT_EQ(Chip8SoundState::SOUND_STOP, chip.getSoundState());
}

TEST_F(SoundState, ResetWithAPendingPlayHandsOverAnEmptySound)
{
    chip.step();
    chip.stepCaptured();
    chip.reset();
    EXPECT_TRUE(chip.getSoundRefresh()); // the request is still there...
    EXPECT_EQ(Chip8SoundState::SOUND_PLAY, chip.getSoundState());
    EXPECT_EQ(nullptr, chip.getSoundBuffer()); // ...but with no samples and no size
    EXPECT_EQ(0u, chip.getSoundBufferSize());
    EXPECT_EQ(0, chip.getSoundRepeat());
}

TEST(SoundRange, SamplesPastTheEndReadAsZero)
{
    TestMachine chip;
    chip.load(nullptr, 0); // memory ends at 0x1200
    chip.memory()[0x11F0] = 0x2B; // 11025 Hz, 0x20 samples from 0x11FA: six inside, the rest outside
    chip.memory()[0x11F1] = 0x11;
    chip.memory()[0x11F4] = 0x20;
    for (unsigned a = 0x11FA; a < 0x1200; ++a)
        chip.memory()[a] = 0x55;
    chip.memory()[0x200] = 0x06;
    chip.memory()[0x201] = 0x02;
    chip.setI(0x11F0);
    const std::string out = chip.stepCaptured();
    // The fault is reported once, for the first sample outside, not once per sample.
    const std::string fault = "CHIP8::ReadMemB(adr): adr out of bounds ! (Adr: 1200 > MemorySize: 00001200)\n";
    const size_t at = out.find(fault);
    EXPECT_NE(std::string::npos, at);
    EXPECT_EQ(std::string::npos, out.find(fault, at + 1));
    EXPECT_EQ(std::string::npos, out.find("(Adr: 1201 "));
    ASSERT_EQ(0x20u, chip.getSoundBufferSize());
    EXPECT_EQ(11025u, chip.getSoundBufferFrequency());
    EXPECT_EQ(0x55, chip.getSoundBuffer()[5]);
    EXPECT_EQ(0, chip.getSoundBuffer()[6]);
    EXPECT_EQ(1, chip.getSoundRepeat());
    EXPECT_TRUE(chip.getSoundRefresh());
}

TEST(SoundTimer, SoundsUntilTenTicksHavePassed)
{
    TestMachine chip;
    chip.loadWords({0x610A, 0xF118, 0x1204});
    chip.step(2);
    for (int tick = 0; tick < 9; ++tick) {
        EXPECT_NE(0, chip.timerSound()) << tick;
        chip.step();
    }
    EXPECT_EQ(0, chip.timerSound());
}

} // namespace
