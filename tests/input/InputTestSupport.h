#pragma once
// Helpers for the input tests: the running main window, real key events through the X server,
// answers to the user messages, and an SDL virtual joystick.
#include "WxTestSupport.h"
#include "app/BrixoApp.h"
#include "app/BrixoFrame.h"

#include <SDL.h>
#include <wx/string.h>
#include <wx/toplevel.h>

#include <functional>
#include <map>
#include <vector>

using namespace brixo;

namespace inputtest {

// The main window made by the application object at start-up.
BrixoFrame* mainFrame();

// Raises `window`, gives `focusChild` the toolkit's focus and the window the X input focus.
void focusWindow(wxTopLevelWindow* window, wxWindow* focusChild);
// The main window with its canvas focused, ready for key events.
void focusCanvas();

// Real key events (XTest), each waited for until the application has handled that very key
// (a failure when it does not arrive).
void keyDown(int wxKeyCode);
void keyUp(int wxKeyCode);
void tapKey(int wxKeyCode);
// The release of a key whose press ended the program or its window: not waited for.
void releaseKey(int wxKeyCode);
// The key with CTRL held around it; CTRL is pressed and released as separate events.
void ctrlTap(int wxKeyCode);

// Puts NumLock in the given state (toggling the lock key if needed, in the focused window:
// focus the canvas first).
void setNumLock(bool on);

// Waits until machine key `n` of the main window's machine has the state `pressed`.
bool waitMachineKey(int n, bool pressed, int timeoutMs = 2000);
bool machineKey(int n);

// Collects every user message and answers it: by caption from `answers`, else wxOK.
class AnsweredMessages {
public:
    struct Message {
        wxString text;
        wxString caption;
        long style;
    };
    AnsweredMessages();
    ~AnsweredMessages();
    void answer(const wxString& caption, int result) { answers[caption] = result; }
    bool shown(const wxString& caption) const;
    const std::vector<Message>& all() const { return messages; }
    void clear() { messages.clear(); }

private:
    std::map<wxString, int> answers;
    std::vector<Message> messages;
};

// An SDL virtual joystick with 4 axes, 8 buttons and a hat, attached for the test's lifetime.
class VirtualJoystick {
public:
    VirtualJoystick();
    ~VirtualJoystick();
    bool ok() const { return handle != nullptr; }
    void setAxis(int axis, Sint16 value);
    void setButton(int button, bool down);

private:
    int deviceIndex = -1;
    SDL_Joystick* handle = nullptr;
};

} // namespace inputtest
