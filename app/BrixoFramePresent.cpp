// Frame presentation from the idle handler, the frames-per-second field, the HUD texts and
// the machine-type and resolution fields kept current by the update handler.
#include "app/BrixoFrame.h"

#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/stopwatch.h>

#include <cstring>

namespace {
const long PresentIntervalUs = 3333;
const long StatusIntervalMs = 1000;
} // namespace

bool BrixoFrame::machineLoaded() const
{
    return chip8 != nullptr && chip8->loaded();
}

bool BrixoFrame::copyFrame()
{
    auto lock = lockMachine();
    if (chip8 == nullptr || chip8->getScreen() == nullptr)
        return false;
    frameWidth = chip8->getWidth();
    frameHeight = chip8->getHeight();
    const size_t size = static_cast<size_t>(frameWidth) * frameHeight * 4;
    frameCopy.resize(size);
    std::memcpy(frameCopy.data(), chip8->getScreen(), size);
    return true;
}

void BrixoFrame::onIdle(wxIdleEvent&)
{
    static wxStopWatch chrono;
    static wxLongLong t_start = chrono.TimeInMicro();
    static wxLongLong t_end = t_start;

    if (closing)
        return;

    // Whether a program is loaded changes only on this thread (loads and resets happen here
    // while the worker is paused or gone), so it is read without the machine lock; the lock
    // is taken only to copy a frame out. Taking it on every idle event would keep the worker
    // waiting for it.
    if (machineLoaded()) {
        t_end = chrono.TimeInMicro();
        const wxLongLong elapsed = t_end - t_start;
        // The buffer is copied out under the lock and drawn without it.
        if (elapsed >= PresentIntervalUs && copyFrame()) {
            glCanvas->Render(frameCopy.data(), frameWidth, frameHeight);
            glCanvas->Flip();
            chrono.Start(0);
            t_start = chrono.TimeInMicro();
            updateStatusFPS();
        }
        if (BrixoConfig::getInstance()->hasJoystick() && !paused)
            pollControllers();
    }
    // The next idle event is asked for by waking the loop, not with RequestMore(true). More
    // idle events requested keep wxGTK inside its idle callback, calling gtk_events_pending()
    // until something else is ready; each time that ends because the worker's next update
    // event woke the loop, GLib keeps a reference to the new idle source it found from within
    // that dispatch, so every such source (about 300 a second) was never freed. Woken this
    // way, the idle callback returns after one round and the loop dispatches the new source
    // itself, which frees it like any other.
    wxWakeUpIdle();
}

void BrixoFrame::updateStatusFPS()
{
    static wxStopWatch sw;
    static long start = sw.Time();

    if (!machineLoaded() || sw.Time() - start < StatusIntervalMs)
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
    sw.Start(0);
    start = sw.Time();
}

void BrixoFrame::OnCPUThreadUpdate(wxThreadEvent&)
{
    // Cleared first: the worker may queue the next event from now on.
    updatePending = false;
    if (chip8 == nullptr)
        return;

    wxString typeText;
    Chip8Types type;
    int width, height;
    {
        auto lock = lockMachine();
        typeText = wxString::FromAscii(chip8->getTypeStr());
        type = chip8->getType();
        width = chip8->getWidth();
        height = chip8->getHeight();
    }
    if (modeFieldText(typeText) != statusBar->GetStatusText(StatusBarFieldsMode)) {
        if (type == MCHIP8) {
            SetColorTheme(CT_DEFAULT, false);
            SetInverseColor(false, false);
        }
        statusBar->SetStatusText(modeFieldText(typeText), StatusBarFieldsMode);
        statusBar->SetStatusText(wxString::Format(wxT("%dx%d"), width, height), StatusBarFieldsResolution);
    }
    updateSound();
}
