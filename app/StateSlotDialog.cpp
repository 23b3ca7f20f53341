/*
 * Finds out which slots of a folder hold a saved state and lets the user pick one.
 * readStateSlots() does all the file access; the dialog only turns its result into buttons, and
 * after ShowModal() the caller asks it for the number.
 */
#include "app/StateSlotDialog.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>

namespace brixo {

// Both ends are included, and unused slots are listed too; `first` above `last` gives an empty
// list.
std::vector<StateSlot> readStateSlots(const wxString& folder, int first, int last)
{
    std::vector<StateSlot> slots;
    for (int n = first; n <= last; ++n) {
        StateSlot slot;
        slot.number = n;
        const wxFileName state(folder, wxString::Format("slot-%d.state", n));
        slot.used = state.FileExists();
        if (slot.used) {
            slot.savedAt = state.GetModificationTime();
            const wxString picture = wxFileName(folder, wxString::Format("slot-%d.png", n)).GetFullPath();
            wxLogNull quiet; // a missing or damaged thumbnail shows none
            wxImage image;
            if (wxFileName::FileExists(picture) && image.LoadFile(picture, wxBITMAP_TYPE_PNG))
                slot.thumbnail = wxBitmap(image);
        }
        slots.push_back(slot);
    }
    return slots;
}

wxString stateSlotLabel(const StateSlot& slot)
{
    if (!slot.used || !slot.savedAt.IsValid())
        return wxString::Format(_("Slot %d - empty"), slot.number);
    return wxString::Format(_("Slot %d - %s"), slot.number, slot.savedAt.Format("%Y-%m-%d %H:%M:%S"));
}

StateSlotDialog::StateSlotDialog(wxWindow* parent, Purpose purpose, const std::vector<StateSlot>& slots)
    : wxDialog(parent, wxID_ANY, purpose == Purpose::Save ? _("Save state") : _("Load state"))
{
    auto* grid = new wxGridSizer(2, 4, 4);
    for (const StateSlot& slot : slots) {
        auto* button = new wxButton(this, wxID_ANY, stateSlotLabel(slot));
        if (slot.thumbnail.IsOk()) {
            button->SetBitmap(slot.thumbnail, wxTOP);
        }
        // Saving may go to any slot, a used one included; loading needs a state file.
        button->Enable(purpose == Purpose::Save || slot.used);
        // The handler runs long after the loop, so it takes a copy of the number and not the
        // reference to the slot.
        const int number = slot.number;
        button->Bind(wxEVT_BUTTON, [this, number](wxCommandEvent&) {
            // Set before the dialog ends, so it is there when ShowModal() returns; after Cancel it
            // is still 0.
            chosen = number;
            EndModal(wxID_OK);
        });
        grid->Add(button, 1, wxEXPAND);
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 1, wxEXPAND | wxALL, 8);
    top->Add(CreateButtonSizer(wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);
}

} // namespace brixo
