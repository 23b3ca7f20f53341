#include "core/StateHistory.h"

#include <algorithm>
#include <cstring>

namespace {

// A difference: u32 size of the state it gives, then until the end: a varint count of equal
// bytes, a varint count of differing bytes and those bytes XORed.
void putVarint(std::vector<uint8_t>& out, size_t value)
{
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

size_t getVarint(const uint8_t*& p)
{
    size_t value = 0;
    unsigned shift = 0;
    uint8_t byte;
    do {
        byte = *p++;
        value |= size_t(byte & 0x7F) << shift;
        shift += 7;
    } while (byte & 0x80);
    return value;
}

// Shorter stretches of equal bytes stay inside a differing stretch: a run costs two counts.
constexpr size_t MinEqualRun = 8;

inline uint8_t byteAt(const std::vector<uint8_t>& v, size_t at) { return at < v.size() ? v[at] : 0; }

// The difference that turns `newer` into `older` (either may be the longer; missing bytes are 0).
void encode(const std::vector<uint8_t>& older, const std::vector<uint8_t>& newer, std::vector<uint8_t>& out)
{
    out.clear();
    const uint32_t olderSize = static_cast<uint32_t>(older.size());
    for (unsigned n = 0; n < 4; ++n)
        out.push_back(static_cast<uint8_t>(olderSize >> (8 * n)));
    const size_t common = std::min(older.size(), newer.size());
    const size_t length = std::max(older.size(), newer.size());
    const uint8_t* a = older.data();
    const uint8_t* b = newer.data();
    size_t at = 0;
    while (at < length) {
        // the equal stretch: whole blocks first, then bytes
        size_t equalEnd = at;
        for (const size_t block : {size_t(4096), size_t(64)})
            while (equalEnd + block <= common && std::memcmp(a + equalEnd, b + equalEnd, block) == 0)
                equalEnd += block;
        while (equalEnd < common && a[equalEnd] == b[equalEnd])
            ++equalEnd;
        if (equalEnd >= common) // past the shorter state: its missing bytes count as zero
            while (equalEnd < length && byteAt(older, equalEnd) == byteAt(newer, equalEnd))
                ++equalEnd;
        if (equalEnd == length)
            break;
        // the differing stretch, up to the next equal run long enough to be worth one
        size_t end = equalEnd;
        size_t equalRun = 0;
        while (end < length) {
            if (byteAt(older, end) == byteAt(newer, end)) {
                if (++equalRun == MinEqualRun) {
                    end -= MinEqualRun - 1;
                    break;
                }
            } else {
                equalRun = 0;
            }
            ++end;
        }
        if (end == length)
            end -= equalRun; // a few equal bytes at the very end are left out (the stretch's first differs)
        putVarint(out, equalEnd - at);
        putVarint(out, end - equalEnd);
        for (size_t i = equalEnd; i < end; ++i)
            out.push_back(static_cast<uint8_t>(byteAt(older, i) ^ byteAt(newer, i)));
        at = end;
    }
    out.shrink_to_fit();
}

void apply(const std::vector<uint8_t>& difference, std::vector<uint8_t>& state)
{
    const uint8_t* p = difference.data();
    const uint8_t* end = p + difference.size();
    const uint32_t size = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    p += 4;
    if (state.size() < size)
        state.resize(size, 0);
    size_t at = 0;
    while (p < end) {
        at += getVarint(p);
        const size_t count = getVarint(p);
        if (state.size() < at + count)
            state.resize(at + count, 0);
        for (size_t i = 0; i < count; ++i)
            state[at + i] ^= p[i];
        p += count;
        at += count;
    }
    state.resize(size);
}

} // namespace

void StateHistory::push(std::vector<uint8_t>& state)
{
    if (hasCurrent && maxFrames > 1) {
        std::vector<uint8_t> difference;
        encode(current, state, difference);
        differenceBytes += difference.size();
        differences.push_back(std::move(difference));
    }
    current.swap(state);
    hasCurrent = true;
    trim();
}

bool StateHistory::stepBack()
{
    if (differences.empty())
        return false;
    apply(differences.back(), current);
    differenceBytes -= differences.back().size();
    differences.pop_back();
    return true;
}

void StateHistory::clear()
{
    current.clear();
    current.shrink_to_fit();
    differences.clear();
    differenceBytes = 0;
    hasCurrent = false;
}

void StateHistory::trim()
{
    while (!differences.empty() && (differences.size() + 1 > maxFrames || bytes() > maxBytes)) {
        differenceBytes -= differences.front().size();
        differences.pop_front();
    }
}
