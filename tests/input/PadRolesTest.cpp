// A known program's key roles on a game controller: the D-pad, the left stick, A and B press the
// machine keys the database gives the roles, unless the user bound those inputs. The pads are
// SDL virtual game controllers with a standard mapping; the window looks ROMs up in a small
// database of the test's own.
#include "FrameTestSupport.h"
#include "WxTestSupport.h"

#include "config/BrixoConfig.h"
#include "core/ProgramDatabase.h"
#include "input/Joysticks.h"
#include "tests/support/VirtualGamePad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace brixo;

namespace {

// A standard pad, attached for the test's lifetime.
class VirtualPad {
public:
    enum Button {
        A = testsupport::PadA,
        B = testsupport::PadB,
        DPadUp = testsupport::PadDPadUp,
        DPadDown = testsupport::PadDPadDown,
        DPadLeft = testsupport::PadDPadLeft,
        DPadRight = testsupport::PadDPadRight
    };

    VirtualPad()
    {
        index = testsupport::attachVirtualGamePad();
        if (index >= 0)
            handle = SDL_JoystickOpen(index);
        if (!handle)
            ADD_FAILURE() << "no virtual pad: " << SDL_GetError();
    }
    ~VirtualPad()
    {
        if (handle)
            SDL_JoystickClose(handle);
        if (index >= 0)
            SDL_JoystickDetachVirtual(index);
    }
    void button(Button b, bool down) { SDL_JoystickSetVirtualButton(handle, b, down ? SDL_PRESSED : SDL_RELEASED); }
    void stick(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(handle, axis, value); }

private:
    int index = -1;
    SDL_Joystick* handle = nullptr;
};

// Machine keys of the roles of the known program.
constexpr unsigned kUp = 5, kDown = 8, kLeft = 7, kRight = 9, kA = 6, kB = 4;

std::vector<uint8_t> keyedRom() { return {0x60, 0x01, 0x12, 0x02}; }
std::vector<uint8_t> plainRom() { return {0x60, 0x02, 0x12, 0x02}; }

class PadRoles : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::messages().setHandler([](const wxString&, const wxString&, long) { return int(wxOK); });
        config = &testsupport::settings();
        config->loadConfig("General");
        config->resetConfig();
        const std::string keyed = sha1Hex(keyedRom().data(), keyedRom().size());
        const std::string programs = R"([{"title": "Keyed", "roms": {")" + keyed +
                                     R"(": {"platforms": ["modernChip8"], "keys": {"up": 5, "down": 8, "left": 7,
                                     "right": 9, "a": 6, "b": 4}}}}])";
        std::string error;
        ASSERT_TRUE(db.parse(programs, "{\"" + keyed + "\": 0}", error)) << error;
        frame = testsupport::createFrame(&db);
    }
    void TearDown() override
    {
        testsupport::destroyFrame(frame);
        config->resetConfig();
        config->saveConfig("General");
        testsupport::messages().setHandler({});
    }

    void open(const std::vector<uint8_t>& rom, const char* name)
    {
        ASSERT_TRUE(frame->OpenRom(testsupport::writeRomFile(rom, name)));
        testsupport::pumpEvents(50);
    }
    // The first controller is open as a game controller.
    static bool padReady()
    {
        const Joystick* j = testsupport::joysticks().getJoy1();
        return j && j->isGameController();
    }
    bool key(unsigned k)
    {
        return testsupport::readMachine(frame, [k](const testsupport::MachineView* m) { return m && m->getKey(k); });
    }
    bool waitKey(unsigned k, bool pressed) { return testsupport::waitUntil([&] { return key(k) == pressed; }, 3000); }
    // Binds machine key `k` to a pad input in the profile in use, as the keypad dialog does.
    void bind(unsigned char k, const Binding& input)
    {
        config->setKey(k, input);
        config->saveConfig("General");
        open(keyedRom(), "keyed.ch8"); // its profile is made from "General"
    }

    BrixoConfig* config = nullptr;
    ProgramDatabase db;
    BrixoFrame* frame = nullptr;
};

TEST_F(PadRoles, DPadStickAndButtonsPressTheRolesKeys)
{
    open(keyedRom(), "keyed.ch8");
    VirtualPad pad;
    ASSERT_TRUE(testsupport::waitUntil(padReady, 3000));

    struct Press {
        const char* name;
        std::function<void(bool)> hold;
        unsigned key;
    };
    const Press presses[] = {
        {"D-pad up", [&](bool on) { pad.button(VirtualPad::DPadUp, on); }, kUp},
        {"D-pad down", [&](bool on) { pad.button(VirtualPad::DPadDown, on); }, kDown},
        {"D-pad left", [&](bool on) { pad.button(VirtualPad::DPadLeft, on); }, kLeft},
        {"D-pad right", [&](bool on) { pad.button(VirtualPad::DPadRight, on); }, kRight},
        {"stick up", [&](bool on) { pad.stick(SDL_CONTROLLER_AXIS_LEFTY, on ? -32768 : 0); }, kUp},
        {"stick down", [&](bool on) { pad.stick(SDL_CONTROLLER_AXIS_LEFTY, on ? 32767 : 0); }, kDown},
        {"stick left", [&](bool on) { pad.stick(SDL_CONTROLLER_AXIS_LEFTX, on ? -20000 : 0); }, kLeft},
        {"stick right", [&](bool on) { pad.stick(SDL_CONTROLLER_AXIS_LEFTX, on ? 9000 : 0); }, kRight},
        {"A", [&](bool on) { pad.button(VirtualPad::A, on); }, kA},
        {"B", [&](bool on) { pad.button(VirtualPad::B, on); }, kB},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        p.hold(true);
        EXPECT_TRUE(waitKey(p.key, true));
        for (unsigned k = 0; k < 16; ++k)
            EXPECT_EQ(key(k), k == p.key) << "machine key " << k;
        p.hold(false);
        EXPECT_TRUE(waitKey(p.key, false));
    }

    // Inside the dead zone the stick presses nothing: B, moved after it, arrives alone.
    pad.stick(SDL_CONTROLLER_AXIS_LEFTX, 7000);
    pad.button(VirtualPad::B, true);
    ASSERT_TRUE(waitKey(kB, true));
    EXPECT_FALSE(key(kRight));
    pad.button(VirtualPad::B, false);
    pad.stick(SDL_CONTROLLER_AXIS_LEFTX, 0);

    // The D-pad and the stick both hold "up": the key stays down until both let go.
    pad.button(VirtualPad::DPadUp, true);
    pad.stick(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    ASSERT_TRUE(waitKey(kUp, true));
    pad.button(VirtualPad::DPadUp, false);
    pad.button(VirtualPad::B, true);
    ASSERT_TRUE(waitKey(kB, true));
    EXPECT_TRUE(key(kUp));
    pad.stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_TRUE(waitKey(kUp, false));
}

// The user's own binding of a pad input takes it: A presses the user's machine key, not the
// role's; the inputs the user left free keep their roles.
TEST_F(PadRoles, UserBindingOfAPadInputWins)
{
    bind(0xC, Binding::padButton(0, VirtualPad::A));
    VirtualPad pad;
    ASSERT_TRUE(testsupport::waitUntil(padReady, 3000));

    pad.button(VirtualPad::A, true);
    EXPECT_TRUE(waitKey(0xC, true));
    pad.button(VirtualPad::B, true);
    EXPECT_TRUE(waitKey(kB, true));
    EXPECT_FALSE(key(kA));
    pad.button(VirtualPad::A, false);
    EXPECT_TRUE(waitKey(0xC, false));
    pad.button(VirtualPad::B, false);
    EXPECT_TRUE(waitKey(kB, false));
}

// A ROM the database gives no roles: the pad's controls press nothing; a binding of the
// user's still works.
TEST_F(PadRoles, NoRolesNoKeys)
{
    config->setKey(0xA, Binding::padButton(0, VirtualPad::DPadDown));
    config->saveConfig("General");
    open(plainRom(), "plain.ch8");
    VirtualPad pad;
    ASSERT_TRUE(testsupport::waitUntil(padReady, 3000));

    pad.button(VirtualPad::A, true);
    pad.stick(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    pad.button(VirtualPad::DPadDown, true);
    ASSERT_TRUE(waitKey(0xA, true));
    for (unsigned k : {kA, kUp, kDown})
        EXPECT_FALSE(key(k)) << "machine key " << k;
}

// A pad plugged in while the program runs, with no controller bound anywhere, takes the roles.
TEST_F(PadRoles, PadPluggedInWhileRunningTakesTheRoles)
{
    open(keyedRom(), "keyed.ch8");
    ASSERT_FALSE(config->hasJoystick());
    testsupport::pumpEvents(100);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "plugged in for the " << round + 1 << ". time");
        VirtualPad pad;
        ASSERT_TRUE(testsupport::waitUntil(padReady, 3000));
        pad.button(VirtualPad::A, true);
        EXPECT_TRUE(waitKey(kA, true));
        // Pulled out while held: the role's key is let go.
    }
    EXPECT_TRUE(waitKey(kA, false));
}

} // namespace
