#pragma once
// Game controllers: up to two SDL joysticks standing in for keys of the machine's keypad.
//
// Every controller input has an integer code and a text form that key profiles store (see
// config/ControllerCodes.h).
#include "config/ControllerCodes.h"
#include "platform/SdlSubsystems.h"

#include <SDL.h>
#include <wx/string.h>

#include <cstdint>

class Joystick {
public:
    enum EJoystickDirections : int32_t {
        DIR_NONE = static_cast<int32_t>(ControllerDirection::None),
        DIR_LEFT = static_cast<int32_t>(ControllerDirection::Left),
        DIR_RIGHT = static_cast<int32_t>(ControllerDirection::Right),
        DIR_UP = static_cast<int32_t>(ControllerDirection::Up),
        DIR_DOWN = static_cast<int32_t>(ControllerDirection::Down),
        DIR_R_LEFT = static_cast<int32_t>(ControllerDirection::RightStickLeft),
        DIR_R_RIGHT = static_cast<int32_t>(ControllerDirection::RightStickRight),
        DIR_R_UP = static_cast<int32_t>(ControllerDirection::RightStickUp),
        DIR_R_DOWN = static_cast<int32_t>(ControllerDirection::RightStickDown),
        DIR_H_LEFT = static_cast<int32_t>(ControllerDirection::HatLeft),
        DIR_H_RIGHT = static_cast<int32_t>(ControllerDirection::HatRight),
        DIR_H_UP = static_cast<int32_t>(ControllerDirection::HatUp),
        DIR_H_DOWN = static_cast<int32_t>(ControllerDirection::HatDown)
    };

    // Opens SDL device index `num` as controller number `num`.
    explicit Joystick(int num);
    virtual ~Joystick();

    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;

    void close();

    // Apply one SDL event; events of another controller are ignored (a button event of
    // another controller still clears this controller's current button).
    void updateDirections(SDL_Event& event);
    void updateButton(SDL_Event& event);

    // Whether an event's joystick identifier names this controller: the SDL instance id of
    // the open device, or the controller number for a controller that could not be opened.
    bool isEventOf(SDL_JoystickID which) const;

    int getDirection() const { return direction; }
    int getPersistantDirection() const { return persistantDirection; }
    int getButton() const { return button; }
    // Whether the last axis or hat event of this controller gave a direction, that is left the
    // dead zone or pointed the hat somewhere.
    bool lastMoveHadDirection() const { return moveHadDirection; }
    int getPersistantButton() const { return persistantButton; }
    int getMyNum() const { return myNum; }
    bool isOpened() const { return opened; }

    wxString getDirectionStr() const;
    wxString getPersistantDirectionStr() const;
    wxString getButtonStr() const;
    wxString getPersistantButtonStr() const;

    static wxString getDirectionStrFromCode(EJoystickDirections dir);
    static EJoystickDirections getDirectionFromStr(const wxString& text);

    wxString toString() const;

private:
    void setDirection(int32_t dir);

    int32_t myNum;
    bool opened;
    int32_t direction;
    int32_t persistantDirection;
    int32_t button;
    int32_t persistantButton;
    int32_t deadZone;
    int32_t directionAxis; // the axis (0..3) whose direction is current; -1 for the hat or none
    bool moveHadDirection;
    SDL_Joystick* handle;
    SDL_JoystickID instanceId; // SDL's id of the open device, -1 when not open
};

class Joysticks {
public:
    Joysticks();
    virtual ~Joysticks();

    Joysticks(const Joysticks&) = delete;
    Joysticks& operator=(const Joysticks&) = delete;

    static bool HasJoysticks();
    static bool HasJoy1();
    static bool HasJoy2();

    bool IsMoveEvent() const { return moveEvent; }
    bool IsButtonEvent() const { return buttonEvent; }
    // Whether the last call of updateJoyState took a controller added or removed event: the
    // controllers were then reopened and report no direction and no button.
    bool IsDeviceEvent() const { return deviceEvent; }
    Joystick* getJoy1() const { return joy1; }
    Joystick* getJoy2() const { return joy2; }

    // Starts SDL's joystick subsystem through the program's owner of SDL, apart from the sound:
    // false (SDL's reason in sdl.error()) when it cannot run.
    bool start(SdlSubsystems& sdl);
    // Opens the controllers that are present and not yet open.
    void initJoysticks();
    // Closes and deletes both controllers.
    void close();
    // Takes at most one SDL event and applies it; returns the controller it concerned.
    Joystick* updateJoyState();

    int getCodeFromJoystick(Joystick* j, bool persistent) const;
    bool checkCodeFromJoystick(Joystick* j, int code) const;

    // The code of a "JOY_" text; -1 for a text that is not one (getCodeFromString), false for
    // one whose numbers are negative, not numbers, or do not fit the code (readCodeFromString:
    // a controller number that overflows it, a button above 69).
    static int getCodeFromString(const wxString& text);
    static bool readCodeFromString(const wxString& text, int& code);
    static wxString getStringFromCode(int code);
    // The controller number (0, 1, ...) of a controller code.
    static int controllerOfCode(int code);

private:
    Joystick* ownerOf(SDL_JoystickID which) const;

    bool moveEvent;
    bool buttonEvent;
    bool deviceEvent;
    Joystick* joy1;
    Joystick* joy2;
};
