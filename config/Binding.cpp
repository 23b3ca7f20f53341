#include "config/Binding.h"

#include "config/KeyNames.h"

#include <wx/accel.h>
#include <wx/tokenzr.h>
#include <wx/wxcrt.h>

#include <clocale>
#include <mutex>
#include <ostream>
#include <string>
#include <unordered_map>

namespace brixo {

namespace {

// The direction texts of the axes 0..3 (negative, positive) and of the hat.
const char* const kAxisTexts[Binding::AxisCount][2] = {
    {"LEFT", "RIGHT"}, {"UP", "DOWN"}, {"R-LEFT", "R-RIGHT"}, {"R-UP", "R-DOWN"}};

struct HatText {
    int direction;
    const char* text;
};
const HatText kHatTexts[] = {{Binding::HatLeft, "H-LEFT"},
                             {Binding::HatRight, "H-RIGHT"},
                             {Binding::HatUp, "H-UP"},
                             {Binding::HatDown, "H-DOWN"}};

const char* const kNothingText = "NONE";

// Whether the text starts with "JOY" in any case.
bool isPadText(const wxString& text)
{
    if (text.length() < 3)
        return false;
    auto it = text.begin();
    for (const char letter : {'J', 'O', 'Y'}) {
        if (wxToupper(*it) != wxUniChar(letter))
            return false;
        ++it;
    }
    return true;
}

// A number of digits only, at most `limit`; an empty text reads 0, as it always has.
bool readCount(const wxString& text, long limit, long& value)
{
    value = 0;
    for (wxUniChar c : text) {
        const long digit = static_cast<long>(c.GetValue()) - '0';
        if (digit < 0 || digit > 9)
            return false;
        value = value * 10 + digit;
        if (value > limit)
            return false;
    }
    return true;
}

// The pad input a "JOY_" text names: nothing for a direction it does not know.
Binding::Read readPad(const wxString& text, Binding& out)
{
    wxStringTokenizer tokens(text, "_"); // the default mode keeps empty tokens between delimiters
    tokens.GetNextToken();
    long pad;
    if (!readCount(tokens.GetNextToken(), Binding::MaxPad, pad))
        return Binding::Read::Unreadable;
    const int n = static_cast<int>(pad);
    const wxString kind = tokens.GetNextToken().Upper();
    if (kind == "BTN") {
        long button;
        if (!readCount(tokens.GetNextToken(), Binding::MaxButton, button))
            return Binding::Read::Unreadable;
        out = Binding::padButton(n, static_cast<int>(button));
        return Binding::Read::Ok;
    }
    out = Binding();
    for (int axis = 0; axis < Binding::AxisCount; ++axis)
        for (int positive = 0; positive < 2; ++positive)
            if (kind == kAxisTexts[axis][positive])
                out = Binding::padAxis(n, axis, positive != 0);
    for (const HatText& h : kHatTexts)
        if (kind == h.text)
            out = Binding::padHat(n, h.direction);
    return Binding::Read::Ok;
}

// A host key's text as wxWidgets reads it.
Binding::Read parseHostKey(const wxString& text, int& code)
{
    wxAcceleratorEntry entry;
    try {
        if (!entry.FromString(text) || entry.GetKeyCode() == 0)
            return Binding::Read::Unreadable;
    } catch (...) {
        return Binding::Read::Unsupported;
    }
    code = entry.GetKeyCode();
    return Binding::Read::Ok;
}

// parseHostKey, remembered per text: wxWidgets' reader of key names takes most of the time of
// loading a key profile (32 texts, for each profile loaded). What it reads depends only on the
// text and the character locale, which is part of what is remembered.
Binding::Read hostKeyFromText(const wxString& text, int& code)
{
    struct Known {
        Binding::Read read;
        int code;
    };
    static std::mutex lock;
    static std::unordered_map<std::string, Known> known;
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    std::string key = locale ? locale : "";
    key += '\n';
    if (text.IsAscii()) // the usual key names: their UTF-8 form is their characters
        for (const wxUniChar c : text)
            key += static_cast<char>(c.GetValue());
    else
        key += text.utf8_string();
    {
        std::lock_guard<std::mutex> hold(lock);
        const auto found = known.find(key);
        if (found != known.end()) {
            if (found->second.read == Binding::Read::Ok)
                code = found->second.code;
            return found->second.read;
        }
    }
    int parsed = 0;
    const Binding::Read read = parseHostKey(text, parsed);
    if (read == Binding::Read::Ok)
        code = parsed;
    if (read == Binding::Read::Unsupported)
        return read; // an exception need not come again
    std::lock_guard<std::mutex> hold(lock);
    if (known.size() >= 1024)
        known.clear(); // the texts of a few stores; random ones stay few too
    known.emplace(std::move(key), Known{read, parsed});
    return read;
}

} // namespace

Binding Binding::hostKey(int code)
{
    if (code <= 0)
        return Binding();
    return Binding(Kind::HostKey, 0, code >= 'a' && code <= 'z' ? code - ('a' - 'A') : code);
}

Binding Binding::padButton(int pad, int button)
{
    if (pad < 0 || pad > MaxPad || button < 0 || button > MaxButton)
        return Binding();
    return Binding(Kind::PadButton, pad, button);
}

Binding Binding::padAxis(int pad, int axis, bool positive)
{
    if (pad < 0 || pad > MaxPad || axis < 0 || axis >= AxisCount)
        return Binding();
    return Binding(Kind::PadAxis, pad, axis * 2 + (positive ? 1 : 0));
}

Binding Binding::padHat(int pad, int direction)
{
    if (pad < 0 || pad > MaxPad)
        return Binding();
    for (const HatText& h : kHatTexts)
        if (h.direction == direction)
            return Binding(Kind::PadHat, pad, direction);
    return Binding();
}

wxString Binding::text() const
{
    switch (what) {
    case Kind::None: return kNothingText;
    case Kind::HostKey: return hostKeyText(value);
    case Kind::PadButton: return wxString::Format("JOY_%d_BTN_%d", padNumber, value);
    case Kind::PadAxis: return wxString::Format("JOY_%d_%s", padNumber, kAxisTexts[value >> 1][value & 1]);
    case Kind::PadHat:
        for (const HatText& h : kHatTexts)
            if (h.direction == value)
                return wxString::Format("JOY_%d_%s", padNumber, h.text);
        break;
    }
    return kNothingText;
}

Binding::Read Binding::fromText(const wxString& text, Binding& out)
{
    static const wxString nothing(kNothingText);
    if (text == nothing) {
        out = Binding();
        return Read::Ok;
    }
    if (isPadText(text))
        return readPad(text, out);
    int code = 0;
    const Read read = hostKeyFromText(text, code);
    if (read == Read::Ok)
        out = hostKey(code);
    return read;
}

std::ostream& operator<<(std::ostream& out, const Binding& binding)
{
    return out << binding.text().utf8_string();
}

} // namespace brixo
