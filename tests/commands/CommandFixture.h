#pragma once
// Fixture for the window's command tests: a shown main window with default settings, and the
// means to run a small program on its machine step by step with the worker stopped.
#include "app/BrixoFrame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace brixo;

namespace cmdtest {

// A program image for address 0x200 built from big-endian words; `at(addr)` gives room up to
// an address and `bytes` adds raw data there.
class Program {
public:
    Program& words(std::initializer_list<uint16_t> list);
    Program& at(unsigned address); // pads with zeros up to `address` (>= 0x200)
    Program& bytes(const std::vector<uint8_t>& data);
    // A MegaChip digitised sound header (rate, 24-bit count, five unread bytes) and its samples.
    Program& digitisedSound(unsigned rate, const std::vector<uint8_t>& samples);
    const std::vector<uint8_t>& image() const { return data; }

private:
    std::vector<uint8_t> data;
};

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stops the worker and lets its last events through: the machine is then the test's.
    void stopWorker();
    // Loads `program` at 0x200 (the worker must be stopped).
    void load(const Program& program);
    // Executes `count` instructions (the worker must be stopped).
    void step(int count = 1);
    // One refresh of the window from the session, as the presentation timer makes it.
    void update();
    // The menu item with this id.
    wxMenuItem* item(long id) const;

    BrixoFrame* frame = nullptr;
};

} // namespace cmdtest
