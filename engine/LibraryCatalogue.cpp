#include "engine/LibraryCatalogue.h"

#include <algorithm>
#include <cctype>

namespace {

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
    case CatalogueColumn::Title: break;
    }
    return e.title;
}

} // namespace

const std::vector<std::string>& platformNames()
{
    static const std::vector<std::string> names = {"CHIP-8", "SCHIP", "XO-CHIP", "MegaChip"};
    return names;
}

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
    for (const std::string& author : program.authors)
        e.authors += (e.authors.empty() ? "" : ", ") + author;
    e.platform = platformName(program.platform);
    e.event = program.event;
    e.year = program.year();
    e.description = program.description;
    e.sha1 = program.sha1;
    e.program = &program;
    return e;
}

std::vector<size_t> selectEntries(const std::vector<CatalogueEntry>& entries, const CatalogueQuery& query)
{
    const std::string needle = folded(query.search);
    std::vector<size_t> out;
    std::vector<std::string> keys; // the sort column, folded, by entry
    keys.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const CatalogueEntry& e = entries[i];
        if (!query.platform.empty() && e.platform != query.platform)
            continue;
        if (!needle.empty() && folded(e.title).find(needle) == std::string::npos &&
            folded(e.authors).find(needle) == std::string::npos &&
            folded(e.description).find(needle) == std::string::npos)
            continue;
        keys[i] = folded(column(e, query.sortBy));
        out.push_back(i);
    }
    std::stable_sort(out.begin(), out.end(), [&](size_t a, size_t b) {
        if (keys[a] != keys[b]) {
            // An empty field sorts last, whichever the direction.
            if (keys[a].empty() || keys[b].empty())
                return keys[b].empty();
            return query.ascending ? keys[a] < keys[b] : keys[a] > keys[b];
        }
        const std::string ta = folded(entries[a].title), tb = folded(entries[b].title);
        if (ta != tb)
            return ta < tb;
        return entries[a].key < entries[b].key;
    });
    return out;
}
