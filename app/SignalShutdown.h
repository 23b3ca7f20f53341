#pragma once
// SIGTERM and SIGINT end the program the way ESC does, settings saved, also while dialogs are
// open: every open dialog is ended first (as if cancelled), and the main window's exit runs
// once no dialog's event loop is left on the stack.
#include <wx/timer.h>

#include <functional>

namespace brixo {

class BrixoFrame;

class SignalShutdown {
public:
    // `mainFrame` gives the main window, or nullptr once it is gone.
    explicit SignalShutdown(std::function<BrixoFrame*()> mainFrame);
    ~SignalShutdown();

    SignalShutdown(const SignalShutdown&) = delete;
    SignalShutdown& operator=(const SignalShutdown&) = delete;

    // What a signal brings about; the signal sources call it on the main thread.
    void request();

private:
    void step();

    std::function<BrixoFrame*()> mainFrame;
    wxTimer timer;
    unsigned sources[2] = {0, 0};
    bool requested = false;
};

} // namespace brixo
