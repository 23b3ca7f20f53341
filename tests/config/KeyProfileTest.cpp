// Key profiles: per-ROM profiles, stored texts of host keys and controller inputs, and
// unreadable bindings.
#include "ConfigTestSupport.h"

#include <wx/defs.h>
#include <wx/fileconf.h>

#include <string>

namespace {

using KeyProfileTest = ConfigStoreFixture;

TEST_F(KeyProfileTest, RomProfileIsMadeFromGeneralThenReadFromItsOwnGroup)
{
    {
        auto config = start();
        config->setKey(5, 'A');
        config->saveConfig(""); // an empty name is "General"
        EXPECT_EQ(storedValue("Keys/General/5"), "A");

        config->loadConfig("pong.ch8");
        EXPECT_EQ(config->getProfileName(), "pong.ch8");
        EXPECT_EQ(config->getKey(5), 'A');
        EXPECT_EQ(config->getKey(0), WXK_NUMPAD0);
        for (int n = 0; n < 16; ++n)
            EXPECT_EQ(storedValue(wxString::Format("Keys/pong.ch8/%d", n)),
                      storedValue(wxString::Format("Keys/General/%d", n)));
    }
    {
        // "General" changes afterwards; the ROM keeps its own bindings.
        wxFileConfig file(wxEmptyString, wxEmptyString, storeFile(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
        file.Write("Keys/General/5", "B");
        file.Write("Keys/General/6", "C");
    }
    auto config = start();
    EXPECT_EQ(config->getKey(5), 'B');
    config->loadConfig("pong.ch8");
    EXPECT_EQ(config->getKey(5), 'A');
    EXPECT_EQ(config->getKey(6), WXK_NUMPAD6);
    EXPECT_TRUE(messages.empty());
}

TEST_F(KeyProfileTest, MissingBindingsAreTakenFromGeneral)
{
    {
        auto config = start();
        config->setKey(9, 'Z');
        config->saveConfig("General");
        config->setKey(9, WXK_NUMPAD3);
        config->setKey(4, 'M');
        config->saveConfig("tetris.ch8");
    }
    {
        wxFileConfig file(wxEmptyString, wxEmptyString, storeFile(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
        file.DeleteEntry("Keys/tetris.ch8/9");
    }
    auto config = start("tetris.ch8");
    EXPECT_EQ(config->getKey(4), 'M');
    EXPECT_EQ(config->getKey(9), 'Z');
    EXPECT_EQ(storedValue("Keys/tetris.ch8/9"), "Z");
}

TEST_F(KeyProfileTest, BindingsAreStoredInTheirTextForms)
{
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {'A', "A"},
        {'7', "7"},
        {WXK_SPACE, "SPACE"},
        {WXK_LEFT, "LEFT"},
        {WXK_F5, "F5"},
        {WXK_NUMPAD_ENTER, "KP_ENTER"},
        {WXK_NUMPAD3, "KP_3"},
        {WXK_ESCAPE, "ESC"},
        {-112, "JOY_1_H-DOWN"},
        {-34, "JOY_0_BTN_4"},
        {-1, "JOY_0_LEFT"},
        {0, "JOY_0_"},
    };
    auto config = start();
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
        config->setKey(static_cast<unsigned char>(i), cases[i].code);
    config->saveConfig("General");

    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(storedValue(wxString::Format("Keys/General/%zu", i)), cases[i].text);
        EXPECT_EQ(config->getKey(static_cast<unsigned char>(i)), cases[i].code);
        EXPECT_EQ(config->getKeyIsJoy(static_cast<unsigned char>(i)), cases[i].code < 0);
    }
    EXPECT_TRUE(config->hasJoystick());
    EXPECT_TRUE(messages.empty());

    config->resetKeyboard();
    config->saveConfig("General");
    EXPECT_FALSE(config->hasJoystick());
}

TEST_F(KeyProfileTest, UnreadableBindingFallsBackToDefaults)
{
    for (int bad : {0, 7, 15}) {
        SCOPED_TRACE(bad);
        messages.clear();
        std::string text = "FirstInit=1\nSound=1\n[Keys/General]\n";
        for (int n = 0; n < 16; ++n)
            text += std::to_string(n) + "=" + (n == bad ? std::string("xyz") : std::string(1, char('A' + n))) + "\n";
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
        for (int n = 0; n < 16; ++n) EXPECT_EQ(config->getKey(static_cast<unsigned char>(n)), defaults[n]) << n;
        EXPECT_TRUE(config->getSound()); // the other settings still load
        EXPECT_EQ(storedValue(wxString::Format("Keys/General/%d", bad)), "xyz"); // kept until the next save
    }
}

} // namespace
