// The XO-Chip pattern as samples: bit order, the pitch's rate, and a play position that updates
// of the pattern or the pitch leave where it is.
#include "sound/PatternVoice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace brixo;

namespace {

constexpr uint8_t High = 0x80 + PatternVoice::Amplitude;
constexpr uint8_t Low = 0x80 - PatternVoice::Amplitude;

PatternVoice::Pattern halves() // 64 set bits, then 64 clear ones
{
    PatternVoice::Pattern p{};
    for (size_t k = 0; k < 8; ++k)
        p[k] = 0xFF;
    return p;
}

} // namespace

TEST(PatternVoice, PlaysTheBitsFromTheMostSignificantAtThePitchsRate)
{
    PatternVoice voice;
    voice.setOutput(8000, false, 1); // two samples a bit at pitch 64
    PatternVoice::Pattern p{};
    p[0] = 0xA0; // 1 0 1 0 0 0 ...
    voice.set(p, 64);
    std::vector<uint8_t> out(10);
    voice.render(out.data(), out.size());
    EXPECT_EQ(out, (std::vector<uint8_t>{High, High, Low, Low, High, High, Low, Low, Low, Low}));

    // Stereo: both channels alike; an odd byte left over is silent.
    PatternVoice stereo;
    stereo.setOutput(8000, false, 2);
    stereo.set(p, 64);
    std::vector<uint8_t> pairs(5);
    stereo.render(pairs.data(), pairs.size());
    EXPECT_EQ(pairs, (std::vector<uint8_t>{High, High, High, High, 0x80}));
}

TEST(PatternVoice, UpdatesBetweenBuffersKeepThePlayPosition)
{
    // At 44100 Hz and pitch 64 the 64 set bits last 705.6 samples. Rendered in buffers of 100
    // with the pattern and the pitch handed over again before each, as the window does, the
    // wave still turns low after 706 samples, and high again after 1411.
    PatternVoice voice;
    voice.setOutput(44100, false, 1);
    std::vector<uint8_t> all;
    for (int b = 0; b < 20; ++b) {
        voice.set(halves(), 64);
        std::vector<uint8_t> out(100);
        voice.render(out.data(), out.size());
        all.insert(all.end(), out.begin(), out.end());
    }
    EXPECT_EQ(all[705], High);
    EXPECT_EQ(all[706], Low);
    EXPECT_EQ(all[1411], Low);
    EXPECT_EQ(all[1412], High);

    // A new pitch changes the speed from where the position is: at pitch 112 (twice as fast)
    // from sample 300 on, the 64 set bits end after 300 + 405.6 / 2 samples.
    PatternVoice faster;
    faster.setOutput(44100, false, 1);
    faster.set(halves(), 64);
    std::vector<uint8_t> out(600);
    faster.render(out.data(), 300);
    faster.set(halves(), 112);
    faster.render(out.data() + 300, 300);
    EXPECT_EQ(out[502], High);
    EXPECT_EQ(out[503], Low);
}
