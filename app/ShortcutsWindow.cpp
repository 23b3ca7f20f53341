/*
 * Shows the command table's keys and labels as a two-column list. The rows are filled in once, by
 * the constructor, and closing normally only hides the window, so it can be shown again without
 * being rebuilt.
 */
#include "app/ShortcutsWindow.h"

#include "app/CommandTable.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

namespace brixo {

ShortcutsWindow::ShortcutsWindow(wxWindow* parent, const CommandTable& commands)
    : wxDialog(parent, wxID_ANY, _("Keyboard shortcuts"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    list->AppendColumn(_("Key"));
    list->AppendColumn(_("Command"));
    long row = 0;
    for (const auto& [key, label] : commands.keyList()) {
        list->InsertItem(row, key);
        list->SetItem(row, 1, label);
        ++row;
    }
    // wxLIST_AUTOSIZE measures the items present, so this has to come after the rows are in.
    list->SetColumnWidth(0, wxLIST_AUTOSIZE);
    list->SetColumnWidth(1, wxLIST_AUTOSIZE);

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list, 1, wxEXPAND | wxALL, 8);
    sizer->Add(CreateStdDialogButtonSizer(wxCLOSE), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizer(sizer);
    SetSize(FromDIP(wxSize(520, 560)));

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, wxID_CLOSE);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // A close that can't be refused must really remove the window; hiding it would leave it
        // alive.
        if (event.CanVeto())
            Hide();
        else
            Destroy();
    });
}

} // namespace brixo
