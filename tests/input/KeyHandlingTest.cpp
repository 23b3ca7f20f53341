// Host keys pressing and releasing machine keys, through the application's event filter.
#include "InputTestSupport.h"

#include "config/BrixoConfig.h"

#include <gtest/gtest.h>

using namespace brixo;

using namespace inputtest;

namespace {

BrixoConfig* config() { return &static_cast<BrixoApp*>(wxTheApp)->getConfig(); }

class KeypadTest : public ::testing::TestWithParam<bool> {};

// The default bindings put the machine's keypad on the host's numeric keypad; its keys press
// the same machine keys whether NumLock is on (KP_7...) or off (KP_Home...).
TEST_P(KeypadTest, NumericKeypadPressesItsMachineKeys)
{
    focusCanvas();
    setNumLock(GetParam());
    const struct {
        int hostKey;
        int machineKey;
    } cases[] = {{WXK_NUMPAD7, 0x1}, {WXK_NUMPAD_ENTER, 0xB}, {WXK_NUMPAD0, 0x0}, {WXK_NUMPAD_DECIMAL, 0xC}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostKey);
        keyDown(c.hostKey);
        EXPECT_TRUE(waitMachineKey(c.machineKey, true));
        for (int n = 0; n < 16; ++n)
            EXPECT_EQ(machineKey(n), n == c.machineKey) << "machine key " << n;
        keyUp(c.hostKey);
        EXPECT_TRUE(waitMachineKey(c.machineKey, false));
    }
}

INSTANTIATE_TEST_SUITE_P(NumLock, KeypadTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

// A key pressed with NumLock on and released with it off is still released.
TEST(KeyHandling, ReleaseAfterNumLockChangeReleasesTheKey)
{
    focusCanvas();
    setNumLock(true);
    keyDown(WXK_NUMPAD7);
    ASSERT_TRUE(waitMachineKey(1, true));
    setNumLock(false);
    keyUp(WXK_NUMPAD7);
    EXPECT_TRUE(waitMachineKey(1, false));
}

// A letter stored in lower case (wxWidgets 3.2 reads the text "a" as 97) is bound as the
// upper-case code that key events carry, and presses its machine key.
TEST(KeyHandling, StoredLowerCaseLetterPressesItsMachineKey)
{
    config()->writeString("Keys/General/5", "a");
    config()->reloadConfig("General");
    ASSERT_EQ(config()->getKey(5), Binding::hostKey('A'));
    EXPECT_EQ(config()->getKey(3), Binding::hostKey(WXK_NUMPAD9)); // other bindings stay as they are

    focusCanvas();
    keyDown('A');
    EXPECT_TRUE(waitMachineKey(5, true));
    keyUp('A');
    EXPECT_TRUE(waitMachineKey(5, false));
}

TEST(KeyHandling, OneHostKeyPressesAndReleasesEveryMachineKeyBoundToIt)
{
    config()->setKey(3, Binding::hostKey('Q'));
    config()->setKey(9, Binding::hostKey('Q'));
    focusCanvas();
    keyDown('Q');
    EXPECT_TRUE(waitMachineKey(3, true));
    EXPECT_TRUE(waitMachineKey(9, true));
    keyUp('Q');
    EXPECT_TRUE(waitMachineKey(3, false));
    EXPECT_TRUE(waitMachineKey(9, false));
}

// While CTRL is held no machine key is pressed, but a machine key held before CTRL is
// released when its host key is let go under CTRL.
TEST(KeyHandling, ControlHeldBlocksPressesButNotReleases)
{
    config()->setKey(2, Binding::hostKey('Q'));
    focusCanvas();
    keyDown(WXK_NUMPAD7);
    ASSERT_TRUE(waitMachineKey(1, true));
    keyDown('W');
    ASSERT_TRUE(waitMachineKey(5, true));

    keyDown(WXK_CONTROL);
    tapKey(WXK_NUMPAD4);
    tapKey('Q');
    keyUp(WXK_NUMPAD7);
    EXPECT_TRUE(waitMachineKey(1, false));
    keyUp('W');
    EXPECT_TRUE(waitMachineKey(5, false));
    EXPECT_FALSE(machineKey(4));
    EXPECT_FALSE(machineKey(2));
    keyUp(WXK_CONTROL);
}

// Out of the box each machine key also answers to the letter block, and the numeric keypad
// keeps its bindings.
TEST(KeyHandling, LetterBlockPressesTheMachineKeys)
{
    focusCanvas();
    const char rows[] = "123QWEASDZXCV4RF";
    const int machineKeys[] = {0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8, 0x9, 0xA, 0x0, 0xB, 0xF, 0xC, 0xD, 0xE};
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(testing::Message() << "host key " << rows[i]);
        keyDown(rows[i]);
        EXPECT_TRUE(waitMachineKey(machineKeys[i], true));
        for (int n = 0; n < 16; ++n)
            EXPECT_EQ(machineKey(n), n == machineKeys[i]) << "machine key " << n;
        keyUp(rows[i]);
        EXPECT_TRUE(waitMachineKey(machineKeys[i], false));
    }
    keyDown(WXK_NUMPAD5);
    EXPECT_TRUE(waitMachineKey(5, true));
    keyUp(WXK_NUMPAD5);
    EXPECT_TRUE(waitMachineKey(5, false));
}

} // namespace
