// BrixoFrame: sound output through SDL2_mixer — audio start-up, the beep, MegaChip digitised
// sound, the mute switch and the releases of the digitised-sound slots.
#include "app/BrixoFrame.h"

#include "config/BrixoConfig.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

// The beep, a RIFF/WAVE file embedded at build time.
extern const unsigned char bell_wav[];
extern const unsigned int bell_wav_len;

namespace {

// What the sound part of an update event found in the machine (read under the machine lock).
enum class SoundAction { None, Beep, Play, Stop };

// The largest stretched digitised sound we are willing to hold (the mixer takes a 32-bit length).
constexpr uint64_t MaxStretchedBytes = 512ull * 1024 * 1024;

// Repeats every sample `factor` times, in place: the first `count` bytes of `buffer` are the
// samples, the buffer holds count * factor bytes. Runs backwards, so no sample is overwritten
// before it has been read.
void stretchInPlace(unsigned char* buffer, size_t count, unsigned factor)
{
    if (factor <= 1) return;
    for (size_t i = count * factor; i-- > 0;)
        buffer[i] = buffer[i / factor];
}

} // namespace

void BrixoFrame::initAudio()
{
    // SDL would turn SIGINT and SIGTERM into a quit event that nothing here waits for; without
    // its handlers those signals end the program as they end any other.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_Init(SDL_INIT_AUDIO | SDL_INIT_JOYSTICK);
    SDL_JoystickEventState(SDL_ENABLE);

    if (Mix_OpenAudio(44100, AUDIO_U8, 1, 1024) < 0) {
        printf("Unable to open audio! SDL_mixer Error: %s\n", SDL_GetError());
        fflush(stdout);
        exit(1);
    }
    channelCount = Mix_AllocateChannels(16);

    for (int slot = 0; slot < SOUND_SLOTS; ++slot) {
        soundChunks[slot] = nullptr;
        std::vector<unsigned char>().swap(soundBuffers[slot]);
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bell_wav, static_cast<int>(bell_wav_len));
    soundChunks[0] = stream ? Mix_LoadWAV_RW(stream, 0) : nullptr;
    if (!soundChunks[0])
        printf("Failed to load Beep Sound Effect! SDL_mixer Error: %s\n", SDL_GetError());
    if (stream) SDL_RWclose(stream);

    musicSlot = 1;
}

void BrixoFrame::updateSound()
{
    if (!chip8) return;

    SoundAction action = SoundAction::None;
    std::vector<unsigned char> samples; // the digitised sound, stretched to the output rate
    unsigned rate = 0;
    unsigned factor = 0;
    uint64_t stretched = 0;
    int repeat = 0;
    {
        auto lock = lockMachine();
        if (chip8->timerSound() != 0 && chip8->getType() != MCHIP8) {
            action = SoundAction::Beep;
        } else if (chip8->getSoundRefresh() && chip8->getSoundState() == SOUND_PLAY) {
            action = SoundAction::Play;
            int outputRate = 0;
            Uint16 format = 0;
            int channels = 0;
            Mix_QuerySpec(&outputRate, &format, &channels);
            rate = chip8->getSoundBufferFrequency();
            repeat = chip8->getSoundRepeat();
            const unsigned char* source = chip8->getSoundBuffer();
            const size_t count = source ? chip8->getSoundBufferSize() : 0;
            // A rate of 0, or one above the output rate, gives no usable factor.
            factor = rate ? static_cast<unsigned>(outputRate) / rate : 0;
            stretched = static_cast<uint64_t>(count) * factor;
            if (factor != 0 && stretched <= MaxStretchedBytes) {
                // Copy the samples out while the worker cannot replace them; stretch them later.
                samples.resize(static_cast<size_t>(stretched));
                if (count) memcpy(samples.data(), source, count);
            }
        } else if (musicPlaying && chip8->getSoundState() == SOUND_STOP) {
            action = SoundAction::Stop;
        }
    }

    switch (action) {
    case SoundAction::None:
        break;

    case SoundAction::Beep:
        // One more copy on the first free channel; nothing happens when all are busy.
        if (soundChunks[0]) Mix_PlayChannelTimed(-1, soundChunks[0], 0, -1);
        break;

    case SoundAction::Play: {
        if (factor == 0) {
            printf("Mega-Chip Music not played! Unsupported sample rate: %u Hz\n", rate);
            break;
        }
        if (stretched > MaxStretchedBytes) {
            printf("Mega-Chip Music not played! Sound too long: %llu bytes\n",
                   static_cast<unsigned long long>(stretched));
            break;
        }
        stretchInPlace(samples.data(), samples.size() / factor, factor);
        const int slot = musicSlot;
        // A slot reused after a full round may still hold a playing sound: the mixer must let
        // go of it before its samples are released.
        if (soundChunks[slot]) {
            Mix_FreeChunk(soundChunks[slot]);
            soundChunks[slot] = nullptr;
        }
        soundBuffers[slot] = std::move(samples);
        std::vector<unsigned char>& buffer = soundBuffers[slot];
        soundChunks[slot] = buffer.empty()
                                ? nullptr
                                : Mix_QuickLoad_RAW(buffer.data(), static_cast<Uint32>(buffer.size()));
        if (!soundChunks[slot]) {
            printf("Failed to load Mega-Chip Music! SDL_mixer Error: %s\n", SDL_GetError());
            std::vector<unsigned char>().swap(buffer);
        }
        musicPlaying = true;
        if (soundChunks[slot]) {
            const int channel = Mix_PlayChannelTimed(-1, soundChunks[slot], repeat, -1);
            musicChannels.push(channel);
            musicSlot = musicSlot == SOUND_SLOTS - 1 ? 1 : musicSlot + 1;
        }
        break;
    }

    case SoundAction::Stop:
        // One started sound released per update event, newest first.
        if (musicSlot < 2) {
            musicPlaying = false;
            break;
        }
        --musicSlot;
        if (soundChunks[musicSlot]) {
            int channel = -1;
            if (!musicChannels.empty()) {
                channel = musicChannels.top();
                musicChannels.pop();
            }
            Mix_Pause(channel);
            Mix_FreeChunk(soundChunks[musicSlot]);
            soundChunks[musicSlot] = nullptr;
            std::vector<unsigned char>().swap(soundBuffers[musicSlot]);
        }
        break;
    }
}

void BrixoFrame::releaseMusic(int firstSlot, int lastSlot, bool clearPlaying)
{
    if (firstSlot < 0) firstSlot = 0;
    if (lastSlot > SOUND_SLOTS - 1) lastSlot = SOUND_SLOTS - 1;
    for (int slot = firstSlot; slot <= lastSlot; ++slot) {
        if (soundChunks[slot]) {
            Mix_FreeChunk(soundChunks[slot]); // halts the channels still playing it
            soundChunks[slot] = nullptr;
        }
        std::vector<unsigned char>().swap(soundBuffers[slot]);
    }
    if (clearPlaying) musicPlaying = false;
}

void BrixoFrame::closeAudio()
{
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
}

void BrixoFrame::SetSound(bool on)
{
    if (menuSound) menuSound->Check(on);
    BrixoConfig::getInstance()->setSound(on);
    if (statusBar) statusBar->SetStatusText(on ? _("On") : _("Off"), StatusBarFieldsSound);
    // Muted channels go on playing, silently.
    Mix_Volume(-1, on ? MIX_MAX_VOLUME : 0);
}

void BrixoFrame::OnMenuSoundSelected(wxCommandEvent&)
{
    SetSound(!BrixoConfig::getInstance()->getSound());
}
