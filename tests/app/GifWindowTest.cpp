// The window's GIF recording while the program changes: a hires switch and a theme chosen while
// recording show in the file, and another program, a reset, closing the program or the keypad
// test end the file and save it, with its message.
#include "FrameFixture.h"
#include "TestPrograms.h"

#include "display/Chip8GL.h"
#include "tests/support/DecodedGif.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <unistd.h>

using namespace brixo;

using namespace testsupport;

namespace {

// A lores dot at (0, 0); 20 frames later hires and a dot at (1, 0); then it halts at 0x218.
const std::vector<uint8_t> loresThenHires = {
    0xA2, 0x1A, 0x60, 0x00, 0x61, 0x00, 0xD0, 0x11, // I = dot; dot at 0, 0
    0x6A, 0x14, 0xFA, 0x15,                         // DT = 20
    0xFA, 0x07, 0x3A, 0x00, 0x12, 0x0C,             // 20C: wait
    0x00, 0xFF, 0x60, 0x01, 0xD0, 0x11,             // hires; dot at 1, 0
    0x12, 0x18,                                     // 218: halt
    0x80,                                           // the dot
};

uint32_t rgb(uint32_t rgba) { return rgba >> 8; }

class GifWindow : public FrameTest {
protected:
    std::string gif = ::testing::TempDir() + "brixo-window-" + std::to_string(::getpid()) + ".gif";
    void TearDown() override
    {
        std::remove(gif.c_str());
        FrameTest::TearDown();
    }
    std::string status() { return statusText(frame, BrixoFrame::StatusBarFieldsStatus); }
    std::string message() { return statusText(frame, 0); }
    // Until the window has run `count` more frames of the machine.
    bool framesPass(uint64_t count)
    {
        const uint64_t from = frame->getSession().getFrameCount();
        return waitUntil([&] { return frame->getSession().getFrameCount() >= from + count; }, 10000);
    }
};

TEST_F(GifWindow, AHiresSwitchAndANewThemeShowInTheFileTheProgramsEndSavesIt)
{
    frame = createFrame();
    const std::string rom = writeRomFile(loresThenHires, "hires.ch8");
    ASSERT_TRUE(frame->OpenRom(rom));
    frame->SetColorTheme(ColorTheme::Default, false);
    const ThemeColors before = frame->getCanvas()->getThemeColors();
    // The recording starts on the lores dot: the program waits for its 20 frames, and a few
    // frames later the window shows the dot.
    ASSERT_TRUE(waitUntil([&] { return machinePC(frame) >= 0x20C && machinePC(frame) < 0x212; }, 10000));
    ASSERT_TRUE(framesPass(3));
    ASSERT_TRUE(frame->startGifRecording(wxString::FromUTF8(gif.c_str())));
    ASSERT_TRUE(waitUntil([&] { return machinePC(frame) == 0x218; }, 10000));
    ASSERT_TRUE(framesPass(10));
    frame->SetColorTheme(ColorTheme::GameBoy, false);
    const ThemeColors after = frame->getCanvas()->getThemeColors();
    ASSERT_TRUE(framesPass(10));
    ASSERT_TRUE(frame->OpenRom(writeRomFile(programs::counter(), "other.ch8")));
    EXPECT_FALSE(frame->isRecordingGif());
    EXPECT_EQ(message(), "GIF saved: " + gif);
    EXPECT_EQ(status(), "Running");

    const Decoded d = decode(gif);
    ASSERT_EQ(d.width, 256);
    ASSERT_EQ(d.height, 128);
    ASSERT_GE(d.images.size(), 3u);
    // The lores dot is 4x4 pixels, the hires one 2x2 beside it; the last picture is in the new
    // theme's colours.
    const std::vector<uint32_t>& first = d.images.front().picture;
    EXPECT_EQ(first[3 * 256 + 3], rgb(before.lit()));
    EXPECT_EQ(first[4], rgb(before.unlit()));
    const std::vector<uint32_t>& last = d.images.back().picture;
    EXPECT_EQ(last[1 * 256 + 2], rgb(after.lit()));
    EXPECT_EQ(last[1 * 256 + 3], rgb(after.lit()));
    EXPECT_EQ(last[4], rgb(after.unlit()));
    EXPECT_EQ(last[2 * 256 + 2], rgb(after.unlit()));
    EXPECT_EQ(std::set<uint32_t>(last.begin(), last.end()), (std::set<uint32_t>{rgb(after.lit()), rgb(after.unlit())}));
    const bool hiresInOldColours = std::any_of(d.images.begin(), d.images.end(), [&](const Decoded::Image& i) {
        return i.picture[1 * 256 + 2] == rgb(before.lit()) && i.picture[2 * 256 + 2] == rgb(before.unlit());
    });
    EXPECT_TRUE(hiresInOldColours);
}

TEST_F(GifWindow, ResetCloseAndTheKeypadTestEndTheFileAndSaveIt)
{
    frame = createFrame();
    const std::string rom = writeRomFile(loresThenHires, "hires.ch8");
    const std::pair<const char*, std::function<void()>> ends[] = {
        {"reset", [&] { frame->Reset(); }},
        {"close", [&] { frame->CloseRom(); }},
        {"keypad test", [&] { frame->runKeypadTest(); }},
    };
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(frame->OpenRom(rom));
        ASSERT_TRUE(frame->startGifRecording(wxString::FromUTF8(gif.c_str())));
        ASSERT_TRUE(framesPass(5));
        end();
        EXPECT_FALSE(frame->isRecordingGif());
        EXPECT_EQ(message(), "GIF saved: " + gif);
        const Decoded d = decode(gif);
        EXPECT_EQ(d.width, 256);
        EXPECT_FALSE(d.images.empty());
        std::remove(gif.c_str());
    }
}

} // namespace
