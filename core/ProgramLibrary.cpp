/*
 * Joins the registry of built-in programs to the embedded ROM files and finds the programs by
 * SHA-1 or by name. parse() pairs each registry key with the file of that name plus ".ch8", reads
 * the fields through the checking helpers, sorts the programs by name and then builds two indexes
 * that hold positions in that list. The helpers throw BadData with the place of the fault; parse()
 * answers it with an emptied library, an error text and false.
 */
#include "core/ProgramLibrary.h"

#include "core/ProgramDatabase.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace brixo {

extern const unsigned char library_programs_json[];
extern const unsigned int library_programs_json_len;
extern const EmbeddedFile library_roms[];
extern const unsigned int library_roms_count;

namespace {

using nlohmann::json;

// The unnamed namespace keeps this type apart from the BadData in ProgramDatabase.cpp.
struct BadData {
    std::string what;
};

// `required` decides only about a missing field, which otherwise reads as empty; a field of
// another type throws in both cases.
std::string text(const json& object, const char* name, const std::string& where, bool required)
{
    const auto it = object.find(name);
    if (it == object.end()) {
        if (required)
            throw BadData{where + ": '" + name + "' missing"};
        return {};
    }
    if (!it->is_string())
        throw BadData{where + ": '" + name + "' is not a text"};
    return it->get<std::string>();
}

// A count the registry writes as a number or as the text of one ("7").
unsigned count(const json& value, const std::string& where)
{
    if (value.is_number_unsigned())
        return value.get<unsigned>();
    if (value.is_string()) {
        const std::string digits = value.get<std::string>();
        // Nine digits at most (999999999) fit in 32 bits, and the digit check keeps out the signs
        // and spaces that strtoul would accept.
        if (!digits.empty() && digits.size() <= 9 &&
            std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return static_cast<unsigned>(std::strtoul(digits.c_str(), nullptr, 10));
    }
    throw BadData{where + ": not a count"};
}

// A flag the registry writes as true/false or as 1/0.
bool flag(const json& value, const std::string& where)
{
    if (value.is_boolean())
        return value.get<bool>();
    // Any whole number other than 0 counts as true; a text such as "1" is refused, unlike in
    // count().
    if (value.is_number_integer())
        return value.get<long long>() != 0;
    throw BadData{where + ": not a flag"};
}

AuthorOptions readOptions(const json& options, const std::string& where)
{
    AuthorOptions out;
    if (!options.is_object())
        throw BadData{where + ": not an object"};
    // Ties each colour's option name to the member it fills, so a new colour is a new row.
    const struct {
        const char* name;
        std::string AuthorOptions::*field;
    } colours[] = {{"backgroundColor", &AuthorOptions::backgroundColor}, {"fillColor", &AuthorOptions::fillColor},
                   {"fillColor2", &AuthorOptions::fillColor2},           {"blendColor", &AuthorOptions::blendColor},
                   {"buzzColor", &AuthorOptions::buzzColor},             {"quietColor", &AuthorOptions::quietColor}};
    // Each key goes to the first branch that fits. The suffix test takes any name with something
    // before "Quirks", so flags are kept under their own names without a list of them here; a key
    // that fits nothing is passed over.
    for (const auto& [key, value] : options.items()) {
        const std::string at = where + "." + key;
        if (key == "tickrate")
            out.tickrate = count(value, at);
        else if (key == "maxSize")
            out.maxSize = count(value, at);
        else if (key == "screenRotation")
            out.screenRotation = static_cast<int>(count(value, at));
        else if (key == "fontStyle")
            out.fontStyle = text(options, "fontStyle", where, true);
        else if (key.size() > 6 && key.compare(key.size() - 6, 6, "Quirks") == 0)
            out.quirkFlags[key] = flag(value, at);
        else
            for (const auto& colour : colours)
                if (key == colour.name)
                    out.*colour.field = text(options, colour.name, where, true);
    }
    return out;
}

} // namespace

bool ProgramLibrary::parse(const std::string& programsJson, const EmbeddedFile* roms, size_t romCount,
                           std::string& error)
{
    *this = ProgramLibrary();
    std::unordered_map<std::string, const EmbeddedFile*> files;
    for (size_t i = 0; i < romCount; ++i)
        files[roms[i].name] = &roms[i];
    try {
        const json registry = json::parse(programsJson);
        if (!registry.is_object())
            throw BadData{"the registry is not an object"};
        std::vector<LibraryProgram> read;
        for (const auto& [key, entry] : registry.items()) {
            if (!entry.is_object())
                throw BadData{key + ": not an object"};
            const auto file = files.find(key + ".ch8");
            // A registry entry without a ROM is noted and skipped before its fields are read, so
            // mistakes in them are not reported. A file without an entry is left out without a
            // note.
            if (file == files.end()) {
                unmatched.push_back(key);
                continue;
            }
            LibraryProgram program;
            program.name = key;
            program.title = text(entry, "title", key, true);
            if (const auto authors = entry.find("authors"); authors != entry.end()) {
                if (!authors->is_array())
                    throw BadData{key + ": 'authors' is not a list"};
                for (const json& author : *authors) {
                    if (!author.is_string())
                        throw BadData{key + ": an author is not a text"};
                    program.authors.push_back(author.get<std::string>());
                }
            }
            program.description = text(entry, "desc", key, false);
            program.event = text(entry, "event", key, false);
            program.release = text(entry, "release", key, false);
            program.platform = text(entry, "platform", key, true);
            if (const auto options = entry.find("options"); options != entry.end())
                program.options = readOptions(*options, key + ".options");
            // Takes the pointer and not the bytes, so the embedded data must outlive the library.
            program.data = file->second->data;
            program.size = file->second->size;
            // Computed from the embedded bytes and not read from the registry, so the two cannot
            // disagree.
            program.sha1 = sha1Hex(program.data, program.size);
            read.push_back(std::move(program));
        }
        // Has to come before the indexes below, which store positions in the sorted list.
        std::sort(read.begin(), read.end(), [](const LibraryProgram& a, const LibraryProgram& b) { return a.name < b.name; });
        all = std::move(read);
    } catch (const json::exception& e) {
        *this = ProgramLibrary();
        // The reset above also drops the names already put in `unmatched`.
        error = e.what();
        return false;
    } catch (const BadData& e) {
        *this = ProgramLibrary();
        error = e.what;
        return false;
    }
    // Built only after a complete read. Positions, unlike pointers, stay right when the library is
    // copied or moved.
    for (size_t i = 0; i < all.size(); ++i) {
        bySha1.emplace(all[i].sha1, i); // the same bytes under two names: the first name keeps them
        byName.emplace(all[i].name, i);
    }
    return true;
}

// Lower-cased because sha1Hex() writes the stored hashes that way. The result points into `all`
// and holds until the next parse().
const LibraryProgram* ProgramLibrary::findBySha1(const std::string& sha1) const
{
    std::string key = sha1;
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto it = bySha1.find(key);
    return it == bySha1.end() ? nullptr : &all[it->second];
}

// `name` is the registry key, without ".ch8", and its case must match.
const LibraryProgram* ProgramLibrary::findByName(const std::string& name) const
{
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : &all[it->second];
}

// The lambda runs on the first call, so the parsing, hashing and sorting happen once; after a
// fault the empty library stays for the rest of the run.
const ProgramLibrary& ProgramLibrary::builtIn()
{
    static const ProgramLibrary library = [] {
        ProgramLibrary read;
        std::string error;
        const std::string registry(reinterpret_cast<const char*>(library_programs_json), library_programs_json_len);
        if (!read.parse(registry, library_roms, library_roms_count, error))
            std::fprintf(stderr, "The built-in program library is damaged (%s); it is left empty.\n", error.c_str());
        return read;
    }();
    return library;
}

} // namespace brixo
