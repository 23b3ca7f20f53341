// The "Input" command: the keypad configuration dialog, run modally while emulation is paused.
#include "app/BrixoFrame.h"

#include "app/PauseGuard.h"

#include "config/BrixoConfig.h"
#include "input/InputDialog.h"

#include <wx/app.h>

namespace brixo {

void BrixoFrame::OnMenuCheckKeypadSelected(wxCommandEvent&)
{
    const PauseGuard pause(*this);

    const wxString profile = romFileName.empty() ? wxString("General") : romFileName;
    settings().setEditingBindings(true);
    inputDialog = new InputDialog(profile, this, settings(), joysticks(), messages());

    // While the dialog is the top window the application's key filter leaves key events to it.
    wxWindow* previousTop = wxTheApp->GetTopWindow();
    wxTheApp->SetTopWindow(inputDialog);
    inputDialog->ShowModal();

    // The dialog may have loaded other profiles or captured keys it did not save; whatever the
    // answer, the bindings in use are those of this window's profile as stored now. Only the
    // bindings: every other setting stays as this window has it, saved or not.
    settings().loadKeyProfile(romFileName);
    settings().setEditingBindings(false);
    updateRoleKeys();

    inputDialog->Destroy();
    inputDialog = nullptr;
    wxTheApp->SetTopWindow(previousTop ? previousTop : this);
}

} // namespace brixo
