#pragma once
// Helpers for tests that run the real main window in-process (under an X server, with the
// toolkit started by brixo_wx_test_main).
#include "app/BrixoFrame.h"
#include "config/BrixoConfig.h"
#include "config/UserMessage.h"
#include "input/Joysticks.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace brixo;

namespace testsupport {

// SDL for the windows of this test process, with the controllers started, as the application
// object holds it for the program's window.
SdlSubsystems& sdl();

// What the test's windows work with, made once for the test process as the application object
// makes them once for the program: the settings, the controllers, the message sink.
BrixoConfig& settings();
Joysticks& joysticks();
UserMessages& messages();

// Creates the main window, shows it, makes it the top window and dispatches events until it
// is on screen. ROMs are looked up in `database` (null: the built-in one).
BrixoFrame* createFrame(const ProgramDatabase* database = nullptr);

// Runs the shutdown sequence (unless it already ran) and dispatches events until the toolkit
// has deleted the window. Sets `frame` to null.
void destroyFrame(BrixoFrame*& frame);

// Writes `bytes` to a new file `name` in a fresh temporary folder; returns its full path.
std::string writeRomFile(const std::vector<uint8_t>& bytes, const std::string& name = "test.ch8");

// Sends the menu command `id` to the window, as a selection of that item would.
void sendMenuCommand(BrixoFrame* frame, long id);

// Whether the menu item `id` carries its check or radio mark; its label.
bool isMenuChecked(BrixoFrame* frame, long id);
std::string menuLabel(BrixoFrame* frame, long id);

// The text of a status bar field, in UTF-8.
std::string statusText(BrixoFrame* frame, int field);

// What a test reads of the machine, copied out of the session's snapshot in one go.
class MachineView {
public:
    explicit MachineView(EmulationSession& session) : loadedNow(session.hasProgram())
    {
        session.debugSnapshot(state, 0, 0x1000);
    }
    bool loaded() const { return loadedNow; }
    uint8_t getV(unsigned n) const { return state.v[n & 0xF]; }
    uint32_t getPC() const { return state.pc; }
    bool getKey(unsigned n) const { return state.keys[n & 0xF]; }
    uint32_t getMemorySize() const { return state.memorySize; }
    uint8_t readMemB(uint32_t address) const { return address < state.memory.size() ? state.memory[address] : 0; }
    Chip8Types getType() const { return state.type; }
    uint8_t timerSound() const { return state.soundTimer; }
    unsigned getFrequencyMultiplicator() const { return state.multiplicator; }
    unsigned getPlaneMask() const { return state.planeMask; }
    const DebugSnapshot& snapshot() const { return state; }

private:
    bool loadedNow;
    DebugSnapshot state;
};

// Calls `read(view)` with what the machine holds now; the view is null without a machine.
template <typename Read>
auto readMachine(BrixoFrame* frame, Read read)
{
    EmulationSession& session = frame->getSession();
    if (!session.hasMachine())
        return read(static_cast<const MachineView*>(nullptr));
    const MachineView view(session);
    return read(&view);
}

// The program counter of the machine, or 0 without one.
uint32_t machinePC(BrixoFrame* frame);

} // namespace testsupport
