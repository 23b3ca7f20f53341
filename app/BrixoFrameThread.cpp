// Starting, pausing, resuming and deleting the worker thread; the 60 Hz timer clock switch.
#include "app/BrixoFrame.h"
#include "app/UpdateNotifier.h"

#include "app/CPUThreadHandler.h"
#include "config/BrixoConfig.h"

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cstdio>

bool BrixoFrame::hasCPUThread()
{
    wxCriticalSectionLocker locker(cpuThreadCS);
    return cpuThread != nullptr;
}

void BrixoFrame::DoStartCPUThread()
{
    {
        auto lock = lockMachine();
        if (chip8 == nullptr || !chip8->loaded())
            return;
    }
    cpuThread = new CPUThreadHandler(this);
    if (cpuThread->Run() != wxTHREAD_NO_ERROR) {
        wxMessageBox(wxT("Error"), wxT("test"), wxOK | wxCENTRE, nullptr);
        wxLogError(wxT("Can't create thread!"));
        delete cpuThread; // its destructor clears cpuThread
        // Without a worker the window behaves as having no machine until the next open or reset.
        auto lock = lockMachine();
        delete chip8;
        chip8 = nullptr;
    }
}

void BrixoFrame::DoPauseCPUThread()
{
    wxCriticalSectionLocker locker(cpuThreadCS);
    if (cpuThread != nullptr && cpuThread->Pause() != wxTHREAD_NO_ERROR)
        wxLogError(wxT("Can't pause the thread!"));
    paused = true;
}

void BrixoFrame::DoResumeCPUThread()
{
    wxCriticalSectionLocker locker(cpuThreadCS);
    if (cpuThread != nullptr && cpuThread->Resume() != wxTHREAD_NO_ERROR)
        wxLogError(wxT("Can't resume the thread!"));
    if (musicPlaying)
        Mix_Resume(-1);
    paused = false;
}

// Returns only when the worker has ended and cpuThread is null.
void BrixoFrame::DeleteCPUThread()
{
    if (paused)
        DoResumeCPUThread(); // a suspended worker could not notice the stop request
    {
        wxCriticalSectionLocker locker(cpuThreadCS);
        if (cpuThread != nullptr) {
            std::printf("Chip8CPUFrame: deleting thread\n");
            std::fflush(stdout);
            if (cpuThread->Delete() != wxTHREAD_NO_ERROR)
                wxLogError(wxT("Can't delete the thread!"));
        }
    }
    // A detached thread deletes itself once its loop has ended; its destructor clears
    // cpuThread. Wait for that before asking again.
    for (int i = 0; i < 2000 && hasCPUThread(); ++i)
        wxMilliSleep(1);
    for (;;) {
        {
            wxCriticalSectionLocker locker(cpuThreadCS);
            if (cpuThread == nullptr)
                break;
            cpuThread->Delete();
            std::printf("Chip8CPUFrame: Waiting thread to delete...\n");
            std::fflush(stdout);
        }
        wxMilliSleep(1);
    }
}

void BrixoFrame::SetPause(bool pause)
{
    if (pause) {
        DoPauseCPUThread();
        if (musicPlaying)
            Mix_Pause(-1);
        paused = true;
        statusBar->SetStatusText(_("Paused"), StatusBarFieldsStatus);
    } else {
        DoResumeCPUThread();
        if (musicPlaying)
            Mix_Resume(-1);
        paused = false;
        statusBar->SetStatusText(_("Running"), StatusBarFieldsStatus);
    }
}

void BrixoFrame::OnCPUThreadCompletion(wxThreadEvent&)
{
    bool soundBufferGone;
    {
        auto lock = lockMachine();
        soundBufferGone = chip8 != nullptr && chip8->getSoundBuffer() == nullptr;
    }
    if (soundBufferGone)
        releaseMusic(1, channelCount - 1);
}

void BrixoFrame::SetSyncClock(bool on)
{
    if (chip8 == nullptr)
        return;
    {
        auto lock = lockMachine();
        chip8->SetSyncClockToOriginal(on);
    }
    menuSyncClock->Check(on);
    BrixoConfig::getInstance()->setSyncClock(on);
}

void BrixoFrame::OnMenuSyncClock(wxCommandEvent&)
{
    SetSyncClock(menuSyncClock->IsChecked());
}

// Called by the worker after each step: one update event in the queue at a time, so that the
// GUI thread is never flooded at high step rates.
void BrixoFrame::postUpdateFromWorker(UpdateNotifier& notifier)
{
    bool expected = false;
    if (updatePending.compare_exchange_strong(expected, true))
        notifier.request();
}
