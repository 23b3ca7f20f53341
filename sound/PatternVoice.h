#pragma once
// The XO-Chip sound pattern as a stream of samples: 128 one-bit samples played in a loop at the
// pitch's bit rate, resampled to the output's rate.
//
// The pattern and the pitch may change at any time (set, on the window's thread) while the
// output's thread renders; a change takes effect at the next sample without moving the play
// position, so updates never restart the pattern or break the wave.
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace brixo {

class PatternVoice {
public:
    using Pattern = std::array<uint8_t, 16>;
    // Deviation of a set bit (+) and a clear one (-) from the silent level.
    static constexpr int Amplitude = 0x30;

    // The output: samples per second, unsigned 8-bit or signed 16-bit native, interleaved channels.
    void setOutput(int rate, bool sixteenBit, int channels);
    void set(const Pattern& pattern, uint8_t pitch);
    // Fills `bytes` of the output buffer with the pattern's next samples.
    void render(uint8_t* out, size_t bytes);

    // An effect of SDL_mixer's channel that replaces what the channel plays by the pattern.
    static void mixEffect(int channel, void* stream, int bytes, void* voice);

private:
    std::mutex mutex;
    Pattern bits{};
    double bitsPerSample = 0.0;
    double position = 0.0; // in bits, 0 <= position < 128
    int outputRate = 44100;
    bool wide = false;
    int channelCount = 1;
    uint8_t pitchNow = 64;
};

} // namespace brixo
