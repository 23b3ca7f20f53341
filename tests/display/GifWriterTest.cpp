// The GIF recording's writer, read back with giflib's decoder.
#include "display/GifWriter.h"
#include "tests/support/DecodedGif.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace brixo;

namespace {

// Small indexed pictures are written to a file and read back, so the checks are on what a decoder
// sees: delays, rectangles, colour tables and the pictures played back. A writer is opened with a
// size and a scale, given one addFrame for each 60 Hz frame, and closed before the file is
// decoded. Reaching a limit closes it without that call. The fixture supplies the file's path and
// removes the file afterwards.
class GifWriterTest : public ::testing::Test {
protected:
    std::string path = ::testing::TempDir() + "brixo-gif-" + std::to_string(::getpid()) + ".gif";
    void TearDown() override { std::remove(path.c_str()); }
};

// The pictures below hold indices into this palette, four to a row.
const std::vector<uint32_t> twoColours = {0x000000, 0xFFAA00};
const std::vector<uint8_t> dark(8, 0);                             // 4 x 2
const std::vector<uint8_t> lit = {0, 0, 0, 0, 0, 1, 1, 0};         // two pixels on in the second row
const std::vector<uint8_t> lit2 = {1, 0, 0, 0, 0, 1, 1, 0};        // and the top-left one

} // namespace

TEST_F(GifWriterTest, DelaysAddUpToTheFramesTimeAndNoneIsShorterThanBrowsersShow)
{
    GifWriter writer;
    ASSERT_TRUE(writer.open(path, 4, 2, 1)) << writer.error();
    // A picture that changes at every 60 Hz frame, for six frames (a tenth of a second).
    for (int n = 0; n < 6; ++n)
        ASSERT_EQ(writer.addFrame((n % 2 ? lit : dark).data(), twoColours), GifWriter::Added::Recorded);
    ASSERT_TRUE(writer.close()) << writer.error();

    const Decoded gif = decode(path);
    std::vector<int> delays;
    for (const auto& image : gif.images)
        delays.push_back(image.delay);
    // Frames begin at 0, 2, 4, 5, 7 and 9 hundredths; the one of a single hundredth gives way to
    // the next, the last ends at 10.
    EXPECT_EQ(delays, (std::vector<int>{2, 2, 3, 2, 1}));
    EXPECT_EQ(gif.totalDelay(), 10);
}

TEST_F(GifWriterTest, UnchangedFramesLengthenTheOneBeforeAndAChangeStoresOnlyItsRectangle)
{
    GifWriter writer;
    ASSERT_TRUE(writer.open(path, 4, 2, 3)) << writer.error();
    for (int n = 0; n < 60; ++n)
        writer.addFrame(dark.data(), twoColours);
    for (int n = 0; n < 30; ++n)
        writer.addFrame(lit.data(), twoColours);
    for (int n = 0; n < 30; ++n)
        writer.addFrame(lit2.data(), twoColours);
    ASSERT_TRUE(writer.close()) << writer.error();
    // The count is of frames given, unchanged ones included: 60 + 30 + 30, though only three
    // images are stored.
    EXPECT_EQ(writer.frames(), 120u);

    const Decoded gif = decode(path);
    EXPECT_EQ(gif.width, 12);
    EXPECT_EQ(gif.height, 6);
    EXPECT_EQ(gif.globalColours, twoColours); // exactly the colours shown
    ASSERT_EQ(gif.images.size(), 3u);
    EXPECT_EQ(gif.images[0].delay, 100);
    EXPECT_EQ(gif.images[1].delay, 50);
    EXPECT_EQ(gif.images[2].delay, 50);
    // The second picture changed pixels (1, 1) and (2, 1) only: their rectangle, scaled by 3.
    EXPECT_EQ(gif.images[1].left, 3);
    EXPECT_EQ(gif.images[1].top, 3);
    EXPECT_EQ(gif.images[1].width, 6);
    EXPECT_EQ(gif.images[1].height, 3);
    // Played back, the last picture is the last frame, each pixel 3 x 3.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(gif.images[2].picture[size_t(y) * 12 + x], twoColours[lit2[size_t(y / 3) * 4 + x / 3]])
                << x << "," << y;
}

TEST_F(GifWriterTest, TheColourTablesHoldExactlyThePalettesColours)
{
    const std::vector<uint32_t> xoChip = {0x101010, 0xFF0000, 0x00FF00, 0xFFFFFF};
    std::vector<uint32_t> megaChip(256);
    // The odd factor keeps all 256 entries different, and the mask cuts what passes 24 bits, which
    // happens only at 255.
    for (size_t i = 0; i < megaChip.size(); ++i)
        megaChip[i] = uint32_t(i * 0x010203) & 0xFFFFFF;
    std::vector<uint8_t> ramp(8);
    // Steps of 37 spread the indices over the large palette; the last, 259, wraps to 3.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = uint8_t(i * 37);

    GifWriter writer;
    ASSERT_TRUE(writer.open(path, 4, 2, 1)) << writer.error();
    // This picture uses only indices 0 and 1, but the global table must still hold all four
    // colours.
    writer.addFrame(lit.data(), xoChip);
    writer.addFrame(std::vector<uint8_t>{3, 2, 1, 0, 0, 1, 2, 3}.data(), xoChip);
    writer.addFrame(ramp.data(), megaChip); // the palette changes: a table of the picture's own
    writer.addFrame(ramp.data(), megaChip);
    ASSERT_TRUE(writer.close()) << writer.error();

    const Decoded gif = decode(path);
    EXPECT_EQ(gif.globalColours, xoChip);
    // The fourth frame equals the third in pixels and palette, so it only lengthens that image.
    ASSERT_EQ(gif.images.size(), 3u);
    EXPECT_TRUE(gif.images[1].localColours.empty());
    EXPECT_EQ(gif.images[2].localColours, megaChip);
    for (size_t i = 0; i < ramp.size(); ++i)
        EXPECT_EQ(gif.images[2].picture[i], megaChip[ramp[i]]);
    EXPECT_EQ(gif.totalDelay(), 7); // four frames end in the seventh hundredth
}

TEST_F(GifWriterTest, ARecordingStopsAtItsLimitsAsAWholeFile)
{
    struct Case {
        const char* name;
        GifWriter::Limits limits;
        uint64_t frames; // recorded before the limit
    };
    // The first case can only stop at its fifth frame. In the second, 9000 bytes run out long
    // before 1000 frames, and 0 means that no exact count is expected.
    for (const Case& c : {Case{"frames", {64ull << 20, 5}, 5}, Case{"bytes", {9000, 1000}, 0}}) {
        SCOPED_TRACE(c.name);
        GifWriter writer;
        ASSERT_TRUE(writer.open(path, 4, 2, 8, c.limits)) << writer.error();
        uint64_t recorded = 0;
        GifWriter::Added added = GifWriter::Added::Recorded;
        // Only recorded frames are counted, so the refused one adds nothing to the time expected
        // below.
        while ((added = writer.addFrame((recorded % 2 ? lit : dark).data(), twoColours)) == GifWriter::Added::Recorded)
            ++recorded;
        EXPECT_EQ(added, GifWriter::Added::LimitReached);
        EXPECT_FALSE(writer.isOpen());
        if (c.frames) {
            EXPECT_EQ(recorded, c.frames);
        } else {
            EXPECT_GT(recorded, 1u);
        }
        // The file is decoded without a call to close, so it must already be complete when the
        // limit is reported.
        const Decoded gif = decode(path);
        EXPECT_FALSE(gif.images.empty());
        EXPECT_LE(writer.bytesWritten(), c.limits.maxBytes);
        // Adding 59 rounds up: 5 frames give 559 / 60 = 9 hundredths.
        EXPECT_EQ(gif.totalDelay(), int((recorded * 100 + 59) / 60));
    }
}

TEST_F(GifWriterTest, AFileThatCantBeWrittenIsToldWithItsPathAndReason)
{
    GifWriter writer;
    const std::string bad = "/nonexistent-folder/x.gif";
    EXPECT_FALSE(writer.open(bad, 4, 2, 1));
    EXPECT_EQ(writer.error(), bad + ": No such file or directory");
    // After a failed open, adding a frame reports failure too.
    EXPECT_EQ(writer.addFrame(dark.data(), twoColours), GifWriter::Added::Failed);

    // On Linux every write to this device fails as if the disk were full; where it is missing,
    // this part is skipped.
    if (access("/dev/full", W_OK) == 0) {
        ASSERT_TRUE(writer.open("/dev/full", 64, 32, 4));
        GifWriter::Added added = GifWriter::Added::Recorded;
        std::vector<uint8_t> big(64 * 32);
        for (int n = 0; n < 200 && added == GifWriter::Added::Recorded; ++n) {
            // Flipping another pixel each time makes every frame a change, so there is always
            // something new to write.
            big[size_t(n) % big.size()] ^= 1;
            added = writer.addFrame(big.data(), twoColours);
        }
        // Buffered output may not meet the full disk until the end; then close has to report it.
        if (added == GifWriter::Added::Recorded) {
            EXPECT_FALSE(writer.close());
        }
        EXPECT_NE(writer.error().find("/dev/full: No space left on device"), std::string::npos) << writer.error();
    }
}
