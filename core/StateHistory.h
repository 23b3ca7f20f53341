#pragma once
// The states of the recent past, for running time backwards.
//
// The newest state is kept whole; each older one as its difference from the next newer one:
// the two XORed, stored as runs of zero bytes and the bytes between them. Consecutive frames
// differ little, so the history is small. The oldest states go first when either bound is
// reached.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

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
    // Goes back one state; false when there is no older one. The state is then newest().
    bool stepBack();
    const std::vector<uint8_t>& newest() const { return current; }
    bool empty() const { return !hasCurrent; }
    // The states held, the newest one included.
    size_t frames() const { return hasCurrent ? differences.size() + 1 : 0; }
    // Bytes held: the newest state and every difference.
    size_t bytes() const { return current.size() + differenceBytes; }
    void clear();

private:
    void trim();

    size_t maxFrames;
    size_t maxBytes;
    bool hasCurrent = false;
    std::vector<uint8_t> current;
    // differences.back() turns `current` into the state before it.
    std::deque<std::vector<uint8_t>> differences;
    size_t differenceBytes = 0;
};
