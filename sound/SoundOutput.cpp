/*
 * Turns session snapshots into SDL_mixer playback. open() starts the audio and prepares the beep
 * and the pattern's silent carrier; feed() then starts or stops the beep on channel 0 and has
 * requested samples converted into chunks for other channels. Held sounds queue from oldest to
 * newest with a running byte total, and a new one pushes out the oldest when it lacks room. The
 * paused flag outlives close(), so channels started later obey it.
 */
#include "sound/SoundOutput.h"

#include <SDL.h>

#include <cstdio>
#include <utility>

namespace brixo {

// The beep, a RIFF/WAVE file embedded at build time.
extern const unsigned char bell_wav[];
extern const unsigned int bell_wav_len;

constexpr size_t SoundOutput::MaxSoundBytes;

namespace {
// The beep has a channel of its own, so that digitised sounds never take it.
constexpr int BeepChannel = 0;
} // namespace

SoundOutput::~SoundOutput()
{
    close();
}

bool SoundOutput::open()
{
    if (opened)
        return true;
    const bool started = sdl.startAudio();
    if (!started || Mix_OpenAudio(44100, AUDIO_U8, 1, 1024) < 0) {
        failureText = started ? SDL_GetError() : sdl.error();
        // When only the mixer fails, the audio subsystem is given back, so a later open() starts
        // from nothing.
        if (started)
            sdl.stopAudio();
        std::printf("No sound device: %s\n", failureText.c_str());
        std::fflush(stdout);
        return false;
    }
    failureText.clear();
    opened = true;
    channels = Mix_AllocateChannels(Channels);
    // Keeps channel 0 out of the choice that Mix_PlayChannel(-1) makes in play().
    Mix_ReserveChannels(1);
    Mix_QuerySpec(&outputRate, &outputFormat, &outputChannels);

    // The pattern's carrier: silence, looped, which the voice's effect replaces with the pattern.
    if (outputFormat == AUDIO_U8 || outputFormat == AUDIO_S16SYS) {
        // In another format silentChunk stays empty, and feed() falls back to the plain beep on
        // XO-Chip too.
        const bool wide = outputFormat == AUDIO_S16SYS;
        voice.setOutput(outputRate, wide, outputChannels);
        // Holds 4096 frames: 16-bit stereo takes 4096 * 2 * 2 = 16384 bytes. The chunk only points
        // into this buffer, which must stay put while the chunk exists.
        silence.assign(static_cast<size_t>(4096 * outputChannels * (wide ? 2 : 1)), wide ? 0 : 0x80);
        silentChunk.reset(Mix_QuickLoad_RAW(silence.data(), static_cast<Uint32>(silence.size())));
    }

    SDL_RWops* stream = SDL_RWFromConstMem(bell_wav, static_cast<int>(bell_wav_len));
    beep.reset(stream != nullptr ? Mix_LoadWAV_RW(stream, 0) : nullptr);
    if (!beep)
        std::printf("Failed to load Beep Sound Effect! SDL_mixer Error: %s\n", SDL_GetError());
    if (stream != nullptr)
        SDL_RWclose(stream);
    return true;
}

void SoundOutput::close()
{
    if (!opened)
        return;
    // reset() does nothing once opened is false, so the flag is cleared last; the chunks go while
    // the mixer is still open.
    reset();
    beep.reset();
    silentChunk.reset();
    Mix_CloseAudio();
    Mix_Quit();
    sdl.stopAudio();
    opened = false;
}

void SoundOutput::feed(const SessionSnapshot& snapshot)
{
    if (!opened || !snapshot.hasMachine)
        return;
    const bool pattern = snapshot.type == Chip8Types::XOCHIP && silentChunk;
    if (pattern)
        voice.set(snapshot.pattern, snapshot.pitch);
    updateBeep(snapshot.beep, pattern);
    if (snapshot.playRequest)
        play(snapshot);
    else if (musicPlaying && snapshot.soundState == Chip8SoundState::SOUND_STOP)
        stopSounds();
}

void SoundOutput::updateBeep(bool wanted, bool pattern)
{
    // A switch between beep and pattern restarts the channel, since the two play different chunks.
    if (beepChannel >= 0 && (!wanted || pattern != beepIsPattern)) {
        Mix_HaltChannel(beepChannel);
        beepChannel = -1;
    }
    Mix_Chunk* chunk = pattern ? silentChunk.get() : beep.get();
    if (!wanted || beepChannel >= 0 || !chunk)
        return;
    // An effect left here would write the pattern over the plain beep.
    Mix_UnregisterAllEffects(BeepChannel);
    beepChannel = Mix_PlayChannel(BeepChannel, chunk, -1); // looped while the timer runs
    if (beepChannel < 0)
        return;
    beepIsPattern = pattern;
    if (pattern && !Mix_RegisterEffect(beepChannel, &PatternVoice::mixEffect, nullptr, &voice))
        std::printf("Failed to play the sound pattern! SDL_mixer Error: %s\n", SDL_GetError());
    if (paused)
        Mix_Pause(beepChannel);
}

void SoundOutput::play(const SessionSnapshot& snapshot)
{
    const unsigned rate = snapshot.sampleRate;
    SDL_AudioCVT cvt;
    if (rate == 0 || rate > static_cast<unsigned>(INT32_MAX) ||
        SDL_BuildAudioCVT(&cvt, AUDIO_U8, 1, static_cast<int>(rate), outputFormat,
                          static_cast<Uint8>(outputChannels), outputRate) < 0) {
        std::printf("Mega-Chip Music not played! Unsupported sample rate: %u Hz\n", rate);
        return;
    }
    const uint64_t count = snapshot.samples.size();
    // Room the conversion needs, which bounds what it gives.
    const uint64_t needed = count * static_cast<uint64_t>(cvt.len_mult);
    // The bound is the worst case, as SDL converts in place: 1000 samples with a len_mult of 4
    // take 4000 bytes. Past this test the sound fits an empty queue, so the freeing loop below
    // ends with room for it.
    if (needed > maxBytes) {
        std::printf("Mega-Chip Music not played! Sound too long: %llu bytes\n",
                    static_cast<unsigned long long>(needed));
        return;
    }
    if (count == 0) {
        std::printf("Failed to load Mega-Chip Music! SDL_mixer Error: %s\n", "no samples");
        musicPlaying = true;
        return;
    }
    while (!sounds.empty() && (sounds.size() >= static_cast<size_t>(MaxSounds) || heldBytes + needed > maxBytes))
        freeOldest();

    Sound sound;
    sound.samples.resize(static_cast<size_t>(needed));
    std::copy(snapshot.samples.begin(), snapshot.samples.end(), sound.samples.begin());
    cvt.buf = sound.samples.data();
    cvt.len = static_cast<int>(count);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        std::printf("Failed to load Mega-Chip Music! SDL_mixer Error: %s\n", SDL_GetError());
        musicPlaying = true;
        return;
    }
    // len_cvt is the length the conversion really gave; without a conversion the input is the
    // result. heldBytes counts this size, not the worst case.
    sound.samples.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : static_cast<size_t>(count));
    sound.samples.shrink_to_fit();
    // The chunk borrows the vector's storage, so the samples must not be resized from here on;
    // moving the Sound into the deque keeps that storage in place.
    sound.chunk.reset(Mix_QuickLoad_RAW(sound.samples.data(), static_cast<Uint32>(sound.samples.size())));
    musicPlaying = true;
    if (!sound.chunk) {
        std::printf("Failed to load Mega-Chip Music! SDL_mixer Error: %s\n", SDL_GetError());
        return;
    }
    sound.channel = Mix_PlayChannel(-1, sound.chunk.get(), snapshot.repeat);
    // An earlier Mix_Pause(-1) does not reach a channel started after it, so the new one is paused
    // by itself.
    if (sound.channel >= 0 && paused)
        Mix_Pause(sound.channel);
    heldBytes += sound.samples.size();
    sounds.push_back(std::move(sound));
}

void SoundOutput::freeOldest()
{
    // The size must be read before the pop destroys the sound.
    heldBytes -= sounds.front().samples.size();
    sounds.pop_front(); // the chunk halts its channel as it goes
}

void SoundOutput::stopSounds()
{
    while (!sounds.empty())
        freeOldest();
    musicPlaying = false;
}

void SoundOutput::reset()
{
    if (!opened)
        return;
    updateBeep(false, false);
    stopSounds();
}

void SoundOutput::setPaused(bool pause)
{
    paused = pause;
    if (!opened)
        return;
    if (pause)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void SoundOutput::setVolume(bool on)
{
    if (opened)
        Mix_Volume(-1, on ? MIX_MAX_VOLUME : 0);
}

} // namespace brixo
