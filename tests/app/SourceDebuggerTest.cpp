// The debugger window on programs from Octo sources (labels, source lines, breakpoints named in
// the source and set by label, monitors) and on every program (the registers changed since the
// stop before, the breakpoint list, XO-Chip's sound and planes).
#include "FrameFixture.h"

#include "app/DebuggerWindow.h"
#include "config/BrixoConfig.h"
#include "core/Quirks.h"

#include <fstream>

using namespace brixo;

using namespace testsupport;

namespace {
std::string writeSource(const std::string& name, const std::string& text)
{
    const std::string path = makeTempDir("brixo-src") + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

const char* const Counting = ": main\n"
                             "  v0 := 1\n"
                             "  v1 := 2\n"
                             ":breakpoint here\n"
                             "  v2 := 3\n"
                             ": spin\n"
                             "  v0 += 1\n"
                             "  jump spin\n"
                             ": counter\n"
                             "  0x12 0x34\n"
                             ":monitor counter 2\n"
                             ":monitor v0 \"v0=%i v1=%2x\"\n";

DebuggerWindow* openDebugger(BrixoFrame* frame)
{
    sendMenuCommand(frame, frame->commandId("emulation.debugger"));
    return frame->getDebuggerWindow();
}

bool stoppedAt(DebuggerWindow* window, uint32_t address)
{
    return waitUntil([&] {
        window->refresh(false);
        return window->shown().stopped && window->shown().pc == address;
    });
}
} // namespace

TEST_F(FrameTest, DebuggerSpeaksInTheSourceTerms)
{
    frame = createFrame();
    ASSERT_TRUE(frame->OpenRom(writeSource("count.8o", Counting)));
    ASSERT_TRUE(waitUntil([&] { return reg(2) == 3; })); // past the breakpoint before the debugger comes
    DebuggerWindow* window = openDebugger(frame);
    ASSERT_NE(window, nullptr);

    // The source's breakpoint stops the program started again, and names itself.
    frame->Reset();
    ASSERT_TRUE(stoppedAt(window, 0x204));
    EXPECT_EQ(window->statusText(), "Stopped: breakpoint at 0x0204 (here)");
    EXPECT_EQ(window->sourceLineText(), "count.8o:5: v2 := 3");
    EXPECT_EQ(window->codeText(window->codeLineOf(0x200)), "  0200  main: v0 := 0x01");
    EXPECT_EQ(window->monitorsText(), "counter: 12 34\nv0: v0=1 v1= 2");

    // A breakpoint by label; the registers the run to it changed are highlighted.
    EXPECT_FALSE(window->setBreakpointAt("nowhere"));
    ASSERT_TRUE(window->setBreakpointAt("spin"));
    window->doContinue();
    ASSERT_TRUE(stoppedAt(window, 0x206)) << window->statusText() << " " << window->registerText(17);
    EXPECT_EQ(window->sourceLineText(), "count.8o:7: v0 += 1");
    EXPECT_TRUE(window->registerChanged(2));  // V2 := 3
    EXPECT_TRUE(window->registerChanged(17)); // PC
    EXPECT_FALSE(window->registerChanged(1));
    EXPECT_EQ(window->breakpointsText(), "0204 here\n0206 spin\n");

    // Disabled, it is listed and the program runs past it; removed, it is gone.
    window->enableBreakpoint(0x206, false);
    EXPECT_EQ(window->breakpointsText(), "0204 here\n0206 spin (disabled)\n");
    window->doContinue();
    const int v0 = reg(0);
    EXPECT_TRUE(waitUntil([&] { return reg(0) != v0; }));
    window->doBreak();
    window->removeBreakpoint(0x206);
    EXPECT_EQ(window->breakpointsText(), "0204 here\n");
    window->enableBreakpoint(0x206, true); // nothing there to enable
    EXPECT_EQ(window->breakpointsText(), "0204 here\n");
}

// The instructions name the addresses they jump to, call and point I at by their labels.
TEST_F(FrameTest, DebuggerNamesTheSourceAddressesInTheCode)
{
    frame = createFrame();
    ASSERT_TRUE(frame->OpenRom(writeSource("names.8o", ": main\n"
                                                        "  i := ball\n"
                                                        "  draw-paddle\n"
                                                        "  v0 := 0\n"
                                                        "  jump0 table\n"
                                                        ": draw-paddle\n"
                                                        "  i := 0x123\n"
                                                        "  return\n"
                                                        ": table\n"
                                                        "  jump spin\n"
                                                        ": spin\n"
                                                        "  jump spin\n"
                                                        "  i := long ball\n"
                                                        ": ball\n"
                                                        "  0x3C 0x3C\n")));
    DebuggerWindow* window = openDebugger(frame);
    ASSERT_NE(window, nullptr);
    window->doBreak();
    ASSERT_TRUE(waitUntil([&] {
        window->refresh(false);
        return window->shown().stopped;
    }));
    if (window->shown().pc != 0x20E) { // stopped on the way: run on to the loop
        ASSERT_TRUE(window->setBreakpointAt("spin"));
        window->doContinue();
        ASSERT_TRUE(stoppedAt(window, 0x20E));
    }
    const std::pair<uint32_t, const char*> lines[] = {
        {0x200, "  0200  main: i := ball"},
        {0x202, "  0202  :call draw-paddle"},
        {0x206, "  0206  jump0 table"},
        {0x208, "  0208  draw-paddle: i := 0x123"}, // no label there: the address
        {0x20C, "  020C  table: jump spin"},
        {0x20E, "> 020E  spin: jump spin"},
        {0x210, "  0210  i := long ball"},
    };
    for (const auto& line : lines)
        EXPECT_EQ(window->codeText(window->codeLineOf(line.first)), line.second);

    // A program without a source shows the addresses.
    ASSERT_TRUE(frame->OpenRom(writeRomFile({0xA2, 0x06, 0x22, 0x06, 0x12, 0x04, 0x00, 0xEE}, "plain.ch8")));
    window->doBreak();
    ASSERT_TRUE(waitUntil([&] {
        window->refresh(false);
        return window->shown().stopped && window->shown().source == nullptr;
    }));
    EXPECT_EQ(window->codeText(window->codeLineOf(0x200)).substr(2), "0200  i := 0x206");
    EXPECT_EQ(window->codeText(window->codeLineOf(0x202)).substr(2), "0202  :call 0x206");
    EXPECT_EQ(window->codeText(window->codeLineOf(0x204)).substr(2), "0204  jump 0x204");
}

// A long monitor shows 16 bytes a row, and says it has more than the rows show.
TEST_F(FrameTest, DebuggerShowsLongMonitorsInRows)
{
    std::string text = ": main\n  jump main\n: table\n";
    for (int n = 0; n < 70; ++n)
        text += " " + std::to_string(n);
    text += "\n:monitor table 70\n:monitor table 17\n:monitor main 2\n";
    frame = createFrame();
    ASSERT_TRUE(frame->OpenRom(writeSource("rows.8o", text)));
    DebuggerWindow* window = openDebugger(frame);
    ASSERT_NE(window, nullptr);
    window->refresh(true);
    EXPECT_EQ(window->monitorsText(), "table: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n"
                                      "    10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F\n"
                                      "    20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F\n"
                                      "    30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F ...\n"
                                      "table: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n"
                                      "    10\n"
                                      "main: 12 00");
}

TEST_F(FrameTest, DebuggerFollowsTheSourceSavedAgain)
{
    frame = createFrame();
    const std::string path = writeSource("moved.8o", Counting);
    ASSERT_TRUE(frame->OpenRom(path));
    DebuggerWindow* window = openDebugger(frame);
    ASSERT_NE(window, nullptr);
    // Stopped at its breakpoint or not, the program saved again runs to its own.
    // One instruction more before the breakpoint: it moves with it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << ": main\n  v3 := 4\n" << (Counting + 7);
    ASSERT_TRUE(stoppedAt(window, 0x206));
    EXPECT_EQ(window->statusText(), "Stopped: breakpoint at 0x0206 (here)");
    EXPECT_EQ(window->breakpointsText(), "0206 here\n");
    EXPECT_EQ(window->sourceLineText(), "moved.8o:6: v2 := 3");

    // A save that does not assemble says why in the debugger too, until a save that does.
    EXPECT_EQ(window->sourceProblemText(), "");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << ": main\n  v3 := nowhere\n";
    EXPECT_TRUE(waitUntil([&] { return window->sourceProblemText().find("moved.8o:2:") != std::string::npos; }))
        << window->sourceProblemText();
    EXPECT_EQ(window->sourceLineText(), "moved.8o:6: v2 := 3"); // the program that did assemble
    std::ofstream(path, std::ios::binary | std::ios::trunc) << Counting;
    EXPECT_TRUE(waitUntil([&] {
        window->refresh(false);
        return window->sourceProblemText().empty();
    }));
}

// The compatibility chosen for a source is kept under its name, and lasts through a save.
TEST_F(FrameTest, DebuggerShowsXoChipSoundAndPlanes)
{
    frame = createFrame();
    const std::string path = writeSource("planes.8o", ": main\n  plane 2\n  v0 := 112\n  pitch := v0\n: spin\n  jump spin\n");
    ASSERT_TRUE(frame->OpenRom(path));
    sendMenuCommand(frame, BrixoFrame::idMenuCompatibilityPreset(size_t(findPreset("xochip") - quirkPresets().data())));
    EXPECT_EQ(testsupport::settings().getCompatibility("planes.8o"), "xochip");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << ": main\n  plane 2\n  v0 := 112\n  pitch := v0\n  i := tone\n  audio\n  v5 := 1\n"
                                                          ": spin\n  jump spin\n"
                                                          ": tone\n  0x01 0x23 0x45 0x67 0x89 0xAB 0xCD 0xEF 0 0 0 0 0 0 0 0xFF\n";
    EXPECT_TRUE(waitUntil([&] { return reg(5) == 1; }));
    DebuggerWindow* window = openDebugger(frame);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(waitUntil([&] {
        window->refresh(true);
        return window->xoChipText() == "Planes 2, audio pattern 0123456789ABCDEF00000000000000FF, pitch 112 (8000 Hz)";
    })) << window->xoChipText();

    // Other programs show no XO-Chip state and no source.
    ASSERT_TRUE(frame->OpenRom(writeRomFile({0x60, 0x05, 0x12, 0x02}, "five.ch8")));
    window->refresh(true);
    EXPECT_EQ(window->xoChipText(), "");
    EXPECT_EQ(window->sourceLineText(), "");
}
