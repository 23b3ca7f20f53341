// Random MegaChip sprites checked against a plain per-pixel model: random palettes with black
// and translucent entries, every blend mode, random sizes and positions (wrapping at the right,
// cut off at the bottom), a random collision colour and sprites partly or wholly outside memory,
// each drawn over the picture the previous ones left. After every sprite the drawing buffer, the
// presented buffer, VF and the memory fault report must match the model.
#include <cinttypes>
#include <cstdio>
#include <random>

#include "core/ColorBlend.h"
#include "tests/core/CoreTestSupport.h"

using namespace brixo;

namespace {

const unsigned W = 256, H = 192;
const uint32_t DATA_BYTES = 96 * 1024; // sprite entries after the program

bool black(uint32_t c) { return (c & 0xFFFFFF00u) == 0; }

size_t occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// What one sprite does, pixel by pixel, in the order the machine reads the sprite's bytes.
struct SpriteModel {
    const std::vector<uint8_t>& memory;
    const uint32_t (&palette)[256];
    std::vector<uint32_t>& picture; // W x H colours
    int64_t firstFault = -1;        // address of the first read outside memory

    uint8_t read(uint32_t adr)
    {
        if (adr < memory.size())
            return memory[adr];
        if (firstFault < 0)
            firstFault = adr;
        return 0;
    }

    static uint32_t blend(Chip8BlendModes mode, uint32_t colour, uint32_t old)
    {
        const uint32_t alpha = colour & 0xFF;
        const uint32_t source = alpha == 0xFF ? colour : getColorAlpha(colour, alpha / 255.0f);
        switch (mode) {
        case Chip8BlendModes::BLEND_ALPHA_25:
            return BlendAlpha(source, old, 0.25f);
        case Chip8BlendModes::BLEND_ALPHA_50:
            return BlendAlpha(source, old, 0.5f);
        case Chip8BlendModes::BLEND_ALPHA_75:
            return BlendAlpha(source, old, 0.75f);
        case Chip8BlendModes::BLEND_ADD:
            return BlendAdd(source, old, 0.0f);
        case Chip8BlendModes::BLEND_MUL:
            return BlendMul(source, old);
        default:
            return source;
        }
    }

    // Returns VF.
    uint8_t draw(uint32_t I, unsigned x, unsigned y, unsigned width, unsigned height, Chip8BlendModes mode,
                 uint8_t collisionIndex)
    {
        const unsigned groups = width / 8 > 1 ? width / 8 : 1;
        const unsigned bits = width < 8 ? width : 8;
        uint8_t vf = 0;
        for (unsigned r = 0; r < height; ++r) {
            const unsigned py = (y + r) % 256;
            for (unsigned j = 0; j < groups; ++j) {
                read(I + groups * r + j); // the pattern byte
                if (py >= H)
                    continue;
                for (unsigned k = 0; k < bits; ++k) {
                    const unsigned col = j * bits + k;
                    const unsigned px = (x + col) % 256;
                    uint32_t& pixel = picture[py * W + px];
                    const uint32_t old = pixel;
                    const uint32_t colour = palette[read(I + width * r + col)];
                    const uint32_t now = black(colour) ? old : blend(mode, colour, old);
                    if (!black(now) && old == palette[collisionIndex])
                        vf = 1;
                    pixel = now;
                }
            }
        }
        return vf;
    }
};

class MegaChipDifferential : public ::testing::Test {
protected:
    std::mt19937 rng{20261221};

    unsigned below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(rng); }
    uint32_t any() { return static_cast<uint32_t>(rng()); }

    // Palette colours: black with any alpha (transparent), translucent, opaque.
    uint32_t paletteColour()
    {
        switch (below(4)) {
        case 0:
            return below(256);
        case 1:
            return (any() & 0xFFFFFF00u) | below(255);
        default:
            return any() | 0xFFu;
        }
    }

    // Entries in runs of one, mostly from a few of them, as pictures hold them.
    std::vector<uint8_t> spriteData()
    {
        std::vector<uint8_t> data;
        uint8_t few[6];
        for (auto& e : few)
            e = static_cast<uint8_t>(below(256));
        while (data.size() < DATA_BYTES) {
            const uint8_t e = below(4) ? few[below(6)] : static_cast<uint8_t>(below(256));
            for (unsigned n = 1 + below(40); n-- && data.size() < DATA_BYTES;)
                data.push_back(e);
        }
        return data;
    }

    // A picture of runs of colours: black, the collision colour, palette colours, a few others, any.
    void paint(std::vector<uint32_t>& picture, const uint32_t (&palette)[256], uint8_t collisionIndex)
    {
        const uint32_t others[3] = {0x000000FFu, any() | 0xFF, any()};
        for (size_t p = 0; p < picture.size();) {
            uint32_t c;
            switch (below(5)) {
            case 0:
                c = palette[collisionIndex];
                break;
            case 1:
                c = palette[below(256)];
                break;
            case 2:
                c = any();
                break;
            default:
                c = others[below(3)];
            }
            for (unsigned n = 1 + below(60); n-- && p < picture.size(); ++p)
                picture[p] = c;
        }
    }
};

TEST_F(MegaChipDifferential, RandomSpritesMatchThePixelModel)
{
    TestMachine chip;
    chip.loadWords({0x0010, 0xD010}, spriteData());
    chip.step();
    ASSERT_EQ(Chip8Types::MCHIP8, chip.getType());
    ASSERT_EQ(W, chip.getWidth());
    ASSERT_EQ(H, chip.getHeight());
    const std::vector<uint8_t> memory(chip.memory(), chip.memory() + chip.getMemorySize());
    const uint32_t size = chip.getMemorySize();

    uint32_t palette[256];
    std::vector<uint32_t> picture(W * H);
    unsigned faultingSprites = 0;
    for (unsigned sprite = 0; sprite < 400; ++sprite) {
        // Arrange: a new palette, now and then a new picture, a random sprite.
        for (auto& c : palette)
            c = paletteColour();
        const uint8_t collisionIndex = static_cast<uint8_t>(below(256));
        if (sprite % 8 == 0) {
            paint(picture, palette, collisionIndex);
            for (unsigned p = 0; p < W * H; ++p)
                chip.setMegaPixel(p % W, p / W, picture[p]);
            chip.flip();
        }
        for (unsigned i = 0; i < 256; ++i)
            chip.setPalette(static_cast<unsigned char>(i), palette[i]);
        const unsigned width = below(3) ? 1 + below(256) : 1 + below(24);
        const unsigned height = below(3) ? 1 + below(256) : 1 + below(24);
        const unsigned x = below(256), y = below(256);
        const auto mode = static_cast<Chip8BlendModes>(below(6));
        const uint32_t bytes = width * height;
        uint32_t I;
        switch (below(6)) {
        case 0: // runs off the end of memory
            I = size - 1 - below(bytes < size ? bytes : size);
            break;
        case 1: // wholly outside
            I = size + below(0x10000);
            break;
        default:
            I = below(size - bytes + 1);
        }
        chip.setSpriteWidth(static_cast<uint16_t>(width % 256)); // 0 stands for 256
        chip.setSpriteHeight(static_cast<uint16_t>(height % 256));
        chip.setSpriteBlendMode(mode);
        chip.setCollisionColorIndex(collisionIndex);
        chip.setI(I);
        chip.setV(0, static_cast<uint8_t>(x));
        chip.setV(1, static_cast<uint8_t>(y));
        chip.setV(0xF, 7);
        chip.setPC(0x202);
        chip.takeFaults();
        const std::vector<uint8_t> presented = chip.screenRgba();
        SCOPED_TRACE(testing::Message() << "sprite " << sprite << ": " << width << "x" << height << " at (" << x
                                        << ", " << y << "), mode " << static_cast<int>(mode) << ", I " << std::hex << I);

        SpriteModel model{memory, palette, picture};
        const uint8_t vf = model.draw(I, x, y, width, height, mode, collisionIndex);
        const std::string out = chip.stepCaptured();

        ASSERT_EQ(0x204u, chip.getPC());
        ASSERT_EQ(vf, chip.getV(0xF));
        for (unsigned p = 0; p < W * H; ++p)
            ASSERT_EQ(picture[p], chip.gfxPixel(p % W, p / W)) << "pixel (" << p % W << ", " << p / W << ")";
        ASSERT_EQ(presented, chip.screenRgba());
        if (model.firstFault < 0) {
            ASSERT_EQ("", out);
            ASSERT_EQ(0u, chip.takeFaults());
        } else {
            char where[64];
            std::snprintf(where, sizeof where, "(Adr: %04" PRIX64 " > MemorySize: %08X)\n",
                          static_cast<uint64_t>(model.firstFault), size);
            // The first 20 reports of a program come whole; later ones only as a summary line now and then.
            if (++faultingSprites <= 20) {
                ASSERT_EQ(1u, occurrences(out, "out of bounds")) << out;
                ASSERT_NE(std::string::npos, out.find(where)) << out;
            } else {
                ASSERT_EQ(occurrences(out, "out of bounds"), occurrences(out, " more faults, last: ")) << out;
            }
            ASSERT_EQ(unsigned(Chip8::FAULT_MEMORY), chip.takeFaults());
        }
    }
}

} // namespace
