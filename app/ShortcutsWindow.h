#pragma once
// Help > Keyboard shortcuts: every key of the main window and what it does, from the command
// table. Closing it hides it.
#include <wx/dialog.h>

class wxListCtrl;

namespace brixo {

class CommandTable;

class ShortcutsWindow : public wxDialog {
public:
    ShortcutsWindow(wxWindow* parent, const CommandTable& commands);

    wxListCtrl* getList() const { return list; }

private:
    wxListCtrl* list = nullptr;
};

} // namespace brixo
