#include "InputTestSupport.h"

#include "app/BrixoApp.h"
#include "config/UserMessage.h"
#include "display/Chip8GL.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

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
    const std::string command = "xdotool search --sync --onlyvisible --pid " + std::to_string(getpid()) +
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

// Counts the key events the toolkit hands to its handlers, in this process.
class KeyEventCounter : public wxEventFilter {
public:
    KeyEventCounter() { wxEvtHandler::AddFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP)
            ++seen;
        return Event_Skip;
    }
    unsigned long seen = 0;
};

unsigned long keyEventsSeen()
{
    // Registered once and left registered: the toolkit keeps the pointer until it ends.
    static KeyEventCounter* counter = new KeyEventCounter;
    return counter->seen;
}

} // namespace

static void key(int wxKeyCode, bool down)
{
    const unsigned long before = keyEventsSeen();
    wxUIActionSimulator sim;
    const bool sent = down ? sim.KeyDown(wxKeyCode) : sim.KeyUp(wxKeyCode);
    EXPECT_TRUE(sent) << "key " << wxKeyCode;
    // Until the application has handled it: the handlers read the keyboard state of the X
    // server (CTRL held or not), which the next simulated key changes. On a busy machine a
    // fixed pause is not always enough.
    testsupport::waitUntil([&] { return keyEventsSeen() != before; }, 2000);
    testsupport::pumpEvents(30);
}

void keyDown(int wxKeyCode) { key(wxKeyCode, true); }
void keyUp(int wxKeyCode) { key(wxKeyCode, false); }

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

void setNumLock(bool on)
{
    if (wxGetKeyState(WXK_NUMLOCK) != on) {
        const unsigned long before = keyEventsSeen();
        EXPECT_EQ(std::system("xdotool key Num_Lock"), 0);
        // The lock key's own press and release reach the focused window: let them be handled
        // first, so that waiting for the next simulated key is not ended by them.
        testsupport::waitUntil([&] { return keyEventsSeen() >= before + 2; }, 1000);
    }
    EXPECT_TRUE(testsupport::waitUntil([&] { return wxGetKeyState(WXK_NUMLOCK) == on; }, 2000))
        << "NumLock did not turn " << (on ? "on" : "off");
    testsupport::pumpEvents(30);
}

bool machineKey(int n)
{
    Chip8* machine = mainFrame()->getMachine();
    return machine && machine->getKey(static_cast<unsigned char>(n));
}

bool waitMachineKey(int n, bool pressed, int timeoutMs)
{
    return testsupport::waitUntil([&] { return machineKey(n) == pressed; }, timeoutMs);
}

UserMessages::UserMessages()
{
    setUserMessageHandler([this](const wxString& text, const wxString& caption, long style) {
        messages.push_back({text, caption, style});
        auto it = answers.find(caption);
        return it != answers.end() ? it->second : static_cast<int>(wxOK);
    });
}

UserMessages::~UserMessages()
{
    setUserMessageHandler(nullptr);
}

bool UserMessages::shown(const wxString& caption) const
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
