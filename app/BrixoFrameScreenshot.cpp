// Provisional bodies; the screenshot command is being written.
#include "app/BrixoFrame.h"

void BrixoFrame::DoScreenshot() {}
void BrixoFrame::OnMenuScreenshotSelected(wxCommandEvent&) {}
