// The debugger's commands: attach and detach, break, run and step, breakpoints, watches and
// conditions, edits in place, and what the debugger window shows.
#include "engine/EmulationSession.h"

#include "core/Frequency.h"

#include <algorithm>

namespace brixo {

namespace {
// Up to `length` bytes from `start` that lie inside memory, read without the fault path.
void copyMemory(Chip8& m, uint32_t start, unsigned length, std::vector<uint8_t>& out)
{
    // Near the end of memory the result is shorter than asked: with 4096 bytes, 16 from 4090 give
    // 6, and a start past the end gives none. Comparing `a - start` avoids the sum `start +
    // length`, which could wrap.
    out.clear();
    const uint32_t size = m.getMemorySize();
    for (uint32_t a = start; a < size && a - start < length; ++a)
        out.push_back(m.readMemB(a));
}
} // namespace

// Carries the debugger's stopped state over to `debugStopped` and wakes the waiting threads when
// it differs. With no debugger the answer is "not stopped", which is how detaching lets a held
// machine go on.
void EmulationSession::debuggerChanged()
{
    const bool holds = debugger && debugger->isStopped();
    if (holds == debugStopped.load())
        return;
    {
        // Changed under the mutex, so that a thread that has checked the flag under it and is
        // about to wait can't miss the notification.
        std::lock_guard<std::mutex> guard(controlMutex);
        debugStopped = holds;
    }
    if (!holds)
        restartPending = true;
    wake.notify_all();
}

void EmulationSession::attachDebugger()
{
    const auto guard = lock();
    if (!debugger) {
        debugger = std::make_unique<Debugger>();
        if (chip8)
            debugger->rebase(*chip8);
        // Both lists belong to the debugger that went away; the new one starts with just the
        // breakpoints of the source.
        sourceBreakpoints.clear();
        disabledBreakpoints.clear();
        applySourceBreakpoints();
    }
    debuggerAttached = true;
}

void EmulationSession::detachDebugger()
{
    const auto guard = lock();
    // Goes before debuggerChanged, which has to find no debugger to release the machine.
    debugger.reset();
    debuggerAttached = false;
    debuggerChanged();
}

void EmulationSession::debugBreak()
{
    withDebugger([](Debugger* d, Chip8* m) {
        if (d && m)
            d->breakNow(*m);
    });
}

void EmulationSession::debugContinue()
{
    withDebugger([](Debugger* d, Chip8*) {
        if (d)
            d->resume();
    });
}

namespace {
// Milliseconds per instruction: a chosen 500 Hz gives 2.0. A choice that is not above zero means
// the machine's own rate, and a rate of 0 gives 0 instead of a division by zero.
double instructionTimeOf(const Chip8& m, int32_t chosen)
{
    const int rate = chosen > 0 ? chosen : static_cast<int>(m.getFrequencyMultiplicator() * BASE_FREQ);
    return rate > 0 ? 1000.0 / rate : 0.0;
}
} // namespace

void EmulationSession::debugStep()
{
    withDebugger([this](Debugger* d, Chip8* m) {
        if (d && m && m->loaded()) {
            d->step(*m, instructionTimeOf(*m, frequency.load()));
            stepCount.fetch_add(1, std::memory_order_relaxed);
        }
    });
}

void EmulationSession::debugStepOver()
{
    withDebugger([this](Debugger* d, Chip8* m) {
        // One step is counted here when stepOver returns false; when it returns true, nothing is
        // added to the count at this point.
        if (d && m && m->loaded() && !d->stepOver(*m, instructionTimeOf(*m, frequency.load())))
            stepCount.fetch_add(1, std::memory_order_relaxed);
    });
}

void EmulationSession::debugRunTo(uint32_t address)
{
    withDebugger([address](Debugger* d, Chip8*) {
        if (d)
            d->runTo(address);
    });
}

void EmulationSession::debugSetBreakpoint(uint32_t address, bool on)
{
    withDebugger([address, on](Debugger* d, Chip8*) {
        if (d)
            d->setBreakpoint(address, on);
    });
}

// Goes through three cases: no breakpoint becomes a set one, a set one is removed, and a disabled
// one is enabled. The debugger is not told of disabled breakpoints; they are kept in the session's
// own list, so that list is asked first.
void EmulationSession::debugToggleBreakpoint(uint32_t address)
{
    withDebugger([this, address](Debugger* d, Chip8*) {
        if (!d)
            return;
        const auto disabled = std::find(disabledBreakpoints.begin(), disabledBreakpoints.end(), address);
        if (disabled != disabledBreakpoints.end()) {
            disabledBreakpoints.erase(disabled); // a disabled one is enabled again
            d->setBreakpoint(address, true);
        } else {
            d->toggleBreakpoint(address);
        }
    });
}

// Moves a breakpoint between the debugger and the list of disabled ones. An address known to
// neither is ignored, so enabling can't create a breakpoint, and asking for the state it already
// has changes nothing.
void EmulationSession::debugEnableBreakpoint(uint32_t address, bool enabled)
{
    withDebugger([this, address, enabled](Debugger* d, Chip8*) {
        const auto disabled = std::find(disabledBreakpoints.begin(), disabledBreakpoints.end(), address);
        const bool known = disabled != disabledBreakpoints.end() || (d && d->hasBreakpoint(address));
        if (!d || !known)
            return;
        if (enabled && disabled != disabledBreakpoints.end()) {
            disabledBreakpoints.erase(disabled);
            d->setBreakpoint(address, true);
        } else if (!enabled && disabled == disabledBreakpoints.end()) {
            // upper_bound keeps the list in address order: with 0x200 and 0x220 disabled, 0x210
            // goes between them.
            disabledBreakpoints.insert(std::upper_bound(disabledBreakpoints.begin(), disabledBreakpoints.end(), address), address);
            d->setBreakpoint(address, false);
        }
    });
}

// Removes it whether it is set or disabled; without the first step a disabled one would stay in
// the list.
void EmulationSession::debugRemoveBreakpoint(uint32_t address)
{
    withDebugger([this, address](Debugger* d, Chip8*) {
        disabledBreakpoints.erase(std::remove(disabledBreakpoints.begin(), disabledBreakpoints.end(), address),
                                  disabledBreakpoints.end());
        if (d)
            d->setBreakpoint(address, false);
    });
}

// Takes back the breakpoints the previous source set before setting those of the current one, so a
// changed source leaves no stale ones behind. With no source it just takes them back. It uses the
// debugger directly, so the caller holds the lock, as attachDebugger does.
void EmulationSession::applySourceBreakpoints()
{
    if (!debugger)
        return;
    for (uint32_t address : sourceBreakpoints)
        debugger->setBreakpoint(address, false);
    sourceBreakpoints.clear();
    if (!source)
        return;
    for (const AsmBreakpoint& point : source->symbols().breakpoints) {
        debugger->setBreakpoint(point.address, true);
        sourceBreakpoints.push_back(point.address);
    }
}

void EmulationSession::debugToggleWatch(uint32_t address)
{
    withDebugger([address](Debugger* d, Chip8* m) {
        if (!d || !m)
            return;
        const std::vector<uint32_t> watched = d->getWatches();
        if (std::find(watched.begin(), watched.end(), address) != watched.end())
            d->removeWatch(address);
        else
            d->addWatch(*m, address);
    });
}

void EmulationSession::debugSetBreakOn(BreakCondition condition, bool on)
{
    withDebugger([condition, on](Debugger* d, Chip8*) {
        if (d)
            d->setBreakOn(condition, on);
    });
}

// Edits a register of a stopped machine. A value too large for the register is refused rather than
// cut: 0x100 for a V register returns false and changes nothing.
bool EmulationSession::debugSetRegister(DebugRegister which, uint32_t value)
{
    return withDebugger([&](Debugger* d, Chip8* m) {
        if (!d || !m || !d->isStopped())
            return false;
        const unsigned index = static_cast<unsigned>(which);
        // The enumerator's number is used as the register's number, so V0 to VF have to stay first
        // and in order in DebugRegister.
        if (index <= static_cast<unsigned>(DebugRegister::VF)) {
            if (value > 0xFF)
                return false;
            m->setV(static_cast<unsigned char>(index), static_cast<uint8_t>(value));
        } else if (which == DebugRegister::I) {
            if (value > (m->getType() == Chip8Types::MCHIP8 ? 0xFFFFFFu : 0xFFFFu))
                return false;
            m->setI(value);
        } else if (which == DebugRegister::PC) {
            if (value >= m->getMemorySize())
                return false;
            m->setPC(value);
        } else if (which == DebugRegister::DT || which == DebugRegister::ST) {
            if (value > 0xFF)
                return false;
            if (which == DebugRegister::DT)
                m->setDelayTimer(static_cast<uint8_t>(value));
            else
                m->setSoundTimer(static_cast<uint8_t>(value));
        } else {
            return false;
        }
        return true;
    });
}

bool EmulationSession::debugPoke(uint32_t address, uint8_t value)
{
    return withDebugger([&](Debugger* d, Chip8* m) {
        // The address is checked here, so a poke past the end of memory is refused before the
        // write.
        if (!d || !m || !d->isStopped() || address >= m->getMemorySize())
            return false;
        m->writeMemB(address, value);
        d->rebase(*m); // an edit is no change by the program
        return true;
    });
}

// Fills `out` under one lock, so its parts belong to the same moment. `out` may be used again from
// call to call: without a machine it returns early and the registers, memory and monitors keep
// their old contents, so readers have to look at `hasMachine` first.
void EmulationSession::debugSnapshot(DebugSnapshot& out, int64_t memoryStart, unsigned memoryLength)
{
    const auto guard = lock();
    Chip8* m = chip8.get();
    Debugger* d = debugger.get();
    out.attached = d != nullptr;
    out.hasMachine = m != nullptr && m->loaded();
    out.stepCount = stepCount.load(std::memory_order_relaxed);
    if (d) {
        out.stopped = d->isStopped();
        out.stop = d->stopInfo();
        out.stopSerial = d->getStopSerial();
        out.breakpoints = d->getBreakpoints();
        out.watches = d->getWatches();
        out.disabledBreakpoints = disabledBreakpoints;
    } else {
        out.disabledBreakpoints.clear();
        out.stopped = false;
        out.stop = StopInfo();
        out.breakpoints.clear();
        out.watches.clear();
    }
    if (!out.hasMachine)
        return;
    for (unsigned char n = 0; n < 16; ++n)
        out.v[n] = m->getV(n);
    out.i = m->getI();
    out.pc = m->getPC();
    out.stack = m->getStack();
    out.delayTimer = m->getDelayTimer();
    out.soundTimer = m->getSoundTimer();
    out.type = m->getType();
    out.typeText = m->getTypeStr();
    out.quirks = m->getQuirks();
    out.memorySize = m->getMemorySize();
    for (unsigned char n = 0; n < 16; ++n)
        out.keys[n] = m->getKey(n);
    out.multiplicator = m->getFrequencyMultiplicator();
    out.planeMask = m->getPlaneMask();
    std::copy(m->getAudioPattern(), m->getAudioPattern() + out.audioPattern.size(), out.audioPattern.begin());
    out.pitch = m->getPitch();
    out.spriteWidth = m->getSpriteWidth();
    out.spriteHeight = m->getSpriteHeight();
    out.blendMode = m->getSpriteBlendMode();
    out.collisionColor = m->getCollisionColorIndex();
    // Filled for MegaChip alone; for other types the palette in `out` is not touched.
    if (out.type == Chip8Types::MCHIP8)
        for (unsigned n = 0; n < 256; ++n)
            out.palette[n] = m->getPaletteEntry(static_cast<unsigned char>(n));

    // Code around PC: from a little before it, on the same parity.
    const uint32_t before = DebugSnapshot::CodeBytesBefore;
    // Stepping by 2 bytes from here has to land on PC. When PC is less than `before`, say 7, the
    // start is 1, which leads to 3, 5 and 7; otherwise the parity holds as long as CodeBytesBefore
    // is even.
    out.codeStart = out.pc >= before ? out.pc - before : out.pc % 2;
    copyMemory(*m, out.codeStart, DebugSnapshot::CodeBytes, out.code);

    // A negative start makes the view follow I. The cap keeps the cast from wrapping: 0x100000200
    // would otherwise show memory at 0x200, whereas now it lies past the end and shows nothing.
    out.memoryStart = memoryStart < 0 ? out.i : static_cast<uint32_t>(std::min<int64_t>(memoryStart, 0xFFFFFFFF));
    copyMemory(*m, out.memoryStart, memoryLength, out.memory);

    out.source = source;
    out.monitors.clear();
    if (!source)
        return;
    for (const AsmMonitor& monitor : source->symbols().monitors) {
        DebugSnapshot::Monitor shown;
        shown.base = monitor.base;
        shown.format = monitor.format;
        // A format shows one byte for each of its fields.
        int length = monitor.length;
        // A format decides the length by its percent signs, whatever length the monitor states:
        // `%d %d` shows 2 bytes.
        if (!monitor.format.empty())
            length = static_cast<int>(std::count(monitor.format.begin(), monitor.format.end(), '%'));
        // Noted before the length is cut to MonitorBytes, since afterwards it can't be told. The
        // lower bound of 0 matters as well: a negative length would become a huge one in the cast
        // for copyMemory.
        shown.cut = length > static_cast<int>(DebugSnapshot::MonitorBytes);
        length = std::max(0, std::min(length, static_cast<int>(DebugSnapshot::MonitorBytes)));
        // A monitor with a register shows V registers from there and stops at VF: register 14 with
        // length 4 gives VE and VF. A negative register means the monitor looks at memory.
        if (monitor.reg >= 0) {
            for (int n = monitor.reg; n < 16 && n - monitor.reg < length; ++n)
                shown.bytes.push_back(out.v[static_cast<size_t>(n)]);
        } else {
            shown.address = monitor.address;
            copyMemory(*m, monitor.address, static_cast<unsigned>(length), shown.bytes);
        }
        out.monitors.push_back(std::move(shown));
    }
}

} // namespace brixo
