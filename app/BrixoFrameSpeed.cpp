// The speed control: automatic or one of ten fixed step rates, remembered per machine type.
#include "app/BrixoFrame.h"

#include "app/PauseGuard.h"
#include "config/BrixoConfig.h"

#include <wx/intl.h>

namespace brixo {

namespace {

// Label formats of the speed items, by speed index.
const char* const speedLabelFormats[FREQ_MENU_COUNT] = {
    "1/40x - %s", "1/20x - %s", "1/4x - %s", "1x - %s",  "2x - %s",
    "4x - %s",    "8x - %s",    "16x - %s",  "32x - %s", "256x - %s",
};

} // namespace

// The menu's labels and marks and the frequency field show the engine's speed.
void BrixoFrame::showSpeed()
{
    const SpeedReport speed = session->speed();
    for (int index = FREQ_MENU_COUNT - 1; index >= 0; --index)
        menuBar->SetLabel(commandId(speedCommand(index)), wxString::Format(wxGetTranslation(speedLabelFormats[index]),
                                                                           wxString(getFrequencyStr(rateOfSpeedStep(index)))));
    checkCommand("speed.auto", speed.automatic);
    const int program = commandId("speed.program");
    menuBar->SetLabel(program, speed.tickrate ? wxString::Format(_("Program's own: %u per frame"), speed.tickrate)
                                              : wxString(_("Program's own: none")));
    menuBar->Enable(program, false);
    if (speed.step >= 0 && speed.step < FREQ_MENU_COUNT)
        checkCommand(speedCommand(speed.step), true);
    statusBar->SetStatusText(getFrequencyStr(speed.hz), StatusBarFieldsFrequency);
    shownSpeed = speed;
}

// Automatic runs at the machine type's base rate and leaves the type's stored step alone, so
// switching it off returns to that step.
void BrixoFrame::SetSpeedAuto(bool on)
{
    settings().setSpeedAuto(on);
    session->setSpeedAutomatic(on);
    if (session->hasMachine())
        showSpeed();
    else
        checkCommand("speed.auto", on);
}

// A fixed step chosen by the user becomes the running machine type's stored one.
void BrixoFrame::updateFrequency(int step)
{
    if (!session->hasMachine())
        return;
    BrixoConfig* config = &settings();
    session->chooseSpeedStep(step);
    config->setFrequencyRatio(session->geometry().type, step);
    config->setSpeedAuto(false);
    showSpeed();
}

void BrixoFrame::selectSpeed(int index)
{
    if (!session->hasMachine() || index < 0 || index >= FREQ_MENU_COUNT)
        return;
    PauseGuard pause(*this);
    updateFrequency(index);
}

} // namespace brixo
