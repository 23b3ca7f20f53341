// The MegaChip digitised sound handed to the sound output.
#include "core/Chip8.h"

#include <algorithm>
#include <cstring>

namespace brixo {

void Chip8::playSound(unsigned char loop)
{
    soundBufferFrequency = readMemS(I);
    soundBufferSize = static_cast<uint32_t>(readMemS(I + 2)) * 256u + readMemB(I + 4);
    soundRepeat = static_cast<uint8_t>(loop - 1);
    soundSamplesFrom = I + 10;
    soundSamplesPending = true;
    // Samples beyond the memory are a fault of this instruction, reported once, for the first.
    const uint64_t end = uint64_t(soundSamplesFrom) + soundBufferSize;
    if (soundBufferSize > 0 && (!_memory || end > memorySize))
        readMemB(_memory && soundSamplesFrom < memorySize ? memorySize : soundSamplesFrom);
    soundRefresh = true;
    soundState = Chip8SoundState::SOUND_PLAY;
}

void Chip8::takePendingSamples()
{
    if (!soundSamplesPending)
        return;
    soundSamplesPending = false;
    soundBuffer.reset(new uint8_t[soundBufferSize ? soundBufferSize : 1]); // filled by copySamples
    copySamples(soundSamplesFrom);
}

// Samples beyond the memory read as zero (their fault was reported by the instruction).
void Chip8::copySamples(uint32_t from)
{
    uint32_t inside = 0;
    if (_memory && from < memorySize)
        inside = std::min<uint32_t>(soundBufferSize, memorySize - from);
    if (inside > 0)
        std::memcpy(soundBuffer.get(), _memory.get() + from, inside);
    if (inside < soundBufferSize)
        std::memset(soundBuffer.get() + inside, 0, soundBufferSize - inside);
}

void Chip8::clearSound()
{
    soundSamplesPending = false;
    soundBuffer.reset();
    soundBufferSize = 0;
    soundRepeat = 0;
    soundRefresh = true;
    soundState = Chip8SoundState::SOUND_STOP;
}

} // namespace brixo
