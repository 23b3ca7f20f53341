// The MegaChip digitised sound handed to the sound output.
#include "core/Chip8.h"

void Chip8::playSound(unsigned char loop)
{
    delete[] soundBuffer;
    soundBuffer = nullptr;
    soundBufferFrequency = readMemS(I);
    soundBufferSize = static_cast<uint32_t>(readMemS(I + 2)) * 256u + readMemB(I + 4);
    soundBuffer = new uint8_t[soundBufferSize ? soundBufferSize : 1];
    soundRepeat = static_cast<uint8_t>(loop - 1);
    for (uint32_t i = 0; i < soundBufferSize; ++i)
        soundBuffer[i] = readMemB(I + 10 + i);
    soundRefresh = true;
    soundState = SOUND_PLAY;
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
