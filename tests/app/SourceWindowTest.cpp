// Octo sources in the main window: opened, assembled and run; saved again (in place and by
// rename, as editors do) and restarted; a save that does not assemble shows its line and column
// in the status bar while the program that did assemble goes on.
#include "FrameFixture.h"

#include "app/RomDropTarget.h"
#include "config/UserMessage.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <utility>

using namespace brixo;

using namespace testsupport;

namespace {
void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// As editors that save by rename do: a new file, renamed over the old one.
void saveByRename(const std::string& path, const std::string& text)
{
    writeText(path + ".swp", text);
    ASSERT_EQ(std::rename((path + ".swp").c_str(), path.c_str()), 0);
}

std::string program(int value)
{
    return ": main\n  v0 := " + std::to_string(value) + "\n: spin\n  jump spin\n";
}
} // namespace

TEST_F(FrameTest, SourceIsAssembledRunAndRestartedWhenSaved)
{
    frame = createFrame();
    const std::string path = makeTempDir("brixo-src") + "/count.8o";
    writeText(path, program(7));
    ASSERT_TRUE(frame->OpenRom(path));
    EXPECT_TRUE(waitUntil([&] { return reg(0) == 7; }));
    EXPECT_NE(title().find("count.8o"), std::string::npos);
    EXPECT_EQ(frame->getRecentFiles()[0].ToStdString(), path);

    saveByRename(path, program(9));
    EXPECT_TRUE(waitUntil([&] { return reg(0) == 9; }));
    EXPECT_EQ(title(), "Brixo - count.8o");

    // A save that does not assemble: the error with its place, and the last program runs on.
    writeText(path, ": main\n  v0 := 1\n  jump nowhere\n");
    EXPECT_TRUE(waitUntil([&] { return statusText(frame, BrixoFrame::StatusBarFieldsStatus).find("count.8o:3:") != std::string::npos; }))
        << statusText(frame, BrixoFrame::StatusBarFieldsStatus);
    EXPECT_EQ(reg(0), 9);
    EXPECT_TRUE(frame->getSession().hasWorker());

    writeText(path, program(3));
    EXPECT_TRUE(waitUntil([&] { return reg(0) == 3; }));

    // Reset assembles the file as it is now; a ROM opened next is no longer watched for it.
    frame->Reset();
    EXPECT_TRUE(waitUntil([&] { return reg(0) == 3; }));
    ASSERT_TRUE(frame->OpenRom(writeRomFile({0x60, 0x05, 0x12, 0x02}, "five.ch8")));
    EXPECT_TRUE(waitUntil([&] { return reg(0) == 5; }));
    writeText(path, program(4));
    pumpEvents(300);
    EXPECT_EQ(reg(0), 5);
}

// Dropped on the window and chosen from Recent, a source opens as File > Open opens it.
TEST_F(FrameTest, SourceOpensByDropAndFromRecent)
{
    frame = createFrame();
    const std::string path = makeTempDir("brixo-src") + "/dropped.8o";
    writeText(path, program(6));
    RomDropTarget drop(*frame);
    wxArrayString files;
    files.Add(path);
    ASSERT_TRUE(drop.OnDropFiles(0, 0, files));
    EXPECT_TRUE(waitUntil([&] { return reg(0) == 6; }));
    EXPECT_NE(title().find("dropped.8o"), std::string::npos);

    ASSERT_TRUE(frame->OpenRom(writeRomFile({0x60, 0x05, 0x12, 0x02}, "five.ch8")));
    EXPECT_TRUE(waitUntil([&] { return reg(0) == 5; }));
    ASSERT_EQ(frame->getRecentFiles()[1].ToStdString(), path);
    ASSERT_TRUE(frame->openRecent(1));
    EXPECT_TRUE(waitUntil([&] { return reg(0) == 6; }));
    ASSERT_NE(frame->getSourceWatch(), nullptr);
    EXPECT_EQ(frame->getSourceWatch()->watchedPath().ToStdString(), path);
}

// A source that does not assemble is not opened: the running program goes on, and the source
// is watched so that the save that mends it opens it. A source file that is not there is not.
TEST_F(FrameTest, SourceThatDoesNotAssembleOpensOnceASaveMendsIt)
{
    std::vector<wxString> messages;
    std::function<void()> whileShown;
    testsupport::messages().setHandler([&](const wxString& text, const wxString&, long) {
        messages.push_back(text);
        if (whileShown)
            std::exchange(whileShown, nullptr)();
        return wxOK;
    });
    frame = createFrame();
    ASSERT_TRUE(frame->OpenRom(writeRomFile({0x60, 0x05, 0x12, 0x02}, "five.ch8")));
    EXPECT_TRUE(waitUntil([&] { return reg(0) == 5; }));
    const std::string folder = makeTempDir("brixo-src");
    const std::string path = folder + "/bad.8o";
    writeText(path, ": main\n  v0 := 1\n  va += nothing\n");
    // Saved again while the box is up, still wrong: the error in the status bar, the program runs on.
    whileShown = [&] { writeText(path, ": main\n  v0 := 1\n\n  jump nowhere\n"); };
    EXPECT_FALSE(frame->OpenRom(path));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].ToStdString().find("bad.8o:3:"), std::string::npos) << messages[0];
    EXPECT_EQ(title(), "Brixo - five.ch8");
    ASSERT_NE(frame->getSourceWatch(), nullptr);
    EXPECT_EQ(frame->getSourceWatch()->watchedPath().ToStdString(), path);
    EXPECT_FALSE(frame->OpenRom(folder + "/missing.8o")); // nothing to wait for
    EXPECT_EQ(frame->getSourceWatch()->watchedPath().ToStdString(), path);
    EXPECT_EQ(messages.size(), 2u);
    messages.clear();

    EXPECT_TRUE(waitUntil([&] { return statusText(frame, BrixoFrame::StatusBarFieldsStatus).find("bad.8o:4:") != std::string::npos; }))
        << statusText(frame, BrixoFrame::StatusBarFieldsStatus);
    EXPECT_EQ(reg(0), 5);
    // Mended, it runs.
    saveByRename(path, program(8));
    EXPECT_TRUE(waitUntil([&] { return reg(0) == 8; }));
    EXPECT_EQ(title(), "Brixo - bad.8o");
    EXPECT_EQ(frame->getRecentFiles()[0].ToStdString(), path);
    EXPECT_TRUE(messages.empty()); // no box while the author types
    saveByRename(path, program(2)); // and from now on as any source opened
    EXPECT_TRUE(waitUntil([&] { return reg(0) == 2; }));

    // A ROM opened meanwhile ends the wait.
    writeText(path, ": main\n  v0 := x\n");
    EXPECT_FALSE(frame->OpenRom(path));
    ASSERT_TRUE(frame->OpenRom(writeRomFile({0x60, 0x06, 0x12, 0x02}, "six.ch8")));
    EXPECT_TRUE(waitUntil([&] { return reg(0) == 6; }));
    writeText(path, program(4));
    pumpEvents(300);
    EXPECT_EQ(reg(0), 6);

    testsupport::messages().setHandler({});
}
