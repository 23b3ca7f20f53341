#include "core/StateHistory.h"

#include <algorithm>
#include <cstring>

#include "core/Chip8.h"
#include "core/Chip8StateTags.h"

namespace brixo {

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

// Two buffers XORed, appended as runs: a varint count of equal bytes, a varint count of
// differing ones and those bytes XORed, until the last difference. The shorter buffer's missing
// bytes count as zero.
void appendRuns(const uint8_t* a, size_t aSize, const uint8_t* b, size_t bSize, std::vector<uint8_t>& out)
{
    const size_t common = std::min(aSize, bSize);
    const size_t length = std::max(aSize, bSize);
    auto byteA = [&](size_t at) { return at < aSize ? a[at] : uint8_t(0); };
    auto byteB = [&](size_t at) { return at < bSize ? b[at] : uint8_t(0); };
    size_t at = 0;
    while (at < length) {
        // the equal stretch: whole blocks first, then bytes
        size_t equalEnd = at;
        for (const size_t block : {size_t(4096), size_t(64)})
            while (equalEnd + block <= common && std::memcmp(a + equalEnd, b + equalEnd, block) == 0)
                equalEnd += block;
        while (equalEnd < common && a[equalEnd] == b[equalEnd])
            ++equalEnd;
        if (equalEnd >= common) // past the shorter buffer
            while (equalEnd < length && byteA(equalEnd) == byteB(equalEnd))
                ++equalEnd;
        if (equalEnd == length)
            break;
        // the differing stretch, up to the next equal run long enough to be worth one
        size_t end = equalEnd;
        size_t equalRun = 0;
        while (end < length) {
            if (byteA(end) == byteB(end)) {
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
            out.push_back(static_cast<uint8_t>(byteA(i) ^ byteB(i)));
        at = end;
    }
}

// XORs the runs of appendRuns from p to end into `bytes`.
void applyRuns(const uint8_t* p, const uint8_t* end, uint8_t* bytes, size_t length)
{
    size_t at = 0;
    while (p < end) {
        at += getVarint(p);
        const size_t count = getVarint(p);
        for (size_t i = 0; i < count && at + i < length; ++i)
            bytes[at + i] ^= p[i];
        p += count;
        at += count;
    }
}

// The difference that turns `newer` into `older` (either may be the longer; missing bytes are 0).
void encode(const std::vector<uint8_t>& older, const std::vector<uint8_t>& newer, std::vector<uint8_t>& out)
{
    out.clear();
    const uint32_t olderSize = static_cast<uint32_t>(older.size());
    for (unsigned n = 0; n < 4; ++n)
        out.push_back(static_cast<uint8_t>(olderSize >> (8 * n)));
    appendRuns(older.data(), older.size(), newer.data(), newer.size(), out);
}

void apply(const std::vector<uint8_t>& difference, std::vector<uint8_t>& state)
{
    const uint8_t* p = difference.data();
    const uint32_t size = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    // The runs reach no further than the longer of the two states.
    if (state.size() < size)
        state.resize(size, 0);
    applyRuns(p + 4, p + difference.size(), state.data(), state.size());
    state.resize(size);
}

constexpr size_t PageSize = size_t(1) << Chip8::MEMORY_PAGE_BITS;
constexpr uint32_t NoMemory = 0xFFFFFFFFu;
// A memory difference: empty (no change), or its kind and then the old contents.
enum MemoryChange : uint8_t {
    OldPages = 0, // page after page: u32 page number, u32 length, that page's old and new bytes XORed as runs
    OldWhole = 1, // u8 whether there was a memory, then all of it
};

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (unsigned n = 0; n < 4; ++n)
        out.push_back(static_cast<uint8_t>(v >> (8 * n)));
}

uint32_t get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The rest of a body (see StateHistory::pushParts) and where its memory record lies.
void splitBody(const std::vector<uint8_t>& body, std::vector<uint8_t>& rest, size_t& memoryAt, size_t& memorySize)
{
    memoryAt = NoMemory;
    memorySize = 0;
    for (size_t at = 0; at + 6 <= body.size();) {
        const uint16_t tag = static_cast<uint16_t>(body[at] | (body[at + 1] << 8));
        const size_t size = get32(body.data() + at + 2);
        if (size > body.size() - at - 6)
            break;
        if (tag == static_cast<uint16_t>(StateTag::Memory)) {
            memoryAt = at;
            memorySize = size;
            break;
        }
        at += 6 + size;
    }
    rest.clear();
    put32(rest, static_cast<uint32_t>(memoryAt));
    if (memoryAt == NoMemory) {
        rest.insert(rest.end(), body.begin(), body.end());
        return;
    }
    rest.insert(rest.end(), body.begin(), body.begin() + memoryAt);
    rest.insert(rest.end(), body.begin() + memoryAt + 6 + memorySize, body.end());
}

} // namespace

void StateHistory::push(std::vector<uint8_t>& state)
{
    size_t memoryAt = 0;
    size_t memorySize = 0;
    splitBody(state, rest, memoryAt, memorySize);
    const bool withMemory = memoryAt != NoMemory;
    pushParts(rest, withMemory ? state.data() + memoryAt + 6 : nullptr, memorySize, withMemory, nullptr);
}

void StateHistory::capture(Chip8& machine)
{
    size_t memoryAt = 0;
    machine.captureState(scratch, &memoryAt);
    rest.clear();
    put32(rest, static_cast<uint32_t>(memoryAt));
    rest.insert(rest.end(), scratch.begin(), scratch.end());
    const bool tracked = machine.takeWrittenPages(pages);
    pushParts(rest, machine.memoryBytes(), machine.getMemorySize(), true, tracked ? &pages : nullptr);
}

void StateHistory::pushParts(std::vector<uint8_t>& newRest, const uint8_t* newMemory, size_t memorySize,
                             bool withMemory, const std::vector<uint32_t>* written)
{
    wholeCurrent = false;
    if (whole.capacity() > 0) { // put together for a rewind that is over
        whole.clear();
        whole.shrink_to_fit();
    }
    if (!hasCurrent || maxFrames <= 1) {
        memory.assign(newMemory, newMemory + memorySize);
        hasMemory = withMemory;
        current.swap(newRest);
        hasCurrent = true;
        differences.clear();
        differenceBytes = 0;
        return;
    }
    Difference difference;
    // Written into buffers that keep their capacity, then kept at their size.
    encode(current, newRest, encoded);
    std::vector<uint8_t>& old = oldMemory;
    old.clear();
    if (withMemory != hasMemory || memorySize != memory.size()) {
        old.push_back(OldWhole);
        old.push_back(hasMemory ? 1 : 0);
        old.insert(old.end(), memory.begin(), memory.end());
        memory.assign(newMemory, newMemory + memorySize);
        hasMemory = withMemory;
    } else {
        // The pages that may differ: those written, or every one.
        const size_t pageCount = (memorySize + PageSize - 1) / PageSize;
        auto visit = [&](size_t page) {
            if (page >= pageCount)
                return;
            const size_t from = page * PageSize;
            const size_t length = std::min(PageSize, memorySize - from);
            if (std::memcmp(memory.data() + from, newMemory + from, length) == 0)
                return;
            if (old.empty())
                old.push_back(OldPages);
            put32(old, static_cast<uint32_t>(page));
            const size_t lengthAt = old.size();
            put32(old, 0);
            appendRuns(memory.data() + from, length, newMemory + from, length, old);
            const uint32_t runs = static_cast<uint32_t>(old.size() - lengthAt - 4);
            for (unsigned n = 0; n < 4; ++n)
                old[lengthAt + n] = static_cast<uint8_t>(runs >> (8 * n));
            std::memcpy(memory.data() + from, newMemory + from, length);
        };
        if (written)
            for (uint32_t page : *written)
                visit(page);
        else
            for (size_t page = 0; page < pageCount; ++page)
                visit(page);
    }
    difference.rest.assign(encoded.begin(), encoded.end());
    difference.memory.assign(old.begin(), old.end());
    differenceBytes += difference.bytes();
    differences.push_back(std::move(difference));
    current.swap(newRest);
    trim();
}

bool StateHistory::stepBack()
{
    if (differences.empty())
        return false;
    const Difference& last = differences.back();
    apply(last.rest, current);
    const std::vector<uint8_t>& old = last.memory;
    if (!old.empty() && old[0] == OldWhole) {
        hasMemory = old[1] != 0;
        memory.assign(old.begin() + 2, old.end());
    } else if (!old.empty()) {
        for (size_t at = 1; at + 8 <= old.size();) {
            const size_t from = size_t(get32(old.data() + at)) * PageSize;
            const size_t runs = get32(old.data() + at + 4);
            const uint8_t* p = old.data() + at + 8;
            applyRuns(p, p + runs, memory.data() + from, std::min(PageSize, memory.size() - from));
            at += 8 + runs;
        }
    }
    differenceBytes -= last.bytes();
    differences.pop_back();
    wholeCurrent = false;
    return true;
}

const std::vector<uint8_t>& StateHistory::newest() const
{
    if (wholeCurrent)
        return whole;
    whole.clear();
    if (current.size() >= 4) {
        const uint32_t memoryAt = get32(current.data());
        const auto body = current.begin() + 4;
        if (memoryAt == NoMemory || !hasMemory) {
            whole.assign(body, current.end());
        } else {
            whole.reserve(current.size() + 2 + memory.size());
            whole.assign(body, body + memoryAt);
            const auto memoryTag = static_cast<uint16_t>(StateTag::Memory);
            whole.push_back(static_cast<uint8_t>(memoryTag));
            whole.push_back(static_cast<uint8_t>(memoryTag >> 8));
            put32(whole, static_cast<uint32_t>(memory.size()));
            whole.insert(whole.end(), memory.begin(), memory.end());
            whole.insert(whole.end(), body + memoryAt, current.end());
        }
    }
    wholeCurrent = true;
    return whole;
}

void StateHistory::clear()
{
    current.clear();
    current.shrink_to_fit();
    memory.clear();
    memory.shrink_to_fit();
    hasMemory = false;
    whole.clear();
    whole.shrink_to_fit();
    wholeCurrent = false;
    differences.clear();
    differenceBytes = 0;
    hasCurrent = false;
}

void StateHistory::trim()
{
    while (!differences.empty() && (differences.size() + 1 > maxFrames || bytes() > maxBytes)) {
        differenceBytes -= differences.front().bytes();
        differences.pop_front();
    }
}

} // namespace brixo
