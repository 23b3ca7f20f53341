// Saved states in the window: slot files with their thumbnails under the user's data folder,
// loading them back, and bad or missing files refused with the running program left alone.
#include "FrameFixture.h"
#include "TestPrograms.h"

#include "app/StateSlotDialog.h"
#include "display/Chip8GL.h"
#include "config/ConfigStore.h"
#include "config/UserMessage.h"
#include "core/ProgramDatabase.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <cstdio>
#include <fstream>
#include <iterator>

using namespace brixo;

using namespace testsupport;

namespace {

// Runs a counting program in a real frame and checks what saving, loading and rewinding do to it.
// V0 serves as the clock: it changes while the program runs and holds still while paused, so
// comparing it before and after a load shows whether the machine's state was replaced. Tests read
// results from the files on disk, the status bar and the recorded messages. SetUp must have opened
// the ROM before folder() or reg() means anything.
class StatesTest : public FrameTest {
protected:
    void SetUp() override
    {
        // Answers each message at once with wxOK, so no test waits for a user, and keeps its text
        // for the assertions.
        testsupport::messages().setHandler([this](const wxString& text, const wxString&, long) {
            messages.push_back(text.ToStdString());
            return wxOK;
        });
        frame = createFrame();
        rom = programs::counter();
        ASSERT_TRUE(frame->OpenRom(writeRomFile(rom, "count.ch8")));
        // Past 20 the program is known to be executing, not merely loaded.
        ASSERT_TRUE(waitUntil([this] { return reg(0) > 20; }));
    }
    void TearDown() override
    {
        // The base goes first, so that messages raised during its teardown are still recorded. The
        // handler captures this fixture and must be cleared before the fixture is destroyed.
        FrameTest::TearDown();
        testsupport::messages().setHandler({});
    }
    std::string folder() const
    {
        // Built from the ROM's own bytes, independently of the frame, so that it can check the
        // path the frame reports.
        return (userDataFolder() + "/states/" + wxString(sha1Hex(rom.data(), rom.size()))).ToStdString();
    }
    // V0 with the program paused, so that it stays as read.
    int pausedV0()
    {
        frame->SetPause(true);
        return reg(0);
    }

    std::vector<uint8_t> rom;
    // Inside the class this name hides the function testsupport::messages(), which is why calls to
    // that one are qualified.
    std::vector<std::string> messages;
};

TEST_F(StatesTest, SlotHoldsTheStateWithTimeAndThumbnailAndLoadsBack)
{
    const int saved = pausedV0();
    ASSERT_TRUE(frame->saveState(3));
    EXPECT_EQ(frame->stateFile(3).ToStdString(), folder() + "/slot-3.state");
    EXPECT_FALSE(wxFileName::FileExists(folder() + "/slot-3.state.tmp"));
    wxImage thumbnail;
    ASSERT_TRUE(thumbnail.LoadFile(folder() + "/slot-3.png", wxBITMAP_TYPE_PNG));
    // The scale is the smaller of 128/64 = 2 and 96/32 = 3, which gives 128x64.
    EXPECT_EQ(128, thumbnail.GetWidth()); // 64x32 in a 128x96 box
    EXPECT_EQ(64, thumbnail.GetHeight());

    // Numbering starts at 1 and the vector at 0, so slots[2] is slot 3.
    const auto slots = readStateSlots(wxString(folder()), 1, BrixoFrame::StateSlotCount);
    ASSERT_EQ(10u, slots.size());
    for (const StateSlot& slot : slots) {
        SCOPED_TRACE(slot.number);
        EXPECT_EQ(slot.number == 3, slot.used);
        EXPECT_EQ(slot.number == 3, slot.thumbnail.IsOk());
    }
    EXPECT_TRUE(slots[2].savedAt.IsValid());
    // A find result of 0 means the label starts with this text; the 20 begins the year.
    EXPECT_EQ(0u, stateSlotLabel(slots[2]).find("Slot 3 - 20"));
    EXPECT_EQ("Slot 4 - empty", stateSlotLabel(slots[3]));
    // loading offers only the slot in use; saving offers all ten
    for (const auto purpose : {StateSlotDialog::Purpose::Load, StateSlotDialog::Purpose::Save}) {
        StateSlotDialog dialog(frame, purpose, slots);
        std::vector<std::string> offered;
        for (wxWindow* child : dialog.GetChildren()) {
            auto* button = dynamic_cast<wxButton*>(child);
            if (button && button->IsEnabled() && button->GetId() != wxID_CANCEL)
                offered.push_back(button->GetLabel().ToStdString().substr(0, 7));
        }
        if (purpose == StateSlotDialog::Purpose::Load)
            EXPECT_EQ(std::vector<std::string>{"Slot 3 "}, offered);
        else
            EXPECT_EQ(10u, offered.size());
    }

    frame->SetPause(false);
    // V0 has to move away from the saved value first, or the comparison after loading would prove
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return reg(0) != saved; }));
    frame->SetPause(true);
    ASSERT_TRUE(frame->loadState(3));
    EXPECT_EQ(saved, reg(0));
    frame->SetPause(false);
    EXPECT_TRUE(waitUntil([&] { return reg(0) != saved; })); // and runs on from there
    EXPECT_TRUE(messages.empty());
}

TEST_F(StatesTest, BadOrMissingFilesLeaveTheProgramAsItWas)
{
    // Supplies valid bytes to damage, and the folder too, since an ofstream creates no
    // directories.
    ASSERT_TRUE(frame->saveState(BrixoFrame::QuickStateSlot));
    std::ifstream in(folder() + "/quick.state", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards the cuts below: substr(9) throws on a string shorter than 9 bytes.
    ASSERT_GT(good.size(), 20u);
    // The last case swaps only the byte at offset 8 and keeps the length, so it can't be refused
    // as cut short. Slot 5 is left unwritten for the missing file check.
    const struct {
        int slot;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {1, "not a state at all", "not a Brixo state file"},
        {2, good.substr(0, good.size() / 2), "cut short"},
        {4, good.substr(0, 8) + '\x07' + good.substr(9), "newer version"},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is loaded.
        std::ofstream(folder() + "/slot-" + std::to_string(c.slot) + ".state", std::ios::binary) << c.bytes;
    }
    const int before = pausedV0();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        messages.clear();
        EXPECT_FALSE(frame->loadState(c.slot));
        ASSERT_EQ(1u, messages.size());
        EXPECT_NE(std::string::npos, messages[0].find("can't be loaded")) << messages[0];
        EXPECT_NE(std::string::npos, messages[0].find(c.reason)) << messages[0];
        EXPECT_EQ(before, reg(0));
        EXPECT_TRUE(machineLoaded());
    }
    messages.clear();
    // An empty slot is reported in the status bar, not as a message.
    EXPECT_FALSE(frame->loadState(5));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ("Slot 5 is empty", statusText(frame, 0));
}

TEST_F(StatesTest, LosingTheFocusEndsARewind)
{
    for (const bool focusLost : {true, false}) {
        // No key-up event is ever sent, so only the focus or activation event can end the rewind.
        wxKeyEvent back(wxEVT_KEY_DOWN);
        back.m_keyCode = WXK_BACK;
        frame->OnKeyDown(back);
        ASSERT_TRUE(frame->getSession().isRewinding());
        // the key's release goes to the window that took the focus
        if (focusLost) {
            wxFocusEvent event(wxEVT_KILL_FOCUS, frame->getCanvas()->GetId());
            frame->getCanvas()->ProcessWindowEvent(event);
        } else {
            wxActivateEvent event(wxEVT_ACTIVATE, false, frame->GetId());
            frame->ProcessWindowEvent(event);
        }
        EXPECT_FALSE(frame->getSession().isRewinding());
    }
}

// The keypad test replaces the ROM: F2 then saves nothing over the ROM's own quick state.
TEST_F(StatesTest, TheKeypadTestSavesNoStateOverTheRomsOwn)
{
    ASSERT_TRUE(frame->saveState(BrixoFrame::QuickStateSlot));
    const std::string quick = frame->stateFile(BrixoFrame::QuickStateSlot).ToStdString();
    const auto bytes = [&quick] {
        std::ifstream in(quick, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string saved = bytes();
    // A missing file also reads as empty, and two empty strings would compare equal below.
    ASSERT_FALSE(saved.empty());
    frame->runKeypadTest();
    EXPECT_FALSE(frame->getSession().hasRomOpen());
    EXPECT_FALSE(frame->saveState(BrixoFrame::QuickStateSlot));
    EXPECT_EQ("No ROM open: there is no game to save", statusText(frame, 0));
    EXPECT_TRUE(bytes() == saved) << "the ROM's quick state was written over";
}

TEST_F(StatesTest, TheLogoProgramHasNoStates)
{
    frame->CloseRom();
    // With no ROM there is nothing to name a folder after, so the path is empty and both calls
    // refuse.
    EXPECT_TRUE(frame->statesFolder().empty());
    EXPECT_FALSE(frame->saveState(BrixoFrame::QuickStateSlot));
    EXPECT_FALSE(frame->loadState(BrixoFrame::QuickStateSlot));
    EXPECT_EQ("No ROM open: there is no saved game to load", statusText(frame, 0));
    EXPECT_TRUE(messages.empty());
}

} // namespace
