// Provisional bodies; the key handlers are being written.
#include "app/BrixoFrame.h"

void BrixoFrame::OnKeyDown(wxKeyEvent&) {}
void BrixoFrame::OnKeyUp(wxKeyEvent&) {}
void BrixoFrame::pollControllers() {}
