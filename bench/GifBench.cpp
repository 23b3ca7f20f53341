// The GIF recording's cost per 60 Hz frame: a CHIP-8 picture that changes every frame, and a
// MegaChip one. A 60 Hz game costs 60 times this per second of the core it runs on.
#include "display/GifRecording.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

using namespace brixo;

namespace {

void recordFrames(benchmark::State& state, PictureFormat format, uint16_t width, uint16_t height)
{
    const std::string path = "/tmp/brixo-bench-" + std::to_string(::getpid()) + ".gif";
    ScreenPicture picture;
    picture.format = format;
    picture.width = width;
    picture.height = height;
    const unsigned bytes = ScreenPicture::bytesPerPixel(format);
    picture.data.assign(size_t(width) * height * bytes, 0);
    GifLimits unlimited;
    unlimited.maxBytes = ~0ull;
    unlimited.maxFrames = ~0ull;
    GifRecording gif(themeColors(ColorTheme::Default, false), unlimited);
    gif.start(path);
    uint64_t frame = 0;
    for (auto _ : state) {
        // A block of 8x8 pixels moves one pixel a frame, on a background of 16 colours.
        std::fill(picture.data.begin(), picture.data.end(), 0);
        for (size_t i = 0; bytes == 4 && i < picture.data.size(); i += 4)
            picture.data[i] = uint8_t((i / 4 % width) / (width / 16) * 16);
        for (unsigned y = 0; y < 8; ++y)
            for (unsigned x = 0; x < 8; ++x)
                picture.data[((y + 4) * width + (frame + x) % width) * bytes] = 0xFF;
        ++frame;
        gif.add(picture);
    }
    gif.finish();
    std::remove(path.c_str());
}

void BM_GifChip8Frame(benchmark::State& state) { recordFrames(state, PictureFormat::Pixels, 64, 32); }
void BM_GifMegaChipFrame(benchmark::State& state) { recordFrames(state, PictureFormat::Colors, 256, 192); }

} // namespace

BENCHMARK(BM_GifChip8Frame);
BENCHMARK(BM_GifMegaChipFrame);
