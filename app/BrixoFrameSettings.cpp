// Provisional bodies; the display and settings switches are being written.
#include "app/BrixoFrame.h"

void BrixoFrame::SetUseSleep(bool) {}
void BrixoFrame::SetDisplayHUD(bool) {}
void BrixoFrame::SetFiltered(bool) {}
void BrixoFrame::SetFullScreenMode(bool) {}
void BrixoFrame::SetColorTheme(Chip8ColorTheme, bool) {}
void BrixoFrame::SetInverseColor(bool, bool) {}
void BrixoFrame::OnChooseColorTheme(wxCommandEvent&) {}
void BrixoFrame::OnMenuColorInverse(wxCommandEvent&) {}
void BrixoFrame::OnMenuDisplayHUDSelected(wxCommandEvent&) {}
void BrixoFrame::OnFilter(wxCommandEvent&) {}
void BrixoFrame::OnMenuUseSleepSelected(wxCommandEvent&) {}
void BrixoFrame::OnMenuSizeSelected(wxCommandEvent&) {}
