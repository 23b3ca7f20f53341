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

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace brixo {

namespace {

constexpr int KEY_COUNT = BrixoConfig::KEY_COUNT;

// Whether a binding is matched by a key event: the event's own code, or the keypad digit that
// a keypad key reports under its navigation name while NumLock is off.
bool bindingMatches(const Binding& binding, int code, int keypadCode)
{
    return binding.isHostKey() && (binding.hostKeyCode() == code || binding.hostKeyCode() == keypadCode);
}

// Events taken from SDL in one controller step at the most: what a pad sends in a frame,
// without keeping the window busy when something floods the queue.
constexpr int kEventsPerStep = 64;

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
    for (int n = 0; n < KEY_COUNT; ++n) {
        const unsigned char key = static_cast<unsigned char>(n);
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
    return bindingMatches(config->getKey(key), code, keypadCode) ||
           bindingMatches(config->getSecondKey(key), code, keypadCode);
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
    // The test is no state of the ROM it replaces: the ROM is closed first (kept where it was, as
    // any ROM replaced by another), so that no quick state, slot or resume state of the ROM is
    // written with the test's memory. The close ends a GIF, with its notice.
    const bool paused = isPaused();
    if (session->hasRomOpen())
        CloseRom();
    {
        const PauseGuard pause(*this);
        session->runKeypadTest();
    }
    if (paused && !isPaused())
        SetPause(true); // the close ran the logo
    stopGifRecording(); // another program: a GIF of the logo ends too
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
// input or the open ROM has key roles, and the machine is not paused: the SDL events waiting
// (a bounded number), after each of which every controller-bound machine key shows whether its
// input is active and the pads' controls press or release the ROM's key roles. A controller
// plugged in or pulled out reopens both controllers with nothing held, so every controller-bound
// key and role is released then; otherwise a key held through a controller that is gone would
// stay pressed.
void BrixoFrame::pollControllers()
{
    if (!session->hasMachine())
        return;
    Joysticks& pads = joysticks();
    pads.initJoysticks();
    for (int taken = 0; taken < kEventsPerStep && Joysticks::hasPendingEvent(); ++taken) {
        Joystick* joystick = pads.updateJoyState();
        const bool deviceChanged = pads.IsDeviceEvent();
        if (!joystick && !deviceChanged)
            continue;
        if (deviceChanged || pads.IsControlEvent())
            updatePadRoles();
        if (!deviceChanged && !pads.IsMoveEvent() && !pads.IsButtonEvent())
            continue;
        // A controller's event tells about that controller only: keys bound to the other one
        // keep their state.
        const int controller = joystick ? joystick->getMyNum() : -1;
        const BrixoConfig* config = &settings();
        for (int n = 0; n < KEY_COUNT; ++n) {
            const unsigned char key = static_cast<unsigned char>(n);
            bool concerned = false;
            bool active = false;
            for (const Binding& binding : {config->getKey(key), config->getSecondKey(key)}) {
                if (!binding.isPad() || (!deviceChanged && binding.pad() != controller))
                    continue;
                concerned = true;
                active = active || Joysticks::isActive(joystick, binding);
            }
            // Only a change of the controller's own state reaches the machine key, so that a
            // controller event never releases what the keyboard holds.
            if (concerned && active != controllerHeld[n]) {
                controllerHeld[n] = active;
                setMachineKey(key, active);
            }
        }
    }
}

void BrixoFrame::updatePadRoles()
{
    const std::vector<Binding> bound = userBindings();
    auto userBound = [&bound](const Binding& input) {
        return !input.isNone() && std::find(bound.begin(), bound.end(), input) != bound.end();
    };
    std::map<std::string, bool> held;
    const Joysticks& pads = joysticks();
    for (const Joystick* pad : {pads.getJoy1(), pads.getJoy2()}) {
        if (!pad || !pad->isGameController())
            continue;
        for (int c = 0; c < PadControlCount; ++c) {
            const PadControl control = static_cast<PadControl>(c);
            if (pad->isControlHeld(control) && !userBound(pad->inputOf(control)))
                held[roleOfPadControl(control)] = true;
        }
    }
    // Only a change reaches the machine, as with the keys bound to controller inputs.
    for (const std::string& role : padRoles()) {
        bool& was = padRoleHeld[role];
        if (held[role] != was) {
            was = held[role];
            session->press(KeyInput::keyRole(role), was);
        }
    }
}

std::vector<Binding> BrixoFrame::userBindings() const
{
    std::vector<Binding> bound;
    const BrixoConfig* config = &settings();
    for (unsigned char n = 0; n < BrixoConfig::KEY_COUNT; ++n) {
        bound.push_back(config->getKey(n));
        bound.push_back(config->getSecondKey(n));
    }
    return bound;
}

} // namespace brixo
