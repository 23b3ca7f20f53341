// libFuzzer target: runs a ROM image on the machine with a schedule of key presses and
// colour changes, reading every buffer the rest of the program reads from the machine.
//
// Input layout:
//   byte 0      step budget: 400 + 12 * b steps (at most 3460)
//   byte 1      options: bits 0-2 colour theme applied at the schedule's colour step,
//               bit 3 inverse colours, bit 4 reset and reload half-way, bit 5 start as the
//               keypad test program instead of the image, bits 6-7: 11 extended mode at
//               load, 10 the XO-Chip machine (started after every load, as the window does)
//   byte 2      bits 0-4 number of schedule events E (0..31); bits 5-7 the quirk preset: 0
//               the machine's own (XO-CHIP's on the XO-Chip machine), 1..7 the preset of that
//               index in the menu's order
//   E x 2 bytes events: step 54 * (b0 & 0x3F); b1: key (bits 0-3), pressed (bit 4),
//               colour change instead of a key (bit 5)
//   rest        the ROM image, loaded at 0x200
//
// The step budget is also charged for expensive instructions (MegaChip sprites and full
// screen operations), so that no input runs for more than a few milliseconds. Stretches of
// steps that surely cost one each run as one batch (Chip8::run), exactly as single steps would.
#include "core/Chip8.h"
#include "core/Quirks.h"
#include "display/ColorTheme.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

using namespace brixo;

namespace {

constexpr unsigned kInstructionsPerSecond = 1760;
constexpr unsigned kStepsPerFrame = kInstructionsPerSecond / 60; // the window's 60 frames a second

struct Event {
    unsigned step;
    unsigned char key;
    bool pressed;
    bool colourChange;
};

Event decodeEvent(const uint8_t* p)
{
    Event e;
    e.step = (p[0] & 0x3Fu) * 54u; // spread over the whole budget
    e.key = p[1] & 0x0F;
    e.pressed = (p[1] & 0x10) != 0;
    e.colourChange = (p[1] & 0x20) != 0;
    return e;
}

// The colours the display shows pictures in, as the window last chose them.
ThemeColors shownColors = themeColors(ColorTheme::Default, false);

// What the GUI thread reads from the machine after a step: the presented picture in the
// display's colours, the type and geometry, and the sound hand-over. Touching every byte lets
// the sanitizers see any buffer that does not match its announced size.
unsigned readLikeTheWindow(Chip8& m)
{
    unsigned sum = 0;
    static ScreenPicture picture;
    static std::vector<uint8_t> rgba;
    m.copyPicture(picture);
    pictureToRgba(picture, shownColors, rgba);
    const size_t size = rgba.size();
    if (size != size_t(m.getWidth()) * m.getHeight() * 4u)
        std::abort();
    for (size_t i = 0; i < size; i += 509)
        sum += rgba[i];
    if (size)
        sum += rgba[size - 1];
    sum += m.getTypeStr()[0];
    sum += m.timerSound();
    if (m.getSoundRefresh() && m.getSoundState() == Chip8SoundState::SOUND_PLAY) {
        const unsigned char* samples = m.getSoundBuffer();
        const unsigned count = m.getSoundBufferSize();
        if (count && !samples)
            std::abort(); // a play request must never hand over a missing buffer
        for (unsigned i = 0; i < count; ++i)
            sum += samples[i];
        sum += m.getSoundBufferFrequency() + m.getSoundRepeat();
    }
    return sum;
}

// Rough cost of the instruction at PC, in pixel operations; a read outside memory costs much
// more, since each prints the 30 trace lines.
unsigned long costOfNext(Chip8& m)
{
    const unsigned long faultCost = 40;
    const uint32_t pc = m.getPC();
    const uint32_t memory = m.getMemorySize();
    if (pc + 1 >= memory)
        return faultCost;
    const unsigned op = m.readMemS(pc);
    auto outside = [memory](unsigned long first, unsigned long count) {
        const unsigned long end = first + count;
        return end <= memory ? 0ul : end - std::max<unsigned long>(first, memory);
    };
    switch (op >> 12) {
    case 0x0: {
        if ((op & 0xFF00) == 0x0600) { // digitised sound: the samples are copied out of memory
            const uint32_t i = m.getI();
            const unsigned long count = (unsigned long)m.readMemS(i + 2) * 256 + m.readMemB(i + 4);
            return count / 16 + faultCost * (30 + outside(i + 10ul, count));
        }
        // Clears, scrolls, type changes, screen alpha; blends cost more.
        const unsigned long screenPixels = unsigned(m.getWidth()) * m.getHeight();
        return (m.getType() == Chip8Types::MCHIP8 ? 2 : 1) * screenPixels + faultCost;
    }
    case 0xD: {
        if (m.getType() != Chip8Types::MCHIP8)
            return 32 + faultCost * outside(m.getI(), 32);
        const unsigned long w = m.getSpriteWidth() ? m.getSpriteWidth() : 256;
        const unsigned long h = m.getSpriteHeight() ? m.getSpriteHeight() : 256;
        return 2 * w * h + faultCost * outside(m.getI(), w * h); // a blend per pixel
    }
    case 0xF: {
        const unsigned low = op & 0xFF;
        if (low == 0x55 || low == 0x65 || low == 0x33)
            return 1 + faultCost * outside(m.getI(), 16);
        return 1;
    }
    default:
        return 1;
    }
}

// How many of the next steps surely run only instructions that cost one step of the budget and
// write no memory, whatever the registers and keys hold: every instruction reachable within them
// (both ways of every skip, a call and its report of a full stack) is of that kind. These steps
// run as one batch, charged one each, exactly as stepping them one by one would.
//
// What is reachable depends only on memory and the machine type, which no such instruction
// changes: the answer for an address is kept until a step that may change either (invalidate()).
class CheapSteps {
public:
    static constexpr unsigned kMostSteps = kStepsPerFrame; // no batch runs past a frame read

    // `stopAtSelfJump`: a jump to itself counts among the others, for the stop after such a jump
    // to be checked at its own step.
    unsigned from(Chip8& m, bool stopAtSelfJump)
    {
        const uint32_t pc = m.getPC();
        Slot& slot = slots[(pc >> 1) & (kSlots - 1)];
        const uint8_t flag = stopAtSelfJump ? 2 : 1;
        if (slot.generation != generation || slot.pc != pc) {
            slot.generation = generation;
            slot.pc = pc;
            slot.known = 0;
        }
        if (!(slot.known & flag)) {
            slot.steps[stopAtSelfJump] = static_cast<uint8_t>(scan(m, stopAtSelfJump));
            slot.known |= flag;
        }
        return slot.steps[stopAtSelfJump];
    }
    void invalidate() { ++generation; }

private:
    static constexpr unsigned kSlots = 1024;
    static constexpr unsigned kMaxPlaces = 96;
    struct Slot {
        uint32_t generation = 0;
        uint32_t pc = 0;
        uint8_t steps[2] = {};
        uint8_t known = 0; // bit 0: steps[0] holds the answer, bit 1: steps[1]
    };
    Slot slots[kSlots];
    uint32_t generation = 1;

    // Breadth first from PC: the depth of the first place that does not qualify is the answer.
    static unsigned scan(Chip8& m, bool stopAtSelfJump)
    {
        const uint32_t memory = m.getMemorySize();
        const bool xo = m.getType() == Chip8Types::XOCHIP;
        uint32_t seen[kMaxPlaces];
        uint32_t layers[2][kMaxPlaces];
        unsigned seenCount = 1, layerSize = 1;
        seen[0] = layers[0][0] = m.getPC();
        for (unsigned depth = 0; depth < kMostSteps; ++depth) {
            if (layerSize == 0)
                return kMostSteps; // every place reachable from here was looked at
            const uint32_t* layer = layers[depth & 1];
            uint32_t* next = layers[(depth + 1) & 1];
            unsigned nextSize = 0;
            for (unsigned i = 0; i < layerSize; ++i) {
                const uint32_t pc = layer[i];
                if (pc + 1 >= memory)
                    return depth; // the fetch faults
                const unsigned op = m.readMemS(pc);
                const unsigned nnn = op & 0xFFF;
                const unsigned nn = op & 0xFF;
                uint32_t to[2] = {pc + 2, 0};
                unsigned count = 1;
                auto skip = [&] {
                    const uint32_t at = pc + 2;
                    const bool longOp = xo && at + 1 < memory && m.readMemS(at) == 0xF000;
                    to[1] = at + (longOp ? 4 : 2);
                    count = 2;
                };
                switch (op >> 12) {
                case 0x0: // screen, sound, type changes, returns: each has its own cost
                case 0xB: // a jump through a register
                case 0xD:
                    return depth;
                case 0x1:
                    if ((pc == 0x200 && nnn == 0x260 && !xo) || (stopAtSelfJump && nnn == pc))
                        return depth; // the switch to HiRes; a jump to itself
                    to[0] = nnn;
                    break;
                case 0x2:
                    to[1] = nnn;
                    count = 2;
                    break;
                case 0x3:
                case 0x4:
                case 0x9:
                    skip();
                    break;
                case 0x5:
                    if (xo && (op & 0xF) == 0x2)
                        return depth; // writes memory
                    if (!xo || (op & 0xF) == 0x0)
                        skip();
                    break;
                case 0xE:
                    if (nn == 0x9E || nn == 0xA1)
                        skip();
                    break;
                case 0xF:
                    if (nn == 0x33 || nn == 0x55 || nn == 0x65)
                        return depth; // charged by the memory they reach
                    if (xo && op == 0xF000)
                        to[0] = pc + 4;
                    else if (nn == 0x0A) { // waits for a key in place
                        to[1] = pc;
                        count = 2;
                    }
                    break;
                default: // 6, 7, 8, A, C
                    break;
                }
                for (unsigned t = 0; t < count; ++t) {
                    bool known = false;
                    for (unsigned s = 0; s < seenCount && !known; ++s)
                        known = seen[s] == to[t];
                    if (known)
                        continue;
                    if (seenCount == kMaxPlaces)
                        return depth; // too many places to follow
                    seen[seenCount++] = next[nextSize++] = to[t];
                }
            }
            layerSize = nextSize;
        }
        return kMostSteps;
    }
};

// Whether the instruction just run may have changed memory: after such a single step, and after
// any that changed the machine type or memory size, CheapSteps starts over. (The batches run none
// of them.)
bool mayWriteMemory(uint16_t op, bool xo)
{
    switch (op >> 12) {
    case 0x5:
        return xo;
    case 0xF:
        return (op & 0xFF) == 0x33 || (op & 0xFF) == 0x55;
    default:
        return false;
    }
}

// One machine for every input, put back before each input into the state of a new machine
// (with a fixed random generator, so that an input runs the same way every time), shown in the
// default colours: building a machine costs more than most runs.
Chip8& pristineMachine()
{
    static Chip8 machine;
    static const std::vector<uint8_t> fresh = [] {
        machine.setMessageOutput(nullptr); // nobody reads the diagnostics of a random program
        machine.seedRandom(1);
        std::vector<uint8_t> state;
        machine.captureState(state);
        return state;
    }();
    shownColors = themeColors(ColorTheme::Default, false);
    std::string error;
    if (!machine.restoreState(fresh.data(), fresh.size(), error))
        std::abort();
    return machine;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const unsigned steps = 400u + 12u * data[0];
    const uint8_t options = data[1];
    const unsigned eventCount = data[2] & 0x1F;
    size_t offset = 3;
    std::vector<Event> events;
    for (unsigned i = 0; i < eventCount && offset + 2 <= size; ++i, offset += 2)
        events.push_back(decodeEvent(data + offset));
    // In step order; events of the same step keep the order of the input.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.step < b.step; });
    size_t nextEvent = 0;
    const char* rom = reinterpret_cast<const char*>(data + offset);
    const unsigned romLength = static_cast<unsigned>(size - offset);

    Chip8& machine = pristineMachine();
    machine.setExtendedMode((options & 0xC0) == 0xC0);
    const bool xoChip = (options & 0xC0) == 0x80;
    const unsigned presetIndex = data[2] >> 5;
    if (presetIndex)
        machine.setQuirks(quirkPresets()[presetIndex % quirkPresets().size()].quirks);
    else if (xoChip)
        machine.setQuirks(findPreset("xochip")->quirks);
    if (options & 0x20)
        machine.loadKeypad();
    else
        machine.load(rom, romLength);
    if (xoChip)
        machine.startXoChip();
    machine.SetSyncClockToOriginal(false);

    // Budget in pixel operations: plenty for every plain step, a dozen SCHIP screens or one
    // full-size MegaChip sprite (its pixels count twice, as do MegaChip screen operations).
    unsigned long budget = 120000;
    unsigned sink = 0;
    unsigned zeroRun = 0; // 0000 instructions in a row
    static CheapSteps cheapSteps;
    cheapSteps.invalidate(); // a new program
    const unsigned half = steps / 2;
    for (unsigned step = 0; step < steps;) {
        for (; nextEvent < events.size() && events[nextEvent].step == step; ++nextEvent) {
            const Event& e = events[nextEvent];
            if (e.colourChange) {
                // As the window does: the display takes the new colours and shows the
                // picture in them, which visits the whole screen; the machine is not involved.
                const unsigned long pixels = unsigned(machine.getWidth()) * machine.getHeight();
                budget = budget > pixels ? budget - pixels : 0;
                shownColors = themeColors(static_cast<ColorTheme>(options & 0x07), (options & 0x08) != 0);
                sink += readLikeTheWindow(machine);
            } else {
                machine.setKey(e.key, e.pressed);
            }
        }
        if ((options & 0x10) && step == half) {
            machine.reset();
            sink += readLikeTheWindow(machine);
            machine.load(rom, romLength);
            if (xoChip)
                machine.startXoChip();
            cheapSteps.invalidate();
        }
        const bool nothingPending = nextEvent == events.size() && (!(options & 0x10) || step >= half);
        // The steps before the next event, reset, frame read or the end, that the budget pays
        // for at one each.
        unsigned room = std::min(kStepsPerFrame - step % kStepsPerFrame, steps - step);
        if (nextEvent < events.size())
            room = std::min(room, events[nextEvent].step - step);
        if ((options & 0x10) && step < half)
            room = std::min(room, half - step);
        room = static_cast<unsigned>(std::min<unsigned long>(room, budget));
        const bool runs = machine.loaded() && !machine.waitingForTick();
        const unsigned batch = runs ? std::min(room, cheapSteps.from(machine, nothingPending)) : 0;
        const uint32_t pc = machine.getPC();
        uint32_t lastAddress = pc; // of the last instruction run; none but a jump to itself matters
        unsigned ran = 0;
        if (batch > 1) {
            ran = machine.run(batch).steps;
            budget -= ran;
            lastAddress = UINT32_MAX; // no jump to itself when one is looked for
        } else if (nothingPending && room > 1 && runs && pc + 1 < machine.getMemorySize()
                   && machine.readMemS(pc) == (0x1000 | pc)) {
            // A jump to itself: only the timers change, one tick a step, until both are run down.
            const unsigned wait = std::max<unsigned>({1u, machine.getDelayTimer(), machine.getSoundTimer()});
            ran = machine.run(std::min(room, wait)).steps;
            budget -= ran;
        }
        if (ran == 0) {
            const unsigned long cost = costOfNext(machine);
            if (budget == 0 || cost > budget)
                break;
            budget -= cost;
            const Chip8Types type = machine.getType();
            const uint32_t memory = machine.getMemorySize();
            machine.execute(1000.0 / kInstructionsPerSecond);
            if (mayWriteMemory(machine.getOpcode(), type == Chip8Types::XOCHIP) || machine.getType() != type
                || machine.getMemorySize() != memory)
                cheapSteps.invalidate();
            ran = 1;
        }
        step += ran;
        // The window reads the machine once a frame, with the changes of a frame's
        // instructions piled up in between.
        if (step % kStepsPerFrame == 0)
            sink += readLikeTheWindow(machine);
        // The rest of the budget would bring nothing new once nothing is left to come from
        // outside and the machine sits on a jump to itself with both timers run down, or
        // has run through a long stretch of empty memory.
        const uint16_t op = machine.getOpcode();
        zeroRun = op == 0 ? zeroRun + ran : 0;
        const bool selfJump = op == (0x1000 | machine.getPC()) && lastAddress == machine.getPC();
        if (nothingPending && (zeroRun >= 64 || (selfJump && machine.getDelayTimer() == 0 && machine.getSoundTimer() == 0)))
            break;
    }
    sink += readLikeTheWindow(machine);
    if (sink == 0xFFFFFFFFu)
        std::puts("");
    return 0;
}
