// The speed control: automatic or one of ten fixed step rates, remembered per machine type.
#include "app/BrixoFrame.h"

#include "app/PauseGuard.h"
#include "config/BrixoConfig.h"

#include <wx/intl.h>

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
        menuSpeedItems[index]->SetItemLabel(wxString::Format(wxGetTranslation(speedLabelFormats[index]),
                                                             wxString(getFrequencyStr(rateOfSpeedStep(index)))));
    menuSpeedAuto->Check(speed.automatic);
    if (speed.step >= 0 && speed.step < FREQ_MENU_COUNT)
        menuSpeedItems[speed.step]->Check(true);
    statusBar->SetStatusText(getFrequencyStr(speed.hz), StatusBarFieldsFrequency);
    shownSpeed = speed;
}

// Automatic runs at the machine type's base rate and leaves the type's stored step alone, so
// switching it off returns to that step.
void BrixoFrame::SetSpeedAuto(bool on)
{
    BrixoConfig::getInstance()->setSpeedAuto(on);
    session->setSpeedAutomatic(on);
    if (session->hasMachine())
        showSpeed();
    else
        menuSpeedAuto->Check(on);
}

// A fixed step chosen by the user becomes the running machine type's stored one.
void BrixoFrame::updateFrequency(int step)
{
    if (!session->hasMachine())
        return;
    BrixoConfig* config = BrixoConfig::getInstance();
    session->chooseSpeedStep(step);
    config->setFrequencyRatio(session->geometry().type, step);
    config->setSpeedAuto(false);
    showSpeed();
}

void BrixoFrame::OnMenuSpeedSelected(wxCommandEvent& event)
{
    if (!session->hasMachine())
        return;
    PauseGuard pause(*this);

    const long id = event.GetId();
    if (id == idMenuSpeedAuto) {
        // A check item: choosing it switches automatic speed on or off.
        SetSpeedAuto(!BrixoConfig::getInstance()->getSpeedAuto());
        return;
    }

    const long speedIds[FREQ_MENU_COUNT] = {idMenuSpeedDiv40, idMenuSpeedDiv20, idMenuSpeedDiv4, idMenuSpeed1,
                                            idMenuSpeed2,     idMenuSpeed4,     idMenuSpeed8,    idMenuSpeed16,
                                            idMenuSpeed32,    idMenuSpeed256};
    for (int index = 0; index < FREQ_MENU_COUNT; ++index)
        if (id == speedIds[index])
            updateFrequency(index);
}
