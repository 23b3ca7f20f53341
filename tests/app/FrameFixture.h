#pragma once
// A test with one main window, torn down through the shutdown sequence.
#include "FrameTestSupport.h"
#include "WxTestSupport.h"

#include <gtest/gtest.h>

using namespace brixo;

class FrameTest : public ::testing::Test {
protected:
    void TearDown() override { testsupport::destroyFrame(frame); }

    // V0 or VA of the machine, 0 without a machine.
    int reg(unsigned char n)
    {
        return testsupport::readMachine(frame, [n](const testsupport::MachineView* m) { return m ? int(m->getV(n)) : 0; });
    }
    bool machineLoaded()
    {
        return testsupport::readMachine(frame, [](const testsupport::MachineView* m) { return m != nullptr && m->loaded(); });
    }
    std::string title() { return frame->GetTitle().ToStdString(); }

    BrixoFrame* frame = nullptr;
};

inline const char* const GenericTitle = "Mega/Super/HiRes/Chip-8 Emulator";
