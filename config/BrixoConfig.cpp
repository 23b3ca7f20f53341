// The settings half of BrixoConfig: the store's lifecycle, loading, saving and defaults.
#include "config/BrixoConfig.h"

#include "config/ConfigStore.h"
#include "core/Frequency.h"

#include <wx/log.h>

#include <utility>

namespace brixo {

namespace {

// The stored speed step each machine type starts with: the position of its own multiplier.
constexpr int kDefaultFrequencyRatio[BrixoConfig::TYPE_COUNT] = {3, 3, 3, 4, 7, 7};

// The key is built from the type's display name, for example "FrequencyRatio/XO-Chip", so changing
// a text in getMachineTypeStr also changes where that type's step is stored.
wxString frequencyRatioKey(int type)
{
    return "FrequencyRatio/" + BrixoConfig::getMachineTypeStr(static_cast<Chip8Types>(type));
}

} // namespace

// Opens no store: config stays null until loadConfig, and the values set here only hold the place
// of the loaded ones. Until then the read helpers return empty, false or 0 and the write helpers
// do nothing.
BrixoConfig::BrixoConfig(const UserMessages& messages, ConfigStoreFactory storeFactory)
    : messages(messages), storeFactory(std::move(storeFactory)), keys{}, secondKeys{}, sound(false), useSleep(false), fullScreen(false), speedAuto(false),
      displayHUD(false), filtered(false), syncClock(false), joystickMapped(false), colorTheme(ColorTheme::Default),
      inverseColor(false), config(nullptr)
{
    for (auto& ratio : frequencyRatio) ratio.store(0);
}

// Closes the store without calling saveConfig, so field changes made since the last save are not
// written.
BrixoConfig::~BrixoConfig()
{
    closeStore();
}

void BrixoConfig::openStore(bool* damaged)
{
    if (!storeFactory) {
        config = openConfigStore(damaged);
        return;
    }
    // A factory has no way to report damage, so its stores count as undamaged and loadConfig
    // judges them by "FirstInit" alone.
    if (damaged) *damaged = false;
    wxLogNull quiet; // what the store cannot read is dealt with here, not shown
    config = storeFactory();
}

void BrixoConfig::closeStore()
{
    closeConfigStore(config);
    // A null pointer is what the accessors and loadConfig take as "no store open".
    config = nullptr;
}

wxString BrixoConfig::getMachineTypeStr(Chip8Types type)
{
    switch (type) {
    case Chip8Types::CHIP8: return "Chip-8";
    case Chip8Types::HIRES_CHIP8:
    case Chip8Types::CHIP8_64X48: return "HiRes Chip-8";
    case Chip8Types::SCHIP8: return "SChip-8";
    case Chip8Types::MCHIP8: return "MChip-8";
    case Chip8Types::XOCHIP: return "XO-Chip";
    }
    return "Unknown";
}

int BrixoConfig::getFrequencyRatio(Chip8Types type) const
{
    // A type outside the table gives 0, which is also a valid step, so the result alone does not
    // tell the two apart.
    const int t = static_cast<int>(type);
    if (t < 0 || t >= TYPE_COUNT) return 0;
    return frequencyRatio[t].load();
}

void BrixoConfig::setFrequencyRatio(Chip8Types type, int ratio)
{
    // Every user indexes the speed table with the stored step: only its indices are kept.
    const int t = static_cast<int>(type);
    if (t < 0 || t >= TYPE_COUNT || ratio < 0 || ratio >= FREQ_MENU_COUNT) return;
    // A speed step chosen during the run ends a held speed, automatic or not.
    if (heldFrequencyRatio[t].held && ratio != heldFrequencyRatio[t].value)
        heldSpeedAuto.held = heldSpeedAuto.applied = false;
    // Comes after the comparison above, which still needs the held step. With step 5 held,
    // choosing 5 leaves the held automatic switch alone, while choosing 6 ends it.
    heldFrequencyRatio[t].release(ratio);
    frequencyRatio[t].store(ratio);
}

// ---------------------------------------------------------------------------------------
// Settings for this run only

void BrixoConfig::holdFullScreen(bool on)
{
    // A new hold starts as held but not yet applied. Before the store is open it is only
    // remembered, because loading would overwrite the field; loadConfig then applies it at its
    // end.
    heldFullScreen = Held<bool>{true, false, on, false};
    if (config) heldFullScreen.apply(fullScreen);
}

void BrixoConfig::holdSound(bool on)
{
    heldSound = Held<bool>{true, false, on, false};
    if (config) heldSound.apply(sound);
}

void BrixoConfig::holdSpeed(bool automatic, int step)
{
    // A step outside the speed table is refused before anything changes, so an earlier hold stays
    // in force. With automatic speed the step is not looked at.
    if (!automatic && (step < 0 || step >= FREQ_MENU_COUNT)) return;
    heldSpeedAuto = Held<bool>{true, false, automatic, false};
    if (config) {
        bool v = speedAuto;
        heldSpeedAuto.apply(v);
        speedAuto = v;
    }
    // Automatic speed holds only the switch; the steps of the machine types are left as they are.
    if (automatic) return;
    for (int t = 0; t < TYPE_COUNT; ++t) {
        heldFrequencyRatio[t] = Held<int>{true, false, step, 0};
        if (config) {
            // The steps are kept in objects with load and store, so apply works on a plain copy
            // that is then put back.
            int v = frequencyRatio[t];
            heldFrequencyRatio[t].apply(v);
            frequencyRatio[t] = v;
        }
    }
}

void BrixoConfig::holdCompatibility(const wxString& choice)
{
    // No field needs changing here: getCompatibility looks at this flag first and returns the held
    // text as it is, even when it is empty.
    compatibilityHeld = true;
    heldCompatibility = choice;
}

// Loading replaces the fields with stored values, so this has to run after every load. A save
// reloads too, which brings it here again.
void BrixoConfig::applyHeld()
{
    heldFullScreen.apply(fullScreen);
    heldSound.apply(sound);
    bool automatic = speedAuto;
    heldSpeedAuto.apply(automatic);
    speedAuto = automatic;
    for (int t = 0; t < TYPE_COUNT; ++t) {
        int step = frequencyRatio[t];
        heldFrequencyRatio[t].apply(step);
        frequencyRatio[t] = step;
    }
}

// ---------------------------------------------------------------------------------------
// Raw store access

wxString BrixoConfig::readString(const wxString& key)
{
    // A missing key, an empty stored text and a closed store all give the same empty string.
    return config ? config->Read(key, wxEmptyString) : wxString();
}

bool BrixoConfig::readBool(const wxString& key)
{
    return config ? config->ReadBool(key, false) : false;
}

long BrixoConfig::readLong(const wxString& key)
{
    return config ? config->ReadLong(key, 0) : 0;
}

void BrixoConfig::writeString(const wxString& key, const wxString& value)
{
    if (config) config->Write(key, value);
}

void BrixoConfig::writeBool(const wxString& key, bool value)
{
    if (config) config->Write(key, value);
}

void BrixoConfig::writeLong(const wxString& key, long value)
{
    if (config) config->Write(key, value);
}

bool BrixoConfig::readSetting(const wxString& key, bool fallback)
{
    // The fallback is not a default for missing entries: those read false, and the fallback serves
    // only an entry whose read fails. A missing "Sound" with fallback true therefore gives false.
    // A setting that should start as true in older stores needs its own HasEntry test, as
    // "KeepAspectRatio" has.
    if (!config || !config->HasEntry(key)) return false;
    bool value;
    return config->Read(key, &value) ? value : fallback;
}

// As the bool form, with 0 for a missing entry. The type of the fallback picks the overload, and a
// plain int would be ambiguous between the two.
long BrixoConfig::readSetting(const wxString& key, long fallback)
{
    if (!config || !config->HasEntry(key)) return 0;
    long value;
    return config->Read(key, &value) ? value : fallback;
}

int BrixoConfig::readFrequencyRatio(Chip8Types type)
{
    // The type indexes the table unchecked, so it must lie in 0..TYPE_COUNT-1, as it does in the
    // callers' loops.
    const long fallback = kDefaultFrequencyRatio[static_cast<int>(type)];
    // Stores written before XO-Chip existed have no row for it: its step is the default.
    if (type == Chip8Types::XOCHIP && config && !config->HasEntry(frequencyRatioKey(static_cast<int>(type)))) return static_cast<int>(fallback);
    long ratio = readSetting(frequencyRatioKey(static_cast<int>(type)), fallback);
    // A stored 10 becomes 9 first, so the range check below tests 9 and not 10.
    if (ratio == 10) ratio = 9;
    if (ratio < 0 || ratio >= FREQ_MENU_COUNT) ratio = fallback;
    return static_cast<int>(ratio);
}

// ---------------------------------------------------------------------------------------
// Loading and saving

void BrixoConfig::loadConfig(const wxString& profile)
{
    // Only a load without an open store can reset anything. The saveConfig call in this block
    // comes back here through reloadConfig, but with the store open, so it goes straight to
    // reading and does not recurse further.
    if (!config) {
        bool damaged = false;
        openStore(&damaged);
        const bool firstInitStored = config->HasEntry("FirstInit");
        if (!readBool("FirstInit") || damaged) {
            // Defaults go in first, so that takeOverReadableValues replaces just what it can read
            // and the rest keeps its default.
            resetConfig();
            // A store that lost lines or holds lines that do not parse keeps whatever still
            // reads back; only a store that says it wants a fresh start is reset entirely.
            if (damaged || !firstInitStored) takeOverReadableValues(profile);
            // Written before the save, which closes this store and opens it again; the reopened
            // one must already carry the mark.
            writeBool("FirstInit", true);
            saveConfig(profile);
        }
    }

    profileName = profile.empty() ? wxString("General") : profile;
    loadKeyboard(profileName);

    lastFolder = readString("LastFolder");
    fullScreen = readSetting("FullScreen", false);
    speedAuto = readSetting("SpeedAuto", true);
    displayHUD = readSetting("DisplayHUD", false);
    filtered = readSetting("Filtered", false);
    // Stores written before the switch existed keep square pixels too.
    keepAspectRatio = !config || !config->HasEntry("KeepAspectRatio") || readSetting("KeepAspectRatio", true);
    sound = readSetting("Sound", true);
    useSleep = readSetting("UseSleep", true);
    resumePrograms = readSetting("ResumePrograms", true);
    syncClock = readSetting("SyncClock", true);
    colorTheme = static_cast<ColorTheme>(readSetting("ColorTheme", long(ColorTheme::Default)));
    inverseColor = readSetting("InverseColor", false);

    for (int t = 0; t < TYPE_COUNT; ++t)
        frequencyRatio[t] = readFrequencyRatio(static_cast<Chip8Types>(t));

    // Cleared first, so an incomplete or empty stored rectangle leaves windowRect empty. X and Y
    // may be negative; width and height must be above 0.
    windowRect = wxRect();
    long x, y, width, height;
    if (config && config->Read("Window/X", &x) && config->Read("Window/Y", &y) &&
        config->Read("Window/Width", &width) && config->Read("Window/Height", &height) && width > 0 && height > 0)
        windowRect = wxRect(int(x), int(y), int(width), int(height));

    // Must stay last: the assignments above would overwrite the held values.
    applyHeld();
}

void BrixoConfig::saveConfig(const wxString& profile)
{
    writeSettings(profile);
    // Reading back makes the fields match what was stored. If type 1 had step 5 and type 2 step 3,
    // both have 3 afterwards, since they share a key.
    if (config) reloadConfig(profile);
}

void BrixoConfig::writeSettings(const wxString& profile)
{
    profileName = profile.empty() ? wxString("General") : profile;
    saveKeyboard(profileName);

    writeString("LastFolder", lastFolder);
    // toStore picks the value to write for a setting that can be held, so that one meant for this
    // run does not replace the stored one.
    writeBool("FullScreen", heldFullScreen.toStore(fullScreen));
    writeBool("SpeedAuto", heldSpeedAuto.toStore(speedAuto));
    writeBool("DisplayHUD", displayHUD);
    writeBool("Filtered", filtered);
    writeBool("KeepAspectRatio", keepAspectRatio);
    writeBool("SyncClock", syncClock);
    writeLong("ColorTheme", long(colorTheme));
    writeBool("InverseColor", inverseColor);
    writeBool("Sound", heldSound.toStore(sound));
    writeBool("UseSleep", useSleep);
    writeBool("ResumePrograms", resumePrograms);
    // An empty rectangle writes nothing, and any window place already stored remains.
    if (!windowRect.IsEmpty()) {
        writeLong("Window/X", windowRect.x);
        writeLong("Window/Y", windowRect.y);
        writeLong("Window/Width", windowRect.width);
        writeLong("Window/Height", windowRect.height);
    }

    // Types 1 and 2 share a key; type 2 is written last, so its step is the one stored.
    for (int t = 0; t < TYPE_COUNT; ++t)
        writeLong(frequencyRatioKey(t), heldFrequencyRatio[t].toStore(frequencyRatio[t]));
}

void BrixoConfig::reloadConfig(const wxString& profile)
{
    closeStore();
    // No damage flag is asked for: the check belongs to the first opening in loadConfig.
    openStore(nullptr);
    loadConfig(profile);
}

// Changes the fields only; the store keeps its old values until a save. Holds stay requested, and
// the next applyHeld puts them back.
void BrixoConfig::resetConfig()
{
    profileName = "General";
    resetKeyboard();
    lastFolder.clear();
    colorTheme = ColorTheme::Default;
    sound = true;
    useSleep = true;
    resumePrograms = true;
    fullScreen = false;
    speedAuto = true;
    displayHUD = false;
    filtered = false;
    keepAspectRatio = true;
    syncClock = true;
    for (int t = 0; t < TYPE_COUNT; ++t) frequencyRatio[t] = kDefaultFrequencyRatio[t];
    windowRect = wxRect();
    // The fields hold defaults now, not held values: a save stores them.
    heldFullScreen.applied = heldSound.applied = heldSpeedAuto.applied = false;
    for (auto& held : heldFrequencyRatio) held.applied = false;
}

void BrixoConfig::takeOverReadableValues(const wxString& profile)
{
    auto take = [this](const char* key, auto& field) {
        // Reads into a local, so a failed read leaves the field at its default.
        bool value;
        if (config->Read(key, &value)) field = value;
    };
    wxString folder;
    if (config->Read("LastFolder", &folder)) lastFolder = folder;
    take("FullScreen", fullScreen);
    take("SpeedAuto", speedAuto);
    take("DisplayHUD", displayHUD);
    take("Filtered", filtered);
    take("KeepAspectRatio", keepAspectRatio);
    take("Sound", sound);
    take("UseSleep", useSleep);
    take("ResumePrograms", resumePrograms);
    take("SyncClock", syncClock);
    take("InverseColor", inverseColor);
    long theme;
    if (config->Read("ColorTheme", &theme)) colorTheme = static_cast<ColorTheme>(theme);
    for (int t = 0; t < TYPE_COUNT; ++t) {
        // Without this test a missing row would mostly read as step 0 and replace the default from
        // resetConfig.
        if (config->HasEntry(frequencyRatioKey(t)))
            frequencyRatio[t] = readFrequencyRatio(static_cast<Chip8Types>(t));
    }

    // Bindings: the profile's own, else those of "General", else the default.
    const wxString name = profile.empty() ? wxString("General") : profile;
    for (int n = 0; n < KEY_COUNT; ++n) {
        Binding binding;
        // The || stops at the first text that reads as a binding. For key 4 of profile "Maze" that
        // is "Keys/Maze/4", then "Keys/General/4"; if neither does, the key keeps its default.
        // Second keys follow the same order on their own.
        if (bindingFromText(readString(wxString::Format("Keys/%s/%d", name, n)), binding) ||
            bindingFromText(readString(wxString::Format("Keys/General/%d", n)), binding))
            keys[n] = binding;
        if (bindingFromText(readString(wxString::Format("Keys/%s/Alt%d", name, n)), binding) ||
            bindingFromText(readString(wxString::Format("Keys/General/Alt%d", n)), binding))
            secondKeys[n] = binding;
    }
}

// ---------------------------------------------------------------------------------------
// Compatibility choice, kept beside the key profile of the same name

wxString BrixoConfig::getCompatibility(const wxString& profile)
{
    // A held choice answers for every profile. Otherwise the order is the profile's own entry,
    // then that of "General", then "auto".
    if (compatibilityHeld) return heldCompatibility;
    wxString choice = readString("Compatibility/" + profile);
    if (choice.empty())
        choice = readString("Compatibility/General");
    return choice.empty() ? wxString("auto") : choice;
}

void BrixoConfig::setCompatibility(const wxString& profile, const wxString& choice)
{
    // An explicit choice ends the hold, even with no store open; otherwise getCompatibility would
    // go on returning the held text.
    compatibilityHeld = false;
    writeString("Compatibility/" + profile, choice);
    if (config)
        config->Flush();
}

// ---------------------------------------------------------------------------------------
// A program's theme, by its image's SHA-1

std::optional<ColorTheme> BrixoConfig::getProgramTheme(const std::string& sha1)
{
    long theme;
    // An empty hash is turned away because the key would then end at the group name, with no entry
    // to name.
    if (sha1.empty() || !config || !config->Read("ProgramThemes/" + wxString::FromUTF8(sha1), &theme))
        return std::nullopt;
    return static_cast<ColorTheme>(theme);
}

void BrixoConfig::setProgramTheme(const std::string& sha1, std::optional<ColorTheme> theme)
{
    if (sha1.empty() || !config)
        return;
    const wxString key = "ProgramThemes/" + wxString::FromUTF8(sha1);
    if (theme)
        config->Write(key, long(*theme));
    else
        config->DeleteEntry(key, false);
    config->Flush();
}

// ---------------------------------------------------------------------------------------
// Recent files

wxArrayString BrixoConfig::getRecentFiles()
{
    wxArrayString paths;
    for (size_t n = 1; n <= RECENT_FILE_COUNT; ++n) {
        const wxString path = readString(wxString::Format("RecentFiles/File%zu", n));
        // Gaps and repeats are skipped and the first position wins: A, empty, B, A gives A, B.
        if (!path.empty() && paths.Index(path) == wxNOT_FOUND) paths.Add(path);
    }
    return paths;
}

bool BrixoConfig::getDebuggerPlace(wxPoint& place) const
{
    long x, y;
    // Both coordinates must read before `place` is touched, so on false the caller's value is
    // unchanged.
    if (!config || !config->Read("Debugger/X", &x) || !config->Read("Debugger/Y", &y))
        return false;
    place = wxPoint(int(x), int(y));
    return true;
}

void BrixoConfig::setDebuggerPlace(const wxPoint& place)
{
    if (!config) return;
    config->Write("Debugger/X", long(place.x));
    config->Write("Debugger/Y", long(place.y));
    config->Flush();
}

void BrixoConfig::setRecentFiles(const wxArrayString& paths)
{
    if (!config) return;
    // Old entries go first, or a shorter list would leave some behind: after five files, writing
    // three would keep File4 and File5.
    config->DeleteGroup("RecentFiles");
    // Paths beyond RECENT_FILE_COUNT are dropped. The array counts from 0 and the keys from 1, as
    // getRecentFiles reads them.
    for (size_t n = 0; n < paths.size() && n < RECENT_FILE_COUNT; ++n)
        config->Write(wxString::Format("RecentFiles/File%zu", n + 1), paths[n]);
    config->Flush();
}

} // namespace brixo
