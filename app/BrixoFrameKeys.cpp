// Keyboard and controller input of the main window: machine keys, the keys of the command
// table, and the controller step of the presentation timer. OnKeyDown and OnKeyUp are called by
// BrixoApp::FilterEvent for every key event while this window is the top window.
#include "app/BrixoFrame.h"
#include "app/PauseGuard.h"

#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"
#include "input/InputDialog.h"
#include "input/Joysticks.h"

#include <wx/time.h>
#include <wx/utils.h>

namespace {

constexpr int KEY_COUNT = BrixoConfig::KEY_COUNT;

// Whether a binding is matched by a key event: the event's own code, or the keypad digit that
// a keypad key reports under its navigation name while NumLock is off.
bool bindingMatches(int binding, int code, int keypadCode)
{
    return binding == code || binding == keypadCode;
}

bool controlHeld()
{
    return wxGetKeyState(WXK_CONTROL);
}

} // namespace

void BrixoFrame::OnKeyDown(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (controlHeld()) {
        runCommandKey(KeyChord{wxMOD_CONTROL, code});
        return;
    }
    if (stateKey(code, true) || runDebuggerKey(code))
        return;
    const int keypadCode = numpadKeyAsDigit(code);
    BrixoConfig* config = &settings();
    int* keys = config->getKeys();
    for (int n = 0; n < KEY_COUNT; ++n) {
        const unsigned char key = static_cast<unsigned char>(n);
        // A letter read back from the store is the lower-case code; key events report the
        // upper-case one. The change stays in the profile.
        if (keys[n] >= 'a' && keys[n] <= 'z')
            keys[n] -= 32;
        if (hostBindingMatches(key, code, keypadCode))
            setMachineKey(key, true);
    }
    pressRoleKey(code, true);
    // ESC is the window's own; closing a menu with it is not. The toolkit may close the
    // menu on the key press and then hand the same press to the window.
    const bool menuJustClosed = wxGetLocalTimeMillis() - menuClosedAt < 150;
    if (code == WXK_ESCAPE && (openMenus > 0 || menuJustClosed || stopReplayKey()))
        return;
    runCommandKey(KeyChord{wxMOD_NONE, code});
}

bool BrixoFrame::runCommandKey(const KeyChord& key)
{
    const Command* command = commands().findByKey(key);
    if (!command)
        return false;
    // A check item's mark turns over, as choosing the item in its menu turns it over.
    if (command->kind == CommandKind::Check && command->id != wxID_NONE && menuBar)
        menuBar->Check(command->id, !menuBar->IsChecked(command->id));
    command->run();
    return true;
}

// A release always releases, also while CTRL is held: a machine key let go during a
// shortcut would otherwise stay pressed.
void BrixoFrame::OnKeyUp(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    const int keypadCode = numpadKeyAsDigit(code);
    for (int n = 0; n < KEY_COUNT; ++n) {
        const unsigned char key = static_cast<unsigned char>(n);
        if (hostBindingMatches(key, code, keypadCode))
            setMachineKey(key, false);
    }
    pressRoleKey(code, false);
    stateKey(code, false);
}

bool BrixoFrame::hostBindingMatches(unsigned char key, int code, int keypadCode) const
{
    const BrixoConfig* config = &settings();
    const int first = config->getKey(key);
    const int second = config->getSecondKey(key);
    return (first >= 0 && bindingMatches(first, code, keypadCode)) ||
           (second > 0 && bindingMatches(second, code, keypadCode));
}

void BrixoFrame::onMenuOpenOrClose(wxMenuEvent& event)
{
    if (event.GetEventType() == wxEVT_MENU_OPEN) {
        ++openMenus;
    } else {
        if (openMenus > 0)
            --openMenus;
        menuClosedAt = wxGetLocalTimeMillis();
    }
    event.Skip();
}

void BrixoFrame::bindKeyHandlers()
{
    Bind(wxEVT_MENU_OPEN, &BrixoFrame::onMenuOpenOrClose, this);
    Bind(wxEVT_MENU_CLOSE, &BrixoFrame::onMenuOpenOrClose, this);
}

// CTRL+K: restart the machine, in its current type, with the built-in keypad test program.
void BrixoFrame::runKeypadTest()
{
    if (!session->hasMachine())
        return;
    {
        const PauseGuard pause(*this);
        session->runKeypadTest();
    }
    stopGifRecording(); // another program: the GIF ends, its message after the pause's
}

// CTRL with keypad + or -: the next or previous of the ten fixed speeds of the machine type.
void BrixoFrame::stepSpeed(int direction)
{
    if (!controlHeld() || !session->hasMachine())
        return;
    const PauseGuard pause(*this);
    // From the step of the speed shown, wrapping round at both ends.
    const int stored = session->speed().step;
    int step;
    if (direction > 0)
        step = stored >= 0 && stored < FREQ_MENU_COUNT - 1 ? stored + 1 : 0;
    else
        step = stored > 0 && stored < FREQ_MENU_COUNT ? stored - 1 : FREQ_MENU_COUNT - 1;
    updateFrequency(step);
}

// The controller step of the presentation timer, run while the loaded profile binds a controller
// input and the machine is not paused: at most one SDL event per call, after which every
// controller-bound machine key shows whether its input is active. A controller plugged in or
// pulled out reopens both controllers with nothing held, so every controller-bound key is
// released then; otherwise a key held through a controller that is gone would stay pressed.
void BrixoFrame::pollControllers()
{
    if (!session->hasMachine())
        return;
    Joysticks& pads = joysticks();
    pads.initJoysticks();
    Joystick* joystick = pads.updateJoyState();
    const bool deviceChanged = pads.IsDeviceEvent();
    if (!joystick && !deviceChanged)
        return;
    // A controller's event tells about that controller only: keys bound to the other one
    // keep their state.
    const int controller = joystick ? joystick->getMyNum() : -1;
    BrixoConfig* config = &settings();
    for (int n = 0; n < KEY_COUNT; ++n) {
        const unsigned char key = static_cast<unsigned char>(n);
        bool concerned = false;
        bool active = false;
        for (int code : {config->getKey(key), config->getSecondKey(key)}) {
            if (code >= 0 || (!deviceChanged && Joysticks::controllerOfCode(code) != controller))
                continue;
            concerned = true;
            active = active || (joystick && pads.checkCodeFromJoystick(joystick, code));
        }
        // Only a change of the controller's own state reaches the machine key, so that a
        // controller event never releases what the keyboard holds.
        if (concerned && active != controllerHeld[n]) {
            controllerHeld[n] = active;
            setMachineKey(key, active);
        }
    }
}
