#pragma once
// An SDL virtual game controller that SDL maps onto the standard layout: a D-pad, a left stick,
// A and B. SDL numbers its joystick buttons A, B, D-pad up, down, left, right; its axes are the
// left stick's X and Y.
#include <SDL.h>

namespace testsupport {

enum VirtualPadButton { PadA, PadB, PadDPadUp, PadDPadDown, PadDPadLeft, PadDPadRight };

// Attaches one; its device index, or -1 (SDL_GetError() tells why).
inline int attachVirtualGamePad()
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_A) | (1u << SDL_CONTROLLER_BUTTON_B) |
                       (1u << SDL_CONTROLLER_BUTTON_DPAD_UP) | (1u << SDL_CONTROLLER_BUTTON_DPAD_DOWN) |
                       (1u << SDL_CONTROLLER_BUTTON_DPAD_LEFT) | (1u << SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_LEFTX) | (1u << SDL_CONTROLLER_AXIS_LEFTY);
    desc.name = "Test pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}

} // namespace testsupport
