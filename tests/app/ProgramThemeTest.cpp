// A program's own colours in the window: a ROM the database gives colours opens in them, its
// beep shows in the bars, another theme picked for it is kept by its SHA-1, and a ROM without
// colours shows the user's theme. The tests read the canvas's pixels back.
#include "FrameFixture.h"

#include "config/BrixoConfig.h"
#include "core/ProgramDatabase.h"
#include "display/Chip8GL.h"

#include <wx/image.h>

using namespace brixo;

using namespace testsupport;

namespace {

// Draws one lit pixel at the top left, VE = `tag` (which tells ROMs apart), then keeps the sound
// timer at 4 while key 5 is held.
std::vector<uint8_t> beeper(uint8_t tag)
{
    return {0xA2, 0x10, // 200: I = 210
            0xD0, 0x11, // 202: draw 1 row at V0, V1 = 0, 0
            0x6E, tag,  // 204: VE = tag
            0x65, 0x05, // 206: V5 = 5
            0x66, 0x04, // 208: V6 = 4
            0xE5, 0xA1, // 20A: skip unless key V5 is down
            0xF6, 0x18, // 20C: ST = V6
            0x12, 0x0A, // 20E: again
            0x80, 0x00};
}

constexpr uint32_t Background = 0x102030, Fill = 0x405060, Quiet = 0x203040, Buzz = 0xF0A000;

uint32_t rgbOf(uint32_t rgba) { return rgba >> 8; }

class ProgramThemeTest : public FrameTest {
protected:
    void SetUp() override
    {
        const std::string painted = sha1Hex(beeper(1).data(), beeper(1).size());
        const std::string programs = R"([{"title": "Painted", "roms": {")" + painted
            + R"(": {"platforms": ["modernChip8"], "colors": {"pixels": ["#102030", "#405060"],
                 "silence": "#203040", "buzzer": "#F0A000"}}}}])";
        std::string error;
        ASSERT_TRUE(db.parse(programs, "{\"" + painted + "\": 0}", error)) << error;
    }

    // The window, taller than the picture: bars above and below it.
    void open()
    {
        frame = createFrame(&db);
        frame->SetClientSize(640, 480);
        ASSERT_TRUE(waitUntil([this] { return frame->getCanvas()->GetHeight() > 400; }));
    }
    void openRom(uint8_t tag, const std::string& name) { ASSERT_TRUE(frame->OpenRom(writeRomFile(beeper(tag), name))); }

    // What the canvas shows, 0xRRGGBB: in the bars, at the lit pixel, in the picture's unlit rest.
    struct Shown {
        uint32_t bars = 0, lit = 0, unlit = 0;
        bool operator==(const Shown& o) const { return bars == o.bars && lit == o.lit && unlit == o.unlit; }
    };
    Shown shown()
    {
        Chip8GL* canvas = frame->getCanvas();
        const wxImage image = canvas->getScreenshot().ConvertToImage();
        const wxRect picture = canvas->getPictureRect();
        if (!image.IsOk() || picture.y < 2 || picture.GetBottom() >= image.GetHeight()
            || picture.GetRight() >= image.GetWidth())
            return {};
        const auto at = [&image](int x, int y) {
            return uint32_t(image.GetRed(x, y)) << 16 | uint32_t(image.GetGreen(x, y)) << 8 | image.GetBlue(x, y);
        };
        const wxPoint centre(picture.x + picture.width / 2, picture.y + picture.height / 2);
        return {at(1, 1), at(picture.x + 1, picture.y + 1), at(centre.x, centre.y)};
    }
    // Waits until the canvas shows `want`; the test fails with what it showed instead.
    void expectShown(const Shown& want)
    {
        Shown last;
        const bool seen = waitUntil([&] { return (last = shown()) == want; });
        EXPECT_TRUE(seen) << std::hex << "bars " << last.bars << ", lit " << last.lit << ", unlit " << last.unlit;
    }
    static Shown themed(ColorTheme theme)
    {
        const ThemeColors c = themeColors(theme, false);
        return {rgbOf(c.unlit()), rgbOf(c.lit()), rgbOf(c.unlit())};
    }
    void holdKey(bool down)
    {
        frame->setMachineKey(5, down);
        EXPECT_TRUE(waitUntil([&] {
            return readMachine(frame, [](const MachineView* m) { return m && m->getKey(5); }) == down;
        }));
    }
    bool ownItemEnabled() { return frame->GetMenuBar()->IsEnabled(frame->commandId("theme.program")); }
    void pick(const char* item) { sendMenuCommand(frame, frame->commandId(item)); }

    ProgramDatabase db;
};

} // namespace

TEST_F(ProgramThemeTest, ARomWithColoursOpensInThemAndItsBeepShowsInTheBars)
{
    open();
    frame->SetColorTheme(ColorTheme::GameBoy, true); // the user's theme for every program
    openRom(1, "painted.ch8");
    expectShown({Quiet, Fill, Background});
    EXPECT_TRUE(isMenuChecked(frame, frame->commandId("theme.program")));
    EXPECT_TRUE(ownItemEnabled());

    // The picture does not change while the sound timer runs: the bars are shown again anyway.
    holdKey(true);
    expectShown({Buzz, Fill, Background});
    // Another theme while it buzzes: its own colour in the bars; the program's again on picking it.
    pick("theme.c64");
    expectShown(themed(ColorTheme::C64));
    EXPECT_GT(readMachine(frame, [](const MachineView* m) { return m ? m->timerSound() : 0; }), 0);
    pick("theme.program");
    expectShown({Buzz, Fill, Background});
    holdKey(false);
    expectShown({Quiet, Fill, Background});
}

TEST_F(ProgramThemeTest, AnotherThemePickedForTheRomIsKeptForItAcrossReopening)
{
    open();
    frame->SetColorTheme(ColorTheme::Default, true);
    openRom(1, "painted.ch8");
    expectShown({Quiet, Fill, Background});
    pick("theme.c64");
    expectShown(themed(ColorTheme::C64));
    EXPECT_EQ(settings().getColorTheme(), ColorTheme::Default); // the user's theme stays

    // Another ROM, then the same bytes under another name: by its SHA-1, in the theme picked.
    openRom(2, "plain.ch8");
    expectShown(themed(ColorTheme::Default));
    openRom(1, "renamed.ch8");
    expectShown(themed(ColorTheme::C64));
    EXPECT_TRUE(isMenuChecked(frame, frame->commandId("theme.c64")));

    // Its own colours picked again are its own for good, through a restart of the window too.
    pick("theme.program");
    expectShown({Quiet, Fill, Background});
    destroyFrame(frame);
    open();
    openRom(1, "painted.ch8");
    expectShown({Quiet, Fill, Background});
}

TEST_F(ProgramThemeTest, ARomWithoutColoursShowsTheUsersThemeAndPicksChangeIt)
{
    open();
    frame->SetColorTheme(ColorTheme::GameBoy, true);
    openRom(3, "plain.ch8");
    expectShown(themed(ColorTheme::GameBoy));
    EXPECT_FALSE(ownItemEnabled());
    EXPECT_TRUE(isMenuChecked(frame, frame->commandId("theme.gameboy")));

    // While it beeps the bars keep the theme's colour; a theme picked is the one of all programs.
    holdKey(true);
    EXPECT_TRUE(waitUntil([&] {
        return readMachine(frame, [](const MachineView* m) { return m && m->timerSound() > 0; });
    }));
    pick("theme.red");
    expectShown(themed(ColorTheme::Red));
    holdKey(false);
    EXPECT_EQ(settings().getColorTheme(), ColorTheme::Red);

    // A ROM with colours still opens in its own.
    openRom(1, "painted.ch8");
    expectShown({Quiet, Fill, Background});
    EXPECT_TRUE(ownItemEnabled());
}
