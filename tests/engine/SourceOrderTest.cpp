// Where a program's automatic compatibility comes from: its author's settings, the program
// database (its own quirks, else its first platform), a guess from its instructions, Brixo's
// preset; a choice of the user's replaces them all.
#include "core/FontStyles.h"
#include "core/ProgramDatabase.h"
#include "core/ProgramLibrary.h"
#include "engine/Compatibility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace brixo;

namespace {

// Feeds tiny ROM images through resolveCompatibility and checks which source supplied the
// settings, and the preset, quirks, speed, title and label that follow. The archive and the
// database are built in memory from JSON, and the database finds a ROM by its SHA-1, so the images
// must differ from one another in their bytes. The first test runs a table of ROMs under the
// automatic choice; the second starts from a preset the user chose and switches back with
// rechoose.
const unsigned char authorRom[] = {0x00, 0xE0, 0x12, 0x02};       // in the archive and the database
const unsigned char authorDefaultsRom[] = {0x6A, 0x01, 0x12, 0x02}; // in the archive, no flags
const unsigned char quirkyRom[] = {0x6B, 0x01, 0x12, 0x02};       // the database's own quirks
const unsigned char platformRom[] = {0x6C, 0x01, 0x12, 0x02};     // a platform of the database
const unsigned char unknownPlatformRom[] = {0x00, 0xFF, 0x12, 0x02}; // a platform with no preset
const unsigned char schipRom[] = {0x00, 0xFE, 0x12, 0x02};        // known nowhere
const unsigned char xoRom[] = {0xF0, 0x00, 0x12, 0x34, 0x12, 0x04};
const unsigned char plainRom[] = {0x60, 0x01, 0x12, 0x02};
const unsigned char megaRom[] = {0x00, 0x11, 0x12, 0x02};

std::vector<char> bytes(const unsigned char* data, size_t size) { return std::vector<char>(data, data + size); }
// A macro because sizeof needs the array itself: passed to a function it would have decayed to a
// pointer and given the pointer's size.
#define ROM(r) bytes(r, sizeof r)
std::string sha1(const unsigned char* data, size_t size) { return sha1Hex(data, size); }
#define SHA1(r) sha1(r, sizeof r)

// The names without .ch8 are the keys of the archive's JSON below, which is how each image gets
// its options.
const EmbeddedFile archiveRoms[] = {{"author.ch8", authorRom, sizeof authorRom},
                                    {"plain.ch8", authorDefaultsRom, sizeof authorDefaultsRom}};

ProgramLibrary archive()
{
    ProgramLibrary library;
    std::string error;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function that
    // returns a library can't do.
    EXPECT_TRUE(library.parse(R"({
        "author": {"title": "Author", "authors": ["Ann"], "platform": "chip8",
                   "options": {"tickrate": 12, "shiftQuirks": true, "clipQuirks": true, "vBlankQuirks": true,
                               "loadStoreQuirks": true, "jumpQuirks": true, "logicQuirks": true,
                               "fontStyle": "fish"}},
        "plain": {"title": "Plain", "platform": "xochip", "options": {}}
    })", archiveRoms, 2, error)) << error;
    return library;
}

ProgramDatabase database()
{
    // The author's ROM is listed here as well, with speed 30 against the author's 12 and another
    // title: the first case expects 12 but the database's title.
    const std::string programs = R"([
      {"title": "Database title", "roms": {")" + SHA1(authorRom) + R"(": {"platforms": ["superchip"], "tickrate": 30}}},
      {"title": "Quirky", "roms": {")" + SHA1(quirkyRom) + R"(": {"platforms": [],
          "quirkyPlatforms": {"superchip": {"shift": false}}}}},
      {"title": "Platform", "roms": {")" + SHA1(platformRom) + R"(": {"platforms": ["chip48"], "tickrate": 20}}},
      {"title": "Elf", "roms": {")" + SHA1(unknownPlatformRom) + R"(": {"platforms": ["cosmacElf"]}}}
    ])";
    // Maps each SHA-1 to the position of its program in the array above, counted from 0, so a
    // program inserted there shifts the numbers here.
    const std::string hashes = R"({")" + SHA1(authorRom) + R"(": 0, ")" + SHA1(quirkyRom) + R"(": 1, ")"
        + SHA1(platformRom) + R"(": 2, ")" + SHA1(unknownPlatformRom) + R"(": 3})";
    return ProgramDatabase::fromJson(programs, hashes);
}

Quirks presetQuirks(const char* id) { return findPreset(id)->quirks; }

// The six quirks that an author's options name.
struct AuthorQuirks {
    bool shiftVX, wrapSprites;
    DisplayWait displayWait;
    LoadStoreIndex loadStore;
    bool jumpVX, vfReset;
};

Quirks presetWith(const char* id, const AuthorQuirks& a)
{
    // Quirks outside the six keep the preset's value, so the platform still decides them.
    Quirks q = presetQuirks(id);
    q.shiftVX = a.shiftVX;
    q.wrapSprites = a.wrapSprites;
    q.displayWait = a.displayWait;
    q.loadStore = a.loadStore;
    q.jumpVX = a.jumpVX;
    q.vfReset = a.vfReset;
    return q;
}

} // namespace

TEST(SourceOrder, EachRomTakesTheFirstSourceThatKnowsIt)
{
    const ProgramLibrary library = archive();
    const ProgramDatabase db = database();
    ASSERT_EQ(db.size(), 4u);

    // All six flags are true in the archive, but clipQuirks runs opposite to wrapSprites: clipping
    // on means wrapSprites false.
    const Quirks author =
        presetWith("modernChip8", {true, false, DisplayWait::Always, LoadStoreIndex::Unchanged, true, true});
    // Every absent flag is Octo's default, on the preset of the program's platform.
    const Quirks octoDefaults =
        presetWith("xochip", {false, true, DisplayWait::Off, LoadStoreIndex::AddX1, false, false});
    Quirks quirky = presetQuirks("superchipModern");
    quirky.shiftVX = false;

    struct Case {
        const char* name;
        std::vector<char> image;
        SettingsSource source;
        const char* preset;
        Quirks quirks;
        unsigned tickrate;
        std::string title;
        std::string mode;
    };
    // A star in the mode marks quirks changed from the preset, and "(guessed)" a preset picked
    // from the instructions. A speed of 0 means that no source gave one. The ROM whose platform
    // has no preset falls through to the guess but keeps its database title, Elf.
    const Case cases[] = {
        {"author over database", ROM(authorRom), SettingsSource::Author, "modernChip8", author, 12,
         "Database title", "Modern CHIP-8*"},
        {"author's defaults", ROM(authorDefaultsRom), SettingsSource::Author, "xochip", octoDefaults, 0,
         "Plain", "XO-CHIP"},
        {"database quirks", ROM(quirkyRom), SettingsSource::Database, "superchipModern", quirky, 0, "Quirky",
         "SUPER-CHIP (modern)*"},
        {"database platform", ROM(platformRom), SettingsSource::Database, "chip48", presetQuirks("chip48"), 20,
         "Platform", "CHIP-48"},
        {"platform without preset", ROM(unknownPlatformRom), SettingsSource::Guess, "superchipModern",
         presetQuirks("superchipModern"), 0, "Elf", "SUPER-CHIP (modern) (guessed)"},
        {"unknown SCHIP", ROM(schipRom), SettingsSource::Guess, "superchipModern", presetQuirks("superchipModern"),
         0, "", "SUPER-CHIP (modern) (guessed)"},
        {"unknown XO-CHIP", ROM(xoRom), SettingsSource::Guess, "xochip", presetQuirks("xochip"), 0, "",
         "XO-CHIP (guessed)"},
        {"unknown CHIP-8", ROM(plainRom), SettingsSource::Guess, "modernChip8", presetQuirks("modernChip8"), 0, "",
         "Modern CHIP-8 (guessed)"},
        {"unknown MegaChip", ROM(megaRom), SettingsSource::Guess, "megachip8", presetQuirks("megachip8"), 0, "",
         "MEGA-CHIP (guessed)"},
        {"logo program", {}, SettingsSource::Default, "brixo", defaultPreset().quirks, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RomCompatibility rom = resolveCompatibility(c.image, db, library, automaticChoice());
        EXPECT_EQ(rom.source, c.source);
        EXPECT_STREQ(rom.compatibility.preset->id, c.preset);
        EXPECT_EQ(describeQuirks(rom.compatibility.quirks), describeQuirks(c.quirks));
        EXPECT_EQ(rom.tickrate, c.tickrate);
        // Only the start of the title is compared, so text after it is allowed, and an empty
        // expected title accepts any.
        EXPECT_EQ(rom.title.substr(0, c.title.size()), c.title);
        EXPECT_EQ(modeLabel(rom), c.mode);
        EXPECT_EQ(rom.xoChip, std::string(c.preset) == "xochip");
        // Both archive ROMs have the source Author, but only one names a font; its speed of 12
        // against 0 tells them apart.
        EXPECT_EQ(rom.fontStyle, c.source == SettingsSource::Author && c.tickrate ? findFontStyle("fish") : nullptr);
    }
    EXPECT_STREQ(settingsSourceName(SettingsSource::Author), "author");
    EXPECT_STREQ(settingsSourceName(SettingsSource::Default), "default");
}

TEST(SourceOrder, TheUsersChoiceReplacesTheSourceAndAutomaticReturnsToIt)
{
    const ProgramLibrary library = archive();
    const ProgramDatabase db = database();
    // One ROM has an author's settings and one is only guessed, and both give modernChip8 on their
    // own, so brixo can only come from the user's choice.
    for (const auto& image : {ROM(authorRom), ROM(plainRom)}) {
        RomCompatibility rom = resolveCompatibility(image, db, library, presetChoice(defaultPreset()));
        const SettingsSource source = rom.source;
        EXPECT_FALSE(rom.chosenAutomatic);
        EXPECT_STREQ(rom.compatibility.preset->id, "brixo");
        EXPECT_EQ(modeLabel(rom), ""); // no "(guessed)" for a preset the user chose
        // rechoose gets neither the image nor the database, so it has to work from the automatic
        // result that resolveCompatibility stored in rom.
        rechoose(rom, automaticChoice());
        EXPECT_TRUE(rom.chosenAutomatic);
        EXPECT_EQ(rom.source, source);
        EXPECT_EQ(rom.compatibility.quirks, rom.automatic.quirks);
        EXPECT_NE(rom.compatibility.preset, &defaultPreset());
    }
}
