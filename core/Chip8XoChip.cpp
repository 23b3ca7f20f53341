// XO-Chip: its start, its own instructions, the two drawing planes and the sound pattern.
//
// The planes live in a buffer of their own, one byte per pixel holding the pixel's plane bits
// (bit 0 plane 1, bit 1 plane 2): the picture, drawn and presented; the display gives the four
// combinations their colours.
#include <cstdio>
#include <cstring>

#include "core/Chip8.h"
#include "core/ScrollOrder.h"

namespace brixo {

namespace {

const uint32_t XO_MEMORY_SIZE = 0x10000;

// 0xF0 over and over: a square wave of 500 Hz at the pattern's rate of 4000 bits per second.
const uint8_t DEFAULT_PATTERN = 0xF0;

} // namespace

void Chip8::startXoChip()
{
    if (memorySize < XO_MEMORY_SIZE) {
        auto bigger = std::make_unique<uint8_t[]>(XO_MEMORY_SIZE);
        if (_memory)
            std::memcpy(bigger.get(), _memory.get(), memorySize);
        _memory = std::move(bigger);
        memorySize = XO_MEMORY_SIZE;
        memoryReplaced = true;
    }
    planes.assign(MAX_PLANE_PIXELS, 0);
    planeMask = 1;
    pitch = 64;
    std::memset(audioPattern, DEFAULT_PATTERN, sizeof audioPattern);
    std::memset(xoFlags, 0, sizeof xoFlags);
    setXoResolution(false);
}

void Chip8::setXoResolution(bool extended)
{
    ChangeMachineType(Chip8Types::XOCHIP, extended);
    if (planes.size() < MAX_PLANE_PIXELS)
        planes.assign(MAX_PLANE_PIXELS, 0);
    std::fill(planes.begin(), planes.end(), 0);
}

// --- Instructions --------------------------------------------------------------------------------

void Chip8::unknownXoOpcode()
{
    faults |= FAULT_OPCODE;
    printBacktrace();
    message("Unknown XO-Chip opcode: %04X at address %04X.\n", opcode, PC - 2);
}

void Chip8::opcodesXoSystem(unsigned char y, unsigned char n, unsigned char nn)
{
    if ((opcode & 0x0F00) == 0 && y == 0xC) {
        scrollPlanes(0, n);
        return;
    }
    if ((opcode & 0x0F00) == 0 && y == 0xD) {
        scrollPlanes(0, -static_cast<int>(n));
        return;
    }
    switch ((opcode & 0x0F00) ? 0x100u : unsigned(nn)) {
    case 0xE0:
        clearPlanes(planeMask);
        break;
    case 0xEE:
    case 0xFD:
        opcodesSuper(nn, n);
        break;
    case 0xFB:
        scrollPlanes(4, 0);
        break;
    case 0xFC:
        scrollPlanes(-4, 0);
        break;
    case 0xFE:
        setXoResolution(false);
        break;
    case 0xFF:
        setXoResolution(true);
        break;
    default:
        unknownXoOpcode();
        break;
    }
}

void Chip8::opcodesXoRange(unsigned char x, unsigned char y, unsigned char n)
{
    // VX..VY at I, upwards or downwards; I stays.
    const unsigned count = (x <= y ? y - x : x - y) + 1u;
    const int direction = x <= y ? 1 : -1;
    switch (n) {
    case 0x0:
        if (V[x] == V[y])
            skipNext();
        break;
    case 0x2:
        for (unsigned i = 0; i < count; ++i)
            writeMemB(I + i, V[x + direction * static_cast<int>(i)]);
        break;
    case 0x3:
        for (unsigned i = 0; i < count; ++i)
            V[x + direction * static_cast<int>(i)] = readMemB(I + i);
        break;
    default:
        unknownXoOpcode();
        break;
    }
}

void Chip8::opcodesXoOther(unsigned char nn, unsigned char x)
{
    switch (nn) {
    case 0x00:
        if (x != 0)
            break;
        I = readMemS(PC);
        PC += 2;
        return;
    case 0x01:
        planeMask = x & 3u;
        return;
    case 0x02:
        if (x != 0)
            break;
        for (unsigned i = 0; i < PATTERN_BYTES; ++i)
            audioPattern[i] = readMemB(I + i);
        return;
    case 0x3A:
        pitch = V[x];
        return;
    case 0x1E: {
        const uint32_t sum = I + V[x];
        I = sum & 0xFFFFu;
        if (quirks.indexOverflowFlag)
            V[0xF] = sum > 0xFFFFu ? 1 : 0;
        return;
    }
    case 0x75:
        std::memcpy(xoFlags, V, x + 1u);
        return;
    case 0x85:
        std::memcpy(V, xoFlags, x + 1u);
        return;
    default:
        break;
    }
    opcodesOther(nn, x);
}

// --- Planes --------------------------------------------------------------------------------------

// Each selected plane takes its own sprite data, plane 1's first: N rows of 8 pixels, or 16 rows
// of 16 for N = 0 in both resolutions. VF tells whether a lit pixel went out on any plane.
void Chip8::drawPlanes(unsigned char x, unsigned char y, unsigned char n)
{
    V[0xF] = 0;
    if (!width || !height || planes.empty())
        return;
    const unsigned rows = n ? n : 16u;
    const unsigned rowBytes = n ? 1u : 2u;
    const unsigned w = width;
    const unsigned h = height;
    const unsigned x0 = x % w;
    const unsigned y0 = y % h;
    const bool wrap = quirks.wrapSprites;
    uint32_t data = I;
    for (uint8_t plane = 1; plane <= 2; plane <<= 1) {
        if (!(planeMask & plane))
            continue;
        for (unsigned r = 0; r < rows; ++r) {
            unsigned py = y0 + r;
            if (py >= h) {
                if (!wrap)
                    break;
                py %= h;
            }
            for (unsigned b = 0; b < rowBytes; ++b) {
                const unsigned pattern = readMemB(data + r * rowBytes + b);
                for (unsigned k = 0; k < 8; ++k) {
                    if (!((pattern >> (7 - k)) & 1u))
                        continue;
                    unsigned px = x0 + b * 8 + k;
                    if (px >= w) {
                        if (!wrap)
                            continue;
                        px %= w;
                    }
                    const unsigned index = py * w + px;
                    if (planes[index] & plane)
                        V[0xF] = 1;
                    planes[index] ^= plane;
                }
            }
        }
        data += rows * rowBytes;
    }
}

void Chip8::clearPlanes(uint8_t mask)
{
    const unsigned count = unsigned(width) * height;
    for (unsigned i = 0; i < count && i < planes.size(); ++i)
        planes[i] &= static_cast<uint8_t>(~mask);
}

// Moves the selected planes by (dx, dy) pixels; the others stay, and what scrolls in is unlit.
void Chip8::scrollPlanes(int dx, int dy)
{
    if (planes.empty())
        return;
    const uint8_t mask = planeMask;
    forEachScrolledPixel(width, height, dx, dy, [this, mask](int to, int from) {
        uint8_t& d = planes[to];
        const uint8_t moved = from >= 0 ? planes[from] & mask : 0;
        d = static_cast<uint8_t>((d & ~mask) | moved);
    });
}

} // namespace brixo
