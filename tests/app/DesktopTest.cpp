// The window as a desktop program: files dropped on it, File > Recent, and its place and size
// kept from one run to the next.
#include "FrameFixture.h"
#include "TestPrograms.h"

#include "config/UserMessage.h"
#include "display/Chip8GL.h"

#include <wx/dnd.h>
#include <wx/filename.h>
#include <wx/menu.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace brixo;

using namespace testsupport;

namespace {

wxFileDropTarget* dropTargetOf(wxWindow* window)
{
    return dynamic_cast<wxFileDropTarget*>(window->GetDropTarget());
}

wxArrayString names(const std::vector<std::string>& paths)
{
    wxArrayString list;
    for (const std::string& p : paths)
        list.Add(p);
    return list;
}

// Captures the messages shown to the user for the lifetime of the object.
struct Messages {
    std::vector<wxString> texts;
    Messages()
    {
        testsupport::messages().setHandler([this](const wxString& text, const wxString&, long) {
            texts.push_back(text);
            return wxOK;
        });
    }
    ~Messages() { testsupport::messages().setHandler({}); }
};

} // namespace

// On the picture or on the rest of the window, the first file dropped opens as File > Open
// does; a drop without files is refused, a file that can't be read is reported.
TEST_F(FrameTest, DroppedFilesOpenTheFirstOne)
{
    Messages messages;
    frame = createFrame();
    const std::string first = writeRomFile(programs::setVA(0x42), "first.ch8");
    const std::string second = writeRomFile(programs::counter(), "second.ch8");

    wxFileDropTarget* canvasTarget = dropTargetOf(frame->getCanvas());
    ASSERT_NE(canvasTarget, nullptr);
    EXPECT_FALSE(canvasTarget->OnDropFiles(10, 10, wxArrayString()));
    EXPECT_TRUE(canvasTarget->OnDropFiles(10, 10, names({first, second})));
    EXPECT_TRUE(waitUntil([this] { return title() == "Brixo - first.ch8"; })) << title();
    EXPECT_TRUE(waitUntil([this] { return reg(0xA) == 0x42; }));
    EXPECT_EQ(frame->getRomPath(), first);

    wxFileDropTarget* frameTarget = dropTargetOf(frame);
    ASSERT_NE(frameTarget, nullptr);
    EXPECT_TRUE(frameTarget->OnDropFiles(0, 0, names({second})));
    EXPECT_TRUE(waitUntil([this] { return title() == "Brixo - second.ch8"; })) << title();

    const std::string folder = wxFileName(first).GetPath().ToStdString();
    EXPECT_TRUE(canvasTarget->OnDropFiles(10, 10, names({folder})));
    EXPECT_TRUE(waitUntil([&] { return messages.texts.size() == 1; }));
    EXPECT_NE(messages.texts[0].find("it is a folder"), wxString::npos) << messages.texts[0];
    EXPECT_EQ(title(), "Brixo - second.ch8");
}

// Opened ROMs come first in File > Recent, each once, ten at most; the list survives a restart
// and its entries open the ROM.
TEST_F(FrameTest, RecentFilesKeepTheLatestTenAndSurviveARestart)
{
    frame = createFrame();
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(BrixoFrame::idMenuRecent));
    std::vector<std::string> roms;
    for (int n = 0; n < 12; ++n) {
        roms.push_back(writeRomFile(programs::counter(), "rom" + std::to_string(n) + ".ch8"));
        ASSERT_TRUE(frame->OpenRom(roms.back()));
    }
    ASSERT_TRUE(frame->OpenRom(roms[5])); // again: moves to the top, not listed twice

    const std::vector<int> expected = {5, 11, 10, 9, 8, 7, 6, 4, 3, 2};
    auto expectList = [&](const char* when) {
        const wxArrayString list = frame->getRecentFiles();
        ASSERT_EQ(list.size(), expected.size()) << when;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(list[i], roms[expected[i]]) << when << " entry " << i;
        EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(BrixoFrame::idMenuRecent)) << when;
        // The menu shows them in the same order.
        wxMenuItem* top = frame->GetMenuBar()->FindItem(int(BrixoFrame::idMenuRecentFirst));
        ASSERT_NE(top, nullptr) << when;
        EXPECT_NE(top->GetItemLabelText().find("rom5.ch8"), wxString::npos) << top->GetItemLabelText();
        wxMenuItem* submenu = frame->GetMenuBar()->FindItem(int(BrixoFrame::idMenuRecent));
        ASSERT_NE(submenu, nullptr) << when;
        ASSERT_NE(submenu->GetSubMenu(), nullptr) << when;
        EXPECT_EQ(submenu->GetSubMenu()->GetMenuItemCount(), expected.size()) << when;
    };
    expectList("after opening");

    destroyFrame(frame);
    frame = createFrame();
    expectList("after a restart");

    sendMenuCommand(frame, BrixoFrame::idMenuRecentFirst + 3); // rom9
    EXPECT_EQ(title(), "Brixo - rom9.ch8");
    EXPECT_EQ(frame->getRecentFiles()[0], roms[9]);
}

// An entry whose file has gone away is taken off the list (and out of the store) with a message;
// the running program goes on.
TEST_F(FrameTest, RecentFileThatHasGoneAwayLeavesTheList)
{
    Messages messages;
    frame = createFrame();
    const std::string kept = writeRomFile(programs::counter(), "kept.ch8");
    const std::string gone = writeRomFile(programs::counter(), "gone.ch8");
    ASSERT_TRUE(frame->OpenRom(gone));
    ASSERT_TRUE(frame->OpenRom(kept));
    ASSERT_EQ(std::remove(gone.c_str()), 0);

    EXPECT_FALSE(frame->openRecent(1));
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find(gone), wxString::npos) << messages.texts[0];
    EXPECT_EQ(title(), "Brixo - kept.ch8");
    ASSERT_EQ(frame->getRecentFiles().size(), 1u);
    EXPECT_EQ(frame->getRecentFiles()[0], kept);

    destroyFrame(frame);
    frame = createFrame();
    ASSERT_EQ(frame->getRecentFiles().size(), 1u);
    EXPECT_EQ(frame->getRecentFiles()[0], kept);
}

// The window comes back where it was, at the size it had; the size menu still sets exact sizes.
TEST_F(FrameTest, WindowKeepsItsPlaceAndSizeAcrossARestart)
{
    frame = createFrame();
    // Five times 64x32, or as wide as the status bar's longest message needs.
    sendMenuCommand(frame, frame->commandId("view.size5"));
    const wxSize five(std::max(320, frame->GetMinClientSize().GetWidth()), 160);
    EXPECT_EQ(frame->GetClientSize(), five);
    frame->Move(123, 77);
    EXPECT_TRUE(waitUntil([this] { return frame->GetPosition() == wxPoint(123, 77); }));
    destroyFrame(frame);

    frame = createFrame();
    EXPECT_EQ(frame->GetClientSize(), five);
    EXPECT_EQ(frame->GetPosition(), wxPoint(123, 77));
    sendMenuCommand(frame, frame->commandId("view.size10"));
    EXPECT_EQ(frame->GetClientSize(), wxSize(640, 320));
    destroyFrame(frame);

    frame = createFrame();
    EXPECT_EQ(frame->GetClientSize(), wxSize(640, 320));
}
