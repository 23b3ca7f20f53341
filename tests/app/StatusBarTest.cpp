// The status bar: the message field gets the room the other fields leave, so that the window's
// messages show whole at the widths users give the window.
#include "FrameFixture.h"
#include "TestPrograms.h"

#include <wx/statusbr.h>

#include <algorithm>

using namespace testsupport;

TEST_F(FrameTest, StatusMessagesShowWholeAtTheWidthsUsersGive)
{
    frame = createFrame();
    ASSERT_TRUE(frame->OpenRom(writeRomFile(programs::counter(), "count.ch8")));
    wxStatusBar* bar = frame->getStatusBar();
    const char* const messages[] = {"Quick state saved", "No ROM open: there is no game to save",
                                    "Resumed \u2014 CTRL+R starts afresh", "No quick state saved for this ROM"};
    for (int width : {900, 1200}) {
        SCOPED_TRACE(width);
        frame->SetClientSize(width, 400);
        ASSERT_TRUE(waitUntil([&] { return bar->GetSize().GetWidth() == width; }));
        for (const char* message : messages) {
            SCOPED_TRACE(message);
            const wxString text = wxString::FromUTF8(message);
            bar->SetStatusText(text, 0);
            pumpEvents(20);
            wxRect field;
            ASSERT_TRUE(bar->GetFieldRect(0, field));
            EXPECT_GE(field.width, bar->GetTextExtent(text).GetWidth() + 2 * bar->GetBorderX());
            // The others keep about the room their texts need, and the message field has the rest.
            int needed = 0;
            for (int n = 1; n < BrixoFrame::StatusBarFieldCount; ++n) {
                wxRect rect;
                ASSERT_TRUE(bar->GetFieldRect(n, rect));
                const int text = bar->GetTextExtent(bar->GetStatusText(n)).GetWidth();
                EXPECT_GE(rect.width, text) << n;
                needed += std::max(text, bar->GetTextExtent("Paused 9999 FPS").GetWidth() / 2) + 24;
            }
            EXPECT_GE(field.width, width - needed);
        }
    }
    // The status field holds each of its words.
    frame->setRewinding(true);
    wxRect status;
    ASSERT_TRUE(bar->GetFieldRect(BrixoFrame::StatusBarFieldsStatus, status));
    EXPECT_GE(status.width, bar->GetTextExtent("Rewinding").GetWidth() + 2 * bar->GetBorderX());
    frame->setRewinding(false);
}
