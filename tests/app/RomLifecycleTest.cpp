// Program images: open, an unreadable file, reset, close, the pause command and quitting.
#include "FrameFixture.h"
#include "TestPrograms.h"

#include "config/BrixoConfig.h"
#include "config/ConfigStore.h"
#include "config/UserMessage.h"
#include "resources/programs/builtin_programs.h"

#include <wx/fileconf.h>
#include <wx/filename.h>

#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace brixo;

using namespace testsupport;

namespace {

// Recognises the built-in logo by its first two bytes at 0x200, the address where CHIP-8 programs
// start. The order of the && terms matters: a null or unloaded machine gives false before any
// memory is read.
bool runsTheLogo(BrixoFrame* frame)
{
    return readMachine(frame, [](const testsupport::MachineView* m) {
        return m != nullptr && m->loaded() && m->readMemB(0x200) == bios_ch8[0] && m->readMemB(0x201) == bios_ch8[1];
    });
}

} // namespace

TEST_F(FrameTest, OpenRomRunsTheImageUnderItsName)
{
    frame = createFrame();
    const std::string path = writeRomFile(programs::counter(), "count.ch8");
    ASSERT_TRUE(frame->OpenRom(path));

    EXPECT_EQ(title(), "Brixo - count.ch8");
    EXPECT_EQ(frame->getRomPath(), path);
    EXPECT_EQ(frame->getRomFileName(), "count.ch8");
    // Both expected folders are derived from the path itself, so the window and the stored
    // settings are held to the same value.
    const wxString folder = wxFileName(path).GetPath();
    EXPECT_EQ(frame->getRomFolder(), folder);
    EXPECT_EQ(testsupport::settings().getLastFolder(), folder);
    EXPECT_EQ(testsupport::settings().getProfileName(), "count.ch8");
    EXPECT_TRUE(frame->hasWorker());
    // A loaded image alone would leave V0 still; a value above 10 needs the worker to have
    // executed the counter for a while.
    EXPECT_TRUE(waitUntil([this] { return reg(0) > 10; }));
}

// A file that can't run is refused before the running program is touched: it goes on under its
// own names and profile, the user is told which file and why, and no profile is made for it.
TEST_F(FrameTest, ImageThatCannotBeLoadedKeepsTheRunningProgram)
{
    std::vector<wxString> messages;
    // The handler takes the place of the message box: it records the text and answers wxOK at
    // once, so the test never waits for a click.
    testsupport::messages().setHandler([&](const wxString& text, const wxString&, long) {
        messages.push_back(text);
        return wxOK;
    });
    frame = createFrame();
    const std::string running = writeRomFile(programs::counter(), "count.ch8");
    ASSERT_TRUE(frame->OpenRom(running));

    const std::string dir = makeTempDir("brixo-bad");
    // A folder carrying the ROM extension shows that the refusal depends on what the path is, not
    // on its name.
    ASSERT_TRUE(wxFileName::Mkdir(dir + "/folder.ch8"));
    { FILE* f = fopen((dir + "/empty.ch8").c_str(), "wb"); ASSERT_NE(f, nullptr); fclose(f); }
    const std::string big = writeRomFile({0x12, 0x00}, "big.ch8");
    // Growing the two-byte file with truncate gives MAX_IMAGE_SIZE + 1 = 16777217 bytes, the
    // smallest size that is refused, without writing that much data.
    ASSERT_EQ(truncate(big.c_str(), Chip8::MAX_IMAGE_SIZE + 1), 0);

    // The last two rows fail with different system errors: missing.ch8 has no entry in an existing
    // folder, while below.ch8 uses the plain file empty.ch8 as if it were a folder.
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {big, "it is too large (16777217 bytes, at most 16777216)"},
        {dir + "/folder.ch8", "it is a folder"},
        {dir + "/empty.ch8", "it is empty"},
        {dir + "/missing.ch8", "it can't be read (No such file or directory)"},
        {dir + "/empty.ch8/below.ch8", "it can't be read (Not a directory)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Emptied on each pass, so the count of one message below belongs to this path alone.
        messages.clear();
        EXPECT_FALSE(frame->OpenRom(c.path));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "The ROM \"" + c.path + "\" can't be opened: " + c.reason + ".");

        EXPECT_EQ(title(), "Brixo - count.ch8");
        EXPECT_EQ(frame->getRomPath(), running);
        EXPECT_EQ(testsupport::settings().getProfileName(), "count.ch8");
        EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsStatus), "Running");
        // The test is for a different value, not a larger one, because an 8-bit register wraps
        // from 255 to 0.
        const int counted = reg(0);
        EXPECT_TRUE(waitUntil([&] { return reg(0) != counted; })) << "the running program stopped";
        const wxString name = wxFileName(c.path).GetFullName();
        // A profile is a group under /Keys named after the file, such as /Keys/big.ch8; a refused
        // image must not leave one behind.
        EXPECT_FALSE(testsupport::settings().getConfig()->HasGroup("/Keys/" + name));
    }

    // The running image itself is gone: a reset says so and the program goes on.
    ASSERT_EQ(remove(running.c_str()), 0);
    // The message of the loop's last case is still in the vector and would otherwise be counted
    // with the one from the reset.
    messages.clear();
    frame->Reset();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The ROM \"" + running + "\" can't be opened: it can't be read (No such file or directory).");
    const int counted = reg(0);
    EXPECT_TRUE(waitUntil([&] { return reg(0) != counted; }));
    EXPECT_TRUE(frame->hasWorker());
    // The handler refers to the local vector, so it is removed before that vector goes out of
    // scope.
    testsupport::messages().setHandler({});
}

TEST_F(FrameTest, ResetRestartsTheLogoOrReloadsTheImageFromDisk)
{
    frame = createFrame();
    // No ROM has been opened yet, so this reset has only the logo to restart and the generic title
    // stays.
    frame->Reset();
    EXPECT_TRUE(runsTheLogo(frame));
    EXPECT_TRUE(frame->hasWorker());
    EXPECT_EQ(title(), GenericTitle);

    const std::string path = writeRomFile(programs::setVA(0x11), "va.ch8");
    ASSERT_TRUE(frame->OpenRom(path));
    // Seeing 0x11 first proves that the old image ran, so the 0x22 awaited later can only come
    // from the rewritten file.
    ASSERT_TRUE(waitUntil([this] { return reg(0xA) == 0x11; }));

    // Reset reads the file again, so a changed image is what runs afterwards.
    {
        // The inner block closes the file before the reset; bytes still in the stdio buffer would
        // not be there to read.
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const auto bytes = programs::setVA(0x22);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    frame->Reset();
    EXPECT_TRUE(waitUntil([this] { return reg(0xA) == 0x22; }));
    EXPECT_EQ(title(), "Brixo - va.ch8"); // the ROM's own title stays
    EXPECT_EQ(frame->getRomPath(), path);
    EXPECT_TRUE(frame->hasWorker());
}

TEST_F(FrameTest, CloseRomGoesBackToTheLogoAndKeepsTheImageName)
{
    frame = createFrame();
    const std::string path = writeRomFile(programs::counter(), "count.ch8");
    ASSERT_TRUE(frame->OpenRom(path));
    sendMenuCommand(frame, frame->commandId("file.close"));

    EXPECT_TRUE(runsTheLogo(frame));
    EXPECT_EQ(title(), GenericTitle);
    EXPECT_EQ(frame->getRomFileName(), "count.ch8");
    EXPECT_TRUE(frame->hasWorker());
    // The step count shows progress for whatever program runs, so nothing needs to be known about
    // the logo's registers.
    const uint64_t steps = frame->getStepCount();
    EXPECT_TRUE(waitUntil([&] { return frame->getStepCount() > steps + 100; }));
}

TEST_F(FrameTest, StartPauseTwiceReturnsToRunning)
{
    frame = createFrame();
    ASSERT_TRUE(frame->OpenRom(writeRomFile(programs::counter())));
    ASSERT_TRUE(waitUntil([this] { return reg(0) > 0; }));

    sendMenuCommand(frame, frame->commandId("emulation.pause"));
    EXPECT_TRUE(frame->isPaused());
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsStatus), "Paused");
    // The worker stops at its next pass, which may be late on a busy machine.
    ASSERT_TRUE(waitUntil([this] {
        const int before = reg(0);
        pumpEvents(20);
        return reg(0) == before;
    }));
    // Taken only after two equal readings in the wait above; a value read straight after the
    // command could still change. The longer pump then confirms that it holds.
    const int held = reg(0);
    pumpEvents(100);
    EXPECT_EQ(reg(0), held);

    // The same command id pauses and resumes, so the second sending undoes the first.
    sendMenuCommand(frame, frame->commandId("emulation.pause"));
    EXPECT_FALSE(frame->isPaused());
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsStatus), "Running");
    EXPECT_TRUE(waitUntil([&] { return reg(0) != held; }));
}

// Open, reset and close of a paused program start the new one running, and the status says so.
TEST_F(FrameTest, NewProgramOfAPausedWindowRunsAndTheStatusSaysSo)
{
    frame = createFrame();
    const std::string rom = writeRomFile(programs::counter());
    // The order counts: reset reloads the ROM that the open row put in place, and close then ends
    // it. The functions return void because ASSERT_TRUE leaves its enclosing function with a plain
    // return; here that is the lambda, not the test.
    const struct {
        const char* name;
        std::function<void()> run;
    } commands[] = {
        {"open", [&] { ASSERT_TRUE(frame->OpenRom(rom)); }},
        {"reset", [&] { frame->Reset(); }},
        {"close", [&] { frame->CloseRom(); }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        frame->SetPause(true);
        command.run();
        EXPECT_FALSE(frame->isPaused());
        EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsStatus), "Running");
        EXPECT_TRUE(frame->hasWorker());
        // Read after the command, so the baseline belongs to the program just started and not to
        // the paused one.
        const uint64_t steps = frame->getStepCount();
        EXPECT_TRUE(waitUntil([&] { return frame->getStepCount() > steps + 20; }));
        // The pause command still works on the new worker.
        frame->SetPause(true);
        EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsStatus), "Paused");
        frame->SetPause(false);
    }
}

TEST_F(FrameTest, QuitBeforeAnyOpenStoresTheBindingsUnderGeneral)
{
    frame = createFrame();
    // Changes one binding while no ROM has given the profile a name, so the value has to land
    // under General.
    testsupport::settings().setKey(5, Binding::hostKey('Z'));
    sendMenuCommand(frame, frame->commandId("file.quit"));
    EXPECT_TRUE(frame->isClosing());
    destroyFrame(frame);

    // A separate wxFileConfig reads what reached the disk, not the settings object in memory. It
    // is opened once the window is gone, when quitting has nothing left to write.
    wxFileConfig store(wxEmptyString, wxEmptyString, userConfigFileName(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(store.Read("Keys/General/5"), "Z");
    store.SetPath("/Keys");
    // GetNumberOfGroups counts the groups directly below the current path, hence the SetPath
    // first. One group means that General is the only profile stored.
    EXPECT_EQ(store.GetNumberOfGroups(), 1u);
}
