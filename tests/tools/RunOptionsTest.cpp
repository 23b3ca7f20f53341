#include "tools/RunOptions.h"
#include "core/Quirks.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace brixo;

namespace {

std::vector<std::string> split(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

TEST(RunOptions, DefaultsWithOnlyARom)
{
    RunOptions o;
    std::string error;
    ASSERT_TRUE(parseRunOptions({"game.ch8"}, o, error)) << error;
    EXPECT_EQ(o.romPath, "game.ch8");
    EXPECT_EQ(o.steps, 1000000u);
    EXPECT_TRUE(o.presses.empty());
    EXPECT_EQ(o.clock, RunClock::Step);
    EXPECT_TRUE(o.pokes.empty());
    EXPECT_TRUE(o.pngPath.empty());
    EXPECT_FALSE(o.printState);
    EXPECT_EQ(o.quirks, "auto");
    EXPECT_FALSE(o.printInfo);
}

TEST(RunOptions, LibraryTakesThePlaceOfTheRomAndListingNeedsNone)
{
    RunOptions o;
    std::string error;
    ASSERT_TRUE(parseRunOptions(split("--library br8kout --state"), o, error)) << error;
    EXPECT_EQ(o.libraryName, "br8kout");
    EXPECT_TRUE(o.romPath.empty());
    EXPECT_TRUE(o.printState);
    ASSERT_TRUE(parseRunOptions(split("--list-library"), o, error)) << error;
    EXPECT_TRUE(o.listLibrary);
}

TEST(RunOptions, QuirksFrameClockAndInfo)
{
    RunOptions o;
    std::string error;
    ASSERT_TRUE(parseRunOptions(split("--quirks originalChip8 --clock frame=15 --info rom.ch8"), o, error)) << error;
    EXPECT_EQ(o.quirks, "originalChip8");
    EXPECT_EQ(o.clock, RunClock::Frame);
    EXPECT_EQ(o.frameInstructions, 15u);
    EXPECT_TRUE(o.printInfo);
    for (const char* id : {"brixo", "hybridVIP", "modernChip8", "chip48", "superchip1", "superchip", "superchipModern", "megachip8", "xochip", "auto"}) {
        EXPECT_TRUE(parseRunOptions({"--quirks", id, "rom"}, o, error)) << id << ": " << error;
        EXPECT_EQ(o.quirks, id);
    }
}

TEST(RunOptions, EveryOptionTogether)
{
    RunOptions o;
    std::string error;
    ASSERT_TRUE(parseRunOptions(split("--steps 250 --press a@10-20 --press F@3 --clock wall --poke 1FF=2 "
                                      "--poke 0x300=0xab --png out.png --state --break 0x20A --break 123456 --trace t.txt rom.ch8"),
        o, error))
        << error;
    EXPECT_EQ(o.steps, 250u);
    ASSERT_EQ(o.presses.size(), 2u);
    EXPECT_EQ(o.presses[0].key, 0xAu);
    EXPECT_EQ(o.presses[0].start, 10u);
    EXPECT_TRUE(o.presses[0].hasEnd);
    EXPECT_EQ(o.presses[0].end, 20u);
    EXPECT_EQ(o.presses[1].key, 0xFu);
    EXPECT_EQ(o.presses[1].start, 3u);
    EXPECT_FALSE(o.presses[1].hasEnd);
    EXPECT_EQ(o.clock, RunClock::Wall);
    ASSERT_EQ(o.pokes.size(), 2u);
    EXPECT_EQ(o.pokes[0].address, 0x1FFu);
    EXPECT_EQ(o.pokes[0].value, 2);
    EXPECT_EQ(o.pokes[1].address, 0x300u);
    EXPECT_EQ(o.pokes[1].value, 0xAB);
    EXPECT_EQ(o.pngPath, "out.png");
    EXPECT_TRUE(o.printState);
    EXPECT_EQ(o.breaks, (std::vector<uint32_t>{0x20A, 0x123456}));
    EXPECT_EQ(o.tracePath, "t.txt");
    EXPECT_EQ(o.romPath, "rom.ch8");
}

TEST(RunOptions, OptionsMayFollowTheRomAndTheLastClockWins)
{
    RunOptions o;
    std::string error;
    ASSERT_TRUE(parseRunOptions(split("rom.ch8 --clock wall --steps 0 --clock step"), o, error)) << error;
    EXPECT_EQ(o.romPath, "rom.ch8");
    EXPECT_EQ(o.steps, 0u);
    EXPECT_EQ(o.clock, RunClock::Step);
}

TEST(RunOptions, BadFormsAreRefusedWithOneLine)
{
    const char* bad[] = {
        "",                                   // no ROM
        "--state",                            // still no ROM
        "a.ch8 b.ch8",                        // two ROMs
        "--frobnicate rom",                   // unknown option
        "-s 5 rom",                           // short forms are not options here
        "rom --steps",                        // missing value
        "--steps -1 rom",
        "--steps 12x rom",
        "--steps 99999999999999999999999 rom", // does not fit
        "--press G@1 rom",                    // not a hex digit
        "--press 12@1 rom",                   // two digits
        "--press 1@ rom",
        "--press 1 rom",
        "--press @1 rom",
        "--press 1@5-3 rom",                  // ends before it starts
        "--press 1@5-5 rom",                  // empty interval
        "--press 1@2- rom",
        "--press 1@x-4 rom",
        "--clock fast rom",
        "--clock frame= rom",
        "--clock frame=0 rom",                // no instructions in a frame
        "--clock frame=-2 rom",
        "--clock frame=4294967296 rom",       // above 32 bits
        "--clock frame rom",
        "--quirks rom",                       // missing value
        "--quirks Brixo rom",                 // ids are exact
        "--quirks  rom",
        "--poke 1FF rom",                     // no value
        "--poke 1FF=100 rom",                 // value above one byte
        "--poke =1 rom",
        "--poke 1FF= rom",
        "--poke XYZ=1 rom",
        "--poke 100000000=1 rom",             // address above 32 bits
        "--png",
        "--break rom",                        // missing value: 'rom' is no address
        "--break 1000000 rom",                // above 24 bits
        "--break 0x rom",
        "--trace",
        "--library",                          // missing name
        "--library br8kout rom",              // a bundled program and a ROM
        "--library a --library b",
    };
    for (const char* line : bad) {
        RunOptions o;
        std::string error;
        EXPECT_FALSE(parseRunOptions(split(line), o, error)) << "accepted: " << line;
        EXPECT_FALSE(error.empty()) << line;
        EXPECT_EQ(error.find('\n'), std::string::npos) << line;
    }
}

TEST(RunOptions, KeyScheduleCoversStartUpToButExcludingEnd)
{
    RunOptions o;
    std::string error;
    ASSERT_TRUE(parseRunOptions(split("--press 5@3-6 --press 5@8 --press 2@0-1 rom"), o, error)) << error;
    const struct {
        unsigned key;
        uint64_t step;
        bool down;
    } cases[] = {
        {5, 2, false}, {5, 3, true}, {5, 5, true}, {5, 6, false}, {5, 7, false}, {5, 8, true},
        {5, 1000000, true}, {2, 0, true}, {2, 1, false}, {4, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(o.keyDownAt(c.key, c.step), c.down) << "key " << c.key << " step " << c.step;
}

} // namespace

TEST(RunOptions, QuirkNamesAreTheWindowsOnesInItsWords)
{
    RunOptions o;
    std::string error;
    EXPECT_NE(std::string(runHelp()).find(quirkChoiceNames()), std::string::npos);
    EXPECT_FALSE(parseRunOptions({"--quirks", "Brixo", "rom"}, o, error));
    EXPECT_EQ("unknown quirk preset 'Brixo' (expected one of " + quirkChoiceNames() + ")", error);
    EXPECT_TRUE(parseRunOptions({"--quirks", "chip8x", "rom"}, o, error)) << error;
}
