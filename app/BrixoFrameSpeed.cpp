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

int rateOf(int index)
{
    return static_cast<int>(FREQ_MENU_INDEX[index] * BASE_FREQ);
}

} // namespace

// `ratio` names the fixed step that becomes the machine type's stored one; while the speed is
// automatic nothing is stored and only the menu and the status field are brought up to date.
void BrixoFrame::updateFrequency(int ratio)
{
    if (!session->hasMachine() || romSpeedInForce())
        return;
    BrixoConfig* config = &settings();
    Chip8Types type;
    {
        auto lock = lockMachine();
        type = machine()->getType();
    }

    for (int index = FREQ_MENU_COUNT - 1; index >= 0; --index) {
        menuBar->SetLabel(commandId(speedCommand(index)), wxString::Format(wxGetTranslation(speedLabelFormats[index]),
                                                                           wxString(getFrequencyStr(rateOf(index)))));
        if (session->getFrequency() != -1 && ratio == static_cast<int>(FREQ_MENU_INDEX[index]))
            config->setFrequencyRatio(type, index);
    }
    SetSpeedAuto(session->getFrequency() == -1);
}

// Automatic runs at the machine type's base rate and leaves the type's stored step alone, so
// switching it off returns to that step.
void BrixoFrame::SetSpeedAuto(bool on)
{
    BrixoConfig* config = &settings();
    config->setSpeedAuto(on);
    checkCommand("speed.auto", on);
    if (on)
        session->setFrequency(-1);
    if (!session->hasMachine())
        return;

    unsigned multiplicator;
    Chip8Types type;
    {
        auto lock = lockMachine();
        multiplicator = machine()->getFrequencyMultiplicator();
        type = machine()->getType();
    }
    const int stored = config->getFrequencyRatio(type);
    if (!on)
        session->setFrequency(rateOf(stored));

    // The marked step is the one running: the base rate's step while automatic.
    int marked = stored;
    if (on) {
        for (int index = 0; index < FREQ_MENU_COUNT; ++index) {
            if (FREQ_MENU_INDEX[index] == static_cast<float>(multiplicator))
                marked = index;
        }
    }
    checkCommand(speedCommand(marked), true);
    const int shown = on ? static_cast<int>(multiplicator * BASE_FREQ) : static_cast<int>(session->getFrequency());
    statusBar->SetStatusText(getFrequencyStr(shown), StatusBarFieldsFrequency);
}

void BrixoFrame::selectSpeed(int index)
{
    if (!session->hasMachine() || index < 0 || index >= FREQ_MENU_COUNT)
        return;
    PauseGuard pause(*this);
    session->setFrequency(rateOf(index));
    romSpeedStep = -1; // the user's step replaces the database's speed
    updateFrequency(static_cast<int>(FREQ_MENU_INDEX[index]));
}
