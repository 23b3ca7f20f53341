// Display and settings switches: themes, inverse colours, window sizes, full screen, HUD,
// filtering and sleeping.
#include "CommandFixture.h"

#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"

#include "FrameTestSupport.h"
#include "WxTestSupport.h"

#include <functional>
#include <set>

using namespace brixo;

using cmdtest::CommandTest;
using cmdtest::Program;

namespace {

BrixoConfig* config() { return &testsupport::settings(); }

// The event's int is what IsChecked() reads in a handler. Processing such an event does not touch
// the menu item's own mark, so tests of check items set that themselves.
wxCommandEvent menuEvent(long id, bool checked = false)
{
    wxCommandEvent event(wxEVT_MENU, static_cast<int>(id));
    event.SetInt(checked ? 1 : 0);
    return event;
}

// The distinct colours (0xRRGGBBAA) of the machine's presented picture, as the canvas shows it.
std::set<uint32_t> screenColours(BrixoFrame& frame)
{
    // The colours are computed from the session's snapshot and the canvas's current theme colours,
    // not read back from the window. No redraw has to be awaited after a theme change.
    SessionSnapshot shown;
    frame.getSession().snapshot(shown);
    const ScreenPicture& picture = shown.frame;
    std::vector<uint8_t> rgba;
    pictureToRgba(picture, frame.getCanvas()->getThemeColors(), rgba);
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        colours.insert(uint32_t(rgba[i]) << 24 | uint32_t(rgba[i + 1]) << 16 | uint32_t(rgba[i + 2]) << 8 | rgba[i + 3]);
    return colours;
}

// A CHIP-8 screen with lit and unlit pixels: the font sprite "0" at the top left, then a halt.
Program litScreen()
{
    // V0 = 0, I = the font sprite for V0, five rows drawn at (V0, V0), then the instruction at
    // 0x206 jumps to itself. The sprite leaves both lit and unlit pixels, so a picture has exactly
    // two colours.
    return Program().words({0x6000, 0xF029, 0xD005, 0x1206});
}

class SettingsTest : public CommandTest {
protected:
    // Quits (which stores the settings) and starts a new window.
    void restart()
    {
        // The old window is gone after this, so menu items, canvas and other pointers taken from
        // it must be fetched again through the new `frame`.
        testsupport::destroyFrame(frame);
        frame = testsupport::createFrame();
    }

    void showLitScreen()
    {
        // With the worker stopped, the program advances only through step(): three instructions
        // draw the sprite and the fourth is the halting jump.
        stopWorker();
        load(litScreen());
        step(4);
    }
};

} // namespace

TEST_F(SettingsTest, GameBoyThemeRecoloursChecksAndRecords)
{
    showLitScreen();
    wxCommandEvent gameBoy = menuEvent(frame->commandId("theme.gameboy"));
    frame->GetEventHandler()->ProcessEvent(gameBoy);

    EXPECT_EQ(frame->getCanvas()->getColorTheme(), ColorTheme::GameBoy);
    // The set holds lit and unlit colour, each with the opaque alpha FF as its last byte. Equality
    // also shows that no colour of the former theme is left.
    EXPECT_EQ(screenColours(*frame), (std::set<uint32_t>{0x103F10FF, 0x9CB916FF}));
    EXPECT_TRUE(item(frame->commandId("theme.gameboy"))->IsChecked());
    EXPECT_FALSE(item(frame->commandId("theme.default"))->IsChecked());
    EXPECT_EQ(config()->getColorTheme(), ColorTheme::GameBoy);

    // Every theme item selects its own theme and its own check mark.
    const struct {
        long id;
        ColorTheme theme;
    } items[] = {{frame->commandId("theme.c64"), ColorTheme::C64},     {frame->commandId("theme.red"), ColorTheme::Red},
                 {frame->commandId("theme.green"), ColorTheme::Green}, {frame->commandId("theme.blue"), ColorTheme::Blue},
                 {frame->commandId("theme.default"), ColorTheme::Default}};
    // Default comes last, so the store no longer holds Game Boy when the loop ends. The restart
    // check below therefore depends on the recording call that follows it.
    for (const auto& c : items) {
        wxCommandEvent event = menuEvent(c.id);
        frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(frame->getCanvas()->getColorTheme(), c.theme);
        EXPECT_TRUE(item(c.id)->IsChecked()) << int(c.theme);
        EXPECT_EQ(config()->getColorTheme(), c.theme);
    }

    frame->SetColorTheme(ColorTheme::GameBoy, true);
    restart();
    EXPECT_EQ(frame->getCanvas()->getColorTheme(), ColorTheme::GameBoy);
    EXPECT_TRUE(item(frame->commandId("theme.gameboy"))->IsChecked());
}

TEST_F(SettingsTest, ActiveThemeOrUnsavedChangesRecordNothing)
{
    showLitScreen();
    frame->SetColorTheme(ColorTheme::Red, false); // as the switch to MegaChip does: not recorded
    EXPECT_EQ(frame->getCanvas()->getColorTheme(), ColorTheme::Red);
    EXPECT_TRUE(item(frame->commandId("theme.red"))->IsChecked());
    EXPECT_EQ(config()->getColorTheme(), ColorTheme::Default);

    // The second argument asks for recording, but the theme is compared with the one on screen,
    // not with the stored one. A theme first shown unrecorded can't be recorded by choosing it
    // again: Red is on screen while the store stays at Default.
    frame->SetColorTheme(ColorTheme::Red, true); // already active: nothing happens, nothing is recorded
    EXPECT_EQ(config()->getColorTheme(), ColorTheme::Default);

    // A value without a menu item (ColorTheme::Inverse) checks "Default".
    frame->SetColorTheme(ColorTheme::Inverse, true);
    EXPECT_EQ(frame->getCanvas()->getColorTheme(), ColorTheme::Inverse);
    EXPECT_TRUE(item(frame->commandId("theme.default"))->IsChecked());
    EXPECT_EQ(config()->getColorTheme(), ColorTheme::Inverse);
}

TEST_F(SettingsTest, InverseSwapsColoursAndIsRecorded)
{
    showLitScreen();
    // ProcessEvent() delivers only the event, so the mark is set by hand and the event carries the
    // same state.
    item(frame->commandId("theme.inverse"))->Check(true); // as the toolkit does on selection
    wxCommandEvent event = menuEvent(frame->commandId("theme.inverse"), true);
    frame->GetEventHandler()->ProcessEvent(event);

    EXPECT_TRUE(frame->getCanvas()->getInverseColor());
    // Default theme swapped: lit pixels black, unlit ones white.
    EXPECT_EQ(screenColours(*frame), (std::set<uint32_t>{0x000000FF, 0xFFFFFFFF}));
    // The settings are written out first, because readBool() looks the key up in the store.
    config()->saveConfig("General");
    EXPECT_TRUE(config()->readBool("InverseColor"));

    // Unrecorded (as a MegaChip program does it): the mark follows the screen, the store keeps
    // the choice.
    frame->SetInverseColor(false, false);
    EXPECT_FALSE(frame->getCanvas()->getInverseColor());
    EXPECT_FALSE(item(frame->commandId("theme.inverse"))->IsChecked());
    // Saving again gives the unrecorded value a chance to reach the store; the key must still be
    // true, although screen and mark are now off.
    config()->saveConfig("General");
    EXPECT_TRUE(config()->readBool("InverseColor"));
}

// Every new machine (start-up, reset, open, close) shows the stored choice, and so does the mark.
TEST_F(SettingsTest, StoredInverseAppliesToEveryNewMachine)
{
    // Recorded once, here; none of the steps below sets the inverse colours again.
    frame->SetInverseColor(true, true);
    const std::string rom = testsupport::writeRomFile(litScreen().image(), "lit.ch8");
    const struct {
        const char* name;
        std::function<void()> run;
    } steps[] = {
        {"restart", [this] { restart(); }},
        {"reset", [this] { frame->Reset(); }},
        {"open", [this, &rom] { ASSERT_TRUE(frame->OpenRom(rom)); }},
        {"reset of the image", [this] { frame->Reset(); }},
        {"close", [this] { frame->CloseRom(); }},
    };
    // The steps build on each other: the second reset and the close need the image opened before
    // them. The lambdas reach the window through `this`, so they use the new frame after the
    // restart.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_TRUE(frame->getCanvas()->getInverseColor());
        EXPECT_TRUE(item(frame->commandId("theme.inverse"))->IsChecked());
    }

    // Switched off, it stays off for the next machine.
    frame->SetInverseColor(false, true);
    restart();
    EXPECT_FALSE(frame->getCanvas()->getInverseColor());
    EXPECT_FALSE(item(frame->commandId("theme.inverse"))->IsChecked());
}

// The expected client size is the machine's resolution times the factor of the menu item: MegaChip
// 256x192 by 4 gives 1024x768, SCHIP extended 128x64 by 5 gives 640x320, and HiRes CHIP-8 64x64 by
// 10 gives 640x640.
TEST_F(SettingsTest, SizesFollowTheMachineResolution)
{
    const struct {
        const char* name;
        Program program; // switches the machine type with its first instruction
        long sizeId;
        wxSize expected;
    } cases[] = {
        {"MegaChip 4x4", Program().words({0x0011, 0x1202}), frame->commandId("view.size4"), {1024, 768}},
        {"SCHIP extended 5x5", Program().words({0x00FF, 0x1202}), frame->commandId("view.size5"), {640, 320}},
        {"MegaChip 3x3", Program().words({0x0011, 0x1202}), frame->commandId("view.size3"), {768, 576}},
        {"CHIP-8 10x10", Program().words({0x1200}), frame->commandId("view.size10"), {640, 320}},
        {"HiRes CHIP-8 10x10", Program().words({0x1260}).at(0x2C0).words({0x12C0}),
         frame->commandId("view.size10"), {640, 640}},
    };
    stopWorker();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.program);
        // The step must come before the size command: the machine has its new resolution only once
        // the first instruction has run. The HiRes program is recognised by its opening jump to
        // 0x260.
        step();
        wxCommandEvent event = menuEvent(c.sizeId);
        frame->GetEventHandler()->ProcessEvent(event);
        // The toolkit may apply a new size only after further events, so the size is polled
        // instead of read once.
        EXPECT_TRUE(testsupport::waitUntil([&] { return frame->GetClientSize() == c.expected; }, 2000))
            << frame->GetClientSize().x << "x" << frame->GetClientSize().y;
    }
}

TEST_F(SettingsTest, FullScreenFromTheMenuIsRecordedAndLeftAgain)
{
    item(frame->commandId("view.fullscreen"))->Check(true);
    wxCommandEvent on = menuEvent(frame->commandId("view.fullscreen"), true);
    frame->GetEventHandler()->ProcessEvent(on);
    EXPECT_TRUE(frame->IsFullScreen());
    EXPECT_TRUE(config()->getFullScreen());

    // A size command does not leave full screen.
    wxCommandEvent size = menuEvent(frame->commandId("view.size2"));
    frame->GetEventHandler()->ProcessEvent(size);
    EXPECT_TRUE(frame->IsFullScreen());

    // Leaving by a direct call, without a menu event, must clear the item's mark and the stored
    // value as well.
    frame->SetFullScreenMode(false);
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_FALSE(item(frame->commandId("view.fullscreen"))->IsChecked());
    EXPECT_FALSE(config()->getFullScreen());
}

TEST_F(SettingsTest, WithoutAMachineOnlyHudAndSleepSwitchesWork)
{
    // The worker is stopped before its machine is taken away.
    stopWorker();
    EmulationSession& session = frame->getSession();
    session.discardMachine();

    frame->SetDisplayHUD(true);
    EXPECT_TRUE(frame->getCanvas()->getDisplayHUD());
    EXPECT_TRUE(item(frame->commandId("view.hud"))->IsChecked());
    EXPECT_TRUE(config()->getDisplayHUD());

    frame->SetUseSleep(false);
    EXPECT_FALSE(item(frame->commandId("emulation.sleep"))->IsChecked());
    EXPECT_FALSE(config()->getUseSleep());

    // Each of these calls asks for a change that needs a machine. They must be ignored completely:
    // canvas, menu mark and store keep their defaults, and the window keeps its 640x320, ten times
    // the 64x32 of CHIP-8.
    frame->SetFiltered(true);
    frame->SetFullScreenMode(true);
    frame->SetColorTheme(ColorTheme::Red, true);
    frame->SetInverseColor(true, true);
    wxCommandEvent size = menuEvent(frame->commandId("view.size4"));
    frame->GetEventHandler()->ProcessEvent(size);
    EXPECT_FALSE(frame->getCanvas()->getFiltered());
    EXPECT_FALSE(item(frame->commandId("view.filter"))->IsChecked());
    EXPECT_FALSE(config()->getFiltered());
    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_FALSE(config()->getFullScreen());
    EXPECT_EQ(config()->getColorTheme(), ColorTheme::Default);
    EXPECT_EQ(frame->GetClientSize(), wxSize(640, 320));

    // Closing puts a default machine into the session, so the fixture's teardown does not meet a
    // frame without one.
    session.close(MachineSettings(), CompatibilityChoice(), SpeedSetting()); // a machine again
}

TEST_F(SettingsTest, MenuHandlersToggleFilterHudAndSleep)
{
    // This event says "unchecked" both times it is sent, yet the filter goes on and then off: the
    // handler flips the current state and sets the mark itself.
    wxCommandEvent filter = menuEvent(frame->commandId("view.filter"));
    frame->GetEventHandler()->ProcessEvent(filter);
    EXPECT_TRUE(frame->getCanvas()->getFiltered());
    EXPECT_TRUE(item(frame->commandId("view.filter"))->IsChecked());
    EXPECT_TRUE(config()->getFiltered());
    frame->GetEventHandler()->ProcessEvent(filter);
    EXPECT_FALSE(frame->getCanvas()->getFiltered());
    EXPECT_FALSE(config()->getFiltered());

    item(frame->commandId("view.hud"))->Check(true);
    // Unlike the filter, the HUD is sent with the state it should take, so mark and event are both
    // set to true.
    wxCommandEvent hud = menuEvent(frame->commandId("view.hud"), true);
    frame->GetEventHandler()->ProcessEvent(hud);
    EXPECT_TRUE(frame->getCanvas()->getDisplayHUD());
    EXPECT_TRUE(config()->getDisplayHUD());

    // Sleeping is on by default, so the first event switches it off and the same event sent again
    // switches it back on, with mark and store following each time.
    wxCommandEvent sleep = menuEvent(frame->commandId("emulation.sleep"));
    frame->GetEventHandler()->ProcessEvent(sleep);
    EXPECT_FALSE(config()->getUseSleep());
    EXPECT_FALSE(item(frame->commandId("emulation.sleep"))->IsChecked());
    frame->GetEventHandler()->ProcessEvent(sleep);
    EXPECT_TRUE(config()->getUseSleep());
    EXPECT_TRUE(item(frame->commandId("emulation.sleep"))->IsChecked());
}
