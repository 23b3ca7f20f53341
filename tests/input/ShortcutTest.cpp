// The CTRL shortcuts of the main window, the speed stepping and ESC.
#include "InputTestSupport.h"
#include "FrameTestSupport.h"

#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"
#include "resources/programs/builtin_programs.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <fstream>
#include <ostream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace brixo;

using namespace inputtest;

namespace {

BrixoConfig* config() { return &static_cast<BrixoApp*>(wxTheApp)->getConfig(); }

Chip8Types machineType()
{
    return testsupport::readMachine(mainFrame(), [](const testsupport::MachineView* m) { return m->getType(); });
}

std::vector<unsigned char> memoryAt0x200(size_t count)
{
    return testsupport::readMachine(mainFrame(), [count](const testsupport::MachineView* m) {
        std::vector<unsigned char> bytes;
        for (size_t i = 0; i < count; ++i)
            bytes.push_back(m->readMemB(static_cast<unsigned>(0x200 + i)));
        return bytes;
    });
}

// A small program (a jump to itself after a few loads) written to a temporary file.
const std::vector<unsigned char> kRom = {0x60, 0x12, 0x61, 0x34, 0x62, 0x56, 0x12, 0x06};

std::string writeRom()
{
    const std::string path = testsupport::makeTempDir("brixo-rom") + "/loop.ch8";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(kRom.data()), kRom.size());
    return path;
}

// Ends every modal dialog that opens (with Cancel) and remembers the file dialogs' messages.
// The native file dialogs are not in the toolkit's list of top-level windows, so the dialogs
// are taken from the toolkit's modal dialog hook.
class ModalCloser : public wxTimer, public wxModalDialogHook {
public:
    ModalCloser()
    {
        Register();
        Start(30);
    }
    ~ModalCloser() override
    {
        Stop();
        Unregister();
    }
    int Enter(wxDialog* dialog) override
    {
        wxFileDialog* files = wxDynamicCast(dialog, wxFileDialog);
        messages.push_back(files ? files->GetMessage() : dialog->GetTitle());
        if (files)
            wildcards.push_back(files->GetWildcard());
        open = dialog;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { open = nullptr; }
    void Notify() override
    {
        if (open && open->IsModal())
            open->EndModal(wxID_CANCEL);
    }
    std::vector<wxString> messages;
    std::vector<wxString> wildcards; // of the file dialogs

private:
    wxDialog* open = nullptr;
};

bool sawDialog(const ModalCloser& closer, const wxString& message)
{
    for (const wxString& m : closer.messages) {
        if (m == message)
            return true;
    }
    return false;
}

// One shortcut: `prepare` runs first and may remember the state before the key; `reached`
// tells whether the command of the shortcut ran.
struct Shortcut {
    const char* name;
    int key;
    std::function<void()> prepare;
    std::function<bool()> reached;
};

void PrintTo(const Shortcut& shortcut, std::ostream* os) { *os << "CTRL+" << shortcut.name; }

struct ShortcutState {
    bool before = false;
    std::unique_ptr<ModalCloser> closer;
};
ShortcutState state;

std::function<void()> remember(std::function<bool()> read)
{
    return [read] { state.before = read(); };
}
std::function<bool()> toggled(std::function<bool()> read)
{
    return [read] { return read() != state.before; };
}

bool paused() { return mainFrame()->isPaused(); }
bool speedAuto() { return config()->getSpeedAuto(); }
bool fullScreen() { return config()->getFullScreen(); }
bool hud() { return mainFrame()->getCanvas()->getDisplayHUD(); }
bool filtered() { return config()->getFiltered(); }
bool sound() { return config()->getSound(); }
bool syncClock() { return config()->getSyncClock(); }

void openRom() { ASSERT_TRUE(mainFrame()->OpenRom(writeRom())); }
void openCloser() { state.closer = std::make_unique<ModalCloser>(); }

const Shortcut kShortcuts[] = {
    {"Space", WXK_SPACE, remember(paused), toggled(paused)},
    {"A", 'A', remember(speedAuto), toggled(speedAuto)},
    {"C", 'C', openRom,
     [] { return memoryAt0x200(bios_ch8_len) == std::vector<unsigned char>(bios_ch8, bios_ch8 + bios_ch8_len); }},
    {"F", 'F', remember(fullScreen), toggled(fullScreen)},
    {"H", 'H', remember(hud), toggled(hud)},
    {"K", 'K', [] { state.before = paused(); },
     [] {
         return memoryAt0x200(keypad_ch8_len) == std::vector<unsigned char>(keypad_ch8, keypad_ch8 + keypad_ch8_len)
             && paused() == state.before;
     }},
    {"L", 'L', remember(filtered), toggled(filtered)},
    {"M", 'M', remember(sound), toggled(sound)},
    {"O", 'O', openCloser, [] { return sawDialog(*state.closer, "Open a M/S/Hi-Res/Chip-8 Rom"); }},
    {"R", 'R',
     [] {
         openRom();
         mainFrame()->SetTitle("before the reset"); // a reset gives the ROM its title again
     },
     [] { return mainFrame()->GetTitle().StartsWith("Brixo - ") && memoryAt0x200(kRom.size()) == kRom; }},
    {"S", 'S', openCloser, [] { return sawDialog(*state.closer, "Save screenshot to..."); }},
    {"Y", 'Y', remember(syncClock), toggled(syncClock)},
};

class ShortcutTest : public ::testing::TestWithParam<Shortcut> {};

// Most of the letters are second bindings of machine keys by default (C is machine key B, F is
// machine key E...): with CTRL they run their command and press nothing.
TEST_P(ShortcutTest, ReachesItsCommand)
{
    const Shortcut& shortcut = GetParam();
    shortcut.prepare();
    ASSERT_FALSE(shortcut.reached()) << "the effect is there before the key";
    focusCanvas();
    ctrlTap(shortcut.key);
    EXPECT_TRUE(testsupport::waitUntil(shortcut.reached, 3000));
    for (int n = 0; n < 16; ++n)
        EXPECT_FALSE(machineKey(n)) << "machine key " << n;
    state.closer.reset();
}

INSTANTIATE_TEST_SUITE_P(Ctrl, ShortcutTest, ::testing::ValuesIn(kShortcuts),
                         [](const ::testing::TestParamInfo<Shortcut>& info) { return std::string(info.param.name); });

// CTRL with keypad + or - steps through the ten speeds of the machine type, wrapping at both
// ends, in fixed mode, instead of pressing machine key D or E; emulation runs afterwards.
TEST(SpeedStep, ControlKeypadPlusAndMinusStepFromTheSpeedShown)
{
    const struct {
        int from; // -1: automatic, at the machine type's base rate (1x) with 9 stored
        int key;
        int to;
    } cases[] = {{3, WXK_NUMPAD_ADD, 4}, {9, WXK_NUMPAD_ADD, 0}, {0, WXK_NUMPAD_SUBTRACT, 9}, {5, WXK_NUMPAD_SUBTRACT, 4},
                 {-1, WXK_NUMPAD_ADD, 4}};
    BrixoFrame* frame = mainFrame();
    focusCanvas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        const Chip8Types type = machineType();
        if (c.from >= 0) {
            wxCommandEvent choose(wxEVT_MENU, frame->commandId(BrixoFrame::speedCommand(c.from)));
            frame->GetEventHandler()->ProcessEvent(choose);
        } else {
            config()->setFrequencyRatio(type, 9);
            frame->SetSpeedAuto(true);
        }
        ctrlTap(c.key);
        EXPECT_TRUE(testsupport::waitUntil([&] { return config()->getFrequencyRatio(type) == c.to; }, 2000));
        EXPECT_EQ(frame->getFrequency(), static_cast<int>(FREQ_MENU_INDEX[c.to] * BASE_FREQ));
        EXPECT_FALSE(frame->GetMenuBar()->FindItem(frame->commandId("speed.auto"))->IsChecked());
        EXPECT_FALSE(config()->getSpeedAuto());
        EXPECT_FALSE(frame->isPaused());
        EXPECT_FALSE(machineKey(0xD));
        EXPECT_FALSE(machineKey(0xE));
    }
}

void sendMenuEvent(wxEventType type)
{
    wxMenuEvent event(type, wxID_ANY, mainFrame()->GetMenuBar()->GetMenu(0));
    event.SetEventObject(mainFrame());
    mainFrame()->ProcessWindowEvent(event);
}

// Closes the menu on the next ESC press before the application sees that press, as the
// toolkit's menu does with its own key press (filters added later run first).
class MenuClosedByEscape : public wxEventFilter {
public:
    MenuClosedByEscape() { wxEvtHandler::AddFilter(this); }
    ~MenuClosedByEscape() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (armed && event.GetEventType() == wxEVT_KEY_DOWN &&
            static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_ESCAPE) {
            armed = false;
            sendMenuEvent(wxEVT_MENU_CLOSE);
        }
        return Event_Skip;
    }
    bool armed = true;
};

// ESC that closes a menu of the menu bar leaves the program running: while the menu is open,
// and when the menu closes on that same key press. The menu's opening and closing are the
// toolkit's own menu events; the keys are real.
TEST(Escape, ClosingAMenuDoesNotQuit)
{
    BrixoFrame* frame = mainFrame();
    focusCanvas();
    {
        MenuClosedByEscape closer;
        closer.armed = false;
        sendMenuEvent(wxEVT_MENU_OPEN);
        tapKey(WXK_ESCAPE);
        testsupport::pumpEvents(100);
        ASSERT_FALSE(frame->isClosing()) << "ESC with a menu open";
        closer.armed = true;
        tapKey(WXK_ESCAPE);
        ASSERT_FALSE(closer.armed);
    }
    testsupport::pumpEvents(100);
    ASSERT_FALSE(frame->isClosing()) << "the ESC that closed the menu";

    testsupport::pumpEvents(250); // past the moment a key press can still be the closing one
    keyDown(WXK_ESCAPE);
    EXPECT_TRUE(testsupport::waitUntil([] { return mainFrame() == nullptr; }, 3000)) << "a later ESC quits";
    releaseKey(WXK_ESCAPE);
}

// Keys typed into another window of the program (a dialog, while the main window is still the
// top window) are that window's: ESC does not quit and no machine key is pressed.
TEST(Escape, InADialogDoesNotQuit)
{
    wxDialog* dialog = new wxDialog(mainFrame(), wxID_ANY, "A dialog");
    wxTextCtrl* text = new wxTextCtrl(dialog, wxID_ANY);
    dialog->Show();
    ASSERT_EQ(wxTheApp->GetTopWindow(), mainFrame());
    focusWindow(dialog, text);
    tapKey(WXK_NUMPAD7);
    EXPECT_FALSE(machineKey(1));
    keyDown(WXK_ESCAPE);
    releaseKey(WXK_ESCAPE);
    testsupport::pumpEvents(100);
    ASSERT_NE(mainFrame(), nullptr);
    EXPECT_FALSE(mainFrame()->isClosing());
    dialog->Destroy();
}

// In full screen ESC gives the window back; only the next ESC quits.
TEST(Escape, LeavesFullScreenBeforeItQuits)
{
    focusCanvas();
    ctrlTap('F');
    ASSERT_TRUE(testsupport::waitUntil([] { return mainFrame()->IsFullScreen(); }, 3000));
    focusCanvas();
    tapKey(WXK_ESCAPE);
    EXPECT_TRUE(testsupport::waitUntil([] { return !mainFrame()->IsFullScreen(); }, 3000));
    ASSERT_NE(mainFrame(), nullptr);
    EXPECT_FALSE(mainFrame()->isClosing());
    EXPECT_FALSE(config()->getFullScreen());

    focusCanvas();
    keyDown(WXK_ESCAPE);
    EXPECT_TRUE(testsupport::waitUntil([] { return mainFrame() == nullptr; }, 3000));
    releaseKey(WXK_ESCAPE);
}

// ESC quits; with CTRL held it does nothing.
TEST(Escape, QuitsUnlessControlIsHeld)
{
    focusCanvas();
    ctrlTap(WXK_ESCAPE);
    testsupport::pumpEvents(200);
    ASSERT_NE(mainFrame(), nullptr);
    EXPECT_FALSE(mainFrame()->isClosing());

    keyDown(WXK_ESCAPE);
    EXPECT_TRUE(testsupport::waitUntil([] { return mainFrame() == nullptr; }, 3000));
    releaseKey(WXK_ESCAPE);
}

} // namespace

namespace {

// The open dialog offers every kind of program file the emulator runs.
TEST(OpenDialog, OffersEveryProgramFileType)
{
    focusCanvas();
    ModalCloser closer;
    ctrlTap('O');
    ASSERT_TRUE(testsupport::waitUntil([&] { return !closer.wildcards.empty(); }, 3000));
    // The first filter: "description|patterns".
    const wxString patterns = closer.wildcards[0].AfterFirst('|').BeforeFirst('|');
    for (const char* pattern : {"*.ch8", "*.sc8", "*.mc8", "*.xo8"})
        EXPECT_TRUE(patterns.Contains(pattern)) << pattern << " in " << patterns;
}

// F1 opens the About box, once.
TEST(F1, OpensTheAboutBox)
{
    AnsweredMessages messages;
    focusCanvas();
    tapKey(WXK_F1);
    EXPECT_TRUE(testsupport::waitUntil([&] { return messages.shown("Mega/Super/HiRes/Chip-8 Emulator"); }, 3000));
    // A second box would come from the menu's accelerator, right after the first.
    testsupport::pumpEvents(200);
    EXPECT_EQ(messages.all().size(), 1u);
}

} // namespace
