// The interpreter: one fetch-decode-execute step, the timers and the instruction groups.
#include <cstdio>
#include <cstring>

#include "core/Chip8.h"

namespace brixo {

void Chip8::SetSyncClockToOriginal(bool sync)
{
    syncClock = sync;
    // Without the 60 Hz clock every instruction is a frame: a sprite waiting for the next
    // tick would otherwise wait for good.
    if (!sync)
        tickWait = false;
}

void Chip8::tickTimers()
{
    if (delayTimer)
        --delayTimer;
    if (soundTimer)
        --soundTimer;
    tickWait = false;
}

// The register arithmetic of 8XYN; false for an N that names none (nothing changes then).
// run() inlines it in its loop.
inline __attribute__((always_inline)) bool Chip8::calcRegisters(unsigned char n, unsigned char x, unsigned char y)
{
    // The operands are read first, the result goes to VX, and the flag is written last: with X = F
    // the flag is what VF holds afterwards, and an operand VF gives its value from before.
    switch (n) {
    case 0x0:
        V[x] = V[y];
        return true;
    case 0x1:
        V[x] |= V[y];
        if (quirks.vfReset)
            V[0xF] = 0;
        return true;
    case 0x2:
        V[x] &= V[y];
        if (quirks.vfReset)
            V[0xF] = 0;
        return true;
    case 0x3:
        V[x] ^= V[y];
        if (quirks.vfReset)
            V[0xF] = 0;
        return true;
    case 0x4: {
        const unsigned sum = unsigned(V[x]) + V[y];
        V[x] = static_cast<uint8_t>(sum);
        V[0xF] = sum > 255 ? 1 : 0;
        return true;
    }
    case 0x5: {
        const uint8_t flag = V[x] >= V[y] ? 1 : 0;
        V[x] = static_cast<uint8_t>(V[x] - V[y]);
        V[0xF] = flag;
        return true;
    }
    case 0x6: {
        const uint8_t source = quirks.shiftVX ? V[x] : V[y];
        V[x] = static_cast<uint8_t>(source >> 1);
        V[0xF] = source & 1;
        return true;
    }
    case 0x7: {
        const uint8_t flag = V[y] >= V[x] ? 1 : 0;
        V[x] = static_cast<uint8_t>(V[y] - V[x]);
        V[0xF] = flag;
        return true;
    }
    case 0xE: {
        const uint8_t source = quirks.shiftVX ? V[x] : V[y];
        V[x] = static_cast<uint8_t>(source << 1);
        V[0xF] = source >> 7;
        return true;
    }
    default:
        return false;
    }
}

void Chip8::opcodesCalc(unsigned char n, unsigned char x, unsigned char y)
{
    if (calcRegisters(n, x, y))
        return;
    unknownOpcode("Unkown Calc opcode: %04X (%02X) at address %04X.\n", n, PC - 2);
}

void Chip8::execute(double) { run(1); }

namespace {

// The delay and sound timers within a batch: their values after `base` steps. With the timers
// ticking once per instruction they run down from there, and are worked out only where read.
struct BatchTimers {
    uint8_t delay;
    uint8_t sound;
    unsigned tick; // 1 when each instruction ticks, else 0
    unsigned base = 0;
    bool soundOn = false; // the sound timer was non-zero after a step

    // The values after `steps` steps.
    void settle(unsigned steps)
    {
        if (steps > base && sound > tick)
            soundOn = true; // after the first of those steps at least
        const unsigned elapsed = (steps - base) * tick;
        delay = static_cast<uint8_t>(delay > elapsed ? delay - elapsed : 0);
        sound = static_cast<uint8_t>(sound > elapsed ? sound - elapsed : 0);
        base = steps;
    }
};

} // namespace

// The loop keeps PC, the opcode, the timers, the memory block and the trace position in locals:
// the register stores (bytes, which may alias anything) cannot make the compiler reload them.
// Rare instructions run out of line on the members (runOutOfLine), handed over before and
// taken back after.
Chip8::RunReport Chip8::run(unsigned limit)
{
    RunReport report;
    if (!romLoaded || tickWait)
        return report;
    running = true;
    inInstruction = true;
    const Chip8Types startType = type;
    const bool xo = type == Chip8Types::XOCHIP;
    const bool sync = syncClock;
    // Every type but MegaChip presents at the end of each instruction: a drawing buffer changed
    // from outside is presented now, which the first instruction would do at its end.
    if (type != Chip8Types::MCHIP8)
        presentIfChanged();

    const uint8_t* mem = _memory.get();
    uint32_t memSize = memorySize;
    // PC below this: both opcode bytes are in memory.
    uint32_t fetchLimit = memSize ? memSize - 1 : 0;
    uint32_t pc = PC;
    uint16_t op = opcode;
    uint64_t traced = traceTotal;
    // The steps are traced into a ring in this frame, copied from and back into the machine's
    // around the batch and every hand-over. Storing each step into the machine's ring cost a fifth
    // of the time, and up to twice that where its address and the stack's shared their low bits.
    TraceEntry ring[TRACE_RING];
    std::memcpy(ring, traces, sizeof ring);
    BatchTimers timers{delayTimer, soundTimer, sync ? 0u : 1u};
    // Whether sprites go straight into the pixel bits: worked out at the first sprite, and again
    // after the out-of-line instructions that may change it.
    enum class BitsDraw : uint8_t { Unknown, Yes, No } bitsDraw = BitsDraw::Unknown;
    bool waitForTick = false;             // the sprite just drawn waits for the next tick
    unsigned steps = 0;
    while (steps < limit) {
        if (pc < fetchLimit) {
            op = static_cast<uint16_t>((mem[pc] << 8) | mem[pc + 1]);
        } else {
            faultReported = false;
            op = readMemS(pc); // reports the fault; 0000 then runs as the unknown opcode it is
        }
        recordStep(ring[traced++ & (TRACE_RING - 1)], pc, op);
        pc += 2;

        const unsigned char x = (op >> 8) & 0xF;
        const unsigned char y = (op >> 4) & 0xF;
        const unsigned char n = op & 0xF;
        const unsigned char nn = op & 0xFF;
        const unsigned nnn = op & 0xFFF;
        bool outOfLine = false;
        switch (op >> 12) {
        case 0x0:
            if (op == 0x00EE && !stack.empty()) {
                pc = stack.back();
                stack.pop_back();
            } else {
                outOfLine = true;
            }
            break;
        case 0x1:
            if (pc - 2 == 0x200 && nnn == 0x260 && !xo)
                outOfLine = true; // the switch to HiRes
            else
                pc = nnn;
            break;
        case 0x2:
            if (stack.size() < MAX_STACK_DEPTH) {
                stack.push_back(static_cast<uint16_t>(pc));
                pc = nnn;
            } else {
                outOfLine = true;
            }
            break;
        case 0x3:
            if (V[x] == nn)
                pc += xo ? skipLength(pc) : 2;
            break;
        case 0x4:
            if (V[x] != nn)
                pc += xo ? skipLength(pc) : 2;
            break;
        case 0x5:
            if (xo)
                outOfLine = true;
            else if (V[x] == V[y])
                pc += 2;
            break;
        case 0x6:
            V[x] = nn;
            break;
        case 0x7:
            V[x] = static_cast<uint8_t>(V[x] + nn);
            break;
        case 0x8:
            outOfLine = !calcRegisters(n, x, y); // the others are reported, with PC and the opcode
            break;
        case 0x9:
            if (V[x] != V[y])
                pc += xo ? skipLength(pc) : 2;
            break;
        case 0xA:
            I = nnn;
            break;
        case 0xB:
            pc = nnn + V[quirks.jumpVX ? x : 0];
            break;
        case 0xC:
            V[x] = static_cast<uint8_t>((randomGenerator() % 256) & nn);
            break;
        case 0xD:
            if (bitsDraw == BitsDraw::Unknown)
                bitsDraw = prepareSpritesOnBits() ? BitsDraw::Yes : BitsDraw::No;
            if (bitsDraw == BitsDraw::Yes && drawOnBits(V[x], V[y], n)) {
                waitForTick = sync && quirks.waitsForDisplay(width > 64);
            } else {
                outOfLine = true;
            }
            break;
        case 0xE:
            if (nn == 0x9E || nn == 0xA1) {
                if (getKey(V[x] & 0xF) == (nn == 0x9E))
                    pc += xo ? skipLength(pc) : 2;
            } else {
                outOfLine = true;
            }
            break;
        case 0xF:
            if (xo)
                outOfLine = true;
            else if (nn == 0x07 || nn == 0x15 || nn == 0x18) {
                timers.settle(steps); // this instruction's tick is still to come
                if (nn == 0x07)
                    V[x] = timers.delay;
                else if (nn == 0x15)
                    timers.delay = V[x];
                else
                    timers.sound = V[x];
            } else if (nn == 0x1E || nn == 0x29 || nn == 0x30) // no memory, no PC
                opcodesOther(nn, x);
            else if ((nn == 0x33 && uint64_t(I) + 2 < memSize) || ((nn == 0x55 || nn == 0x65) && uint64_t(I) + x < memSize))
                opcodesOther(nn, x); // inside memory: no fault to report
            else
                outOfLine = true;
            break;
        default:
            __builtin_unreachable(); // op >> 12 is a nibble
        }

        if (outOfLine) {
            PC = pc;
            opcode = op;
            traceTotal = traced;
            std::memcpy(traces, ring, sizeof ring);
            timers.settle(steps);
            delayTimer = timers.delay;
            soundTimer = timers.sound;
            faultReported = false;
            runOutOfLine(op);
            if (type != Chip8Types::MCHIP8)
                presentIfChanged();
            pc = PC;
            mem = _memory.get();
            memSize = memorySize;
            fetchLimit = memSize ? memSize - 1 : 0;
            traced = traceTotal;
            std::memcpy(ring, traces, sizeof ring);
            timers.delay = delayTimer;
            timers.sound = soundTimer;
            if (!sync)
                tickWait = false; // the instruction's own tick follows
            const unsigned group = op >> 12u;
            if (group == 0x0 || group == 0x1 || group == 0xD) // the screen, its type, the pixel bits
                bitsDraw = BitsDraw::Unknown;
        }
        ++steps; // and with the 60 Hz clock off, its tick
        if (waitForTick) {
            tickWait = true;
            break;
        }
        if (outOfLine && (tickWait || type != startType))
            break;
    }

    PC = pc;
    opcode = op;
    traceTotal = traced;
    std::memcpy(traces, ring, sizeof ring);
    timers.settle(steps);
    delayTimer = timers.delay;
    soundTimer = timers.sound;
    inInstruction = false;
    report.steps = steps;
    report.soundTimerOn = timers.soundOn;
    return report;
}

// The instructions run() leaves to the members: those that change the screen, the type or
// memory, and those that report.
void Chip8::runOutOfLine(uint16_t op)
{
    const unsigned char x = (op >> 8) & 0xF;
    const unsigned char y = (op >> 4) & 0xF;
    const unsigned char n = op & 0xF;
    const unsigned char nn = op & 0xFF;
    const unsigned nnn = op & 0xFFF;
    switch (op >> 12) {
    case 0x0:
        opcodesSystem(x, y, n, nn, nnn);
        break;
    case 0x1:
        ChangeMachineType(Chip8Types::HIRES_CHIP8, true);
        PC = 0x2C0;
        break;
    case 0x2:
        callOverflow();
        break;
    case 0x5:
        opcodesXoRange(x, y, n);
        break;
    case 0x8:
        opcodesCalc(n, x, y);
        break;
    case 0xD:
        if (type == Chip8Types::XOCHIP)
            drawPlanes(V[x], V[y], n);
        else
            drawScreen(V[x], V[y], n);
        tickWait = quirks.waitsForDisplay(width > 64);
        break;
    case 0xE:
        opcodesKeyboard(nn, x);
        break;
    case 0xF:
        if (type == Chip8Types::XOCHIP)
            opcodesXoOther(nn, x);
        else
            opcodesOther(nn, x);
        break;
    default:
        break;
    }
}

void Chip8::opcodesSystem(unsigned char x, unsigned char y, unsigned char n, unsigned char nn, unsigned nnn)
{
    if (type == Chip8Types::XOCHIP) {
        opcodesXoSystem(y, n, nn);
    } else if (x == 0 && y == 0xC) {
        scrollDown(n);
    } else if (x == 0 && y == 0xB) {
        message("TO TEST Scroll Up - %04X\n", opcode);
        scrollUp(n);
    } else if (nnn == 0x230) {
        clearGfx();
    } else if (!opcodesMega(x, nn, n)) {
        opcodesSuper(nn, n);
    }
}

void Chip8::callOverflow()
{
    faults |= FAULT_STACK_OVERFLOW;
    printBacktrace();
    message("Stack overflow (Code: %04X), too many nested calls ! (@%04X)\n", opcode, PC - 2);
}

bool Chip8::opcodesMega(unsigned char x, unsigned char nn, unsigned char n)
{
    const unsigned address = PC - 2;
    switch (x) {
    case 0x0:
        return false;
    case 0x1: {
        const unsigned short w = readMemS(PC);
        I = (static_cast<uint32_t>(nn) << 16) + w;
        TraceEntry& e = nextTrace();
        e.kind = TRACE_LDI;
        e.address = address;
        e.nn = nn;
        e.opcode = w;
        PC += 2;
        return true;
    }
    case 0x2:
        palette[0] = 0;
        for (unsigned i = 0; i <= nn; ++i) {
            const unsigned adr = I + 4 * i;
            const uint32_t a = readMemB(adr);
            const uint32_t r = readMemB(adr + 1);
            const uint32_t g = readMemB(adr + 2);
            const uint32_t b = readMemB(adr + 3);
            if (i + 1 < 256)
                palette[i + 1] = (r << 24) | (g << 16) | (b << 8) | a;
        }
        return true;
    case 0x3:
        spriteWidth = nn;
        return true;
    case 0x4:
        spriteHeight = nn;
        return true;
    case 0x5:
        message("TODO: ScreenAlpha - %04X\n", opcode);
        setScreenAlpha(nn / 255.0f);
        return true;
    case 0x6:
        printBacktrace();
        message("%04X: DGISND, play sound at: %08X , Loop: %d\n", address, I, n);
        playSound(n);
        return true;
    case 0x7:
        message("%04X: STOPSND, stop sound\n", address);
        clearSound();
        return true;
    case 0x8:
        spriteBlendMode = (n >= 1 && n <= 5) ? static_cast<Chip8BlendModes>(n) : Chip8BlendModes::BLEND_NORMAL;
        return true;
    case 0x9:
        collisionColorIndex = nn;
        return true;
    default:
        unknownOpcode("Unknown MEGA opcode: %04X (%02X) at address %04X.\n", x, address);
        return false;
    }
}

void Chip8::opcodesSuper(unsigned char nn, unsigned char)
{
    switch (nn) {
    case 0x10:
        ChangeMachineType(Chip8Types::MCHIP8, false);
        break;
    case 0x11:
        ChangeMachineType(Chip8Types::MCHIP8, true);
        break;
    case 0xE0:
        if (type == Chip8Types::MCHIP8)
            flip();
        clearGfx();
        break;
    case 0xEE:
        if (!stack.empty()) {
            PC = stack.back();
            stack.pop_back();
        } else {
            faults |= FAULT_STACK_UNDERFLOW;
            message("Invalid return from subroutine (Code: %04X), no returning address from stack ! (@%04X)\n",
                   opcode, PC - 2);
            PC -= 2;
        }
        break;
    case 0xFB:
        scrollRight();
        break;
    case 0xFC:
        scrollLeft();
        break;
    case 0xFD:
        message("Rom ask to exit emulation.\n");
        break;
    case 0xFE:
        ChangeMachineType(Chip8Types::SCHIP8, false);
        break;
    case 0xFF:
        if (type == Chip8Types::MCHIP8)
            ChangeMachineType(Chip8Types::MCHIP8, false);
        else
            ChangeMachineType(Chip8Types::SCHIP8, true);
        break;
    default:
        unknownOpcode("Unknown Super opcode: %04X (%02X) at address %04X.\n", nn, PC - 2);
        break;
    }
}

void Chip8::opcodesKeyboard(unsigned char nn, unsigned char x)
{
    switch (nn) {
    case 0x9E:
        if (getKey(V[x] & 0xF))
            skipNext();
        break;
    case 0xA1:
        if (!getKey(V[x] & 0xF))
            skipNext();
        break;
    default:
        unknownOpcode("Unkown Keyboard opcode: %04X (%02X) at address %4X.\n", nn, PC - 2);
        break;
    }
}

void Chip8::opcodesOther(unsigned char nn, unsigned char x)
{
    switch (nn) {
    case 0x07:
        V[x] = delayTimer;
        break;
    case 0x0A: {
        if (releaseKey >= 0) { // a key was pressed; it counts once it is let go
            if (getKey(static_cast<unsigned char>(releaseKey))) {
                PC -= 2;
            } else {
                V[x] = static_cast<uint8_t>(releaseKey);
                releaseKey = -1;
            }
            break;
        }
        unsigned k = 0;
        while (k < 16 && !getKey(static_cast<unsigned char>(k)))
            ++k;
        if (k < 16 && !quirks.keyWaitRelease) {
            V[x] = static_cast<uint8_t>(k);
        } else {
            if (k < 16)
                releaseKey = static_cast<int8_t>(k);
            PC -= 2;
        }
        break;
    }
    case 0x15:
        delayTimer = V[x];
        break;
    case 0x18:
        soundTimer = V[x];
        break;
    case 0x1E: {
        const uint32_t sum = I + V[x];
        const uint32_t limit = type == Chip8Types::MCHIP8 ? 0xFFFFFFu : 0xFFFu;
        I = sum & limit;
        if (quirks.indexOverflowFlag)
            V[0xF] = sum > limit ? 1 : 0;
        break;
    }
    case 0x29:
        I = (V[x] & 0xFu) * 5u; // the low digit, as the VIP and Octo read it
        spriteWidth = 8;
        spriteHeight = 5;
        break;
    case 0x30:
        I = (V[x] & 0xFu) * 10u + 80u;
        spriteWidth = 8;
        spriteHeight = 10;
        break;
    case 0x33: {
        const uint8_t v = V[x];
        writeMemB(I, v / 100);
        writeMemB(I + 1, (v / 10) % 10);
        writeMemB(I + 2, v % 10);
        break;
    }
    case 0x55:
        for (unsigned i = 0; i <= x; ++i)
            writeMemB(I + i, V[i]);
        advanceIndexAfterTransfer(x);
        break;
    case 0x65:
        for (unsigned i = 0; i <= x; ++i)
            V[i] = readMemB(I + i);
        advanceIndexAfterTransfer(x);
        break;
    case 0x75: // the flag store holds V0..V7
        for (unsigned i = 0; i <= x && i < sizeof rplFlags; ++i)
            rplFlags[i] = V[i];
        break;
    case 0x85:
        for (unsigned i = 0; i <= x && i < sizeof rplFlags; ++i)
            V[i] = rplFlags[i];
        break;
    default:
        unknownOpcode("Unkown Other opcode: %04X (%02X) at address %04X.\n", nn, PC - 2);
        break;
    }
}

} // namespace brixo
