// The debugger window on the real main window: opened by its menu command with live registers,
// stopped, stepped, stopped at a breakpoint set by a click in the code's margin, and closed.
#include "FrameFixture.h"

#include "app/DebuggerWindow.h"
#include "core/Quirks.h"

#include <wx/grid.h>

using namespace brixo;

using namespace testsupport;

namespace {
wxGrid* gridWithColumns(DebuggerWindow* window, int columns)
{
    for (wxWindow* child : window->GetChildren().front()->GetChildren())
        if (auto* grid = dynamic_cast<wxGrid*>(child); grid && grid->GetNumberCols() == columns)
            return grid;
    return nullptr;
}
} // namespace

TEST_F(FrameTest, DebuggerWindowShowsLiveRegistersAndControlsTheProgram)
{
    frame = createFrame();
    // 0x200 v0 += 1; 0x202 v1 += 2; 0x204 jump 0x200
    ASSERT_TRUE(frame->OpenRom(writeRomFile({0x70, 0x01, 0x71, 0x02, 0x12, 0x00}, "count.ch8")));
    sendMenuCommand(frame, frame->commandId("emulation.debugger"));
    DebuggerWindow* window = frame->getDebuggerWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsShown());
    EXPECT_TRUE(frame->getSession().hasDebugger());

    // Live: V0 shown changes while the program runs.
    const std::string first = window->registerText(0);
    EXPECT_TRUE(waitUntil([&] { return window->registerText(0) != first; }));
    EXPECT_EQ(window->statusText(), "Running");

    window->doBreak();
    EXPECT_EQ(window->statusText().rfind("Stopped: break at 0x020", 0), 0u) << window->statusText();
    const std::string pc = window->registerText(17);
    EXPECT_EQ(pc, readMachine(frame, [](const testsupport::MachineView* m) { return wxString::Format("%04X", m->getPC()).ToStdString(); }));
    const int v0 = readMachine(frame, [](const testsupport::MachineView* m) { return int(m->getV(0)); });
    pumpEvents(100);
    EXPECT_EQ(readMachine(frame, [](const testsupport::MachineView* m) { return int(m->getV(0)); }), v0); // stopped

    // PC edited in place to the start; the code follows PC in Octo's syntax.
    wxGrid* registers = gridWithColumns(window, 1);
    wxGrid* code = gridWithColumns(window, 3);
    ASSERT_NE(registers, nullptr);
    ASSERT_NE(code, nullptr);
    registers->SetCellValue(17, 0, "200");
    wxGridEvent edited(registers->GetId(), wxEVT_GRID_CELL_CHANGED, registers, 17, 0);
    registers->GetEventHandler()->ProcessEvent(edited);
    EXPECT_EQ(window->registerText(17), "0200");
    EXPECT_EQ(window->codeText(window->codeLineOf(0x200)), "> 0200  v0 += 0x01");
    const int line = window->codeLineOf(0x200);
    ASSERT_GE(line, 0);
    EXPECT_EQ(window->codeText(line).substr(window->codeText(line).size() - 10), "v0 += 0x01");
    EXPECT_EQ(window->codeText(window->codeLineOf(0x204)), "  0204  jump 0x200");

    // A click in the margin of 0x202 sets a breakpoint there; continue stops at it.
    wxGridEvent click(code->GetId(), wxEVT_GRID_CELL_LEFT_CLICK, code, window->codeLineOf(0x202), 0);
    code->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(window->shown().breakpoints, std::vector<uint32_t>{0x202});
    window->doContinue();
    EXPECT_TRUE(waitUntil([&] { return window->statusText() == "Stopped: breakpoint at 0x0202"; }))
        << window->statusText();
    EXPECT_EQ(window->registerText(17), "0202");

    // F7 steps one instruction; the registers follow at once.
    const std::string v1 = window->registerText(1);
    EXPECT_TRUE(window->runKey(WXK_F7));
    EXPECT_EQ(window->registerText(17), "0204");
    EXPECT_EQ(window->registerText(1), wxString::Format("%02X", (std::stoi(v1, nullptr, 16) + 2) & 0xFF).ToStdString());

    // Closed, the program runs on without a debugger.
    window->Close();
    EXPECT_TRUE(waitUntil([&] { return frame->getDebuggerWindow() == nullptr; }));
    EXPECT_FALSE(frame->getSession().hasDebugger());
    const int after = readMachine(frame, [](const testsupport::MachineView* m) { return int(m->getV(0)); });
    EXPECT_TRUE(waitUntil([&] { return readMachine(frame, [](const testsupport::MachineView* m) { return int(m->getV(0)); }) != after; }));
}

// The debugger names the preset chosen, as the status bar does, also where another preset has the
// same quirks (CHIP-48 and SUPER-CHIP 1.0), and marks one changed by a quirk.
TEST_F(FrameTest, DebuggerNamesThePresetInForce)
{
    frame = createFrame();
    ASSERT_TRUE(frame->OpenRom(writeRomFile({0x70, 0x01, 0x12, 0x00}, "preset.ch8")));
    const auto presetIndex = [](const char* id) { return size_t(findPreset(id) - quirkPresets().data()); };
    sendMenuCommand(frame, BrixoFrame::idMenuCompatibilityPreset(presetIndex("superchip1")));
    sendMenuCommand(frame, frame->commandId("emulation.debugger"));
    DebuggerWindow* window = frame->getDebuggerWindow();
    ASSERT_NE(window, nullptr);
    const auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    EXPECT_TRUE(waitUntil([&] {
        window->refresh(true);
        return endsWith(window->machineLine(), "quirks: SUPER-CHIP 1.0");
    })) << window->machineLine();

    sendMenuCommand(frame, BrixoFrame::idMenuCompatibilityQuirk(0));
    EXPECT_TRUE(waitUntil([&] {
        window->refresh(true);
        return endsWith(window->machineLine(), "quirks: SUPER-CHIP 1.0*");
    })) << window->machineLine();
}

// The debugger is a window of its own: ESC closes it and the program runs on, but ESC in a register
// being edited only ends that edit.
TEST_F(FrameTest, EscapeClosesTheDebuggerWindow)
{
    frame = createFrame();
    ASSERT_TRUE(frame->OpenRom(writeRomFile({0x70, 0x01, 0x12, 0x00}, "escape.ch8")));
    sendMenuCommand(frame, frame->commandId("emulation.debugger"));
    DebuggerWindow* window = frame->getDebuggerWindow();
    ASSERT_NE(window, nullptr);
    const auto pressEscape = [&] {
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(escape);
    };

    wxGrid* registers = gridWithColumns(window, 1);
    ASSERT_NE(registers, nullptr);
    window->doBreak();
    registers->SetGridCursor(0, 0);
    registers->EnableCellEditControl();
    ASSERT_TRUE(registers->IsCellEditControlShown());
    pressEscape();
    EXPECT_TRUE(frame->getSession().hasDebugger()); // closing detaches it at once
    registers->DisableCellEditControl();

    pressEscape();
    EXPECT_TRUE(waitUntil([&] { return frame->getDebuggerWindow() == nullptr; }));
    EXPECT_FALSE(frame->getSession().hasDebugger());
    EXPECT_TRUE(frame->IsShown());
}

// With a long machine line (a preset with a long name, changed) the debugger still opens whole on a
// screen 1280 pixels wide: the memory view, whose ASCII column is the right-most, is not cut off.
TEST_F(FrameTest, DebuggerFitsA1280PixelScreenWithALongMachineLine)
{
    frame = createFrame();
    ASSERT_TRUE(frame->OpenRom(writeRomFile({0x70, 0x01, 0x12, 0x00}, "wide.ch8")));
    const auto presetIndex = [](const char* id) { return size_t(findPreset(id) - quirkPresets().data()); };
    sendMenuCommand(frame, BrixoFrame::idMenuCompatibilityPreset(presetIndex("superchipModern")));
    sendMenuCommand(frame, BrixoFrame::idMenuCompatibilityQuirk(0));
    sendMenuCommand(frame, frame->commandId("emulation.debugger"));
    DebuggerWindow* window = frame->getDebuggerWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(waitUntil([&] {
        window->refresh(true);
        return window->machineLine() == "Chip-8, quirks: SUPER-CHIP (modern)*";
    })) << window->machineLine();
    window->Layout();
    wxGrid* memory = gridWithColumns(window, 17);
    ASSERT_NE(memory, nullptr);
    EXPECT_LE(window->GetBestSize().x, 1280);
    EXPECT_LE(memory->GetRect().GetRight(), window->GetChildren().front()->GetClientSize().x);
}
