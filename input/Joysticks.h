#pragma once
// Game controllers: up to two SDL joysticks standing in for keys of the machine's keypad.
//
// Each reports its inputs as bindings (config/Binding.h): the last direction of its axes 0..3
// or its hat, and its last button. A controller that SDL knows as a game controller (a
// standard mapping for the pad) also reports its D-pad, left stick and A and B buttons as pad
// controls (input/PadControl.h), which take the key roles of a known program.
#include "config/Binding.h"
#include "input/PadControl.h"
#include "platform/SdlSubsystems.h"

#include <SDL.h>
#include <wx/string.h>

#include <cstdint>

namespace brixo {

class Joystick {
public:
    // A stick counts as moved once it is this far from the centre.
    static constexpr int DeadZone = 8000;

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
    // A game controller event: the D-pad, the left stick, A and B.
    void updateControls(SDL_Event& event);

    // Whether an event's joystick identifier names this controller: the SDL instance id of
    // the open device, or the controller number for a controller that could not be opened.
    bool isEventOf(SDL_JoystickID which) const;

    // The direction held now, and the last one held; nothing for none.
    Binding getDirection() const { return direction; }
    Binding getPersistantDirection() const { return persistantDirection; }
    // The button held now, and the last one pressed; -1 for none.
    int getButton() const { return button; }
    int getPersistantButton() const { return persistantButton; }
    // Whether the last axis or hat event of this controller gave a direction, that is left the
    // dead zone or pointed the hat somewhere.
    bool lastMoveHadDirection() const { return moveHadDirection; }
    int getMyNum() const { return myNum; }
    bool isOpened() const { return opened; }

    // Whether SDL maps this controller's inputs onto a standard pad.
    bool isGameController() const { return pad != nullptr; }
    bool isControlHeld(PadControl control) const { return (heldControls >> int(control)) & 1u; }
    // The input of this joystick that the pad's mapping makes `control`, as a binding; nothing
    // where the mapping has none, or one that no binding names (a fifth axis...).
    Binding inputOf(PadControl control) const;

    wxString toString() const;

private:
    void setDirection(const Binding& dir);
    void setControl(PadControl control, bool held);

    int32_t myNum;
    bool opened;
    Binding direction;
    Binding persistantDirection;
    int32_t button;
    int32_t persistantButton;
    int32_t directionAxis; // the axis (0..3) whose direction is current; -1 for the hat or none
    bool moveHadDirection;
    uint16_t heldControls = 0; // a bit for each PadControl
    SDL_Joystick* handle;
    SDL_GameController* pad = nullptr; // also open when SDL has a mapping for the device
    SDL_JoystickID instanceId;         // SDL's id of the open device, -1 when not open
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
    // Whether the last event was one of a game controller's mapped inputs.
    bool IsControlEvent() const { return controlEvent; }
    // Whether the last call of updateJoyState took a controller added or removed event: the
    // controllers were then reopened and report no direction and no button.
    bool IsDeviceEvent() const { return deviceEvent; }
    Joystick* getJoy1() const { return joy1; }
    Joystick* getJoy2() const { return joy2; }

    // Starts SDL's joystick and game controller subsystems through the program's owner of SDL,
    // apart from the sound: false (SDL's reason in sdl.error()) when they cannot run.
    bool start(SdlSubsystems& sdl);
    // Opens the controllers that are present and not yet open.
    void initJoysticks();
    // Closes and deletes both controllers.
    void close();
    // Takes at most one SDL event and applies it; returns the controller it concerned.
    Joystick* updateJoyState();
    // Whether SDL has an event waiting.
    static bool hasPendingEvent();

    // The input of the last event of `j`, as a binding: the direction or button held now, or
    // (`persistent`) the last one held. Nothing after another kind of event.
    Binding lastInput(const Joystick* j, bool persistent) const;
    // Whether `binding` names an input of `j` that is held now.
    static bool isActive(const Joystick* j, const Binding& binding);

private:
    Joystick* ownerOf(SDL_JoystickID which) const;

    bool moveEvent;
    bool buttonEvent;
    bool controlEvent = false;
    bool deviceEvent;
    Joystick* joy1;
    Joystick* joy2;
};

} // namespace brixo
