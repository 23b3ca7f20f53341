// SDL's audio and joysticks start and stop apart: nothing runs until asked for, a sound
// driver that fails leaves the controllers running, and stopping one leaves the other.
#include "platform/SdlSubsystems.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace brixo;

TEST(SdlSubsystems, AudioAndJoysticksStartAndStopApart)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        SdlSubsystems sdl;
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO | SDL_INIT_JOYSTICK), 0u); // nothing on construction

        ASSERT_TRUE(sdl.startJoysticks());
        EXPECT_FALSE(sdl.startAudio());
        EXPECT_NE(sdl.error().find("no-such-driver"), std::string::npos) << sdl.error();
        EXPECT_FALSE(sdl.audioStarted());
        EXPECT_TRUE(sdl.joysticksStarted());
        EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);

        // Started twice, stopped once: each start counts once, as the owner holds one of each.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(sdl.startAudio());
        ASSERT_TRUE(sdl.startAudio());
        sdl.stopJoysticks();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
        EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        ASSERT_TRUE(sdl.startJoysticks());
        sdl.stopAudio();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
        ASSERT_TRUE(sdl.startAudio());
    }
    // The owner gone, SDL is down.
    EXPECT_EQ(SDL_WasInit(0), 0u);
}
