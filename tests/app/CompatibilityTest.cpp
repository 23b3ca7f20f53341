// Compatibility in the window: the database lookup on open (title, preset, HUD, speed step, key
// roles), the Compatibility menu and where its choice is stored. The tests give the window a
// small database of their own ROMs.
#include "FrameFixture.h"
#include "TestPrograms.h"

#include "app/KeyRoles.h"
#include "config/BrixoConfig.h"
#include "core/ProgramDatabase.h"
#include "display/Chip8GL.h"

#include <wx/defs.h>
#include <wx/event.h>

using namespace brixo;

using namespace testsupport;

namespace {

// The pointer findPreset gives, less the start of the preset table, is the preset's index, from
// which the menu id is made. This needs an id that is in the table: the difference is an index
// only while both pointers lie in the same array.
long presetItem(const char* id)
{
    return BrixoFrame::idMenuCompatibilityPreset(size_t(findPreset(id) - quirkPresets().data()));
}

long xoChipPresetItem() { return presetItem("xochip"); }

// The menu item of a quirk's setting, by its label's start.
long quirkItem(const std::string& label)
{
    // rfind from position 0 finds the text only at the start of the label, so this is a prefix
    // test. The first match wins, so a caller must pass enough to tell labels apart: "Display wait
    // (DXYN" and "Display wait in low resolution" share their first words.
    for (size_t i = 0; i < quirkMenuItems().size(); ++i)
        if (std::string(quirkMenuItems()[i].toggle->label).rfind(label, 0) == 0)
            return BrixoFrame::idMenuCompatibilityQuirk(i);
    // Marks the test as failed but lets it go on, with an id that stands for no menu item.
    ADD_FAILURE() << "no quirk item " << label;
    return wxID_NONE;
}

// V3 = 5 >> 1 (VX shifted) or 3 >> 1 (VY shifted), recomputed for ever in V4 and only then
// copied, so V3 holds no other value; VE = `tag`, which tells the ROMs apart.
std::vector<uint8_t> shifter(uint8_t tag)
{
    // One pass: V2 = 3, V4 = 5, 8426 shifts into V4, V3 = V4, VE = tag, jump to 0x200. VE is
    // written after V3, so once a test sees its tag in VE, V3 already holds the result and can be
    // read without another wait.
    return {0x62, 0x03, 0x64, 0x05, 0x84, 0x26, 0x83, 0x40, 0x6E, tag, 0x12, 0x00};
}

// Switches to SCHIP's high resolution, sets VE = 2 and loops.
std::vector<uint8_t> schipTimed() { return {0x00, 0xFF, 0x6E, 0x02, 0x12, 0x04}; }

// Selects both planes, sets VE = `tag` and loops: FN01 is an instruction of XO-Chip alone.
std::vector<uint8_t> planes(uint8_t tag) { return {0xF3, 0x01, 0x6E, tag, 0x12, 0x04}; }

// SetUp fills the database before a test body runs, and each test then makes its own window with
// createFrame, which hands over the database's address. The tests drive the window through its
// menu ids and handlers, and read results back from the status bar, the menu, the settings and the
// running machine.
class CompatibilityTest : public FrameTest {
protected:
    void SetUp() override
    {
        // The database finds a ROM by the SHA-1 of its content, so these must be the very bytes
        // the tests write to file. Only shifter tags 1 and 3 and planes tag 4 are entered; the
        // same programs with another tag, such as shifter(9), hash differently and count as
        // unknown.
        const std::string vip = sha1Of(shifter(1)), timed = sha1Of(schipTimed()), keyed = sha1Of(shifter(3));
        const std::string xo = sha1Of(planes(4));
        // Each entry serves one feature: authors for the title, a tickrate of 7 or 1000 for the
        // speed, keys for the role bindings. Changing a value here changes what the tests below
        // expect.
        const std::string programs = R"([
          {"title": "Shifter", "authors": ["Ann", "Bo"], "roms": {")" + vip + R"(": {"platforms": ["originalChip8"]}}},
          {"title": "Timed", "roms": {")" + timed + R"(": {"platforms": ["superchip"], "tickrate": 7}}},
          {"title": "Keyed", "roms": {")" + keyed + R"(": {"platforms": ["modernChip8"], "keys": {"up": 5, "a": 6}}}},
          {"title": "Planes", "roms": {")" + xo + R"(": {"platforms": ["xochip"], "tickrate": 1000}}}
        ])";
        // Maps each hash to the position of its program in the array above, so the two must be
        // kept in the same order: the third entry, Keyed, is number 2.
        const std::string hashes =
            "{\"" + vip + "\": 0, \"" + timed + "\": 1, \"" + keyed + "\": 2, \"" + xo + "\": 3}";
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // database that did not parse.
        ASSERT_TRUE(db.parse(programs, hashes, error)) << error;
    }
    // The window of these tests looks ROMs up in the test's database.
    BrixoFrame* createFrame() { return testsupport::createFrame(&db); }
    static std::string sha1Of(const std::vector<uint8_t>& bytes) { return sha1Hex(bytes.data(), bytes.size()); }

    std::string mode() { return statusText(frame, BrixoFrame::StatusBarFieldsMode); }
    bool machineKey(unsigned char k)
    {
        // With no machine the answer is false, the same as for a key that is up.
        return readMachine(frame, [k](const testsupport::MachineView* m) { return m && m->getKey(k); });
    }
    // Calls the window's key handlers directly, so the tests don't depend on which window has the
    // keyboard focus. Only the key code is filled in, no modifiers.
    void key(int code, bool down)
    {
        wxKeyEvent event(down ? wxEVT_KEY_DOWN : wxEVT_KEY_UP);
        event.m_keyCode = code;
        if (down)
            frame->OnKeyDown(event);
        else
            frame->OnKeyUp(event);
    }

    // The machine's type and its selected planes.
    std::pair<Chip8Types, int> machineType()
    {
        // Without a machine the mask is -1, which can't equal the 3 expected for both planes, so a
        // missing machine doesn't pass for a running XO-Chip.
        return readMachine(frame, [](const testsupport::MachineView* m) {
            return m ? std::make_pair(m->getType(), int(m->getPlaneMask())) : std::make_pair(Chip8Types::CHIP8, -1);
        });
    }

    ProgramDatabase db;
};

// Follows a match in the database to the places it shows: title, machine behaviour, status bar,
// menu and HUD. The program runs while the test looks on, so its effects are polled for, while the
// title is checked as soon as OpenRom returns.
TEST_F(CompatibilityTest, KnownRomShowsItsTitleAndRunsUnderItsPlatformsPreset)
{
    frame = createFrame();
    frame->SetDisplayHUD(true);
    ASSERT_TRUE(frame->OpenRom(writeRomFile(shifter(1), "shifter.ch8")));
    EXPECT_EQ(title(), "Brixo - Shifter by Ann, Bo");
    EXPECT_TRUE(waitUntil([this] { return reg(3) == 1; })) << "VY shifted, as on the VIP";
    EXPECT_TRUE(waitUntil([this] { return mode() == "Chip-8 | COSMAC VIP CHIP-8"; })) << mode();
    EXPECT_TRUE(isMenuChecked(frame, BrixoFrame::idMenuCompatibilityAuto));
    // Quirk items are numbered by their place in quirkMenuItems(), so 0 and 3 here depend on the
    // order of that table.
    EXPECT_FALSE(isMenuChecked(frame, BrixoFrame::idMenuCompatibilityQuirk(0))) << "shift VX";
    EXPECT_TRUE(isMenuChecked(frame, BrixoFrame::idMenuCompatibilityQuirk(3))) << "logic clears VF";
    // Looks for a HUD line with exactly this text, wherever it stands among the lines.
    auto hudHas = [this](const std::string& text) {
        for (const auto& line : frame->getCanvas()->getHUDLines())
            if (line.text == text)
                return true;
        return false;
    };
    EXPECT_TRUE(waitUntil([&] { return hudHas("Shifter by Ann, Bo") && hudHas("@ Chip-8 | COSMAC VIP CHIP-8"); }));

    // The title belongs to the ROM: a reset keeps it.
    sendMenuCommand(frame, frame->commandId("emulation.reset"));
    EXPECT_EQ(title(), "Brixo - Shifter by Ann, Bo");
}

TEST_F(CompatibilityTest, UnknownRomRunsOnTheGuessedPresetAndSaysSo)
{
    frame = createFrame();
    ASSERT_TRUE(frame->OpenRom(writeRomFile(shifter(9), "unknown.ch8")));
    EXPECT_EQ(title(), "Brixo - unknown.ch8");
    EXPECT_TRUE(waitUntil([this] { return reg(0xE) == 9; }));
    // One read is enough: VE already holds 9, and V3 is set before it in the loop. 3 >> 1 = 1
    // means VY was shifted.
    EXPECT_EQ(reg(3), 1) << "modern CHIP-8 shifts VY";
    EXPECT_EQ(mode(), "Chip-8 | Modern CHIP-8 (guessed)");
    EXPECT_TRUE(isMenuChecked(frame, BrixoFrame::idMenuCompatibilityAuto));
    // -1 stands for the automatic speed; a tickrate or a fixed step gives a rate in steps a second
    // instead.
    EXPECT_EQ(frame->getFrequency(), -1) << "automatic speed";
    EXPECT_TRUE(frame->getRoleBindings().empty());
}

// The choice is stored under the ROM's file name without its folder, or under General when no ROM
// is open. The steps build on each other: preset, quirk on top, reopening, back to automatic, then
// the default.
TEST_F(CompatibilityTest, MenuChoiceIsStoredInTheRomsProfileAndGeneralHoldsTheDefault)
{
    BrixoConfig* config = &testsupport::settings();
    frame = createFrame();
    const std::string path = writeRomFile(shifter(1), "chosen.ch8");
    ASSERT_TRUE(frame->OpenRom(path));
    ASSERT_TRUE(waitUntil([this] { return reg(3) == 1; }));

    sendMenuCommand(frame, BrixoFrame::idMenuCompatibilityPreset(0)); // Brixo
    // The Brixo preset shifts VX, so V3 goes from 3 >> 1 = 1 to 5 >> 1 = 2; turning that quirk off
    // below brings back 1.
    EXPECT_TRUE(waitUntil([this] { return reg(3) == 2; }));
    EXPECT_EQ(config->getCompatibility("chosen.ch8"), "brixo");
    EXPECT_EQ(config->getCompatibility("General"), "auto");
    EXPECT_TRUE(isMenuChecked(frame, BrixoFrame::idMenuCompatibilityPreset(0)));
    EXPECT_EQ(mode(), "Chip-8");

    // A quirk changed on top of the preset.
    sendMenuCommand(frame, BrixoFrame::idMenuCompatibilityQuirk(0)); // shift VX off
    EXPECT_TRUE(waitUntil([this] { return reg(3) == 1; }));
    // The stored text begins with the preset's id, and a colon parts it from what follows. Only
    // the id is compared here.
    EXPECT_EQ(config->getCompatibility("chosen.ch8").BeforeFirst(':'), "brixo");
    EXPECT_EQ(mode(), "Chip-8 | Brixo*");

    // Kept for the ROM when it is opened again.
    ASSERT_TRUE(frame->OpenRom(path));
    EXPECT_TRUE(waitUntil([this] { return reg(0xE) == 1; }));
    EXPECT_EQ(reg(3), 1);
    EXPECT_FALSE(isMenuChecked(frame, BrixoFrame::idMenuCompatibilityQuirk(0)));

    sendMenuCommand(frame, BrixoFrame::idMenuCompatibilityAuto);
    EXPECT_EQ(config->getCompatibility("chosen.ch8"), "auto");

    // Without a ROM the choice goes to General, the default of every ROM without its own.
    frame->CloseRom();
    sendMenuCommand(frame, BrixoFrame::idMenuCompatibilityPreset(2)); // Modern CHIP-8
    EXPECT_EQ(config->readString("Compatibility/General"), "modernChip8");
    ASSERT_TRUE(frame->OpenRom(writeRomFile(shifter(8), "other.ch8")));
    EXPECT_TRUE(waitUntil([this] { return reg(0xE) == 8; }));
    EXPECT_TRUE(waitUntil([this] { return reg(3) == 1; }));
    // A default the user chose is not a guess, so the name stands without "(guessed)" although the
    // database doesn't know this ROM.
    EXPECT_EQ(mode(), "Chip-8 | Modern CHIP-8");
    // Put back so that the default doesn't stay at this test's choice.
    config->setCompatibility("General", "auto");
}

// The database's superchip runs as the modern SUPER-CHIP; the legacy one is a menu choice away.
TEST_F(CompatibilityTest, SuperChipRunsModernUnderAutomaticAndLegacyOnChoice)
{
    frame = createFrame();
    ASSERT_TRUE(frame->OpenRom(writeRomFile(schipTimed(), "timed.ch8")));
    EXPECT_TRUE(waitUntil([this] { return mode() == "SChip-8 | SUPER-CHIP (modern)"; })) << mode();
    EXPECT_TRUE(isMenuChecked(frame, quirkItem("DXY0 draws 16x16")));
    EXPECT_FALSE(isMenuChecked(frame, quirkItem("Display wait in low resolution")));
    EXPECT_FALSE(isMenuChecked(frame, quirkItem("Low-resolution scrolls move half")));

    sendMenuCommand(frame, presetItem("superchip"));
    EXPECT_TRUE(waitUntil([this] { return mode() == "SChip-8 | SUPER-CHIP 1.1"; })) << mode();
    // Compares the whole set of quirks in the running machine with the preset's, where the menu
    // checks around it look at three items.
    EXPECT_EQ(readMachine(frame, [](const MachineView* m) { return m->snapshot().quirks; }), findPreset("superchip")->quirks);
    EXPECT_FALSE(isMenuChecked(frame, quirkItem("DXY0 draws 16x16")));
    EXPECT_TRUE(isMenuChecked(frame, quirkItem("Display wait in low resolution")));
    EXPECT_TRUE(isMenuChecked(frame, quirkItem("Low-resolution scrolls move half")));

    // One setting of a quirk replaces the other.
    wxCommandEvent check(wxEVT_MENU, static_cast<int>(quirkItem("Display wait (DXYN")));
    // For a check item the event's integer is its checked state, so the event is built by hand to
    // ask for "on".
    check.SetInt(1);
    frame->GetEventHandler()->ProcessEvent(check);
    // displayWait is a single field with several values, each with its own menu item, so choosing
    // Always must also clear the low-resolution item.
    EXPECT_EQ(readMachine(frame, [](const MachineView* m) { return m->snapshot().quirks.displayWait; }), DisplayWait::Always);
    EXPECT_FALSE(isMenuChecked(frame, quirkItem("Display wait in low resolution")));
    EXPECT_EQ(mode(), "SChip-8 | SUPER-CHIP 1.1*");
    // The choice is kept under "timed.ch8", a name the tickrate test opens as well, so it is set
    // back to automatic.
    sendMenuCommand(frame, BrixoFrame::idMenuCompatibilityAuto);
}

// A tickrate counts steps per frame at 60 frames a second. It applies only while the speed is
// automatic; a fixed step chosen by the user comes first, and turning automatic on again brings
// the tickrate back.
TEST_F(CompatibilityTest, TickrateRunsExactlyThatManyStepsAFrameWhileSpeedIsAutomatic)
{
    BrixoConfig* config = &testsupport::settings();
    frame = createFrame();
    frame->SetSpeedAuto(true);
    const auto programLabel = [this] {
        return frame->GetMenuBar()->GetLabel(frame->commandId("speed.program")).ToStdString();
    };
    ASSERT_TRUE(frame->OpenRom(writeRomFile(schipTimed(), "timed.ch8")));
    EXPECT_EQ(frame->getFrequency(), 420) << "7 a frame is 420 a second, not the nearest step";
    EXPECT_EQ(programLabel(), "Program's own: 7 per frame");
    // The base rate is 1760, as 2x gives 3520 below, so 1/4x is 440, the step closest to 420.
    EXPECT_TRUE(isMenuChecked(frame, frame->commandId("speed.1/4x"))) << "the nearest step is marked";
    EXPECT_TRUE(config->getSpeedAuto()) << "the user's automatic speed stays";
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsFrequency), "420.00 Hz");
    EXPECT_TRUE(waitUntil([this] { return reg(0xE) == 2 && mode().rfind("SChip-8", 0) == 0; }));
    // Leaves time for anything the switch of machine sets off later, which could otherwise change
    // the speed after the check.
    pumpEvents(100);
    EXPECT_EQ(frame->getFrequency(), 420) << "the switch to SCHIP keeps the ROM's speed";
    EXPECT_TRUE(config->getSpeedAuto());

    // A step the user chooses replaces the ROM's speed, as any fixed step does; Automatic on
    // again returns to it.
    wxCommandEvent twice(wxEVT_MENU, frame->commandId("speed.2x"));
    frame->GetEventHandler()->ProcessEvent(twice);
    EXPECT_EQ(frame->getFrequency(), 3520);
    EXPECT_FALSE(config->getSpeedAuto());
    EXPECT_FALSE(isMenuChecked(frame, frame->commandId("speed.auto")));
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsFrequency), "3.52 Khz");
    frame->SetSpeedAuto(true);
    EXPECT_EQ(frame->getFrequency(), 420);
    EXPECT_EQ(statusText(frame, BrixoFrame::StatusBarFieldsFrequency), "420.00 Hz");

    ASSERT_TRUE(frame->OpenRom(writeRomFile(shifter(7), "plain.ch8")));
    EXPECT_EQ(frame->getFrequency(), -1) << "a ROM without a tickrate runs at the automatic speed";
    EXPECT_EQ(programLabel(), "Program's own: none");

    frame->SetSpeedAuto(false);
    ASSERT_TRUE(frame->OpenRom(writeRomFile(schipTimed(), "timed.ch8")));
    // Not the ROM's step: the user's for the machine type, once the program has switched to SCHIP.
    const int schipStep = static_cast<int>(FREQ_MENU_INDEX[config->getFrequencyRatio(Chip8Types::SCHIP8)] * BASE_FREQ);
    EXPECT_TRUE(waitUntil([this, schipStep] { return frame->getFrequency() == schipStep; }))
        << "a fixed speed is the user's";
    frame->SetSpeedAuto(true);
}

// The database gives roles, "up" as 5 and "a" as 6, and the window ties them to Up and Space.
// Pressing and releasing goes through the window's handlers, and the result is read from the
// machine's keypad.
TEST_F(CompatibilityTest, KeyRolesBindTheFreeArrowSpaceAndEnterKeys)
{
    BrixoConfig* config = &testsupport::settings();
    frame = createFrame();
    ASSERT_TRUE(frame->OpenRom(writeRomFile(shifter(3), "keyed.ch8")));
    EXPECT_EQ(statusText(frame, 0), "Keys: Up 5, Space 6");
    key(WXK_UP, true);
    EXPECT_TRUE(machineKey(5));
    key(WXK_UP, false);
    EXPECT_FALSE(machineKey(5));
    key(WXK_SPACE, true);
    EXPECT_TRUE(machineKey(6));
    key(WXK_SPACE, false);

    // The user's own binding of Up wins.
    const Binding old = config->getKey(0xC);
    // The user's binding sends Up to key C, so the role for Up must drop out when the ROM is
    // opened again, leaving Space alone. The old binding is put back at the end.
    config->setKey(0xC, Binding::hostKey(WXK_UP));
    ASSERT_TRUE(frame->OpenRom(writeRomFile(shifter(3), "keyed.ch8")));
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(frame->getRoleBindings().size(), 1u);
    EXPECT_EQ(frame->getRoleBindings()[0].hostKey, WXK_SPACE);
    key(WXK_UP, true);
    EXPECT_TRUE(machineKey(0xC));
    EXPECT_FALSE(machineKey(5));
    key(WXK_UP, false);
    config->setKey(0xC, old);

    frame->CloseRom();
    EXPECT_TRUE(frame->getRoleBindings().empty());
}

// Tests the rule by itself, without a window. A host key the user has bound is left out and its
// role gets no substitute; the remaining roles keep their keys.
TEST(KeyRoles, ArrowsSpaceAndEnterUnlessTheUserBoundThem)
{
    // "player2Up" has no host key, so it must not show up in the result of any case.
    const std::map<std::string, unsigned> roles = {{"up", 5}, {"down", 8}, {"left", 7}, {"right", 9},
                                                   {"a", 6},  {"b", 4},    {"player2Up", 1}};
    // The numeric keypad's 5 and Enter have key codes of their own, so binding them leaves the
    // arrows and Return free. The expected keys are in role order, not in the alphabetical order
    // in which the map holds the roles.
    const struct {
        const char* name;
        std::vector<Binding> bound;
        std::vector<int> hostKeys; // in role order up, down, left, right, a, b
    } cases[] = {
        {"nothing bound", {}, {WXK_UP, WXK_DOWN, WXK_LEFT, WXK_RIGHT, WXK_SPACE, WXK_RETURN}},
        {"keypad bound",
         {Binding::hostKey(WXK_NUMPAD5), Binding::hostKey(WXK_NUMPAD_ENTER)},
         {WXK_UP, WXK_DOWN, WXK_LEFT, WXK_RIGHT, WXK_SPACE, WXK_RETURN}},
        {"arrows bound", {Binding::hostKey(WXK_UP), Binding::hostKey(WXK_LEFT)}, {WXK_DOWN, WXK_RIGHT, WXK_SPACE, WXK_RETURN}},
        {"space and enter bound",
         {Binding::hostKey(WXK_SPACE), Binding::hostKey(WXK_RETURN), Binding::padAxis(0, 1, false)},
         {WXK_UP, WXK_DOWN, WXK_LEFT, WXK_RIGHT}},
    };
    for (const auto& c : cases) {
        // Names the case in any failure message from this round of the loop.
        SCOPED_TRACE(c.name);
        std::vector<int> got;
        for (const RoleBinding& b : roleBindings(roles, c.bound)) {
            got.push_back(b.hostKey);
            EXPECT_EQ(b.machineKey, roles.at(b.role));
        }
        EXPECT_EQ(c.hostKeys, got);
    }
    // Machine keys go from 0 to F, so 16 is refused.
    EXPECT_TRUE(roleBindings({{"a", 16}, {"fire", 3}}, {}).empty()) << "a key past F, a role without a host key";
    EXPECT_EQ(describeRoleBindings(roleBindings({{"b", 0xA}}, {})), "Keys: Enter A");
    EXPECT_EQ(describeRoleBindings({}), "");
}

} // namespace

// The preset decides more than quirks here: choosing another one changes the machine's type, and
// the program starts again on it. The type, plane mask and VE together show that the program
// really ran on the new machine.
TEST_F(CompatibilityTest, XoChipRomStartsAsXoChipAndThePresetSwitchesTheMachine)
{
    BrixoConfig* config = &testsupport::settings();
    frame = createFrame();
    frame->SetSpeedAuto(true);
    ASSERT_TRUE(frame->OpenRom(writeRomFile(planes(4), "planes.ch8")));
    EXPECT_TRUE(waitUntil([this] { return reg(0xE) == 4 && mode() == "XO-Chip | XO-CHIP"; })) << mode();
    // 3 has the bits of both planes set, as F301 selects them; the tag in VE, awaited just before,
    // is written only after that instruction.
    EXPECT_EQ(machineType(), std::make_pair(Chip8Types::XOCHIP, 3));
    EXPECT_EQ(readMachine(frame, [](const testsupport::MachineView* m) { return m->getMemorySize(); }), 0x10000u);
    EXPECT_EQ(frame->getFrequency(), 60000) << "1000 a frame is 60000 a second";

    // Another preset starts the program again on the machine its instructions choose, and back.
    sendMenuCommand(frame, BrixoFrame::idMenuCompatibilityPreset(0)); // Brixo
    EXPECT_TRUE(waitUntil([this] { return machineType().first == Chip8Types::CHIP8 && reg(0xE) == 4; }));
    EXPECT_TRUE(waitUntil([this] { return mode() == "Chip-8"; })) << mode();
    sendMenuCommand(frame, xoChipPresetItem()); // XO-CHIP
    EXPECT_EQ(config->getCompatibility("planes.ch8"), "xochip");
    // The mask of 3 is also proof that the restarted program has got past its first instruction.
    EXPECT_TRUE(waitUntil([this] { return machineType() == std::make_pair(Chip8Types::XOCHIP, 3); }));

    // An unknown ROM of XO-CHIP instructions is guessed one and runs at XO-Chip's automatic
    // rate, 16x.
    ASSERT_TRUE(frame->OpenRom(writeRomFile(planes(6), "unknown-xo.ch8")));
    EXPECT_TRUE(waitUntil([this] { return reg(0xE) == 6 && mode() == "XO-Chip | XO-CHIP (guessed)"; })) << mode();
    EXPECT_EQ(machineType(), std::make_pair(Chip8Types::XOCHIP, 3));
    EXPECT_EQ(frame->getFrequency(), -1);
    // The frequency reads -1 while automatic, so the rate in force is taken from the status bar:
    // 16 times 1760 is 28160, shown as 28.16 Khz.
    EXPECT_TRUE(waitUntil([this] {
        return statusText(frame, BrixoFrame::StatusBarFieldsFrequency) == "28.16 Khz";
    })) << statusText(frame, BrixoFrame::StatusBarFieldsFrequency);
}
