// Controllers on a machine without a sound device: this process runs with a sound driver that
// does not exist (see CMakeLists.txt), and the bound keys still follow the stick.
#include "InputTestSupport.h"

#include "config/BrixoConfig.h"
#include "input/Joysticks.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace inputtest;

namespace {

TEST(ControllerWithoutSound, BoundKeysFollowTheStick)
{
    ASSERT_FALSE(mainFrame()->getSoundOutput().isOpen());
    ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    BrixoConfig* config = BrixoConfig::getInstance();
    config->writeString("Keys/General/4", "JOY_0_LEFT");
    config->writeString("Keys/General/8", "JOY_0_BTN_2");
    config->reloadConfig("General");
    VirtualJoystick stick;
    ASSERT_TRUE(stick.ok());
    ASSERT_TRUE(testsupport::waitUntil([] { return Joysticks::getInstance()->getJoy1() != nullptr; }));
    testsupport::pumpEvents(100);

    stick.setAxis(0, -32768);
    EXPECT_TRUE(waitMachineKey(4, true));
    stick.setAxis(0, 0);
    EXPECT_TRUE(waitMachineKey(4, false));
    stick.setButton(2, true);
    EXPECT_TRUE(waitMachineKey(8, true));
    stick.setButton(2, false);
    EXPECT_TRUE(waitMachineKey(8, false));
}

} // namespace
