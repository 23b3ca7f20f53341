#pragma once
// The debugger window: a non-modal window beside the main one that shows the registers, the
// stack, the code around PC, a memory view and (for MegaChip) the palette and sprite settings,
// and controls the session's debugger (break F6, continue F5, step F7, step over F8, run to
// cursor). While the program runs it is refreshed at most RefreshPerSecond times a second; a
// stop and every command refresh it at once.
//
// The code: a click in a line's margin, or a double click on the line, toggles a breakpoint;
// the selected line is the cursor. Registers and memory bytes are edited in place (hex) while
// the debugger is stopped.
#include "engine/DebugSnapshot.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <string>

class EmulationSession;
class wxButton;
class wxCheckBox;
class wxGrid;
class wxGridEvent;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

class DebuggerWindow : public wxFrame {
public:
    static constexpr int RefreshPerSecond = 30;
    static constexpr int CodeLines = 28;
    static constexpr int MemoryRows = 16;

    // Attaches a debugger to the session; the window's close detaches it.
    DebuggerWindow(wxWindow* parent, EmulationSession& session);
    ~DebuggerWindow() override;

    // Detaches the debugger and destroys the window (closing it does the same).
    void closeWindow();
    // Called when the debugger stops or runs again as shown (and with false on close).
    void onStoppedChanged(std::function<void(bool stopped)> fn) { stoppedChanged = std::move(fn); }

    // --- commands (also the buttons and keys)
    void doBreak();
    void doContinue();
    void doStep();
    void doStepOver();
    void doRunToCursor();
    void toggleBreakpointAtLine(int line);
    void setCursorLine(int line);
    // The key of a debugger command (F5..F8): runs it; false for other keys.
    bool runKey(int keyCode);

    // Takes a snapshot and shows it; without `force` only while running or after a stop.
    void refresh(bool force);

    // --- what it shows, for tests
    const DebugSnapshot& shown() const { return view; }
    std::string registerText(int row) const; // V0..VF, I, PC, DT, ST in that order
    std::string statusText() const;
    std::string codeText(int line) const;   // "address  instruction" of a code line
    uint32_t codeAddress(int line) const;   // address of a code line; ~0u past the end
    int codeLineOf(uint32_t address) const; // -1 when not shown

private:
    void buildControls();
    void showRegisters();
    void showCode();
    void showMemory();
    void showMega();
    void onTimer(wxTimerEvent& event);
    void onRegisterEdited(wxGridEvent& event);
    void onMemoryEdited(wxGridEvent& event);
    void onCodeClick(wxGridEvent& event);
    void onCodeDoubleClick(wxGridEvent& event);
    void onMemoryAddress();
    void onWatch();
    void onCondition();

    EmulationSession& session;
    DebugSnapshot view;
    uint64_t shownStopSerial = ~0ull;
    int64_t memoryStart = -1; // -1: follows I
    uint32_t cursorAddress = ~0u;
    uint32_t codeAddresses[CodeLines] = {};
    int codeLineCount = 0;
    bool closed = false;
    bool shownStopped = false;
    std::function<void(bool)> stoppedChanged;
    wxTimer timer;

    wxStaticText* status = nullptr;
    wxStaticText* machineText = nullptr;
    wxGrid* registers = nullptr;
    wxListBox* stack = nullptr;
    wxGrid* code = nullptr;
    wxGrid* memory = nullptr;
    wxTextCtrl* memoryAddress = nullptr;
    wxTextCtrl* watchAddress = nullptr;
    wxStaticText* watchList = nullptr;
    wxCheckBox* conditions[4] = {};
    wxStaticText* megaText = nullptr;
    wxGrid* palette = nullptr;
};
