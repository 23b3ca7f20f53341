// The debugger command: Emulation > Debugger (CTRL+D) opens the debugger window beside the main
// one, or brings it up; its keys also work from the main window while it is open.
#include "app/BrixoFrame.h"
#include "app/DebuggerWindow.h"

const long BrixoFrame::idMenuDebugger = wxNewId();

void BrixoFrame::OnMenuDebugger(wxCommandEvent&)
{
    ShowDebugger(true);
}

void BrixoFrame::ShowDebugger(bool show)
{
    if (!show) {
        if (debuggerWindow)
            debuggerWindow->closeWindow();
        debuggerWindow = nullptr;
        return;
    }
    if (isClosing())
        return;
    if (!debuggerWindow) {
        debuggerWindow = new DebuggerWindow(this, *session);
        DebuggerWindow* window = debuggerWindow;
        debuggerWindow->Bind(wxEVT_DESTROY, [this, window](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == window && debuggerWindow == window)
                debuggerWindow = nullptr;
            event.Skip();
        });
        const wxRect main = GetScreenRect();
        debuggerWindow->Move(main.GetRight() + 8, main.GetTop());
    }
    debuggerWindow->Show();
    debuggerWindow->Raise();
}

bool BrixoFrame::runDebuggerKey(int keyCode)
{
    return debuggerWindow != nullptr && debuggerWindow->runKey(keyCode);
}
