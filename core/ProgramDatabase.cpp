/*
 * Reads the two JSON texts of the program database into a table of ROM entries keyed by lower-case
 * SHA-1, and works out from an entry which preset and quirks a ROM runs with. parse() goes from
 * each hash to its program's index and on to that program's record of the ROM, which readRom()
 * checks and copies. The helpers report faults by throwing, parse() turns them into an error text,
 * and the table is filled only once everything has been read. sha1Hex() makes the key for find(),
 * whose result, null included, can go straight to compatibilityOf().
 */
#include "core/ProgramDatabase.h"

#include <cctype>
#include <cstdio>
#include <memory>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

namespace brixo {

extern const unsigned char database_programs_json[];
extern const unsigned int database_programs_json_len;
extern const unsigned char database_sha1_hashes_json[];
extern const unsigned int database_sha1_hashes_json_len;

namespace {

using nlohmann::json;

// A structural fault of the data; caught in parse().
struct BadData {
    std::string what;
};

// The reference points into `object`, so the parsed document must outlive it.
const json& member(const json& object, const char* name, json::value_t type, const std::string& where)
{
    const auto it = object.find(name);
    if (it == object.end() || it->type() != type)
        throw BadData{where + ": '" + name + "' missing or of the wrong type"};
    return *it;
}

std::vector<std::string> strings(const json& array, const std::string& where)
{
    std::vector<std::string> out;
    for (const json& s : array) {
        if (!s.is_string())
            throw BadData{where + ": a list holds a non-text value"};
        out.push_back(s.get<std::string>());
    }
    return out;
}

// Takes both cases. The cast matters because isxdigit is undefined for a negative char.
bool isSha1(const std::string& text)
{
    if (text.size() != 40)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Applied to the keys both on storing and in find(), which makes lookups ignore case.
std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Only 'platforms' is required. A malformed 'quirkyPlatforms', 'tickrate' or 'keys' throws and so
// rejects the whole database, while unusable colours do not.
void readRom(const json& rom, RomEntry& entry, const std::string& where)
{
    if (!rom.is_object())
        throw BadData{where + ": not an object"};
    entry.platforms = strings(member(rom, "platforms", json::value_t::array, where), where);
    if (const auto q = rom.find("quirkyPlatforms"); q != rom.end()) {
        if (!q->is_object())
            throw BadData{where + ": 'quirkyPlatforms' is not an object"};
        for (const auto& [platform, quirks] : q->items()) {
            if (!quirks.is_object())
                throw BadData{where + ": overrides of " + platform + " are not an object"};
            // Creates the platform's entry even when it holds no quirks, so compatibilityOf()
            // still sees the platform as a candidate.
            auto& overrides = entry.quirkOverrides[platform];
            for (const auto& [id, value] : quirks.items()) {
                if (!value.is_boolean())
                    throw BadData{where + ": quirk " + id + " is not true or false"};
                overrides[id] = value.get<bool>();
            }
        }
    }
    // A null counts as absent and leaves 0. The parser gives whole numbers without a minus sign
    // the unsigned type, so -5 and 20.0 are refused; the limit is checked in 64 bits before the
    // value is narrowed.
    if (const auto t = rom.find("tickrate"); t != rom.end() && !t->is_null()) {
        if (!t->is_number_unsigned() || t->get<uint64_t>() > 1000000u)
            throw BadData{where + ": 'tickrate' is not a count of instructions"};
        entry.tickrate = t->get<unsigned>();
    }
    // Colours are read as written; whatever is not text is no colour (display/ decides).
    if (const auto c = rom.find("colors"); c != rom.end() && c->is_object()) {
        // A pixel that is not text still adds an empty string, so the colours after it keep their
        // plane positions.
        if (const auto p = c->find("pixels"); p != c->end() && p->is_array())
            for (const auto& pixel : *p)
                entry.pixelColours.push_back(pixel.is_string() ? pixel.get<std::string>() : std::string());
        if (const auto s = c->find("silence"); s != c->end() && s->is_string())
            entry.silenceColour = s->get<std::string>();
        if (const auto b = c->find("buzzer"); b != c->end() && b->is_string())
            entry.buzzerColour = b->get<std::string>();
    }
    if (const auto k = rom.find("keys"); k != rom.end()) {
        if (!k->is_object())
            throw BadData{where + ": 'keys' is not an object"};
        for (const auto& [role, key] : k->items()) {
            if (!key.is_number_unsigned() || key.get<uint64_t>() > 15)
                throw BadData{where + ": key of " + role + " is not 0..15"};
            entry.keys[role] = key.get<unsigned>();
        }
    }
}

} // namespace

// Empties the table first, so a failed second call does not leave the old entries behind. `error`
// is written only on failure.
bool ProgramDatabase::parse(const std::string& programsJson, const std::string& hashesJson, std::string& error)
{
    roms.clear();
    try {
        const json programs = json::parse(programsJson);
        const json hashes = json::parse(hashesJson);
        if (!programs.is_array())
            throw BadData{"programs.json is not a list"};
        if (!hashes.is_object())
            throw BadData{"sha1-hashes.json is not an object"};
        // Filled aside and moved into `roms` at the end; a fault halfway drops it whole.
        std::unordered_map<std::string, RomEntry> read;
        for (const auto& [sha1, index] : hashes.items()) {
            const std::string where = "ROM " + sha1;
            if (!isSha1(sha1))
                throw BadData{"sha1-hashes.json: '" + sha1 + "' is not a SHA-1"};
            // Must come before programs[...]: operator[] on a const json array does not check its
            // index.
            if (!index.is_number_unsigned() || index.get<uint64_t>() >= programs.size())
                throw BadData{where + ": no such program"};
            const json& program = programs[index.get<size_t>()];
            if (!program.is_object())
                throw BadData{where + ": its program is not an object"};
            const std::string key = lower(sha1);
            RomEntry entry;
            entry.sha1 = key;
            entry.title = member(program, "title", json::value_t::string, where).get<std::string>();
            if (const auto a = program.find("authors"); a != program.end()) {
                if (!a->is_array())
                    throw BadData{where + ": 'authors' is not a list"};
                entry.authors = strings(*a, where);
            }
            const json& romsOfProgram = member(program, "roms", json::value_t::object, where);
            // Looked up with the hash as written, not with the lower-case key, so both files must
            // spell it alike.
            const auto rom = romsOfProgram.find(sha1);
            if (rom == romsOfProgram.end())
                throw BadData{where + ": its program does not list it"};
            readRom(*rom, entry, where);
            read[key] = std::move(entry);
        }
        roms = std::move(read);
        return true;
    } catch (const BadData& bad) {
        // BadData does not derive from std::exception, so it needs its own handler.
        error = bad.what;
    } catch (const json::exception& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = e.what();
    }
    return false;
}

// The pointer leads into the table and holds until the next parse() or the end of the database.
const RomEntry* ProgramDatabase::find(const std::string& sha1) const
{
    const auto it = roms.find(lower(sha1));
    return it == roms.end() ? nullptr : &it->second;
}

ProgramDatabase ProgramDatabase::fromJson(const std::string& programsJson, const std::string& hashesJson)
{
    ProgramDatabase db;
    std::string error;
    if (!db.parse(programsJson, hashesJson, error))
        std::fprintf(stderr, "The program database is damaged (%s); every ROM runs with the built-in defaults.\n",
                     error.c_str());
    return db;
}

// The static is built on the first call and lasts until the program exits, so pointers to its
// entries can be kept.
const ProgramDatabase& ProgramDatabase::builtIn()
{
    static const ProgramDatabase database = fromJson(
        std::string(reinterpret_cast<const char*>(database_programs_json), database_programs_json_len),
        std::string(reinterpret_cast<const char*>(database_sha1_hashes_json), database_sha1_hashes_json_len));
    return database;
}

Compatibility compatibilityOf(const RomEntry* entry)
{
    Compatibility c;
    if (!entry)
        return c;
    // Listed platforms come first, then those with overrides, in the map's sorted order. A
    // platform may appear twice, which changes nothing: the first one with a preset returns.
    std::vector<std::string> candidates = entry->platforms;
    for (const auto& [platform, overrides] : entry->quirkOverrides)
        candidates.push_back(platform);
    for (const std::string& platform : candidates) {
        const QuirkPreset* preset = automaticPreset(platform);
        if (!preset)
            continue;
        c.preset = preset;
        c.quirks = preset->quirks;
        const auto o = entry->quirkOverrides.find(platform);
        // Override ids that no toggle carries are passed over, since the loop walks the menu items
        // and looks each one up.
        if (o != entry->quirkOverrides.end()) {
            // In the order of the quirk table, where a setting comes before those it decides for.
            for (const QuirkMenuItem& item : quirkMenuItems()) {
                if (!item.toggle->database)
                    continue;
                if (const auto it = o->second.find(item.toggle->database); it != o->second.end())
                    applyDatabaseQuirk(c.quirks, it->first, it->second);
            }
        }
        // Compares the outcome, so overrides that merely repeat the preset's values leave this
        // false.
        c.adjusted = c.quirks != preset->quirks;
        return c;
    }
    return c;
}

// An empty string means that a digest step failed. The unique_ptr frees the context on every
// return.
std::string sha1Hex(const void* data, size_t size)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The checks run left to right and stop at the first failure, so a null context is not passed
    // on and each step has the one before it done.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1
        || EVP_DigestUpdate(context.get(), data, size) != 1
        || EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return std::string();
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        // High half first: 0xA9 becomes "a9".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0xF];
    }
    return out;
}

std::string titleWithAuthors(const RomEntry& entry)
{
    std::string text = entry.title;
    for (size_t i = 0; i < entry.authors.size(); ++i)
        text += (i == 0 ? " by " : ", ") + entry.authors[i];
    return text;
}

} // namespace brixo
