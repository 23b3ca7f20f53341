#pragma once
// The sound output: the SDL mixer, the beep and the MegaChip digitised sounds, fed from the
// session's snapshots on the GUI thread.
//
// The beep starts once when the sound timer starts running, loops while it runs and stops
// when it reaches zero. On XO-Chip the beep is the program's sound pattern, streamed at its
// pitch (PatternVoice) on the beep's channel, so that mute and pause act on it alike. A digitised sound is converted from its own sample rate to the
// mixer's with SDL's audio conversion and plays on a channel of its own; a stop request
// stops all of them. All converted sound held together stays within MaxSoundBytes, the
// oldest freed first.
#include "sound/PatternVoice.h"
#include "engine/SessionSnapshot.h"
#include "platform/SdlSubsystems.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace brixo {

class SoundOutput {
public:
    static constexpr int Channels = 16;                       // mixer channels: the beep and 15 sounds
    static constexpr int MaxSounds = Channels - 1;            // digitised sounds held at once
    static constexpr size_t MaxSoundBytes = 256u * 1024 * 1024; // converted sound held at once

    // `sdl` starts SDL's audio for the output; `maxSoundBytes`: the bound of converted sound
    // held at once. Nothing is opened before open().
    explicit SoundOutput(SdlSubsystems& sdl, size_t maxSoundBytes = MaxSoundBytes)
        : sdl(sdl), maxBytes(maxSoundBytes) {}
    ~SoundOutput(); // close()
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // SDL's audio and the mixer at 44100 Hz, unsigned 8-bit mono, and the beep. Without an
    // audio device it prints "No sound device: <reason>", keeps the reason (failure()) and
    // returns false; it may be called again later.
    bool open();
    // Frees every sound and closes the mixer and SDL's audio. Nothing plays afterwards.
    void close();
    bool isOpen() const { return opened; }
    // Why the last open() failed; empty after one that succeeded.
    const std::string& failure() const { return failureText; }

    // Brings the output up to the machine's state.
    void feed(const SessionSnapshot& snapshot);
    // Stops the beep and every digitised sound and frees them (hard reset, close).
    void reset();
    // Pauses or resumes every channel: the beep and every digitised sound.
    void setPaused(bool paused);
    // Full volume or silent; muted sounds go on playing.
    void setVolume(bool on);

    // --- read access
    bool isBeeping() const { return beepChannel >= 0; }
    bool isPlayingPattern() const { return beepChannel >= 0 && beepIsPattern; } // XO-Chip's beep
    bool isMusicPlaying() const { return musicPlaying; }
    size_t soundCount() const { return sounds.size(); }   // digitised sounds held
    size_t soundBytes() const { return heldBytes; }       // their converted size together
    int channelCount() const { return channels; }
    const Mix_Chunk* beepChunk() const { return beep.get(); }
    const Mix_Chunk* newestSound() const { return sounds.empty() ? nullptr : sounds.back().chunk.get(); }

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); } // halts its channels first
    };
    using Chunk = std::unique_ptr<Mix_Chunk, ChunkFree>;
    struct Sound {
        std::vector<uint8_t> samples; // declared first: the chunk that plays them goes first
        Chunk chunk;
        int channel = -1;
    };

    void updateBeep(bool wanted, bool pattern);
    void play(const SessionSnapshot& snapshot);
    void stopSounds();
    void freeOldest();

    SdlSubsystems& sdl;
    size_t maxBytes;
    bool opened = false;
    std::string failureText;
    int channels = 0;
    int outputRate = 0;
    uint16_t outputFormat = 0;
    int outputChannels = 0;
    Chunk beep;
    int beepChannel = -1;
    PatternVoice voice;                 // declared before the chunk whose channel it feeds
    std::vector<uint8_t> silence;       // a looped chunk of silence the voice's effect replaces
    Chunk silentChunk;
    bool beepIsPattern = false;
    std::deque<Sound> sounds; // oldest first
    size_t heldBytes = 0;
    bool musicPlaying = false;
    bool paused = false;
};

} // namespace brixo
