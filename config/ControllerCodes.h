#pragma once
// The codes of controller inputs in a key profile, and their stored text.
//
// A controller input has an integer code, local - 100 * n, where n is the controller number
// (0, 1, ...) and local a direction value (-1..-12) or -30 - b for button b. Its text form is
// "JOY_%d_%s" with a direction text ("LEFT", "R-UP", "H-DOWN"...) or "JOY_%d_BTN_%d" with a
// button number. The controllers themselves live in input/, which reads these codes.
#include <wx/string.h>

// The direction values of the local part of a code; 0 is no direction.
enum ControllerDirection : int {
    CONTROLLER_DIR_NONE = 0,
    CONTROLLER_DIR_LEFT = -1,
    CONTROLLER_DIR_RIGHT = -2,
    CONTROLLER_DIR_UP = -3,
    CONTROLLER_DIR_DOWN = -4,
    CONTROLLER_DIR_R_LEFT = -5,
    CONTROLLER_DIR_R_RIGHT = -6,
    CONTROLLER_DIR_R_UP = -7,
    CONTROLLER_DIR_R_DOWN = -8,
    CONTROLLER_DIR_H_LEFT = -9,
    CONTROLLER_DIR_H_RIGHT = -10,
    CONTROLLER_DIR_H_UP = -11,
    CONTROLLER_DIR_H_DOWN = -12
};

// The local code of button b is ControllerButtonBase - b.
constexpr int ControllerButtonBase = -30;

// "LEFT", "R-UP"...; empty for a value that is no direction.
wxString controllerDirectionText(int direction);
// The direction of a text in any case; CONTROLLER_DIR_NONE for one that names none.
int controllerDirectionOfText(const wxString& text);

// The text of a controller code.
wxString controllerCodeText(int code);
// The code of a "JOY_" text; false for a text that is not one, or whose numbers are negative,
// not numbers, or do not fit the code (a controller number that overflows it, a button above 69).
bool readControllerCode(const wxString& text, int& code);
// The controller number and the local code of a code.
void splitControllerCode(int code, int& controller, int& local);
