#pragma once
// An animated GIF of the machine's picture, one picture per 60 Hz frame (giflib).
//
// Each frame comes as palette indices with its palette, so the file's colour tables hold exactly
// the colours shown: 2 for CHIP-8, 4 for XO-CHIP, up to 256 for MegaChip. A frame that shows the
// same colours as the one before adds its time to that one's delay, and a changed frame stores
// only the rectangle that changed. GIF delays are hundredths of a second: each picture ends at
// the hundredth its frame ends in, rounded up, so the delays add up to the frames' time exactly
// (60 Hz gives 2, 2, 1, ...). Browsers show a delay under 2 hundredths as 10, so a picture that
// would be shown for less than that gives way to the next one, which starts in its place.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct GifFileType;

namespace brixo {

// Where a recording stops by itself.
struct GifLimits {
    uint64_t maxBytes = 64ull << 20;  // the file's size
    uint64_t maxFrames = 60ull * 600; // 10 minutes of 60 Hz frames
};

class GifWriter {
public:
    using Limits = GifLimits;
    enum class Added {
        Recorded,     // the frame is in the recording
        LimitReached, // the recording has reached a limit and is closed; the frame is not in it
        Failed,       // writing failed; the recording is closed and error() says why
    };

    GifWriter();
    ~GifWriter(); // closes an open recording
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // Starts a recording of a width x height picture, each pixel drawn `scale` x `scale`.
    bool open(const std::string& path, int width, int height, int scale, Limits limits = Limits());
    bool isOpen() const { return file != nullptr; }
    // One 60 Hz frame: width x height indices into `palette` (0xRRGGBB, 1 to 256 colours).
    Added addFrame(const uint8_t* indices, const std::vector<uint32_t>& palette);
    // Writes the last picture and ends the file; false (and error()) when that failed.
    bool close();

    uint64_t frames() const { return frameCount; }
    uint64_t bytesWritten() const { return written; }
    const std::string& error() const { return problem; }

private:
    struct Picture {
        std::vector<uint8_t> indices;
        std::vector<uint32_t> palette;
        uint32_t colourAt(size_t i) const { return palette[indices[i]]; }
    };
    bool writeHeader(const Picture& first);
    bool emitPending(unsigned endHundredths);
    bool fail(const std::string& what);
    static int writeBytes(GifFileType* gif, const unsigned char* bytes, int length);

    std::FILE* file = nullptr;
    GifFileType* gif = nullptr;
    std::string path;
    int width = 0, height = 0, scale = 1;
    Limits limits;
    std::vector<uint32_t> globalPalette;
    Picture shown;   // what the file shows once everything written is played
    Picture pending; // the picture waiting for its delay
    bool hasShown = false, hasPending = false;
    unsigned pendingStart = 0; // in hundredths of a second
    uint64_t frameCount = 0;
    uint64_t written = 0;
    bool writeFailed = false;
    std::string problem;
};

} // namespace brixo
