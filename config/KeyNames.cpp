/*
 * Gives the text under which a host key is stored in a key profile. A fixed table is searched
 * first, and a code it does not list goes to wxWidgets, which spells out function keys, keypad
 * digits and plain characters. The table comes first so that wxWidgets' own naming cannot replace
 * a stored name.
 */
#include "config/KeyNames.h"

#include <wx/accel.h>
#include <wx/defs.h>

namespace brixo {

namespace {

// One row of the table: a key code and the literal that hostKeyText returns for it, so changing a
// name changes what is written to profiles.
struct KeyName {
    int code;
    const char* name;
};

// Named keys are stored by their classic names, which every wxWidgets version reads, and
// not by the display names ("Num Enter") that newer versions give them.
const KeyName kKeyNames[] = {
    {WXK_DELETE, "DEL"},
    {WXK_BACK, "BACK"},
    {WXK_INSERT, "INS"},
    {WXK_RETURN, "ENTER"},
    {WXK_PAGEUP, "PGUP"},
    {WXK_PAGEDOWN, "PGDN"},
    {WXK_LEFT, "LEFT"},
    {WXK_RIGHT, "RIGHT"},
    {WXK_UP, "UP"},
    {WXK_DOWN, "DOWN"},
    {WXK_HOME, "HOME"},
    {WXK_END, "END"},
    {WXK_SPACE, "SPACE"},
    {WXK_TAB, "TAB"},
    {WXK_ESCAPE, "ESC"},
    {WXK_CANCEL, "CANCEL"},
    {WXK_CLEAR, "CLEAR"},
    {WXK_MENU, "MENU"},
    {WXK_PAUSE, "PAUSE"},
    {WXK_CAPITAL, "CAPITAL"},
    {WXK_SELECT, "SELECT"},
    {WXK_PRINT, "PRINT"},
    {WXK_EXECUTE, "EXECUTE"},
    {WXK_SNAPSHOT, "SNAPSHOT"},
    {WXK_HELP, "HELP"},
    {WXK_ADD, "ADD"},
    {WXK_SEPARATOR, "SEPARATOR"},
    {WXK_SUBTRACT, "SUBTRACT"},
    {WXK_DECIMAL, "DECIMAL"},
    {WXK_DIVIDE, "DIVIDE"},
    {WXK_NUMLOCK, "NUM_LOCK"},
    {WXK_SCROLL, "SCROLL_LOCK"},
    {WXK_NUMPAD_SPACE, "KP_SPACE"},
    {WXK_NUMPAD_TAB, "KP_TAB"},
    {WXK_NUMPAD_ENTER, "KP_ENTER"},
    {WXK_NUMPAD_HOME, "KP_HOME"},
    {WXK_NUMPAD_LEFT, "KP_LEFT"},
    {WXK_NUMPAD_UP, "KP_UP"},
    {WXK_NUMPAD_RIGHT, "KP_RIGHT"},
    {WXK_NUMPAD_DOWN, "KP_DOWN"},
    {WXK_NUMPAD_PAGEUP, "KP_PRIOR"},
    {WXK_NUMPAD_PAGEDOWN, "KP_NEXT"},
    {WXK_NUMPAD_END, "KP_END"},
    {WXK_NUMPAD_BEGIN, "KP_BEGIN"},
    {WXK_NUMPAD_INSERT, "KP_INSERT"},
    {WXK_NUMPAD_DELETE, "KP_DELETE"},
    {WXK_NUMPAD_EQUAL, "KP_EQUAL"},
    {WXK_NUMPAD_MULTIPLY, "KP_MULTIPLY"},
    {WXK_NUMPAD_ADD, "KP_ADD"},
    {WXK_NUMPAD_SEPARATOR, "KP_SEPARATOR"},
    {WXK_NUMPAD_SUBTRACT, "KP_SUBTRACT"},
    {WXK_NUMPAD_DECIMAL, "KP_DECIMAL"},
    {WXK_NUMPAD_DIVIDE, "KP_DIVIDE"},
    {WXK_WINDOWS_LEFT, "WINDOWS_LEFT"},
    {WXK_WINDOWS_RIGHT, "WINDOWS_RIGHT"},
    {WXK_WINDOWS_MENU, "WINDOWS_MENU"},
};

} // namespace

wxString hostKeyText(int code)
{
    for (const KeyName& k : kKeyNames)
        if (k.code == code) return k.name;
    // wxACCEL_NORMAL adds no modifier prefix, and the raw form is not translated, so the text does
    // not depend on the interface language: WXK_F5 is not in the table and gives "F5".
    return wxAcceleratorEntry(wxACCEL_NORMAL, code).ToRawString();
}

} // namespace brixo
