#pragma once
// The slots of saved states of a ROM, and the dialog that offers them: each with the time it
// was saved and a thumbnail of its screen.
#include <wx/bitmap.h>
#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/string.h>

#include <vector>

namespace brixo {

struct StateSlot {
    int number = 0;       // 1..10
    bool used = false;    // a state file is there
    wxDateTime savedAt;   // when it was written (valid when used)
    wxBitmap thumbnail;   // its screen (not ok when the picture is missing or unreadable)
};

// The slots `first`..`last` of a folder: <folder>/slot-<n>.state and slot-<n>.png beside it.
std::vector<StateSlot> readStateSlots(const wxString& folder, int first, int last);
// "Slot 3 - 2026-12-21 05:40:12" or "Slot 3 - empty".
wxString stateSlotLabel(const StateSlot& slot);

class StateSlotDialog : public wxDialog {
public:
    enum class Purpose { Save, Load }; // for loading, empty slots cannot be chosen
    StateSlotDialog(wxWindow* parent, Purpose purpose, const std::vector<StateSlot>& slots);
    // The slot chosen (after ShowModal), 0 for none.
    int chosenSlot() const { return chosen; }

private:
    int chosen = 0;
};

} // namespace brixo
