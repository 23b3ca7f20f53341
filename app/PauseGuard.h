#pragma once
// Pauses the window's program while a command runs (a dialog, a speed change), then puts back
// the state it found: a running program runs again, a paused one stays paused. A program that
// is already paused is not paused a second time.
#include "app/BrixoFrame.h"

namespace brixo {

class PauseGuard {
public:
    explicit PauseGuard(BrixoFrame& frame) : frame(frame), wasPaused(frame.isPaused())
    {
        if (!wasPaused)
            frame.SetPause(true);
    }

    ~PauseGuard()
    {
        // The command may have resumed the program itself, or the window may be shutting down.
        if (!wasPaused && frame.isPaused() && !frame.isClosing())
            frame.SetPause(false);
    }

    PauseGuard(const PauseGuard&) = delete;
    PauseGuard& operator=(const PauseGuard&) = delete;

private:
    BrixoFrame& frame;
    const bool wasPaused;
};

} // namespace brixo
