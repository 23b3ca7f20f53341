// The interpreter: every instruction group, its messages, its quirks and the mended faults.
#include <set>

#include "tests/core/CoreTestSupport.h"

using namespace brixo;

namespace {

// Gives the line a trace print is expected to hold. The width in %02d counts the minus sign, so
// -29 prints as "-29", -5 as "-5" and 0 as "00". Even the longest int and two eight-digit values
// need 39 bytes with the terminator, so 48 always suffice.
std::string traceLine(int number, unsigned address, unsigned opcode)
{
    char line[48];
    snprintf(line, sizeof line, "Trace %02d: %04X: %04X\n", number, address, opcode);
    return line;
}

// --- Arithmetic ----------------------------------------------------------------------------------

struct CalcCase {
    uint16_t opcode;
    // VF starts at 07 in every row, a value no flag result has. A row that expects 07 afterwards
    // therefore says the instruction must not touch the flag, while 00 or 01 must have been
    // written by it.
    uint8_t vx, vy, vf; // V1 (or VF when X is F), V2 (or VF when Y is F), VF before
    // What V1 and VF hold afterwards. For 8124, F0 + 20 is 110, so V1 keeps 10 and the flag is 1.
    // For 8125 the flag means "no borrow": 20 - 20 gives 1, 10 - 20 gives F0 and 0.
    uint8_t result, flag;
};

// X = 1, Y = 2 unless the opcode names F.
const CalcCase CALC_CASES[] = {
    {0x8120, 0x11, 0x22, 0x07, 0x22, 0x07}, {0x8121, 0x0F, 0xF0, 0x07, 0xFF, 0x07},
    {0x8122, 0x3C, 0x0F, 0x07, 0x0C, 0x07}, {0x8123, 0xFF, 0x0F, 0x07, 0xF0, 0x07},
    {0x8124, 0xF0, 0x20, 0x07, 0x10, 0x01}, {0x8124, 0x10, 0x20, 0x07, 0x30, 0x00},
    {0x8125, 0x20, 0x20, 0x07, 0x00, 0x01}, {0x8125, 0x10, 0x20, 0x07, 0xF0, 0x00},
    {0x8126, 0x05, 0xFF, 0x07, 0x02, 0x01}, {0x8127, 0x10, 0x30, 0x07, 0x20, 0x01},
    {0x8127, 0x30, 0x10, 0x07, 0xE0, 0x00}, {0x812E, 0x81, 0x00, 0x07, 0x02, 0x01},
    {0x812E, 0x41, 0x00, 0x07, 0x82, 0x00},
};

// Each row runs as a single instruction on a fresh machine. The 8126 row has FF in V2 but expects
// 02 from V1 = 05, so by default the shift works on VX in place; shifting VY would give 7F.
TEST(Arithmetic, ResultsAndFlags)
{
    for (const CalcCase& c : CALC_CASES) {
        SCOPED_TRACE(testing::Message() << std::hex << c.opcode << " vx=" << int(c.vx) << " vy=" << int(c.vy));
        TestMachine chip;
        chip.loadWords({c.opcode});
        chip.setV(1, c.vx);
        chip.setV(2, c.vy);
        chip.setV(0xF, c.vf);
        EXPECT_EQ("", chip.stepCaptured());
        EXPECT_EQ(c.result, chip.getV(1));
        EXPECT_EQ(c.flag, chip.getV(0xF));
        // VY is only an operand, also for the reversed subtraction 8XY7 and for the shifts.
        EXPECT_EQ(c.vy, chip.getV(2));
    }
}

// The flag is written last: with X = F it is what VF holds afterwards, and an operand VF gives
// its value from before the instruction.
struct FlagRegisterCase {
    uint16_t opcode;
    uint8_t v1, vf;    // before
    uint8_t r1, rf;    // after
    bool shiftVY;      // run with 8XY6/8XYE shifting VY
};

// Where X is F the arithmetic result is lost under the flag. In the 8F14 row 10 + 20 makes 30, yet
// VF ends as 00 because nothing carried. Where Y is F the sum must use the old VF: 81F4 adds F0 to
// 20, giving 10 with carry.
const FlagRegisterCase FLAG_REGISTER_CASES[] = {
    {0x8FF4, 0x00, 0xF0, 0x00, 0x01, false}, // F0 + F0 carries
    {0x8F14, 0x20, 0x10, 0x20, 0x00, false}, // 10 + 20 does not
    {0x81F4, 0x20, 0xF0, 0x10, 0x01, false}, // VF as operand: its old value
    {0x81F5, 0x05, 0x03, 0x02, 0x01, false}, // 5 - 3, no borrow
    {0x8F15, 0x05, 0x03, 0x05, 0x00, false}, // VF - V1 borrows: the flag is left
    {0x81F7, 0x05, 0x03, 0xFE, 0x00, false}, // 3 - 5
    {0x8F17, 0x03, 0x05, 0x03, 0x00, false}, // 3 - 5 into VF: the flag
    {0x8F06, 0x00, 0x03, 0x00, 0x01, false}, // VF >> 1 in place
    {0x8F0E, 0x00, 0x41, 0x00, 0x00, false}, // VF << 1 in place, top bit 0
    {0x81F6, 0x00, 0x03, 0x01, 0x01, true},  // VF shifted into V1
    {0x8F1E, 0x81, 0x07, 0x81, 0x01, true},  // V1 shifted into VF
};

TEST(Arithmetic, FlagIsWrittenAfterTheResult)
{
    for (const FlagRegisterCase& c : FLAG_REGISTER_CASES) {
        SCOPED_TRACE(testing::Message() << std::hex << c.opcode);
        // The quirk is the reverse of the column: shiftVX on shifts VX in place, off takes the
        // value from VY. With it on, the 81F6 row would shift V1 = 0 and leave 0 there instead of
        // 1.
        TestMachine chip(withQuirk(&Quirks::shiftVX, !c.shiftVY));
        chip.loadWords({c.opcode});
        chip.setV(1, c.v1);
        chip.setV(0xF, c.vf);
        chip.step();
        EXPECT_EQ(c.r1, chip.getV(1));
        EXPECT_EQ(c.rf, chip.getV(0xF));
    }
    TestMachine chip; // with X = 5 and Y = F
    // Gives 5 - 3 = 2 without a borrow. Were the flag written before the subtraction, VF would
    // already be 1 and V5 would come out as 4.
    chip.loadWords({0x85F5});
    chip.setV(5, 5);
    chip.setV(0xF, 3);
    chip.step();
    EXPECT_EQ(2, chip.getV(5));
    EXPECT_EQ(1, chip.getV(0xF));
}

TEST(Arithmetic, UnknownFormPrintsTraceAndMessage)
{
    TestMachine chip;
    chip.loadWords({0x8AB8});
    chip.setV(0xA, 9);
    // The trace comes before the message, and as this is the first instruction run, its line has
    // number -29. The value in brackets is the last hex digit of the opcode, not its low byte.
    EXPECT_EQ(traceLine(-29, 0x200, 0x8AB8) + "Unkown Calc opcode: 8AB8 (08) at address 0200.\n",
              chip.stepCaptured());
    EXPECT_EQ(9, chip.getV(0xA));
    // An unknown form is stepped over like any other instruction and leaves VX as it was.
    EXPECT_EQ(0x202u, chip.getPC());
}

// --- Flow: skips, jumps, calls ---------------------------------------------------------------------

struct SkipCase {
    uint16_t opcode;
    uint8_t v1, v2;
    bool skips;
};

// 5127 and 9123 end in a digit other than 0 and still compare V1 with V2, so the last digit plays
// no part in these two skips.
const SkipCase SKIP_CASES[] = {
    {0x3142, 0x42, 0, true}, {0x3142, 0x41, 0, false}, {0x4142, 0x41, 0, true}, {0x4142, 0x42, 0, false},
    {0x5127, 7, 7, true},    {0x5127, 7, 8, false},    {0x9123, 7, 8, true},    {0x9123, 7, 7, false},
};

TEST(Flow, Skips)
{
    for (const SkipCase& c : SKIP_CASES) {
        SCOPED_TRACE(testing::Message() << std::hex << c.opcode);
        TestMachine chip;
        chip.loadWords({c.opcode});
        chip.setV(1, c.v1);
        chip.setV(2, c.v2);
        chip.step();
        // The instruction itself takes two bytes; a skip passes over two more, from 0x202 to
        // 0x204.
        EXPECT_EQ(c.skips ? 0x204u : 0x202u, chip.getPC());
    }
}

TEST(Flow, LoadsAddsJumps)
{
    TestMachine chip;
    chip.loadWords({0x63FE, 0x7305, 0xA345, 0x6010, 0xB300});
    // A value that no carry would produce, so the check below notices any write to VF by the
    // wrapping addition.
    chip.setV(0xF, 0x77);
    chip.step(5);
    EXPECT_EQ(0x03, chip.getV(3)); // 0xFE + 5 modulo 256
    EXPECT_EQ(0x77, chip.getV(0xF)); // 7XNN leaves the flag alone
    EXPECT_EQ(0x345u, chip.getI());
    EXPECT_EQ(0x310u, chip.getPC()); // BNNN adds V0
}

TEST(Flow, HiResSwitchOnlyFor1260At0x200)
{
    struct Case {
        std::vector<uint16_t> program;
        unsigned steps;
        uint32_t pc;
        Chip8Types type;
    } cases[] = {
        {{0x1260}, 1, 0x2C0, Chip8Types::HIRES_CHIP8},
        {{0x1262}, 1, 0x262, Chip8Types::CHIP8},
        {{0x1204, 0x0000, 0x1260}, 2, 0x260, Chip8Types::CHIP8},
    };
    for (const Case& c : cases) {
        TestMachine chip;
        chip.loadWords(c.program);
        chip.step(c.steps);
        EXPECT_EQ(c.pc, chip.getPC());
        EXPECT_EQ(c.type, chip.getType());
        if (c.type == Chip8Types::HIRES_CHIP8) {
            EXPECT_EQ(64, chip.getWidth());
            EXPECT_EQ(64, chip.getHeight());
            EXPECT_TRUE(chip.getExtendedMode());
        }
    }
}

TEST(Flow, CallAndReturn)
{
    TestMachine chip;
    // The words lie at 0x200, 0x202 and so on: 220A is at 0x206, the two returns at 0x208 and
    // 0x20C. A call keeps the address after itself, so the inner one returns to 0x208 and the
    // outer one to 0x202.
    chip.loadWords({0x2206, 0x6101, 0x0000, 0x220A, 0x00EE, 0x6202, 0x00EE});
    chip.step(); // call 0x206
    EXPECT_EQ(0x206u, chip.getPC());
    EXPECT_EQ(1u, chip.getStackDepth());
    chip.step(); // call 0x20A
    chip.step(); // V2 = 2
    chip.step(); // return to 0x208
    EXPECT_EQ(0x208u, chip.getPC());
    chip.step(); // return to 0x202
    EXPECT_EQ(0x202u, chip.getPC());
    EXPECT_EQ(0u, chip.getStackDepth());
}

TEST(Flow, ReturnWithEmptyStackStallsOnTheInstruction)
{
    TestMachine chip;
    chip.loadWords({0x6000, 0x00EE});
    chip.step();
    const std::string message =
        "Invalid return from subroutine (Code: 00EE), no returning address from stack ! (@0202)\n";
    // PC stays on the return, so the second step meets it again and prints the same text. No trace
    // line goes with this message.
    EXPECT_EQ(message + message, chip.stepCaptured(2));
    EXPECT_EQ(0x202u, chip.getPC());
}

TEST(Flow, CallsPastTheDepthLimitAreDropped)
{
    TestMachine chip;
    chip.loadWords({0x2200}); // calls itself forever
    // Each step pushes 0x202 and jumps back to 0x200, so the stack fills to the limit exactly
    // while PC does not move.
    chip.step(Chip8::MAX_STACK_DEPTH);
    ASSERT_EQ(Chip8::MAX_STACK_DEPTH, chip.getStackDepth());
    ASSERT_EQ(0x200u, chip.getPC());
    std::string expected;
    // By now the trace ring is full, so all thirty numbers from -29 to 0 appear, each with the
    // same address and opcode.
    for (int n = -29; n <= 0; ++n)
        expected += traceLine(n, 0x200, 0x2200);
    expected += "Stack overflow (Code: 2200), too many nested calls ! (@0200)\n";
    EXPECT_EQ(expected, chip.stepCaptured());
    EXPECT_EQ(Chip8::MAX_STACK_DEPTH, chip.getStackDepth());
    EXPECT_EQ(0x202u, chip.getPC()); // goes on with the next instruction
    // The memory behind the two-byte program is zero, so a return is poked in by hand. It pops one
    // of the stored 0x202 addresses, which is why PC looks unmoved while the depth drops by one.
    chip.memory()[0x202] = 0x00;     // and a return still works
    chip.memory()[0x203] = 0xEE;
    chip.step();
    EXPECT_EQ(0x202u, chip.getPC());
    EXPECT_EQ(Chip8::MAX_STACK_DEPTH - 1, chip.getStackDepth());
}

TEST(Flow, FetchPastTheEndRunsAsZero)
{
    TestMachine chip;
    chip.load(nullptr, 0);
    // An empty image leaves 0x1200 bytes, so PC is on the last one, 0x11FF. The opcode's second
    // byte would be at 0x1200, outside, and the whole fetch then counts as 0000.
    chip.setPC(chip.getMemorySize() - 1);
    const std::string out = chip.stepCaptured();
    EXPECT_EQ("CHIP8::ReadMemS(adr): adr out of bounds ! (Adr/Adr+1: 11FF(1200) > MemorySize: 00001200)\n" +
                  traceLine(-29, 0x11FF, 0x0000) + "Unknown Super opcode: 0000 (00) at address 11FF.\n",
              out);
    // PC still advances by two and may come to lie past the end of memory; nothing wraps it back.
    EXPECT_EQ(0x1201u, chip.getPC());
}

// --- Random ----------------------------------------------------------------------------------------

TEST(Random, GivesEveryByteUnderTheMaskAndVariesWithinAMillisecond)
{
    TestMachine chip;
    chip.loadWords({0xC0FF, 0xC1F0, 0x1200});
    std::set<int> values;
    for (int i = 0; i < 3000; ++i) {
        // Three steps are one round of the loop: a full random byte in V0, one masked with F0 in
        // V1, and the jump back. The mask must leave V1's low digit at 0.
        chip.step(3);
        ASSERT_EQ(0, chip.getV(1) & 0x0F);
        values.insert(chip.getV(0));
    }
    // 3000 draws in far less time than a second: reseeding per millisecond would repeat values.
    EXPECT_GT(values.size(), 200u);

    TestMachine seeded;
    // A fixed seed makes this part repeatable. With 5000 draws over 256 values the chance of
    // missing even one is far below one in a hundred thousand, so a generator that stopped at 254
    // would show as a set of 255.
    seeded.seedRandom(5);
    seeded.loadWords({0xC0FF, 0x1200});
    std::set<int> all;
    for (int i = 0; i < 5000; ++i) {
        seeded.step(2);
        all.insert(seeded.getV(0));
    }
    EXPECT_EQ(256u, all.size()) << "0 to 255, 255 included";
}

// --- Keys ------------------------------------------------------------------------------------------

TEST(Keys, SkipOnKeyUsesTheLowNibble)
{
    struct Case {
        uint16_t opcode;
        uint8_t vx;
        bool pressed;
        bool skips;
    } cases[] = {
        {0xE19E, 0x05, true, true},  {0xE19E, 0x05, false, false}, {0xE1A1, 0x05, true, false},
        {0xE1A1, 0x05, false, true}, {0xE19E, 0x25, true, true},   {0xE1A1, 0xF5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.opcode << " vx=" << int(c.vx));
        TestMachine chip;
        chip.loadWords({c.opcode});
        chip.setV(1, c.vx);
        chip.setKey(5, c.pressed);
        chip.step();
        EXPECT_EQ(c.skips ? 0x204u : 0x202u, chip.getPC());
    }
}

TEST(Keys, WaitTakesTheLowestHeldKey)
{
    TestMachine chip;
    chip.loadWords({0x6405, 0xF415, 0xF30A});
    chip.step(3);
    EXPECT_EQ(0x204u, chip.getPC()); // no key: the instruction repeats
    chip.step();
    EXPECT_EQ(0x204u, chip.getPC());
    // The timer is set to 5 and ticks in that same step to 4, then once for each of the two
    // waiting steps: 3, then 2.
    EXPECT_EQ(2, chip.getDelayTimer()); // timers run while waiting
    // Key 7 goes down first, but 3 is taken: the order of pressing does not count, the lower
    // number does.
    chip.setKey(7, true);
    chip.setKey(3, true);
    chip.step();
    EXPECT_EQ(3, chip.getV(3));
    EXPECT_EQ(0x206u, chip.getPC());
}

TEST(Keys, UnknownFormPadsTheAddressWithBlanks)
{
    TestMachine chip;
    chip.loadWords({0xE1FF});
    // This message pads the address to four places with blanks, so 200 has two spaces before it
    // where the other unknown-opcode messages print 0200.
    EXPECT_EQ(traceLine(-29, 0x200, 0xE1FF) + "Unkown Keyboard opcode: E1FF (FF) at address  200.\n",
              chip.stepCaptured());
}

// --- FX group --------------------------------------------------------------------------------------

TEST(Other, IndexAdditionLimitDependsOnType)
{
    struct Case {
        bool mega;
        uint32_t i;
        uint8_t vx;
        uint32_t result;
        uint8_t flag;
    } cases[] = {
        {false, 0xFFF, 1, 0x000, 1},
        {false, 0xF00, 0x10, 0xF10, 0},
        {true, 0xFFF, 1, 0x1000, 0},
        {true, 0xFFFFFF, 2, 0x000001, 1},
    };
    for (const Case& c : cases) {
        TestMachine chip;
        chip.loadWords({0x0010, 0xF21E});
        if (!c.mega)
            chip.setPC(0x202);
        chip.step(c.mega ? 1 : 0);
        chip.setI(c.i);
        chip.setV(2, c.vx);
        chip.step();
        EXPECT_EQ(c.result, chip.getI());
        EXPECT_EQ(c.flag, chip.getV(0xF));
    }
}

TEST(Other, FontCharactersSetIndexAndSpriteSizeFromTheLowDigit)
{
    const struct {
        uint16_t opcode;
        uint8_t vx;
        uint32_t index;
        uint16_t height;
    } cases[] = {
        {0xF129, 0x0A, 50, 5}, {0xF129, 0x12, 10, 5}, {0xF129, 0xFF, 75, 5},
        {0xF130, 0x03, 110, 10}, {0xF130, 0xF3, 110, 10}, {0xF130, 0x19, 170, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.opcode << " vx=" << int(c.vx));
        TestMachine chip;
        chip.loadWords({c.opcode});
        chip.setV(1, c.vx);
        chip.step();
        EXPECT_EQ(c.index, chip.getI());
        EXPECT_EQ(8, chip.getSpriteWidth());
        EXPECT_EQ(c.height, chip.getSpriteHeight());
    }
}

TEST(Other, TimersDecimalStoreAndLoad)
{
    TestMachine chip;
    chip.loadWords({0x61FE, 0xA300, 0xF133, 0x6007, 0x6309, 0xF355, 0xA302, 0xF265, 0xF107});
    chip.step(3);
    const uint8_t* m = chip.memory();
    // FX33 splits V1 = FE, which is 254, into hundreds, tens and ones at I, I + 1 and I + 2.
    EXPECT_EQ(2, m[0x300]);
    EXPECT_EQ(5, m[0x301]);
    EXPECT_EQ(4, m[0x302]);
    chip.step(5);
    EXPECT_EQ(7, m[0x300]); // FX55 wrote V0..V3 to 0x300..0x303
    EXPECT_EQ(0xFE, m[0x301]);
    EXPECT_EQ(0, m[0x302]);
    EXPECT_EQ(9, m[0x303]);
    EXPECT_EQ(0x302u, chip.getI()); // FX55/FX65 leave I alone
    // The load starts at 0x302, so V0 to V2 get the bytes 0, 9 and 0. The last comes from 0x304,
    // which nothing has written.
    EXPECT_EQ(0, chip.getV(0));
    EXPECT_EQ(9, chip.getV(1));
    EXPECT_EQ(0, chip.getV(2));
}

TEST(Other, DelayTimerTicksPerInstructionWithoutWallClock)
{
    TestMachine chip;
    chip.loadWords({0x6005, 0xF015, 0x1204});
    chip.step(2);
    // The step that sets the timer to 5 also ticks it, leaving 4. The program then jumps to itself
    // at 0x204, so four more steps bring it exactly to 0.
    EXPECT_EQ(4, chip.getDelayTimer());
    chip.step(4);
    EXPECT_EQ(0, chip.getDelayTimer());
    chip.loadWords({0x600A, 0xF018, 0xF107});
    chip.step(2);
    EXPECT_EQ(9, chip.timerSound());
    chip.step();
    EXPECT_EQ(0, chip.getV(1));
}

TEST(Other, SyncedTimersTickOnlyWhenTheHostTicksThem)
{
    TestMachine chip;
    // From here instructions no longer move the timers: fifty steps leave the full 5, and each
    // tickTimers takes one off.
    chip.SetSyncClockToOriginal(true);
    chip.loadWords({0x6005, 0xF015, 0x1204});
    chip.step(50);
    EXPECT_EQ(5, chip.getDelayTimer());
    chip.tickTimers();
    chip.tickTimers();
    EXPECT_EQ(3, chip.getDelayTimer());
}

TEST(Other, FlagStoreHoldsEightRegisters)
{
    TestMachine chip;
    chip.loadWords({0xFF75, 0xFF85});
    for (unsigned char i = 0; i < 16; ++i)
        chip.setV(i, static_cast<uint8_t>(0x10 + i));
    chip.step();
    // Every register is overwritten between store and load, so 0x10 + i can only come back from
    // the flag store. X is F in both opcodes, yet V8 to VF keep EE: the count stops at eight
    // without a message.
    for (unsigned char i = 0; i < 16; ++i)
        chip.setV(i, 0xEE);
    EXPECT_EQ("", chip.stepCaptured());
    for (unsigned char i = 0; i < 8; ++i)
        EXPECT_EQ(0x10 + i, chip.getV(i));
    for (unsigned char i = 8; i < 16; ++i)
        EXPECT_EQ(0xEE, chip.getV(i)) << int(i);
}

// --- Messages of the unknown and informative instructions ------------------------------------------

struct MessageCase {
    uint16_t opcode;
    const char* message; // printed after the trace line, or alone when traced is false
    // An untraced row expects its message alone, although the instruction is run in the same way
    // as the others.
    bool traced;
};

const MessageCase MESSAGE_CASES[] = {
    {0xF1FF, "Unkown Other opcode: F1FF (FF) at address 0200.\n", true},
    {0x00A5, "Unknown Super opcode: 00A5 (A5) at address 0200.\n", true},
    {0x00FD, "Rom ask to exit emulation.\n", false},
    {0x00B2, "TO TEST Scroll Up - 00B2\n", false},
    {0x0A12, "Unknown MEGA opcode: 0A12 (0A) at address 0200.\n", true},
};

TEST(Messages, ExactTexts)
{
    for (const MessageCase& c : MESSAGE_CASES) {
        SCOPED_TRACE(c.message);
        TestMachine chip;
        chip.loadWords({c.opcode});
        std::string expected = c.traced ? traceLine(-29, 0x200, c.opcode) : "";
        expected += c.message;
        if (c.opcode == 0x0A12) // the SCHIP group runs next with the same NN
            expected += traceLine(-29, 0x200, c.opcode) + "Unknown Super opcode: 0A12 (12) at address 0200.\n";
        EXPECT_EQ(expected, chip.stepCaptured());
        // Each of these instructions is stepped over, including 00FD: asking to exit is only a
        // message here, and PC goes on to 0x202.
        EXPECT_EQ(0x202u, chip.getPC());
    }
}

} // namespace
