// The key profile half of BrixoConfig: default bindings, reading and writing a profile.
#include "config/BrixoConfig.h"

#include "config/KeyNames.h"
#include "config/UserMessage.h"
#include "input/Joysticks.h"

#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/intl.h>

namespace {

// The host's numeric keypad, laid out like the machine's keypad.
constexpr int kDefaultKeys[BrixoConfig::KEY_COUNT] = {
    WXK_NUMPAD0,        WXK_NUMPAD7,     WXK_NUMPAD8,       WXK_NUMPAD9,
    WXK_NUMPAD4,        WXK_NUMPAD5,     WXK_NUMPAD6,       WXK_NUMPAD1,
    WXK_NUMPAD2,        WXK_NUMPAD3,     WXK_NUMPAD_MULTIPLY, WXK_NUMPAD_ENTER,
    WXK_NUMPAD_DECIMAL, WXK_NUMPAD_ADD,  WXK_NUMPAD_SUBTRACT, WXK_NUMPAD_DIVIDE,
};

bool isControllerText(const wxString& text)
{
    return text.Left(3).Upper() == "JOY";
}

wxString keyPath(const wxString& profile, int n)
{
    return wxString::Format("Keys/%s/%d", profile, n);
}

} // namespace

void BrixoConfig::resetKeyboard()
{
    for (int n = 0; n < KEY_COUNT; ++n) setKey(static_cast<unsigned char>(n), kDefaultKeys[n]);
}

bool BrixoConfig::bindingFromText(const wxString& text, int& code)
{
    if (text.empty()) return false;
    if (isControllerText(text)) {
        code = Joysticks::getCodeFromString(text);
        return true;
    }
    wxAcceleratorEntry entry;
    try {
        if (!entry.FromString(text) || entry.GetKeyCode() == 0) return false;
    } catch (...) {
        return false;
    }
    code = entry.GetKeyCode();
    return true;
}

bool BrixoConfig::loadKeyboard(const wxString& profile)
{
    joystickMapped = false;
    bool fromGeneral = false;
    wxAcceleratorEntry entry;
    for (int n = 0; n < KEY_COUNT; ++n) {
        wxString text = readString(keyPath(profile, n));
        if (text.empty()) {
            fromGeneral = true;
            text = readString(keyPath("General", n));
        }
        if (isControllerText(text)) {
            keys[n] = Joysticks::getCodeFromString(text);
            joystickMapped = true;
            continue;
        }
        bool converted;
        try {
            converted = entry.FromString(text) && entry.GetKeyCode() != 0;
        } catch (...) {
            showUserMessage(_("This key cannot be converted by wxAcceleratorEntry.\nI will fall back to default key configuration."),
                            _("Key not supported"), wxOK | wxCENTRE);
            resetKeyboard();
            return false;
        }
        if (!converted) {
            showUserMessage(_("This key is not recognized.\nI will fall back to default key configuration."),
                            _("Error reading key"), wxOK | wxCENTRE);
            resetKeyboard();
            return false;
        }
        keys[n] = entry.GetKeyCode();
    }
    return fromGeneral;
}

void BrixoConfig::saveKeyboard(const wxString& profile)
{
    for (int n = 0; n < KEY_COUNT; ++n) {
        const int code = keys[n];
        // Code 0 names no host key; it is kept in its controller form (JOY_0_), which reads
        // back as 0.
        const wxString text = code <= 0 ? Joysticks::getStringFromCode(code) : hostKeyText(code);
        writeString(keyPath(profile, n), text);
    }
}
