#pragma once
// The debugger's control of a machine: breakpoints, watched addresses, the conditions it stops
// on, and the run modes (running, stopped, stepping over a call, running to an address).
//
// It holds no lock of its own: its owner serialises every call with the machine's execution
// (the emulation session calls it under the machine lock).
#include <cstdint>
#include <string>
#include <vector>

#include "core/Chip8.h"

namespace brixo {

enum class StopReason {
    None,          // running
    Break,         // the user asked
    Step,          // one instruction done
    StepOver,      // back from the call stepped over
    RunToCursor,   // the address run to is reached
    Breakpoint,    // a breakpoint's address is reached
    MemoryFault,   // an instruction read or wrote outside memory
    UnknownOpcode, // an instruction is unknown
    StackOverflow, // a call with the stack full
    StackUnderflow,// a return with the stack empty
    Watch,         // a watched byte changed
};

// A condition the debugger may stop on, besides the addresses.
enum class BreakCondition { MemoryFault, UnknownOpcode, Stack, Watch };

struct StopInfo {
    StopReason reason = StopReason::None;
    uint32_t address = 0;      // the instruction at which, or after which, it stopped
    uint32_t watchAddress = 0; // StopReason::Watch: the byte, its value before and after
    uint8_t oldValue = 0;
    uint8_t newValue = 0;
};

// "Running", or why it stopped, e.g. "Stopped: breakpoint at 0x0206".
std::string describeStop(const StopInfo& stop);

class Debugger {
public:
    Debugger();

    bool isStopped() const { return stop.reason != StopReason::None; }
    const StopInfo& stopInfo() const { return stop; }
    // Changes whenever the debugger stops or resumes.
    uint64_t getStopSerial() const { return stopSerial; }

    // --- commands
    void breakNow(const Chip8& machine); // stops before the next instruction
    void resume();                       // runs on, past a breakpoint at the current address
    // Runs one instruction now (giving a machine that waits for its 60 Hz tick that tick first)
    // and stops after it.
    void step(Chip8& machine, double instructionTimeMs = 0.0);
    // At a call: runs until the call has returned (or a breakpoint or condition stops it first);
    // elsewhere as step(). True when it left the machine running.
    bool stepOver(Chip8& machine, double instructionTimeMs = 0.0);
    void runTo(uint32_t address); // runs until the instruction at `address` is next

    // --- breakpoints and conditions
    void toggleBreakpoint(uint32_t address);
    void setBreakpoint(uint32_t address, bool on);
    bool hasBreakpoint(uint32_t address) const { return address < breakpoints.size() && breakpoints[address] != 0; }
    std::vector<uint32_t> getBreakpoints() const;
    void setBreakOn(BreakCondition condition, bool on);
    bool breaksOn(BreakCondition condition) const;
    // Watched bytes: a change of one stops the debugger (with BreakCondition::Watch on).
    void addWatch(Chip8& machine, uint32_t address);
    void removeWatch(uint32_t address);
    std::vector<uint32_t> getWatches() const;
    // The machine was changed from outside its program (a new program, an edit): the watches
    // take its bytes as they are now, and conditions met before are forgotten.
    void rebase(Chip8& machine);

    // --- running: one instruction of a run, unless the debugger is stopped or stops before it
    // (at a breakpoint, the cursor, the return of a call stepped over). True when it was executed;
    // the debugger may have stopped after it on a condition.
    // Kept inline and short: with nothing to stop on it is all the cost a running debugger adds.
    bool runStep(Chip8& machine, double instructionTimeMs)
    {
        if (isStopped())
            return false;
        const uint32_t pc = machine.getPC();
        if (!leaving && (mode != Mode::Run || hasBreakpoint(pc)) && stopsBefore(machine, pc))
            return false;
        leaving = false;
        machine.execute(instructionTimeMs);
        if (machine.hasFaults() || !watches.empty())
            checkAfter(machine, pc);
        return true;
    }

private:
    enum class Mode { Run, StepOver, RunTo };
    struct Watch {
        uint32_t address;
        uint8_t value;
    };

    void stopAt(StopReason reason, uint32_t address);
    void startRunning(Mode mode);
    // Whether the instruction at `pc` is where the run stops (stopping there if so).
    bool stopsBefore(const Chip8& machine, uint32_t pc);
    // Stops on a condition met by the instruction at `pc` just executed.
    void checkAfter(Chip8& machine, uint32_t pc);

    StopInfo stop;
    uint64_t stopSerial = 0;
    Mode mode = Mode::Run;
    bool leaving = false;   // the next instruction runs even on a breakpoint (resuming from it)
    uint32_t target = 0;     // Mode::RunTo: the address; Mode::StepOver: the return address
    unsigned targetDepth = 0; // Mode::StepOver: the stack depth at the call
    std::vector<uint8_t> breakpoints; // by address: 1 where one is set
    std::vector<Watch> watches;
    bool onMemoryFault = true;
    bool onUnknownOpcode = true;
    bool onStack = true;
    bool onWatch = true;
};

} // namespace brixo
