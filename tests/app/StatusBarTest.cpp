// The status bar: the message field gets the room the other fields leave, and the others make way
// while a message needs more, so that every message the window gives shows whole at the default
// width, at the narrowest the window can be made and at the widths users give it.
#include "FrameFixture.h"
#include "TestPrograms.h"

#include "app/FittedStatusBar.h"
#include "app/StatusBarLayout.h"
#include "core/ProgramDatabase.h"

#include <wx/statusbr.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

using namespace brixo;

using namespace testsupport;

TEST(StatusBarLayout, FieldsShrinkToTheirTextsThenMakeWayInOrderUntilTheMessageFits)
{
    const struct {
        const char* name;
        int bar;
        StatusFields fields;
        std::vector<int> widths;
    } cases[] = {
        {"room for all", 600, {{100, 80, 60, 50}, {}, {3, 2, 1}}, {410, 80, 60, 50}},
        {"an exact fit", 290, {{200, 50, 40}, {}, {2, 1}}, {200, 50, 40}},
        {"room for the usual widths", 400, {{200, 50, 40}, {0, 70, 90}, {2, 1}}, {240, 70, 90}},
        {"the usual widths go before a field does", 300, {{200, 50, 40}, {0, 70, 90}, {2, 1}}, {210, 50, 40}},
        {"the first in the order goes first", 300, {{200, 80, 60, 50}, {}, {3, 2, 1}}, {220, 80, 0, 0}},
        {"the order, not the field numbers", 300, {{200, 80, 60, 50}, {}, {2, 3, 1}}, {220, 80, 0, 0}},
        {"a field left out of the order stays", 250, {{200, 80, 60}, {}, {2}}, {170, 80, 0}},
        {"without a message the fields fit the bar", 100, {{0, 80, 60}, {}, {2, 1}}, {20, 80, 0}},
        {"a lone text wider than the bar gets the bar", 100, {{0, 150, 60}, {}, {2, 1}}, {0, 100, 0}},
        {"a message wider than the bar gets the bar", 100, {{150, 80, 60}, {}, {2, 1}}, {100, 0, 0}},
        {"numbers outside the fields are passed over", 150, {{100, 80, 60}, {}, {7, 0, 2}}, {70, 80, 0}},
        // Fields that made way keep the width of their borders; the message gets the rest.
        {"hidden fields keep their borders", 300, {{200, 80, 60, 50}, {}, {3, 2, 1}, 4}, {212, 80, 4, 4}},
        {"a lone text beside hidden borders", 100, {{0, 150, 60}, {}, {2, 1}, 4}, {0, 96, 4}},
        {"a lone message beside hidden borders", 100, {{150, 80, 60}, {}, {2, 1}, 4}, {92, 4, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statusFieldWidths(c.bar, c.fields), c.widths) << c.name;
}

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

namespace {

const int DefaultWidth = 640; // a 64x32 screen at ten times its size

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The window's messages, each made the way the user meets it, and measured in the bar as drawn.
class StatusMessagesTest : public FrameTest {
protected:
    void SetUp() override
    {
        frame = createFrame();
        bar = dynamic_cast<FittedStatusBar*>(frame->getStatusBar());
        ASSERT_NE(bar, nullptr);
        bar->setMessageTime(std::chrono::hours(1), std::chrono::milliseconds(0)); // none goes while measured
        resize(DefaultWidth);
    }
    void TearDown() override
    {
        if (bar)
            bar->setMessageTime(std::chrono::seconds(5), std::chrono::milliseconds(80));
        FrameTest::TearDown();
    }

    void resize(int width)
    {
        frame->SetClientSize(width, 320);
        ASSERT_TRUE(waitUntil([&] { return bar->GetClientSize().GetWidth() == frame->GetClientSize().GetWidth(); }));
        pumpEvents(10);
    }

    // Whether the bar, drawn now, shortened the text of `field`.
    bool drawnShortened(int field)
    {
        bar->Refresh();
        bar->Update();
        pumpEvents(10);
        return bar->GetField(field).IsEllipsized();
    }

    // The text of `field` is drawn whole: not shortened, its field as wide as the text with the
    // bar's borders, inside the bar and clear of the next field shown.
    void expectWhole(int field)
    {
        const wxString text = bar->GetStatusText(field);
        SCOPED_TRACE(text.ToStdString(wxConvUTF8) + " at " + std::to_string(bar->GetClientSize().GetWidth()));
        ASSERT_FALSE(text.empty());
        EXPECT_FALSE(drawnShortened(field));
        wxRect rect;
        ASSERT_TRUE(bar->GetFieldRect(field, rect));
        EXPECT_GE(rect.width, bar->GetTextExtent(text).GetWidth() + 2 * bar->GetBorderX());
        EXPECT_LE(rect.GetRight(), bar->GetClientSize().GetWidth());
        for (int next = field + 1; next < BrixoFrame::StatusBarFieldCount; ++next) {
            wxRect after;
            ASSERT_TRUE(bar->GetFieldRect(next, after));
            if (bar->isHidden(next))
                continue;
            EXPECT_GT(after.x, rect.GetRight()) << "field " << next;
            break;
        }
    }

    // A text naming a file or a fault may be longer than the whole bar: then every other field
    // makes way and it is shortened in the middle, else it is whole.
    void expectWholeIfItFits(int field)
    {
        const wxString text = bar->GetStatusText(field);
        if (bar->narrowestFor(text) <= bar->GetClientSize().GetWidth()) {
            expectWhole(field);
            return;
        }
        SCOPED_TRACE(text.ToStdString(wxConvUTF8) + " at " + std::to_string(bar->GetClientSize().GetWidth()));
        // The bar shortens a text when it paints it, which a busy X server may leave for a while.
        // A text within a few pixels of the bar's width may still be drawn whole: then it must
        // be whole indeed.
        if (!waitUntil([&] { return drawnShortened(field); }, 2000)) {
            expectWhole(field);
            return;
        }
        for (int other = 1; other < BrixoFrame::StatusBarFieldCount; ++other)
            EXPECT_TRUE(other == field || bar->isHidden(other)) << other;
    }

    // The text `field` shows now is whole at the default width, at 900 and at the narrowest the
    // window can be made; a text of no bounded length (`bounded` false) wherever it fits. A
    // message takes the room of the other fields while it shows: the state is measured once the
    // message's time is over.
    void expectWholeAtEveryWidth(int field, bool bounded = true)
    {
        if (field != 0)
            bar->SetStatusText(wxEmptyString, 0);
        const auto check = [&] { bounded ? expectWhole(field) : expectWholeIfItFits(field); };
        check();
        resize(900);
        check();
        resize(1); // the narrowest the window can be made
        const int narrowest = frame->GetClientSize().GetWidth();
        EXPECT_EQ(narrowest, frame->GetMinClientSize().GetWidth());
        EXPECT_LT(narrowest, DefaultWidth);
        check();
        resize(DefaultWidth);
    }

    void expectMessage(const char* text, int field = 0)
    {
        EXPECT_EQ(statusText(frame, field), text);
        expectWholeAtEveryWidth(field);
    }

    FittedStatusBar* bar = nullptr;
};

} // namespace

TEST_F(StatusMessagesTest, StateMessagesShowWhole)
{
    frame->saveState(BrixoFrame::QuickStateSlot);
    expectMessage("No ROM open: there is no game to save");
    frame->loadState(BrixoFrame::QuickStateSlot);
    expectMessage("No ROM open: there is no saved game to load");

    ASSERT_TRUE(frame->OpenRom(writeRomFile(programs::counter(), "count.ch8")));
    frame->loadState(BrixoFrame::QuickStateSlot);
    expectMessage("No quick state saved for this ROM");
    frame->loadState(BrixoFrame::StateSlotCount);
    expectMessage("Slot 10 is empty");
    frame->saveState(BrixoFrame::QuickStateSlot);
    expectMessage("Quick state saved");
    frame->saveState(BrixoFrame::StateSlotCount);
    expectMessage("State saved in slot 10");
    frame->loadState(BrixoFrame::QuickStateSlot);
    expectMessage("Quick state loaded");
    frame->loadState(BrixoFrame::StateSlotCount);
    expectMessage("State of slot 10 loaded");

    frame->setRewinding(true);
    expectMessage("Rewinding", BrixoFrame::StatusBarFieldsStatus);
    frame->setRewinding(false);

    // Closed and opened again, the program goes on where it was.
    frame->CloseRom();
    ASSERT_TRUE(frame->OpenRom(writeRomFile(programs::counter(), "count.ch8")));
    expectMessage("Resumed \u2014 CTRL+R starts afresh");
}

TEST_F(StatusMessagesTest, FileMessagesShowWholeAtTheDefaultWidth)
{
    ASSERT_TRUE(frame->OpenRom(writeRomFile(programs::counter(), "count.ch8")));
    ASSERT_TRUE(frame->quickScreenshot());
    EXPECT_EQ(statusText(frame, 0).rfind("Screenshot saved to /", 0), 0u);
    expectWholeAtEveryWidth(0, false);

    const std::string blocked = makeTempDir("brixo-shots") + "/file";
    writeText(blocked, "");
    setenv("XDG_PICTURES_DIR", (blocked + "/pictures").c_str(), 1);
    EXPECT_FALSE(frame->quickScreenshot());
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(statusText(frame, 0).rfind("Screenshot not saved: ", 0), 0u);
    expectWholeAtEveryWidth(0, false);

    const std::string gif = makeTempDir("brixo-gif") + "/count.gif";
    ASSERT_TRUE(frame->startGifRecording(wxString::FromUTF8(gif.c_str())));
    // Its time shows from the first frame recorded: 00:00, or a later second on a busy machine.
    ASSERT_TRUE(waitUntil([&] { return statusText(frame, BrixoFrame::StatusBarFieldsStatus).rfind("\u25CF REC 00:", 0) == 0; }))
        << statusText(frame, BrixoFrame::StatusBarFieldsStatus);
    expectWholeAtEveryWidth(BrixoFrame::StatusBarFieldsStatus);
    frame->stopGifRecording();
    EXPECT_EQ(statusText(frame, 0), "GIF saved: " + gif);
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsStatus), "Running");
    expectWholeAtEveryWidth(0, false);

    // An Octo source saved again, with a fault and then without.
    const std::string source = makeTempDir("brixo-src") + "/count.8o";
    writeText(source, ": main\n  v0 := 1\n: spin\n  jump spin\n");
    ASSERT_TRUE(frame->OpenRom(source));
    writeText(source, ": main\n  v0 := 1\n  jump nowhere\n");
    frame->reloadSource();
    EXPECT_NE(statusText(frame, BrixoFrame::StatusBarFieldsStatus).find("count.8o:3:"), std::string::npos);
    expectWholeAtEveryWidth(BrixoFrame::StatusBarFieldsStatus, false);
    writeText(source, ": main\n  v0 := 2\n: spin\n  jump spin\n");
    frame->reloadSource();
    EXPECT_EQ(statusText(frame, 0), "count.8o assembled again");
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsStatus), "Running");
    expectWholeAtEveryWidth(0);
}

TEST_F(StatusMessagesTest, InputRecordingSoundAndKeyMessagesShowWhole)
{
    ASSERT_TRUE(frame->OpenRom(writeRomFile(programs::counter(), "count.ch8")));
    const std::string recording = makeTempDir("brixo-rec") + "/count.rec";
    std::string error;
    ASSERT_TRUE(frame->getSession().startInputRecording(recording, error)) << error;
    // What Record input... shows once its file is chosen.
    frame->getStatusBar()->SetStatusText(wxT("Recording input (Record input... again stops it)"),
                                         BrixoFrame::StatusBarFieldsStatus);
    expectWholeAtEveryWidth(BrixoFrame::StatusBarFieldsStatus);
    pumpEvents(100);
    frame->DoRecordInput();
    expectMessage("Input recording saved");

    ASSERT_TRUE(frame->startReplay(wxString::FromUTF8(recording.c_str())));
    ASSERT_TRUE(waitUntil([&] { return statusText(frame, BrixoFrame::StatusBarFieldsStatus) == "\u25B6 REPLAY"; }));
    expectWholeAtEveryWidth(BrixoFrame::StatusBarFieldsStatus);
    ASSERT_TRUE(waitUntil([&] { return statusText(frame, 0) == "Replay ended"; }));
    expectWholeAtEveryWidth(0);

    // Shown when the sound output finds no device (the program's start without one is tested
    // with the program itself).
    frame->getStatusBar()->SetStatusText(wxT("No sound device: sound off"), 0);
    expectWholeAtEveryWidth(0);
}

TEST_F(StatusMessagesTest, TheKeysOfAProgramWithEveryRoleShowWhole)
{
    // D is the widest of the machine's key names.
    const std::vector<uint8_t> rom = programs::counter();
    const std::string sha1 = sha1Hex(rom.data(), rom.size());
    ProgramDatabase db;
    std::string error;
    ASSERT_TRUE(db.parse(R"([{"title": "Keyed", "roms": {")" + sha1 +
                             R"(": {"platforms": ["modernChip8"], "keys": {"up": 13, "down": 13, "left": 13,
                             "right": 13, "a": 13, "b": 13}}}}])",
                         "{\"" + sha1 + "\": 0}", error))
        << error;
    destroyFrame(frame);
    frame = createFrame(&db);
    bar = dynamic_cast<FittedStatusBar*>(frame->getStatusBar());
    bar->setMessageTime(std::chrono::hours(1), std::chrono::milliseconds(0));
    resize(DefaultWidth);
    frame->setResumePrograms(false); // the keys, not the resumed program's message
    ASSERT_TRUE(frame->OpenRom(writeRomFile(rom, "keyed.ch8")));
    frame->setResumePrograms(true);
    expectMessage("Keys: Up D, Down D, Left D, Right D, Space D, Enter D");

    frame->SetPause(true);
    expectMessage("Paused", BrixoFrame::StatusBarFieldsStatus);
    frame->SetPause(false);
    expectMessage("Running", BrixoFrame::StatusBarFieldsStatus);
}

TEST_F(StatusMessagesTest, AMessageTakesTheRoomItNeedsForItsTimeThenTheFieldsComeBack)
{
    ASSERT_TRUE(waitUntil([&] { return !bar->GetStatusText(BrixoFrame::StatusBarFieldsFramePerSec).empty(); }));
    bar->setMessageTime(std::chrono::milliseconds(300), std::chrono::milliseconds(0));
    frame->loadState(BrixoFrame::QuickStateSlot);
    ASSERT_EQ(statusText(frame, 0), "No ROM open: there is no saved game to load");
    EXPECT_TRUE(bar->isHidden(BrixoFrame::StatusBarFieldsResolution)) << "the first to make way";
    EXPECT_FALSE(bar->isHidden(BrixoFrame::StatusBarFieldsStatus)) << "the last to make way";
    expectWhole(0);

    ASSERT_TRUE(waitUntil([&] { return bar->GetStatusText(0).empty(); }));
    for (int field = 1; field < BrixoFrame::StatusBarFieldCount; ++field) {
        EXPECT_FALSE(bar->isHidden(field)) << field;
        expectWhole(field);
    }
}
