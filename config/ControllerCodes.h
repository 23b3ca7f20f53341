#pragma once
// The codes of controller inputs in a key profile, and their stored text.
//
// A controller input has an integer code, local - 100 * n, where n is the controller number
// (0, 1, ...) and local a direction value (-1..-12) or -30 - b for button b. Its text form is
// "JOY_%d_%s" with a direction text ("LEFT", "R-UP", "H-DOWN"...) or "JOY_%d_BTN_%d" with a
// button number. The controllers themselves live in input/, which reads these codes.
#include <wx/string.h>

// The direction values of the local part of a code; 0 is no direction.
enum class ControllerDirection : int {
    None = 0,
    Left = -1,
    Right = -2,
    Up = -3,
    Down = -4,
    RightStickLeft = -5,
    RightStickRight = -6,
    RightStickUp = -7,
    RightStickDown = -8,
    HatLeft = -9,
    HatRight = -10,
    HatUp = -11,
    HatDown = -12
};

// The local code of button b is ControllerButtonBase - b.
constexpr int ControllerButtonBase = -30;

// "LEFT", "R-UP"...; empty for a value that is no direction.
wxString controllerDirectionText(int direction);
// The direction of a text in any case; ControllerDirection::None for one that names none.
int controllerDirectionOfText(const wxString& text);

// The text of a controller code.
wxString controllerCodeText(int code);
// The code of a "JOY_" text; false for a text that is not one, or whose numbers are negative,
// not numbers, or do not fit the code (a controller number that overflows it, a button above 69).
bool readControllerCode(const wxString& text, int& code);
// The controller number and the local code of a code.
void splitControllerCode(int code, int& controller, int& local);
