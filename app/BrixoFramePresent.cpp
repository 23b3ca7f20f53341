// Frame presentation on the display-rate timer, the frames-per-second field, the HUD texts
// and the machine-type and resolution fields, all from the session's snapshot.
#include "app/BrixoFrame.h"

#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"

#include <wx/intl.h>

#include <algorithm>
#include <chrono>

namespace brixo {

namespace {
const std::chrono::milliseconds StatusInterval{1000};
} // namespace

void BrixoFrame::showStatus(const wxString& text)
{
    shownStatus = text;
    statusBar->SetStatusText(text, StatusBarFieldsStatus);
}

void BrixoFrame::showNotice(const wxString& text)
{
    statusBar->SetStatusText(text, 0);
    if (recording.gif)
        recording.shownSeconds = -1; // the recording's time shows again on the next frame
    else
        showStatus(runningState());
}

wxString BrixoFrame::runningState() const
{
    if (session->isRewinding())
        return _("Rewinding");
    switch (session->inputRunMode()) {
    case InputRunMode::Recording:
        return _("Recording input (Record input... again stops it)");
    case InputRunMode::Replaying:
        return wxT("\u25B6 REPLAY");
    case InputRunMode::None:
        break;
    }
    return isPaused() ? _("Paused") : _("Running");
}

void BrixoFrame::update()
{
    if (closing)
        return;
    // The next tick at its slot: a timer that starts its interval afresh when it fires runs late by
    // its own delay every time, and at about a 60 Hz frame apart two frames could share one tick.
    const auto now = std::chrono::steady_clock::now();
    nextPresent = std::max(nextPresent + PresentInterval, now + std::chrono::milliseconds(1));
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(nextPresent - now);
    presentTimer.StartOnce(static_cast<int>(wait.count()));

    session->snapshot(snapshot);
    if (!snapshot.hasMachine)
        return;

    shownTypeText = wxString::FromAscii(snapshot.typeText.c_str());
    const wxString modeText = modeFieldText(shownTypeText);
    if (modeText != shownMode) {
        if (snapshot.type == Chip8Types::MCHIP8) {
            SetColorTheme(ColorTheme::Default, false);
            SetInverseColor(false, false);
        }
        shownMode = modeText;
        statusBar->SetStatusText(modeText, StatusBarFieldsMode);
    }
    // Every change of geometry shows, also one without a change of type (00FE/00FF).
    const wxString resolution = wxString::Format(wxT("%dx%d"), snapshot.width, snapshot.height);
    if (resolution != shownResolution) {
        shownResolution = resolution;
        statusBar->SetStatusText(resolution, StatusBarFieldsResolution);
    }
    // Automatic speed follows the new type's base rate, a fixed one the type's own step.
    if (snapshot.speed != shownSpeed)
        showSpeed();

    sound.feed(snapshot);
    updateLetterboxColor(); // the program's buzz colour while its sound timer runs

    // A frame is presented only when the picture changed, or, once a second, for the HUD's
    // new texts (a program that does not draw still shows its status and title).
    const bool hudDue = glCanvas->getDisplayHUD() && std::chrono::steady_clock::now() - statusShown >= StatusInterval;
    const bool represent = representCount > 0 || hudDue;
    if (representCount > 0)
        --representCount;
    // A new picture right after a tick that presented waits for the next tick: at most one
    // picture per display refresh, however often the program draws.
    const bool changed = snapshot.frameSerial != presentedSerial && !presentedLastTick;
    presentedLastTick = false;
    if (snapshot.loaded && (represent || changed) && !snapshot.frame.data.empty()) {
        updateStatusFPS(); // before drawing, so that the HUD shows its new texts at once
        glCanvas->Render(snapshot.frame);
        glCanvas->Flip();
        presentedSerial = snapshot.frameSerial;
        presentedLastTick = true;
    } else if (snapshot.loaded) {
        updateStatusFPS(); // a still picture: the frame rate is shown all the same
    }
    recordFrames();
    // The pads take a known ROM's key roles with no binding of the user's.
    const bool padRoles = session->hasRomOpen() && !session->compatibility().keyRoles.empty();
    if (snapshot.loaded && (settings().hasJoystick() || padRoles) && !isPaused())
        pollControllers();
}

void BrixoFrame::updateStatusFPS()
{
    const auto now = std::chrono::steady_clock::now();
    if (statusShown == std::chrono::steady_clock::time_point{})
        statusShown = now;
    if (!machineLoaded() || now - statusShown < StatusInterval)
        return;

    // The machine's frame rate: its frames run, whether the picture changed or not.
    const uint64_t frames = session->getFrameCount();
    const double seconds = std::chrono::duration<double>(now - statusShown).count();
    const int rate = frames >= framesAtStatus ? int((frames - framesAtStatus) / seconds + 0.5) : 0;
    framesAtStatus = frames;
    const wxString fps = wxString::Format(wxT("%d FPS"), rate);
    if (statusBar->GetStatusText(StatusBarFieldsFramePerSec) != fps)
        statusBar->SetStatusText(fps, StatusBarFieldsFramePerSec);

    if (settings().getDisplayHUD()) {
        const int green = 0x00FF0000;
        const int red = static_cast<int>(0xFF000000u);
        const wxString mode = wxT("@ ") + shownMode;
        const wxString& resolution = shownResolution;
        const wxString filter = glCanvas->getFiltered() ? _("Filter on") : _("Filter off");
        const wxString& status = shownStatus;
        // In UTF-8, as the font reads them, whatever the locale ("\u25CF REC" in a C locale too).
        glCanvas->PrintGLInfos(5, green, mode.utf8_str());
        glCanvas->PrintGLInfos(4, green, resolution.utf8_str());
        glCanvas->PrintGLInfos(3, green, filter.utf8_str());
        glCanvas->PrintGLInfos(2, green, status.utf8_str());
        glCanvas->PrintGLInfos(1, red, fps.utf8_str());
        printRomTitleHud(green);
    }
    statusShown = now;
}

} // namespace brixo
