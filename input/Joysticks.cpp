#include "input/Joysticks.h"

#include <wx/crt.h>

#include <cstdint>

namespace brixo {

static_assert(Binding::HatUp == SDL_HAT_UP && Binding::HatRight == SDL_HAT_RIGHT && Binding::HatDown == SDL_HAT_DOWN &&
                  Binding::HatLeft == SDL_HAT_LEFT,
              "hat directions are SDL's");

namespace {

// The buttons of a game controller that are pad controls.
struct ControlButton {
    SDL_GameControllerButton button;
    PadControl control;
};
const ControlButton kControlButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadControl::DPadUp},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadControl::DPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadControl::DPadLeft},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadControl::DPadRight},
    {SDL_CONTROLLER_BUTTON_A, PadControl::A},                  {SDL_CONTROLLER_BUTTON_B, PadControl::B},
};

// The left stick's axes: the control of each side, and whether it is the positive one.
struct StickSide {
    SDL_GameControllerAxis axis;
    bool positive;
    PadControl control;
};
const StickSide kStickSides[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, false, PadControl::StickLeft}, {SDL_CONTROLLER_AXIS_LEFTX, true, PadControl::StickRight},
    {SDL_CONTROLLER_AXIS_LEFTY, false, PadControl::StickUp},   {SDL_CONTROLLER_AXIS_LEFTY, true, PadControl::StickDown},
};

// The binding of the joystick input that a mapping puts under a control; `positive` is the
// side of an axis (a D-pad on an axis takes up and left as its negative side).
Binding bindingOf(int pad, const SDL_GameControllerButtonBind& bind, bool positive)
{
    switch (bind.bindType) {
    case SDL_CONTROLLER_BINDTYPE_BUTTON: return Binding::padButton(pad, bind.value.button);
    case SDL_CONTROLLER_BINDTYPE_AXIS: return Binding::padAxis(pad, bind.value.axis, positive);
    case SDL_CONTROLLER_BINDTYPE_HAT: return Binding::padHat(pad, bind.value.hat.hat_mask);
    default: return Binding();
    }
}

} // namespace

// ---------------------------------------------------------------------------------------
// Joystick

Joystick::Joystick(int num)
    : myNum(num), opened(false), button(-1), persistantButton(-1), directionAxis(-1), moveHadDirection(false),
      handle(SDL_JoystickOpen(num)), instanceId(-1)
{
    opened = handle != nullptr;
    if (handle) {
        instanceId = SDL_JoystickInstanceID(handle);
        if (SDL_IsGameController(num))
            pad = SDL_GameControllerOpen(num);
    }
}

Joystick::~Joystick() = default;

void Joystick::close()
{
    if (pad) SDL_GameControllerClose(pad);
    pad = nullptr;
    if (opened && handle) SDL_JoystickClose(handle);
    handle = nullptr;
    opened = false;
    instanceId = -1;
    heldControls = 0;
}

bool Joystick::isEventOf(SDL_JoystickID which) const
{
    // SDL names the source of an event by the device's instance id, which is no longer the
    // device index once a controller has been unplugged and plugged back in.
    if (handle) return which == instanceId;
    return which == myNum;
}

void Joystick::setDirection(const Binding& dir)
{
    direction = dir;
    if (!dir.isNone()) persistantDirection = dir;
}

void Joystick::updateDirections(SDL_Event& event)
{
    if (event.type == SDL_JOYAXISMOTION) {
        if (!isEventOf(event.jaxis.which)) return;
        const int axis = event.jaxis.axis;
        moveHadDirection = false;
        if (axis < 0 || axis >= Binding::AxisCount) return;
        const int value = event.jaxis.value;
        moveHadDirection = value <= -DeadZone || value >= DeadZone;
        if (moveHadDirection) {
            setDirection(Binding::padAxis(myNum, axis, value > 0));
            directionAxis = axis;
        } else if (directionAxis == axis) {
            // Back in the dead zone: the direction of this axis is let go. A small movement of
            // another axis leaves the current direction as it is.
            direction = Binding();
            directionAxis = -1;
        }
    } else if (event.type == SDL_JOYHATMOTION) {
        if (!isEventOf(event.jhat.which)) return;
        const Binding hat = Binding::padHat(myNum, event.jhat.value);
        moveHadDirection = !hat.isNone();
        if (moveHadDirection)
            setDirection(hat);
        else if (event.jhat.value == SDL_HAT_CENTERED)
            direction = Binding();
        // diagonals change nothing
        if (moveHadDirection || direction.isNone()) directionAxis = -1;
    }
}

void Joystick::updateButton(SDL_Event& event)
{
    // Only one button is current at a time: a button event of this controller clears it
    // first. Events of another controller leave it alone, so that a button held here stays
    // held while the other controller is used.
    if (event.type != SDL_JOYBUTTONDOWN && event.type != SDL_JOYBUTTONUP) return;
    if (!isEventOf(event.jbutton.which)) return;
    button = -1;
    if (event.type == SDL_JOYBUTTONDOWN) {
        button = event.jbutton.button;
        persistantButton = button;
    }
}

void Joystick::setControl(PadControl control, bool held)
{
    const uint16_t bit = uint16_t(1u << int(control));
    heldControls = held ? uint16_t(heldControls | bit) : uint16_t(heldControls & ~bit);
}

void Joystick::updateControls(SDL_Event& event)
{
    if (event.type == SDL_CONTROLLERBUTTONDOWN || event.type == SDL_CONTROLLERBUTTONUP) {
        if (!isEventOf(event.cbutton.which)) return;
        for (const ControlButton& c : kControlButtons)
            if (event.cbutton.button == c.button) setControl(c.control, event.type == SDL_CONTROLLERBUTTONDOWN);
    } else if (event.type == SDL_CONTROLLERAXISMOTION) {
        if (!isEventOf(event.caxis.which)) return;
        const int value = event.caxis.value;
        for (const StickSide& side : kStickSides)
            if (event.caxis.axis == side.axis) setControl(side.control, side.positive ? value >= DeadZone : value <= -DeadZone);
    }
}

Binding Joystick::inputOf(PadControl control) const
{
    if (!pad) return Binding();
    for (const ControlButton& c : kControlButtons) {
        if (c.control == control) {
            const bool positive = control == PadControl::DPadDown || control == PadControl::DPadRight;
            return bindingOf(myNum, SDL_GameControllerGetBindForButton(pad, c.button), positive);
        }
    }
    for (const StickSide& side : kStickSides)
        if (side.control == control) return bindingOf(myNum, SDL_GameControllerGetBindForAxis(pad, side.axis), side.positive);
    return Binding();
}

wxString Joystick::toString() const
{
    if (!opened) return wxString::Format("Joystick %d not detected", myNum);
    const char* name = SDL_JoystickName(handle);
    return wxString::Format("Joystick %d: %s (%d buttons / %d axes / %d balls / %d hats)", myNum,
                            wxString::FromUTF8(name ? name : ""),
                            SDL_JoystickNumButtons(handle), SDL_JoystickNumAxes(handle),
                            SDL_JoystickNumBalls(handle), SDL_JoystickNumHats(handle));
}

// ---------------------------------------------------------------------------------------
// Joysticks

Joysticks::Joysticks()
    : moveEvent(false), buttonEvent(false), deviceEvent(false), joy1(nullptr), joy2(nullptr)
{
}

Joysticks::~Joysticks()
{
    // Once SDL's joysticks have stopped the handles are gone already; only release our objects then.
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) {
        close();
    } else {
        delete joy1;
        delete joy2;
        joy1 = joy2 = nullptr;
    }
}

bool Joysticks::HasJoysticks() { return SDL_NumJoysticks() > 0; }
bool Joysticks::HasJoy1() { return SDL_NumJoysticks() > 0; }
bool Joysticks::HasJoy2() { return SDL_NumJoysticks() > 1; }

bool Joysticks::start(SdlSubsystems& sdl)
{
    return sdl.startJoysticks();
}

void Joysticks::initJoysticks()
{
    if (HasJoy1() && !joy1) joy1 = new Joystick(0);
    if (HasJoy2() && !joy2) joy2 = new Joystick(1);
}

void Joysticks::close()
{
    for (Joystick** j : {&joy1, &joy2}) {
        if (*j) {
            (*j)->close();
            delete *j;
            *j = nullptr;
        }
    }
}

Joystick* Joysticks::ownerOf(SDL_JoystickID which) const
{
    if (joy1 && joy1->isEventOf(which)) return joy1;
    if (joy2 && joy2->isEventOf(which)) return joy2;
    return nullptr;
}

bool Joysticks::hasPendingEvent()
{
    return SDL_PollEvent(nullptr) != 0;
}

Joystick* Joysticks::updateJoyState()
{
    SDL_Event event;
    deviceEvent = false;
    if (!SDL_PollEvent(&event)) return nullptr;
    moveEvent = false;
    buttonEvent = false;
    controlEvent = false;
    switch (event.type) {
    case SDL_JOYAXISMOTION:
    case SDL_JOYHATMOTION:
        if (HasJoy1() && joy1) joy1->updateDirections(event);
        if (HasJoy2() && joy2) joy2->updateDirections(event);
        moveEvent = true;
        return ownerOf(event.type == SDL_JOYAXISMOTION ? event.jaxis.which : event.jhat.which);
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (HasJoy1() && joy1) joy1->updateButton(event);
        if (HasJoy2() && joy2) joy2->updateButton(event);
        buttonEvent = true;
        return ownerOf(event.jbutton.which);
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        for (Joystick* j : {joy1, joy2})
            if (j) j->updateControls(event);
        controlEvent = true;
        return ownerOf(event.type == SDL_CONTROLLERAXISMOTION ? event.caxis.which : event.cbutton.which);
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
        // A game controller's own added and removed events follow these and need nothing more.
        close();
        initJoysticks();
        deviceEvent = true;
        return nullptr;
    default:
        return nullptr;
    }
}

Binding Joysticks::lastInput(const Joystick* j, bool persistent) const
{
    if (!j) return Binding();
    if (moveEvent) return persistent ? j->getPersistantDirection() : j->getDirection();
    if (buttonEvent) return Binding::padButton(j->getMyNum(), persistent ? j->getPersistantButton() : j->getButton());
    return Binding();
}

bool Joysticks::isActive(const Joystick* j, const Binding& binding)
{
    if (!j || binding.pad() != j->getMyNum()) return false;
    if (binding.kind() == Binding::Kind::PadButton) return j->getButton() == binding.button();
    return !binding.isNone() && j->getDirection() == binding;
}

} // namespace brixo
