// The controller tests run a second time on a machine whose SDL finds no sound driver (see
// CMakeLists.txt). This one shows that the run really has no sound, and its controllers.
#include "InputTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace brixo;

using namespace inputtest;

TEST(ControllerWithoutSound, TheSoundIsMissingAndTheControllersRun)
{
    EXPECT_FALSE(mainFrame()->getSoundOutput().isOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
}
