#pragma once
// The programs built into Brixo: the Chip8 Community Archive's ROMs with their registry entries
// (title, authors, description, event, release, platform) and the settings each author ran the
// program with in Octo. A ROM is tied to its entry by the SHA-1 of its bytes.
#include "core/EmbeddedFile.h"

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace brixo {

// An author's Octo settings, as the registry writes them; what is absent stays empty or zero
// (Octo's default applies).
struct AuthorOptions {
    unsigned tickrate = 0;                  // instructions per 60 Hz frame; 0: not given
    std::map<std::string, bool> quirkFlags; // Octo's flag (shiftQuirks, clipQuirks, ...) -> value
    // Colours as written: "#RRGGBB", "#RGB" or a CSS colour name.
    std::string backgroundColor, fillColor, fillColor2, blendColor, buzzColor, quietColor;
    std::string fontStyle;   // octo, vip, schip, fish, dream6800, eti660
    int screenRotation = 0;  // degrees
    unsigned maxSize = 0;    // bytes; 0: not given
};

struct LibraryProgram {
    std::string name; // the registry's key, also the ROM's file name without ".ch8"
    std::string title;
    std::vector<std::string> authors;
    std::string description;
    std::string event;
    std::string release;  // YYYY-MM-DD
    std::string platform; // chip8, schip or xochip
    AuthorOptions options;
    std::string sha1;     // of the ROM's bytes, lower-case hex
    const unsigned char* data = nullptr;
    size_t size = 0;

    // The release year, or empty.
    std::string year() const { return release.size() >= 4 ? release.substr(0, 4) : std::string(); }
};

class ProgramLibrary {
public:
    // Reads the registry and ties each entry to its ROM, the file "<key>.ch8" of `roms` (whose
    // bytes must outlive the library). An entry without its ROM is left out and named in
    // `missing()`. On a damaged registry the library stays empty and `error` says why; nothing
    // throws.
    bool parse(const std::string& programsJson, const EmbeddedFile* roms, size_t romCount, std::string& error);

    // Every program, by name.
    const std::vector<LibraryProgram>& programs() const { return all; }
    // By the SHA-1 of its bytes (either case), or by its key; null when there is none.
    const LibraryProgram* findBySha1(const std::string& sha1) const;
    const LibraryProgram* findByName(const std::string& name) const;
    const std::vector<std::string>& missing() const { return unmatched; }

    // The built-in library, read once; a damaged one is empty and prints one line on standard
    // error.
    static const ProgramLibrary& builtIn();

private:
    std::vector<LibraryProgram> all;
    std::unordered_map<std::string, size_t> bySha1;
    std::unordered_map<std::string, size_t> byName;
    std::vector<std::string> unmatched;
};

} // namespace brixo
