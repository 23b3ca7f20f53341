// Provisional bodies; the sound output is being written.
#include "app/BrixoFrame.h"

void BrixoFrame::SetSound(bool) {}
void BrixoFrame::OnMenuSoundSelected(wxCommandEvent&) {}
void BrixoFrame::initAudio() {}
void BrixoFrame::updateSound() {}
void BrixoFrame::releaseMusic(int, int) {}
void BrixoFrame::closeAudio() {}
