// The debugger command: Emulation > Debugger (CTRL+D) opens the debugger window beside the main
// one, or brings it up; its keys also work from the main window while it is open.
#include "app/BrixoFrame.h"
#include "app/DebuggerWindow.h"

#include <wx/display.h>

#include <algorithm>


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
        // A stopped program is silent, as a paused one is.
        debuggerWindow->onStoppedChanged([this](bool stopped) { sound.setPaused(stopped || isPaused()); });
        debuggerWindow->Bind(wxEVT_DESTROY, [this, window](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == window && debuggerWindow == window)
                debuggerWindow = nullptr;
            event.Skip();
        });
        // Beside the main window, moved to the left as far as needed to stay on its display.
        const wxRect main = GetScreenRect();
        const int index = wxDisplay::GetFromWindow(this);
        const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
        const wxSize size = debuggerWindow->GetSize();
        const int x = std::max(area.GetLeft(), std::min(main.GetRight() + 8, area.GetRight() - size.GetWidth()));
        const int y = std::max(area.GetTop(), std::min(main.GetTop(), area.GetBottom() - size.GetHeight()));
        debuggerWindow->Move(x, y);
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
