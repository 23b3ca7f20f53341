// Provisional bodies; the keypad configuration command is being written.
#include "app/BrixoFrame.h"

void BrixoFrame::OnMenuCheckKeypadSelected(wxCommandEvent&) {}
