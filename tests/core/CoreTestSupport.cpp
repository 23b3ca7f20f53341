/*
 * Turns lists of 16-bit words into program images, runs them on the machine under test and reads
 * its screen back as colours. loadWords must come before step, since step executes whatever is in
 * memory at PC. MegaChip pixels already hold their colour, while those of the other types are
 * values looked up in the theme.
 */
#include "tests/core/CoreTestSupport.h"

using namespace brixo;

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

std::vector<uint8_t> TestMachine::screenRgba(bool drawing) const
{
    ScreenPicture picture;
    copyPicture(picture, drawing);
    std::vector<uint8_t> rgba;
    pictureToRgba(picture, colors(), rgba);
    return rgba;
}

void TestMachine::setMegaPixel(unsigned x, unsigned y, uint32_t color)
{
    // Four bytes a pixel, highest byte of the colour first: 0x11223344 is stored as 11 22 33 44.
    // The coordinates are not checked against the buffer.
    uint8_t* p = gfxBuffer + (y * width + x) * 4;
    for (unsigned k = 0; k < 4; ++k)
        p[k] = static_cast<uint8_t>(color >> (24 - 8 * k));
    gfxDirty = true;
}

// One pixel as pictureToRgba gives it, without the whole picture.
uint32_t TestMachine::screenPixel(unsigned x, unsigned y) const
{
    if (type == Chip8Types::MCHIP8)
        return pictureAt(x, y);
    if (blankShown)
        return 0x000000FFu;
    return gfxPixel(x, y);
}

uint32_t TestMachine::gfxPixel(unsigned x, unsigned y) const
{
    if (type == Chip8Types::MCHIP8)
        return megaPixel(x, y);
    const uint32_t value = pictureAt(x, y);
    // XO-CHIP's two bits choose among four colours; elsewhere a pixel is off or on and takes
    // colour 0 or 3.
    return colors().color[type == Chip8Types::XOCHIP ? value & 3u : (value ? 3u : 0u)];
}
