// The debugger through the session: breakpoints, step, step over, run to cursor, the break
// conditions and editing in place, on small programs run in batches on a fake clock; and the
// worker held by a stopped debugger.
#include "engine/EmulationSession.h"

#include "EngineTestSupport.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace brixo;

using namespace std::chrono;
using namespace enginetest;

namespace {

using Clock = EmulationSession::Clock;
const Clock::time_point t0 = Clock::time_point{} + hours(1);

// 0x200 v0 := 1; 0x202 v1 += 1; 0x204 :call 0x208; 0x206 jump 0x202; 0x208 v2 += 1; 0x20A return
const std::initializer_list<uint16_t> callLoop = {0x6001, 0x7101, 0x2208, 0x1202, 0x7201, 0x00EE};

struct DebugSession : ::testing::Test {
    EmulationSession session;
    Clock::time_point now = t0;

    void load(std::initializer_list<uint16_t> words, const std::vector<uint8_t>& data = {})
    {
        openProgram(session, words, false, data);
        session.setFrequency(100000);
        session.attachDebugger();
    }
    // Runs batches for `ms` milliseconds of the fake clock; the steps executed.
    int run(int ms = 20)
    {
        int steps = 0;
        for (int k = 0; k < ms; ++k) {
            now += milliseconds(1);
            steps += session.runBatch(now).steps;
        }
        return steps;
    }
    DebugSnapshot state()
    {
        DebugSnapshot s;
        session.debugSnapshot(s, -1, 16);
        return s;
    }
    void breakpoint(uint32_t address)
    {
        session.debugSetBreakpoint(address, true);
    }
};

TEST_F(DebugSession, BreakpointStopsBeforeItsInstructionAndContinueRunsPastIt)
{
    load(callLoop);
    breakpoint(0x208);
    run();
    DebugSnapshot s = state();
    ASSERT_TRUE(s.stopped);
    EXPECT_EQ(s.stop.reason, StopReason::Breakpoint);
    EXPECT_EQ(s.pc, 0x208u);
    EXPECT_EQ(s.v[1], 1);
    EXPECT_EQ(s.v[2], 0); // the instruction at the breakpoint has not run
    EXPECT_EQ(s.stack.size(), 1u);
    EXPECT_EQ(describeStop(s.stop), "Stopped: breakpoint at 0x0208");
    const uint64_t steps = s.stepCount;
    EXPECT_EQ(run(), 0); // stopped: nothing runs
    EXPECT_EQ(state().stepCount, steps);

    session.debugContinue();
    run();
    s = state();
    ASSERT_TRUE(s.stopped);
    EXPECT_EQ(s.stop.reason, StopReason::Breakpoint);
    EXPECT_EQ(s.v[1], 2);
    EXPECT_EQ(s.v[2], 1); // once round the loop
    EXPECT_EQ(s.stepCount, steps + 5); // 0x208 0x20A 0x206 0x202 0x204

    // Cleared, the program runs on.
    session.debugToggleBreakpoint(0x208);
    session.debugContinue();
    run();
    EXPECT_FALSE(state().stopped);
    EXPECT_GT(state().v[2], 10);
}

TEST_F(DebugSession, StepRunsOneInstructionAndBreakStopsARun)
{
    load(callLoop);
    session.debugBreak();
    EXPECT_EQ(run(), 0);
    DebugSnapshot s = state();
    EXPECT_EQ(s.stop.reason, StopReason::Break);
    EXPECT_EQ(s.pc, 0x200u);

    session.debugStep();
    s = state();
    EXPECT_EQ(s.stop.reason, StopReason::Step);
    EXPECT_EQ(s.pc, 0x202u);
    EXPECT_EQ(s.v[0], 1);
    session.debugStep();
    session.debugStep(); // into the call
    s = state();
    EXPECT_EQ(s.pc, 0x208u);
    EXPECT_EQ(s.stack, std::vector<uint16_t>{0x206});
    EXPECT_EQ(s.stepCount, 3u);

    // A stop during a run leaves the machine where it was.
    session.debugContinue();
    run(5);
    session.debugBreak();
    const uint32_t pc = state().pc;
    const uint8_t v1 = state().v[1];
    run();
    EXPECT_EQ(state().pc, pc);
    EXPECT_EQ(state().v[1], v1);
}

TEST_F(DebugSession, StepOverRunsACallToItsReturnAndStepsOtherInstructions)
{
    load(callLoop);
    session.debugBreak();
    session.debugStepOver(); // 0x200 is no call: one step
    EXPECT_EQ(state().pc, 0x202u);
    EXPECT_EQ(state().stop.reason, StopReason::Step);
    session.debugStep();
    ASSERT_EQ(state().pc, 0x204u);

    session.debugStepOver();
    EXPECT_FALSE(state().stopped);
    run();
    DebugSnapshot s = state();
    EXPECT_EQ(s.stop.reason, StopReason::StepOver);
    EXPECT_EQ(s.pc, 0x206u);
    EXPECT_EQ(s.v[2], 1);
    EXPECT_TRUE(s.stack.empty());

    // A breakpoint inside the call stops first.
    session.debugStep();
    session.debugStep();
    breakpoint(0x20A);
    session.debugStepOver();
    run();
    EXPECT_EQ(state().stop.reason, StopReason::Breakpoint);
    EXPECT_EQ(state().pc, 0x20Au);
}

TEST_F(DebugSession, StepOverARecursiveCallStopsOnlyWhenItsOwnCallReturns)
{
    // 0x200 v0 := 3; 0x202 :call 0x206; 0x204 jump 0x204
    // 0x206 v0 += 0xFF; 0x208 if v0 != 0 then; 0x20A :call 0x206; 0x20C return
    load({0x6003, 0x2206, 0x1204, 0x70FF, 0x3000, 0x2206, 0x00EE});
    breakpoint(0x20A);
    run();
    ASSERT_EQ(state().stack.size(), 1u); // at the first recursive call, v0 = 2
    ASSERT_EQ(state().v[0], 2);
    session.debugSetBreakpoint(0x20A, false);
    session.debugStepOver();
    run();
    const DebugSnapshot s = state();
    EXPECT_EQ(s.stop.reason, StopReason::StepOver);
    EXPECT_EQ(s.pc, 0x20Cu);
    EXPECT_EQ(s.stack.size(), 1u); // the deeper returns to 0x20C went by
    EXPECT_EQ(s.v[0], 0);
}

TEST_F(DebugSession, RunToCursorStopsAtTheAddressAndPassesItWhenStartingThere)
{
    load(callLoop);
    session.debugBreak();
    session.debugRunTo(0x20A);
    run();
    DebugSnapshot s = state();
    EXPECT_EQ(s.stop.reason, StopReason::RunToCursor);
    EXPECT_EQ(s.pc, 0x20Au);
    EXPECT_EQ(s.v[2], 1);

    session.debugRunTo(0x20A); // from the cursor itself: once round
    run();
    s = state();
    EXPECT_EQ(s.stop.reason, StopReason::RunToCursor);
    EXPECT_EQ(s.v[2], 2);
}

struct ConditionCase {
    const char* name;
    std::vector<uint16_t> program;
    BreakCondition condition;
    StopReason reason;
    uint32_t address;
};

TEST_F(DebugSession, EachConditionStopsAfterTheInstructionThatMeetsIt)
{
    const ConditionCase cases[] = {
        // i := 0x100000 (outside memory); save v0
        {"memory fault", {0x0110, 0x0000, 0xF055, 0x1206}, BreakCondition::MemoryFault, StopReason::MemoryFault, 0x204},
        {"unknown opcode", {0x6001, 0x8008, 0x1204}, BreakCondition::UnknownOpcode, StopReason::UnknownOpcode, 0x202},
        {"stack overflow", {0x6001, 0x2202, 0x1202}, BreakCondition::Stack, StopReason::StackOverflow, 0x202},
        {"stack underflow", {0x6001, 0x00EE}, BreakCondition::Stack, StopReason::StackUnderflow, 0x202},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool on : {true, false}) {
            session.detachDebugger();
            OpenRequest request;
            for (uint16_t w : c.program) {
                request.image.push_back(char(w >> 8));
                request.image.push_back(char(w & 0xFF));
            }
            request.settings.syncClock = false;
            session.open(request);
            session.setFrequency(100000);
            session.attachDebugger();
            session.debugSetBreakOn(c.condition, on);
            run(on ? 40 : 16); // off: the overflow is met a few hundred times
            const DebugSnapshot s = state();
            if (!on) {
                EXPECT_FALSE(s.stopped) << describeStop(s.stop);
                continue;
            }
            ASSERT_TRUE(s.stopped);
            EXPECT_EQ(s.stop.reason, c.reason) << describeStop(s.stop);
            EXPECT_EQ(s.stop.address, c.address);
        }
    }
}

TEST_F(DebugSession, AWriteToAWatchedByteStopsWithItsValues)
{
    // v0 := 7; i := 0x300; save v0; v0 += 1; jump 0x202 (I is set again whatever save does to it)
    load({0x6007, 0xA300, 0xF055, 0x7001, 0x1202});
    session.debugToggleWatch(0x300);
    run();
    DebugSnapshot s = state();
    ASSERT_EQ(s.stop.reason, StopReason::Watch);
    EXPECT_EQ(s.stop.address, 0x204u);
    EXPECT_EQ(s.stop.watchAddress, 0x300u);
    EXPECT_EQ(s.stop.oldValue, 0);
    EXPECT_EQ(s.stop.newValue, 7);
    EXPECT_EQ(s.pc, 0x206u);

    // Writing the same value again is no change; a new one stops again.
    session.debugContinue();
    run();
    s = state();
    EXPECT_EQ(s.stop.reason, StopReason::Watch);
    EXPECT_EQ(s.stop.oldValue, 7);
    EXPECT_EQ(s.stop.newValue, 8);

    // An edit of the watched byte is no write by the program.
    ASSERT_TRUE(session.debugPoke(0x300, 0x55));
    session.debugStep(); // v0 += 1
    EXPECT_EQ(state().stop.reason, StopReason::Step);
}

// A loaded (or rewound) state changes memory from outside the program: no watch stop for it.
TEST_F(DebugSession, ALoadedStateIsNoWriteToAWatchedByte)
{
    // i := 0x300; v0 := 7; save v0; jump 0x206
    load({0xA300, 0x6007, 0xF055, 0x1206});
    session.debugToggleWatch(0x300);
    char folder[] = "/tmp/brixo-debug-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    session.setDataFolder(folder);
    ASSERT_TRUE(session.saveState(1).ok());
    run();
    ASSERT_EQ(state().stop.reason, StopReason::Watch);

    ASSERT_TRUE(session.loadState(1).ok());
    session.debugStep(); // i := 0x300
    EXPECT_EQ(state().stop.reason, StopReason::Step);
    EXPECT_EQ(state().pc, 0x202u);
}

TEST_F(DebugSession, RegistersAndMemoryChangeInPlaceOnlyWhileStopped)
{
    load(callLoop);
    EXPECT_FALSE(session.debugSetRegister(DebugRegister::V0, 5)); // running
    EXPECT_FALSE(session.debugPoke(0x300, 1));
    session.debugBreak();

    EXPECT_TRUE(session.debugSetRegister(static_cast<DebugRegister>(3), 0x42));
    EXPECT_TRUE(session.debugSetRegister(DebugRegister::I, 0x300));
    EXPECT_TRUE(session.debugSetRegister(DebugRegister::DT, 9));
    EXPECT_TRUE(session.debugPoke(0x300, 0xAB));
    EXPECT_FALSE(session.debugSetRegister(DebugRegister::VF, 0x100)); // does not fit
    EXPECT_FALSE(session.debugSetRegister(DebugRegister::PC, 0xFFFFFF)); // outside memory
    EXPECT_FALSE(session.debugPoke(0xFFFFFF, 1));
    DebugSnapshot s = state();
    EXPECT_EQ(s.v[3], 0x42);
    EXPECT_EQ(s.i, 0x300u);
    EXPECT_EQ(s.delayTimer, 9);
    ASSERT_FALSE(s.memory.empty()); // the memory view follows I
    EXPECT_EQ(s.memoryStart, 0x300u);
    EXPECT_EQ(s.memory[0], 0xAB);

    // A changed PC is where the program goes on.
    EXPECT_TRUE(session.debugSetRegister(DebugRegister::PC, 0x208));
    session.debugStep();
    EXPECT_EQ(state().v[2], 1);
    EXPECT_EQ(state().pc, 0x20Au);
}

TEST_F(DebugSession, WithoutADebuggerNothingStops)
{
    load(callLoop);
    breakpoint(0x208);
    session.detachDebugger();
    EXPECT_GT(run(), 100);
    EXPECT_FALSE(state().attached);
    EXPECT_FALSE(state().stopped);
}

TEST(DebugWorker, AStoppedDebuggerHoldsTheWorkerAndContinueWakesIt)
{
    EmulationSession session;
    openProgram(session, callLoop, false);
    session.attachDebugger();
    session.debugSetBreakpoint(0x208, true);
    ASSERT_TRUE(session.start());
    const auto stoppedAt = [&](uint8_t v2) {
        const auto end = Clock::now() + seconds(5);
        DebugSnapshot s;
        do {
            session.debugSnapshot(s, -1, 0);
            if (s.stopped && s.v[2] == v2)
                return true;
            std::this_thread::yield();
        } while (Clock::now() < end);
        return false;
    };
    ASSERT_TRUE(stoppedAt(0));
    session.debugContinue();
    ASSERT_TRUE(stoppedAt(1));
    session.detachDebugger();
    const auto end = Clock::now() + seconds(5);
    uint8_t v2 = 0;
    while (v2 < 5 && Clock::now() < end)
        v2 = machineState(session).v[2];
    EXPECT_GE(v2, 5);
    EXPECT_TRUE(session.stop());
}

} // namespace
