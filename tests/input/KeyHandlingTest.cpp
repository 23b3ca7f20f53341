// Host keys pressing and releasing machine keys, through the application's event filter.
#include "InputTestSupport.h"

#include "config/BrixoConfig.h"

#include <gtest/gtest.h>

using namespace inputtest;

namespace {

BrixoConfig* config() { return BrixoConfig::getInstance(); }

class KeypadTest : public ::testing::TestWithParam<bool> {};

// The default bindings put the machine's keypad on the host's numeric keypad; its keys press
// the same machine keys whether NumLock is on (KP_7...) or off (KP_Home...).
TEST_P(KeypadTest, NumericKeypadPressesItsMachineKeys)
{
    setNumLock(GetParam());
    focusCanvas();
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
    setNumLock(true);
    focusCanvas();
    keyDown(WXK_NUMPAD7);
    ASSERT_TRUE(waitMachineKey(1, true));
    setNumLock(false);
    keyUp(WXK_NUMPAD7);
    EXPECT_TRUE(waitMachineKey(1, false));
}

// A letter that reads back as the lower-case code (wxWidgets 3.2 gives 97 for the text "a"; "A"
// reads as 65 already) becomes on the first key-down of any key the upper-case code that key
// events carry, and the letter then presses its machine key.
TEST(KeyHandling, StoredLetterIsNormalisedOnFirstKeyDown)
{
    config()->writeString("Keys/General/5", "a");
    config()->reloadConfig("General");
    ASSERT_EQ(config()->getKey(5), 'a');

    focusCanvas();
    tapKey(WXK_NUMPAD9);
    EXPECT_EQ(config()->getKey(5), 'A');
    EXPECT_EQ(config()->getKey(3), WXK_NUMPAD9); // other bindings stay as they are

    keyDown('A');
    EXPECT_TRUE(waitMachineKey(5, true));
    keyUp('A');
    EXPECT_TRUE(waitMachineKey(5, false));
}

TEST(KeyHandling, OneHostKeyPressesAndReleasesEveryMachineKeyBoundToIt)
{
    config()->setKey(3, 'Q');
    config()->setKey(9, 'Q');
    focusCanvas();
    keyDown('Q');
    EXPECT_TRUE(waitMachineKey(3, true));
    EXPECT_TRUE(waitMachineKey(9, true));
    keyUp('Q');
    EXPECT_TRUE(waitMachineKey(3, false));
    EXPECT_TRUE(waitMachineKey(9, false));
}

// While CTRL is held no machine key is pressed, and releases are ignored too: a machine key
// held before CTRL stays pressed after its host key is let go.
TEST(KeyHandling, ControlHeldBlocksPressesAndReleases)
{
    config()->setKey(2, 'Q');
    focusCanvas();
    keyDown(WXK_NUMPAD7);
    ASSERT_TRUE(waitMachineKey(1, true));

    keyDown(WXK_CONTROL);
    keyUp(WXK_NUMPAD7);
    tapKey(WXK_NUMPAD4);
    tapKey('Q');
    testsupport::pumpEvents(100);
    EXPECT_TRUE(machineKey(1));
    EXPECT_FALSE(machineKey(4));
    EXPECT_FALSE(machineKey(2));
    keyUp(WXK_CONTROL);
    testsupport::pumpEvents(100);
    EXPECT_TRUE(machineKey(1));

    tapKey(WXK_NUMPAD7);
    EXPECT_TRUE(waitMachineKey(1, false));
}

} // namespace
