/*
 * Turns each picture into palette indices, fits them to a grid and hands that grid to the GIF
 * writer. The first picture that is not empty fixes the grid's size and opens the file; later ones
 * are resampled to it, and repeat() sends the same grid again. start() comes first, then add() and
 * repeat(), then finish(). A failure or a reached limit sets `ended`, after which add() and
 * repeat() write nothing until another start().
 */
#include "display/GifRecording.h"

#include <map>

namespace brixo {

namespace {

uint32_t rgbOf(uint32_t rgba) { return rgba >> 8; }

} // namespace

bool pictureToGifFrame(const ScreenPicture& picture, const ThemeColors& colors, GifFrame& out, std::string& error)
{
    out.width = picture.width;
    out.height = picture.height;
    const size_t count = size_t(picture.width) * picture.height;
    out.indices.assign(count, 0);
    out.palette.clear();
    if (picture.blank) {
        out.palette.push_back(0x000000);
        return true;
    }
    if (picture.format == PictureFormat::Colors) {
        // Colours are numbered in order of first appearance, so `seen` and the palette grow
        // together.
        std::map<uint32_t, uint8_t> seen;
        const uint8_t* at = picture.data.data();
        const bool whole = picture.data.size() >= count * 4;
        for (size_t i = 0; i < count; ++i) {
            const uint32_t rgb = whole ? uint32_t(at[4 * i]) << 16 | uint32_t(at[4 * i + 1]) << 8 | at[4 * i + 2] : 0;
            auto found = seen.find(rgb);
            if (found == seen.end()) {
                // Tested before adding: 256 colours pass and the 257th fails, so the highest index
                // is 255 and fits a byte. On failure `out` is left partly filled.
                if (seen.size() == 256) {
                    error = "the picture holds more than 256 colours, more than a GIF frame can show";
                    return false;
                }
                found = seen.emplace(rgb, uint8_t(seen.size())).first;
                out.palette.push_back(rgb);
            }
            out.indices[i] = found->second;
        }
        if (out.palette.empty())
            out.palette.push_back(0x000000);
        return true;
    }
    // Pixels are 0 or 1 (lit shows as both planes), planes 0 to 3.
    const bool pixels = picture.format == PictureFormat::Pixels;
    if (pixels)
        out.palette = {rgbOf(colors.unlit()), rgbOf(colors.lit())};
    else
        out.palette = {rgbOf(colors.color[0]), rgbOf(colors.color[1]), rgbOf(colors.color[2]), rgbOf(colors.color[3])};
    // Pixels missing from the data keep the 0 that assign() gave them, the unlit colour.
    const size_t available = picture.data.size() < count ? picture.data.size() : count;
    for (size_t i = 0; i < available; ++i)
        out.indices[i] = uint8_t(picture.data[i] & (pixels ? 1u : 3u));
    return true;
}

int gifScaleFor(int width)
{
    if (width <= 0)
        return 1;
    // A division rounded up: width 64 gives 319 / 64 = 4, and 100 gives 355 / 100 = 3, so 300
    // pixels.
    return width >= 256 ? 1 : (256 + width - 1) / width;
}

void GifRecording::start(const std::string& path)
{
    filePath = path;
    started = true;
    ended = false;
    problem.clear();
}

GifWriter::Added GifRecording::fail(const std::string& why)
{
    // The reason is stored before the writer closes and the result of close() is not used, so the
    // first failure is the one reported.
    problem = why;
    ended = true;
    if (writer.isOpen())
        writer.close();
    return GifWriter::Added::Failed;
}

GifWriter::Added GifRecording::add(const ScreenPicture& picture)
{
    if (!recording())
        return GifWriter::Added::LimitReached;
    std::string why;
    if (!pictureToGifFrame(picture, colors, frame, why))
        return fail(filePath + ": " + why);
    if (frame.width <= 0 || frame.height <= 0)
        return GifWriter::Added::Recorded; // nothing shown yet: nothing to record
    if (!writer.isOpen()) {
        // A first picture of 64x32 has scale 4, so `fine` is 2: the grid is 128x64 and the writer
        // doubles it to 256x128. A later 128x64 picture then lands on the grid one to one.
        const int scale = gifScaleFor(frame.width);
        const int fine = scale % 2 == 0 ? 2 : 1;
        if (!writer.open(filePath, frame.width * fine, frame.height * fine, scale / fine, limits))
            return fail(writer.error());
        width = frame.width * fine;
        height = frame.height * fine;
    }
    // Nearest pixels onto the grid.
    grid.resize(size_t(width) * height);
    for (int y = 0; y < height; ++y) {
        // Multiplying before dividing picks the source row: with 32 rows on a grid of 64, grid
        // rows 10 and 11 both take row 5.
        const uint8_t* row = frame.indices.data() + size_t(y * frame.height / height) * frame.width;
        for (int x = 0; x < width; ++x)
            grid[size_t(y) * width + x] = row[x * frame.width / width];
    }
    return addCurrent();
}

GifWriter::Added GifRecording::repeat()
{
    if (!recording())
        return GifWriter::Added::LimitReached;
    // The grid goes out with the palette it was added with, so setColors() shows only from the
    // next add().
    return writer.isOpen() ? addCurrent() : GifWriter::Added::Recorded;
}

GifWriter::Added GifRecording::addCurrent()
{
    const GifWriter::Added added = writer.addFrame(grid.data(), frame.palette);
    if (added == GifWriter::Added::Failed)
        return fail(writer.error());
    // The writer has closed the file by itself here, so only the flag is left to set.
    if (added == GifWriter::Added::LimitReached)
        ended = true;
    return added;
}

bool GifRecording::finish()
{
    ended = true;
    if (writer.isOpen() && !writer.close() && problem.empty())
        problem = writer.error();
    // `problem` is written here only while empty, so an earlier reason from fail() stays.
    if (problem.empty() && writer.frames() == 0)
        problem = filePath + ": no picture was recorded";
    return problem.empty();
}

} // namespace brixo
