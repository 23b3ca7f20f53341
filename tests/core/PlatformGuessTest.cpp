// The platform guess for unknown ROMs: what the reachable code uses decides; what is never
// reached (data, code after a jump or a return) does not.
#include "core/PlatformGuess.h"
#include "core/Quirks.h"
#include "tests/core/CoreTestSupport.h"

using namespace brixo;

namespace {

TEST(PlatformGuess, TheReachableInstructionsDecide)
{
    // Images start at 0x200, so word n of a row lies at 0x200 + 2n and the jump targets are
    // written for that. In the first row 1206 is word 3, at 0x206, and jumps to itself, which ends
    // the program inside its image. A skip has two ways on: in "past a skip" the 1206 at 0x202
    // leads only to the loop at 0x206, so 00FE at 0x204 counts only if the skipping way is
    // followed too.
    const struct {
        const char* name;
        std::vector<uint16_t> words;
        GuessedPlatform platform;
    } cases[] = {
        {"plain CHIP-8", {0x6005, 0xA20A, 0xD015, 0x1206}, GuessedPlatform::ModernChip8},
        {"empty", {}, GuessedPlatform::ModernChip8},
        {"high resolution", {0x00FF, 0x1202}, GuessedPlatform::SuperChip},
        {"DXY0", {0xD120, 0x1202}, GuessedPlatform::SuperChip},
        {"scroll", {0x00C4, 0x1202}, GuessedPlatform::SuperChip},
        {"big font", {0xF030, 0x1202}, GuessedPlatform::SuperChip},
        {"flags", {0xF375, 0x1202}, GuessedPlatform::SuperChip},
        {"exit", {0x00FD}, GuessedPlatform::SuperChip},
        {"long load", {0xF000, 0x0300, 0x1204}, GuessedPlatform::XoChip},
        {"planes", {0x00FF, 0xF201, 0x1204}, GuessedPlatform::XoChip},
        {"audio", {0xF002}, GuessedPlatform::XoChip},
        {"pitch", {0xF43A}, GuessedPlatform::XoChip},
        {"save range", {0x5122}, GuessedPlatform::XoChip},
        {"load range", {0x5123}, GuessedPlatform::XoChip},
        {"scroll up", {0x00D2}, GuessedPlatform::XoChip},
        // The ways through the code.
        {"after a jump", {0x1204, 0x00FF, 0x1204}, GuessedPlatform::ModernChip8},
        {"jump target", {0x1204, 0x0000, 0x00FF}, GuessedPlatform::SuperChip},
        {"skipped", {0x3000, 0x00FF, 0x1204}, GuessedPlatform::SuperChip},
        {"past a skip", {0xE19E, 0x1206, 0x00FE, 0x1206}, GuessedPlatform::SuperChip},
        {"subroutine", {0x2206, 0x1202, 0x0000, 0xF002, 0x00EE}, GuessedPlatform::XoChip},
        {"after a call", {0x2206, 0x00FF, 0x1202, 0x00EE}, GuessedPlatform::SuperChip},
        {"after a return", {0x2204, 0x1202, 0x00EE, 0xF002}, GuessedPlatform::ModernChip8},
        {"after the exit", {0x00FD, 0xF002}, GuessedPlatform::SuperChip},
        {"computed jump", {0xB206, 0x1202, 0x0000, 0x00FF}, GuessedPlatform::SuperChip},
        {"both, XO-CHIP wins", {0x00FF, 0xF002}, GuessedPlatform::XoChip},
        {"data alone", {0x1200, 0xF002, 0x00FF}, GuessedPlatform::ModernChip8},
        {"jump out of the image", {0x1F00}, GuessedPlatform::ModernChip8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<char> image = assemble(c.words);
        // The "empty" row passes a size of 0 and must still get the plain guess.
        EXPECT_EQ(c.platform, guessPlatform(reinterpret_cast<const uint8_t*>(image.data()), image.size()));
    }
}

TEST(PlatformGuess, EndsOnAnOddImageAndNamesItsPreset)
{
    const uint8_t odd[] = {0x60, 0x01, 0x00}; // the last byte is half an instruction
    EXPECT_EQ(GuessedPlatform::ModernChip8, guessPlatform(odd, sizeof odd));
    // Offset 3 holds the last byte, so no whole instruction can be read at 0x203. Rounding the
    // target down to 0x202 would find 00FF and give SuperChip.
    const uint8_t jumpToOdd[] = {0x12, 0x03, 0x00, 0xFF}; // 00FF at 0x202, but the jump lands at 0x203
    EXPECT_EQ(GuessedPlatform::ModernChip8, guessPlatform(jumpToOdd, sizeof jumpToOdd));

    // Placed at 0x200, these 0x10000 bytes would run to 0x101FF, which no 16-bit address reaches.
    std::vector<uint8_t> large(0x10000, 0); // longer than XO-CHIP's memory: read up to its end
    large[0] = 0x1F;
    large[1] = 0xFE; // to 0xFFE, where the image's last word lies, is 00FF
    // Image offsets are addresses less 0x200, so address 0xFFE is offset 0xDFE.
    large[0xFFE - 0x200] = 0x00;
    large[0xFFF - 0x200] = 0xFF;
    EXPECT_EQ(GuessedPlatform::SuperChip, guessPlatform(large.data(), large.size()));

    // Each guess must name a preset that exists, and only the XO-CHIP guess may lead to one that
    // runs on the XO-CHIP machine.
    for (GuessedPlatform p : {GuessedPlatform::ModernChip8, GuessedPlatform::SuperChip, GuessedPlatform::XoChip}) {
        const QuirkPreset* preset = findPreset(guessedPresetId(p));
        ASSERT_NE(nullptr, preset);
        EXPECT_EQ(p == GuessedPlatform::XoChip, runsAsXoChip(preset));
    }
    EXPECT_STREQ("superchipModern", guessedPresetId(GuessedPlatform::SuperChip));
}

} // namespace
