#pragma once
// The debugger window: a non-modal window beside the main one that shows the registers, the
// stack, the code around PC, a memory view and (for MegaChip) the palette and sprite settings,
// and controls the session's debugger (break F6, continue F5, step F7, step over F8, run to
// cursor). While the program runs it is refreshed at most RefreshPerSecond times a second; a
// stop and every command refresh it at once.
//
// The code: a click in a line's margin, or a double click on the line, toggles a breakpoint;
// the selected line is the cursor. Registers and memory bytes are edited in place (hex) while
// the debugger is stopped. The registers that changed since the stop before are highlighted;
// the breakpoints are listed (enabled, disabled, removed there) and set by address or label.
// XO-Chip programs show their plane mask, audio pattern and pitch.
//
// A program assembled from a source shows its labels in the code (also in the instructions that
// jump to, call or point I at a labelled address), the source line at PC, the error of a save
// that did not assemble, the name of a `:breakpoint` it stopped at and the bytes of its
// `:monitor`s.
#include "engine/DebugSnapshot.h"

#include <wx/frame.h>
#include <wx/timer.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

class wxButton;
class wxCheckBox;
class wxGrid;
class wxGridEvent;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

namespace brixo {

class EmulationSession;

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
    // Sets a breakpoint at a label of the source or a hex address; false for other text.
    bool setBreakpointAt(const std::string& text);
    void enableBreakpoint(uint32_t address, bool enabled);
    void removeBreakpoint(uint32_t address);
    // The key of a debugger command (F5..F8): runs it; false for other keys.
    bool runKey(int keyCode);

    // Takes a snapshot and shows it; without `force` only while running or after a stop.
    void refresh(bool force);
    // A save of the source that did not assemble ("file:line:column: message"): shown above the
    // source line until the program from a source changes.
    void showSourceProblem(const std::string& problem);

    // --- what it shows, for tests
    const DebugSnapshot& shown() const { return view; }
    std::string registerText(int row) const; // V0..VF, I, PC, DT, ST in that order
    std::string statusText() const;
    std::string machineLine() const;        // "type, quirks: preset"
    std::string codeText(int line) const;   // "address  instruction" of a code line
    uint32_t codeAddress(int line) const;   // address of a code line; ~0u past the end
    int codeLineOf(uint32_t address) const; // -1 when not shown
    bool registerChanged(int row) const;     // highlighted: changed since the stop before
    std::string sourceLineText() const;      // "file:line: text" at PC; empty without a source
    std::string sourceProblemText() const;   // the problem shown; empty when none
    std::string breakpointsText() const;     // the list, one entry a line
    std::string monitorsText() const;        // one monitor a line
    std::string xoChipText() const;          // empty unless the program is XO-Chip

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
    void showBreakpoints();
    void showSource();
    void showXoChip();
    void markChangedRegisters();
    void onBreakpointButton(int action);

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
    // the registers at the stop shown (V0..VF, I, PC, DT, ST) and which changed since the one before
    std::array<uint32_t, 20> stopRegisters{};
    bool hasStopRegisters = false;
    std::array<bool, 20> changedRegisters{};
    uint64_t registersStopSerial = ~0ull;
    std::vector<uint32_t> listedBreakpoints; // the list's entries, by address
    wxStaticText* sourceLine = nullptr;
    wxStaticText* sourceProblem = nullptr;
    std::shared_ptr<const SourceProgram> problemSource; // the program running when the problem was shown
    wxTextCtrl* breakpointEntry = nullptr;
    wxListBox* breakpointList = nullptr;
    wxStaticText* monitorList = nullptr;
    wxStaticText* xoText = nullptr;
    wxStaticText* megaText = nullptr;
    wxGrid* palette = nullptr;
};

} // namespace brixo
