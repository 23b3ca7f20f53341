#include "tests/core/CoreTestSupport.h"

std::vector<char> assemble(const std::vector<uint16_t>& words)
{
    std::vector<char> bytes;
    bytes.reserve(words.size() * 2);
    for (uint16_t w : words) {
        bytes.push_back(static_cast<char>(w >> 8));
        bytes.push_back(static_cast<char>(w & 0xFF));
    }
    return bytes;
}

void TestMachine::loadWords(const std::vector<uint16_t>& words, const std::vector<uint8_t>& data)
{
    std::vector<char> image = assemble(words);
    for (uint8_t b : data)
        image.push_back(static_cast<char>(b));
    load(image.data(), static_cast<unsigned>(image.size()));
}

void TestMachine::step(unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        execute(1.0);
}

std::string TestMachine::stepCaptured(unsigned count)
{
    return captured([&] { step(count); });
}

uint32_t TestMachine::screenPixel(unsigned x, unsigned y) const
{
    syncPixels();
    const uint8_t* p = screen + (y * width + x) * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

uint32_t TestMachine::gfxPixel(unsigned x, unsigned y) const
{
    syncPixels();
    const uint8_t* p = gfxBuffer + (y * width + x) * 4;
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
