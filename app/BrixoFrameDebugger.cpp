// The debugger command: Emulation > Debugger (CTRL+D) opens the debugger window beside the main
// one, or brings it up; its keys also work from the main window while it is open.
#include "app/BrixoFrame.h"
#include "app/DebuggerWindow.h"

#include "app/WindowPlacement.h"
#include "config/BrixoConfig.h"

namespace brixo {

void BrixoFrame::ShowDebugger(bool show)
{
    if (!show) {
        if (debuggerWindow) {
            settings().setDebuggerPlace(debuggerWindow->GetScreenPosition());
            debuggerWindow->closeWindow();
        }
        debuggerWindow = nullptr;
        return;
    }
    if (isClosing())
        return;
    if (!debuggerWindow) {
        debuggerWindow = new DebuggerWindow(this, *session);
        DebuggerWindow* window = debuggerWindow;
        // A stopped program is silent, as a paused one is.
        debuggerWindow->onStoppedChanged([this](bool stopped) { sound.setPaused(stopped || isPaused()); });
        debuggerWindow->Bind(wxEVT_DESTROY, [this, window](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == window && debuggerWindow == window) {
                settings().setDebuggerPlace(window->GetScreenPosition()); // closed by itself
                debuggerWindow = nullptr;
            }
            event.Skip();
        });
        // Where it was last, else beside the main window; inside the work area either way, at
        // the size it takes once shown.
        debuggerWindow->Show();
        const wxSize size = debuggerWindow->GetSize();
        wxPoint place;
        if (settings().getDebuggerPlace(place))
            place = fitToArea(wxRect(place, size), workAreaAt(place)).GetPosition();
        else
            place = besideWindow(GetScreenRect(), size, workAreaAt(GetScreenRect().GetTopLeft()));
        debuggerWindow->Move(place);
        return;
    }
    // A window opened now is shown; one open already is brought up (which also gives it the focus).
    if (debuggerWindow->IsShown())
        debuggerWindow->Raise();
    else
        debuggerWindow->Show();
}

bool BrixoFrame::runDebuggerKey(int keyCode)
{
    return debuggerWindow != nullptr && debuggerWindow->runKey(keyCode);
}

} // namespace brixo
