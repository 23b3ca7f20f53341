// Key profiles: per-ROM profiles, stored texts of host keys and controller inputs, and
// unreadable bindings.
#include "ConfigTestSupport.h"

#include <wx/defs.h>
#include <wx/fileconf.h>

#include <string>

using namespace brixo;

namespace {

using KeyProfileTest = ConfigStoreFixture;

// The entries of a group of the store, through a separate reader.
size_t entriesOf(const std::string& file, const wxString& group)
{
    wxFileConfig store(wxEmptyString, wxEmptyString, file, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    if (!store.HasGroup(group))
        return 0;
    store.SetPath(group);
    return store.GetNumberOfEntries();
}

// A ROM's profile holds only the bindings changed for it; the others come from "General" at
// every load, so that a later change of "General" reaches ROMs opened before.
TEST_F(KeyProfileTest, RomProfileHoldsOnlyItsChangesAndFollowsGeneral)
{
    {
        auto config = start();
        config->setKey(5, Binding::hostKey('A'));
        config->saveConfig(""); // an empty name is "General"
        EXPECT_EQ(storedValue("Keys/General/5"), "A");

        config->loadConfig("pong.ch8");
        EXPECT_EQ(config->getProfileName(), "pong.ch8");
        EXPECT_EQ(config->getKey(5), Binding::hostKey('A'));
        EXPECT_EQ(config->getSecondKey(5), Binding::hostKey('W'));
        EXPECT_EQ(entriesOf(storeFile(), "/Keys/pong.ch8"), 0u) << readStoreFile();

        config->setKey(6, Binding::hostKey('M'));
        config->setSecondKey(7, Binding::hostKey('K'));
        config->saveConfig("pong.ch8");
        EXPECT_EQ(entriesOf(storeFile(), "/Keys/pong.ch8"), 2u) << readStoreFile();
        EXPECT_EQ(storedValue("Keys/pong.ch8/6"), "M");
        EXPECT_EQ(storedValue("Keys/pong.ch8/Alt7"), "K");
    }
    {
        wxFileConfig file(wxEmptyString, wxEmptyString, storeFile(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
        file.Write("Keys/General/5", "B");
        file.Write("Keys/General/6", "C");
        file.Write("Keys/General/Alt8", "J");
    }
    auto config = start();
    EXPECT_EQ(config->getKey(5), Binding::hostKey('B'));
    config->loadConfig("pong.ch8");
    EXPECT_EQ(config->getKey(5), Binding::hostKey('B'));
    EXPECT_EQ(config->getKey(6), Binding::hostKey('M'));
    EXPECT_EQ(config->getSecondKey(7), Binding::hostKey('K'));
    EXPECT_EQ(config->getSecondKey(8), Binding::hostKey('J'));
    EXPECT_TRUE(messages.empty());

    // Set back to what "General" has, a binding leaves the ROM's group.
    config->setKey(6, Binding::hostKey('C'));
    config->saveConfig("pong.ch8");
    EXPECT_EQ(storedValue("Keys/pong.ch8/6"), "<absent>");
    EXPECT_EQ(storedValue("Keys/pong.ch8/Alt7"), "K");
}

// A store of the form written before the second binding: ROM groups with all 16 bindings
// copied from "General" (one lost here) and no second bindings. It reads without a message and
// without a write; the second bindings take the letter block, except where that letter is bound
// already.
TEST_F(KeyProfileTest, StoreWithoutSecondBindingsReadsWithTheirDefaults)
{
    std::string text = "FirstInit=1\nSound=1\n[Keys/General]\n";
    for (int n = 0; n < 16; ++n) text += std::to_string(n) + "=" + (n == 9 ? "Z" : kDefaultKeyTexts[n]) + "\n";
    text += "[Keys/tetris.ch8]\n";
    for (int n = 0; n < 16; ++n) {
        if (n != 9)
            text += std::to_string(n) + "=" + (n == 4 ? "M" : n == 1 ? "W" : kDefaultKeyTexts[n]) + "\n";
    }
    writeStoreFile(text);

    auto config = start("tetris.ch8");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(config->getKey(4), Binding::hostKey('M'));
    EXPECT_EQ(config->getKey(9), Binding::hostKey('Z')); // from "General"
    EXPECT_EQ(config->getKey(0), Binding::hostKey(WXK_NUMPAD0));
    const struct {
        int key;
        int second; // 0: none
    } seconds[] = {{0x1, '1'}, {0x2, '2'}, {0x3, '3'}, {0xC, '4'}, {0x4, 'Q'}, {0x5, 0},
                   {0x6, 'E'}, {0xD, 'R'}, {0x7, 'A'}, {0x8, 'S'}, {0x9, 'D'}, {0xE, 'F'},
                   {0xA, 0}, {0x0, 'X'}, {0xB, 'C'}, {0xF, 'V'}};
    for (const auto& c : seconds)
        EXPECT_EQ(config->getSecondKey(static_cast<unsigned char>(c.key)), Binding::hostKey(c.second))
            << "machine key " << c.key;
    EXPECT_EQ(readStoreFile(), text);
}

TEST_F(KeyProfileTest, SecondBindingsAreStoredAndReadBack)
{
    {
        auto config = start();
        EXPECT_EQ(storedValue("Keys/General/Alt5"), "W"); // a first start stores the defaults
        config->setSecondKey(3, Binding::padButton(1, 2));
        config->setSecondKey(4, Binding());
        config->setSecondKey(6, Binding::hostKey(WXK_F7));
        config->saveConfig("General");
        EXPECT_EQ(storedValue("Keys/General/Alt3"), "JOY_1_BTN_2");
        EXPECT_EQ(storedValue("Keys/General/Alt4"), "NONE");
        EXPECT_EQ(storedValue("Keys/General/Alt6"), "F7");
    }
    auto config = start();
    EXPECT_EQ(config->getSecondKey(3), Binding::padButton(1, 2));
    EXPECT_EQ(config->getSecondKey(4), Binding());
    EXPECT_EQ(config->getSecondKey(6), Binding::hostKey(WXK_F7));
    EXPECT_EQ(config->getSecondKey(5), Binding::hostKey('W'));
    EXPECT_TRUE(config->hasJoystick()); // a controller in a second binding is polled too
    EXPECT_TRUE(messages.empty());
}

// A store as earlier versions wrote it, with every kind of binding, loads without a message;
// saved again it keeps those texts, but for the spellings this version writes otherwise.
TEST_F(KeyProfileTest, StoreOfEarlierVersionsLoadsAndSavesItsTexts)
{
    std::string text = "FirstInit=1\nSound=1\n[Keys/General]\n";
    const char* const firsts[] = {"JOY_0_", "a", "JOY_1_H-DOWN", "joy_0_btn_4", "JOY_0_R-UP", "F5"};
    const char* const seconds[] = {"NONE", "JOY_0_BTN_69", "JOY_0_LEFT", "V", "NONE", "KP_ENTER"};
    for (int n = 0; n < 16; ++n) {
        text += std::to_string(n) + "=" + (n < 6 ? firsts[n] : kDefaultKeyTexts[n]) + "\n";
        if (n < 6)
            text += "Alt" + std::to_string(n) + "=" + seconds[n] + "\n";
    }
    writeStoreFile(text);

    auto config = start();
    EXPECT_TRUE(messages.empty());
    const Binding firstBindings[] = {Binding(), Binding::hostKey('A'), Binding::padHat(1, Binding::HatDown),
                                     Binding::padButton(0, 4), Binding::padAxis(0, 3, false), Binding::hostKey(WXK_F5)};
    const Binding secondBindings[] = {Binding(), Binding::padButton(0, 69), Binding::padAxis(0, 0, false),
                                      Binding::hostKey('V'), Binding(), Binding::hostKey(WXK_NUMPAD_ENTER)};
    for (unsigned char n = 0; n < 6; ++n) {
        EXPECT_EQ(config->getKey(n), firstBindings[n]) << int(n);
        EXPECT_EQ(config->getSecondKey(n), secondBindings[n]) << int(n);
    }
    EXPECT_TRUE(config->hasJoystick());

    config->saveConfig("General");
    const char* const savedFirsts[] = {"JOY_0_", "A", "JOY_1_H-DOWN", "JOY_0_BTN_4", "JOY_0_R-UP", "F5"};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(storedValue(wxString::Format("Keys/General/%d", n)), savedFirsts[n]);
        EXPECT_EQ(storedValue(wxString::Format("Keys/General/Alt%d", n)), seconds[n]);
    }
}

TEST_F(KeyProfileTest, BindingsAreStoredInTheirTextForms)
{
    struct Case {
        Binding binding;
        const char* text;
    };
    const Case cases[] = {
        {Binding::hostKey('A'), "A"},
        {Binding::hostKey('7'), "7"},
        {Binding::hostKey(WXK_SPACE), "SPACE"},
        {Binding::hostKey(WXK_LEFT), "LEFT"},
        {Binding::hostKey(WXK_F5), "F5"},
        {Binding::hostKey(WXK_NUMPAD_ENTER), "KP_ENTER"},
        {Binding::hostKey(WXK_NUMPAD3), "KP_3"},
        {Binding::hostKey(WXK_ESCAPE), "ESC"},
        {Binding::padHat(1, Binding::HatDown), "JOY_1_H-DOWN"},
        {Binding::padButton(0, 4), "JOY_0_BTN_4"},
        {Binding::padAxis(0, 0, false), "JOY_0_LEFT"},
        {Binding(), "JOY_0_"}, // a first binding that is nothing, as every version reads it
    };
    auto config = start();
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        config->setKey(static_cast<unsigned char>(i), cases[i].binding);
    config->saveConfig("General");

    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(storedValue(wxString::Format("Keys/General/%zu", i)), cases[i].text);
        EXPECT_EQ(config->getKey(static_cast<unsigned char>(i)), cases[i].binding);
    }
    EXPECT_TRUE(config->hasJoystick());
    EXPECT_TRUE(messages.empty());

    config->resetKeyboard();
    config->saveConfig("General");
    EXPECT_FALSE(config->hasJoystick());
}

// Texts that name no key, and controller texts whose numbers are negative or do not fit,
// in a first or a second binding.
TEST_F(KeyProfileTest, UnreadableBindingFallsBackToDefaults)
{
    const struct {
        const char* name;
        const char* text;
    } cases[] = {{"0", "xyz"},   {"7", "JOY_-1_LEFT"},      {"15", "JOY_99999999_LEFT"}, {"3", "JOY_0_BTN_2147483647"},
                 {"Alt5", "JOY_-1_LEFT"}, {"Alt0", "qq"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        std::string text = "FirstInit=1\nSound=1\n[Keys/General]\n";
        for (int n = 0; n < 16; ++n) {
            const bool bad = c.name == std::to_string(n);
            text += std::to_string(n) + "=" + (bad ? std::string(c.text) : std::string(1, char('A' + n))) + "\n";
        }
        if (c.name[0] == 'A')
            text += std::string(c.name) + "=" + c.text + "\n";
        writeStoreFile(text);

        auto config = start();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, "Error reading key");
        EXPECT_EQ(messages[0].text, "This key is not recognized.\nI will fall back to default key configuration.");
        EXPECT_EQ(messages[0].style, wxOK | wxCENTRE);
        const int defaults[] = {WXK_NUMPAD0, WXK_NUMPAD7, WXK_NUMPAD8, WXK_NUMPAD9, WXK_NUMPAD4, WXK_NUMPAD5,
                                WXK_NUMPAD6, WXK_NUMPAD1, WXK_NUMPAD2, WXK_NUMPAD3, WXK_NUMPAD_MULTIPLY,
                                WXK_NUMPAD_ENTER, WXK_NUMPAD_DECIMAL, WXK_NUMPAD_ADD, WXK_NUMPAD_SUBTRACT,
                                WXK_NUMPAD_DIVIDE};
        for (int n = 0; n < 16; ++n)
            EXPECT_EQ(config->getKey(static_cast<unsigned char>(n)), Binding::hostKey(defaults[n])) << n;
        EXPECT_EQ(config->getSecondKey(5), Binding::hostKey('W'));
        EXPECT_FALSE(config->hasJoystick());
        EXPECT_TRUE(config->getSound()); // the other settings still load
        EXPECT_EQ(storedValue(wxString("Keys/General/") + c.name), c.text); // kept until the next save
    }
}

} // namespace
