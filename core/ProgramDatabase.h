#pragma once
// The community's CHIP-8 program database: a ROM's SHA-1 gives its title, authors, platforms,
// per-ROM quirk overrides, recommended speed and key roles. The data is embedded in the program;
// a damaged copy leaves the database empty, so every ROM gets Brixo's defaults.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Quirks.h"

namespace brixo {

struct RomEntry {
    std::string sha1; // lower-case hex
    std::string title;
    std::vector<std::string> authors;
    std::vector<std::string> platforms;                               // database ids, in order
    std::map<std::string, std::map<std::string, bool>> quirkOverrides; // platform -> quirk id -> value
    unsigned tickrate = 0;                                            // instructions per frame; 0: none
    std::map<std::string, unsigned> keys;                             // role (up, a, ...) -> key 0..15
    std::vector<std::string> pixelColours;  // the picture's colours in plane order, as written
    std::string silenceColour, buzzerColour; // the border's, as written; empty: none
};

// What a ROM runs with: a preset and the quirks that apply (the preset's, or the preset's with
// the ROM's own overrides).
struct Compatibility {
    const QuirkPreset* preset = &defaultPreset();
    Quirks quirks = defaultPreset().quirks;
    bool adjusted = false; // the ROM's overrides changed the preset's quirks
};

// The first platform of the entry that has a preset chooses it (a platform listed only with
// overrides counts after the listed ones), as automaticPreset maps it (superchip: the modern
// SUPER-CHIP); the overrides for that platform apply on top.
// Without an entry, or with no known platform, Brixo's own preset.
Compatibility compatibilityOf(const RomEntry* entry);

class ProgramDatabase {
public:
    // Reads programs.json and sha1-hashes.json. On any fault the database stays empty and
    // `error` says what is wrong; nothing throws.
    bool parse(const std::string& programsJson, const std::string& hashesJson, std::string& error);

    // The entry of a ROM by its SHA-1 in hex (either case), or null.
    const RomEntry* find(const std::string& sha1) const;
    size_t size() const { return roms.size(); }

    // A database read from the two texts; a damaged one is empty and prints one line on
    // standard error.
    static ProgramDatabase fromJson(const std::string& programsJson, const std::string& hashesJson);
    // The embedded database, read once (with fromJson).
    static const ProgramDatabase& builtIn();

private:
    std::unordered_map<std::string, RomEntry> roms;
};

// SHA-1 of a block of bytes, 40 lower-case hex digits.
std::string sha1Hex(const void* data, size_t size);

// Text for a person: "Title by A, B" or the title alone.
std::string titleWithAuthors(const RomEntry& entry);

} // namespace brixo
