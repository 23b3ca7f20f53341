#pragma once
// The library's catalogue: the built-in programs and the ROMs of the player's own folders, as
// one list to search, filter by platform and sort.
#include "core/ProgramLibrary.h"
#include "engine/PlayRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brixo {

struct CatalogueEntry {
    std::string key;          // the built-in program's name, or the file's path
    std::string title;        // a known program's title, or the file's name
    std::string authors;      // "A, B"; empty when not known
    std::string platform;     // "CHIP-8", "SCHIP", "XO-CHIP" or "MegaChip"
    std::string event;
    std::string year;
    std::string description;
    std::string path;         // empty for a built-in program
    std::string sha1;
    const LibraryProgram* program = nullptr; // the built-in program these bytes are, or null
    bool platformGuessed = false;            // no catalogue knows the file: its platform is a guess
    std::vector<std::string> copies;         // a built-in program's: the player's files of its bytes
    unsigned plays = 0;                      // times played
    int64_t lastPlayed = 0;                  // seconds since the epoch; 0: never
};

// LastPlayed is no column of its own: the order of "Recently played".
enum class CatalogueColumn { Title, Authors, Platform, Event, Year, Plays, LastPlayed };

struct CatalogueQuery {
    std::string search;   // matched, case-insensitively, in title, authors and description
    std::string platform; // one of the platform names; empty: all
    bool playedOnly = false; // only the programs played at least once
    CatalogueColumn sortBy = CatalogueColumn::Title;
    bool ascending = true;
};

// "CHIP-8", "SCHIP", "XO-CHIP" or "MegaChip" for a platform id of the archive or the database
// (chip8, schip, superchip, xochip, megachip8, ...); "CHIP-8" for anything else.
std::string platformName(const std::string& id);
const std::vector<std::string>& platformNames();

// An entry for a built-in program.
CatalogueEntry catalogueEntry(const LibraryProgram& program);

struct ScannedRom;
class ProgramDatabase;
// An entry for a file of the player's folders: a program the archive or the database knows by
// its SHA-1 has its title and authors (and the archive's description), any other its file name
// and the platform guessed from its instructions. Its key is its path.
CatalogueEntry catalogueEntry(const ScannedRom& rom, const ProgramLibrary& library, const ProgramDatabase& database);

// The folders' ROMs in place of those `entries` held (the entries with a path): a file with the
// bytes of a built-in program listed in `entries` is not listed again, the program's entry names
// it among its copies instead.
void setFolderRoms(std::vector<CatalogueEntry>& entries, const std::vector<ScannedRom>& roms,
                   const ProgramLibrary& library, const ProgramDatabase& database);

// Each entry's play count and last time played, from the records of its SHA-1.
void applyPlays(std::vector<CatalogueEntry>& entries, const PlayRecords& plays);

// The entries that match `query`, as indices into `entries`, in its order. Ties keep the title
// order, then the key's. Plays and LastPlayed sort as numbers, and a program never played sorts
// last either way.
std::vector<size_t> selectEntries(const std::vector<CatalogueEntry>& entries, const CatalogueQuery& query);

} // namespace brixo
