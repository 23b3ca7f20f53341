#pragma once
// The main window: menus, status bar, commands and dialogs. The machine and its worker belong
// to the emulation session, the mixer to the sound output; the window shows the session's
// snapshots on a display-rate timer and feeds them to the sound output.
// Its members are split by concern over several source files:
//   BrixoFrameStartup.cpp   ids, construction, menus and status bar
//   BrixoFrameRom.cpp       open, close, reset, pause command, quit and shutdown
//   BrixoFrameThread.cpp    starting, pausing, resuming and stopping the worker; sync clock
//   BrixoFrameSpeed.cpp     speed menu and frequency
//   BrixoFramePresent.cpp   presentation timer, frame presentation, status bar and HUD texts
//   BrixoFrameSettings.cpp  display and settings switches, window sizes
//   BrixoFrameSound.cpp     audio start-up, mute
//   BrixoFrameScreenshot.cpp, BrixoFrameAbout.cpp
//   BrixoFrameKeys.cpp      key handlers, shortcuts and the controller step
//   BrixoFrameKeypadDialog.cpp  the keypad configuration command
//   BrixoFrameRecent.cpp    File > Recent
//   BrixoFrameStates.cpp    saved states (quick state, slots) and rewind
//   BrixoFrameDebugger.cpp  the debugger window command

#include "engine/EmulationSession.h"
#include "engine/SessionSnapshot.h"
#include "sound/SoundOutput.h"
#include "app/KeyRoles.h"
#include "core/Chip8.h"
#include "core/Frequency.h"
#include "display/ColorTheme.h"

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

class Chip8GL;
class ProgramDatabase;
struct RomEntry;
class InputDialog;
class wxFileHistory;
class DebuggerWindow;

wxDECLARE_EVENT(wxEVT_COMMAND_CPUTHREAD_COMPLETED, wxThreadEvent);
wxDECLARE_EVENT(wxEVT_COMMAND_CPUTHREAD_UPDATE, wxThreadEvent);

// The step rate as text: "%.2f Mhz", "%.2f Khz" or "%.2f Hz".
std::string getFrequencyStr(long hz);

enum wxbuildinfoformat { BUILD_INFO_SHORT, BUILD_INFO_LONG };
// The About box text.
wxString wxbuildinfo(wxbuildinfoformat format);

class BrixoFrame : public wxFrame {
public:
    BrixoFrame(wxWindow* parent, wxWindowID id);
    ~BrixoFrame() override;

    // --- window and menu ids (given by wxNewId() during static initialisation, in this order)
    static const long idChipGLCanvas;
    static const long idMenuOpen;
    static const long idMenuClose;
    static const long idMenuQuit;
    static const long idMenuUseSleep;
    static const long idMenuReset;
    static const long idMenuPause;
    static const long idMenuSound;
    static const long idMenuCTDefault;
    static const long idMenuCTC64;
    static const long idMenuCTGameBoy;
    static const long idMenuCTRed;
    static const long idMenuCTGreen;
    static const long idMenuCTBlue;
    static const long idMenuCTInverse;
    static const long ID_MENUITEM3;
    static const long idMenuSpeedAuto;
    static const long idMenuSpeedDiv40;
    static const long idMenuSpeedDiv20;
    static const long idMenuSpeedDiv4;
    static const long idMenuSpeed1;
    static const long idMenuSpeed2;
    static const long idMenuSpeed4;
    static const long idMenuSpeed8;
    static const long idMenuSpeed16;
    static const long idMenuSpeed32;
    static const long idMenuSpeed256;
    static const long idSyncToBase;
    static const long idMenuSpeed;
    static const long idMenuScreenshot;
    static const long idMenuDisplayHUD;
    static const long idMenuFiltered;
    static const long idMenuSize1x1;
    static const long idMenuSize2x2;
    static const long idMenuSize3x3;
    static const long idMenuSize4x4;
    static const long idMenuSize5x5;
    static const long idMenuSize10x10;
    static const long idMenuFullScreen;
    static const long ID_MENUITEM1;
    static const long ID_MENUITEM2;
    static const long idMenuAbout;
    static const long ID_STATUSBAR1;
    static const long idMenuKeepAspectRatio;

    // --- status bar fields
    static const int StatusBarFieldsStatus = 1;
    static const int StatusBarFieldsMode = 2;
    static const int StatusBarFieldsResolution = 3;
    static const int StatusBarFieldsFrequency = 4;
    static const int StatusBarFieldsSound = 5;
    static const int StatusBarFieldsFramePerSec = 6;
    static const int StatusBarFieldCount = 7;

    // --- ROM lifecycle and emulation commands
    void OnOpen(wxCommandEvent& event);
    void DoOpen();                          // the open dialog, then OpenRom on OK
    bool OpenRom(const wxString& path);     // what DoOpen does with the chosen path; result of loadGame
    void OnMenuClose(wxCommandEvent& event);
    void CloseRom();
    void OnReset(wxCommandEvent& event);
    void Reset();
    void hardReset();
    void OnPause(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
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
    void SetColorTheme(ColorTheme theme, bool save);
    void SetInverseColor(bool inverse, bool save);
    void OnChooseColorTheme(wxCommandEvent& event);
    void OnMenuColorInverse(wxCommandEvent& event);
    void OnMenuDisplayHUDSelected(wxCommandEvent& event);
    void OnFilter(wxCommandEvent& event);
    void OnMenuKeepAspectRatioSelected(wxCommandEvent& event);
    void OnMenuUseSleepSelected(wxCommandEvent& event);
    void OnMenuSizeSelected(wxCommandEvent& event);

    // --- screenshot and About
    void DoScreenshot();
    // What DoScreenshot does with the dialog's full path and filter index (0 PNG, 1 JPEG, 2 BMP);
    // true when the file was written.
    bool saveScreenshot(const wxString& path, int filterIndex);
    void OnMenuScreenshotSelected(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);

    // --- worker thread (the session's)
    void DoStartCPUThread();
    void DoPauseCPUThread();
    void DoResumeCPUThread();
    void DeleteCPUThread();
    void SetPause(bool pause);
    void OnCPUThreadCompletion(wxThreadEvent& event);
    void SetSyncClock(bool on);
    void OnMenuSyncClock(wxCommandEvent& event);
    // Every press and release of a machine key, from keys and controllers (any thread).
    void setMachineKey(unsigned n, bool down) { session->setKey(n, down); }

    // --- speed
    void updateFrequency(int ratio);
    void SetSpeedAuto(bool on);
    void OnMenuSpeedSelected(wxCommandEvent& event);

    // --- sound
    void SetSound(bool on);
    void OnMenuSoundSelected(wxCommandEvent& event);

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
    // The database that ROMs are looked up in (tests give their own; null: the embedded one).
    static void useProgramDatabase(const ProgramDatabase* database);
    void OnMenuCompatibility(wxCommandEvent& event);
    // After a program is loaded: looks it up, applies the stored choice or the database's, and
    // shows title and preset; `opened` also chooses the speed and the key roles.
    void applyCompatibility(bool opened, const std::vector<char>& image); // the bytes loaded
    // The ROM's key roles on the host keys its bindings leave free (after they change too).
    void updateRoleKeys();
    // The mode field: the machine type, and the preset when it is not Brixo's own.
    wxString modeFieldText(const wxString& typeText) const;
    // The HUD line above the others with the title and authors of a known ROM; blanked when the
    // next ROM is unknown, absent until a known ROM runs.
    void printRomTitleHud(int color);
    // Back to the defaults when the ROM is closed: no entry, no key roles, automatic speed.
    void clearCompatibility();
    // The ROM's recommended speed is in force (automatic speed on): type switches keep it.
    bool romSpeedInForce() const;
    // Presses or releases the machine key of a key role bound for this ROM; false if none.
    bool pressRoleKey(int code, bool down);
    const std::vector<RoleBinding>& getRoleBindings() const { return roleKeys; }

    // --- saved states and rewind (BrixoFrameStates.cpp)
    static const long idMenuSaveState;
    static const long idMenuLoadState;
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
    void OnMenuSaveState(wxCommandEvent& event);
    void OnMenuLoadState(wxCommandEvent& event);

    // --- the debugger window (BrixoFrameDebugger.cpp): Emulation > Debugger, CTRL+D
    static const long idMenuDebugger;
    void OnMenuDebugger(wxCommandEvent& event);
    void ShowDebugger(bool show); // opens it beside the window, or closes it
    DebuggerWindow* getDebuggerWindow() const { return debuggerWindow; }
    // F5..F8 in the main window while the debugger is open; false for other keys.
    bool runDebuggerKey(int keyCode);

    // --- read access for the application object and for tests
    EmulationSession& getSession() { return *session; }
    SoundOutput& getSoundOutput() { return sound; }
    Chip8* getMachine() const { return session->machine(); }
    Chip8GL* getCanvas() const { return glCanvas; }
    wxStatusBar* getStatusBar() const { return statusBar; }
    bool isPaused() const { return session->isPaused(); }
    bool isClosing() const { return closing; }
    bool hasCPUThread() const { return session->hasWorker(); }
    int getFrequency() const { return session->getFrequency(); }
    const wxString& getRomPath() const { return romPath; }
    const wxString& getRomFileName() const { return romFileName; }
    const wxString& getRomFolder() const { return romFolder; }
    InputDialog* getInputDialog() const { return inputDialog; }
    // Instructions executed by the session so far (for measuring the pacing).
    uint64_t getStepCount() const { return session->getStepCount(); }

    // The lock that serialises every access to the machine between the worker (one batch of
    // steps per hold) and the GUI thread (snapshots, commands, loads).
    std::unique_lock<std::mutex> lockMachine() { return session->lock(); }

private:
    // recent files (BrixoFrameRecent.cpp)
    void buildRecentMenu(wxMenu* menuFile);
    void loadRecent(); // from the store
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
    void setMachineQuirks(const Quirks& quirks);
    void restoreAutomaticSpeed(); // ends the ROM's recommended speed
    wxString choiceProfile() const; // where the choice is stored: the open ROM's profile or General

    // construction steps
    void buildMenus();
    void buildStatusBar();
    // Every text a status bar field can show (none for the first); its width fits the widest.
    static std::vector<wxString> statusFieldTexts(int field);
    void bindHandlers();

    // sound output (BrixoFrameSound.cpp)
    void initAudio(); // SDL, mixer, channels, beep; exits with status 1 without a mixer

    // controller step of the presentation timer (BrixoFrameKeys.cpp)
    void pollControllers();
    // Whether either host-key binding of machine key `key` matches a key event's codes.
    bool hostBindingMatches(unsigned char key, int code, int keypadCode) const;
    void onMenuOpenOrClose(wxMenuEvent& event);
    int openMenus = 0;          // menus of the menu bar open now: ESC then closes the menu only
    wxLongLong menuClosedAt = 0; // when a menu closed last (wxGetLocalTimeMillis)
    // CTRL shortcuts of OnKeyDown (BrixoFrameKeys.cpp)
    void runShortcut(int keyCode);
    void stepSpeed(int direction);   // +1: keypad +, -1: keypad -

    // saved states (BrixoFrameStates.cpp)
    void appendStateMenuItems(wxMenu* menuFile);
    // F2, F3 and Backspace (when no machine key is bound to it); true when the key was taken.
    bool stateKey(int code, bool down);
    // The canvas lost the focus, or the window its activation: a rewind ends.
    void OnFocusLeft(wxFocusEvent& event);
    void OnActivated(wxActivateEvent& event);
    std::string romSha1; // of the open ROM file's bytes; empty without one

    // gives the canvas the background colour of the machine's theme for the bars
    void updateLetterboxColor();

    // the machine, or null; under lockMachine() while the worker runs
    Chip8* machine() const { return session->machine(); }
    // the machine is set and has a program; GUI thread only (the worker never changes either)
    bool machineLoaded() const;
    // a new empty CHIP-8 machine for the session (the worker must be stopped)
    void newMachine();
    // the base rate of the machine type changed: follow it (automatic) or its stored speed
    void followTypeChange(const SessionSnapshot& now);

    std::atomic<bool> closing{false};
    std::unique_ptr<SessionHost> sessionEvents; // declared before the session that uses it
    std::unique_ptr<EmulationSession> session;
    SoundOutput sound;
    SessionSnapshot snapshot;
    uint64_t presentedSerial = 0;
    static constexpr int RepresentRefreshes = 3;
    int representCount = 0; // refreshes left that present the picture even when unchanged
    unsigned shownMultiplicator = 0;
    wxTimer presentTimer;
    std::chrono::steady_clock::time_point statusShown{};
    InputDialog* inputDialog = nullptr;
    DebuggerWindow* debuggerWindow = nullptr; // owned by the toolkit; null once destroyed
    wxString romPath;
    wxString romFolder;
    wxString romFileName;

    // menus (owned by the menu bar)
    wxMenuBar* menuBar = nullptr;
    wxMenu* menuEmulation = nullptr;
    wxMenu* menuColorTheme = nullptr;
    wxMenu* menuSpeed = nullptr;
    wxMenu* menuGraphics = nullptr;
    wxMenuItem* menuOpen = nullptr;
    wxMenuItem* menuClose = nullptr;
    wxMenuItem* menuUseSleep = nullptr;
    wxMenuItem* menuReset = nullptr;
    wxMenuItem* menuPause = nullptr;
    wxMenuItem* menuSound = nullptr;
    wxMenuItem* menuCTDefault = nullptr;
    wxMenuItem* menuCTC64 = nullptr;
    wxMenuItem* menuCTGameBoy = nullptr;
    wxMenuItem* menuCTRed = nullptr;
    wxMenuItem* menuCTGreen = nullptr;
    wxMenuItem* menuCTBlue = nullptr;
    wxMenuItem* menuCTInverse = nullptr;
    wxMenuItem* menuSpeedAuto = nullptr;
    wxMenuItem* menuSpeedItems[FREQ_MENU_COUNT] = {}; // by speed index 0 (/40) .. 9 (256x)
    wxMenuItem* menuSyncClock = nullptr;
    wxMenuItem* menuScreenshot = nullptr;
    wxMenuItem* menuDisplayHUD = nullptr;
    wxMenuItem* menuFiltered = nullptr;
    wxMenuItem* menuKeepAspectRatio = nullptr;
    wxMenuItem* menuSize1x1 = nullptr;
    wxMenuItem* menuSize2x2 = nullptr;
    wxMenuItem* menuSize3x3 = nullptr;
    wxMenuItem* menuSize4x4 = nullptr;
    wxMenuItem* menuSize5x5 = nullptr;
    wxMenuItem* menuSize10x10 = nullptr;
    wxMenuItem* menuFullScreen = nullptr;
    wxMenuItem* menuInput = nullptr;

    wxStatusBar* statusBar = nullptr;
    Chip8GL* glCanvas = nullptr;

    // compatibility state (BrixoFrameCompatibility.cpp)
    wxMenu* menuCompatibility = nullptr;
    const RomEntry* romEntry = nullptr; // the database entry of the open ROM
    wxString romTitle;                  // "Title by Authors" of a known ROM
    wxString presetName;                // the preset in use, shown unless Brixo's own
    std::vector<RoleBinding> roleKeys;  // extra bindings of the key roles for this ROM
    bool controllerHeld[16] = {};       // machine keys held through a controller
    int romSpeedStep = -1;              // the speed step of the ROM's tickrate, -1: none
    bool romOpen = false;               // a ROM file runs (not the logo): its profile holds the choice
    bool romTitleOnHud = false;         // the HUD has a title line

    wxDECLARE_EVENT_TABLE();
};
