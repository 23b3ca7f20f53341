// The machine's pictures as GIF frames: theme colours, a MegaChip picture's own, mode switches.
#include "display/GifRecording.h"
#include "tests/support/DecodedGif.h"

#include <cstdio>
#include <unistd.h>

using namespace brixo;

namespace {

// Hand-made pictures go through the recording at two levels. The first tests look at a single
// conversion, where pictureToGifFrame turns a picture into a palette and one index per pixel. The
// fixture's tests run a whole recording: start, then add or repeat for each frame, then finish,
// and only after that is the file decoded and its images compared with the pictures put in. The
// theme colours are shared, and the fixture removes its file after each test.
ScreenPicture picture(PictureFormat format, uint16_t w, uint16_t h, std::vector<uint8_t> data)
{
    ScreenPicture p;
    p.format = format;
    p.width = w;
    p.height = h;
    p.data = std::move(data);
    return p;
}

// Colours are RGBA with alpha in the low byte, so 0x2020A0FF is expected in a palette as 0x2020A0.
const ThemeColors colors = {{0x101010FF, 0x2020A0FF, 0xA02020FF, 0xF0F0F0FF}};

TEST(GifFrameTest, PixelsPlanesAndMegaChipColoursBecomeTheirPalettes)
{
    GifFrame f;
    std::string error;
    // A Pixels picture has only off and on, which take the first and the fourth theme colour; the
    // two middle ones belong to Planes.
    ASSERT_TRUE(pictureToGifFrame(picture(PictureFormat::Pixels, 2, 1, {0, 1}), colors, f, error));
    EXPECT_EQ(f.palette, (std::vector<uint32_t>{0x101010, 0xF0F0F0}));
    EXPECT_EQ(f.indices, (std::vector<uint8_t>{0, 1}));
    ASSERT_TRUE(pictureToGifFrame(picture(PictureFormat::Planes, 4, 1, {3, 2, 1, 0}), colors, f, error));
    EXPECT_EQ(f.palette, (std::vector<uint32_t>{0x101010, 0x2020A0, 0xA02020, 0xF0F0F0}));
    EXPECT_EQ(f.indices, (std::vector<uint8_t>{3, 2, 1, 0}));
    // MegaChip: the distinct colours in the order met, alpha left out.
    ASSERT_TRUE(pictureToGifFrame(
        picture(PictureFormat::Colors, 3, 1, {1, 2, 3, 255, 9, 9, 9, 0, 1, 2, 3, 255}), colors, f, error));
    // Four bytes make a pixel. The second pixel has alpha 0 and still gets its own entry 0x090909;
    // the third repeats the first and shares index 0.
    EXPECT_EQ(f.palette, (std::vector<uint32_t>{0x010203, 0x090909}));
    EXPECT_EQ(f.indices, (std::vector<uint8_t>{0, 1, 0}));
    ScreenPicture blank = picture(PictureFormat::Pixels, 2, 1, {1, 1});
    blank.blank = true;
    ASSERT_TRUE(pictureToGifFrame(blank, colors, f, error));
    // Both pixels are set in the data, yet the palette is a single black: the blank flag wins over
    // data and theme.
    EXPECT_EQ(f.palette, (std::vector<uint32_t>{0x000000}));
}

TEST(GifFrameTest, AMegaChipPictureOfMoreThan256ColoursIsRefused)
{
    std::vector<uint8_t> data;
    // The low byte goes to red and the high one to green, so 256 becomes (0, 1, 0) and stays
    // distinct from 0, giving 257 different colours.
    for (unsigned i = 0; i < 257; ++i)
        data.insert(data.end(), {uint8_t(i), uint8_t(i >> 8), 0, 255});
    GifFrame f;
    std::string error;
    EXPECT_FALSE(pictureToGifFrame(picture(PictureFormat::Colors, 257, 1, data), colors, f, error));
    EXPECT_NE(error.find("256 colours"), std::string::npos) << error;
    // Dropping the last pixel leaves exactly 256 colours, the most that is accepted.
    data.resize(256 * 4);
    EXPECT_TRUE(pictureToGifFrame(picture(PictureFormat::Colors, 256, 1, data), colors, f, error));
    EXPECT_EQ(f.palette.size(), 256u);
}

class GifRecordingTest : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side from writing the same file.
    std::string path = ::testing::TempDir() + "brixo-gifrec-" + std::to_string(::getpid()) + ".gif";
    void TearDown() override { std::remove(path.c_str()); }
};

TEST_F(GifRecordingTest, TheFileIsScaledToAtLeast256WideAndAModeSwitchIsResampled)
{
    EXPECT_EQ(gifScaleFor(64), 4);
    EXPECT_EQ(gifScaleFor(128), 2);
    // The factor is the smallest whole one that reaches 256: 100 x 2 is only 200, so 3.
    EXPECT_EQ(gifScaleFor(100), 3);
    EXPECT_EQ(gifScaleFor(256), 1);
    GifRecording gif(colors);
    gif.start(path);
    // 2x1 lores, then the same picture at 4x2: the file keeps the first size.
    EXPECT_EQ(gif.add(picture(PictureFormat::Pixels, 2, 1, {1, 0})), GifWriter::Added::Recorded);
    EXPECT_EQ(gif.add(picture(PictureFormat::Pixels, 4, 2, {0, 0, 1, 1, 0, 0, 1, 1})), GifWriter::Added::Recorded);
    ASSERT_TRUE(gif.finish()) << gif.error();
    const Decoded d = decode(path);
    // The first picture is 2 wide, so its factor is 128 and its single row becomes 128 high.
    EXPECT_EQ(d.width, 256);
    EXPECT_EQ(d.height, 128);
    ASSERT_EQ(d.images.size(), 2u);
    EXPECT_EQ(d.images.back().picture.front(), 0x101010u);
    EXPECT_EQ(d.images.back().picture.back(), 0xF0F0F0u);
}

TEST_F(GifRecordingTest, AHiresSwitchKeepsEveryPixelAndNewColoursShowFromTheirFrame)
{
    GifRecording gif(colors);
    gif.start(path);
    // 64x32 lores with its left column lit, then 128x64 hires with every other pixel of its
    // first row lit, then the same in other colours.
    std::vector<uint8_t> lores(64 * 32, 0), hires(128 * 64, 0);
    for (int y = 0; y < 32; ++y)
        lores[size_t(y) * 64] = 1;
    for (int x = 0; x < 128; x += 2)
        hires[size_t(x)] = 1;
    gif.add(picture(PictureFormat::Pixels, 64, 32, lores));
    // A repeat adds a frame of time without a new image: three adds and three repeats give three
    // images.
    gif.repeat();
    gif.add(picture(PictureFormat::Pixels, 128, 64, hires));
    gif.repeat();
    const ThemeColors other = {{0x000080FF, 0x0000A0FF, 0x0000C0FF, 0xFFFF00FF}};
    gif.setColors(other);
    gif.add(picture(PictureFormat::Pixels, 128, 64, hires));
    gif.repeat();
    ASSERT_TRUE(gif.finish()) << gif.error();
    const Decoded d = decode(path);
    ASSERT_EQ(d.width, 256);
    ASSERT_EQ(d.height, 128);
    ASSERT_EQ(d.images.size(), 3u);
    EXPECT_EQ(d.totalDelay(), 10); // six frames
    const auto at = [&](size_t image, int x, int y) { return d.images[image].picture[size_t(y) * 256 + x]; };
    // A lores pixel is 4 x 4 here, so the lit column covers x 0 to 3 down to the last row, and x 4
    // is dark.
    EXPECT_EQ(at(0, 3, 127), 0xF0F0F0u);
    EXPECT_EQ(at(0, 4, 0), 0x101010u);
    // Each hires pixel is 2x2 in the file, the lores column gone.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(at(1, x, 1), x % 4 < 2 ? 0xF0F0F0u : 0x101010u) << x;
    EXPECT_EQ(at(1, 0, 2), 0x101010u);
    // Only the colours changed since the image before, not the pixels, so the lit and unlit ones
    // must both be painted again, down to the far corner.
    EXPECT_EQ(at(2, 0, 0), 0xFFFF00u);
    EXPECT_EQ(at(2, 2, 0), 0x000080u);
    EXPECT_EQ(at(2, 255, 127), 0x000080u);
}

TEST_F(GifRecordingTest, TooManyColoursOrNoPictureFailsWithAMessage)
{
    GifRecording none(colors);
    none.start(path);
    EXPECT_FALSE(none.finish());
    EXPECT_NE(none.error().find(path), std::string::npos);

    std::vector<uint8_t> data;
    for (unsigned i = 0; i < 300; ++i)
        data.insert(data.end(), {uint8_t(i), uint8_t(i >> 8), 0, 255});
    GifRecording gif(colors);
    gif.start(path);
    EXPECT_EQ(gif.add(picture(PictureFormat::Colors, 300, 1, data)), GifWriter::Added::Failed);
    // The refused picture ends the recording, and finish still reports that first reason.
    EXPECT_FALSE(gif.recording());
    EXPECT_FALSE(gif.finish());
    EXPECT_NE(gif.error().find("256 colours"), std::string::npos) << gif.error();
}

} // namespace
