// Where the windows go: the debugger beside the main window and inside the work area, back where
// it was last; a stored window size larger than the screen brought inside it.
#include "FrameFixture.h"

#include "app/DebuggerWindow.h"
#include "config/BrixoConfig.h"

#include <wx/display.h>

using namespace brixo;

using namespace testsupport;

namespace {

wxRect workArea()
{
    return wxDisplay(0u).GetClientArea();
}

bool inside(const wxRect& window, const wxRect& area)
{
    return area.Contains(window.GetTopLeft()) && area.Contains(window.GetBottomRight());
}

} // namespace

TEST_F(FrameTest, DebuggerOpensBesideTheWindowInsideTheWorkAreaAndComesBackWhereItWas)
{
    frame = createFrame();
    const wxRect area = workArea();
    // At the screen's left, at its right edge, and in the middle of a window too wide for a side.
    for (int x : {area.x, area.x + area.width - frame->GetSize().x, area.x + 100}) {
        SCOPED_TRACE(x);
        frame->Move(x, area.y + 50);
        ASSERT_TRUE(waitUntil([&] { return frame->GetScreenPosition().x == x; }));
        settings().getConfig()->DeleteGroup("Debugger");
        frame->ShowDebugger(true);
        DebuggerWindow* debugger = frame->getDebuggerWindow();
        ASSERT_NE(nullptr, debugger);
        const wxRect placed(debugger->GetPosition(), debugger->GetSize());
        EXPECT_TRUE(inside(placed, area)) << placed.x << "," << placed.y << " " << placed.width;
        const bool room = frame->GetScreenRect().x - area.x >= placed.width ||
                          area.GetRight() - frame->GetScreenRect().GetRight() >= placed.width;
        if (room) {
            EXPECT_FALSE(placed.Intersects(frame->GetScreenRect())) << placed.x;
        }
        frame->ShowDebugger(false);
        pumpEvents(20);
    }

    // Moved, closed and opened again: it is where it was left.
    frame->ShowDebugger(true);
    frame->getDebuggerWindow()->Move(area.x + 40, area.y + 60);
    ASSERT_TRUE(waitUntil([&] { return frame->getDebuggerWindow()->GetScreenPosition() == wxPoint(area.x + 40, area.y + 60); }));
    frame->ShowDebugger(false);
    ASSERT_TRUE(waitUntil([&] { return frame->getDebuggerWindow() == nullptr; }));
    frame->ShowDebugger(true);
    EXPECT_EQ(wxPoint(area.x + 40, area.y + 60), frame->getDebuggerWindow()->GetPosition());
}

TEST_F(FrameTest, AStoredRectangleIsBroughtInsideTheWorkArea)
{
    const wxRect area = workArea();
    const wxRect stored[] = {
        // As stored at twice the display scale: larger than the screen.
        wxRect(area.x + 200, area.y + 100, 2 * area.width, 2 * area.height),
        // A size that fits, at a place that runs past the right and bottom edges.
        wxRect(area.x + area.width / 2, area.y + area.height / 2, area.width - 200, area.height - 200),
    };
    for (const wxRect& rect : stored) {
        SCOPED_TRACE(rect.x);
        settings().setWindowRect(rect);
        settings().saveConfig("General");
        frame = createFrame();
        ASSERT_TRUE(waitUntil([&] { return inside(frame->GetScreenRect(), area); }, 3000))
            << frame->GetScreenRect().x << "," << frame->GetScreenRect().y << " " << frame->GetScreenRect().width
            << "x" << frame->GetScreenRect().height;
        destroyFrame(frame);
    }
}
