// Game controllers driven through SDL's virtual joysticks.
#include "input/Joysticks.h"
#include "tests/support/VirtualGamePad.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <deque>

using namespace brixo;

namespace {

// The inputs of the first controller (pad 0).
Binding axis(int n, bool positive) { return Binding::padAxis(0, n, positive); }
Binding hat(int direction) { return Binding::padHat(0, direction); }
Binding button(int n) { return Binding::padButton(0, n); }

// One more than the four axes that give directions, so that a test can move axis 4 and see it
// ignored. The text expected of toString() repeats this number and kButtons.
constexpr int kAxes = 5;
constexpr int kButtons = 8;

// One virtual controller, with a handle of our own to move its sticks and buttons.
struct VirtualPad {
    // The device index at the time of attaching. SDL renumbers devices as others come and go, so
    // unplug looks the index up again instead of using this one.
    int index = -1;
    // Null once unplugged, which is how unplug knows that there is nothing left to do.
    SDL_Joystick* handle = nullptr;
};

// Gives each test its own run of SDL, with `js` as the object under test and `pads` as the
// hardware. A test changes a pad through its handle, calls poll() to let `js` take the resulting
// events, and then looks at the Joystick objects. Without the poll() the change is not seen.
class JoysticksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before SDL_Init, since SDL reads the driver names when a subsystem starts. The 1
        // replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
        // SDL queues joystick events only while this is enabled, and poll() works from the queue
        // alone.
        SDL_JoystickEventState(SDL_ENABLE);
        // The tests expect their virtual pads to be controllers 0 and 1; a real one would already
        // hold number 0. A skip here leaves out the test body, but TearDown still runs.
        if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "real controllers attached";
    }

    void TearDown() override
    {
        // The order matters: `js` lets go of its controllers first, then the virtual devices are
        // detached, and SDL_Quit comes last because the calls before it need SDL running.
        js.close();
        // A pad that the test itself unplugged is still in the list, but its null handle makes
        // this call do nothing.
        for (VirtualPad& pad : pads) unplug(pad);
        SDL_Quit();
    }

    // Attaches a virtual controller: by default one of kAxes axes, kButtons buttons and a hat,
    // else the device index that `attach` gives.
    VirtualPad& plugIn(int (*attach)() = nullptr)
    {
        VirtualPad pad;
        pad.index = attach ? attach() : SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kAxes, kButtons, 1);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot stand
        // in a function that returns a reference.
        EXPECT_GE(pad.index, 0) << SDL_GetError();
        // SDL counts the opens of a device, so this handle stays valid when `js` opens and closes
        // the same controller.
        pad.handle = SDL_JoystickOpen(pad.index);
        EXPECT_NE(pad.handle, nullptr) << SDL_GetError();
        // The deque keeps a copy, so the reference returned must be to that copy and not to the
        // local variable.
        pads.push_back(pad);
        return pads.back();
    }

    void unplug(VirtualPad& pad)
    {
        if (!pad.handle) return;
        // Found before the handle is closed, since the search reads the instance ID from it.
        const int index = deviceIndexOf(pad.handle);
        SDL_JoystickClose(pad.handle);
        pad.handle = nullptr;
        // An index of -1 means that SDL no longer lists the device, so there is nothing to detach.
        if (index >= 0) SDL_JoystickDetachVirtual(index);
    }

    static int deviceIndexOf(SDL_Joystick* handle)
    {
        // The instance ID stays with a device for as long as it is attached, whereas its index can
        // shift when another one is detached.
        const SDL_JoystickID id = SDL_JoystickInstanceID(handle);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
        return -1;
    }

    // Takes every pending SDL event through updateJoyState, one per call as the idle
    // handler does; returns the controller named by the last event that named one.
    Joystick* poll()
    {
        Joystick* last = nullptr;
        // Setting a virtual axis, hat or button only records the value; SDL turns it into an event
        // at its next joystick update, which pumping brings about.
        SDL_PumpEvents();
        // With no buffer given, SDL_PeepEvents counts the queued events and removes none. The loop
        // therefore ends only because updateJoyState takes events off the queue.
        while (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            // A null result leaves `last` as it was, so an event that names no controller does not
            // hide an earlier one that did.
            if (Joystick* j = js.updateJoyState()) last = j;
            SDL_PumpEvents();
        }
        return last;
    }

    // Constructed before SetUp starts SDL and destroyed after TearDown has ended it, hence the
    // explicit close() there.
    Joysticks js;
    std::deque<VirtualPad> pads; // a deque keeps references to its pads valid
};

// The steps run in order on one controller, and what a step expects can depend on the ones before
// it, so a row cannot be moved or removed on its own.
TEST_F(JoysticksTest, SticksAndHatsReportDirections)
{
    VirtualPad& pad = plugIn();
    // Takes the events of plugging in, through which `js` opens the controller.
    poll();
    ASSERT_NE(js.getJoy1(), nullptr);
    Joystick* j = js.getJoy1();

    enum Kind { AXIS, HAT };
    struct Step {
        Kind kind;
        int which; // axis or hat number
        int value;
        // `direction` is what is held now and is empty after letting go; `persistent` is the last
        // direction given and outlives the release.
        Binding direction;
        Binding persistent;
    };
    // The limit is inclusive: -8000 gives a direction and -7999 does not. A small move clears only
    // its own axis's direction, so axis 1 at 3000 leaves axis 0 pushed. A diagonal changes
    // nothing: after the centre it gives no direction, and after left it keeps left.
    const Step steps[] = {
        {AXIS, 0, -8000, axis(0, false), axis(0, false)},
        {AXIS, 0, -7999, Binding(), axis(0, false)}, // back in the dead zone: let go
        {AXIS, 0, -9000, axis(0, false), axis(0, false)},
        {AXIS, 0, 0, Binding(), axis(0, false)},     // back in the centre
        {AXIS, 0, 8000, axis(0, true), axis(0, true)},
        {AXIS, 1, 3000, axis(0, true), axis(0, true)}, // another axis's small move keeps it
        {AXIS, 1, 32767, axis(1, true), axis(1, true)},
        {AXIS, 2, -32768, axis(2, false), axis(2, false)},
        {AXIS, 3, 9000, axis(3, true), axis(3, true)},
        {AXIS, 4, -32768, axis(3, true), axis(3, true)}, // axis 4 is not used
        {HAT, 0, SDL_HAT_UP, hat(Binding::HatUp), hat(Binding::HatUp)},
        {HAT, 0, SDL_HAT_CENTERED, Binding(), hat(Binding::HatUp)},
        {HAT, 0, SDL_HAT_RIGHTUP, Binding(), hat(Binding::HatUp)}, // diagonals: nothing
        {HAT, 0, SDL_HAT_LEFT, hat(Binding::HatLeft), hat(Binding::HatLeft)},
        {HAT, 0, SDL_HAT_LEFTDOWN, hat(Binding::HatLeft), hat(Binding::HatLeft)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.kind == AXIS ? "axis " : "hat ") << s.which << " = " << s.value);
        if (s.kind == AXIS)
            SDL_JoystickSetVirtualAxis(pad.handle, s.which, static_cast<Sint16>(s.value));
        else
            SDL_JoystickSetVirtualHat(pad.handle, s.which, static_cast<Uint8>(s.value));
        poll();
        EXPECT_EQ(j->getDirection(), s.direction);
        EXPECT_EQ(j->getPersistantDirection(), s.persistent);
        if (s.kind == AXIS) {
            // Speaks of the last move alone, not of the direction still held: axis 1 at 3000 gives
            // false although axis 0 is still pushed to the positive side.
            EXPECT_EQ(j->lastMoveHadDirection(), s.which < 4 && std::abs(s.value) >= 8000);
        }
        if (!s.direction.isNone()) {
            EXPECT_TRUE(Joysticks::isActive(j, s.direction));
        }
    }
    EXPECT_TRUE(js.IsMoveEvent());
    EXPECT_EQ(js.lastInput(j, true), hat(Binding::HatLeft));
}

TEST_F(JoysticksTest, OneButtonIsCurrentAtATime)
{
    VirtualPad& pad = plugIn();
    poll();
    Joystick* j = js.getJoy1();
    ASSERT_NE(j, nullptr);

    SDL_JoystickSetVirtualButton(pad.handle, 3, SDL_PRESSED);
    // The press is the only event waiting, so the controller returned is the one it came from.
    EXPECT_EQ(poll(), j);
    EXPECT_TRUE(js.IsButtonEvent());
    EXPECT_TRUE(Joysticks::isActive(j, button(3)));
    EXPECT_EQ(js.lastInput(j, false), button(3));

    SDL_JoystickSetVirtualButton(pad.handle, 3, SDL_RELEASED);
    poll();
    EXPECT_FALSE(Joysticks::isActive(j, button(3)));
    EXPECT_EQ(j->getButton(), -1);
    EXPECT_EQ(j->getPersistantButton(), 3);
    // With true, lastInput gives the input even after its release; with false, only while it is
    // held.
    EXPECT_EQ(js.lastInput(j, true), button(3));
    EXPECT_EQ(js.lastInput(j, false), Binding());

    SDL_JoystickSetVirtualButton(pad.handle, 1, SDL_PRESSED);
    poll();
    // Button 1 has not been released here. The newer press takes its place, so button 1 stops
    // being active although it is still down.
    SDL_JoystickSetVirtualButton(pad.handle, 2, SDL_PRESSED);
    poll();
    EXPECT_FALSE(Joysticks::isActive(j, button(1)));
    EXPECT_TRUE(Joysticks::isActive(j, button(2)));
    EXPECT_EQ(j->getPersistantButton(), 2);
}

// A button beyond those a stored binding holds binds nothing, rather than another input.
TEST_F(JoysticksTest, ButtonBeyondTheStoredOnesGivesNoInput)
{
    VirtualPad& pad =
        plugIn([] { return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, Binding::MaxButton + 3, 0); });
    poll();
    Joystick* j = js.getJoy1();
    ASSERT_NE(j, nullptr);

    SDL_JoystickSetVirtualButton(pad.handle, Binding::MaxButton, SDL_PRESSED);
    EXPECT_EQ(poll(), j);
    EXPECT_EQ(js.lastInput(j, true), button(Binding::MaxButton));
    SDL_JoystickSetVirtualButton(pad.handle, Binding::MaxButton + 1, SDL_PRESSED);
    EXPECT_EQ(poll(), j);
    // The controller still reports the raw number; only its conversion to a binding comes out
    // empty, and button MaxButton from the step before is not given in its place.
    EXPECT_EQ(j->getButton(), Binding::MaxButton + 1);
    EXPECT_EQ(js.lastInput(j, true), Binding());
}

TEST_F(JoysticksTest, TwoControllersAnswerForTheirOwnEvents)
{
    VirtualPad& first = plugIn();
    VirtualPad& second = plugIn();
    poll();
    Joystick* j1 = js.getJoy1();
    Joystick* j2 = js.getJoy2();
    ASSERT_NE(j1, nullptr);
    ASSERT_NE(j2, nullptr);
    EXPECT_EQ(j1->getMyNum(), 0);
    EXPECT_EQ(j2->getMyNum(), 1);

    SDL_JoystickSetVirtualAxis(second.handle, 1, -20000);
    EXPECT_EQ(poll(), j2);
    // The first argument of the binding is the controller's number, so the same axis on the two
    // pads makes two different bindings.
    EXPECT_EQ(j2->getDirection(), Binding::padAxis(1, 1, false));
    EXPECT_EQ(j1->getDirection(), Binding());
    EXPECT_EQ(js.lastInput(j2, false), Binding::padAxis(1, 1, false));
    EXPECT_TRUE(Joysticks::isActive(j2, Binding::padAxis(1, 1, false)));
    EXPECT_FALSE(Joysticks::isActive(j1, Binding::padAxis(1, 1, false)));
    // Controller 0 has not moved its own axis 1 either, so the event was not credited to it under
    // its own number.
    EXPECT_FALSE(Joysticks::isActive(j1, axis(1, false)));

    SDL_JoystickSetVirtualAxis(first.handle, 0, 20000);
    EXPECT_EQ(poll(), j1);
    EXPECT_EQ(j1->getDirection(), axis(0, true));
    EXPECT_EQ(j2->getDirection(), Binding::padAxis(1, 1, false));

    // A button event of controller 1 leaves the button held on controller 0 held.
    SDL_JoystickSetVirtualButton(first.handle, 5, SDL_PRESSED);
    // Takes the press on its own, so that the next poll() can only return the controller of the
    // event after it.
    poll();
    EXPECT_TRUE(Joysticks::isActive(j1, button(5)));
    SDL_JoystickSetVirtualButton(second.handle, 0, SDL_PRESSED);
    EXPECT_EQ(poll(), j2);
    EXPECT_TRUE(Joysticks::isActive(j2, Binding::padButton(1, 0)));
    EXPECT_EQ(j1->getButton(), 5);
    EXPECT_TRUE(Joysticks::isActive(j1, button(5)));
}

TEST_F(JoysticksTest, ControllerPluggedInWhileRunningIsOpened)
{
    // Run with nothing attached, so the controller found later can only have come through its
    // plug-in event.
    js.initJoysticks();
    EXPECT_EQ(js.getJoy1(), nullptr);
    EXPECT_FALSE(Joysticks::HasJoysticks());

    plugIn();
    poll();
    ASSERT_NE(js.getJoy1(), nullptr);
    EXPECT_EQ(js.getJoy2(), nullptr);
    EXPECT_TRUE(Joysticks::HasJoy1());
    EXPECT_FALSE(Joysticks::HasJoy2());
    const wxString text = js.getJoy1()->toString();
    // The controller's name stands between the two parts checked and is left open.
    EXPECT_TRUE(text.StartsWith("Joystick 0: ")) << text;
    EXPECT_TRUE(text.EndsWith(" (8 buttons / 5 axes / 0 balls / 1 hats)")) << text;
}

TEST_F(JoysticksTest, ControllerPluggedBackInKeepsWorking)
{
    plugIn();
    poll();
    ASSERT_NE(js.getJoy1(), nullptr);

    unplug(pads.back());
    poll();
    EXPECT_EQ(js.getJoy1(), nullptr);
    EXPECT_TRUE(js.IsDeviceEvent());

    VirtualPad& again = plugIn();
    poll();
    // Fetched again after the replug, since getJoy1() was null in between and the earlier pointer
    // must not be used.
    Joystick* j = js.getJoy1();
    ASSERT_NE(j, nullptr);
    SDL_JoystickSetVirtualHat(again.handle, 0, SDL_HAT_DOWN);
    EXPECT_EQ(poll(), j);
    EXPECT_FALSE(js.IsDeviceEvent());
    EXPECT_EQ(j->getDirection(), hat(Binding::HatDown));
    SDL_JoystickSetVirtualButton(again.handle, 6, SDL_PRESSED);
    EXPECT_EQ(poll(), j);
    EXPECT_TRUE(Joysticks::isActive(j, button(6)));
}

// A pad that SDL maps onto the standard layout reports its D-pad, left stick, A and B as pad
// controls, and names the joystick input behind each one.
TEST_F(JoysticksTest, GameControllerReportsItsControlsAndTheirInputs)
{
    VirtualPad& pad = plugIn(testsupport::attachVirtualGamePad);
    poll();
    Joystick* j = js.getJoy1();
    ASSERT_NE(j, nullptr);
    ASSERT_TRUE(j->isGameController());

    EXPECT_EQ(j->inputOf(PadControl::A), button(testsupport::PadA));
    EXPECT_EQ(j->inputOf(PadControl::DPadUp), button(testsupport::PadDPadUp));
    EXPECT_EQ(j->inputOf(PadControl::DPadRight), button(testsupport::PadDPadRight));
    EXPECT_EQ(j->inputOf(PadControl::StickLeft), axis(0, false));
    // SDL's vertical axes grow downwards, so down is the positive side of axis 1.
    EXPECT_EQ(j->inputOf(PadControl::StickDown), axis(1, true));

    const struct {
        bool isButton;
        int which; // button, or axis
        int value;
        PadControl control;
        bool held;
    } steps[] = {
        {true, testsupport::PadA, 1, PadControl::A, true},
        {true, testsupport::PadA, 0, PadControl::A, false},
        {true, testsupport::PadDPadLeft, 1, PadControl::DPadLeft, true},
        {false, SDL_CONTROLLER_AXIS_LEFTX, -Joystick::DeadZone, PadControl::StickLeft, true},
        {false, SDL_CONTROLLER_AXIS_LEFTX, -Joystick::DeadZone + 1, PadControl::StickLeft, false}, // inside the dead zone
        {false, SDL_CONTROLLER_AXIS_LEFTY, 32767, PadControl::StickDown, true},
        {false, SDL_CONTROLLER_AXIS_LEFTY, 32767, PadControl::StickUp, false},
    };
    // The last two rows set the same axis value. The second causes no new event and checks that
    // pushing down does not also count as up.
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.isButton ? "button " : "axis ") << s.which << " = " << s.value);
        if (s.isButton)
            SDL_JoystickSetVirtualButton(pad.handle, s.which, static_cast<Uint8>(s.value));
        else
            SDL_JoystickSetVirtualAxis(pad.handle, s.which, static_cast<Sint16>(s.value));
        poll();
        EXPECT_EQ(j->isControlHeld(s.control), s.held);
    }
    EXPECT_TRUE(j->isControlHeld(PadControl::DPadLeft)) << "held through the other controls' events";

    // Pulled out, the controller is closed.
    unplug(pads.back());
    poll();
    EXPECT_TRUE(js.IsDeviceEvent());
    EXPECT_EQ(js.getJoy1(), nullptr);
}

// A controller that could not be opened still takes the events addressed to its number.
TEST(JoystickTest, ControllerNotOpenedTakesEventsOfItsNumber)
{
    // Uses plain TEST without the fixture: SDL is not started, and the events are built by hand
    // and passed in directly.
    Joystick j(1);
    EXPECT_EQ(j.toString(), "Joystick 1 not detected");

    SDL_Event event{};
    event.type = SDL_JOYHATMOTION;
    event.jhat.which = 0;
    event.jhat.value = SDL_HAT_UP;
    j.updateDirections(event);
    EXPECT_EQ(j.getDirection(), Binding());
    event.jhat.which = 1;
    j.updateDirections(event);
    EXPECT_EQ(j.getDirection(), Binding::padHat(1, Binding::HatUp));

    // SDL_Event is a union, so it is started afresh to keep the hat's values out of the button's
    // fields.
    event = SDL_Event{};
    event.type = SDL_JOYBUTTONDOWN;
    event.jbutton.which = 1;
    event.jbutton.button = 4;
    j.updateButton(event);
    EXPECT_EQ(j.getButton(), 4);
    event.jbutton.which = 0; // another controller's button changes nothing here
    event.jbutton.button = 7;
    j.updateButton(event);
    EXPECT_EQ(j.getButton(), 4);
    EXPECT_EQ(j.getPersistantButton(), 4);
}

} // namespace
