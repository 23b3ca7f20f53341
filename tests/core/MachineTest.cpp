// Machine model: types and geometry, construction, resets, loading, memory bounds, trace ring.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/Chip8Font.h"
#include "resources/programs/builtin_programs.h"
#include "tests/core/CoreTestSupport.h"

using namespace brixo;

namespace {

struct TypeCase {
    Chip8Types type;
    bool extended;
    // The size in pixels expected once both the mode and the type are set.
    unsigned width, height;
    const char* text;
    unsigned multiplicator;
};

// Extended mode changes the size for SCHIP8 only, from 64 x 32 to 128 x 64. CHIP8 and MCHIP8 have
// a row for each setting with equal sizes, so the flag may stay on there without effect.
const TypeCase TYPE_CASES[] = {
    {Chip8Types::CHIP8, false, 64, 32, "Chip-8", 40},
    {Chip8Types::CHIP8, true, 64, 32, "Chip-8", 40},
    {Chip8Types::HIRES_CHIP8, false, 64, 64, "HiRes Chip-8", 40},
    {Chip8Types::CHIP8_64X48, false, 64, 48, "Not supported yet", 40},
    {Chip8Types::SCHIP8, false, 64, 32, "SChip-8", 80},
    {Chip8Types::SCHIP8, true, 128, 64, "SChip-8", 80},
    {Chip8Types::MCHIP8, false, 256, 192, "MChip-8", 640},
    {Chip8Types::MCHIP8, true, 256, 192, "MChip-8", 640},
};

TEST(MachineTypes, GeometryTextAndSpeedUnitFollowTheType)
{
    for (const TypeCase& c : TYPE_CASES) {
        SCOPED_TRACE(c.text);
        BaseCHIP8 base;
        // The mode is set before the type, so the size read below is the one setType leaves for
        // the pair.
        base.setExtendedMode(c.extended);
        base.setType(c.type);
        EXPECT_EQ(c.width, base.getWidth());
        EXPECT_EQ(c.height, base.getHeight());
        EXPECT_STREQ(c.text, base.getTypeStr());
        EXPECT_EQ(c.multiplicator, base.getFrequencyMultiplicator());

        TestMachine chip; // the machine's picture follows the type too
        chip.ChangeMachineType(c.type, c.extended);
        ScreenPicture picture;
        chip.copyPicture(picture);
        EXPECT_EQ(c.width, picture.width);
        EXPECT_EQ(c.height, picture.height);
        // A MegaChip picture has four bytes a pixel, 256 * 192 * 4 = 196608 in all. The other
        // types have one byte a pixel, 2048 for 64 x 32.
        EXPECT_EQ(size_t(c.width) * c.height * (c.type == Chip8Types::MCHIP8 ? 4 : 1), picture.data.size());
    }
}

TEST(MachineTypes, UnknownTypeKeepsTheSize)
{
    BaseCHIP8 base;
    base.setType(Chip8Types::SCHIP8);
    // 7 stands for a value with no row in the table. The 64 x 32 of SCHIP8 remains, while the text
    // and the speed unit fall back to the ones shown for unsupported types.
    base.setType(static_cast<Chip8Types>(7));
    EXPECT_EQ(64, base.getWidth());
    EXPECT_EQ(32, base.getHeight());
    EXPECT_STREQ("Not supported yet", base.getTypeStr());
    EXPECT_EQ(40u, base.getFrequencyMultiplicator());
}

TEST(Machine, ConstructionGivesAnUnloadedChip8)
{
    Chip8 chip;
    EXPECT_FALSE(chip.loaded());
    EXPECT_FALSE(chip.isRunning());
    EXPECT_TRUE(chip.getSyncClock());
    EXPECT_EQ(Chip8Types::CHIP8, chip.getType());
    EXPECT_EQ(64, chip.getWidth());
    EXPECT_EQ(32, chip.getHeight());
    EXPECT_FALSE(chip.getExtendedMode());
    // Before a load the memory has a fixed 4096 bytes; a load then sets it to the image's size
    // plus 0x1200.
    EXPECT_EQ(4096u, chip.getMemorySize());
    EXPECT_EQ(0x200u, chip.getPC());
    EXPECT_EQ(0u, chip.getStackDepth());
    EXPECT_EQ(nullptr, chip.getSoundBuffer());
    EXPECT_EQ(0u, chip.getSoundRepeat());
    ScreenPicture picture;
    chip.copyPicture(picture);
    EXPECT_TRUE(picture.blank);
    EXPECT_EQ(std::vector<uint8_t>(64 * 32, 0), picture.data);
}

TEST(Machine, ExecuteDoesNothingUntilLoaded)
{
    TestMachine chip;
    // Steps on an unloaded machine must leave PC at 0x200 and must not mark it as running. Loading
    // alone does not do so either; the first step after it does.
    chip.step(3);
    EXPECT_FALSE(chip.isRunning());
    EXPECT_EQ(0x200u, chip.getPC());
    chip.loadWords({0x6005});
    EXPECT_FALSE(chip.isRunning());
    chip.step();
    EXPECT_TRUE(chip.isRunning());
    EXPECT_EQ(5, chip.getV(0));
}

TEST(Machine, LoadLaysOutFontImageAndFreeMemory)
{
    TestMachine chip;
    // The bytes count up from 1 and wrap at 256, so neighbours differ and a copy shifted by one
    // address would be noticed.
    std::vector<uint8_t> image(300);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i + 1);
    chip.load(reinterpret_cast<const char*>(image.data()), 300);
    ASSERT_TRUE(chip.loaded());
    // 300 bytes of image plus 0x1200, which is 4608, for the space below and behind it.
    ASSERT_EQ(4908u, chip.getMemorySize());
    const uint8_t* m = chip.memory();
    // The fonts fill 0xF0 bytes: 16 small digits of 5 bytes make 80, or 0x50, and 16 large ones of
    // 10 bytes make 160.
    for (unsigned a = 0; a < 0xF0; ++a)
        ASSERT_EQ(Chip8Font[a], m[a]) << a;
    EXPECT_EQ(0xF0, m[0]);      // small 0
    EXPECT_EQ(0x20, m[5]);      // small 1
    const uint8_t large0[10] = {0xF0, 0xF0, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0xF0, 0xF0};
    for (unsigned r = 0; r < 10; ++r)
        EXPECT_EQ(large0[r], m[0x50 + r]);
    for (unsigned k = 0; k < 16; ++k) // every large row repeats a small one
        for (unsigned r = 0; r < 10; ++r)
            ASSERT_EQ(m[5 * k + r / 2], m[0x50 + 10 * k + r]);
    for (unsigned a = 0xF0; a < 0x200; ++a)
        ASSERT_EQ(0, m[a]) << a;
    for (unsigned a = 0; a < 300; ++a)
        ASSERT_EQ(image[a], m[0x200 + a]);
    // Memory behind the image has to be cleared, as a program may read it before writing there.
    for (unsigned a = 0x200 + 300; a < 4908; ++a)
        ASSERT_EQ(0, m[a]) << a;
    EXPECT_EQ(0x200u, chip.getPC());
    EXPECT_EQ(Chip8Types::CHIP8, chip.getType());
}

TEST(Machine, EmptyImageLoads)
{
    TestMachine chip;
    // A null pointer is accepted when the length is 0; the machine counts as loaded and has just
    // the 0x1200 bytes.
    chip.load(nullptr, 0);
    EXPECT_TRUE(chip.loaded());
    EXPECT_EQ(4608u, chip.getMemorySize());
    EXPECT_EQ(0, chip.memory()[0x200]);
}

TEST(Machine, BuiltInProgramsLoadAt0x200)
{
    TestMachine chip;
    chip.loadBios();
    EXPECT_TRUE(chip.loaded());
    EXPECT_EQ(bios_ch8_len + 0x1200u, chip.getMemorySize());
    EXPECT_EQ(0, std::memcmp(chip.memory() + 0x200, bios_ch8, bios_ch8_len));
    chip.loadKeypad();
    // The second load replaces the first: the size follows the keypad program alone and does not
    // grow on top of the other one.
    EXPECT_EQ(keypad_ch8_len + 0x1200u, chip.getMemorySize());
    EXPECT_EQ(0, std::memcmp(chip.memory() + 0x200, keypad_ch8, keypad_ch8_len));
}

TEST(Machine, ResetClearsProcessorStateButKeepsStackAndSettings)
{
    TestMachine chip;
    // call 0x206; at 0x206: V3 = 7, I = 0x123, delay = V3, sprite size via FX29, key 2 pressed
    chip.loadWords({0x2206, 0x0000, 0x0000, 0x6307, 0xA123, 0xF315, 0xF329, 0xF375});
    chip.setKey(2, true);
    chip.step(6);
    // The theme has to be chosen before the reset, because the reset paints the drawing buffer
    // with the theme's background.
    chip.setColorTheme(ColorTheme::GameBoy);
    ASSERT_EQ(1u, chip.getStackDepth());
    chip.reset();
    // A reset also unloads: the program has to be loaded again before any step has an effect.
    EXPECT_FALSE(chip.loaded());
    EXPECT_FALSE(chip.isRunning());
    EXPECT_EQ(0x200u, chip.getPC());
    EXPECT_EQ(0u, chip.getI());
    EXPECT_EQ(0, chip.getV(3));
    EXPECT_EQ(0, chip.getDelayTimer());
    EXPECT_FALSE(chip.getKey(2));
    EXPECT_EQ(1u, chip.getStackDepth()); // return addresses survive a reset
    EXPECT_EQ(5, chip.getSpriteHeight());
    EXPECT_EQ(0xF375, chip.getOpcode());
    EXPECT_EQ(0x9CB916FFu, chip.gfxPixel(0, 0));    // drawing buffer: theme background
    EXPECT_EQ(0x000000FFu, chip.screenPixel(0, 0)); // presented buffer: opaque black
}

TEST(Machine, LoadStartsAsChip8KeepingExtendedMode)
{
    TestMachine chip;
    chip.loadWords({0x00FF});
    // 00FF switches to SCHIP8 and turns extended mode on. The next load goes back to CHIP8 at 64 x
    // 32, but the mode stays set, ready to give 128 x 64 if the type becomes SCHIP8 again.
    chip.step();
    ASSERT_EQ(Chip8Types::SCHIP8, chip.getType());
    ASSERT_EQ(128, chip.getWidth());
    chip.loadWords({0x1200});
    EXPECT_EQ(Chip8Types::CHIP8, chip.getType());
    EXPECT_EQ(64, chip.getWidth());
    EXPECT_EQ(32, chip.getHeight());
    EXPECT_TRUE(chip.getExtendedMode());
}

TEST(Machine, KeysOutsideTheKeypadAreIgnored)
{
    TestMachine chip;
    chip.setKey(15, true);
    // Taking only the low digit would turn 16 into key 0. The loop below finds keys 0 to 14 up, so
    // such numbers are dropped, not folded into range.
    chip.setKey(16, true);
    chip.setKey(0xFF, true);
    EXPECT_TRUE(chip.getKey(15));
    for (unsigned k = 0; k < 15; ++k)
        EXPECT_FALSE(chip.getKey(static_cast<unsigned char>(k)));
}

// --- Memory bounds -------------------------------------------------------------------------------

class MemoryBounds : public ::testing::Test {
protected:
    // The vector is a temporary that dies at the end of this statement, so the machine may not go
    // on using its bytes after load returns. 300 zero bytes give 4908 bytes of memory, with 4907
    // as the last address.
    void SetUp() override { chip.load(std::vector<char>(300).data(), 300); }
    TestMachine chip;
};

TEST_F(MemoryBounds, ReadsInsideSucceedSilently)
{
    chip.memory()[4907] = 0x5A;
    chip.memory()[4906] = 0x12;
    EXPECT_EQ("", captured([&] {
                  EXPECT_EQ(0x5A, chip.readMemB(4907));
                  // The byte at the lower address is the high one: 12 at 4906 and 5A at 4907 read
                  // as 125A. This is also the last address where a two-byte read still fits.
                  EXPECT_EQ(0x125A, chip.readMemS(4906));
                  chip.writeMemB(4907, 0x77);
              }));
    EXPECT_EQ(0x77, chip.memory()[4907]);
}

TEST_F(MemoryBounds, FaultsPrintTheirMessagesAndYieldZero)
{
    chip.backtrace(0x6001, 0x0200); // one trace line in the ring
    const std::string trace = "Trace -29: 0200: 6001\n";
    // Starts as 1, so the 0 checked below must come from the failed read.
    unsigned char b = 1;
    EXPECT_EQ(trace + "CHIP8::ReadMemB(adr): adr out of bounds ! (Adr: 132C > MemorySize: 0000132C)\n",
              captured([&] { b = chip.readMemB(4908); }));
    EXPECT_EQ(0, b);
    unsigned short s = 1;
    // 4907 is itself inside, but the second byte at 4908 is not, and one byte outside fails the
    // whole read. This fault prints no trace, unlike the two single-byte ones.
    EXPECT_EQ("CHIP8::ReadMemS(adr): adr out of bounds ! (Adr/Adr+1: 132B(132C) > MemorySize: 0000132C)\n",
              captured([&] { s = chip.readMemS(4907); }));
    EXPECT_EQ(0, s);
    EXPECT_EQ(trace + "CHIP8::writeMemB(adr, byte): adr out of bounds ! (Adr: 12345 > MemorySize: 0000132C)\n",
              captured([&] { chip.writeMemB(0x12345, 9); }));
}

// Four digits at least, more for larger values; snprintf cuts the text at seven so it stays within
// the buffer.
std::string hex4(unsigned v)
{
    char text[8];
    snprintf(text, sizeof text, "%04X", v);
    return text;
}

// An instruction that reaches past memory reports once, for its first address outside.
struct OneReportCase {
    const char* name;
    std::vector<uint16_t> program; // the last instruction is the one that faults
    const char* message;
};

TEST(MemoryFaults, OneReportPerInstruction)
{
    const OneReportCase cases[] = {
        {"FX55 store", {0xFF55}, "CHIP8::writeMemB(adr, byte): adr out of bounds ! (Adr: 1202 > MemorySize: 00001202)\n"},
        {"FX65 load", {0xFF65}, "CHIP8::ReadMemB(adr): adr out of bounds ! (Adr: 1202 > MemorySize: 00001202)\n"},
        {"DXY0 sprite", {0xD000}, "CHIP8::ReadMemB(adr): adr out of bounds ! (Adr: 1202 > MemorySize: 00001202)\n"},
    };
    for (const OneReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine chip;
        chip.loadWords(c.program);
        chip.setI(0x1202 - 4);
        const std::string out = chip.stepCaptured();
        EXPECT_EQ("Trace -29: 0200: " + hex4(c.program[0]) + "\n" + c.message, out);
        // The next instruction reports again.
        chip.setPC(0x200);
        chip.setI(0x1202 - 4);
        const std::string again = chip.stepCaptured();
        // The trace ring now holds two lines, so the output is compared only from the message on.
        // That it appears at all shows that the silence ends with the instruction.
        EXPECT_EQ(c.message, again.substr(again.find("CHIP8::")));
    }
}

TEST(MemoryFaults, MegaChipSpritePastMemoryReportsOnce)
{
    TestMachine chip;
    chip.loadWords({0x0010, 0x0300, 0x0400, 0xD000}); // 256 x 256 sprite
    chip.step(3);
    // Only 16 bytes are left before the end. The four instructions make the memory 0x1208 bytes,
    // so 0x1208 is the first address outside and the one the single message must name.
    chip.setI(chip.getMemorySize() - 16);
    const std::string out = chip.stepCaptured();
    size_t messages = 0;
    // Looks again from one character past each find until npos, which counts every message in the
    // output.
    for (size_t at = out.find("out of bounds"); at != std::string::npos; at = out.find("out of bounds", at + 1))
        ++messages;
    EXPECT_EQ(1u, messages) << out.substr(0, 2000);
    EXPECT_NE(std::string::npos, out.find("(Adr: 1208 > MemorySize: 00001208)"));
}

// --- Trace ring ------------------------------------------------------------------------------------

TEST(TraceRing, NumberingStartsAtMinus29)
{
    TestMachine chip;
    chip.backtrace(0x1234, 0x0200);
    chip.backtrace(0x00E0, 0x0202);
    chip.backtrace(std::string("free text"));
    // Numbers start at -29 while the ring is still filling, so the newest line is 0 only once
    // thirty lines are there. Free text takes a number like an instruction does.
    EXPECT_EQ("Trace -29: 0200: 1234\nTrace -28: 0202: 00E0\nTrace -27: free text\n",
              captured([&] { chip.printBacktrace(); }));
}

TEST(TraceRing, KeepsTheLastThirtyLines)
{
    TestMachine chip;
    for (unsigned i = 0; i < 45; ++i)
        chip.backtrace(static_cast<unsigned short>(0xA000 + i), static_cast<unsigned short>(0x200 + 2 * i));
    std::string expected;
    // Of 45 lines the first 15 have been pushed out. Line i gets number i - 44: 15 becomes -29 and
    // 44 becomes 00, with address 0x200 + 88 = 0258 and opcode A02C.
    for (unsigned i = 15; i < 45; ++i) {
        char line[64];
        snprintf(line, sizeof line, "Trace %02d: %04X: %04X\n", int(i) - 44, 0x200 + 2 * i, 0xA000 + i);
        expected += line;
    }
    EXPECT_EQ(expected, captured([&] { chip.printBacktrace(); }));
    EXPECT_NE(std::string::npos, expected.find("Trace 00: 0258: A02C\n"));
}

TEST(TraceRing, EveryStepAddsItsAddressAndOpcode)
{
    TestMachine chip;
    chip.loadWords({0x6001, 0x7001, 0x1200});
    chip.step(4);
    // The fourth step is back at 0x200 after the jump and gets a line of its own: the ring records
    // steps in the order they ran, repeats included.
    EXPECT_EQ("Trace -29: 0200: 6001\nTrace -28: 0202: 7001\nTrace -27: 0204: 1200\nTrace -26: 0200: 6001\n",
              captured([&] { chip.printBacktrace(); }));
}

// --- loadGame ----------------------------------------------------------------------------------------

class LoadGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = testing::TempDir() + "brixo_core_XXXXXX";
        // mkdtemp writes the unique name over the six X in place, which is why it gets the
        // string's own writable buffer and the path is copied only afterwards.
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        dir = pattern;
        // Two instructions leave marks that expectUnchanged looks for: VA = 42, I = 2F0 and PC at
        // 0x204.
        chip.loadWords({0x6A42, 0xA2F0});
        chip.step(2);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string writeFile(const std::string& name, const std::vector<char>& bytes)
    {
        const std::string path = (dir / name).string();
        // The stream is a temporary, so it is flushed and closed by the end of this statement and
        // the file is complete before its path is handed out.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string sparseFile(const std::string& name, uintmax_t size)
    {
        const std::string path = writeFile(name, {});
        // Growing an empty file fills it with zeros, so the size limits can be tested without
        // building an image in the test's own memory.
        std::filesystem::resize_file(path, size);
        return path;
    }
    // Checks size, PC, registers and the first program byte, so a refusal that had already reset
    // the machine or begun to load would show.
    void expectUnchanged()
    {
        EXPECT_TRUE(chip.loaded());
        EXPECT_EQ(4 + 0x1200u, chip.getMemorySize());
        EXPECT_EQ(0x204u, chip.getPC());
        EXPECT_EQ(0x42, chip.getV(0xA));
        EXPECT_EQ(0x2F0u, chip.getI());
        EXPECT_EQ(0x6A, chip.memory()[0x200]);
    }

    std::filesystem::path dir;
    TestMachine chip;
};

TEST_F(LoadGame, ReadsTheWholeFileAsAnImage)
{
    const std::string path = writeFile("game.ch8", {char(0x12), char(0x34), char(0xAB)});
    // Three bytes are an odd length and leave half an instruction at the end; the image is taken
    // as it is. VA back at 0 shows that a successful load clears the registers.
    ASSERT_TRUE(chip.loadGame(path.c_str()));
    EXPECT_TRUE(chip.loaded());
    EXPECT_EQ(3 + 0x1200u, chip.getMemorySize());
    EXPECT_EQ(0x12, chip.memory()[0x200]);
    EXPECT_EQ(0xAB, chip.memory()[0x202]);
    EXPECT_EQ(0x200u, chip.getPC());
    EXPECT_EQ(0, chip.getV(0xA));
}

TEST_F(LoadGame, RefusalsLeaveTheMachineAsItWas)
{
    // One byte over the limit, so together with the test of the exact size below it fixes the
    // limit as inclusive.
    const std::string tooLarge = sparseFile("large.ch8", Chip8::MAX_IMAGE_SIZE + 1);
    const std::string missing = (dir / "missing.ch8").string();
    const std::string directory = dir.string();
    for (const char* path : {"", missing.c_str(), directory.c_str(), tooLarge.c_str()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(chip.loadGame(path));
        // Checked after each path, so the trace names the refusal that changed something.
        expectUnchanged();
    }
    EXPECT_FALSE(chip.loadGame(nullptr));
    expectUnchanged();
}

TEST_F(LoadGame, SixteenMebibytesIsAccepted)
{
    const std::string path = sparseFile("max.ch8", Chip8::MAX_IMAGE_SIZE);
    ASSERT_TRUE(chip.loadGame(path.c_str()));
    EXPECT_EQ(Chip8::MAX_IMAGE_SIZE + 0x1200u, chip.getMemorySize());
    // The last address of the largest memory, one below the size checked above.
    EXPECT_EQ(0, chip.readMemB(Chip8::MAX_IMAGE_SIZE + 0x11FF));
}

} // namespace
