#pragma once
// What a machine key is bound to: nothing, a host key, a game controller's button, one
// direction of one of its axes, or one direction of its hat.
//
// Its text form is what key profiles store:
//   host key         the key's name, as hostKeyText gives it ("A", "F5", "KP_ENTER", "SPACE")
//   pad button       "JOY_<pad>_BTN_<button>"                  ("JOY_0_BTN_3")
//   pad axis         "JOY_<pad>_" and the direction of the axis: axis 0 is LEFT / RIGHT,
//                    1 UP / DOWN, 2 R-LEFT / R-RIGHT, 3 R-UP / R-DOWN ("JOY_1_R-UP")
//   pad hat          "JOY_<pad>_H-LEFT", H-RIGHT, H-UP or H-DOWN
//   nothing          "NONE"; "JOY_<pad>_" with no direction (or an unknown one) reads as nothing too
// "JOY" and the direction read in any case. Every text this writes is read by earlier versions
// of Brixo as the same binding.
#include <wx/string.h>

#include <cstdint>
#include <iosfwd>

namespace brixo {

class Binding {
public:
    enum class Kind : uint8_t { None, HostKey, PadButton, PadAxis, PadHat };
    // The directions of a hat, as bits (the values SDL gives them).
    enum Hat : uint8_t { HatUp = 1, HatRight = 2, HatDown = 4, HatLeft = 8 };

    // The highest pad and button numbers a stored text holds: earlier versions read no higher.
    static constexpr int MaxPad = 21474835;
    static constexpr int MaxButton = 69;
    static constexpr int AxisCount = 4; // the axes that have a text form

    Binding() = default; // nothing

    // A host key code (a wxKeyCode, above 0); a lower-case letter is taken as the upper-case
    // one that key events carry. Code 0 or below is nothing.
    static Binding hostKey(int code);
    // Nothing for a pad, button or axis outside the ranges above, or a hat value that is not
    // one of the four directions.
    static Binding padButton(int pad, int button);
    static Binding padAxis(int pad, int axis, bool positive);
    static Binding padHat(int pad, int direction);

    Kind kind() const { return what; }
    bool isNone() const { return what == Kind::None; }
    bool isHostKey() const { return what == Kind::HostKey; }
    bool isPad() const { return what != Kind::None && what != Kind::HostKey; }

    int hostKeyCode() const { return what == Kind::HostKey ? value : 0; }
    int pad() const { return isPad() ? padNumber : -1; }
    int button() const { return what == Kind::PadButton ? value : -1; }
    int axis() const { return what == Kind::PadAxis ? value >> 1 : -1; }
    bool positive() const { return what == Kind::PadAxis && (value & 1) != 0; }
    int hatDirection() const { return what == Kind::PadHat ? value : 0; }

    // The stored text; "NONE" for nothing.
    wxString text() const;

    enum class Read { Ok, Unreadable, Unsupported };
    // The binding a stored text names: Unreadable for a text that names none (an unknown key
    // name, pad numbers that are negative, not numbers or out of range), Unsupported where the
    // toolkit's reader of key names fails on it. `out` is set only on Ok.
    static Read fromText(const wxString& text, Binding& out);

    friend bool operator==(const Binding& a, const Binding& b)
    {
        return a.what == b.what && a.padNumber == b.padNumber && a.value == b.value;
    }
    friend bool operator!=(const Binding& a, const Binding& b) { return !(a == b); }

private:
    Binding(Kind kind, int pad, int value) : what(kind), padNumber(pad), value(value) {}

    Kind what = Kind::None;
    int padNumber = 0;
    int value = 0; // key code, button, axis * 2 + positive, or hat direction
};

// The text form, for diagnostics and test messages.
std::ostream& operator<<(std::ostream& out, const Binding& binding);

} // namespace brixo
