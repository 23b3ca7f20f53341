/*
 * Shows a session's registers, stack, code, memory and breakpoints in a window, and passes the
 * user's commands and edits back to that session. Every display update goes through refresh, which
 * takes one DebugSnapshot into `view`, after which the show methods fill the controls from that
 * copy. A one-shot timer starts a refresh and is started again once it has ended; commands and
 * edits call the session first and then force one, so the controls show what the session reports.
 * The constructor attaches the debugger to the session, closeWindow detaches it, and from then on
 * `closed` stops refreshes.
 */
#include "app/DebuggerWindow.h"

#include "engine/EmulationSession.h"
#include "core/Disassembler.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace brixo {

namespace {

// The row order is shared: showRegisters and markChangedRegisters use rows 0 to 15 for V and 16 to
// 19 for I, PC, DT and ST, and onRegisterEdited casts the row straight to DebugRegister. A change
// of order has to be made in all of them.
const char* const RegisterNames[] = {"V0", "V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8", "V9", "VA",
                                     "VB", "VC", "VD", "VE", "VF", "I",  "PC", "DT", "ST"};
constexpr int RegisterRows = 20;
// The code grid's column for the breakpoint dots; a click in it toggles a breakpoint.
constexpr int MarginColumn = 0;
// Also the index of the memory grid's ASCII column, since the byte columns are 0 to 15.
constexpr int BytesPerRow = 16;

wxString hexText(unsigned value, int digits)
{
    // Pads with zeros but never cuts: 10 with two digits gives "0A", while 0x1234 with two digits
    // still gives "1234".
    return wxString::Format("%0*X", digits, value);
}

// A hex number of the user's (an optional 0x prefix); false for anything else.
bool parseHex(const wxString& text, uint32_t& value)
{
    // On failure `value` keeps what the caller put there.
    const std::optional<uint32_t> parsed = parseHexAddress(text.ToStdString());
    if (parsed)
        value = *parsed;
    return parsed.has_value();
}

const char* blendName(Chip8BlendModes mode)
{
    switch (mode) {
    case Chip8BlendModes::BLEND_NORMAL: return "normal";
    case Chip8BlendModes::BLEND_ALPHA_25: return "25 %";
    case Chip8BlendModes::BLEND_ALPHA_50: return "50 %";
    case Chip8BlendModes::BLEND_ALPHA_75: return "75 %";
    case Chip8BlendModes::BLEND_ADD: return "add";
    case Chip8BlendModes::BLEND_MUL: return "multiply";
    }
    // Reached only by a value that is none of the modes above.
    return "normal";
}

// Cells are written only when they change: a grid repaints every cell written.
void setCell(wxGrid* grid, int row, int col, const wxString& text)
{
    if (grid->GetCellValue(row, col) != text)
        grid->SetCellValue(row, col, text);
}

void setBackground(wxGrid* grid, int row, int col, const wxColour& colour)
{
    // The same test for colours; showMega alone sends 256 cells through here on each refresh.
    if (grid->GetCellBackgroundColour(row, col) != colour)
        grid->SetCellBackgroundColour(row, col, colour);
}

// Holds a grid's repaints until the end of a scope.
struct GridBatch {
    // wxGrid counts its batches, so each BeginBatch needs exactly one EndBatch. The destructor
    // gives it on every way out of the scope, and copying is deleted because a copy would end the
    // batch a second time.
    explicit GridBatch(wxGrid* g) : grid(g) { grid->BeginBatch(); }
    ~GridBatch() { grid->EndBatch(); }
    GridBatch(const GridBatch&) = delete;
    GridBatch& operator=(const GridBatch&) = delete;
    wxGrid* grid;
};

// The preset the quirks in force came from, as the status bar names it (changed: marked *); quirks
// of no known origin are named by the first preset that has them.
std::string presetOf(const Quirks& quirks, const Compatibility& chosen)
{
    // The chosen preset is named only while its quirks are still those in force; once they differ,
    // its name would mislead and the list below decides.
    if (chosen.preset && chosen.quirks == quirks)
        return std::string(chosen.preset->name) + (chosen.adjusted ? "*" : "");
    for (const QuirkPreset& p : quirkPresets())
        if (p.quirks == quirks)
            return p.name;
    return "custom";
}

// A monitor's bytes: in hex, 16 a row (a line as long as the window wraps, and hides the lines
// below), or in its format, where each %i (decimal), %x (hex), %b (binary) or %c (character),
// with an optional width, shows the next byte.
std::string monitorValue(const DebugSnapshot::Monitor& monitor)
{
    std::string text;
    // Without a format, byte 0 has nothing before it, bytes 16, 32 and so on start a new indented
    // line, and the others follow a space.
    if (monitor.format.empty()) {
        for (size_t k = 0; k < monitor.bytes.size(); ++k)
            text += (k == 0 ? "" : k % 16 == 0 ? "\n    " : " ") + hexText(monitor.bytes[k], 2).ToStdString();
        return monitor.cut ? text + " ..." : text;
    }
    size_t next = 0;
    const std::string& f = monitor.format;
    for (size_t k = 0; k < f.size(); ++k) {
        // Ordinary characters are copied, and so is a % that ends the format, as no letter follows
        // it.
        if (f[k] != '%' || k + 1 >= f.size()) {
            text += f[k];
            continue;
        }
        size_t end = k + 1;
        int width = 0;
        // Gathers the width digit by digit: for "%12i" it becomes 1, then 12, and `end` stops at
        // the i.
        while (end < f.size() && f[end] >= '0' && f[end] <= '9')
            width = width * 10 + (f[end++] - '0');
        // A format that ends inside a width has no letter to apply: "a%3" gives just "a".
        if (end >= f.size())
            break;
        // Fields beyond the last byte show 0, so "%i %i" on the single byte 7 reads "7 0".
        const unsigned value = next < monitor.bytes.size() ? monitor.bytes[next] : 0;
        ++next;
        std::string field;
        switch (f[end]) {
        case 'x': field = hexText(value, 1).Lower().ToStdString(); break;
        // Always eight digits, highest bit first: 5 becomes 00000101.
        case 'b': for (int bit = 7; bit >= 0; --bit) field += (value >> bit & 1) ? '1' : '0'; break;
        case 'c': field = std::string(1, value >= 0x20 && value < 0x7F ? char(value) : '.'); break;
        // Letters other than x, b and c all show the byte in decimal.
        default: field = std::to_string(value); break;
        }
        // The width is a minimum, filled with spaces on the left: 7 in "%3i" becomes two spaces
        // and a 7, while 200 in "%2i" stays whole.
        if (field.size() < static_cast<size_t>(width))
            field.insert(0, static_cast<size_t>(width) - field.size(), ' ');
        text += field;
        // Leaves k on the field's letter, which the loop's own increment then passes.
        k = end;
    }
    return text;
}

// XO-Chip's tone: 4000 Hz at pitch 64, an octave for every 48 steps.
double pitchHz(unsigned pitch)
{
    // Pitch 112 gives 8000 Hz and pitch 16 gives 2000 Hz. The pitch becomes a double before 64 is
    // taken off, so lower pitches give a negative exponent instead of wrapping round.
    return 4000.0 * std::pow(2.0, (static_cast<double>(pitch) - 64.0) / 48.0);
}

} // namespace

DebuggerWindow::DebuggerWindow(wxWindow* parent, EmulationSession& session)
    : wxFrame(parent, wxID_ANY, _("Brixo Debugger"), wxDefaultPosition, wxDefaultSize), session(session), timer(this)
{
    // Attached before the first refresh, because the snapshot's `attached` decides whether the
    // "Break on" boxes are enabled. The controls must also exist by then, as refresh writes to
    // them.
    session.attachDebugger();
    buildControls();
    Bind(wxEVT_TIMER, &DebuggerWindow::onTimer, this, timer.GetId());
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { closeWindow(); });
    // The char hook sees a key before the focused control does, so F5 to F8 work from inside a
    // text field or a grid too. Whatever is not handled here must be skipped, or typing in those
    // controls would stop working.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetModifiers() != wxMOD_NONE) {
            event.Skip();
        } else if (event.GetKeyCode() == WXK_ESCAPE) {
            // ESC closes the window, as it does the library's: a frame of its own, it has no other
            // way to be closed from the keyboard. A cell being edited takes its ESC itself.
            if (registers->IsCellEditControlShown() || memory->IsCellEditControlShown())
                event.Skip();
            else
                Close();
        } else if (!runKey(event.GetKeyCode())) {
            event.Skip();
        }
    });
    refresh(true);
    // Starts a single shot only; onTimer starts the next, so refreshes cannot pile up.
    timer.StartOnce(1000 / RefreshPerSecond);
}

DebuggerWindow::~DebuggerWindow()
{
    timer.Stop();
}

void DebuggerWindow::closeWindow()
{
    // Destroy deletes a frame later, from the event loop, so another close can still arrive before
    // that; it must not detach or destroy twice.
    if (closed)
        return;
    closed = true;
    timer.Stop();
    session.detachDebugger();
    // A listener last told "stopped" hears that this is over, since no later refresh will tell it.
    if (shownStopped && stoppedChanged)
        stoppedChanged(false);
    Destroy();
}

// Builds the window once, before the first refresh. The controls are children of the panel and
// wxWidgets deletes them with it, so the member pointers own nothing.
void DebuggerWindow::buildControls()
{
    wxPanel* panel = new wxPanel(this);
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        const char* label;
        void (DebuggerWindow::*command)();
    } commands[] = {{"Break (F6)", &DebuggerWindow::doBreak},
                    {"Continue (F5)", &DebuggerWindow::doContinue},
                    {"Step (F7)", &DebuggerWindow::doStep},
                    {"Step over (F8)", &DebuggerWindow::doStepOver},
                    {"Run to cursor", &DebuggerWindow::doRunToCursor}};
    for (const auto& c : commands) {
        wxButton* button = new wxButton(panel, wxID_ANY, c.label);
        // Copied for the handler to capture by value, because the table is a local array that is
        // gone when the button is clicked.
        const auto command = c.command;
        button->Bind(wxEVT_BUTTON, [this, command](wxCommandEvent&) { (this->*command)(); });
        buttons->Add(button, 0, wxRIGHT, 4);
    }
    status = new wxStaticText(panel, wxID_ANY, "Running");
    buttons->Add(status, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    top->Add(buttons, 0, wxEXPAND | wxALL, 4);

    wxBoxSizer* conditionRow = new wxBoxSizer(wxHORIZONTAL);
    conditionRow->Add(new wxStaticText(panel, wxID_ANY, _("Break on:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    // The order must match `order` in onCondition, which pairs box n with condition n.
    const char* conditionLabels[] = {"memory fault", "unknown opcode", "stack overflow or empty return", "write to a watched byte"};
    for (int n = 0; n < 4; ++n) {
        conditions[n] = new wxCheckBox(panel, wxID_ANY, conditionLabels[n]);
        // SetValue sends no checkbox event, so onCondition runs only on the user's own clicks.
        conditions[n]->SetValue(true);
        conditions[n]->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { onCondition(); });
        conditionRow->Add(conditions[n], 0, wxRIGHT, 8);
    }
    top->Add(conditionRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
    sourceProblem = new wxStaticText(panel, wxID_ANY, "");
    sourceProblem->SetForegroundColour(*wxRED);
    // Hidden until showSourceProblem has a text for it, so that it takes no room in the layout.
    sourceProblem->Hide();
    top->Add(sourceProblem, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);
    sourceLine = new wxStaticText(panel, wxID_ANY, "");
    top->Add(sourceLine, 0, wxLEFT | wxRIGHT | wxBOTTOM, 4);

    // The machine and its preset on a line of their own: above the registers' narrow column, a
    // long preset name would widen it and push the memory view off a 1280-pixel screen.
    machineText = new wxStaticText(panel, wxID_ANY, "");
    top->Add(machineText, 0, wxLEFT | wxRIGHT, 4);

    wxBoxSizer* columns = new wxBoxSizer(wxHORIZONTAL);

    // registers and stack
    wxBoxSizer* left = new wxBoxSizer(wxVERTICAL);
    registers = new wxGrid(panel, wxID_ANY);
    // Without overflow, a text too long for its cell is cut there instead of being drawn over
    // empty neighbours; the other grids are set the same way.
    registers->SetDefaultCellOverflow(false);
    registers->CreateGrid(RegisterRows, 1);
    registers->SetColLabelValue(0, _("Value"));
    registers->SetRowLabelSize(40);
    registers->SetColSize(0, 80);
    for (int r = 0; r < RegisterRows; ++r)
        registers->SetRowLabelValue(r, RegisterNames[r]);
    registers->DisableDragRowSize();
    // Sent for the user's edits and not for SetCellValue, so what a refresh writes does not come
    // back as an edit.
    registers->Bind(wxEVT_GRID_CELL_CHANGED, &DebuggerWindow::onRegisterEdited, this);
    left->Add(registers, 0, wxBOTTOM, 4);
    stack = new wxListBox(panel, wxID_ANY, wxDefaultPosition, wxSize(120, 120));
    left->Add(new wxStaticText(panel, wxID_ANY, _("Stack (newest first)")), 0);
    left->Add(stack, 1, wxEXPAND);
    columns->Add(left, 0, wxEXPAND | wxALL, 4);

    // code
    code = new wxGrid(panel, wxID_ANY);
    code->SetDefaultCellOverflow(false);
    code->CreateGrid(CodeLines, 3);
    code->SetRowLabelSize(0);
    code->SetColLabelValue(MarginColumn, "");
    code->SetColLabelValue(1, _("Address"));
    code->SetColLabelValue(2, _("Instruction"));
    code->SetColSize(MarginColumn, 24);
    code->SetColSize(1, 70);
    // Wide enough for a label and an instruction that names another: "draw-paddle: i := ball-sprite".
    code->SetColSize(2, std::max(200, code->GetTextExtent(wxString('n', 44)).x));
    code->EnableEditing(false);
    code->DisableDragRowSize();
    // Whole rows are selected because the selected line stands for the cursor that "Run to cursor"
    // uses.
    code->SetSelectionMode(wxGrid::wxGridSelectRows);
    for (int line = 0; line < CodeLines; ++line)
        code->SetCellTextColour(line, MarginColumn, *wxRED);
    code->Bind(wxEVT_GRID_CELL_LEFT_CLICK, &DebuggerWindow::onCodeClick, this);
    code->Bind(wxEVT_GRID_CELL_LEFT_DCLICK, &DebuggerWindow::onCodeDoubleClick, this);
    columns->Add(code, 0, wxEXPAND | wxALL, 4);

    // memory, watches, MegaChip
    wxBoxSizer* right = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* addressRow = new wxBoxSizer(wxHORIZONTAL);
    addressRow->Add(new wxStaticText(panel, wxID_ANY, _("Memory at (empty: I)")), 0,
                    wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    memoryAddress = new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxSize(90, -1), wxTE_PROCESS_ENTER);
    memoryAddress->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { onMemoryAddress(); });
    // Leaving the field applies the address as Enter does. The event is skipped because the text
    // control needs it for its own focus handling.
    memoryAddress->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        onMemoryAddress();
        event.Skip();
    });
    addressRow->Add(memoryAddress, 0);
    right->Add(addressRow, 0, wxBOTTOM, 4);
    memory = new wxGrid(panel, wxID_ANY);
    memory->SetDefaultCellOverflow(false);
    memory->CreateGrid(MemoryRows, BytesPerRow + 1);
    memory->SetRowLabelSize(70);
    memory->SetDefaultColSize(26);
    for (int c = 0; c < BytesPerRow; ++c)
        memory->SetColLabelValue(c, hexText(static_cast<unsigned>(c), 1));
    memory->SetColLabelValue(BytesPerRow, "ASCII");
    memory->SetColSize(BytesPerRow, 140);
    // The ASCII column is derived from the bytes and never editable; showMemory sets the byte
    // cells according to whether they hold memory.
    for (int r = 0; r < MemoryRows; ++r)
        memory->SetReadOnly(r, BytesPerRow, true);
    memory->DisableDragRowSize();
    memory->Bind(wxEVT_GRID_CELL_CHANGED, &DebuggerWindow::onMemoryEdited, this);
    right->Add(memory, 0, wxBOTTOM, 4);

    wxBoxSizer* watchRow = new wxBoxSizer(wxHORIZONTAL);
    watchRow->Add(new wxStaticText(panel, wxID_ANY, _("Watch address")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    watchAddress = new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxSize(90, -1), wxTE_PROCESS_ENTER);
    watchAddress->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { onWatch(); });
    watchRow->Add(watchAddress, 0, wxRIGHT, 4);
    wxButton* watchButton = new wxButton(panel, wxID_ANY, _("Watch / unwatch"));
    watchButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onWatch(); });
    watchRow->Add(watchButton, 0);
    right->Add(watchRow, 0, wxBOTTOM, 4);
    watchList = new wxStaticText(panel, wxID_ANY, "");
    right->Add(watchList, 0, wxBOTTOM, 8);

    wxBoxSizer* breakRow = new wxBoxSizer(wxHORIZONTAL);
    breakRow->Add(new wxStaticText(panel, wxID_ANY, _("Breakpoint at (label or address)")), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    breakpointEntry = new wxTextCtrl(panel, wxID_ANY, "", wxDefaultPosition, wxSize(110, -1), wxTE_PROCESS_ENTER);
    // Shared by Enter and the Set button. An accepted entry is cleared for the next one; a refused
    // entry stays, selected, so that typing replaces it.
    const auto setFromEntry = [this] {
        if (setBreakpointAt(breakpointEntry->GetValue().ToStdString()))
            breakpointEntry->Clear();
        else
            breakpointEntry->SelectAll();
    };
    breakpointEntry->Bind(wxEVT_TEXT_ENTER, [setFromEntry](wxCommandEvent&) { setFromEntry(); });
    breakRow->Add(breakpointEntry, 0, wxRIGHT, 4);
    wxButton* setButton = new wxButton(panel, wxID_ANY, _("Set"));
    setButton->Bind(wxEVT_BUTTON, [setFromEntry](wxCommandEvent&) { setFromEntry(); });
    breakRow->Add(setButton, 0);
    right->Add(breakRow, 0, wxBOTTOM, 4);
    wxBoxSizer* listRow = new wxBoxSizer(wxHORIZONTAL);
    breakpointList = new wxListBox(panel, wxID_ANY, wxDefaultPosition, wxSize(220, 90));
    listRow->Add(breakpointList, 1, wxRIGHT, 4);
    wxBoxSizer* listButtons = new wxBoxSizer(wxVERTICAL);
    // The position is the action number that onBreakpointButton gets: 0 enables, 1 disables, 2
    // removes.
    const char* const actions[] = {"Enable", "Disable", "Remove"};
    for (int n = 0; n < 3; ++n) {
        wxButton* button = new wxButton(panel, wxID_ANY, actions[n]);
        button->Bind(wxEVT_BUTTON, [this, n](wxCommandEvent&) { onBreakpointButton(n); });
        listButtons->Add(button, 0, wxBOTTOM, 2);
    }
    listRow->Add(listButtons, 0);
    right->Add(listRow, 0, wxBOTTOM, 8);
    monitorList = new wxStaticText(panel, wxID_ANY, "");
    right->Add(monitorList, 0, wxBOTTOM, 4);
    xoText = new wxStaticText(panel, wxID_ANY, "");
    right->Add(xoText, 0, wxBOTTOM, 4);

    megaText = new wxStaticText(panel, wxID_ANY, "");
    right->Add(megaText, 0, wxBOTTOM, 4);
    palette = new wxGrid(panel, wxID_ANY);
    palette->SetDefaultCellOverflow(false);
    // One cell for each of the 256 palette colours; showMega puts colour n at row n / 16, column n
    // % 16.
    palette->CreateGrid(16, 16);
    palette->SetRowLabelSize(0);
    palette->SetColLabelSize(0);
    palette->SetDefaultColSize(12);
    palette->SetDefaultRowSize(12);
    palette->EnableEditing(false);
    palette->EnableGridLines(false);
    right->Add(palette, 0);
    columns->Add(right, 1, wxEXPAND | wxALL, 4);

    top->Add(columns, 1, wxEXPAND);
    panel->SetSizer(top);
    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    // Besides fitting the frame to its contents, this makes that size its minimum.
    SetSizerAndFit(frameSizer);
}

// The next refresh is timed from the end of this one, painting included, and waits at least as
// long again as it took: however slow the machine, the toolkit has time for everything else
// between two of them.
void DebuggerWindow::onTimer(wxTimerEvent&)
{
    const auto start = std::chrono::steady_clock::now();
    refresh(false);
    // refresh can call stoppedChanged, and a handler may close the window there; the timer must
    // then stay stopped.
    if (closed)
        return;
    Update(); // paints what changed now, so that it is part of the time measured
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // A refresh that took 80 ms is followed by a pause of at least 160 ms; a quick one waits for
    // the normal interval.
    timer.StartOnce(std::max(1000 / RefreshPerSecond, static_cast<int>(2 * took.count())));
}

void DebuggerWindow::refresh(bool force)
{
    if (closed)
        return;
    DebugSnapshot next;
    // The block's real start comes back as view.memoryStart. Labels and edits use that, because
    // the memoryStart passed in can be -1, for no address entered.
    session.debugSnapshot(next, memoryStart, MemoryRows * BytesPerRow);
    // Stopped and shown already: nothing changes until a command.
    if (!force && next.stopped && next.stopSerial == shownStopSerial)
        return;
    // The snapshot is taken into `next` first, so that the early return above leaves `view`
    // matching what is on the screen.
    view = std::move(next);
    shownStopSerial = view.stopSerial;
    // The listener hears of changes only. shownStopped is set before the call, so a refresh
    // started from inside the handler does not report the same change again.
    if (view.stopped != shownStopped) {
        shownStopped = view.stopped;
        if (stoppedChanged)
            stoppedChanged(shownStopped);
    }

    wxString statusLabel = view.hasMachine ? describeStop(view.stop) : std::string("No program");
    if (view.hasMachine && view.source && view.stop.reason == StopReason::Breakpoint) {
        const std::string name = view.source->breakpointAt(view.stop.address);
        if (!name.empty())
            statusLabel += " (" + wxString::FromUTF8(name) + ")";
    }
    // As with the cells, a label is set only when its text differs, which spares a repaint on each
    // timer tick.
    if (status->GetLabel() != statusLabel)
        status->SetLabel(statusLabel);
    for (wxCheckBox* box : conditions)
        box->Enable(view.attached);
    // Has to come before showRegisters, which takes its colours from the marks made here.
    markChangedRegisters();
    showRegisters();
    showCode();
    showMemory();
    showMega();
    showSource();
    showBreakpoints();
    showXoChip();
    wxString watches;
    for (uint32_t a : view.watches)
        watches += (watches.empty() ? "Watched: " : ", ") + hexText(a, 4);
    if (watchList->GetLabel() != watches)
        watchList->SetLabel(watches);
}

void DebuggerWindow::showRegisters()
{
    if (!view.hasMachine)
        return;
    const wxString machineLabel = wxString::Format("%s, quirks: %s", view.typeText, presetOf(view.quirks, session.compatibility().compatibility));
    if (machineText->GetLabel() != machineLabel)
        machineText->SetLabel(machineLabel);
    // Values can be edited only while the machine is stopped; a running one would go on changing
    // them under the user.
    if (registers->IsEditable() != view.stopped)
        registers->EnableEditing(view.stopped);
    if (registers->IsCellEditControlShown())
        return; // an edit in progress keeps its text
    {
        const GridBatch batch(registers);
        for (int r = 0; r < 16; ++r)
            setCell(registers, r, 0, hexText(view.v[static_cast<size_t>(r)], 2));
        setCell(registers, 16, 0, hexText(view.i, view.type == Chip8Types::MCHIP8 ? 6 : 4));
        setCell(registers, 17, 0, hexText(view.pc, 4));
        setCell(registers, 18, 0, hexText(view.delayTimer, 2));
        setCell(registers, 19, 0, hexText(view.soundTimer, 2));
        for (int r = 0; r < RegisterRows; ++r)
            setBackground(registers, r, 0, changedRegisters[static_cast<size_t>(r)] ? wxColour(255, 200, 200) : *wxWHITE);
    }

    wxArrayString entries;
    // The snapshot keeps the newest entry last, so the list is filled backwards to show it first.
    for (auto it = view.stack.rbegin(); it != view.stack.rend(); ++it)
        entries.Add(hexText(*it, 4));
    // The depth goes in above the addresses, so an empty stack still shows "depth 0".
    entries.Insert(wxString::Format("depth %u", unsigned(view.stack.size())), 0);
    // Set drops the list's selection and scroll position, hence only when an entry has changed.
    if (entries != stack->GetStrings())
        stack->Set(entries);
}

void DebuggerWindow::showCode()
{
    const GridBatch batch(code);
    // Counts the lines filled below. codeText, codeAddress and codeLineOf go by it, as
    // codeAddresses can hold old values beyond that point.
    codeLineCount = 0;
    uint32_t address = view.codeStart;
    size_t offset = 0;
    // Reads 0 beyond the snapshot, which the look-ahead word needs at the last instruction.
    const auto byteAt = [&](size_t k) -> uint16_t { return k < view.code.size() ? view.code[k] : 0; };
    // A program from a source names the addresses its instructions jump to, call and point I at.
    AddressNames names;
    if (view.source)
        names = [source = view.source](uint32_t a) { return source->nameAt(a); };
    // An instruction needs two bytes, so a single byte left at the end gets no line.
    while (view.hasMachine && codeLineCount < CodeLines && offset + 1 < view.code.size()) {
        // The high byte comes first: 0x12 then 0x34 make 0x1234. The word after it goes along for
        // instructions that take four bytes.
        const uint16_t word = static_cast<uint16_t>(byteAt(offset) << 8 | byteAt(offset + 1));
        const uint16_t next = static_cast<uint16_t>(byteAt(offset + 2) << 8 | byteAt(offset + 3));
        Disassembly d = disassemble(word, next, names);
        // The line at PC is always shown: a long form that would cover it reads as data.
        if (d.length > 2 && (view.pc > address && view.pc < address + d.length)) {
            // With a four-byte form at 0x200 and PC at 0x202, the line for 0x200 shows its two
            // bytes as data and the next line starts at 0x202. This call only supplies a two-byte
            // result, whose text is then replaced.
            d = disassemble(0x0000, 0);
            d.text = wxString::Format("0x%02X 0x%02X", word >> 8, word & 0xFF).ToStdString();
            d.length = 2;
        }
        const int line = codeLineCount++;
        codeAddresses[line] = address;
        // The binary search relies on the snapshot's breakpoints being in ascending order.
        const bool breakpoint = std::binary_search(view.breakpoints.begin(), view.breakpoints.end(), address);
        setCell(code, line, MarginColumn, breakpoint ? wxString::FromUTF8("\xE2\x97\x8F") : wxString());
        setCell(code, line, 1, (address == view.pc ? "> " : "  ") + hexText(address, 4));
        const std::string label = view.source ? view.source->labelAt(address) : std::string();
        setCell(code, line, 2, label.empty() ? wxString(d.text) : wxString::FromUTF8(label + ": " + d.text));
        const wxColour background = address == view.pc ? wxColour(255, 255, 160) : *wxWHITE;
        for (int c = 0; c < 3; ++c)
            setBackground(code, line, c, background);
        address += d.length;
        offset += d.length;
    }
    // Blanks the lines that an earlier, longer listing may have filled.
    for (int line = codeLineCount; line < CodeLines; ++line) {
        for (int c = 0; c < 3; ++c) {
            setCell(code, line, c, "");
            setBackground(code, line, c, *wxWHITE);
        }
    }
    // The cursor is kept as an address, so the selection follows its instruction when the listing
    // moves, and is cleared when that instruction is not listed. Asking first whether the row is
    // selected avoids selecting it anew on every refresh.
    const int cursor = codeLineOf(cursorAddress);
    if (cursor >= 0 && !code->IsInSelection(cursor, 2))
        code->SelectRow(cursor);
    else if (cursor < 0 && code->IsSelection())
        code->ClearSelection();
}

void DebuggerWindow::showMemory()
{
    if (memory->IsEditable() != view.stopped)
        memory->EnableEditing(view.stopped);
    // Writing now would disturb the cell being typed in, so the whole grid waits.
    if (memory->IsCellEditControlShown())
        return;
    const GridBatch batch(memory);
    for (int r = 0; r < MemoryRows; ++r) {
        const size_t rowStart = static_cast<size_t>(r) * BytesPerRow;
        const wxString label = view.hasMachine && rowStart < view.memory.size()
                                   ? hexText(view.memoryStart + static_cast<uint32_t>(rowStart), 6)
                                   : wxString();
        if (memory->GetRowLabelValue(r) != label)
            memory->SetRowLabelValue(r, label);
        wxString ascii;
        for (int c = 0; c < BytesPerRow; ++c) {
            const size_t k = rowStart + static_cast<size_t>(c);
            const bool inside = view.hasMachine && k < view.memory.size();
            setCell(memory, r, c, inside ? hexText(view.memory[k], 2) : wxString());
            // A cell should be read-only exactly when it is not inside memory, so equal values
            // here mean that its state is out of date.
            if (memory->IsReadOnly(r, c) == inside)
                memory->SetReadOnly(r, c, !inside);
            // Bytes 0x20 to 0x7E show as their character, the others as a dot, so each byte keeps
            // its place in the text.
            if (inside)
                ascii += (view.memory[k] >= 0x20 && view.memory[k] < 0x7F) ? wxUniChar(view.memory[k]) : wxUniChar('.');
        }
        setCell(memory, r, BytesPerRow, ascii);
    }
}

void DebuggerWindow::showMega()
{
    const bool mega = view.hasMachine && view.type == Chip8Types::MCHIP8;
    // The layout is redone only when the machine type changes what is visible, not on each
    // refresh.
    if (mega != palette->IsShown()) {
        palette->Show(mega);
        megaText->Show(mega);
        Layout();
    }
    if (!mega)
        return;
    const wxString megaLabel =
        wxString::Format("Sprite %ux%u, blend mode %s, collision colour %u", unsigned(view.spriteWidth),
                         unsigned(view.spriteHeight), blendName(view.blendMode), unsigned(view.collisionColor));
    if (megaText->GetLabel() != megaLabel)
        megaText->SetLabel(megaLabel);
    const GridBatch batch(palette);
    for (int n = 0; n < 256; ++n) {
        const uint32_t c = view.palette[static_cast<size_t>(n)];
        // Red is the highest byte and the lowest is not used: 0x11223344 gives red 0x11, green
        // 0x22 and blue 0x33. Colour 35 lands in row 2, column 3.
        setBackground(palette, n / 16, n % 16, wxColour((c >> 24) & 0xFF, (c >> 16) & 0xFF, (c >> 8) & 0xFF));
    }
}

void DebuggerWindow::markChangedRegisters()
{
    // Each stop is compared once. A later refresh with the same serial would compare the registers
    // with themselves and lose the marks; while the machine runs, those of the last stop remain.
    if (!view.hasMachine || !view.stopped || view.stopSerial == registersStopSerial)
        return;
    registersStopSerial = view.stopSerial;
    std::array<uint32_t, RegisterRows> now{};
    for (size_t r = 0; r < 16; ++r)
        now[r] = view.v[r];
    now[16] = view.i;
    now[17] = view.pc;
    now[18] = view.delayTimer;
    now[19] = view.soundTimer;
    // If V3 was 05 at the previous stop and is 06 now, row 3 is marked. At the first stop there is
    // nothing to compare with, so no row is.
    for (size_t r = 0; r < now.size(); ++r)
        changedRegisters[r] = hasStopRegisters && now[r] != stopRegisters[r];
    stopRegisters = now;
    hasStopRegisters = true;
}

void DebuggerWindow::showSourceProblem(const std::string& problem)
{
    // Comes first so that view.source is current when it is remembered. showSource keeps the
    // message until a snapshot brings a different source; an empty problem hides it at once.
    refresh(true);
    problemSource = view.source;
    sourceProblem->SetLabel(wxString::FromUTF8(problem));
    sourceProblem->Show(!problem.empty());
    Layout();
}

void DebuggerWindow::showSource()
{
    if (sourceProblem->IsShown() && view.source != problemSource) {
        sourceProblem->SetLabel(wxString());
        sourceProblem->Hide();
        Layout();
    }
    const wxString line = view.hasMachine && view.source ? wxString::FromUTF8(view.source->sourceLineAt(view.pc)) : wxString();
    if (sourceLine->GetLabel() != line)
        sourceLine->SetLabel(line);
    wxString monitors;
    for (const DebugSnapshot::Monitor& monitor : view.monitors)
        monitors += (monitors.empty() ? "" : "\n") + wxString::FromUTF8(monitor.base + ": " + monitorValue(monitor));
    // The number of lines may have changed with the text, so the controls below need to be placed
    // again.
    if (monitorList->GetLabel() != monitors) {
        monitorList->SetLabel(monitors);
        Layout();
    }
}

void DebuggerWindow::showBreakpoints()
{
    // Enabled and disabled breakpoints are merged into one ascending list, and an address found in
    // both appears once.
    std::vector<uint32_t> all = view.breakpoints;
    all.insert(all.end(), view.disabledBreakpoints.begin(), view.disabledBreakpoints.end());
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    wxArrayString entries;
    for (uint32_t address : all) {
        wxString entry = hexText(address, 4);
        if (view.source) {
            const std::string name = view.source->breakpointAt(address);
            const std::string label = view.source->labelAt(address);
            // A breakpoint's own name goes before a label at the same address; with neither, the
            // address stands alone.
            if (!name.empty() || !label.empty())
                entry += " " + wxString::FromUTF8(name.empty() ? label : name);
        }
        const bool off = std::binary_search(view.disabledBreakpoints.begin(), view.disabledBreakpoints.end(), address);
        entry += off ? _(" (disabled)") : wxString();
        entries.Add(entry);
    }
    // Runs parallel to the list box, entry for entry; onBreakpointButton turns the selected row
    // into an address through it.
    listedBreakpoints = all;
    if (entries != breakpointList->GetStrings()) {
        // Set clears the selection, so it is restored by position. After a removal the entry that
        // moved up is selected, or none if the removed one was last.
        const int selected = breakpointList->GetSelection();
        breakpointList->Set(entries);
        if (selected != wxNOT_FOUND && selected < static_cast<int>(entries.size()))
            breakpointList->SetSelection(selected);
    }
}

void DebuggerWindow::showXoChip()
{
    const bool xo = view.hasMachine && view.type == Chip8Types::XOCHIP;
    wxString text;
    if (xo) {
        wxString pattern;
        for (uint8_t b : view.audioPattern)
            pattern += hexText(b, 2);
        text = wxString::Format("Planes %u, audio pattern %s, pitch %u (%.0f Hz)", view.planeMask, pattern,
                                unsigned(view.pitch), pitchHz(view.pitch));
    }
    if (xoText->GetLabel() != text)
        xoText->SetLabel(text);
    // Layout runs only when the line appears or disappears.
    if (xoText->IsShown() != xo) {
        xoText->Show(xo);
        Layout();
    }
}

bool DebuggerWindow::registerChanged(int row) const
{
    return row >= 0 && row < RegisterRows && changedRegisters[static_cast<size_t>(row)];
}

std::string DebuggerWindow::sourceProblemText() const
{
    return sourceProblem->GetLabel().utf8_string();
}

std::string DebuggerWindow::sourceLineText() const
{
    return sourceLine->GetLabel().utf8_string();
}

std::string DebuggerWindow::breakpointsText() const
{
    std::string text;
    for (const wxString& entry : breakpointList->GetStrings())
        text += entry.utf8_string() + "\n";
    return text;
}

std::string DebuggerWindow::monitorsText() const
{
    return monitorList->GetLabel().utf8_string();
}

std::string DebuggerWindow::xoChipText() const
{
    // The control is hidden for other machine types, which then read as an empty text.
    return xoText->IsShown() ? xoText->GetLabel().utf8_string() : std::string();
}

bool DebuggerWindow::setBreakpointAt(const std::string& text)
{
    // With a source, the text is resolved by it, so labels work; without one, only a hex address
    // is accepted. On failure nothing is changed.
    const std::optional<uint32_t> address = view.source ? view.source->resolve(text) : parseHexAddress(text);
    if (!address)
        return false;
    session.debugSetBreakpoint(*address, true);
    // Setting alone says nothing about a breakpoint already disabled at this address, so it is
    // enabled as well.
    session.debugEnableBreakpoint(*address, true);
    refresh(true);
    return true;
}

void DebuggerWindow::enableBreakpoint(uint32_t address, bool enabled)
{
    session.debugEnableBreakpoint(address, enabled);
    refresh(true);
}

void DebuggerWindow::removeBreakpoint(uint32_t address)
{
    session.debugRemoveBreakpoint(address);
    refresh(true);
}

void DebuggerWindow::onBreakpointButton(int action)
{
    const int selected = breakpointList->GetSelection();
    // Without a selection, or with a row that has no address behind it, the buttons do nothing.
    if (selected == wxNOT_FOUND || selected >= static_cast<int>(listedBreakpoints.size()))
        return;
    const uint32_t address = listedBreakpoints[static_cast<size_t>(selected)];
    if (action == 2)
        removeBreakpoint(address);
    else
        enableBreakpoint(address, action == 0);
}

std::string DebuggerWindow::registerText(int row) const
{
    return row >= 0 && row < RegisterRows ? registers->GetCellValue(row, 0).ToStdString() : std::string();
}

std::string DebuggerWindow::machineLine() const
{
    return machineText->GetLabel().ToStdString();
}

std::string DebuggerWindow::statusText() const
{
    return status->GetLabel().ToStdString();
}

std::string DebuggerWindow::codeText(int line) const
{
    if (line < 0 || line >= codeLineCount)
        return std::string();
    // The address text includes the "> " that marks the line at PC.
    return (code->GetCellValue(line, 1) + "  " + code->GetCellValue(line, 2)).ToStdString();
}

uint32_t DebuggerWindow::codeAddress(int line) const
{
    // ~0u means that no instruction is on that line; callers have to test for it before using the
    // result.
    return line >= 0 && line < codeLineCount ? codeAddresses[line] : ~0u;
}

int DebuggerWindow::codeLineOf(uint32_t address) const
{
    for (int line = 0; line < codeLineCount; ++line)
        if (codeAddresses[line] == address)
            return line;
    return -1;
}

void DebuggerWindow::doBreak()
{
    session.debugBreak();
    // Forced, as after the other commands: an unforced refresh returns early when the stop serial
    // is the one already shown.
    refresh(true);
}

void DebuggerWindow::doContinue()
{
    session.debugContinue();
    refresh(true);
}

void DebuggerWindow::doStep()
{
    session.debugStep();
    refresh(true);
}

void DebuggerWindow::doStepOver()
{
    session.debugStepOver();
    refresh(true);
}

void DebuggerWindow::doRunToCursor()
{
    // No cursor, as after a click on a blank line.
    if (cursorAddress == ~0u)
        return;
    session.debugRunTo(cursorAddress);
    refresh(true);
}

// Returns true only for the four keys it has run, so the char hook knows which ones to pass on.
// They do the same as the buttons.
bool DebuggerWindow::runKey(int keyCode)
{
    switch (keyCode) {
    case WXK_F5: doContinue(); return true;
    case WXK_F6: doBreak(); return true;
    case WXK_F7: doStep(); return true;
    case WXK_F8: doStepOver(); return true;
    default: return false;
    }
}

void DebuggerWindow::toggleBreakpointAtLine(int line)
{
    const uint32_t address = codeAddress(line);
    if (address == ~0u)
        return;
    session.debugToggleBreakpoint(address);
    refresh(true);
}

void DebuggerWindow::setCursorLine(int line)
{
    // A blank line gives ~0u and so takes the cursor away; the next showCode then clears the
    // selection.
    cursorAddress = codeAddress(line);
    if (line >= 0 && line < codeLineCount)
        code->SelectRow(line);
}

void DebuggerWindow::onCodeClick(wxGridEvent& event)
{
    if (event.GetCol() == MarginColumn)
        toggleBreakpointAtLine(event.GetRow());
    setCursorLine(event.GetRow());
    // Lets the grid do its own handling of the click as well.
    event.Skip();
}

void DebuggerWindow::onCodeDoubleClick(wxGridEvent& event)
{
    if (event.GetCol() != MarginColumn) // the first click of it toggled the margin already
        toggleBreakpointAtLine(event.GetRow());
    event.Skip();
}

void DebuggerWindow::onRegisterEdited(wxGridEvent& event)
{
    uint32_t value = 0;
    // Text that is not a hex number never reaches the session, and the refresh puts the register's
    // value back in the cell.
    if (parseHex(registers->GetCellValue(event.GetRow(), 0), value))
        session.debugSetRegister(static_cast<DebugRegister>(event.GetRow()), value);
    refresh(true); // shows what the machine holds: the new value, or the old one if refused
}

void DebuggerWindow::onMemoryEdited(wxGridEvent& event)
{
    uint32_t value = 0;
    // Row 2, column 3 is 2 * 16 + 3 = 35 bytes after the start of the block shown.
    const uint32_t address = view.memoryStart + static_cast<uint32_t>(event.GetRow() * BytesPerRow + event.GetCol());
    // The ASCII column is no address, and a value above FF does not fit a byte: typing 1FF leaves
    // the memory as it was.
    if (event.GetCol() < BytesPerRow && parseHex(memory->GetCellValue(event.GetRow(), event.GetCol()), value) &&
        value <= 0xFF)
        session.debugPoke(address, static_cast<uint8_t>(value));
    refresh(true);
}

void DebuggerWindow::onMemoryAddress()
{
    uint32_t address = 0;
    const wxString text = memoryAddress->GetValue().Strip(wxString::both);
    // An empty field, or one with only spaces, gives up the fixed address; -1 asks the session for
    // the block without one.
    if (text.empty())
        memoryStart = -1;
    else if (parseHex(text, address))
        memoryStart = address;
    else
        return;
    refresh(true);
}

void DebuggerWindow::onWatch()
{
    uint32_t address = 0;
    if (!parseHex(watchAddress->GetValue(), address))
        return;
    // The same action adds and removes: entering an address already watched takes it off again.
    session.debugToggleWatch(address);
    refresh(true);
}

void DebuggerWindow::onCondition()
{
    // Box n of buildControls belongs to entry n here. All four states are sent whichever box was
    // clicked, so the session ends up matching what is ticked.
    const BreakCondition order[] = {BreakCondition::MemoryFault, BreakCondition::UnknownOpcode, BreakCondition::Stack,
                                    BreakCondition::Watch};
    bool on[4];
    for (int n = 0; n < 4; ++n)
        on[n] = conditions[n]->GetValue();
    for (int n = 0; n < 4; ++n)
        session.debugSetBreakOn(order[n], on[n]);
}

} // namespace brixo
