#pragma once
// The user's settings and the current key profile, and their persistent store.
//
// Everything else reads and changes settings only through this object. Setters change the
// object in memory; the store is written by saveConfig, and every save ends with a re-read.
#include "config/Binding.h"
#include "config/ConfigStore.h"
#include "core/Chip8Types.h"
#include "display/ColorTheme.h"
#include "engine/PlayRecord.h"

#include <wx/arrstr.h>
#include <wx/config.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace brixo {

class UserMessages;

class BrixoConfig {
public:
    static constexpr int KEY_COUNT = 16;
    static constexpr int TYPE_COUNT = 6; // Chip8Types values 0..5

    // Problems of the stored key profile go to `messages`; the store is the user's file, or what
    // `storeFactory` makes when given.
    explicit BrixoConfig(const UserMessages& messages, ConfigStoreFactory storeFactory = {});
    virtual ~BrixoConfig();

    BrixoConfig(const BrixoConfig&) = delete;
    BrixoConfig& operator=(const BrixoConfig&) = delete;

    // Opens the store if needed and reads every setting and the key profile.
    void loadConfig(const wxString& profile);
    // Writes every setting and the key profile, then reopens the store and reads it back.
    void saveConfig(const wxString& profile);
    // Writes every setting and the key profile to the store object, which keeps them until
    // it writes its file.
    void writeSettings(const wxString& profile);
    // Closes the store, opens it again and loads.
    void reloadConfig(const wxString& profile);
    // Every field to its default.
    void resetConfig();

    // The first bindings to the host's numeric keypad, the second ones to the letter block
    // 1234 / QWER / ASDF / ZXCV.
    void resetKeyboard();
    // Reads both bindings of the 16 machine keys; a binding the profile lacks comes from
    // "General", then from the default. True when at least one came from "General" or the default.
    bool loadKeyboard(const wxString& profile);
    // Writes the bindings of a profile. "General" holds all of them; any other profile only
    // those that differ from "General", so that a later change of "General" reaches it.
    void saveKeyboard(const wxString& profile);
    // The bindings alone, leaving every other setting as it is: loads the profile from the
    // store, or writes it there at once.
    void loadKeyProfile(const wxString& profile);
    void saveKeyProfile(const wxString& profile);

    static wxString getMachineTypeStr(Chip8Types type);

    wxString readString(const wxString& key);
    bool readBool(const wxString& key);
    long readLong(const wxString& key);
    void writeString(const wxString& key, const wxString& value);
    void writeBool(const wxString& key, bool value);
    void writeLong(const wxString& key, long value);

    wxConfigBase* getConfig() const { return config; }

    bool getSound() const { return sound; }
    void setSound(bool v)
    {
        heldSound.release(v);
        sound = v;
    }
    bool getUseSleep() const { return useSleep.load(); }
    void setUseSleep(bool v) { useSleep.store(v); }
    // Whether a program closed while running continues from there when opened again.
    bool getResumePrograms() const { return resumePrograms; }
    void setResumePrograms(bool v) { resumePrograms = v; }
    bool getFullScreen() const { return fullScreen; }
    void setFullScreen(bool v)
    {
        heldFullScreen.release(v);
        fullScreen = v;
    }
    bool getSpeedAuto() const { return speedAuto.load(); }
    void setSpeedAuto(bool v)
    {
        heldSpeedAuto.release(v);
        speedAuto.store(v);
    }
    bool getDisplayHUD() const { return displayHUD; }
    void setDisplayHUD(bool v) { displayHUD = v; }
    bool getFiltered() const { return filtered; }
    void setFiltered(bool v) { filtered = v; }
    bool getKeepAspectRatio() const { return keepAspectRatio; }
    void setKeepAspectRatio(bool v) { keepAspectRatio = v; }
    bool getSyncClock() const { return syncClock; }
    void setSyncClock(bool v) { syncClock = v; }
    ColorTheme getColorTheme() const { return colorTheme; }
    void setColorTheme(ColorTheme v) { colorTheme = v; }
    bool getInverseColor() const { return inverseColor; }
    void setInverseColor(bool v) { inverseColor = v; }
    wxString getLastFolder() const { return lastFolder; }
    void setLastFolder(const wxString& v) { lastFolder = v; }

    // A type outside 0..4 reads 0 and is not stored.
    int getFrequencyRatio(Chip8Types type) const;
    void setFrequencyRatio(Chip8Types type, int ratio);

    // The first and the second binding of each machine key. Machine keys above 15 read
    // nothing and are not stored. The second one is stored as "Alt" and the machine key number.
    Binding getKey(unsigned char n) const { return n < KEY_COUNT ? keys[n] : Binding(); }
    void setKey(unsigned char n, const Binding& binding)
    {
        if (n < KEY_COUNT) keys[n] = binding;
    }
    Binding getSecondKey(unsigned char n) const { return n < KEY_COUNT ? secondKeys[n] : Binding(); }
    void setSecondKey(unsigned char n, const Binding& binding)
    {
        if (n < KEY_COUNT) secondKeys[n] = binding;
    }
    // Whether the profile loaded last binds a controller input, first or second.
    bool hasJoystick() const { return joystickMapped; }

    wxString getProfileName() const { return profileName; }
    // While the keypad dialog edits the bindings in use, they are the user's draft: the
    // soon-after-a-change save leaves them alone until the dialog has ended and put back the
    // stored ones (or kept the saved ones).
    void setEditingBindings(bool on) { editingBindings = on; }
    bool isEditingBindings() const { return editingBindings; }

    // The compatibility choice of a profile ("auto", a preset id, or a preset with changed
    // quirks): its own, else that of "General", else "auto". Stored at once.
    wxString getCompatibility(const wxString& profile);
    void setCompatibility(const wxString& profile, const wxString& choice);

    // The theme the user chose for one program with colours of its own, by the SHA-1 of its
    // image; nothing: its own colours (also for a stored value that is not a number). Stored at
    // once; nothing stored for an empty SHA-1.
    std::optional<ColorTheme> getProgramTheme(const std::string& sha1);
    void setProgramTheme(const std::string& sha1, std::optional<ColorTheme> theme);

    // Settings for this run only (from the command line). A held setting reads as given from
    // now on, through every load, while the store keeps the value it had; setting it to another
    // value (from a menu) ends the hold, and that value is stored as usual.
    void holdFullScreen(bool on);
    void holdSound(bool on);
    // Automatic speed, or the fixed speed step `step` (0..9) for every machine type.
    void holdSpeed(bool automatic, int step);
    // The compatibility choice of every profile; a choice made in the menu ends the hold.
    void holdCompatibility(const wxString& choice);

    // The main window's position and client size when it was last closed; empty when unknown.
    wxRect getWindowRect() const { return windowRect; }
    // Where the debugger window was last; false when it has no place stored. Written at once.
    bool getDebuggerPlace(wxPoint& place) const;
    void setDebuggerPlace(const wxPoint& place);
    void setWindowRect(const wxRect& rect) { windowRect = rect; }

    // The ROMs opened last, the latest first, at most RECENT_FILE_COUNT; written at once.
    static constexpr size_t RECENT_FILE_COUNT = 10;
    wxArrayString getRecentFiles();
    void setRecentFiles(const wxArrayString& paths);

    // The player's own ROM folders in the library, in the order they were added; written at once.
    wxArrayString getLibraryFolders();
    void setLibraryFolders(const wxArrayString& folders);
    // How often and when each program was played, by the SHA-1 of its bytes; a play is written
    // at once. `when`: seconds since the epoch.
    PlayRecords getPlays();
    void recordPlay(const std::string& sha1, int64_t when);

private:
    // A stored speed step, with 10 read as 9 and anything else outside 0..9 as the type's
    // default; an absent key reads 0.
    int readFrequencyRatio(Chip8Types type);
    // A stored boolean; absent reads false, present but unreadable reads `fallback`.
    bool readSetting(const wxString& key, bool fallback);
    long readSetting(const wxString& key, long fallback);
    // The binding a stored text names; false when the text names none.
    static bool bindingFromText(const wxString& text, Binding& binding);
    enum class BindingsRead { Ok, Unreadable, Unsupported };
    // Both bindings of a profile as loadKeyboard takes them, into `first` and `second`;
    // `fallback` tells whether one came from "General" or the default.
    BindingsRead readBindings(const wxString& profile, Binding* first, Binding* second, bool& fallback,
                              bool& controllerBound);
    // After resetConfig: take over every value of a damaged or incomplete store that still
    // reads back, so that only the unreadable ones take their defaults.
    void takeOverReadableValues(const wxString& profile);
    void openStore(bool* damaged);
    void closeStore();

    const UserMessages& messages;
    ConfigStoreFactory storeFactory;

    // A setting held for this run: `stored` is what the store holds while the field shows `value`.
    template <typename T>
    struct Held {
        bool held = false;
        bool applied = false; // the field holds `value`, the store `stored`
        T value{};
        T stored{};
        void release(T v)
        {
            if (held && v != value) held = applied = false;
        }
        // After the field was read from the store.
        template <typename Field>
        void apply(Field& field)
        {
            if (!held) return;
            stored = field;
            field = value;
            applied = true;
        }
        // What the store is to hold for the field.
        T toStore(T field) const { return held && applied ? stored : field; }
    };
    void applyHeld();
    Held<bool> heldFullScreen;
    Held<bool> heldSound;
    Held<bool> heldSpeedAuto;
    Held<int> heldFrequencyRatio[TYPE_COUNT];
    bool compatibilityHeld = false;
    wxString heldCompatibility;
    wxRect windowRect;

    wxString lastFolder;
    wxString profileName;
    Binding keys[KEY_COUNT];
    Binding secondKeys[KEY_COUNT];
    bool sound;
    std::atomic<bool> useSleep; // read by the worker thread
    bool fullScreen;
    std::atomic<bool> speedAuto; // read by the worker thread
    bool displayHUD;
    bool filtered;
    bool keepAspectRatio = true;
    bool resumePrograms = true;
    bool syncClock;
    bool joystickMapped;
    bool editingBindings = false; // see setEditingBindings
    std::atomic<int32_t> frequencyRatio[TYPE_COUNT]; // read and written by the worker thread
    ColorTheme colorTheme;
    bool inverseColor;
    wxConfigBase* config;
};

} // namespace brixo
