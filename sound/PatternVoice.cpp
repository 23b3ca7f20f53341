/*
 * Renders a 128-bit pattern as a two-level wave for a mixer channel's effect. setOutput and set
 * both derive how many bits one output sample advances, and render moves the play position by that
 * step. All three hold the same mutex, so a pattern and its pitch never change halfway through a
 * buffer.
 */
#include "sound/PatternVoice.h"

#include "core/SoundPattern.h"

#include <cstring>

namespace brixo {

void PatternVoice::setOutput(int rate, bool sixteenBit, int channels)
{
    const std::lock_guard<std::mutex> guard(mutex);
    outputRate = rate > 0 ? rate : 44100;
    wide = sixteenBit;
    channelCount = channels > 0 ? channels : 1;
    bitsPerSample = patternBitRate(pitchNow) / outputRate;
}

void PatternVoice::set(const Pattern& pattern, uint8_t pitch)
{
    const std::lock_guard<std::mutex> guard(mutex);
    bits = pattern;
    pitchNow = pitch;
    bitsPerSample = patternBitRate(pitch) / outputRate;
}

void PatternVoice::render(uint8_t* out, size_t bytes)
{
    const std::lock_guard<std::mutex> guard(mutex);
    const size_t frameBytes = static_cast<size_t>(channelCount) * (wide ? 2 : 1);
    const size_t frames = bytes / frameBytes;
    for (size_t f = 0; f < frames; ++f) {
        // Bits run from the highest of byte 0: position 13.7 gives bit 13, which is byte 1 shifted
        // right by 2.
        const unsigned bit = static_cast<unsigned>(position);
        const bool on = (bits[bit >> 3] >> (7 - (bit & 7))) & 1u;
        for (int c = 0; c < channelCount; ++c) {
            if (wide) {
                const int16_t level = static_cast<int16_t>((on ? Amplitude : -Amplitude) * 256);
                std::memcpy(out, &level, 2);
                out += 2;
            } else {
                *out++ = static_cast<uint8_t>(0x80 + (on ? Amplitude : -Amplitude));
            }
        }
        position += bitsPerSample;
        // Subtracting keeps the fraction, so the loop does not drift; a step above 128 needs
        // several rounds.
        while (position >= 128.0)
            position -= 128.0;
    }
    std::memset(out, wide ? 0 : 0x80, bytes - frames * frameBytes);
}

void PatternVoice::mixEffect(int, void* stream, int bytes, void* voice)
{
    if (bytes > 0)
        static_cast<PatternVoice*>(voice)->render(static_cast<uint8_t*>(stream), static_cast<size_t>(bytes));
}

} // namespace brixo
