#pragma once
// The window's commands in one table: what each is called, where its menu item sits, its
// help text, its kind, its key and what it does. The menus, their shortcut labels, the key
// handling, the About box's list of keys and the "Keyboard shortcuts" window are built from it.
#include <wx/defs.h>
#include <wx/string.h>

#include <functional>
#include <string>
#include <vector>

class wxMenu;
class wxMenuBar;

namespace brixo {

enum class CommandKind {
    Normal,    // a menu item that runs the command
    Check,     // a menu item with a check mark
    Radio,     // one of a group of menu items, one of them marked
    Separator, // a line between menu items
    Submenu,   // a submenu item; the rows whose menu is "<menu>/<label>" fill it
    Part,      // items that another part of the window appends there (`build`)
    Key,       // a key without menu item, listed with the others (`run` optional)
};

// A key with its modifiers (wxMOD_CONTROL...); code 0 is no key.
struct KeyChord {
    int modifiers = wxMOD_NONE;
    int code = 0;
    bool empty() const { return code == 0; }
    bool operator==(const KeyChord& other) const { return modifiers == other.modifiers && code == other.code; }
};

// How a key reads in the lists of keys: "CTRL+O", "F2", "ESC", "CTRL+Keypad +"...
wxString keyChordText(const KeyChord& key);
// The same key for a menu label's accelerator part ("Ctrl+O"); empty for no key.
wxString keyChordAccelerator(const KeyChord& key);

struct Command {
    std::string name;   // stable, for lookups and tests: "file.open", "speed.4x"...
    std::string menu;   // the menu path, "&File" or "&Emulation/Speed"; empty: no menu item
    wxString label;
    wxString help;      // the status bar text of the menu item
    CommandKind kind = CommandKind::Normal;
    KeyChord key;       // the key that runs the command in the main window
    wxString keyText;   // for keys the table does not dispatch itself ("F5", "1234/QWER/...")
    std::function<void()> run;                // the menu item's and the key's action
    std::function<void(wxMenu&)> build;       // CommandKind::Part only
    int id = wxID_NONE; // the menu item's id, given by the table
};

class CommandTable {
public:
    // Takes the rows in menu order; every row with a menu item gets an id of its own.
    explicit CommandTable(std::vector<Command> rows);

    const std::vector<Command>& rows() const { return commands; }
    // The row of that name, id or key; null when there is none.
    const Command* find(const std::string& name) const;
    const Command* findById(int id) const;
    const Command* findByKey(const KeyChord& key) const;
    // The menu item id of a command; wxID_NONE for an unknown name.
    int id(const std::string& name) const;

    // Every key of the table with what it does, in table order: ("CTRL+O", "Open").
    std::vector<std::pair<wxString, wxString>> keyList() const;

    // Fills `bar` with the menus; items with a key show it. The rows' parts are built in place.
    void buildMenus(wxMenuBar& bar) const;

private:
    std::vector<Command> commands;
};

} // namespace brixo
