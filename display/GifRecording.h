#pragma once
// A GIF recording of the machine's pictures: each 60 Hz frame's picture turned into palette
// indices (the theme's colours, a MegaChip picture in its own) and handed to the GIF writer.
// The file is as large as the first picture, scaled by a whole number so that it is at least
// 256 pixels wide; a picture of another size later (a mode switch) is resampled to it, on a grid
// of half the scale when the scale is even, so that a switch to twice the resolution (hires)
// keeps every pixel.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ScreenPicture.h"
#include "display/ColorTheme.h"
#include "display/GifWriter.h"

namespace brixo {

// One picture as indices into its palette (0xRRGGBB, 1 to 256 colours).
struct GifFrame {
    int width = 0, height = 0;
    std::vector<uint8_t> indices;
    std::vector<uint32_t> palette;
};

// False (and `error`) for a MegaChip picture of more than 256 colours.
bool pictureToGifFrame(const ScreenPicture& picture, const ThemeColors& colors, GifFrame& out, std::string& error);
// The smallest whole scale that makes `width` at least 256 pixels.
int gifScaleFor(int width);

class GifRecording {
public:
    explicit GifRecording(const ThemeColors& colors, GifLimits limits = GifLimits()) : colors(colors), limits(limits) {}

    // The file is created with the first frame.
    void start(const std::string& path);
    bool recording() const { return started && !ended; }
    // One 60 Hz frame. Anything but Recorded ends the recording (error() says why on Failed).
    GifWriter::Added add(const ScreenPicture& picture);
    // One more frame of the picture added last (nothing before the first).
    GifWriter::Added repeat();
    // The colours of the pictures added from now on (a theme chosen while recording).
    void setColors(const ThemeColors& shown) { colors = shown; }
    const ThemeColors& colorsUsed() const { return colors; }
    // Ends the file; false (and error()) when writing failed or no frame was added.
    bool finish();

    uint64_t frames() const { return writer.frames(); }
    const std::string& error() const { return problem; }
    const std::string& path() const { return filePath; }

private:
    GifWriter::Added fail(const std::string& why);
    GifWriter::Added addCurrent(); // `grid` to the file

    ThemeColors colors;
    GifLimits limits;
    GifWriter writer;
    std::string filePath;
    bool started = false, ended = false;
    int width = 0, height = 0; // the writer's grid: the file's size over the writer's scale
    GifFrame frame;
    std::vector<uint8_t> grid; // the picture added last, on the writer's grid
    std::string problem;
};

} // namespace brixo
