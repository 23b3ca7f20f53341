// The command line: what each option asks for, and the settings that hold for one run only.
#include "FrameFixture.h"
#include "TestPrograms.h"

#include "app/BrixoApp.h"
#include "app/LaunchOptions.h"
#include "config/BrixoConfig.h"
#include "core/Quirks.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace brixo;

using namespace testsupport;

namespace {

struct Parsed {
    bool runs = false;
    int status = -1;
    std::string out, err;
    LaunchOptions options;
};

Parsed parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "brixo");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Parsed p;
    p.runs = parseLaunchOptions(int(args.size()), argv.data(), p.options, p.status, p.out, p.err);
    return p;
}

long presetMenuId(const char* id)
{
    for (size_t i = 0; i < quirkPresets().size(); ++i)
        if (std::string(quirkPresets()[i].id) == id)
            return BrixoFrame::idMenuCompatibilityPreset(i);
    return wxID_NONE;
}

} // namespace

// Help, version and every refusal end the program with their status and say so on the right
// stream; nothing else does.
TEST(CommandLine, OptionsThatEndTheProgramAndThoseThatRunIt)
{
    struct Case {
        std::vector<std::string> args;
        bool runs;
        int status;       // when it does not run
        const char* out;  // a text standard output holds, or null for none
        const char* err;  // a text standard error holds, or null for none
    };
    const Case cases[] = {
        {{}, true, 0, nullptr, nullptr},
        {{"game.ch8"}, true, 0, nullptr, nullptr},
        {{"--help"}, false, 0, "--speed", nullptr},
        {{"--help"}, false, 0, "Octo source (.8o)", nullptr}, // the window opens sources too
        {{"-h", "game.ch8"}, false, 0, "Usage: brixo", nullptr},
        {{"--version"}, false, 0, "Brixo 1.3\n", nullptr},
        {{"--bogus"}, false, 2, nullptr, "bogus"},
        {{"-x", "game.ch8"}, false, 2, nullptr, "Usage: brixo"},
        {{"--speed", "3x"}, false, 2, nullptr, "unknown speed '3x'"},
        {{"--speed"}, false, 2, nullptr, "Usage: brixo"},
        {{"--quirks", "nope"}, false, 2, nullptr, "unknown quirk preset 'nope'"},
        {{"--quirks"}, false, 2, nullptr, "Usage: brixo"},
        {{"a.ch8", "b.ch8"}, false, 2, nullptr, "Usage: brixo"},
        {{"--fullscreen", "--mute", "--speed", "8x", "--quirks", "chip48", "a.ch8"}, true, 0, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += a + " ";
        const Parsed p = parse(c.args);
        EXPECT_EQ(p.runs, c.runs) << shown;
        if (c.runs) {
            EXPECT_EQ(p.out + p.err, "") << shown;
            continue;
        }
        EXPECT_EQ(p.status, c.status) << shown;
        if (c.out)
            EXPECT_NE(p.out.find(c.out), std::string::npos) << shown << p.out;
        else
            EXPECT_EQ(p.out, "") << shown;
        if (c.err)
            EXPECT_NE(p.err.find(c.err), std::string::npos) << shown << p.err;
        else
            EXPECT_EQ(p.err, "") << shown;
    }
    // The version line comes first, the libraries after it.
    const Parsed version = parse({"--version"});
    EXPECT_EQ(version.out.rfind("Brixo 1.3\n", 0), 0u);
    EXPECT_NE(version.out.find("wxWidgets 3."), std::string::npos);
    EXPECT_NE(version.out.find("SDL 2."), std::string::npos);
}

TEST(CommandLine, ValuesTakenFromTheOptions)
{
    Parsed p = parse({"--fullscreen", "--mute", "--library", "--speed=1/40x", "--quirks", "hybridVIP", "dir/x.ch8"});
    ASSERT_TRUE(p.runs) << p.err;
    EXPECT_TRUE(p.options.library);
    EXPECT_TRUE(p.options.fullScreen);
    EXPECT_TRUE(p.options.mute);
    EXPECT_TRUE(p.options.speedGiven);
    EXPECT_FALSE(p.options.speedAuto);
    EXPECT_EQ(p.options.speedStep, 0);
    EXPECT_EQ(p.options.quirks, findPreset("hybridVIP")->id); // the preset the alias names
    EXPECT_EQ(p.options.romPath, "dir/x.ch8");

    p = parse({"--speed", "256x"});
    EXPECT_EQ(p.options.speedStep, 9);
    p = parse({"--speed", "auto"});
    EXPECT_TRUE(p.options.speedAuto);
    p = parse({});
    EXPECT_FALSE(p.options.speedGiven || p.options.fullScreen || p.options.mute || p.options.library);
    EXPECT_TRUE(p.options.quirks.empty() && p.options.romPath.empty());
}

// --fullscreen, --mute, --speed and --quirks show in the window, hold through a ROM being opened
// (which saves and reloads the settings), and leave the store as it was.
TEST_F(FrameTest, RunOnlySettingsApplyButAreNotStored)
{
    frame = createFrame();
    destroyFrame(frame); // a first run stores the defaults

    LaunchOptions options;
    options.fullScreen = true;
    options.mute = true;
    options.speedGiven = true;
    options.speedStep = 6; // 8x
    options.quirks = "chip48";
    holdRunSettings(testsupport::settings(), options);
    frame = createFrame();

    auto expectHeld = [this](const char* when) {
        EXPECT_TRUE(isMenuChecked(frame, frame->commandId("view.fullscreen"))) << when;
        EXPECT_FALSE(isMenuChecked(frame, frame->commandId("emulation.sound"))) << when;
        EXPECT_FALSE(isMenuChecked(frame, frame->commandId("speed.auto"))) << when;
        EXPECT_TRUE(isMenuChecked(frame, frame->commandId("speed.8x"))) << when;
        EXPECT_EQ(frame->getFrequency(), 320 * 44) << when;
    };
    expectHeld("at start");
    ASSERT_TRUE(frame->OpenRom(writeRomFile(programs::counter(), "count.ch8")));
    expectHeld("after opening a ROM");
    EXPECT_TRUE(isMenuChecked(frame, presetMenuId("chip48"))); // the logo runs on Brixo's own machine
    destroyFrame(frame);

    BrixoConfig* config = &testsupport::settings();
    EXPECT_FALSE(config->readBool("FullScreen"));
    EXPECT_TRUE(config->readBool("Sound"));
    EXPECT_TRUE(config->readBool("SpeedAuto"));
    EXPECT_EQ(config->readLong("FrequencyRatio/Chip-8"), 3);
    EXPECT_EQ(config->readLong("FrequencyRatio/MChip-8"), 7);
    EXPECT_EQ(config->readString("Compatibility/General"), "");
    EXPECT_EQ(config->readString("Compatibility/count.ch8"), "");
}

// A setting changed in the menu during the run is the user's choice: it ends the hold and is
// stored, while the settings left alone keep their stored values.
TEST_F(FrameTest, AMenuChoiceEndsTheHoldAndIsStored)
{
    frame = createFrame();
    destroyFrame(frame);

    LaunchOptions options;
    options.mute = true;
    options.speedGiven = true;
    options.speedStep = 6; // 8x
    options.quirks = "chip48";
    holdRunSettings(testsupport::settings(), options);
    frame = createFrame();
    sendMenuCommand(frame, frame->commandId("speed.2x"));
    sendMenuCommand(frame, presetMenuId("modernChip8"));
    EXPECT_EQ(frame->getFrequency(), 80 * 44);
    EXPECT_TRUE(isMenuChecked(frame, presetMenuId("modernChip8")));
    // The next ROM has no choice of its own: it takes the one just made for "General".
    ASSERT_TRUE(frame->OpenRom(writeRomFile(programs::counter(), "count.ch8")));
    EXPECT_TRUE(isMenuChecked(frame, presetMenuId("modernChip8")));
    EXPECT_FALSE(isMenuChecked(frame, frame->commandId("emulation.sound")));
    destroyFrame(frame);

    BrixoConfig* config = &testsupport::settings();
    EXPECT_FALSE(config->readBool("SpeedAuto"));
    EXPECT_EQ(config->readLong("FrequencyRatio/Chip-8"), 4);  // 2x
    EXPECT_EQ(config->readLong("FrequencyRatio/MChip-8"), 7); // untouched: its own default
    EXPECT_EQ(config->readString("Compatibility/General"), "modernChip8");
    EXPECT_TRUE(config->readBool("Sound")); // still held when the program ended
}

// brixo and brixo-run take the same quirk names, list them all in their help and refuse others
// in the same words.
TEST(CommandLine, EveryQuirkNameOfTheHelpIsAccepted)
{
    const std::string names = quirkChoiceNames();
    const Parsed help = parse({"--help"});
    std::string shownHelp = help.out;
    shownHelp.erase(std::remove(shownHelp.begin(), shownHelp.end(), '\n'), shownHelp.end());
    for (const char* listed : {"auto", "hybridVIP", "chip48", "xochip"})
        EXPECT_NE(shownHelp.find(listed), std::string::npos) << listed << " in " << help.out;
    size_t from = 0;
    while (from < names.size()) {
        const size_t comma = names.find(", ", from);
        const std::string name = names.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        from = comma == std::string::npos ? names.size() : comma + 2;
        const Parsed p = parse({"--quirks", name});
        EXPECT_TRUE(p.runs) << name << ": " << p.err;
        EXPECT_EQ(name == "auto", p.options.quirks == "auto") << name;
    }
    const Parsed bad = parse({"--quirks", "Brixo"});
    EXPECT_NE(bad.err.find("unknown quirk preset 'Brixo' (expected one of " + names + ")"), std::string::npos)
        << bad.err;
}
