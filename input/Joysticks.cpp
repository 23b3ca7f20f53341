#include "input/Joysticks.h"

#include "config/ControllerCodes.h"

#include <wx/crt.h>

#include <cstdint>
#include <cstdlib>

namespace {

// Negative and positive direction of the axes 0..3.
const Joystick::EJoystickDirections kAxisDirections[4][2] = {
    {Joystick::DIR_LEFT, Joystick::DIR_RIGHT},
    {Joystick::DIR_UP, Joystick::DIR_DOWN},
    {Joystick::DIR_R_LEFT, Joystick::DIR_R_RIGHT},
    {Joystick::DIR_R_UP, Joystick::DIR_R_DOWN},
};

constexpr int kButtonBase = ControllerButtonBase;

void splitCode(int code, int& n, int& local)
{
    splitControllerCode(code, n, local);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Joystick

Joystick::Joystick(int num)
    : myNum(num), opened(false), direction(DIR_NONE), persistantDirection(DIR_NONE), button(-1),
      persistantButton(-1), deadZone(8000), directionAxis(-1), moveHadDirection(false), handle(SDL_JoystickOpen(num)), instanceId(-1)
{
    opened = handle != nullptr;
    if (handle) instanceId = SDL_JoystickInstanceID(handle);
}

Joystick::~Joystick() = default;

void Joystick::close()
{
    if (opened && handle) SDL_JoystickClose(handle);
    handle = nullptr;
    opened = false;
    instanceId = -1;
}

bool Joystick::isEventOf(SDL_JoystickID which) const
{
    // SDL names the source of an event by the device's instance id, which is no longer the
    // device index once a controller has been unplugged and plugged back in.
    if (handle) return which == instanceId;
    return which == myNum;
}

void Joystick::setDirection(int32_t dir)
{
    direction = dir;
    if (dir != DIR_NONE) persistantDirection = dir;
}

void Joystick::updateDirections(SDL_Event& event)
{
    if (event.type == SDL_JOYAXISMOTION) {
        if (!isEventOf(event.jaxis.which)) return;
        const int axis = event.jaxis.axis;
        moveHadDirection = false;
        if (axis < 0 || axis > 3) return;
        const int value = event.jaxis.value;
        moveHadDirection = value <= -deadZone || value >= deadZone;
        if (moveHadDirection) {
            setDirection(kAxisDirections[axis][value < 0 ? 0 : 1]);
            directionAxis = axis;
        } else if (directionAxis == axis) {
            // Back in the dead zone: the direction of this axis is let go. A small movement of
            // another axis leaves the current direction as it is.
            direction = DIR_NONE;
            directionAxis = -1;
        }
    } else if (event.type == SDL_JOYHATMOTION) {
        if (!isEventOf(event.jhat.which)) return;
        moveHadDirection = true;
        switch (event.jhat.value) {
        case SDL_HAT_CENTERED:
            direction = DIR_NONE;
            moveHadDirection = false;
            break;
        case SDL_HAT_UP: setDirection(DIR_H_UP); break;
        case SDL_HAT_RIGHT: setDirection(DIR_H_RIGHT); break;
        case SDL_HAT_DOWN: setDirection(DIR_H_DOWN); break;
        case SDL_HAT_LEFT: setDirection(DIR_H_LEFT); break;
        default: moveHadDirection = false; break; // diagonals change nothing
        }
        if (moveHadDirection || direction == DIR_NONE) directionAxis = -1;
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

wxString Joystick::getDirectionStr() const
{
    return getDirectionStrFromCode(static_cast<EJoystickDirections>(direction));
}

wxString Joystick::getPersistantDirectionStr() const
{
    return getDirectionStrFromCode(static_cast<EJoystickDirections>(persistantDirection));
}

wxString Joystick::getButtonStr() const
{
    return button == -1 ? wxString() : wxString::Format("BTN_%d", button);
}

wxString Joystick::getPersistantButtonStr() const
{
    return persistantButton == -1 ? wxString() : wxString::Format("BTN_%d", persistantButton);
}

wxString Joystick::getDirectionStrFromCode(EJoystickDirections dir)
{
    return controllerDirectionText(dir);
}

Joystick::EJoystickDirections Joystick::getDirectionFromStr(const wxString& text)
{
    return static_cast<EJoystickDirections>(controllerDirectionOfText(text));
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

Joystick* Joysticks::updateJoyState()
{
    SDL_Event event;
    deviceEvent = false;
    if (!SDL_PollEvent(&event)) return nullptr;
    moveEvent = false;
    buttonEvent = false;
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
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
        close();
        initJoysticks();
        deviceEvent = true;
        return nullptr;
    default:
        return nullptr;
    }
}

int Joysticks::getCodeFromJoystick(Joystick* j, bool persistent) const
{
    if (!j) return -1;
    int local;
    if (moveEvent)
        local = persistent ? j->getPersistantDirection() : j->getDirection();
    else if (buttonEvent)
        local = kButtonBase - (persistent ? j->getPersistantButton() : j->getButton());
    else
        return -1;
    return local - 100 * j->getMyNum();
}

bool Joysticks::checkCodeFromJoystick(Joystick* j, int code) const
{
    if (!j) return false;
    int n, local;
    splitCode(code, n, local);
    if (j->getMyNum() != n) return false;
    if (local <= kButtonBase) return j->getButton() == std::abs(local - kButtonBase);
    if (local < 0) return j->getDirection() == local;
    return false;
}

wxString Joysticks::getStringFromCode(int code)
{
    return controllerCodeText(code);
}

bool Joysticks::readCodeFromString(const wxString& text, int& code)
{
    return readControllerCode(text, code);
}

int Joysticks::getCodeFromString(const wxString& text)
{
    int code;
    return readCodeFromString(text, code) ? code : -1;
}

int Joysticks::controllerOfCode(int code)
{
    int n, local;
    splitCode(code, n, local);
    return n;
}
