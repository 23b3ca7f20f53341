#pragma once
// The text that stands for a host key in a key profile.
#include <wx/string.h>

namespace brixo {

// The stored text of a host key code (above 0), without modifiers: "F" and the number for
// F1..F12, "KP_" and the digit for the keypad digits, the classic upper-case name of a named
// key ("SPACE", "LEFT", "KP_ENTER", ...), otherwise the character itself. It reads back with
// wxAcceleratorEntry::FromString.
wxString hostKeyText(int code);

} // namespace brixo
