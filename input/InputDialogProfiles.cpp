// The keypad configuration dialog: the profile list, loading and saving a profile, and the
// OK, Cancel and Reset buttons.
#include "input/InputDialog.h"

#include "config/BrixoConfig.h"
#include "config/UserMessage.h"

#include <wx/arrstr.h>
#include <wx/config.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

namespace brixo {

// Lists the stored profiles, selects the one being edited and shows its bindings.
void InputDialog::LoadConfig()
{
    wxArrayString names;
    int selected = wxNOT_FOUND;
    if (wxConfigBase* store = settings.getConfig()) {
        const wxString oldPath = store->GetPath();
        store->SetPath("/Keys");
        wxString group;
        long cookie = 0;
        for (bool more = store->GetFirstGroup(group, cookie); more; more = store->GetNextGroup(group, cookie)) {
            if (group.empty())
                continue;
            if (group == profile)
                selected = static_cast<int>(names.size());
            names.Add(group);
        }
        store->SetPath(oldPath);
    }

    // A ROM's profile that holds no changes of its own has no group yet: it is listed all the same.
    if (selected == wxNOT_FOUND && !profile.empty()) {
        selected = static_cast<int>(names.size());
        names.Add(profile);
    }
    if (ChxProfile) {
        ChxProfile->Set(names);
        if (!names.empty())
            ChxProfile->SetSelection(selected == wxNOT_FOUND ? 0 : selected);
    }

    LoadKeypad(profile);
}

void InputDialog::SaveConfig()
{
    settings.saveKeyProfile(profile);
}

// True when the dialog may go on: nothing unsaved, or the user answered Yes (saved) or No.
bool InputDialog::CheckDirty()
{
    if (!dirty)
        return true;
    const int answer = messages.show(
        wxString::Format(_("The profile '%s' has been modified.\nShould we save it ?"), profile),
        _("Profile modified"), wxYES_NO | wxCANCEL | wxCENTRE);
    if (answer == wxYES) {
        SaveConfig();
        dirty = false;
        return true;
    }
    if (answer == wxNO) {
        dirty = false;
        return true;
    }
    return false;
}

// Makes `name` the profile being edited: loads its bindings and shows them.
void InputDialog::LoadKeypad(const wxString& name)
{
    if (name.empty() || !CheckDirty())
        return;
    profile = name;
    BrixoConfig* config = &settings;
    config->loadKeyProfile(name);
    for (int p = 0; p < KEY_COUNT; ++p) {
        showBinding(TxtKeypad[p], config->getKey(KeypadCorrespondingIndex[p]));
        showBinding(TxtKeypadSecond[p], config->getSecondKey(KeypadCorrespondingIndex[p]));
    }
}

void InputDialog::showBinding(wxTextCtrl* box, const Binding& binding)
{
    // A box without a binding is empty.
    if (box)
        box->ChangeValue(binding.isNone() ? wxString() : binding.text());
}

void InputDialog::OnChxProfileSelect(wxCommandEvent&)
{
    if (ChxProfile)
        LoadKeypad(ChxProfile->GetString(ChxProfile->GetSelection()));
}

void InputDialog::OnBtnOkClick(wxCommandEvent&)
{
    if (!CheckDirty())
        return;
    SaveConfig();
    finish(wxID_OK);
}

void InputDialog::OnBtnCancelClick(wxCommandEvent&)
{
    if (CheckDirty())
        finish(wxID_CANCEL);
}

void InputDialog::OnBtnResetClick(wxCommandEvent&)
{
    const int answer = messages.show(_("Are you sure you want to reset to default key configuration ?"),
                                       _("Reset key configuration"), wxYES_NO);
    if (answer != wxYES)
        return;
    BrixoConfig* config = &settings;
    config->resetKeyboard();
    config->saveKeyProfile(profile);
    dirty = false;
    LoadConfig();
}

} // namespace brixo
