// The command table: ids, lookups, the texts of keys and the menus built from the rows.
#include "app/CommandTable.h"

#include "config/KeyNames.h"

#include <wx/accel.h>
#include <wx/menu.h>

#include <map>
#include <utility>

namespace brixo {

namespace {

// The menu item ids of a table: above the toolkit's own ids and those given by wxNewId.
constexpr int FirstCommandId = wxID_HIGHEST + 100;

// Submenu rows count too: they need an id for the item that opens them. Rows for keys alone have
// an empty menu path and drop out at the first test.
bool hasMenuItem(const Command& command)
{
    return !command.menu.empty() && command.kind != CommandKind::Separator && command.kind != CommandKind::Part;
}

wxItemKind itemKind(CommandKind kind)
{
    switch (kind) {
    case CommandKind::Check: return wxITEM_CHECK;
    case CommandKind::Radio: return wxITEM_RADIO;
    default: return wxITEM_NORMAL;
    }
}

} // namespace

// For people to read; Ctrl is the one modifier shown. For example, Ctrl with WXK_SPACE gives
// "CTRL+Space". Keys not named here get their text from hostKeyText.
wxString keyChordText(const KeyChord& key)
{
    if (key.empty()) return wxString();
    wxString text = (key.modifiers & wxMOD_CONTROL) ? "CTRL+" : "";
    switch (key.code) {
    case WXK_SPACE: return text + "Space";
    case WXK_ESCAPE: return text + "ESC";
    case WXK_BACK: return text + "Backspace";
    case WXK_NUMPAD_ADD: return text + "Keypad +";
    case WXK_NUMPAD_SUBTRACT: return text + "Keypad -";
    default: return text + hostKeyText(key.code);
    }
}

// Written by the toolkit itself, since the toolkit has to parse this text again from the menu
// label. keyChordText's wording is not meant for that.
wxString keyChordAccelerator(const KeyChord& key)
{
    if (key.empty()) return wxString();
    const int flags = (key.modifiers & wxMOD_CONTROL) ? wxACCEL_CTRL : wxACCEL_NORMAL;
    return wxAcceleratorEntry(flags, key.code).ToString();
}

CommandTable::CommandTable(std::vector<Command> rows) : commands(std::move(rows))
{
    int next = FirstCommandId;
    for (Command& command : commands) {
        if (hasMenuItem(command)) command.id = next++;
    }
}

// Separators and parts have no name, so without the test for an empty one a search for "" would
// return the first of them. The pointer leads into the table's own rows.
const Command* CommandTable::find(const std::string& name) const
{
    for (const Command& command : commands) {
        if (command.name == name && !name.empty()) return &command;
    }
    return nullptr;
}

const Command* CommandTable::findById(int id) const
{
    for (const Command& command : commands) {
        if (command.id == id && id != wxID_NONE) return &command;
    }
    return nullptr;
}

// Rows without a run function are passed over. If two rows share a chord, the earlier one wins.
const Command* CommandTable::findByKey(const KeyChord& key) const
{
    for (const Command& command : commands) {
        if (!key.empty() && command.key == key && command.run) return &command;
    }
    return nullptr;
}

int CommandTable::id(const std::string& name) const
{
    const Command* command = find(name);
    return command ? command->id : wxID_NONE;
}

// A chord takes precedence over the key text; rows with neither are left out.
std::vector<std::pair<wxString, wxString>> CommandTable::keyList() const
{
    std::vector<std::pair<wxString, wxString>> keys;
    for (const Command& command : commands) {
        const wxString text = command.key.empty() ? command.keyText : keyChordText(command.key);
        if (!text.empty()) keys.emplace_back(text, wxStripMenuCodes(command.label));
    }
    return keys;
}

void CommandTable::buildMenus(wxMenuBar& bar) const
{
    std::map<std::string, wxMenu*> menus;
    // The menu of a path: a top-level menu is appended to the bar when first named, a submenu
    // by its own row.
    auto menuOf = [&](const std::string& path) -> wxMenu* {
        // A path with a slash should already be in the map from its Submenu row. If it is not, the
        // menu made here is attached to nothing.
        auto found = menus.find(path);
        if (found != menus.end()) return found->second;
        wxMenu* menu = new wxMenu();
        menus[path] = menu;
        if (path.find('/') == std::string::npos) bar.Append(menu, wxString::FromUTF8(path));
        return menu;
    };
    for (const Command& command : commands) {
        if (command.menu.empty()) continue;
        wxMenu* menu = menuOf(command.menu);
        switch (command.kind) {
        case CommandKind::Separator: menu->AppendSeparator(); break;
        case CommandKind::Part:
            if (command.build) command.build(*menu);
            break;
        case CommandKind::Submenu: {
            wxMenu* submenu = new wxMenu();
            // Under "&Emulation" the label "Speed" gives the path "&Emulation/Speed". It is
            // entered now so that later rows find this menu.
            menus[command.menu + "/" + std::string(wxStripMenuCodes(command.label).utf8_str())] = submenu;
            menu->Append(command.id, command.label, submenu, command.help);
            break;
        }
        default: {
            // A copy, so the accelerator after the tab does not get into the stored label that
            // keyList shows.
            wxString label = command.label;
            const wxString accelerator = keyChordAccelerator(command.key);
            if (!accelerator.empty()) label << '\t' << accelerator;
            menu->Append(new wxMenuItem(menu, command.id, label, command.help, itemKind(command.kind)));
            break;
        }
        }
    }
}

} // namespace brixo
