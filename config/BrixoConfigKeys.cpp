// The key profile half of BrixoConfig: default bindings, reading and writing a profile.
#include "config/BrixoConfig.h"

#include "config/ControllerCodes.h"
#include "config/KeyNames.h"
#include "config/UserMessage.h"

#include <wx/accel.h>
#include <wx/defs.h>
#include <wx/intl.h>

#include <clocale>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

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

const char* const kNoKeyText = "NONE";

const wxString& generalProfile()
{
    static const wxString name("General");
    return name;
}

// Whether the text starts with "JOY" in any case (what Left(3).Upper() == "JOY" tells, without
// the two strings).
bool isControllerText(const wxString& text)
{
    if (text.length() < 3) return false;
    auto it = text.begin();
    for (const char letter : {'J', 'O', 'Y'}) {
        if (wxToupper(*it) != wxUniChar(letter)) return false;
        ++it;
    }
    return true;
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

// Letters read back as lower-case codes; key events carry the upper-case ones.
int upperLetter(int code)
{
    return code >= 'a' && code <= 'z' ? code - 32 : code;
}

enum class TextRead { Ok, Unreadable, Unsupported };

// A host key's text as wxWidgets reads it.
TextRead parseHostKey(const wxString& text, int& code)
{
    wxAcceleratorEntry entry;
    try {
        if (!entry.FromString(text) || entry.GetKeyCode() == 0) return TextRead::Unreadable;
    } catch (...) {
        return TextRead::Unsupported;
    }
    code = entry.GetKeyCode();
    return TextRead::Ok;
}

// parseHostKey, remembered per text: wxWidgets' reader of key names takes most of the time of
// loading a key profile (32 texts, for each profile loaded). What it reads depends only on the
// text and the character locale, which is part of what is remembered.
TextRead hostKeyFromText(const wxString& text, int& code)
{
    struct Known {
        TextRead read;
        int code;
    };
    static std::mutex lock;
    static std::unordered_map<std::string, Known> known;
    const char* locale = std::setlocale(LC_CTYPE, nullptr);
    std::string key = locale ? locale : "";
    key += '\n';
    if (text.IsAscii()) // the usual key names: their UTF-8 form is their characters
        for (const wxUniChar c : text) key += static_cast<char>(c.GetValue());
    else
        key += text.utf8_string();
    {
        std::lock_guard<std::mutex> hold(lock);
        const auto found = known.find(key);
        if (found != known.end()) {
            if (found->second.read == TextRead::Ok) code = found->second.code;
            return found->second.read;
        }
    }
    int parsed = 0;
    const TextRead read = parseHostKey(text, parsed);
    if (read == TextRead::Ok) code = parsed;
    if (read == TextRead::Unsupported) return read; // an exception need not come again
    std::lock_guard<std::mutex> hold(lock);
    if (known.size() >= 1024) known.clear(); // the texts of a few stores; random ones stay few too
    known.emplace(std::move(key), Known{read, parsed});
    return read;
}

// A stored text of a host key or a controller input; "NONE" only where `noneAllowed`.
TextRead codeFromText(const wxString& text, bool noneAllowed, int& code)
{
    static const wxString noKeyText(kNoKeyText);
    if (noneAllowed && text == noKeyText) {
        code = BrixoConfig::NO_KEY;
        return TextRead::Ok;
    }
    if (isControllerText(text))
        return readControllerCode(text, code) ? TextRead::Ok : TextRead::Unreadable;
    return hostKeyFromText(text, code);
}

wxString textOfCode(int code)
{
    // Code 0 names no host key; as a first binding it is kept in its controller form
    // (JOY_0_), which reads back as 0.
    return code <= 0 ? controllerCodeText(code) : hostKeyText(code);
}

} // namespace

void BrixoConfig::resetKeyboard()
{
    for (int n = 0; n < KEY_COUNT; ++n) {
        setKey(static_cast<unsigned char>(n), kDefaultKeys[n]);
        setSecondKey(static_cast<unsigned char>(n), kDefaultSecondKeys[n]);
    }
}

bool BrixoConfig::bindingFromText(const wxString& text, int& code)
{
    return !text.empty() && codeFromText(text, true, code) == TextRead::Ok;
}

BrixoConfig::BindingsRead BrixoConfig::readBindings(const wxString& profile, int32_t* first, int32_t* second,
                                                    bool& fallback, bool& controllerBound)
{
    fallback = false;
    controllerBound = false;
    // A binding that "General" itself lacks is not looked up there a second time.
    const bool general = profile == generalProfile();
    bool secondIsDefault[KEY_COUNT] = {};
    for (int n = 0; n < KEY_COUNT; ++n) {
        wxString text = readString(keyPath(profile, n));
        if (text.empty()) {
            fallback = true;
            if (!general) text = readString(keyPath(generalProfile(), n));
        }
        int code = 0;
        switch (codeFromText(text, false, code)) {
        case TextRead::Unreadable: return BindingsRead::Unreadable;
        case TextRead::Unsupported: return BindingsRead::Unsupported;
        case TextRead::Ok: break;
        }
        first[n] = code;

        // Stores written before the second binding existed lack it: it takes its default.
        text = readString(secondKeyPath(profile, n));
        if (text.empty()) {
            fallback = true;
            if (!general) text = readString(secondKeyPath(generalProfile(), n));
        }
        if (text.empty()) {
            second[n] = kDefaultSecondKeys[n];
            secondIsDefault[n] = true;
        } else {
            switch (codeFromText(text, true, code)) {
            case TextRead::Unreadable: return BindingsRead::Unreadable;
            case TextRead::Unsupported: return BindingsRead::Unsupported;
            case TextRead::Ok: break;
            }
            second[n] = upperLetter(code);
        }
    }
    // A default second binding gives way to a host key the user bound already, so that one
    // key never starts pressing two machine keys.
    for (int n = 0; n < KEY_COUNT; ++n) {
        if (!secondIsDefault[n]) continue;
        for (int m = 0; m < KEY_COUNT; ++m) {
            if (upperLetter(first[m]) == second[n] || (m != n && !secondIsDefault[m] && second[m] == second[n])) {
                second[n] = NO_KEY;
                break;
            }
        }
    }
    for (int n = 0; n < KEY_COUNT; ++n)
        controllerBound = controllerBound || first[n] < 0 || second[n] < 0;
    return BindingsRead::Ok;
}

bool BrixoConfig::loadKeyboard(const wxString& profile)
{
    joystickMapped = false;
    int32_t first[KEY_COUNT];
    int32_t second[KEY_COUNT];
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
    int32_t first[KEY_COUNT];
    int32_t second[KEY_COUNT];
    if (!general) {
        bool fallback, controllerBound;
        if (readBindings(generalProfile(), first, second, fallback, controllerBound) != BindingsRead::Ok) {
            // "General" itself does not read: the profile keeps every binding of its own.
            for (int n = 0; n < KEY_COUNT; ++n) first[n] = second[n] = INT32_MIN;
        }
    }
    auto store = [&](const wxString& path, int code, int generalCode, const wxString& text) {
        if (!general && upperLetter(code) == upperLetter(generalCode)) {
            if (config && config->HasEntry(path)) config->DeleteEntry(path);
        } else {
            writeString(path, text);
        }
    };
    for (int n = 0; n < KEY_COUNT; ++n) {
        store(keyPath(profile, n), keys[n], general ? 0 : first[n], textOfCode(keys[n]));
        const int code = secondKeys[n];
        store(secondKeyPath(profile, n), code, general ? 0 : second[n],
              code == NO_KEY ? wxString(kNoKeyText) : textOfCode(code));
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
