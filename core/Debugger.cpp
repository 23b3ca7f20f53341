/*
 * Decides around each instruction whether a machine may run on. A command picks a mode and perhaps
 * a target, and startRunning clears the stop. The header's runStep then asks stopsBefore ahead of
 * an instruction and checkAfter behind it. Both record a stop through stopAt, and the machine is
 * held until the next command. A single step executes directly, so breakpoints don't hold it back.
 */
#include "core/Debugger.h"

#include "core/Chip8.h"
#include "core/Disassembler.h"

#include <algorithm>
#include <cstdio>

namespace brixo {

namespace {

std::string hexAddress(uint32_t address)
{
    char buffer[16];
    // Pads to four digits but never cuts: 0x206 gives 0x0206, and a larger address keeps all its
    // digits.
    std::snprintf(buffer, sizeof buffer, "0x%04X", unsigned(address));
    return buffer;
}

} // namespace

std::string describeStop(const StopInfo& s)
{
    const std::string at = hexAddress(s.address);
    switch (s.reason) {
    case StopReason::None: return "Running";
    case StopReason::Break: return "Stopped: break at " + at;
    case StopReason::Step: return "Stopped: step to " + at;
    case StopReason::StepOver: return "Stopped: stepped over the call, at " + at;
    case StopReason::RunToCursor: return "Stopped: reached the cursor at " + at;
    case StopReason::Breakpoint: return "Stopped: breakpoint at " + at;
    case StopReason::MemoryFault: return "Stopped: memory fault by the instruction at " + at;
    case StopReason::UnknownOpcode: return "Stopped: unknown opcode at " + at;
    case StopReason::StackOverflow: return "Stopped: stack overflow by the call at " + at;
    case StopReason::StackUnderflow: return "Stopped: return with an empty stack at " + at;
    case StopReason::Watch: {
        // Two full 32-bit addresses make a text of 72 characters, which fits.
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "Stopped: watched byte %s changed from 0x%02X to 0x%02X at %s",
                      hexAddress(s.watchAddress).c_str(), s.oldValue, s.newValue, at.c_str());
        return buffer;
    }
    }
    return "Stopped";
}

Debugger::Debugger() = default;

void Debugger::stopAt(StopReason reason, uint32_t address)
{
    // Starting from an empty record drops the watch details of an earlier stop, so checkAfter must
    // fill them in after this call.
    stop = StopInfo();
    stop.reason = reason;
    stop.address = address;
    ++stopSerial;
}

void Debugger::startRunning(Mode m)
{
    mode = m;
    if (isStopped()) {
        stop = StopInfo();
        ++stopSerial;
    }
    // Lets the first instruction run unchecked. Without it, a resume from a breakpoint would stop
    // there again at once, and a run to the current address would end before it began.
    leaving = true;
}

void Debugger::breakNow(const Chip8& machine)
{
    // A machine already stopped keeps its first reason and address.
    if (!isStopped())
        stopAt(StopReason::Break, machine.getPC());
}

void Debugger::resume()
{
    startRunning(Mode::Run);
}

void Debugger::runTo(uint32_t address)
{
    target = address;
    startRunning(Mode::RunTo);
}

void Debugger::step(Chip8& machine, double instructionTimeMs)
{
    if (machine.waitingForTick())
        machine.tickTimers();
    // The serial isn't raised here, because checkAfter or the fallback below always ends in
    // stopAt, which raises it.
    stop = StopInfo(); // a condition met by this instruction is its stop reason
    const uint32_t pc = machine.getPC();
    leaving = false;
    machine.execute(instructionTimeMs);
    checkAfter(machine, pc);
    if (!isStopped())
        stopAt(StopReason::Step, machine.getPC());
}

bool Debugger::stepOver(Chip8& machine, double instructionTimeMs)
{
    const uint32_t pc = machine.getPC();
    // An opcode takes two bytes, so both must lie in memory before it is read.
    const bool inside = pc + 1 < machine.getMemorySize();
    if (!inside || !disassemble(machine.readMemS(pc), 0).isCall) {
        step(machine, instructionTimeMs);
        return false;
    }
    target = pc + 2;
    // Taken before the call pushes its return address. With depth 3 here, a recursive call may
    // reach the target at depth 4 or more, and stopsBefore lets it pass until the depth is back to
    // 3.
    targetDepth = machine.getStackDepth();
    startRunning(Mode::StepOver);
    return true;
}

void Debugger::toggleBreakpoint(uint32_t address)
{
    setBreakpoint(address, !hasBreakpoint(address));
}

void Debugger::setBreakpoint(uint32_t address, bool on)
{
    // The table grows only to set a breakpoint: 0x206 needs 0x207 entries. Clearing one past the
    // end changes nothing.
    if (on && address >= breakpoints.size())
        breakpoints.resize(size_t(address) + 1, 0);
    if (address < breakpoints.size())
        breakpoints[address] = on ? 1 : 0;
}

std::vector<uint32_t> Debugger::getBreakpoints() const
{
    std::vector<uint32_t> list;
    for (uint32_t a = 0; a < breakpoints.size(); ++a)
        if (breakpoints[a])
            list.push_back(a);
    return list;
}

void Debugger::setBreakOn(BreakCondition condition, bool on)
{
    switch (condition) {
    case BreakCondition::MemoryFault: onMemoryFault = on; break;
    case BreakCondition::UnknownOpcode: onUnknownOpcode = on; break;
    case BreakCondition::Stack: onStack = on; break;
    case BreakCondition::Watch: onWatch = on; break;
    }
}

bool Debugger::breaksOn(BreakCondition condition) const
{
    switch (condition) {
    case BreakCondition::MemoryFault: return onMemoryFault;
    case BreakCondition::UnknownOpcode: return onUnknownOpcode;
    case BreakCondition::Stack: return onStack;
    case BreakCondition::Watch: return onWatch;
    }
    return false;
}

void Debugger::addWatch(Chip8& machine, uint32_t address)
{
    // Keeps one entry per address; adding it again takes a fresh value and moves it to the end.
    removeWatch(address);
    const uint8_t value = address < machine.getMemorySize() ? machine.readMemB(address) : 0;
    watches.push_back(Watch{address, value});
}

void Debugger::removeWatch(uint32_t address)
{
    watches.erase(std::remove_if(watches.begin(), watches.end(), [&](const Watch& w) { return w.address == address; }),
                  watches.end());
}

std::vector<uint32_t> Debugger::getWatches() const
{
    std::vector<uint32_t> list;
    for (const Watch& w : watches)
        list.push_back(w.address);
    return list;
}

void Debugger::rebase(Chip8& machine)
{
    machine.takeFaults();
    // Without new values, the next checkAfter would blame an outside edit on the program.
    for (Watch& w : watches)
        w.value = w.address < machine.getMemorySize() ? machine.readMemB(w.address) : 0;
}

void Debugger::checkAfter(Chip8& machine, uint32_t pc)
{
    // One instruction can raise several faults, but only the first enabled one in this order is
    // reported, and it returns before the watches are compared. Faults whose condition is off fall
    // through to them.
    if (const unsigned faults = machine.takeFaults()) {
        if (onUnknownOpcode && (faults & Chip8::FAULT_OPCODE))
            return stopAt(StopReason::UnknownOpcode, pc);
        if (onStack && (faults & Chip8::FAULT_STACK_OVERFLOW))
            return stopAt(StopReason::StackOverflow, pc);
        if (onStack && (faults & Chip8::FAULT_STACK_UNDERFLOW))
            return stopAt(StopReason::StackUnderflow, pc);
        if (onMemoryFault && (faults & Chip8::FAULT_MEMORY))
            return stopAt(StopReason::MemoryFault, pc);
    }
    const uint32_t size = machine.getMemorySize();
    for (Watch& w : watches) {
        const uint8_t now = w.address < size ? machine.readMemB(w.address) : 0;
        if (now == w.value)
            continue;
        const uint8_t old = w.value;
        // Stored even when no stop follows, so a change made while the condition is off isn't
        // reported later.
        w.value = now;
        // If one instruction changes several watched bytes, the first in the list is reported.
        if (onWatch && !isStopped()) {
            stopAt(StopReason::Watch, pc);
            stop.watchAddress = w.address;
            stop.oldValue = old;
            stop.newValue = now;
        }
    }
}

bool Debugger::stopsBefore(const Chip8& machine, uint32_t pc)
{
    // A breakpoint comes first, so it also ends a run to an address or over a call.
    if (hasBreakpoint(pc))
        stopAt(StopReason::Breakpoint, pc);
    else if (mode == Mode::RunTo && pc == target)
        stopAt(StopReason::RunToCursor, pc);
    else if (mode == Mode::StepOver && pc == target && machine.getStackDepth() <= targetDepth)
        stopAt(StopReason::StepOver, pc);
    return isStopped();
}

} // namespace brixo
