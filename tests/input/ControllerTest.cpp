// Machine keys bound to controller inputs follow the controller, through the presentation timer.
#include "InputTestSupport.h"

#include "config/BrixoConfig.h"
#include "input/Joysticks.h"

#include <gtest/gtest.h>

using namespace brixo;

using namespace inputtest;

namespace {

TEST(ControllerStep, BoundKeysFollowTheStick)
{
    BrixoConfig* config = &static_cast<BrixoApp*>(wxTheApp)->getConfig();
    config->writeString("Keys/General/4", "JOY_0_LEFT");
    config->writeString("Keys/General/6", "JOY_0_RIGHT");
    config->writeString("Keys/General/8", "JOY_0_BTN_2");
    config->reloadConfig("General");
    ASSERT_TRUE(config->hasJoystick());

    VirtualJoystick stick;
    ASSERT_TRUE(stick.ok());
    ASSERT_TRUE(testsupport::waitUntil([] { return static_cast<BrixoApp*>(wxTheApp)->getJoysticks().getJoy1() != nullptr; }));
    testsupport::pumpEvents(100);

    stick.setAxis(0, -32768);
    EXPECT_TRUE(waitMachineKey(4, true));
    EXPECT_FALSE(machineKey(6));

    // Back in the dead zone the direction is let go.
    stick.setAxis(0, 0);
    EXPECT_TRUE(waitMachineKey(4, false));
    stick.setAxis(0, -32768);
    EXPECT_TRUE(waitMachineKey(4, true));
    stick.setAxis(0, 4000);
    EXPECT_TRUE(waitMachineKey(4, false));

    stick.setAxis(0, 32767);
    EXPECT_TRUE(waitMachineKey(6, true));
    EXPECT_FALSE(machineKey(4));

    stick.setButton(2, true);
    EXPECT_TRUE(waitMachineKey(8, true));
    stick.setButton(2, false);
    EXPECT_TRUE(waitMachineKey(8, false));

    // While paused the controllers are not polled.
    mainFrame()->SetPause(true);
    stick.setAxis(0, -32768);
    testsupport::pumpEvents(150);
    EXPECT_FALSE(machineKey(4));
    mainFrame()->SetPause(false);
    EXPECT_TRUE(waitMachineKey(4, true));
}

// Each controller's events tell about its own keys: small movements and buttons of the second
// controller leave what the first one holds pressed.
TEST(ControllerStep, EachControllerReleasesOnlyItsOwnKeys)
{
    BrixoConfig* config = &static_cast<BrixoApp*>(wxTheApp)->getConfig();
    config->writeString("Keys/General/4", "JOY_0_LEFT");
    config->writeString("Keys/General/8", "JOY_0_BTN_2");
    config->writeString("Keys/General/6", "JOY_1_RIGHT");
    config->writeString("Keys/General/Alt9", "JOY_1_BTN_1"); // a second binding follows its controller too
    config->reloadConfig("General");

    VirtualJoystick first;
    VirtualJoystick second;
    ASSERT_TRUE(first.ok() && second.ok());
    ASSERT_TRUE(testsupport::waitUntil([] { return static_cast<BrixoApp*>(wxTheApp)->getJoysticks().getJoy2() != nullptr; }));
    testsupport::pumpEvents(100);

    first.setAxis(0, -32768);
    first.setButton(2, true);
    ASSERT_TRUE(waitMachineKey(4, true));
    ASSERT_TRUE(waitMachineKey(8, true));

    second.setAxis(0, 2000);
    second.setAxis(1, -3000);
    second.setButton(1, true);
    EXPECT_TRUE(waitMachineKey(9, true));
    second.setButton(1, false);
    EXPECT_TRUE(waitMachineKey(9, false));
    second.setAxis(0, 32767);
    EXPECT_TRUE(waitMachineKey(6, true));
    EXPECT_TRUE(machineKey(4));
    EXPECT_TRUE(machineKey(8));

    first.setButton(2, false);
    EXPECT_TRUE(waitMachineKey(8, false));
    EXPECT_TRUE(machineKey(4));
    EXPECT_TRUE(machineKey(6));
}

} // namespace
