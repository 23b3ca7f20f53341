// BrixoFrame: the sound switch. The output opens when the sound is first switched on, so a
// run that starts muted never opens a device; a machine without one runs silent.
#include "app/BrixoFrame.h"

#include "config/BrixoConfig.h"

namespace brixo {

bool BrixoFrame::soundDeviceFor(bool on)
{
    if (!on || sound.isOpen() || sound.open())
        return on;
    // The stored choice stays as the user made it, for a run that has a device; this run is
    // silent. Switching the sound on again tries the device again.
    if (settings().getSound())
        settings().holdSound(false);
    if (statusBar) statusBar->SetStatusText(_("No sound device: sound off"), 0);
    return false;
}

void BrixoFrame::SetSound(bool on)
{
    const bool heard = soundDeviceFor(on);
    checkCommand("emulation.sound", heard);
    if (heard == on) // a device that is missing changes no stored choice
        settings().setSound(heard);
    if (statusBar) statusBar->SetStatusText(heard ? _("On") : _("Off"), StatusBarFieldsSound);
    // Muted channels go on playing, silently.
    sound.setVolume(heard);
}

} // namespace brixo
