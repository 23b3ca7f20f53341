// The program database: SHA-1 of ROM bytes, lookups in small crafted databases, the choice of
// preset and overrides, damaged files, and the embedded copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/ProgramDatabase.h"

using namespace brixo;

namespace {

// Lookups take the digest as text, so the crafted databases need keys of 40 hex digits but no ROM
// bytes behind them. ROM_A contains letters, which the lookup in upper case depends on.
const std::string ROM_A = "0123456789abcdef0123456789abcdef01234567";
const std::string ROM_B = "89abcdef0123456789abcdef0123456789abcdef";
const std::string ROM_C = "fedcba9876543210fedcba9876543210fedcba98";
const std::string ROM_D = "00000000000000000000000000000000000000dd";

// Maps each digest to the position of its program in PROGRAMS: ROM_A to 0 (Alpha), ROM_B and ROM_C
// both to 1 (Beta), ROM_D to 2 (Gamma). Reordering the programs means changing these numbers too.
const std::string HASHES = R"({")" + ROM_A + R"(": 0, ")" + ROM_B + R"(": 1, ")" + ROM_C + R"(": 1, ")" + ROM_D
    + R"(": 2})";

// Each ROM carries its own case: ROM_A has all the fields, ROM_B a null tickrate and a first
// platform without a preset, ROM_C no platforms but overrides, ROM_D only a platform without a
// preset.
const std::string PROGRAMS = R"([
  {"title": "Alpha", "authors": ["Ann", "Bo"], "release": "1991",
   "roms": {")" + ROM_A + R"(": {"file": "a.ch8", "platforms": ["superchip"], "tickrate": 30,
                                  "keys": {"up": 5, "down": 8, "a": 6}}}},
  {"title": "Beta",
   "roms": {")" + ROM_B + R"(": {"file": "b.ch8", "platforms": ["cosmacElf", "chip48", "superchip"], "tickrate": null},
            ")" + ROM_C + R"(": {"file": "c.ch8", "platforms": [],
                                  "quirkyPlatforms": {"superchip": {"shift": false, "memoryIncrementByX": true,
                                                                    "memoryLeaveIUnchanged": false}}}}},
  {"title": "Gamma", "roms": {")" + ROM_D + R"(": {"file": "d.ch8", "platforms": ["cosmacElf"]}}}
])";

ProgramDatabase crafted()
{
    ProgramDatabase db;
    std::string error;
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so do
    // not compile in a function that returns one.
    EXPECT_TRUE(db.parse(PROGRAMS, HASHES, error)) << error;
    return db;
}

TEST(ProgramDatabase, Sha1OfBytes)
{
    // The well-known SHA-1 results for no bytes and for "abc" check the digest itself. The binary
    // case below checks only its length: 20 bytes give 40 hex digits.
    EXPECT_EQ("da39a3ee5e6b4b0d3255bfef95601890afd80709", sha1Hex("", 0));
    EXPECT_EQ("a9993e364706816aba3e25717850c26c9cd0d89d", sha1Hex("abc", 3));
    const unsigned char rom[] = {0x12, 0x00}; // binary bytes, not text
    EXPECT_EQ(40u, sha1Hex(rom, sizeof rom).size());
}

TEST(ProgramDatabase, KnownRomGivesItsEntryAndItsPreset)
{
    const ProgramDatabase db = crafted();
    // The size counts ROMs, not programs: three programs hold four ROMs, since Beta has two.
    EXPECT_EQ(4u, db.size());
    const RomEntry* a = db.find(ROM_A);
    ASSERT_NE(nullptr, a);
    // Comparing pointers shows that both spellings reach the same stored entry, not just an equal
    // one.
    EXPECT_EQ(a, db.find("0123456789ABCDEF0123456789ABCDEF01234567")) << "hex in either case";
    EXPECT_EQ("Alpha by Ann, Bo", titleWithAuthors(*a));
    EXPECT_EQ(30u, a->tickrate);
    EXPECT_EQ((std::map<std::string, unsigned>{{"a", 6}, {"down", 8}, {"up", 5}}), a->keys);
    const Compatibility c = compatibilityOf(a);
    EXPECT_STREQ("superchipModern", c.preset->id) << "SUPER-CHIP programs run as Octo runs them";
    EXPECT_EQ(findPreset("superchipModern")->quirks, c.quirks);
    // ROM_A has no quirkyPlatforms, so the preset's quirks stay as they are.
    EXPECT_FALSE(c.adjusted);
}

TEST(ProgramDatabase, UnknownRomGetsBrixosDefaults)
{
    const ProgramDatabase db = crafted();
    EXPECT_EQ(nullptr, db.find("1111111111111111111111111111111111111111"));
    // A null entry is a valid argument and stands for a ROM the database does not know, so a
    // failed find can be passed straight on.
    const Compatibility c = compatibilityOf(nullptr);
    EXPECT_STREQ("brixo", c.preset->id);
    EXPECT_EQ(Quirks(), c.quirks);
}

TEST(ProgramDatabase, FirstKnownPlatformChoosesThePreset)
{
    const ProgramDatabase db = crafted();
    const RomEntry* b = db.find(ROM_B);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ("Beta", titleWithAuthors(*b));
    EXPECT_EQ(0u, b->tickrate) << "a null tickrate is none";
    // ROM_B lists cosmacElf, chip48 and superchip in that order. The first has no preset, the
    // second has one and wins, and superchip no longer matters.
    EXPECT_STREQ("chip48", compatibilityOf(b).preset->id) << "a platform without a preset is passed over";
    const RomEntry* d = db.find(ROM_D);
    ASSERT_NE(nullptr, d);
    // An entry in the database can thus end up with the same preset as an unknown ROM.
    EXPECT_STREQ("brixo", compatibilityOf(d).preset->id) << "no known platform at all";
}

TEST(ProgramDatabase, PerRomOverridesApplyOnTopOfThePreset)
{
    const ProgramDatabase db = crafted();
    const RomEntry* c = db.find(ROM_C);
    ASSERT_NE(nullptr, c);
    const Compatibility comp = compatibilityOf(c);
    EXPECT_STREQ("superchipModern", comp.preset->id) << "a platform named only by its overrides";
    EXPECT_TRUE(comp.adjusted);
    // Starting from the preset's own quirks and changing two fields also proves that the overrides
    // leave the other quirks alone. Two JSON flags, memoryIncrementByX and memoryLeaveIUnchanged,
    // together decide the single loadStore field.
    Quirks expected = findPreset("superchipModern")->quirks;
    expected.shiftVX = false;
    expected.loadStore = LoadStoreIndex::AddX; // leaving I is off, so advancing by X applies
    EXPECT_EQ(expected, comp.quirks);
}

TEST(ProgramDatabase, DamagedFilesLeaveItEmpty)
{
    // A sound hash table for one program at index 0. Rows that use it have their damage in the
    // programs text.
    const std::string rom = R"({")" + ROM_A + R"(": 0})";
    // Builds one sound program around ROM_A and adds romFields after its platforms, so the text
    // must begin with a comma. With "" the program is sound and the damage lies in the hashes, as
    // with index 1 when the only program is number 0.
    auto programWith = [](const std::string& romFields) {
        return R"([{"title": "T", "roms": {")" + ROM_A + R"(": {"platforms": ["superchip"])" + romFields + "}}}]";
    };
    const struct {
        const char* name;
        std::string programs, hashes;
    } cases[] = {
        {"not JSON", "[{", rom},
        {"empty", "", ""},
        {"programs not a list", "{}", rom},
        {"hashes not an object", programWith(""), "[]"},
        {"index past the programs", programWith(""), R"({")" + ROM_A + R"(": 1})"},
        {"negative index", programWith(""), R"({")" + ROM_A + R"(": -1})"},
        {"not a SHA-1", programWith(""), R"({"abc": 0})"},
        {"title a number", R"([{"title": 5, "roms": {}}])", rom},
        {"ROM not listed by its program", R"([{"title": "T", "roms": {}}])", rom},
        {"platforms missing", R"([{"title": "T", "roms": {")" + ROM_A + R"(": {}}}])", rom},
        {"platform not text", R"([{"title": "T", "roms": {")" + ROM_A + R"(": {"platforms": [1]}}}])", rom},
        {"key past F", programWith(R"(, "keys": {"up": 16})"), rom},
        {"tickrate negative", programWith(R"(, "tickrate": -7)"), rom},
        {"quirk not a truth value", programWith(R"(, "quirkyPlatforms": {"chip48": {"shift": "yes"}})"), rom},
        {"authors not a list", R"([{"title": "T", "authors": "A", "roms": {")" + ROM_A
                                   + R"(": {"platforms": []}}}])", rom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a filled database, so a parse that fails must also drop the entries loaded
        // before. Checking a fresh one would not show whether ROM_A is left over.
        ProgramDatabase db = crafted();
        std::string error;
        EXPECT_FALSE(db.parse(c.programs, c.hashes, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(0u, db.size());
        EXPECT_EQ(nullptr, db.find(ROM_A));
    }
}

TEST(ProgramDatabase, DamagedDatabaseSaysSoOnceOnStandardError)
{
    // Capturing has to begin before fromJson, which reports the damage while it loads and then
    // returns an empty database.
    testing::internal::CaptureStderr();
    const ProgramDatabase db = ProgramDatabase::fromJson("[{", "{}");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0u, db.size());
    // Position 0 means that nothing is printed ahead of the message, and the single line break
    // below means that it is one line.
    EXPECT_EQ(0u, err.find("The program database is damaged ("));
    EXPECT_EQ(1, std::count(err.begin(), err.end(), '\n')) << err;
}

TEST(ProgramDatabase, EmbeddedCopyReadsWhole)
{
    testing::internal::CaptureStderr();
    const ProgramDatabase& db = ProgramDatabase::builtIn();
    // An empty error stream shows that the embedded text was read without a damage report.
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    // The exact number of ROMs in the embedded copy; it has to be changed together with that data.
    EXPECT_EQ(543u, db.size());
    const RomEntry* br8kout = db.find("31fc1c53cc610a9f4b9c5705c5a0f33fc028d123");
    ASSERT_NE(nullptr, br8kout);
    EXPECT_EQ("Br8kout by SharpenedSpoon", titleWithAuthors(*br8kout));
    EXPECT_EQ(7u, br8kout->tickrate);
    EXPECT_STREQ("modernChip8", compatibilityOf(br8kout).preset->id);
    // An XO-Chip program of the database runs on the XO-Chip machine.
    const RomEntry* chicken = db.find("c606d52970b86edcca4e87e9f6fae4b1ccbbbb0f");
    ASSERT_NE(nullptr, chicken);
    EXPECT_EQ(500u, chicken->tickrate);
    EXPECT_TRUE(runsAsXoChip(compatibilityOf(chicken).preset));
    EXPECT_FALSE(runsAsXoChip(compatibilityOf(br8kout).preset));
}

// Brixo's presets carry the quirks the vendored platforms.json gives their platforms.
TEST(ProgramDatabase, PresetsMatchThePlatformsFile)
{
    std::ifstream in(BRIXO_DATABASE_DIR "/platforms.json");
    // ASSERT stops here if the file can't be opened, because parsing an unopened stream would
    // throw and hide the real cause.
    ASSERT_TRUE(in.is_open());
    const nlohmann::json platforms = nlohmann::json::parse(in);
    // Platforms without a preset are skipped below, so without this count the test would pass even
    // if no id matched at all.
    int compared = 0;
    for (const auto& platform : platforms) {
        const std::string id = platform.at("id");
        const QuirkPreset* preset = findPreset(id);
        if (!preset)
            continue;
        SCOPED_TRACE(id);
        // The legacy preset and the one the platform gets under Automatic both have its quirks.
        for (const QuirkPreset* p : {preset, automaticPreset(id)}) {
            // Works on a copy of the preset's quirks and applies the file's values to it. If the
            // copy is still equal afterwards, the preset already had each of those values; quirks
            // the file does not name are not checked.
            Quirks q = p->quirks;
            for (const auto& [name, value] : platform.at("quirks").items()) {
                // A false result means that the quirk's name was not accepted, so a new name in
                // the file fails here and is not silently ignored.
                EXPECT_TRUE(applyDatabaseQuirk(q, name, value.get<bool>())) << name;
            }
            EXPECT_EQ(p->quirks, q) << p->id << ": the platform's quirks change the preset";
        }
        // Counts platforms, not presets: each one adds 1 although two presets are compared for it.
        ++compared;
    }
    EXPECT_EQ(9, compared) << "seven platforms with presets, and hybridVIP and chip8x on the VIP's";
}

} // namespace
