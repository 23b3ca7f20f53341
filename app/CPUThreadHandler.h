#pragma once
// The worker thread: executes one machine instruction per step at the chosen step rate.
#include <wx/thread.h>

class BrixoFrame;

class CPUThreadHandler : public wxThread {
public:
    explicit CPUThreadHandler(BrixoFrame* frame);
    ~CPUThreadHandler() override;

protected:
    ExitCode Entry() override;

private:
    void stepLoop(); // until the thread is asked to end

    BrixoFrame* frame;
};
