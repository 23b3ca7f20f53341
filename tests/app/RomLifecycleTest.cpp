// Program images: open, an unreadable file, reset, close, the pause command and quitting.
#include "FrameFixture.h"
#include "TestPrograms.h"

#include "config/BrixoConfig.h"
#include "config/ConfigStore.h"
#include "resources/programs/builtin_programs.h"

#include <wx/fileconf.h>
#include <wx/filename.h>

using namespace testsupport;

namespace {

bool runsTheLogo(BrixoFrame* frame)
{
    return readMachine(frame, [](Chip8* m) {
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
    const wxString folder = wxFileName(path).GetPath();
    EXPECT_EQ(frame->getRomFolder(), folder);
    EXPECT_EQ(BrixoConfig::getInstance()->getLastFolder(), folder);
    EXPECT_EQ(BrixoConfig::getInstance()->getProfileName(), "count.ch8");
    EXPECT_TRUE(frame->hasCPUThread());
    EXPECT_TRUE(waitUntil([this] { return reg(0) > 10; }));
}

TEST_F(FrameTest, UnreadableImageLeavesAnEmptyMachineAndResetTriesItAgain)
{
    frame = createFrame();
    const std::string path = makeTempDir("brixo-missing") + "/later.ch8";
    EXPECT_FALSE(frame->OpenRom(path));

    EXPECT_FALSE(machineLoaded());
    EXPECT_FALSE(frame->hasCPUThread());
    EXPECT_EQ(title(), GenericTitle);
    EXPECT_EQ(frame->getRomFileName(), "later.ch8");
    pumpEvents(50);
    EXPECT_FALSE(machineLoaded());

    // The file appears; a reset reads it.
    {
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const auto bytes = programs::setVA(0x42);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    frame->Reset();
    EXPECT_TRUE(frame->hasCPUThread());
    EXPECT_TRUE(waitUntil([this] { return reg(0xA) == 0x42; }));
    EXPECT_EQ(title(), GenericTitle);
}

TEST_F(FrameTest, ResetRestartsTheLogoOrReloadsTheImageFromDisk)
{
    frame = createFrame();
    frame->Reset();
    EXPECT_TRUE(runsTheLogo(frame));
    EXPECT_TRUE(frame->hasCPUThread());
    EXPECT_EQ(title(), GenericTitle);

    const std::string path = writeRomFile(programs::setVA(0x11), "va.ch8");
    ASSERT_TRUE(frame->OpenRom(path));
    ASSERT_TRUE(waitUntil([this] { return reg(0xA) == 0x11; }));

    // Reset reads the file again, so a changed image is what runs afterwards.
    {
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        const auto bytes = programs::setVA(0x22);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    frame->Reset();
    EXPECT_TRUE(waitUntil([this] { return reg(0xA) == 0x22; }));
    EXPECT_EQ(title(), GenericTitle);
    EXPECT_EQ(frame->getRomPath(), path);
    EXPECT_TRUE(frame->hasCPUThread());
}

TEST_F(FrameTest, CloseRomGoesBackToTheLogoAndKeepsTheImageName)
{
    frame = createFrame();
    const std::string path = writeRomFile(programs::counter(), "count.ch8");
    ASSERT_TRUE(frame->OpenRom(path));
    sendMenuCommand(frame, BrixoFrame::idMenuClose);

    EXPECT_TRUE(runsTheLogo(frame));
    EXPECT_EQ(title(), GenericTitle);
    EXPECT_EQ(frame->getRomFileName(), "count.ch8");
    EXPECT_TRUE(frame->hasCPUThread());
    const uint64_t steps = frame->getStepCount();
    EXPECT_TRUE(waitUntil([&] { return frame->getStepCount() > steps + 100; }));
}

TEST_F(FrameTest, StartPauseTwiceReturnsToRunning)
{
    frame = createFrame();
    ASSERT_TRUE(frame->OpenRom(writeRomFile(programs::counter())));
    ASSERT_TRUE(waitUntil([this] { return reg(0) > 0; }));

    sendMenuCommand(frame, BrixoFrame::idMenuPause);
    EXPECT_TRUE(frame->isPaused());
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsStatus), "Paused");
    pumpEvents(50); // the worker stops at its next pass
    const int held = reg(0);
    pumpEvents(100);
    EXPECT_EQ(reg(0), held);

    sendMenuCommand(frame, BrixoFrame::idMenuPause);
    EXPECT_FALSE(frame->isPaused());
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsStatus), "Running");
    EXPECT_TRUE(waitUntil([&] { return reg(0) != held; }));
}

TEST_F(FrameTest, OpeningWhilePausedDeletesThePausedWorkerAndRunsTheNewImage)
{
    frame = createFrame();
    frame->SetPause(true);
    ASSERT_TRUE(frame->OpenRom(writeRomFile(programs::counter())));
    EXPECT_FALSE(frame->isPaused());
    EXPECT_TRUE(frame->hasCPUThread());
    EXPECT_TRUE(waitUntil([this] { return reg(0) > 5; }));
}

TEST_F(FrameTest, QuitBeforeAnyOpenStoresTheBindingsUnderGeneral)
{
    frame = createFrame();
    BrixoConfig::getInstance()->setKey(5, 'Z');
    sendMenuCommand(frame, BrixoFrame::idMenuQuit);
    EXPECT_TRUE(frame->isClosing());
    destroyFrame(frame);

    wxFileConfig store(wxEmptyString, wxEmptyString, userConfigFileName(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(store.Read("Keys/General/5"), "Z");
    store.SetPath("/Keys");
    EXPECT_EQ(store.GetNumberOfGroups(), 1u);
}
