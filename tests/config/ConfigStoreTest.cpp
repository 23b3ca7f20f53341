// Settings: first start, reading, saving and the store's damaged and unwritable states.
#include "ConfigTestSupport.h"

#include "config/ConfigStore.h"

#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

using namespace brixo;

namespace {

const char* const kTypeKeys[] = {"FrequencyRatio/Chip-8", "FrequencyRatio/HiRes Chip-8",
                                 "FrequencyRatio/SChip-8", "FrequencyRatio/MChip-8"};

// A store that says it was initialised, with a complete "General" profile and `extra`.
std::string initialisedStore(const std::string& extra)
{
    std::string text = "FirstInit=1\n" + extra + "\n[Keys/General]\n";
    for (int n = 0; n < 16; ++n) text += std::to_string(n) + "=" + kDefaultKeyTexts[n] + "\n";
    return text;
}

void expectDefaults(const BrixoConfig& c)
{
    EXPECT_TRUE(c.getSound());
    EXPECT_TRUE(c.getUseSleep());
    EXPECT_TRUE(c.getSpeedAuto());
    EXPECT_TRUE(c.getSyncClock());
    EXPECT_FALSE(c.getFullScreen());
    EXPECT_FALSE(c.getDisplayHUD());
    EXPECT_FALSE(c.getFiltered());
    EXPECT_EQ(c.getColorTheme(), ColorTheme::Default);
    EXPECT_EQ(c.getLastFolder(), "");
    const int steps[] = {3, 3, 3, 4, 7, 7}; // XO-Chip: 16x
    for (int t = 0; t < 6; ++t) EXPECT_EQ(c.getFrequencyRatio(static_cast<Chip8Types>(t)), steps[t]);
}

using ConfigStoreTest = ConfigStoreFixture;

TEST_F(ConfigStoreTest, FirstStartWritesEveryKeyAndReadsThemBack)
{
    auto config = start();
    expectDefaults(*config);
    EXPECT_EQ(config->getKey(1), Binding::hostKey(WXK_NUMPAD7));
    EXPECT_EQ(config->getKey(11), Binding::hostKey(WXK_NUMPAD_ENTER));
    EXPECT_FALSE(config->hasJoystick());
    EXPECT_TRUE(messages.empty());

    struct Stored {
        const char* key;
        const char* text;
    };
    const Stored stored[] = {
        {"FirstInit", "1"},      {"LastFolder", ""},    {"FullScreen", "0"},
        {"SpeedAuto", "1"},      {"DisplayHUD", "0"},   {"Filtered", "0"},
        {"Sound", "1"},          {"UseSleep", "1"},     {"SyncClock", "1"},
        {"ColorTheme", "0"},     {"InverseColor", "0"}, {kTypeKeys[0], "3"},
        {kTypeKeys[1], "3"},     {kTypeKeys[2], "4"},   {kTypeKeys[3], "7"},
        {"FrequencyRatio/XO-Chip", "7"},
    };
    for (const Stored& s : stored) EXPECT_EQ(storedValue(s.key), s.text) << s.key;
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(storedValue(wxString::Format("Keys/General/%d", n)), kDefaultKeyTexts[n]) << n;
}

TEST_F(ConfigStoreTest, AbsentKeysReadAsFalseOrZero)
{
    writeStoreFile(initialisedStore("ColorTheme=2\n[FrequencyRatio]\nChip-8=5\n"));
    auto config = start();
    EXPECT_FALSE(config->getSound());
    EXPECT_FALSE(config->getSpeedAuto());
    EXPECT_EQ(config->getFrequencyRatio(Chip8Types::SCHIP8), 0);
    EXPECT_EQ(config->getFrequencyRatio(Chip8Types::CHIP8), 5);
    EXPECT_EQ(config->getFrequencyRatio(Chip8Types::XOCHIP), 7) << "a store from before XO-Chip: its 16x, not the slowest step";
    EXPECT_EQ(config->getColorTheme(), ColorTheme::GameBoy); // the store was not reset
}

TEST_F(ConfigStoreTest, StoredSpeedStepsAreKeptInRange)
{
    const int defaults[] = {3, 3, 3, 4, 7};
    struct Case {
        const char* stored;
        int expected; // -1: the type's default
    };
    const Case cases[] = {{"10", 9}, {"9", 9}, {"0", 0}, {"-1", -1}, {"11", -1}, {"99", -1}, {"fast", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::string steps = "[FrequencyRatio]\n";
        for (const char* name : {"Chip-8", "HiRes\\ Chip-8", "SChip-8", "MChip-8"})
            steps += std::string(name) + "=" + c.stored + "\n";
        writeStoreFile(initialisedStore(steps));
        auto config = start();
        for (int t = 0; t < 5; ++t)
            EXPECT_EQ(config->getFrequencyRatio(static_cast<Chip8Types>(t)), c.expected < 0 ? defaults[t] : c.expected)
                << "type " << t;
    }
}

TEST_F(ConfigStoreTest, SettingsSurviveSaveAndNewStart)
{
    {
        auto config = start();
        config->setSound(false);
        config->setUseSleep(false);
        config->setFullScreen(true);
        config->setSpeedAuto(false);
        config->setDisplayHUD(true);
        config->setFiltered(true);
        config->setSyncClock(false);
        config->setColorTheme(ColorTheme::C64);
        config->setLastFolder("/roms/schip");
        config->setFrequencyRatio(Chip8Types::CHIP8, 0);
        config->setFrequencyRatio(Chip8Types::SCHIP8, 9);
        config->setFrequencyRatio(Chip8Types::MCHIP8, 1);
        config->saveConfig("");
    }
    auto config = start();
    EXPECT_FALSE(config->getSound());
    EXPECT_FALSE(config->getUseSleep());
    EXPECT_TRUE(config->getFullScreen());
    EXPECT_FALSE(config->getSpeedAuto());
    EXPECT_TRUE(config->getDisplayHUD());
    EXPECT_TRUE(config->getFiltered());
    EXPECT_FALSE(config->getSyncClock());
    EXPECT_EQ(config->getColorTheme(), ColorTheme::C64);
    EXPECT_EQ(config->getLastFolder(), "/roms/schip");
    EXPECT_EQ(config->getFrequencyRatio(Chip8Types::CHIP8), 0);
    EXPECT_EQ(config->getFrequencyRatio(Chip8Types::SCHIP8), 9);
    EXPECT_EQ(config->getFrequencyRatio(Chip8Types::MCHIP8), 1);
}

TEST_F(ConfigStoreTest, TypesOneAndTwoHoldOneStepAfterSave)
{
    auto config = start();
    config->setFrequencyRatio(Chip8Types::HIRES_CHIP8, 5);
    config->setFrequencyRatio(Chip8Types::CHIP8_64X48, 8);
    config->saveConfig("");
    EXPECT_EQ(config->getFrequencyRatio(Chip8Types::HIRES_CHIP8), 8);
    EXPECT_EQ(config->getFrequencyRatio(Chip8Types::CHIP8_64X48), 8);
    EXPECT_EQ(storedValue(kTypeKeys[1]), "8");
}

TEST_F(ConfigStoreTest, AccessorsIgnoreOutOfRangeArguments)
{
    auto config = start();
    for (int type : {-1, 6, 1000}) { // 5 is XO-Chip
        config->setFrequencyRatio(static_cast<Chip8Types>(type), 6);
        EXPECT_EQ(config->getFrequencyRatio(static_cast<Chip8Types>(type)), 0);
    }
    EXPECT_EQ(config->getFrequencyRatio(Chip8Types::MCHIP8), 7);

    EXPECT_EQ(config->getKey(16), Binding());
    config->setKey(16, Binding::hostKey('X'));
    config->setKey(255, Binding::hostKey('X'));
    for (int n = 0; n < 16; ++n) EXPECT_NE(config->getKey(static_cast<unsigned char>(n)), Binding::hostKey('X'));
    EXPECT_EQ(config->getKey(15), Binding::hostKey(WXK_NUMPAD_DIVIDE));
}

// A file cut short and one with lines that do not parse keep what still reads back; the
// rest takes its defaults, and the other profiles in the file stay.
TEST_F(ConfigStoreTest, TruncatedFileKeepsWhatReadsBack)
{
    {
        auto config = start();
        config->setSound(false);
        config->setColorTheme(ColorTheme::Red);
        config->setFrequencyRatio(Chip8Types::CHIP8, 6);
        config->setKey(5, Binding::hostKey('A'));
        config->saveConfig("game.ch8");
    }
    std::string text = readStoreFile();
    const size_t cut = text.find("SChip-8=");
    ASSERT_NE(cut, std::string::npos) << text;
    ASSERT_LT(text.find("[Keys/game.ch8]"), cut) << text;
    writeStoreFile(text.substr(0, cut + 3)); // ends in the middle of "SChip-8=4"

    auto config = start("game.ch8");
    EXPECT_FALSE(config->getSound());
    EXPECT_EQ(config->getColorTheme(), ColorTheme::Red);
    EXPECT_EQ(config->getFrequencyRatio(Chip8Types::CHIP8), 6);
    EXPECT_EQ(config->getFrequencyRatio(Chip8Types::SCHIP8), 4);
    EXPECT_EQ(config->getFrequencyRatio(Chip8Types::MCHIP8), 7);
    EXPECT_EQ(config->getKey(5), Binding::hostKey('A'));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(storedValue(kTypeKeys[3]), "7");
    EXPECT_EQ(storedValue("Keys/game.ch8/5"), "A");
}

TEST_F(ConfigStoreTest, GarbageLinesKeepWhatReadsBack)
{
    std::string text = "FirstInit=1\nthis line is no setting\nSound=0\n=7\nColorTheme=5\n"
                       "[Keys/General]\n";
    for (int n = 0; n < 16; ++n) text += std::to_string(n) + "=" + (n == 2 ? "Q" : kDefaultKeyTexts[n]) + "\n";
    text += "%%%%\n[Keys/other.ch8]\n0=JOY_0_UP\n[FrequencyRatio\nMChip-8=2\n";
    writeStoreFile(text);

    auto config = start();
    EXPECT_FALSE(config->getSound());
    EXPECT_EQ(config->getColorTheme(), ColorTheme::Green);
    EXPECT_TRUE(config->getSpeedAuto()); // absent from a damaged file: the default
    EXPECT_TRUE(config->getUseSleep());
    EXPECT_EQ(config->getFrequencyRatio(Chip8Types::CHIP8), 3);
    EXPECT_EQ(config->getKey(2), Binding::hostKey('Q'));
    EXPECT_EQ(config->getKey(3), Binding::hostKey(WXK_NUMPAD9));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(storedValue("Keys/other.ch8/0"), "JOY_0_UP");
    EXPECT_EQ(storedValue("SpeedAuto"), "1");
    EXPECT_EQ(readStoreFile().find("this line is no setting"), std::string::npos);
    std::ifstream damaged(storeFile() + ".damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(damaged), {}), text); // the damaged file is kept
}

// A group whose header comes twice: its entries from both places are kept, in one group.
TEST_F(ConfigStoreTest, RepeatedGroupHeaderKeepsTheEntriesOfBoth)
{
    const std::string text = "Sound=0\n[Keys/General]\n2=Q\n[FrequencyRatio]\nMChip-8=2\n[Keys/General]\n3=W\n";
    writeStoreFile(text);

    auto config = start();
    EXPECT_FALSE(config->getSound());
    EXPECT_EQ(config->getKey(2), Binding::hostKey('Q'));
    EXPECT_EQ(config->getKey(3), Binding::hostKey('W'));
    EXPECT_EQ(config->getFrequencyRatio(Chip8Types::MCHIP8), 2);
    EXPECT_TRUE(messages.empty());
    std::ifstream damaged(storeFile() + ".damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(damaged), {}), text);
}

// Lines the store would read otherwise than they stand are dropped at start-up as damage, so
// that the next save writes, and the next start reads, what the store held: the settings are
// kept and a second start finds nothing to repair.
TEST_F(ConfigStoreTest, LinesTheStoreWouldMisreadAreRepairedAway)
{
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a NUL byte inside a line", std::string("Sound=0\nLast\0Folder=/roms\nColorTheme=5\n", 39)},
        {"a UTF-16 byte order mark", "\xFE\xFFjunk=1\nSound=0\nColorTheme=5\n"},
        {"lines ended by a lone CR", "Sound=0\rnot a setting\rColorTheme=5\n"},
        {"an entry named up to an escaped '='", "Sound=0\nname\\=value\nColorTheme=5\n"},
        {"an entry that comes twice", "Sound=1\nColorTheme=5\nSound=0\n"},
        {"an entry that comes twice, spelt in other cases", "SOUND=1\nColorTheme=5\nSound=0\n"},
        {"an entry named with a leading '!'", "Sound=0\n!Sound=1\nColorTheme=5\n"},
        {"a group header spelt twice", "Sound=0\nColorTheme=5\n[Keys/General]\n2=Q\n[/keys//GENERAL/]\n2=W\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove((storeFile() + ".damaged").c_str());
        writeStoreFile(c.text);
        bool damaged = false;
        wxConfigBase* store = openConfigStore(&damaged);
        EXPECT_TRUE(damaged);
        EXPECT_EQ(store->Read("Sound", wxEmptyString), "0");
        store->Write("InverseColor", true);
        closeConfigStore(store);

        EXPECT_EQ(storedValue("Sound"), "0");
        EXPECT_EQ(storedValue("InverseColor"), "1");
        store = openConfigStore(&damaged);
        EXPECT_FALSE(damaged) << readStoreFile();
        EXPECT_EQ(store->Read("ColorTheme", wxEmptyString), "5");
        closeConfigStore(store);
    }
}

// An entry that comes twice reads its last value; removed through the store, it is gone from
// the file, not back with its other value.
TEST_F(ConfigStoreTest, AnEntryThatCameTwiceIsRemovedWhole)
{
    writeStoreFile("Sound=1\nColorTheme=5\nSound=0\n");
    wxConfigBase* store = openConfigStore();
    ASSERT_EQ(store->Read("Sound", wxEmptyString), "0");
    store->DeleteEntry("Sound");
    closeConfigStore(store);
    EXPECT_EQ(storedValue("Sound"), "<absent>") << readStoreFile();
    EXPECT_EQ(storedValue("ColorTheme"), "5");
}

// The last entry of a file without groups removed, then a group added: the saved file reads back
// as the store held it, every entry in its own group.
TEST_F(ConfigStoreTest, AGroupAddedAfterRemovingTheLastEntryLeavesTheOthersWhereTheyWere)
{
    writeStoreFile("FirstInit=1\nSound=1\n; a comment\nLastFolder=/roms\n");
    wxConfigBase* store = openConfigStore();
    store->DeleteEntry("/LastFolder");
    store->Write("/Keys/General/3", "K");
    store->Write("/Sound", false);
    closeConfigStore(store);

    EXPECT_EQ(storedValue("LastFolder"), "<absent>") << readStoreFile();
    EXPECT_EQ(storedValue("FirstInit"), "1") << readStoreFile();
    EXPECT_EQ(storedValue("Sound"), "0") << readStoreFile();
    EXPECT_EQ(storedValue("Keys/General/3"), "K") << readStoreFile();
    EXPECT_EQ(storedValue("Keys/General/FirstInit"), "<absent>") << readStoreFile();
}

// Two programs share the file: each save puts its own changes onto the file as the other left
// it, after a first save of its own too.
TEST_F(ConfigStoreTest, ChangesGoOntoWhatAnotherProgramWroteMeanwhile)
{
    writeStoreFile("FirstInit=1\nSound=1\n");
    wxConfigBase* store = openConfigStore();
    store->Write("/ColorTheme", 5);
    wxConfigBase* other = openConfigStore();
    other->Write("/LastFolder", "/roms");
    closeConfigStore(other);
    ASSERT_TRUE(flushSettledConfigStore(store, std::chrono::milliseconds(0)));
    EXPECT_EQ(storedValue("LastFolder"), "/roms") << readStoreFile();

    store->Write("/Sound", false);
    ASSERT_TRUE(flushSettledConfigStore(store, std::chrono::milliseconds(0)));
    writeStoreFile(readStoreFile() + "[Keys/General]\n3=K\n");
    store->Write("/FullScreen", true);
    closeConfigStore(store);

    const std::pair<const char*, const char*> expected[] = {
        {"FirstInit", "1"}, {"Sound", "0"}, {"ColorTheme", "5"}, {"LastFolder", "/roms"},
        {"Keys/General/3", "K"}, {"FullScreen", "1"}};
    for (const auto& [key, value] : expected) EXPECT_EQ(storedValue(key), value) << key << "\n" << readStoreFile();
}

// A store that takes writes but never keeps them: loading a ROM's profile that lacks its own
// bindings takes them from "General" and writes nothing, so the store is opened once per load.
TEST_F(ConfigStoreTest, StoreThatRefusesWritesLoadsARomProfileWithoutSaving)
{
    const wxString content = initialisedStore("Sound=1\n");
    int opened = 0;
    BrixoConfig config(sink, [&]() -> wxConfigBase* {
        ++opened;
        wxStringInputStream in(content);
        return new wxFileConfig(in);
    });
    config.loadConfig("game.ch8");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(config.getKey(1), Binding::hostKey(WXK_NUMPAD7));
    EXPECT_EQ(config.getProfileName(), "game.ch8");
    EXPECT_TRUE(config.getSound());

    opened = 0;
    config.reloadConfig("game.ch8");
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(messages.empty());
}

} // namespace

// A program's theme is kept by its SHA-1, written at once; taken back, or unreadable, it is the
// program's own colours again.
TEST_F(ConfigStoreTest, AProgramsThemeIsKeptByItsSha1)
{
    const std::string a(40, 'a'), b(40, 'b');
    {
        auto config = start();
        config->setProgramTheme(a, ColorTheme::C64);
        config->setProgramTheme(b, ColorTheme::Red);
        config->setProgramTheme(b, std::nullopt);
        config->setProgramTheme("", ColorTheme::Blue); // no program: nothing stored
    }
    auto config = start();
    EXPECT_EQ(config->getProgramTheme(a), ColorTheme::C64);
    EXPECT_EQ(config->getProgramTheme(b), std::nullopt);
    EXPECT_EQ(config->getProgramTheme(""), std::nullopt);
    EXPECT_EQ(storedValue("ProgramThemes/" + b), "<absent>");

    writeStoreFile(initialisedStore("[ProgramThemes]\n" + a + "=lavender\n"));
    EXPECT_EQ(start()->getProgramTheme(a), std::nullopt);
}
