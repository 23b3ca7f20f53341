// The MegaChip digitised sound handed to the sound output.
#include "core/Chip8.h"

#include <algorithm>
#include <cstring>

void Chip8::playSound(unsigned char loop)
{
    delete[] soundBuffer;
    soundBuffer = nullptr;
    soundBufferFrequency = readMemS(I);
    soundBufferSize = static_cast<uint32_t>(readMemS(I + 2)) * 256u + readMemB(I + 4);
    soundBuffer = new uint8_t[soundBufferSize ? soundBufferSize : 1];
    soundRepeat = static_cast<uint8_t>(loop - 1);
    copySamples(I + 10);
    soundRefresh = true;
    soundState = SOUND_PLAY;
}

// Samples beyond the memory read as zero. Their fault is reported once, for the first of them,
// not once a byte: a block of millions of samples would otherwise print for seconds.
void Chip8::copySamples(uint32_t from)
{
    uint32_t inside = 0;
    if (_memory && from < memorySize)
        inside = std::min<uint32_t>(soundBufferSize, memorySize - from);
    if (inside > 0)
        std::memcpy(soundBuffer, _memory + from, inside);
    if (inside < soundBufferSize) {
        readMemB(from + inside); // reports the fault
        std::memset(soundBuffer + inside, 0, soundBufferSize - inside);
    }
}

void Chip8::clearSound()
{
    delete[] soundBuffer;
    soundBuffer = nullptr;
    soundBufferSize = 0;
    soundRepeat = 0;
    soundRefresh = true;
    soundState = SOUND_STOP;
}
