#pragma once
// The states of the recent past, for running time backwards.
//
// The newest state is kept whole; each older one as its difference from the next newer one.
// The machine's memory (up to 16 MiB) is kept apart from the rest of a state: a difference holds
// the old contents of the memory pages that changed, and the rest of the two states XORed,
// stored as runs of zero bytes and the bytes between them. Consecutive frames differ little, so
// the history is small; with capture(), only the pages the machine wrote are looked at. The
// oldest states go first when either bound is reached.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace brixo {

class Chip8;

class StateHistory {
public:
    static constexpr size_t DefaultFrames = 30 * 60;             // 30 s at 60 Hz
    static constexpr size_t DefaultBytes = 64u * 1024u * 1024u; // the newest state and the differences

    explicit StateHistory(size_t maxFrames = DefaultFrames, size_t maxBytes = DefaultBytes)
        : maxFrames(maxFrames), maxBytes(maxBytes)
    {
    }

    // Makes `state` the newest. `state` gets back a buffer of no use any more, to capture the
    // next state into without a new allocation.
    void push(std::vector<uint8_t>& state);
    // Makes the machine's state the newest, as push(captured state) would. Its memory is read
    // only in the pages it wrote since the last capture (Chip8::takeWrittenPages): the same
    // history follows the machine from one capture to the next.
    void capture(Chip8& machine);
    // Goes back one state; false when there is no older one. The state is then newest().
    bool stepBack();
    // The newest state, a body as Chip8::captureState writes it.
    const std::vector<uint8_t>& newest() const;
    bool empty() const { return !hasCurrent; }
    // The states held, the newest one included.
    size_t frames() const { return hasCurrent ? differences.size() + 1 : 0; }
    // Bytes held: the newest state and every difference.
    size_t bytes() const { return current.size() + memory.size() + differenceBytes; }
    void clear();

private:
    struct Difference {
        std::vector<uint8_t> rest;   // the rest of the state, XORed
        std::vector<uint8_t> memory; // the old memory: changed pages, or all of it
        size_t bytes() const { return rest.size() + memory.size(); }
    };
    // The new state as its rest (u32 offset of the memory's record, 0xFFFFFFFF for none, then
    // the body without it) and its memory; `pages` lists the pages that may differ (null: any).
    void pushParts(std::vector<uint8_t>& rest, const uint8_t* newMemory, size_t memorySize, bool withMemory,
                   const std::vector<uint32_t>* pages);
    void trim();

    size_t maxFrames;
    size_t maxBytes;
    bool hasCurrent = false;
    std::vector<uint8_t> current; // the newest state's rest
    std::vector<uint8_t> memory;  // and its memory
    bool hasMemory = false;
    // differences.back() turns the newest state into the one before it.
    std::deque<Difference> differences;
    size_t differenceBytes = 0;
    std::vector<uint8_t> scratch; // capture()'s body
    std::vector<uint8_t> rest;    // the rest being pushed
    std::vector<uint32_t> pages;  // the pages the machine wrote
    std::vector<uint8_t> encoded;   // the difference being made
    std::vector<uint8_t> oldMemory; // and its memory part
    mutable std::vector<uint8_t> whole; // newest(), put together
    mutable bool wholeCurrent = false;
};

} // namespace brixo
