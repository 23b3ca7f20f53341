// Octo's font styles, as a program's settings name them.
#include "core/Chip8.h"
#include "core/FontStyles.h"

#include <gtest/gtest.h>

using namespace brixo;

TEST(FontStyles, EveryStyleOctoNamesIsThereWithItsDigits)
{
    EXPECT_EQ(fontStyleNames(), (std::vector<std::string>{"dream6800", "eti660", "fish", "octo", "schip", "vip"}));
    const FontStyle* octo = findFontStyle("octo");
    ASSERT_NE(octo, nullptr);
    // "0" and "1" of the small font, "0" of the big one.
    EXPECT_EQ(std::vector<uint8_t>(octo->small, octo->small + 10),
              (std::vector<uint8_t>{0xF0, 0x90, 0x90, 0x90, 0xF0, 0x20, 0x60, 0x20, 0x20, 0x70}));
    EXPECT_EQ(std::vector<uint8_t>(octo->big, octo->big + 10),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xC3, 0xFF, 0xFF}));
    // The VIP's "1" is narrower than Octo's.
    const FontStyle* vip = findFontStyle("vip");
    ASSERT_NE(vip, nullptr);
    EXPECT_NE(std::vector<uint8_t>(vip->small + 5, vip->small + 10), std::vector<uint8_t>(octo->small + 5, octo->small + 10));
    EXPECT_EQ(findFontStyle("Octo"), nullptr);
    EXPECT_EQ(findFontStyle(""), nullptr);
}

// A style replaces both fonts where FX29 and FX30 point; the program's bytes stay.
TEST(FontStyles, AStyleLoadedIsWhatTheDigitInstructionsPointAt)
{
    for (const char* name : {"fish", "vip"}) {
        SCOPED_TRACE(name);
        const FontStyle* style = findFontStyle(name);
        ASSERT_NE(style, nullptr);
        const char program[] = {0x60, 0x07, char(0xF0), 0x29, char(0xF0), 0x30, 0x12, 0x06}; // v0 := 7; i := hex v0; i := bighex v0
        Chip8 machine;
        machine.setMessageOutput(nullptr);
        machine.load(program, sizeof program);
        machine.loadFontStyle(*style);
        machine.run(2);
        for (unsigned b = 0; b < 5; ++b)
            EXPECT_EQ(machine.readMemB(machine.getI() + b), style->small[7 * 5 + b]);
        machine.run(1);
        for (unsigned b = 0; b < 10; ++b)
            EXPECT_EQ(machine.readMemB(machine.getI() + b), style->big[7 * 10 + b]);
        EXPECT_EQ(machine.readMemB(0x200), 0x60);
    }
}
