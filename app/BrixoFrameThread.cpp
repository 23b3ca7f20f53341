// Starting, pausing, resuming and stopping the session's worker; the 60 Hz timer clock switch.
#include "app/BrixoFrame.h"

#include "config/BrixoConfig.h"

#include <wx/log.h>
#include <wx/msgdlg.h>

#include <cstdio>
#include <system_error>

namespace brixo {

void BrixoFrame::DoStartCPUThread()
{
    if (!machineLoaded())
        return;
    bool started = false;
    try {
        started = session->start();
    } catch (const std::system_error&) {
        started = false;
    }
    if (!started) {
        wxMessageBox(wxT("Error"), wxT("test"), wxOK | wxCENTRE, nullptr);
        wxLogError(wxT("Can't create thread!"));
        // Without a worker the window behaves as having no machine until the next open or reset.
        session->discardMachine();
    }
}

void BrixoFrame::DoPauseCPUThread()
{
    session->setPaused(true);
}

void BrixoFrame::DoResumeCPUThread()
{
    session->setPaused(false);
    sound.setPaused(false);
}

// Returns when the worker has ended, or after the session gave up waiting for it.
void BrixoFrame::DeleteCPUThread()
{
    if (!session->hasWorker())
        return;
    std::printf("Chip8CPUFrame: deleting thread\n");
    std::fflush(stdout);
    session->stop();
}

void BrixoFrame::SetPause(bool pause)
{
    if (pause) {
        DoPauseCPUThread();
        sound.setPaused(true);
        showStatus(_("Paused"));
    } else {
        DoResumeCPUThread();
        showStatus(_("Running"));
    }
}

void BrixoFrame::OnCPUThreadCompletion(wxThreadEvent&)
{
    if (session->soundBufferGone())
        sound.reset();
}

void BrixoFrame::SetSyncClock(bool on)
{
    if (!session->hasMachine())
        return;
    session->setSyncClock(on);
    checkCommand("speed.sync", on);
    settings().setSyncClock(on);
}

} // namespace brixo
