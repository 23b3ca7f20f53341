// The speed control: automatic or one of ten fixed step rates, remembered per machine type.
#include "app/BrixoFrame.h"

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

void BrixoFrame::updateFrequency(int ratio)
{
    if (chip8 == nullptr || romSpeedInForce())
        return;
    BrixoConfig* config = BrixoConfig::getInstance();
    unsigned multiplicator;
    Chip8Types type;
    {
        auto lock = lockMachine();
        multiplicator = chip8->getFrequencyMultiplicator();
        type = chip8->getType();
    }
    const int base = static_cast<int>(multiplicator * BASE_FREQ);

    int shown = base;
    if (frequency != -1) {
        frequency = rateOf(config->getFrequencyRatio(type));
        shown = frequency;
    }
    statusBar->SetStatusText(getFrequencyStr(shown), StatusBarFieldsFrequency);

    for (int index = FREQ_MENU_COUNT - 1; index >= 0; --index) {
        menuSpeedItems[index]->SetItemLabel(
            wxString::Format(wxGetTranslation(speedLabelFormats[index]), wxString(getFrequencyStr(rateOf(index)))));
        if (ratio == static_cast<int>(FREQ_MENU_INDEX[index])) {
            config->setFrequencyRatio(type, index);
            menuSpeedItems[index]->Check(true);
        }
    }

    if (frequency == -1) {
        SetSpeedAuto(true);
    } else {
        config->setFrequencyRatio(type, config->getFrequencyRatio(type));
        SetSpeedAuto(false);
    }
}

void BrixoFrame::SetSpeedAuto(bool on)
{
    BrixoConfig* config = BrixoConfig::getInstance();
    config->setSpeedAuto(on);
    menuSpeedAuto->Check(on);
    if (on) {
        frequency = -1;
    } else if (chip8 != nullptr) {
        Chip8Types type;
        {
            auto lock = lockMachine();
            type = chip8->getType();
        }
        frequency = rateOf(config->getFrequencyRatio(type));
    }
}

void BrixoFrame::OnMenuSpeedSelected(wxCommandEvent& event)
{
    if (chip8 == nullptr)
        return;
    BrixoConfig* config = BrixoConfig::getInstance();
    bool running;
    Chip8Types type;
    {
        auto lock = lockMachine();
        running = chip8->isRunning();
        type = chip8->getType();
    }
    if (!paused && running)
        SetPause(true);

    const long id = event.GetId();
    if (id == idMenuSpeedAuto) {
        frequency = -1;
        config->setFrequencyRatio(type, 0);
        SetSpeedAuto(true);
    } else {
        config->setFrequencyRatio(type, config->getFrequencyRatio(type));
        frequency = rateOf(config->getFrequencyRatio(type));
        SetSpeedAuto(false);
    }

    const long speedIds[FREQ_MENU_COUNT] = {idMenuSpeedDiv40, idMenuSpeedDiv20, idMenuSpeedDiv4, idMenuSpeed1,
                                            idMenuSpeed2,     idMenuSpeed4,     idMenuSpeed8,    idMenuSpeed16,
                                            idMenuSpeed32,    idMenuSpeed256};
    for (int index = 0; index < FREQ_MENU_COUNT; ++index) {
        if (id == speedIds[index]) {
            frequency = rateOf(index);
            config->setFrequencyRatio(type, index);
        }
    }

    updateFrequency(static_cast<int>(FREQ_MENU_INDEX[config->getFrequencyRatio(type)]));
    if (paused)
        SetPause(false);
}
