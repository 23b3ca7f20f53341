// A program's own colours: the colour texts authors write, and what a program leaves unset.
#include "display/ProgramColours.h"

#include <gtest/gtest.h>

using namespace brixo;

// Colour texts are read one at a time by parseCssColour, which gives no value for a text it can't
// read. The other two functions turn several texts into a full set: four plane colours and those
// named quiet and buzz, with defaults for what is missing.
TEST(ProgramColours, ReadsHexAndCssColourNames)
{
    const struct {
        const char* text;
        // An optional keeps black, a valid 0, apart from a refused text.
        std::optional<uint32_t> rgb;
    } cases[] = {
        {"#FFAA00", 0xFFAA00}, {"#ffaa00", 0xFFAA00}, {"#F0F", 0xFF00FF}, {"#000", 0x000000},
        {"lavender", 0xE6E6FA}, {"Lavender", 0xE6E6FA}, {"aliceblue", 0xF0F8FF}, {"yellowgreen", 0x9ACD32},
        {"rebeccapurple", 0x663399},
        {"", std::nullopt}, {"#FFAA0", std::nullopt}, {"#GGGGGG", std::nullopt}, {"FFAA00", std::nullopt},
        {"lavender2", std::nullopt}, {"#FFAA00 ", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseCssColour(c.text), c.rgb) << c.text;
}

TEST(ProgramColours, WhatAnAuthorLeavesOutIsOctosOwn)
{
    // With all six texts empty there is no set at all, rather than one of defaults.
    EXPECT_FALSE(authorColours("", "", "", "", "", ""));

    const auto chip8 = authorColours("#AA4400", "#FFAA00", "", "", "#000000", "#FFAA00");
    ASSERT_TRUE(chip8);
    EXPECT_EQ(chip8->planes, (std::array<uint32_t, 4>{0xAA4400, 0xFFAA00, 0xFF6600, 0x662200}));
    EXPECT_EQ(chip8->quiet, 0x000000u);
    EXPECT_EQ(chip8->buzz, 0xFFAA00u);

    const auto named = authorColours("black", "lavender", "not a colour", "#123", "", "");
    ASSERT_TRUE(named);
    // An unreadable text counts as left out, and short hex doubles each digit: #123 is 0x112233.
    EXPECT_EQ(named->planes, (std::array<uint32_t, 4>{0x000000, 0xE6E6FA, 0xFF6600, 0x112233}));
    EXPECT_EQ(named->buzz, 0xFFAA00u);
}

TEST(ProgramColours, TheDatabasesPixelsAreThePlanesInOrder)
{
    const auto four = databaseColours({"#aa4400", "#ffaa00", "#ff6600", "#662200"}, "#000000", "#ffaa00");
    ASSERT_TRUE(four);
    EXPECT_EQ(four->planes, (std::array<uint32_t, 4>{0xAA4400, 0xFFAA00, 0xFF6600, 0x662200}));
    const auto two = databaseColours({"#000000", "#ffffff"}, "", "");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->planes, (std::array<uint32_t, 4>{0x000000, 0xFFFFFF, 0xFF6600, 0x662200}));
    EXPECT_FALSE(databaseColours({"#000000"}, "", ""));
    // Here an unreadable pixel colour refuses the whole set, where authorColours would use a
    // default.
    EXPECT_FALSE(databaseColours({"#000000", "sky"}, "", ""));
}
