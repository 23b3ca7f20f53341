// Game controllers plugged in and pulled out while a program runs (SDL's virtual joysticks):
// the program goes on, a controller plugged back in drives its bound keys again, and a key
// held through a controller does not stay pressed once the controller is gone.
#include "FrameTestSupport.h"
#include "WxTestSupport.h"

#include "config/BrixoConfig.h"
#include "config/UserMessage.h"
#include "input/Joysticks.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace brixo;

namespace {

// One virtual controller with four axes, eight buttons and one hat, attached for the lifetime of
// the object. The destructor pulls it out, so a test that leaves early through a failed ASSERT
// leaves no controller behind for the next one.
class Stick {
public:
    Stick()
    {
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 4, 8, 1);
        if (index >= 0)
            handle = SDL_JoystickOpen(index);
    }
    ~Stick() { unplug(); }
    bool ok() const { return handle != nullptr; }
    // Axis 0 at -32768 is fully left, 0 is the centre. SDL applies the value at its next joystick
    // update, so the caller has to let events run before the move shows.
    void left(bool held) { SDL_JoystickSetVirtualAxis(handle, 0, held ? -32768 : 0); }
    // May run twice: the cleared handle and index make the destructor's call do nothing after an
    // explicit unplug.
    void unplug()
    {
        if (handle)
            SDL_JoystickClose(handle);
        if (index >= 0)
            SDL_JoystickDetachVirtual(index);
        handle = nullptr;
        index = -1;
    }

private:
    int index = -1;
    SDL_Joystick* handle = nullptr;
};

class ControllerHotplug : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::messages().setHandler([](const wxString&, const wxString&, long) { return int(wxOK); });
        BrixoConfig* config = &testsupport::settings();
        config->loadConfig("General");
        config->resetConfig();
        config->writeString("Keys/General/5", "JOY_0_LEFT");
        config->reloadConfig("General");
        ASSERT_TRUE(config->hasJoystick());
        frame = testsupport::createFrame();
        // A program that loops forever; its profile is made from "General".
        ASSERT_TRUE(frame->OpenRom(testsupport::writeRomFile({0x12, 0x00}, "loop.ch8")));
        testsupport::pumpEvents(50);
    }
    // Also runs when an ASSERT in SetUp failed; destroyFrame accepts the null frame of that case.
    // The message handler goes last, so it still answers while the window shuts down.
    void TearDown() override
    {
        testsupport::destroyFrame(frame);
        testsupport::messages().setHandler({});
    }
    // Without a machine the key counts as not pressed, so a wait for its release proves little
    // unless running() is checked too.
    bool key5()
    {
        return testsupport::readMachine(frame, [](const testsupport::MachineView* m) { return m && m->getKey(5); });
    }
    bool waitKey5(bool pressed)
    {
        return testsupport::waitUntil([&] { return key5() == pressed; }, 3000);
    }
    bool running() { return frame->hasWorker() && !frame->isClosing(); }

    BrixoFrame* frame = nullptr;
};

TEST_F(ControllerHotplug, UnpluggedAndPluggedBackWhileRunning)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "plugged in for the " << round + 1 << ". time");
        Stick stick;
        ASSERT_TRUE(stick.ok()) << SDL_GetError();
        // The program must have picked up the controller before the axis moves.
        ASSERT_TRUE(testsupport::waitUntil([] { return testsupport::joysticks().getJoy1() != nullptr; }, 3000));
        testsupport::pumpEvents(100);
        stick.left(true);
        EXPECT_TRUE(waitKey5(true));
        // Centred before the unplugging: this test is about coming back, the next one about a held
        // key.
        stick.left(false);
        stick.unplug(); // pulled out while running
        testsupport::pumpEvents(300);
        EXPECT_TRUE(running());
    }
}

TEST_F(ControllerHotplug, KeyHeldThroughAControllerIsReleasedWhenItIsPulledOut)
{
    Stick stick;
    ASSERT_TRUE(stick.ok()) << SDL_GetError();
    ASSERT_TRUE(testsupport::waitUntil([] { return testsupport::joysticks().getJoy1() != nullptr; }, 3000));
    testsupport::pumpEvents(100);
    stick.left(true);
    // An ASSERT, because a key that never went down would let the wait for its release pass at
    // once.
    ASSERT_TRUE(waitKey5(true));
    stick.unplug();
    EXPECT_TRUE(waitKey5(false)) << "machine key 5 stays pressed after its controller was pulled out";
    EXPECT_TRUE(running());
}

} // namespace
