/*
 * Builds the library's list and answers queries on it. catalogueEntry makes an entry from a
 * built-in program or from a scanned file, setFolderRoms swaps the files' entries for those of a
 * new scan, and applyPlays fills in the play counts. selectEntries leaves the list alone and
 * returns indices into it, which hold until the list changes. An empty path marks an entry as
 * built-in, and the SHA-1 links files, programs and play records.
 */
#include "engine/LibraryCatalogue.h"

#include "core/ProgramDatabase.h"
#include "engine/RomFolderScan.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace brixo {

namespace {

// Works byte by byte; the cast is needed because tolower is undefined for negative values, which
// bytes of UTF-8 text can be where char is signed.
std::string folded(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const std::string& column(const CatalogueEntry& e, CatalogueColumn c)
{
    switch (c) {
    case CatalogueColumn::Authors: return e.authors;
    case CatalogueColumn::Platform: return e.platform;
    case CatalogueColumn::Event: return e.event;
    case CatalogueColumn::Year: return e.year;
    // The numeric columns have no text and fall back to the title; selectEntries does not ask for
    // them here.
    case CatalogueColumn::Title:
    case CatalogueColumn::Plays:
    case CatalogueColumn::LastPlayed: break;
    }
    return e.title;
}

// The number a numeric column sorts by; 0 is an empty field.
int64_t number(const CatalogueEntry& e, CatalogueColumn c)
{
    return c == CatalogueColumn::Plays ? int64_t(e.plays) : e.lastPlayed;
}

bool numeric(CatalogueColumn c)
{
    return c == CatalogueColumn::Plays || c == CatalogueColumn::LastPlayed;
}

// {"A", "B"} gives "A, B", and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

} // namespace

const std::vector<std::string>& platformNames()
{
    // selectEntries compares platforms exactly, so these must stay spelled as platformName returns
    // them.
    static const std::vector<std::string> names = {"CHIP-8", "SCHIP", "XO-CHIP", "MegaChip"};
    return names;
}

// Case is ignored, and two of the families match by prefix: "superchip1" gives SCHIP and
// "megachip8" gives MegaChip. An empty or unknown id ends as CHIP-8.
std::string platformName(const std::string& id)
{
    const std::string i = folded(id);
    if (i == "schip" || i.compare(0, 9, "superchip") == 0)
        return "SCHIP";
    if (i == "xochip" || i == "xo-chip")
        return "XO-CHIP";
    if (i.compare(0, 8, "megachip") == 0)
        return "MegaChip";
    return "CHIP-8";
}

CatalogueEntry catalogueEntry(const LibraryProgram& program)
{
    CatalogueEntry e;
    e.key = program.name;
    e.title = program.title;
    e.authors = joined(program.authors);
    e.platform = platformName(program.platform);
    e.event = program.event;
    e.year = program.year();
    e.description = program.description;
    e.sha1 = program.sha1;
    // Points at the caller's program without owning it, so the program must outlive the entry.
    e.program = &program;
    return e;
}

CatalogueEntry catalogueEntry(const ScannedRom& rom, const ProgramLibrary& library, const ProgramDatabase& database)
{
    CatalogueEntry e;
    // The built-in library is asked first, then the database; the file name is used only when
    // neither knows the SHA-1.
    if (const LibraryProgram* program = library.findBySha1(rom.sha1)) {
        e = catalogueEntry(*program);
    } else if (const RomEntry* known = database.find(rom.sha1)) {
        e.title = known->title;
        e.authors = joined(known->authors);
        e.platform = platformName(known->platforms.empty() ? rom.platform : known->platforms.front());
    } else {
        const size_t slash = rom.path.find_last_of('/');
        e.title = slash == std::string::npos ? rom.path : rom.path.substr(slash + 1);
        e.platform = platformName(rom.platform);
        e.platformGuessed = true;
    }
    // Covers a known program whose title is empty. Without a slash, find_last_of gives npos, and
    // npos + 1 is 0, so the whole path is taken.
    if (e.title.empty())
        e.title = rom.path.substr(rom.path.find_last_of('/') + 1);
    // Replaces the key taken from the built-in program. The path set next also marks the entry as
    // a file's, so that setFolderRoms removes it at the next scan even though its program may be
    // set.
    e.key = rom.path;
    e.path = rom.path;
    e.sha1 = rom.sha1;
    return e;
}

void setFolderRoms(std::vector<CatalogueEntry>& entries, const std::vector<ScannedRom>& roms,
                   const ProgramLibrary& library, const ProgramDatabase& database)
{
    // Must come before the map is built, because erasing shifts the indices that the map stores.
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const CatalogueEntry& e) { return !e.path.empty(); }),
                  entries.end());
    std::unordered_map<std::string, size_t> builtIn; // by SHA-1
    for (size_t i = 0; i < entries.size(); ++i) {
        // Without this, each scan would add the same paths to the copies again.
        entries[i].copies.clear();
        if (entries[i].program)
            builtIn[entries[i].sha1] = i;
    }
    for (const ScannedRom& rom : roms) {
        const auto known = builtIn.find(rom.sha1);
        if (known != builtIn.end())
            entries[known->second].copies.push_back(rom.path);
        else
            entries.push_back(catalogueEntry(rom, library, database));
    }
}

// An entry without a record is set back to 0, so the function can be run again on the same list
// with other records.
void applyPlays(std::vector<CatalogueEntry>& entries, const PlayRecords& plays)
{
    for (CatalogueEntry& e : entries) {
        const auto it = plays.find(e.sha1);
        e.plays = it == plays.end() ? 0 : it->second.count;
        e.lastPlayed = it == plays.end() ? 0 : it->second.last;
    }
}

std::vector<size_t> selectEntries(const std::vector<CatalogueEntry>& entries, const CatalogueQuery& query)
{
    const std::string needle = folded(query.search);
    std::vector<size_t> out;
    // Folded once per entry here, since the sort compares each entry many times. Entries that are
    // filtered out keep empty strings, which the sort never reads.
    std::vector<std::string> keys(entries.size()), titles(entries.size()); // folded, by entry
    for (size_t i = 0; i < entries.size(); ++i) {
        const CatalogueEntry& e = entries[i];
        if ((!query.platform.empty() && e.platform != query.platform) || (query.playedOnly && e.plays == 0))
            continue;
        // The search text must lie within a single field; it is not matched across title and
        // authors.
        if (!needle.empty() && folded(e.title).find(needle) == std::string::npos &&
            folded(e.authors).find(needle) == std::string::npos &&
            folded(e.description).find(needle) == std::string::npos)
            continue;
        if (!numeric(query.sortBy))
            keys[i] = folded(column(e, query.sortBy));
        titles[i] = folded(e.title);
        out.push_back(i);
    }
    const bool byNumber = numeric(query.sortBy);
    std::stable_sort(out.begin(), out.end(), [&](size_t a, size_t b) {
        if (byNumber) {
            const int64_t na = number(entries[a], query.sortBy), nb = number(entries[b], query.sortBy);
            if (na != nb) {
                // Exactly one of the two is 0 here, and it goes last in both directions: counts 5,
                // 0, 2 give 2, 5, 0 ascending and 5, 2, 0 descending.
                if (na == 0 || nb == 0)
                    return nb == 0;
                return query.ascending ? na < nb : na > nb;
            }
        } else if (keys[a] != keys[b]) {
            // An empty field sorts last, whichever the direction.
            if (keys[a].empty() || keys[b].empty())
                return keys[b].empty();
            return query.ascending ? keys[a] < keys[b] : keys[a] > keys[b];
        }
        // Ties are broken in ascending order even when the query sorts descending.
        if (titles[a] != titles[b])
            return titles[a] < titles[b];
        return entries[a].key < entries[b].key;
    });
    return out;
}

} // namespace brixo
