/*
 * Writes an animated GIF through giflib from pictures that arrive at 60 per second. A picture's
 * delay stands before its pixels in the file, so addFrame() holds the newest one in `pending` and
 * emitPending() writes it once a different picture or close() settles when it ends. `shown` is
 * what the file displays so far, and just the rectangle that differs from it is written. open()
 * comes first; fail() closes the file, after which addFrame() returns Failed.
 */
#include "display/GifWriter.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace brixo {

namespace {

// The hundredth of a second in which 60 Hz frame `n` begins, rounded up.
unsigned hundredthsAt(uint64_t n)
{
    // Times come from the frame count and not from summed delays, so rounding never builds up:
    // frames 0 to 4 begin at 0, 2, 4, 5 and 7, and frame 60 at exactly 100.
    return static_cast<unsigned>((n * 100 + 59) / 60);
}

// A colour table of the palette's colours; GIF tables hold a power of two of entries, so the
// last colour fills the rest and no colour is added.
ColorMapObject* colourMap(const std::vector<uint32_t>& palette)
{
    // Three colours give a table of 4 whose last two entries are the same. The palette must not be
    // empty, or size() - 1 below would wrap; addFrame() refuses an empty one and any above 256.
    int size = 2;
    while (size < static_cast<int>(palette.size()))
        size *= 2;
    std::vector<GifColorType> colours(static_cast<size_t>(size));
    for (size_t i = 0; i < colours.size(); ++i) {
        const uint32_t c = palette[std::min(i, palette.size() - 1)];
        colours[i] = GifColorType{static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8),
                                  static_cast<GifByteType>(c)};
    }
    return GifMakeMapObject(size, colours.data());
}

// Maps from GifMakeMapObject() belong to the caller; this frees them on each way out, early error
// returns included.
struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

} // namespace

GifWriter::GifWriter() = default;

GifWriter::~GifWriter()
{
    // Finishes a file still open, its pending picture included; the result is lost, so a caller
    // who needs it calls close() first.
    close();
}

// giflib's output callback: `UserData` is the `this` given to EGifOpen(). It counts the bytes for
// the size limit and keeps the system's reason for the first short write; the smaller return value
// tells giflib about it.
int GifWriter::writeBytes(GifFileType* gif, const unsigned char* bytes, int length)
{
    auto* self = static_cast<GifWriter*>(gif->UserData);
    const size_t n = std::fwrite(bytes, 1, static_cast<size_t>(length), self->file);
    self->written += n;
    if (n != static_cast<size_t>(length)) {
        if (!self->writeFailed)
            self->problem = self->path + ": " + std::strerror(errno);
        self->writeFailed = true;
    }
    return static_cast<int>(n);
}

bool GifWriter::open(const std::string& target, int w, int h, int s, Limits chosen)
{
    // An earlier file is finished first, and its error is dropped by the clear() that follows.
    close();
    problem.clear();
    // GIF stores widths and heights in 16 bits, so the scaled size may not pass 65535.
    if (w <= 0 || h <= 0 || s <= 0 || w * s > 65535 || h * s > 65535) {
        problem = target + ": a picture of that size can't be recorded";
        return false;
    }
    path = target;
    width = w;
    height = h;
    scale = s;
    limits = chosen;
    frameCount = written = 0;
    hasShown = hasPending = writeFailed = false;
    file = std::fopen(path.c_str(), "wb");
    if (!file) {
        problem = path + ": " + std::strerror(errno);
        return false;
    }
    int error = 0;
    gif = EGifOpen(this, &GifWriter::writeBytes, &error);
    if (!gif) {
        std::fclose(file);
        file = nullptr;
        problem = path + ": " + GifErrorString(error);
        return false;
    }
    // The delay and loop extensions belong to GIF89a. The version goes out with the screen
    // descriptor, so it is set before writeHeader() runs.
    EGifSetGifVersion(gif, true);
    return true;
}

bool GifWriter::fail(const std::string& what)
{
    // A reason already there, such as the one from writeBytes(), is more exact and stays. The
    // result is false in all cases, so callers can return it directly.
    if (problem.empty())
        problem = path + ": " + what;
    // giflib goes first: closing it still writes through writeBytes(), which needs `file` open.
    if (gif) {
        int error = 0;
        EGifCloseFile(gif, &error);
        gif = nullptr;
    }
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    return false;
}

bool GifWriter::writeHeader(const Picture& first)
{
    // The first picture's palette becomes the file's shared table; a later picture with an equal
    // palette needs no table of its own.
    globalPalette = first.palette;
    const std::unique_ptr<ColorMapObject, MapDeleter> map(colourMap(globalPalette));
    if (EGifPutScreenDesc(gif, width * scale, height * scale, 8, 0, map.get()) == GIF_ERROR)
        return fail(GifErrorString(gif->Error));
    // Played in a loop, as shared animations are.
    static const GifByteType loop[] = {1, 0, 0};
    // Leader, blocks and trailer make up one extension and must keep this order; the chain stops
    // at the first error.
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 3, loop) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR)
        return fail(GifErrorString(gif->Error));
    return true;
}

bool GifWriter::emitPending(unsigned endHundredths)
{
    // The rectangle whose colours differ from what the file shows now.
    int left = 0, top = 0, right = width - 1, bottom = height - 1;
    // The search starts from an inside-out rectangle that the first difference replaces.
    // Differences at (3,5) and (7,6) give columns 3 to 7 and rows 5 to 6. The very first picture
    // is written whole.
    if (hasShown) {
        left = width;
        top = height;
        right = bottom = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t i = static_cast<size_t>(y) * width + x;
                // Colours are compared, not indices, since the two pictures may have different
                // palettes.
                if (pending.colourAt(i) != shown.colourAt(i)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        if (right < 0) // nothing changed since: one pixel carries the delay
            left = right = top = bottom = 0;
    }

    GraphicsControlBlock control{};
    // Each picture stays in place under the next one; writing only the changed rectangle depends
    // on this.
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = static_cast<int>(std::max(1u, endHundredths - pendingStart));
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR)
        return fail(GifErrorString(gif->Error));

    std::unique_ptr<ColorMapObject, MapDeleter> local;
    if (pending.palette != globalPalette)
        local.reset(colourMap(pending.palette));
    const int w = right - left + 1, h = bottom - top + 1;
    if (EGifPutImageDesc(gif, left * scale, top * scale, w * scale, h * scale, false, local.get()) == GIF_ERROR)
        return fail(GifErrorString(gif->Error));
    // Scaling happens here: with scale 2 a row of 1, 3 becomes 1, 1, 3, 3, and the loop over `r`
    // sends it twice.
    std::vector<GifPixelType> line(static_cast<size_t>(w) * scale);
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* row = pending.indices.data() + static_cast<size_t>(y) * width + left;
        for (int x = 0; x < w; ++x)
            std::fill_n(line.begin() + static_cast<ptrdiff_t>(x) * scale, scale, row[x]);
        for (int r = 0; r < scale; ++r)
            if (EGifPutLine(gif, line.data(), static_cast<int>(line.size())) == GIF_ERROR)
                return fail(GifErrorString(gif->Error));
    }
    // Catches a failed write that no giflib call above reported; the empty text is not used, as
    // writeBytes() has stored the reason.
    if (writeFailed)
        return fail("");
    shown = pending;
    hasShown = true;
    return true;
}

GifWriter::Added GifWriter::addFrame(const uint8_t* indices, const std::vector<uint32_t>& palette)
{
    if (!file)
        return Added::Failed;
    if (palette.empty() || palette.size() > 256) {
        fail("a frame's palette holds " + std::to_string(palette.size()) + " colours");
        return Added::Failed;
    }
    // Room for one more picture in the worst case of the compression, and the trailer.
    const uint64_t room = 2ull * width * height * scale * scale + 4096;
    // Checked before the new picture is taken, so the room left still serves the pending one,
    // which close() writes.
    if (frameCount >= limits.maxFrames || written + room > limits.maxBytes) {
        close();
        return Added::LimitReached;
    }

    Picture frame;
    // `indices` must hold width * height values, one for each grid pixel before scaling.
    frame.indices.assign(indices, indices + static_cast<size_t>(width) * height);
    frame.palette = palette;
    for (uint8_t& i : frame.indices) // an index past the palette shows its last colour
        i = static_cast<uint8_t>(std::min<size_t>(i, palette.size() - 1));

    // The header waits for the first picture because it carries that picture's palette.
    if (!hasPending) {
        if (!writeHeader(frame))
            return Added::Failed;
        pending = std::move(frame);
        pendingStart = 0;
        hasPending = true;
        frameCount = 1;
        return Added::Recorded;
    }
    // A picture of the same colours only raises the frame count, which lengthens the pending
    // picture's delay.
    bool same = true;
    for (size_t i = 0, n = frame.indices.size(); i < n && same; ++i)
        same = frame.colourAt(i) == pending.colourAt(i);
    if (!same) {
        const unsigned start = hundredthsAt(frameCount);
        // A picture that would last under 2 hundredths is replaced unwritten, and its successor
        // takes over its start. With a change on each frame, the one begun at 4 is dropped at 5,
        // and the next is written at 7 with a delay of 3.
        if (start - pendingStart >= 2) {
            if (!emitPending(start))
                return Added::Failed;
            pendingStart = start;
        }
        pending = std::move(frame);
    }
    ++frameCount;
    return Added::Recorded;
}

bool GifWriter::close()
{
    // With no file open this repeats the last outcome: false if a problem is on record.
    if (!file)
        return problem.empty();
    // The last picture ends where the next frame would begin. On failure fail() has already closed
    // everything.
    if (hasPending && !emitPending(hundredthsAt(frameCount)))
        return false;
    hasPending = false;
    int error = 0;
    const int closed = EGifCloseFile(gif, &error);
    gif = nullptr;
    // Flushing apart from fclose() brings out late write errors such as a full disk, and `errno`
    // is saved before fclose() can change it.
    const bool flushed = std::fflush(file) == 0;
    const int flushError = errno;
    std::fclose(file);
    file = nullptr;
    if (closed == GIF_ERROR || writeFailed || !flushed) {
        if (problem.empty())
            problem = path + ": " + (flushed && closed == GIF_ERROR ? GifErrorString(error) : std::strerror(flushError));
        return false;
    }
    return true;
}

} // namespace brixo
