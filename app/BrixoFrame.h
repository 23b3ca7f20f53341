#pragma once
// The main window: menus, status bar, commands and dialogs. The machine and its worker belong
// to the emulation session, the mixer to the sound output; the window shows the session's
// snapshots on a display-rate timer and feeds them to the sound output.
// Its members are split by concern over several source files:
//   BrixoFrameStartup.cpp   construction, menus from the command table, and status bar
//   CommandList.cpp         the command table's rows: every menu item and key of the window
//   BrixoFrameRom.cpp       open, close, reset, pause command, quit and shutdown
//   BrixoFrameThread.cpp    starting, pausing, resuming and stopping the worker; sync clock
//   BrixoFrameSpeed.cpp     speed menu and frequency
//   BrixoFramePresent.cpp   presentation timer, frame presentation, status bar and HUD texts
//   BrixoFrameSettings.cpp  display and settings switches, window sizes
//   BrixoFrameSound.cpp     audio start-up, mute
//   BrixoFrameScreenshot.cpp, BrixoFrameAbout.cpp
//   BrixoFrameKeys.cpp      key handlers, the table's keys and the controller step
//   BrixoFrameKeypadDialog.cpp  the keypad configuration command
//   BrixoFrameRecent.cpp    File > Recent
//   BrixoFrameStates.cpp    saved states (quick state, slots) and rewind
//   BrixoFrameDebugger.cpp  the debugger window command

#include "app/CommandTable.h"
#include "app/FrameCollaborators.h"
#include "engine/EmulationSession.h"
#include "engine/SessionSnapshot.h"
#include "sound/SoundOutput.h"
#include "app/KeyRoles.h"
#include "app/SourceWatch.h"
#include "app/RecordingState.h"
#include "core/Chip8.h"
#include "core/Frequency.h"
#include "display/ColorTheme.h"
#include "display/ProgramTheme.h"

#include <wx/arrstr.h>
#include <wx/frame.h>
#include <wx/longlong.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class wxFileHistory;

namespace brixo {

class Chip8GL;
class ProgramDatabase;
struct RomEntry;
class InputDialog;
class DebuggerWindow;
class ShortcutsWindow;
class LibraryWindow;
struct LibraryProgram;
class SourceProgram;

wxDECLARE_EVENT(wxEVT_COMMAND_CPUTHREAD_COMPLETED, wxThreadEvent);
wxDECLARE_EVENT(wxEVT_COMMAND_CPUTHREAD_UPDATE, wxThreadEvent);

// File > Recent names a built-in program as this prefix and its name ("library:br8kout").
inline const char* const LibraryRecentPrefix = "library:";

// The step rate as text: "%.2f Mhz", "%.2f Khz" or "%.2f Hz".
std::string getFrequencyStr(long hz);

enum wxbuildinfoformat { BUILD_INFO_SHORT, BUILD_INFO_LONG };
// The About box text: the program, its build and its thanks.
wxString wxbuildinfo(wxbuildinfoformat format);
// The About box's list of keys, one "KEY: what it does" line each.
wxString shortcutsText(const CommandTable& commands);

class BrixoFrame : public wxFrame {
public:
    BrixoFrame(wxWindow* parent, wxWindowID id, const FrameCollaborators& with);
    ~BrixoFrame() override;

    // --- the collaborators the window was given
    BrixoConfig& settings() const { return collaborators.config; }
    Joysticks& joysticks() const { return collaborators.joysticks; }
    const ProgramDatabase& database() const { return collaborators.database; }
    const UserMessages& messages() const { return collaborators.messages; }

    // --- the commands of the menus and keys (CommandList.cpp), and their menu items
    const CommandTable& commands() const { return *commandTable; }
    // The menu item id of a command by name ("file.open"); wxID_NONE for an unknown name.
    int commandId(const std::string& name) const;
    // Whether the check or radio item of a command is marked; marks it or takes the mark off.
    bool isCommandChecked(const std::string& name) const;
    void checkCommand(const std::string& name, bool on);
    // The name of the speed item with speed index 0 (/40) .. 9 (256x).
    static std::string speedCommand(int index);
    // Runs the command of a key pressed in the window; false when the table has none for it.
    bool runCommandKey(const KeyChord& key);
    // Help > Keyboard shortcuts: the window that lists every key.
    void showShortcuts();
    ShortcutsWindow* getShortcutsWindow() const { return shortcutsWindow; }
    // File > Library...: the window of the built-in programs (BrixoFrameLibrary.cpp).
    void showLibrary();
    LibraryWindow* getLibraryWindow() const { return libraryWindow; }
    // Opens the built-in program `name` as File > Open opens a file; false for an unknown name.
    bool openLibraryProgram(const std::string& name);
    // The program just opened counts as played once more (the library's play counts).
    void countPlay();

    // --- status bar fields
    static const int StatusBarFieldsStatus = 1;
    static const int StatusBarFieldsMode = 2;
    static const int StatusBarFieldsResolution = 3;
    static const int StatusBarFieldsFrequency = 4;
    static const int StatusBarFieldsSound = 5;
    static const int StatusBarFieldsFramePerSec = 6;
    static const int StatusBarFieldCount = 7;

    // --- ROM lifecycle and emulation commands
    void DoOpen();                          // the open dialog, then OpenRom on OK
    bool OpenRom(const wxString& path);     // what DoOpen does with the chosen path; result of loadGame
    void CloseRom();
    // What opening a program comes to, from a file or the library: the machine, the names and
    // profile, the title.
    // `source`: the source the bytes were assembled from, or null.
    void openImage(const std::vector<char>& bytes, std::shared_ptr<const SourceProgram> source, const wxString& path,
                   const wxString& folder, const wxString& fileName, const wxString& shownName);
    void Reset();
    void hardReset();
    // The open program's source was saved: it is assembled again and restarts, or the error shows
    // while the program that did assemble goes on (BrixoFrameRom.cpp). A source that did not
    // assemble when it was opened is watched in its place, and opens once a save assembles.
    void reloadSource();
    void watchSource(bool on); // the open program's source, or none
    const SourceWatch* getSourceWatch() const { return sourceWatch.get(); }
    void OnClose(wxCloseEvent& event);
    void exitApplication();

    // --- File > Recent: the ROMs opened last, the latest first (BrixoFrameRecent.cpp)
    static const long idMenuRecent;      // the submenu
    static const long idMenuRecentFirst; // its entries: idMenuRecentFirst + 0 .. + 9
    // Opens entry `index` as File > Open would; a file that has gone away leaves the list with
    // a message. False when nothing was opened.
    bool openRecent(size_t index);
    wxArrayString getRecentFiles() const;

    // --- display and settings switches
    void SetUseSleep(bool on);
    void SetDisplayHUD(bool on);
    void SetFiltered(bool on);
    void SetKeepAspectRatio(bool on);
    void SetFullScreenMode(bool on);
    // A theme picked from the menu (`save`), or shown without being recorded (a MegaChip
    // program shows Default). Picked for a program with colours of its own, it is that program's
    // choice; for any other, the theme of all of them.
    void SetColorTheme(ColorTheme theme, bool save);
    // Color Theme > Program's colours: the open program's own colours again, for good.
    void chooseProgramColours();
    void SetInverseColor(bool inverse, bool save);
    // The picture at `scale` times the machine's screen size (a window size command).
    void setPictureScale(int scale);

    // --- screenshot and About
    void DoScreenshot();
    // What DoScreenshot does with the dialog's full path and filter index (0 PNG, 1 JPEG, 2 BMP);
    // true when the file was written.
    bool saveScreenshot(const wxString& path, int filterIndex);
    // F12: a PNG straight into Brixo/ in the user's Pictures folder, told in the status bar.
    bool quickScreenshot();
    void OnAbout(wxCommandEvent& event);

    // --- GIF and input recordings (RecordingControls.cpp)
    void toggleGifRecording();               // F9: to a new file in Pictures/Brixo/
    void DoRecordGif();                      // to a chosen file
    bool startGifRecording(const wxString& path);
    void stopGifRecording();
    bool isRecordingGif() const { return recording.gif && recording.gif->recording(); }
    void DoRecordInput();                    // starts or stops (and writes) an input recording
    // What DoRecordInput does with the dialog's path, and when it runs again; false (told to the
    // user) when the recording can't start or be written.
    bool startInputRecording(const wxString& path);
    bool stopInputRecording();
    void DoReplayInput();
    bool startReplay(const wxString& path);
    bool stopReplayKey();                    // ESC: ends a replay; false when none runs

    // --- worker thread (the session's)
    void DoStartCPUThread();
    void DoPauseCPUThread();
    void DoResumeCPUThread();
    void DeleteCPUThread();
    void SetPause(bool pause);
    void OnCPUThreadCompletion(wxThreadEvent& event);
    void SetSyncClock(bool on);
    // Every press and release of a machine key, from keys and controllers (any thread).
    void setMachineKey(unsigned n, bool down) { session->press(KeyInput::machineKey(n), down); }

    // --- speed
    void updateFrequency(int step); // a fixed step chosen: stored for the machine type running
    void SetSpeedAuto(bool on);
    // One of the ten fixed speeds, by speed index, as its menu item chooses it.
    void selectSpeed(int index);

    // --- sound
    void SetSound(bool on);

    // --- frame presentation: update() takes a snapshot of the session and brings the status
    // bar, the sound output and the canvas up to it; the presentation timer calls it once per
    // display refresh.
    void update();
    void updateStatusFPS(); // at most once a second: the FPS field and the HUD texts

    // --- keyboard, controllers, keypad dialog (called by BrixoApp::FilterEvent, not bound)
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    // Binds what the key handling needs besides the filter (menus opening and closing).
    void bindKeyHandlers();
    void OnMenuCheckKeypadSelected(wxCommandEvent& event);
    void runKeypadTest(); // CTRL+K: the keypad test program in the current machine type

    // --- compatibility: quirk presets and the program database (BrixoFrameCompatibility.cpp)
    static const long idMenuCompatibility;
    static const long idMenuCompatibilityAuto;
    static long idMenuCompatibilityPreset(size_t index); // by quirkPresets() order
    static long idMenuCompatibilityQuirk(size_t index);  // by the order of the quirk items
    void OnMenuCompatibility(wxCommandEvent& event);
    // After the engine opened or reset a program: the title, preset and menu marks it decided;
    // `opened` also shows the speed and the key roles.
    void showProgram(bool opened);
    // The ROM's key roles on the host keys its bindings leave free (after they change too).
    void updateRoleKeys();
    // The mode field: the machine type, and the preset when it is not Brixo's own.
    wxString modeFieldText(const wxString& typeText) const;
    // The HUD line above the others with the title and authors of a known ROM; blanked when the
    // next ROM is unknown, absent until a known ROM runs.
    void printRomTitleHud(int color);
    // Presses or releases the machine key of a key role bound for this ROM; false if none.
    bool pressRoleKey(int code, bool down);
    const std::vector<RoleBinding>& getRoleBindings() const { return roleKeys; }

    // --- saved states and rewind (BrixoFrameStates.cpp)
    static constexpr int QuickStateSlot = 0; // F2 saves it, F3 loads it
    static constexpr int StateSlotCount = 10; // slots 1..10 of File > Save state / Load state
    // The open ROM's folder of states, $XDG_DATA_HOME/Brixo/states/<ROM's SHA-1>; empty when no
    // ROM file is open.
    wxString statesFolder() const;
    // The state file of a slot (QuickStateSlot or 1..StateSlotCount) in statesFolder().
    wxString stateFile(int slot) const;
    // Writes the machine's state and a thumbnail of its screen; true when written. A state that
    // can't be written is reported and the program goes on.
    bool saveState(int slot);
    // Loads a slot's state; a missing, damaged or foreign file is reported and the running
    // program stays as it was.
    bool loadState(int slot);
    // Backspace held: time runs backwards; let go, the program goes on from there.
    void setRewinding(bool on);
    // Resume where the user left off: the open ROM's state is kept when it is closed (by quitting,
    // opening another or closing it) and taken up again when it is opened next, unless the
    // setting is off.
    void keepResumeState();
    bool resumeProgram(); // true when the program continues from its resume state
    void setResumePrograms(bool on);
    void OnMenuSaveState(wxCommandEvent& event);
    void OnMenuLoadState(wxCommandEvent& event);

    // --- the debugger window (BrixoFrameDebugger.cpp): Emulation > Debugger, CTRL+D
    void ShowDebugger(bool show); // opens it beside the window, or closes it
    DebuggerWindow* getDebuggerWindow() const { return debuggerWindow; }
    // F5..F8 in the main window while the debugger is open; false for other keys.
    bool runDebuggerKey(int keyCode);

    // --- read access for the application object and for tests
    EmulationSession& getSession() { return *session; }
    SoundOutput& getSoundOutput() { return sound; }
    Chip8GL* getCanvas() const { return glCanvas; }
    wxStatusBar* getStatusBar() const { return statusBar; }
    bool isPaused() const { return session->isPaused(); }
    bool isClosing() const { return closing; }
    bool hasWorker() const { return session->hasWorker(); }
    int getFrequency() const { return session->getFrequency(); }
    const wxString& getRomPath() const { return romPath; }
    const wxString& getRomFileName() const { return romFileName; }
    const wxString& getRomFolder() const { return romFolder; }
    InputDialog* getInputDialog() const { return inputDialog; }
    // Instructions executed by the session so far (for measuring the pacing).
    uint64_t getStepCount() const { return session->getStepCount(); }

private:
    void recordFrames(); // the presented picture's frames to the GIF, the status bar's text
    RecordingState recording;

    // programs from files and the watched source (BrixoFrameRom.cpp)
    // A program read from `path`: opened as OpenRom opens it, and remembered in Recent.
    void openLoaded(const wxString& path, const std::vector<char>& bytes, std::shared_ptr<const SourceProgram> source);
    // Watches the source at `path` that did not assemble in place of the open program's.
    void waitForSource(const wxString& path);
    bool watchFile(const wxString& path); // false (and said on the output) when it can't be watched

    // recent files (BrixoFrameRecent.cpp)
    void buildRecentMenu(wxMenu* menuFile);
    void loadRecent(); // from the store
    void labelRecent(); // "Title — file" for the programs known by name or SHA-1
    void rememberRecent(const wxString& path);
    void storeRecent();
    void OnMenuRecent(wxCommandEvent& event);
    std::unique_ptr<wxFileHistory> recentFiles;
    wxMenu* menuRecent = nullptr;

    // window placement: the stored position and size, or centred at 10x (BrixoFrameStartup.cpp)
    void placeWindow(int machineWidth, int machineHeight);

    // compatibility helpers (BrixoFrameCompatibility.cpp)
    void buildCompatibilityMenu();
    void showCompatibility();
    wxString choiceProfile() const; // where the choice is stored: the open ROM's profile or General
    CompatibilityChoice storedChoice(const wxString& profile) const;

    // construction steps
    std::vector<Command> commandRows(); // CommandList.cpp
    // Runs a handler of menu events as its menu item would.
    void runMenuHandler(void (BrixoFrame::*handler)(wxCommandEvent&), const char* name);
    void buildMenus();
    void buildStatusBar();
    // Every text a status bar field can show (none for the first); its width fits the widest.
    static std::vector<wxString> statusFieldTexts(int field);
    // Every message of a bounded length the first two fields show; the window is wide enough for
    // the longest (BrixoFrameStatusBar.cpp).
    static std::vector<wxString> statusMessageTexts();
    void bindHandlers();
    std::unique_ptr<CommandTable> commandTable;
    ShortcutsWindow* shortcutsWindow = nullptr; // a child of the window, made when first shown
    LibraryWindow* libraryWindow = nullptr;     // likewise
    const LibraryProgram* libraryProgram = nullptr; // the built-in program open now, or null

    // sound output (BrixoFrameSound.cpp)
    // Opens the sound output for `on` when it is not open yet; without a device the window
    // says so and the sound stays off. Returns whether the sound is on.
    bool soundDeviceFor(bool on);

    // controller step of the presentation timer (BrixoFrameKeys.cpp)
    void pollControllers();
    // After a controller event: the pads' D-pads, sticks, A and B buttons press and release
    // the ROM's key roles, where the user has not bound their inputs.
    void updatePadRoles();
    // Every binding of the loaded profile, first and second.
    std::vector<Binding> userBindings() const;
    // Whether either host-key binding of machine key `key` matches a key event's codes.
    bool hostBindingMatches(unsigned char key, int code, int keypadCode) const;
    void onMenuOpenOrClose(wxMenuEvent& event);
    int openMenus = 0;          // menus of the menu bar open now: ESC then closes the menu only
    wxLongLong menuClosedAt = 0; // when a menu closed last (wxGetLocalTimeMillis)
    // CTRL with keypad + or - (BrixoFrameKeys.cpp)
    void stepSpeed(int direction);   // +1: keypad +, -1: keypad -

    // saved states (BrixoFrameStates.cpp)
    // F2, F3 and Backspace (when no machine key is bound to it); true when the key was taken.
    bool stateKey(int code, bool down);
    // The canvas lost the focus, or the window its activation: a rewind ends.
    void OnFocusLeft(wxFocusEvent& event);
    void OnActivated(wxActivateEvent& event);
    // The open program's state files, under the user's data folder as it is now.
    StateFiles stateFiles() const;
    // The settings a fresh machine starts with, as stored.
    MachineSettings machineSettings() const;
    SpeedSetting speedSetting() const; // automatic and the step of each machine type, as stored

    // The colours the open program is shown in: the user's choice for it, else its own, else
    // the user's theme (display/ProgramTheme.h), inverted as shown now.
    ShownTheme programTheme() const;
    // Shows them, with the menu's marks; the program's own, or `theme`.
    void showColorTheme();
    void showColorTheme(const ShownTheme& theme);
    // The bars in the theme's colour, or in the program's buzz colour while its sound timer
    // runs (as the last snapshot says); a new colour presents the picture again.
    void updateLetterboxColor();

    // the session has a program; GUI thread only (the worker never changes it)
    bool machineLoaded() const { return session->hasProgram(); }
    // the speed menu and the frequency field, from the engine's speed
    void showSpeed();
    SpeedReport shownSpeed;
    // what the status bar fields show, kept here: the HUD repeats them
    void showStatus(const wxString& text); // the status field
    // A notice of something done (a file saved, a replay over) shows as a message, and the status
    // field goes back to how the program runs.
    void showNotice(const wxString& text);
    wxString runningState() const;
    wxString shownStatus;
    wxString shownMode;
    wxString shownResolution;
    wxString shownTypeText;

    FrameCollaborators collaborators;
    std::atomic<bool> closing{false};
    std::unique_ptr<SessionHost> sessionEvents; // declared before the session that uses it
    std::unique_ptr<EmulationSession> session;
    SoundOutput sound;
    SessionSnapshot snapshot;
    uint64_t presentedSerial = 0;
    static constexpr int RepresentRefreshes = 3;
    int representCount = 0; // refreshes left that present the picture even when unchanged
    // The presentation timer ticks twice per refresh of a 60 Hz display, on a fixed schedule
    // (update() sets each tick to its slot, so lateness does not add up), and a tick presents only
    // when the one before it did not: each 60 Hz frame is seen by a tick, and shown once, and a
    // program that draws all the time is shown 60 times a second.
    static constexpr std::chrono::nanoseconds PresentInterval{1000000000 / 120};
    wxTimer presentTimer;
    std::chrono::steady_clock::time_point nextPresent{};
    bool presentedLastTick = false;
    std::chrono::steady_clock::time_point statusShown{};
    uint64_t framesAtStatus = 0; // the session's frame count when the FPS field was last set
    InputDialog* inputDialog = nullptr;
    DebuggerWindow* debuggerWindow = nullptr; // owned by the toolkit; null once destroyed
    wxString romPath;
    std::unique_ptr<SourceWatch> sourceWatch; // made with the first source opened
    wxString waitingSource; // watched: a source that did not assemble when opened; empty when none
    wxString romFolder;
    wxString romFileName;

    // menus (owned by the menu bar)
    wxMenuBar* menuBar = nullptr;
    wxMenu* menuEmulation = nullptr; // where the compatibility menu goes

    wxStatusBar* statusBar = nullptr;
    Chip8GL* glCanvas = nullptr;

    // compatibility state (BrixoFrameCompatibility.cpp)
    wxMenu* menuCompatibility = nullptr;
    std::vector<RoleBinding> roleKeys;  // the host keys of the key roles for this ROM
    bool controllerHeld[16] = {};       // machine keys held through a controller
    std::map<std::string, bool> padRoleHeld; // key roles held through a pad's controls
    bool romTitleOnHud = false;         // the HUD has a title line

    wxDECLARE_EVENT_TABLE();
};

} // namespace brixo
