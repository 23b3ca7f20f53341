// The key profile half of BrixoConfig: default bindings, reading and writing a profile.
#include "config/BrixoConfig.h"

#include "config/Binding.h"
#include "config/UserMessage.h"

#include <wx/defs.h>
#include <wx/intl.h>

namespace brixo {

namespace {

// The host's numeric keypad, laid out like the machine's keypad.
constexpr int kDefaultKeys[BrixoConfig::KEY_COUNT] = {
    WXK_NUMPAD0,        WXK_NUMPAD7,     WXK_NUMPAD8,       WXK_NUMPAD9,
    WXK_NUMPAD4,        WXK_NUMPAD5,     WXK_NUMPAD6,       WXK_NUMPAD1,
    WXK_NUMPAD2,        WXK_NUMPAD3,     WXK_NUMPAD_MULTIPLY, WXK_NUMPAD_ENTER,
    WXK_NUMPAD_DECIMAL, WXK_NUMPAD_ADD,  WXK_NUMPAD_SUBTRACT, WXK_NUMPAD_DIVIDE,
};

// The letter block of a keyboard without numeric keypad, laid out the same way:
// 1 2 3 4 / Q W E R / A S D F / Z X C V stand for 1 2 3 C / 4 5 6 D / 7 8 9 E / A 0 B F.
constexpr int kDefaultSecondKeys[BrixoConfig::KEY_COUNT] = {
    'X', '1', '2', '3', 'Q', 'W', 'E', 'A', 'S', 'D', 'Z', 'C', '4', 'R', 'F', 'V',
};

// A first binding that is nothing is stored as "JOY_0_", which every version reads as nothing;
// earlier versions read "NONE" in second bindings only.
const char* const kNoFirstKeyText = "JOY_0_";

const wxString& generalProfile()
{
    static const wxString name("General");
    return name;
}

// "Keys/<profile>/<name><n>": built by appending, since formatting the path takes a large share
// of loading a profile (32 paths, and as many again for "General").
wxString bindingPath(const wxString& profile, const wxChar* name, int n)
{
    wxString path;
    path.reserve(profile.length() + 12);
    path += wxS("Keys/");
    path += profile;
    path += wxS('/');
    path += name;
    if (n >= 10) path += wxUniChar('0' + n / 10);
    path += wxUniChar('0' + n % 10);
    return path;
}

wxString keyPath(const wxString& profile, int n)
{
    return bindingPath(profile, wxS(""), n);
}

wxString secondKeyPath(const wxString& profile, int n)
{
    return bindingPath(profile, wxS("Alt"), n);
}

} // namespace

void BrixoConfig::resetKeyboard()
{
    for (int n = 0; n < KEY_COUNT; ++n) {
        keys[n] = Binding::hostKey(kDefaultKeys[n]);
        secondKeys[n] = Binding::hostKey(kDefaultSecondKeys[n]);
    }
}

bool BrixoConfig::bindingFromText(const wxString& text, Binding& binding)
{
    return !text.empty() && Binding::fromText(text, binding) == Binding::Read::Ok;
}

BrixoConfig::BindingsRead BrixoConfig::readBindings(const wxString& profile, Binding* first, Binding* second,
                                                    bool& fallback, bool& controllerBound)
{
    fallback = false;
    controllerBound = false;
    // A binding that "General" itself lacks is not looked up there a second time.
    const bool general = profile == generalProfile();
    bool secondIsDefault[KEY_COUNT] = {};
    auto read = [](const wxString& text, Binding& binding) {
        switch (Binding::fromText(text, binding)) {
        case Binding::Read::Unreadable: return BindingsRead::Unreadable;
        case Binding::Read::Unsupported: return BindingsRead::Unsupported;
        case Binding::Read::Ok: break;
        }
        return BindingsRead::Ok;
    };
    for (int n = 0; n < KEY_COUNT; ++n) {
        wxString text = readString(keyPath(profile, n));
        if (text.empty()) {
            fallback = true;
            if (!general) text = readString(keyPath(generalProfile(), n));
        }
        if (const BindingsRead r = read(text, first[n]); r != BindingsRead::Ok) return r;

        // Stores written before the second binding existed lack it: it takes its default.
        text = readString(secondKeyPath(profile, n));
        if (text.empty()) {
            fallback = true;
            if (!general) text = readString(secondKeyPath(generalProfile(), n));
        }
        if (text.empty()) {
            second[n] = Binding::hostKey(kDefaultSecondKeys[n]);
            secondIsDefault[n] = true;
        } else if (const BindingsRead r = read(text, second[n]); r != BindingsRead::Ok) {
            return r;
        }
    }
    // A default second binding gives way to a host key the user bound already, so that one
    // key never starts pressing two machine keys.
    for (int n = 0; n < KEY_COUNT; ++n) {
        if (!secondIsDefault[n]) continue;
        for (int m = 0; m < KEY_COUNT; ++m) {
            if (first[m] == second[n] || (m != n && !secondIsDefault[m] && second[m] == second[n])) {
                second[n] = Binding();
                break;
            }
        }
    }
    for (int n = 0; n < KEY_COUNT; ++n)
        controllerBound = controllerBound || first[n].isPad() || second[n].isPad();
    return BindingsRead::Ok;
}

bool BrixoConfig::loadKeyboard(const wxString& profile)
{
    joystickMapped = false;
    Binding first[KEY_COUNT];
    Binding second[KEY_COUNT];
    bool fallback = false;
    bool controllerBound = false;
    switch (readBindings(profile, first, second, fallback, controllerBound)) {
    case BindingsRead::Unsupported:
        messages.show(_("This key cannot be converted by wxAcceleratorEntry.\nI will fall back to default key configuration."),
                      _("Key not supported"), wxOK | wxCENTRE);
        resetKeyboard();
        return false;
    case BindingsRead::Unreadable:
        messages.show(_("This key is not recognized.\nI will fall back to default key configuration."),
                      _("Error reading key"), wxOK | wxCENTRE);
        resetKeyboard();
        return false;
    case BindingsRead::Ok: break;
    }
    for (int n = 0; n < KEY_COUNT; ++n) {
        keys[n] = first[n];
        secondKeys[n] = second[n];
    }
    joystickMapped = controllerBound;
    return fallback;
}

void BrixoConfig::saveKeyboard(const wxString& profile)
{
    const bool general = profile == generalProfile();
    Binding first[KEY_COUNT];
    Binding second[KEY_COUNT];
    // "General" holds every binding; so does a profile when "General" itself does not read.
    bool keepAll = general;
    if (!general) {
        bool fallback, controllerBound;
        keepAll = readBindings(generalProfile(), first, second, fallback, controllerBound) != BindingsRead::Ok;
    }
    auto store = [&](const wxString& path, const Binding& binding, const Binding& generalBinding, const wxString& text) {
        if (!keepAll && binding == generalBinding) {
            if (config && config->HasEntry(path)) config->DeleteEntry(path);
        } else {
            writeString(path, text);
        }
    };
    for (int n = 0; n < KEY_COUNT; ++n) {
        store(keyPath(profile, n), keys[n], first[n], keys[n].isNone() ? wxString(kNoFirstKeyText) : keys[n].text());
        store(secondKeyPath(profile, n), secondKeys[n], second[n], secondKeys[n].text());
    }
}

void BrixoConfig::loadKeyProfile(const wxString& profile)
{
    profileName = profile.empty() ? wxString("General") : profile;
    loadKeyboard(profileName);
}

void BrixoConfig::saveKeyProfile(const wxString& profile)
{
    profileName = profile.empty() ? wxString("General") : profile;
    saveKeyboard(profileName);
    if (config) config->Flush();
}

} // namespace brixo
