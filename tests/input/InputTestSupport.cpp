#include "InputTestSupport.h"
#include "FrameTestSupport.h"

#include "app/BrixoApp.h"
#include "config/UserMessage.h"
#include "display/Chip8GL.h"
#include "input/InputDialog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace brixo;

namespace inputtest {

BrixoFrame* mainFrame()
{
    return static_cast<BrixoApp*>(wxTheApp)->getMainFrame();
}

// The title as an anchored extended regular expression, for xdotool's window search.
static std::string titlePattern(const wxString& title)
{
    std::string pattern = "^";
    for (char c : title.ToStdString()) {
        if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

void focusWindow(wxTopLevelWindow* window, wxWindow* focusChild)
{
    testsupport::waitUntil([&] { return window->IsShownOnScreen(); }, 3000);
    window->Raise();
    if (focusChild)
        focusChild->SetFocus();
    testsupport::pumpEvents(30);
    // The X input focus goes to this process's visible window of that title.
    const std::string command = "xdotool search --sync --all --onlyvisible --pid " + std::to_string(getpid()) +
                                " --name '" + titlePattern(window->GetTitle()) + "' windowfocus --sync";
    // The search walks every window of the display, and one that another test process closes
    // meanwhile ends it with BadWindow: try again.
    bool focused = false;
    for (int attempt = 0; attempt < 3 && !focused; ++attempt)
        focused = std::system(command.c_str()) == 0;
    if (!focused)
        ADD_FAILURE() << "could not give the X input focus: " << command;
    testsupport::waitUntil([&] { return !focusChild || wxWindow::FindFocus() == focusChild; }, 2000);
    testsupport::pumpEvents(50);
}

void focusCanvas()
{
    BrixoFrame* frame = mainFrame();
    focusWindow(frame, frame->getCanvas());
}

namespace {

struct SeenKey {
    bool down;
    int code;
};

// Records the key events the toolkit hands to its handlers, in this process.
class KeyEventRecorder : public wxEventFilter {
public:
    KeyEventRecorder() { wxEvtHandler::AddFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        // A dialog takes some keys (ESC, Return) from the hook event and never sees their key-down.
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP || type == wxEVT_CHAR_HOOK)
            seen.push_back({type != wxEVT_KEY_UP, static_cast<wxKeyEvent&>(event).GetKeyCode()});
        return Event_Skip;
    }
    std::vector<SeenKey> seen;
};

KeyEventRecorder& recorder()
{
    // Registered once and left registered: the toolkit keeps the pointer until it ends.
    static KeyEventRecorder* keys = new KeyEventRecorder;
    return *keys;
}

// Waits until a press or release of `wxKeyCode` arrives after the first `from` events. A key of
// the numeric keypad may arrive under its navigation name (NumLock off).
bool waitKeyEvent(size_t from, int wxKeyCode, bool down, int timeoutMs)
{
    const int wanted = numpadKeyAsDigit(wxKeyCode);
    return testsupport::waitUntil(
        [&] {
            const std::vector<SeenKey>& seen = recorder().seen;
            for (size_t i = from; i < seen.size(); ++i) {
                if (seen[i].down == down && numpadKeyAsDigit(seen[i].code) == wanted)
                    return true;
            }
            return false;
        },
        timeoutMs);
}

} // namespace

static void key(int wxKeyCode, bool down)
{
    const size_t before = recorder().seen.size();
    wxUIActionSimulator sim;
    const bool sent = down ? sim.KeyDown(wxKeyCode) : sim.KeyUp(wxKeyCode);
    EXPECT_TRUE(sent) << "key " << wxKeyCode;
    // Until the application has handled this very key: the handlers read the keyboard state of
    // the X server (CTRL held or not), which the next simulated key changes.
    EXPECT_TRUE(waitKeyEvent(before, wxKeyCode, down, 3000))
        << "the " << (down ? "press" : "release") << " of key " << wxKeyCode << " did not arrive";
    testsupport::pumpEvents(10);
}

void keyDown(int wxKeyCode) { key(wxKeyCode, true); }
void keyUp(int wxKeyCode) { key(wxKeyCode, false); }

void releaseKey(int wxKeyCode)
{
    wxUIActionSimulator sim;
    EXPECT_TRUE(sim.KeyUp(wxKeyCode)) << "key " << wxKeyCode;
}

void tapKey(int wxKeyCode)
{
    keyDown(wxKeyCode);
    keyUp(wxKeyCode);
}

void ctrlTap(int wxKeyCode)
{
    keyDown(WXK_CONTROL);
    tapKey(wxKeyCode);
    keyUp(WXK_CONTROL);
}

// The lock key goes to the focused window like any other: its press and release are waited
// for, so that no later wait takes one of them for its own key.
void setNumLock(bool on)
{
    if (wxGetKeyState(WXK_NUMLOCK) != on) {
        const size_t before = recorder().seen.size();
        EXPECT_EQ(std::system("xdotool key Num_Lock"), 0);
        EXPECT_TRUE(waitKeyEvent(before, WXK_NUMLOCK, true, 3000)) << "the NumLock press did not arrive";
        EXPECT_TRUE(waitKeyEvent(before, WXK_NUMLOCK, false, 3000)) << "the NumLock release did not arrive";
    }
    EXPECT_TRUE(testsupport::waitUntil([&] { return wxGetKeyState(WXK_NUMLOCK) == on; }, 3000))
        << "NumLock did not turn " << (on ? "on" : "off");
}

bool machineKey(int n)
{
    return testsupport::readMachine(mainFrame(), [n](const testsupport::MachineView* m) {
        return m && m->getKey(static_cast<unsigned>(n));
    });
}

bool waitMachineKey(int n, bool pressed, int timeoutMs)
{
    return testsupport::waitUntil([&] { return machineKey(n) == pressed; }, timeoutMs);
}

AnsweredMessages::AnsweredMessages()
{
    static_cast<BrixoApp*>(wxTheApp)->getMessages().setHandler([this](const wxString& text, const wxString& caption, long style) {
        messages.push_back({text, caption, style});
        auto it = answers.find(caption);
        return it != answers.end() ? it->second : static_cast<int>(wxOK);
    });
}

AnsweredMessages::~AnsweredMessages()
{
    static_cast<BrixoApp*>(wxTheApp)->getMessages().setHandler(nullptr);
}

bool AnsweredMessages::shown(const wxString& caption) const
{
    for (const Message& m : messages) {
        if (m.caption == caption)
            return true;
    }
    return false;
}

VirtualJoystick::VirtualJoystick()
{
    deviceIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 4, 8, 1);
    if (deviceIndex >= 0)
        handle = SDL_JoystickOpen(deviceIndex);
    if (!handle)
        ADD_FAILURE() << "no virtual joystick: " << SDL_GetError();
}

VirtualJoystick::~VirtualJoystick()
{
    if (handle)
        SDL_JoystickClose(handle);
    if (deviceIndex >= 0)
        SDL_JoystickDetachVirtual(deviceIndex);
}

void VirtualJoystick::setAxis(int axis, Sint16 value)
{
    SDL_JoystickSetVirtualAxis(handle, axis, value);
}

void VirtualJoystick::setButton(int button, bool down)
{
    SDL_JoystickSetVirtualButton(handle, button, down ? SDL_PRESSED : SDL_RELEASED);
}

} // namespace inputtest
