// Provisional bodies; the About box is being written.
#include "app/BrixoFrame.h"

wxString wxbuildinfo(wxbuildinfoformat) { return wxString(); }
void BrixoFrame::OnAbout(wxCommandEvent&) {}
