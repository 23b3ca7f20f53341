// The About box text and its message box.
#include "CommandFixture.h"
#include "FrameTestSupport.h"

#include "config/UserMessage.h"

#include <wx/tokenzr.h>

#include <algorithm>
#include <wx/version.h>

using namespace brixo;

using cmdtest::CommandTest;

namespace {

std::vector<wxString> linesOf(const wxString& text)
{
    std::vector<wxString> lines;
    // By default the tokenizer skips empty tokens when the delimiters are white space. This mode
    // keeps them, so an index in the result is the line's position in the text, blank lines
    // counted.
    wxStringTokenizer tokens(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (tokens.HasMoreTokens()) lines.push_back(tokens.GetNextToken());
    return lines;
}

} // namespace

TEST(AboutText, LongFormReadsAsTheBoxShowsIt)
{
    const wxString text = wxbuildinfo(BUILD_INFO_LONG);
    const std::vector<wxString> lines = linesOf(text);
    // Fatal, because the fixed indexes below would read past the end of a shorter text.
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Mega/Super/HiRes/Chip-8 Emulator - Version 1.3");
    EXPECT_EQ(lines[1], "\t\t\t** Brixo **");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], wxString("\tUsing OpenGL & ") + wxVERSION_STRING);
    // The size of a pointer tells the two builds apart: 8 bytes means 64 bits.
    EXPECT_EQ(lines[4], sizeof(void*) == 8 ? "\t* Linux-64bits-Unicode build *" : "\t* Linux-32bits-Unicode build *");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "Clock Precision: 1e-09");
    EXPECT_EQ(lines[7], "");
    EXPECT_TRUE(text.EndsWith("\nThanks to the CHIP-8 community for its documentation and test programs."));
}

TEST(AboutText, ShortFormLeavesThePlatformLineOut)
{
    const wxString shortText = wxbuildinfo(BUILD_INFO_SHORT);
    EXPECT_FALSE(shortText.Contains("Unicode build"));
    // Three line ends in a row: that of the version line, that of the platform line, whose text is
    // gone, and that of the blank line after it.
    EXPECT_TRUE(shortText.Contains(wxString(wxVERSION_STRING) + "\n\n\nClock Precision: "));
    wxString longText = wxbuildinfo(BUILD_INFO_LONG);
    // Removes the text of the platform line but not its line end, which turns the long form into
    // the short one.
    longText.Replace(linesOf(longText)[4], "");
    EXPECT_EQ(shortText, longText);
}

using AboutBoxTest = CommandTest;

TEST_F(AboutBoxTest, ShowsTheLongTextUnderTheWindowTitle)
{
    std::vector<std::pair<wxString, wxString>> shown;
    long shownStyle = 0;
    // Replaces the fixture's handler. It records the box and answers at once as if OK was pressed,
    // so nothing waits for a user.
    testsupport::messages().setHandler([&](const wxString& text, const wxString& caption, long style) {
        shown.emplace_back(caption, text);
        shownStyle = style;
        return wxOK;
    });
    testsupport::sendMenuCommand(frame, frame->commandId("help.about"));
    // Fatal, because the checks below read `shown[0]`.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Mega/Super/HiRes/Chip-8 Emulator");
    EXPECT_EQ(shown[0].second, wxbuildinfo(BUILD_INFO_LONG) + "\n\nShortcuts:\n\n" + shortcutsText(frame->commands()));
    EXPECT_EQ(shownStyle, wxOK | wxCENTRE);
    // The command has returned by now and must not leave the emulation paused.
    EXPECT_FALSE(frame->isPaused());
}

// The box lists every key of the window, those that the menus do not show too.
TEST_F(AboutBoxTest, ListsEveryKeyOfTheWindow)
{
    const std::vector<wxString> lines = linesOf(shortcutsText(frame->commands()));
    // Matches whole lines, so a change to a key's name or to its description fails the test.
    auto listed = [&](const wxString& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    for (const char* line : {"ESC: Quit", "F1: About", "CTRL+O: Open", "CTRL+D: Debugger", "CTRL+A: Automatic",
                             "CTRL+K: Keypad test program", "CTRL+Keypad +: Next speed", "F2: Save the quick state",
                             "F3: Load the quick state", "F5: Debugger: continue", "F6: Debugger: break",
                             "F7: Debugger: step", "F8: Debugger: step over", "Backspace (held): Rewind",
                             "1234 QWER ASDF ZXCV: Machine keypad, second keys (default)"})
        EXPECT_TRUE(listed(line)) << line;
    // The count catches an entry without a line or with more than one, which the lookups above
    // would not notice.
    EXPECT_EQ(lines.size(), frame->commands().keyList().size());
}
