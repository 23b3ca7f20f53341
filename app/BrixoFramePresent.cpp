// Frame presentation on the display-rate timer, the frames-per-second field, the HUD texts
// and the machine-type and resolution fields, all from the session's snapshot.
#include "app/BrixoFrame.h"

#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"

#include <wx/intl.h>

namespace {
const std::chrono::milliseconds StatusInterval{1000};
} // namespace

bool BrixoFrame::machineLoaded() const
{
    return machine() != nullptr && machine()->loaded();
}

void BrixoFrame::update()
{
    if (closing)
        return;
    session->snapshot(snapshot);
    if (!snapshot.hasMachine)
        return;

    const wxString modeText = modeFieldText(wxString::FromAscii(snapshot.typeText.c_str()));
    if (modeText != statusBar->GetStatusText(StatusBarFieldsMode)) {
        if (snapshot.type == MCHIP8) {
            SetColorTheme(ColorTheme::Default, false);
            SetInverseColor(false, false);
        }
        statusBar->SetStatusText(modeText, StatusBarFieldsMode);
    }
    // Every change of geometry shows, also one without a change of type (00FE/00FF).
    const wxString resolution = wxString::Format(wxT("%dx%d"), snapshot.width, snapshot.height);
    if (resolution != statusBar->GetStatusText(StatusBarFieldsResolution))
        statusBar->SetStatusText(resolution, StatusBarFieldsResolution);
    if (snapshot.multiplicator != shownMultiplicator)
        followTypeChange(snapshot);

    sound.feed(snapshot);

    // A frame is presented only when the picture changed, or, once a second, for the HUD's
    // new texts (a program that does not draw still shows its status and title).
    const bool hudDue = glCanvas->getDisplayHUD() && std::chrono::steady_clock::now() - statusShown >= StatusInterval;
    const bool represent = representCount > 0 || hudDue;
    if (representCount > 0)
        --representCount;
    if (snapshot.loaded && (represent || snapshot.frameSerial != presentedSerial) && !snapshot.frame.data.empty()) {
        updateStatusFPS(); // before drawing, so that the HUD shows its new texts at once
        glCanvas->Render(snapshot.frame);
        glCanvas->Flip();
        presentedSerial = snapshot.frameSerial;
    }
    if (snapshot.loaded && BrixoConfig::getInstance()->hasJoystick() && !isPaused())
        pollControllers();
}

void BrixoFrame::followTypeChange(const SessionSnapshot& now)
{
    shownMultiplicator = now.multiplicator;
    // Automatic speed follows the new type's base rate without storing it as the type's step.
    BrixoConfig* config = BrixoConfig::getInstance();
    updateFrequency(static_cast<int>(FREQ_MENU_INDEX[config->getFrequencyRatio(now.type)]));
}

void BrixoFrame::updateStatusFPS()
{
    const auto now = std::chrono::steady_clock::now();
    if (statusShown == std::chrono::steady_clock::time_point{})
        statusShown = now;
    if (!machineLoaded() || now - statusShown < StatusInterval)
        return;

    const wxString fps = wxString::Format(wxT("%d FPS"), glCanvas->getFPS());
    if (statusBar->GetStatusText(StatusBarFieldsFramePerSec) != fps)
        statusBar->SetStatusText(fps, StatusBarFieldsFramePerSec);

    if (BrixoConfig::getInstance()->getDisplayHUD()) {
        const int green = 0x00FF0000;
        const int red = static_cast<int>(0xFF000000u);
        const wxString mode = wxT("@ ") + statusBar->GetStatusText(StatusBarFieldsMode);
        const wxString resolution = statusBar->GetStatusText(StatusBarFieldsResolution);
        const wxString filter = glCanvas->getFiltered() ? _("Filter on") : _("Filter off");
        const wxString status = statusBar->GetStatusText(StatusBarFieldsStatus);
        glCanvas->PrintGLInfos(5, green, mode.mb_str(wxConvLibc));
        glCanvas->PrintGLInfos(4, green, resolution.mb_str(wxConvLibc));
        glCanvas->PrintGLInfos(3, green, filter.mb_str(wxConvLibc));
        glCanvas->PrintGLInfos(2, green, status.mb_str(wxConvLibc));
        glCanvas->PrintGLInfos(1, red, fps.mb_str(wxConvLibc));
        printRomTitleHud(green);
    }
    statusShown = now;
}
