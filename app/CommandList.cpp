// The main window's commands, in the order of their menus: what each is called, its label and
// help text, its kind, its key and what it does.
#include "app/BrixoFrame.h"

#include "app/CommandTable.h"
#include "app/PauseGuard.h"
#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"

#include <wx/intl.h>

namespace brixo {

namespace {

// For rows that have a menu item but no key of their own.
const KeyChord NoKey{};

// The code is a character or a WXK_ value. Letters are given as capitals throughout this table,
// and findByKey compares chords with ==, so a pressed key has to be brought to the same form
// before it is looked up.
KeyChord ctrl(int code)
{
    return KeyChord{wxMOD_CONTROL, code};
}

KeyChord plain(int code)
{
    return KeyChord{wxMOD_NONE, code};
}

// The id is left alone here: the CommandTable constructor hands ids out in row order. The menu is
// a path as in the constants below, and an empty one makes a row that buildMenus passes over.
Command item(const char* name, const char* menu, const wxString& label, const wxString& help, CommandKind kind,
             KeyChord key, std::function<void()> run)
{
    Command command;
    command.name = name;
    command.menu = menu;
    command.label = label;
    command.help = help;
    command.kind = kind;
    command.key = key;
    command.run = std::move(run);
    return command;
}

// It has no name, so find cannot return it, and the constructor gives it no id. Besides drawing a
// line, a separator ends a run of radio items, which matters for the theme and speed rows below.
Command separator(const char* menu)
{
    Command command;
    command.menu = menu;
    command.kind = CommandKind::Separator;
    return command;
}

// buildMenus files the new menu under the parent's path, a slash and this label without its menu
// codes. Rows that belong in the submenu have to name exactly that path and come after this row;
// otherwise they land in a menu of their own that hangs nowhere.
Command submenu(const char* name, const char* menu, const wxString& label)
{
    Command command;
    command.name = name;
    command.menu = menu;
    command.label = label;
    command.kind = CommandKind::Submenu;
    return command;
}

// For stretches of a menu that are not fixed rows. buildMenus calls the function when it reaches
// this row, so whatever it appends lands between the items of the rows before and after.
Command part(const char* menu, std::function<void(wxMenu&)> build)
{
    Command command;
    command.menu = menu;
    command.kind = CommandKind::Part;
    command.build = std::move(build);
    return command;
}

// A key that its own handler takes (a key held, or one that only works in some state): listed
// with the others, not run by the table.
Command listedKey(const char* name, const wxString& keyText, const wxString& label)
{
    // With neither a chord nor a run function the row is out of reach of findByKey. The key text
    // is for display in keyList: changing it here changes the list, not the key that the handler
    // takes.
    Command command;
    command.name = name;
    command.label = label;
    command.kind = CommandKind::Key;
    command.keyText = keyText;
    return command;
}

// Menu paths. One without a slash is a top-level menu, and the same text, ampersand included,
// serves as its title in the bar. One with a slash has to match the path that buildMenus forms
// from the Submenu row. Rows are matched on the whole string, so a different spelling makes a
// different menu.
const char* const File = "&File";
const char* const Emulation = "&Emulation";
const char* const Themes = "&Emulation/Color Theme";
const char* const Speed = "&Emulation/Speed";
const char* const Graphics = "&Emulation/Graphics";
const char* const Help = "&Help";

} // namespace

// Lets a command call a handler written for menu events. The event is built by hand with the
// command's id and this window as its source, so the handler can read both as it would from a
// chosen item. It is called directly, without passing through event dispatch.
void BrixoFrame::runMenuHandler(void (BrixoFrame::*handler)(wxCommandEvent&), const char* name)
{
    wxCommandEvent event(wxEVT_MENU, commandId(name));
    event.SetEventObject(this);
    (this->*handler)(event);
}

// The name at an index has to describe the ratio at the same index of FREQ_MENU_INDEX. An index
// out of range gives an empty name, which CommandTable::find answers with null. If FREQ_MENU_COUNT
// grows, add names too: the missing entries would be null pointers, and a string must not be built
// from one.
std::string BrixoFrame::speedCommand(int index)
{
    static const char* const names[FREQ_MENU_COUNT] = {"speed.1/40x", "speed.1/20x", "speed.1/4x", "speed.1x",
                                                       "speed.2x",    "speed.4x",    "speed.8x",   "speed.16x",
                                                       "speed.32x",   "speed.256x"};
    return index >= 0 && index < FREQ_MENU_COUNT ? names[index] : "";
}

// Row order is menu order, and it also decides the ids, so a row put in the middle shifts the ids
// after it; refer to commands by name. The functions capture this window's pointer, so the rows
// must not be run after the window is gone.
std::vector<Command> BrixoFrame::commandRows()
{
    std::vector<Command> rows = {
        item("file.open", File, _("Open"), _("Open ROM"), CommandKind::Normal, ctrl('O'), [this] { DoOpen(); }),
        item("file.library", File, _("Library..."), _("Browse the built-in programs and play one"),
             CommandKind::Normal, ctrl('B'), [this] { showLibrary(); }),
        item("file.close", File, _("Close"), _("Close current ROM"), CommandKind::Normal, ctrl('C'),
             [this] { CloseRom(); }),
        part(File, [this](wxMenu& menu) { buildRecentMenu(&menu); }),
        separator(File),
        item("file.savestate", File, _("Save state..."), _("Save the game in one of ten slots"), CommandKind::Normal,
             NoKey, [this] { runMenuHandler(&BrixoFrame::OnMenuSaveState, "file.savestate"); }),
        item("file.loadstate", File, _("Load state..."), _("Load a game saved in a slot"), CommandKind::Normal,
             NoKey, [this] { runMenuHandler(&BrixoFrame::OnMenuLoadState, "file.loadstate"); }),
        separator(File),
        item("file.recordgif", File, _("Record GIF..."), _("Record the screen as an animated GIF to a chosen file"),
             CommandKind::Normal, NoKey, [this] { DoRecordGif(); }),
        item("file.togglegif", File, _("Start / Stop GIF recording"),
             _("Record the screen as an animated GIF in Pictures/Brixo"), CommandKind::Normal, plain(WXK_F9),
             [this] { toggleGifRecording(); }),
        item("file.recordinput", File, _("Record input..."), _("Start or stop recording the keys for an exact replay"),
             CommandKind::Normal, NoKey, [this] { DoRecordInput(); }),
        item("file.replayinput", File, _("Replay input..."), _("Replay recorded keys (ESC stops)"),
             CommandKind::Normal, NoKey, [this] { DoReplayInput(); }),
        separator(File),
        // In full screen ESC first gives the window back.
        item("file.quit", File, _("Quit"), _("Quit emulator"), CommandKind::Normal, plain(WXK_ESCAPE), [this] {
            if (IsFullScreen())
                SetFullScreenMode(false);
            else
                exitApplication();
        }),

        item("emulation.sleep", Emulation, _("Use Sleep"), _("Enable sleep in thread (recommended)"),
             CommandKind::Check, NoKey, [this] { SetUseSleep(!settings().getUseSleep()); }),
        separator(Emulation),
        item("emulation.reset", Emulation, _("Reset"), _("Reset Emulator"), CommandKind::Normal, ctrl('R'),
             [this] { Reset(); }),
        item("emulation.pause", Emulation, _("Start / Pause"), _("Start / Pause emulation"), CommandKind::Normal,
             ctrl(WXK_SPACE), [this] { SetPause(!isPaused()); }),
        separator(Emulation),
        item("emulation.sound", Emulation, _("Sound"), _("Set mute on sound"), CommandKind::Check, ctrl('M'),
             [this] { SetSound(!settings().getSound()); }),
        separator(Emulation),
        submenu("emulation.themes", Emulation, _("Color Theme")),
    };
    // The labels are plain literals here and are translated in the loop, when the rows are made.
    const struct {
        const char* name;
        const char* label;
        ColorTheme theme;
    } themes[] = {{"theme.default", "Default", ColorTheme::Default}, {"theme.c64", "C64", ColorTheme::C64},
                  {"theme.gameboy", "Game Boy", ColorTheme::GameBoy}, {"theme.red", "Red", ColorTheme::Red},
                  {"theme.green", "Green", ColorTheme::Green},       {"theme.blue", "Blue", ColorTheme::Blue}};
    for (const auto& theme : themes) {
        // The function runs long after this local array is gone, so it holds its own copy of the
        // value rather than a reference to the entry. Without a machine the choice has no effect
        // on the colours.
        const ColorTheme chosen = theme.theme;
        rows.push_back(item(theme.name, Themes, wxGetTranslation(theme.label), wxEmptyString, CommandKind::Radio,
                            NoKey, [this, chosen] {
                                if (session->hasMachine()) SetColorTheme(chosen, true);
                            }));
    }
    // After the themes, whose places users and scripts know; only a program with colours of its
    // own has it to pick.
    rows.push_back(item("theme.program", Themes, _("Program's colours"),
                        _("The colours the program's author chose for it"), CommandKind::Radio, NoKey,
                        [this] { chooseProgramColours(); }));
    // Neighbouring radio items form one group in which a single item is ticked. This separator
    // closes the group after the program's colours; a radio row meant to exclude the themes
    // belongs above it.
    rows.push_back(separator(Themes));
    // The new value is read from the item's tick, so the tick must already have changed when this
    // runs. Rows such as emulation.sound negate the stored setting instead and do not depend on
    // the tick.
    rows.push_back(item("theme.inverse", Themes, _("Inverse"), wxEmptyString, CommandKind::Check, NoKey,
                        [this] { SetInverseColor(isCommandChecked("theme.inverse"), true); }));
    rows.push_back(separator(Emulation));

    rows.push_back(submenu("emulation.speed", Emulation, _("Speed")));
    // The guard is a named object so that it lasts until the function returns and covers the whole
    // change of speed. As an unnamed temporary it would be destroyed before SetSpeedAuto is
    // called. The check for a machine comes first, so without one not even the guard is made.
    rows.push_back(item("speed.auto", Speed, _("Automatic"), wxEmptyString, CommandKind::Check, ctrl('A'), [this] {
        if (!session->hasMachine()) return;
        const PauseGuard pause(*this);
        SetSpeedAuto(!settings().getSpeedAuto());
    }));
    // What Automatic runs for a program that sets its own speed; shown, not chosen.
    rows.push_back(item("speed.program", Speed, _("Program's own: none"), wxEmptyString, CommandKind::Normal, NoKey,
                        [] {}));
    // This separator and the one after the loop enclose the speeds, so they form a radio group of
    // their own. Automatic is a check item and can be ticked together with one of them.
    rows.push_back(separator(Speed));
    for (int index = 0; index < FREQ_MENU_COUNT; ++index) {
        // The label is the name without its first six characters, "speed.": index 0 gives
        // "speed.1/40x" and the label "1/40x". A name with another prefix would need another
        // offset. The index is captured by value because the loop variable is gone when the
        // command runs.
        const std::string name = speedCommand(index);
        // The label gets its rate once the machine is there.
        rows.push_back(item(name.c_str(), Speed, wxString::FromUTF8(name.substr(6)), wxEmptyString, CommandKind::Radio,
                            NoKey, [this, index] { selectSpeed(index); }));
    }
    rows.push_back(separator(Speed));
    rows.push_back(item("speed.sync", Speed, _("Sync clock @60Hz"), wxEmptyString, CommandKind::Check, ctrl('Y'),
                        [this] { SetSyncClock(isCommandChecked("speed.sync")); }));
    // An empty menu path keeps this row and the next out of the menus and without an id. They have
    // a chord and a run function, so findByKey still finds them, and keyList lists them.
    rows.push_back(item("speed.faster", "", _("Next speed"), wxEmptyString, CommandKind::Key, ctrl(WXK_NUMPAD_ADD),
                        [this] { stepSpeed(+1); }));
    rows.push_back(item("speed.slower", "", _("Previous speed"), wxEmptyString, CommandKind::Key,
                        ctrl(WXK_NUMPAD_SUBTRACT), [this] { stepSpeed(-1); }));
    // Runs while the menus are being built, after the Speed submenu and before Graphics. The
    // pointer is stored first because buildCompatibilityMenu takes no menu argument. The menu
    // belongs to the bar, so menuEmulation is valid only as long as that menu exists.
    rows.push_back(part(Emulation, [this](wxMenu& menu) {
        menuEmulation = &menu;
        buildCompatibilityMenu();
    }));

    rows.push_back(submenu("emulation.graphics", Emulation, _("Graphics")));
    rows.push_back(item("view.screenshot", Graphics, _("Screenshot"), _("Take a screenshot from OpenGL"),
                        CommandKind::Normal, ctrl('S'), [this] { DoScreenshot(); }));
    rows.push_back(item("view.quickshot", Graphics, _("Screenshot to Pictures"),
                        _("Save a PNG in Brixo in the Pictures folder"), CommandKind::Normal, plain(WXK_F12),
                        [this] { quickScreenshot(); }));
    rows.push_back(separator(Graphics));
    rows.push_back(item("view.hud", Graphics, _("Display HUD"), _("Display on screen informations"),
                        CommandKind::Check, ctrl('H'), [this] { SetDisplayHUD(isCommandChecked("view.hud")); }));
    rows.push_back(item("view.filter", Graphics, _("Filter Texture"), _("Apply OpenGL linear filtering"),
                        CommandKind::Check, ctrl('L'), [this] { SetFiltered(!settings().getFiltered()); }));
    rows.push_back(item("view.aspect", Graphics, _("Keep aspect ratio"),
                        _("Show square pixels, with bars beside the picture"), CommandKind::Check, NoKey,
                        [this] { SetKeepAspectRatio(!settings().getKeepAspectRatio()); }));
    rows.push_back(separator(Graphics));
    const struct {
        const char* name;
        const char* label;
        const char* help;
        int scale;
    } sizes[] = {{"view.size1", "1x1", "Set base size (Chip-8: 64x32, SChip-8: 128x64)", 1},
                 {"view.size2", "2x2", "", 2},
                 {"view.size3", "3x3", "", 3},
                 {"view.size4", "4x4", "", 4},
                 {"view.size5", "5x5", "", 5},
                 {"view.size10", "10x10", "", 10}};
    // The scale is copied for the function, as with the themes. An empty help text is not looked
    // up, because in gettext catalogs the empty key stands for the header entry, not for a
    // message.
    for (const auto& size : sizes) {
        const int scale = size.scale;
        rows.push_back(item(size.name, Graphics, wxGetTranslation(size.label),
                            *size.help ? wxGetTranslation(size.help) : wxString(), CommandKind::Normal, NoKey,
                            [this, scale] { setPictureScale(scale); }));
    }
    rows.push_back(separator(Graphics));
    // Like the inverse colours, this takes the wanted state from the tick. The way back is also
    // open through file.quit, which leaves full screen before it would end the program.
    rows.push_back(item("view.fullscreen", Graphics, _("FullScreen"), _("Set emulator fullscreen"),
                        CommandKind::Check, ctrl('F'), [this] {
                            if (session->hasMachine()) SetFullScreenMode(isCommandChecked("view.fullscreen"));
                        }));

    rows.push_back(item("emulation.input", Emulation, _("Input"), _("Check keypad"), CommandKind::Normal, NoKey,
                        [this] { runMenuHandler(&BrixoFrame::OnMenuCheckKeypadSelected, "emulation.input"); }));
    rows.push_back(item("emulation.keypadtest", "", _("Keypad test program"), wxEmptyString, CommandKind::Key,
                        ctrl('K'), [this] { runKeypadTest(); }));
    rows.push_back(item("emulation.debugger", Emulation, _("Debugger"), _("Show the debugger"), CommandKind::Normal,
                        ctrl('D'), [this] { ShowDebugger(true); }));
    rows.push_back(item("emulation.resume", Emulation, _("Resume programs"), _("Continue a program where it was closed"),
                        CommandKind::Check, NoKey, [this] { setResumePrograms(!settings().getResumePrograms()); }));
    rows.push_back(listedKey("debugger.continue", "F5", _("Debugger: continue")));
    rows.push_back(listedKey("debugger.break", "F6", _("Debugger: break")));
    rows.push_back(listedKey("debugger.step", "F7", _("Debugger: step")));
    rows.push_back(listedKey("debugger.over", "F8", _("Debugger: step over")));
    rows.push_back(listedKey("state.quicksave", "F2", _("Save the quick state")));
    rows.push_back(listedKey("state.quickload", "F3", _("Load the quick state")));
    rows.push_back(listedKey("state.rewind", _("Backspace (held)"), _("Rewind")));
    rows.push_back(listedKey("keypad.numpad", _("Numpad 0-9 . + - / * Enter"), _("Machine keypad (default)")));
    rows.push_back(listedKey("keypad.letters", _("1234 QWER ASDF ZXCV"), _("Machine keypad, second keys (default)")));

    rows.push_back(item("help.about", Help, _("About"), _("Show info about this application"), CommandKind::Normal,
                        plain(WXK_F1), [this] { runMenuHandler(&BrixoFrame::OnAbout, "help.about"); }));
    rows.push_back(item("help.shortcuts", Help, _("Keyboard shortcuts"), _("List every key of the emulator"),
                        CommandKind::Normal, NoKey, [this] { showShortcuts(); }));
    return rows;
}

} // namespace brixo
