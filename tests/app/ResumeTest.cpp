// Resume where the user left off: a ROM closed while it runs (closed, replaced by another one or
// by the keypad test, or quit) continues from there when it is opened again, unless Emulation > Resume programs is off;
// CTRL+R starts it afresh, and the logo program always starts afresh.
#include "FrameFixture.h"
#include "TestPrograms.h"

#include "config/BrixoConfig.h"
#include "config/ConfigStore.h"

#include <wx/dir.h>
#include <wx/filename.h>

using namespace brixo;

using namespace testsupport;

namespace {

const char* const ResumedText = "Resumed \u2014 CTRL+R starts afresh";

// Waits for a key, keeps it in V3 and loops: 0x200 LD V3,K; 0x202 JP 0x202. A fresh start has
// V3 = 0 until a key comes; a resumed one has the key of the last run.
const std::vector<uint8_t> keyKeeper = {0xF3, 0x0A, 0x12, 0x02};

class ResumeTest : public FrameTest {
protected:
    void SetUp() override
    {
        frame = createFrame();
        path = writeRomFile(keyKeeper, "keeper.ch8");
        other = writeRomFile(programs::counter(), "other.ch8");
    }

    // Opens the ROM and gives it key 7: V3 = 7.
    void openAndPressSeven()
    {
        ASSERT_TRUE(frame->OpenRom(path));
        ASSERT_EQ(0, reg(3));
        frame->setMachineKey(7, true);
        pumpEvents(50);
        frame->setMachineKey(7, false);
        ASSERT_TRUE(waitUntil([this] { return reg(3) == 7; }));
    }
    wxString message() const { return frame->getStatusBar()->GetStatusText(0); }
    bool ranCommand(const char* name)
    {
        const Command* command = frame->commands().find(name);
        if (!command || !command->run) return false;
        command->run();
        return true;
    }

    std::string path;
    std::string other;
};

} // namespace

TEST_F(ResumeTest, ClosingOpeningAnotherOrQuittingKeepsWhereTheProgramWas)
{
    const struct {
        const char* how;
        std::function<void()> leave;
    } ways[] = {
        {"closed", [this] { frame->CloseRom(); }},
        {"another opened", [this] { ASSERT_TRUE(frame->OpenRom(other)); }},
        {"keypad test run", [this] { frame->runKeypadTest(); }},
        {"quit", [this] {
             destroyFrame(frame);
             frame = createFrame();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        if (wxFileExists(frame->stateFile(-1)))
            wxRemoveFile(frame->stateFile(-1)); // nothing kept from the case before
        openAndPressSeven();
        way.leave();
        ASSERT_TRUE(frame->OpenRom(path));
        EXPECT_EQ(wxString::FromUTF8(ResumedText), message());
        EXPECT_EQ(7, reg(3));
        // CTRL+R starts afresh.
        ASSERT_TRUE(ranCommand("emulation.reset"));
        EXPECT_EQ(0, reg(3));
    }
}

TEST_F(ResumeTest, SwitchedOffTheProgramStartsAfreshAndTheChoiceIsStored)
{
    ASSERT_TRUE(frame->isCommandChecked("emulation.resume")); // on by default
    openAndPressSeven();
    ASSERT_TRUE(ranCommand("emulation.resume"));
    EXPECT_FALSE(frame->isCommandChecked("emulation.resume"));
    frame->CloseRom();
    ASSERT_TRUE(frame->OpenRom(path));
    EXPECT_EQ(0, reg(3));
    EXPECT_NE(wxString::FromUTF8(ResumedText), message());

    destroyFrame(frame);
    frame = createFrame();
    EXPECT_FALSE(frame->isCommandChecked("emulation.resume"));
    ASSERT_TRUE(ranCommand("emulation.resume")); // back on for the next test's store
}

TEST_F(ResumeTest, TheLogoProgramIsNeverKept)
{
    destroyFrame(frame); // quits with the logo program running
    frame = createFrame();
    EXPECT_FALSE(wxDir::Exists(userDataFolder() + "/states"));
    ASSERT_TRUE(frame->OpenRom(path));
    EXPECT_NE(wxString::FromUTF8(ResumedText), message());
}
