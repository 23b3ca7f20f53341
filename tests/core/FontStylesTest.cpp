// Octo's font styles, as a program's settings name them.
#include "core/FontStyles.h"

#include <gtest/gtest.h>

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
