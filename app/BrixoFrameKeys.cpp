// Keyboard and controller input of the main window: machine keys, the CTRL shortcuts, ESC, and
// the controller step of the idle handler. OnKeyDown and OnKeyUp are called by
// BrixoApp::FilterEvent for every key event while this window is the top window.
#include "app/BrixoFrame.h"

#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"
#include "input/InputDialog.h"
#include "input/Joysticks.h"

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
    if (!controlHeld()) {
        const int keypadCode = numpadKeyAsDigit(code);
        int* keys = BrixoConfig::getInstance()->getKeys();
        for (int n = 0; n < KEY_COUNT; ++n) {
            if (keys[n] < 0)
                continue;
            // A letter read back from the store is the lower-case code; key events report the
            // upper-case one. The change stays in the profile.
            if (keys[n] >= 'a' && keys[n] <= 'z')
                keys[n] -= 32;
            if (chip8 && bindingMatches(keys[n], code, keypadCode))
                chip8->setKey(static_cast<unsigned char>(n), true);
        }
        pressRoleKey(code, true);
        if (code == WXK_ESCAPE)
            exitApplication();
        return;
    }
    runShortcut(code);
}

void BrixoFrame::OnKeyUp(wxKeyEvent& event)
{
    if (controlHeld() || !chip8)
        return;
    const int code = event.GetKeyCode();
    const int keypadCode = numpadKeyAsDigit(code);
    BrixoConfig* config = BrixoConfig::getInstance();
    for (int n = 0; n < KEY_COUNT; ++n) {
        if (bindingMatches(config->getKey(static_cast<unsigned char>(n)), code, keypadCode))
            chip8->setKey(static_cast<unsigned char>(n), false);
    }
    pressRoleKey(code, false);
}

void BrixoFrame::runShortcut(int code)
{
    BrixoConfig* config = BrixoConfig::getInstance();
    switch (code) {
    case WXK_SPACE: SetPause(!paused); break;
    case 'A': SetSpeedAuto(!config->getSpeedAuto()); break;
    case 'C': CloseRom(); break;
    case 'F': SetFullScreenMode(!config->getFullScreen()); break;
    case 'H':
        if (glCanvas)
            SetDisplayHUD(!glCanvas->getDisplayHUD());
        break;
    case 'K': runKeypadTest(); break;
    case 'L': SetFiltered(!config->getFiltered()); break;
    case 'M': SetSound(!config->getSound()); break;
    case 'O': DoOpen(); break;
    case 'R': Reset(); break;
    case 'S': DoScreenshot(); break;
    case 'Y': SetSyncClock(!config->getSyncClock()); break;
    case WXK_NUMPAD_ADD: stepSpeed(+1); break;
    case WXK_NUMPAD_SUBTRACT: stepSpeed(-1); break;
    default: break;
    }
}

// CTRL+K: restart the machine, in its current type, with the built-in keypad test program.
void BrixoFrame::runKeypadTest()
{
    if (!chip8)
        return;
    const bool wasPaused = paused;
    DoPauseCPUThread();
    {
        auto lock = lockMachine();
        chip8->initialize(chip8->getType());
        chip8->loadKeypad();
    }
    if (!wasPaused)
        DoResumeCPUThread();
}

// CTRL with keypad + or -: the next or previous of the ten fixed speeds of the machine type.
void BrixoFrame::stepSpeed(int direction)
{
    if (!controlHeld() || !chip8)
        return;
    Chip8Types type;
    bool running;
    {
        auto lock = lockMachine();
        type = chip8->getType();
        running = chip8->isRunning();
    }
    if (!paused && running)
        SetPause(true);

    if (menuSpeedAuto)
        menuSpeedAuto->Check(false);
    frequency = 0;

    BrixoConfig* config = BrixoConfig::getInstance();
    int ratio = config->getFrequencyRatio(type);
    if (direction > 0)
        ratio = static_cast<unsigned>(ratio) < FREQ_MENU_COUNT - 1 ? ratio + 1 : 0;
    else
        ratio = ratio > 0 && ratio < FREQ_MENU_COUNT ? ratio - 1 : FREQ_MENU_COUNT - 1;
    config->setFrequencyRatio(type, ratio);
    updateFrequency(static_cast<int>(FREQ_MENU_INDEX[ratio]));

    if (paused)
        SetPause(false);
}

// The controller step of the idle handler, run while the loaded profile binds a controller
// input and the machine is not paused: at most one SDL event per call, after which every
// controller-bound machine key shows whether its input is active. A controller plugged in or
// pulled out reopens both controllers with nothing held, so every controller-bound key is
// released then; otherwise a key held through a controller that is gone would stay pressed.
void BrixoFrame::pollControllers()
{
    if (!chip8)
        return;
    Joysticks* joysticks = Joysticks::getInstance();
    joysticks->initJoysticks();
    Joystick* joystick = joysticks->updateJoyState();
    const bool deviceChanged = joysticks->IsDeviceEvent();
    if (!joystick && !deviceChanged)
        return;
    BrixoConfig* config = BrixoConfig::getInstance();
    for (int n = 0; n < KEY_COUNT; ++n) {
        const unsigned char key = static_cast<unsigned char>(n);
        if (!config->getKeyIsJoy(key))
            continue;
        const bool active = joystick && joysticks->checkCodeFromJoystick(joystick, config->getKey(key));
        chip8->setKey(key, active);
    }
}
