// BrixoFrame: the sound output's start-up and the mute switch.
#include "app/BrixoFrame.h"

#include "config/BrixoConfig.h"

#include <cstdlib>

void BrixoFrame::initAudio()
{
    if (!sound.open())
        std::exit(1); // the program does not run without sound
}

void BrixoFrame::SetSound(bool on)
{
    checkCommand("emulation.sound", on);
    settings().setSound(on);
    if (statusBar) statusBar->SetStatusText(on ? _("On") : _("Off"), StatusBarFieldsSound);
    // Muted channels go on playing, silently.
    sound.setVolume(on);
}

