#pragma once
// The player's own ROM folders: a recursive scan for ROM files, with their SHA-1s cached by
// path, size and modification time so that a second scan reads no file that did not change.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace brixo {

struct ScannedRom {
    std::string path;
    uint64_t size = 0;
    int64_t modified = 0; // nanoseconds since the epoch
    std::string sha1;
    // The platform its instructions suggest: chip8, schip, xochip or megachip8 (a program that
    // starts by switching MegaChip on, or a .mc8 file).
    std::string platform = "chip8";
};

// The platform id of ScannedRom::platform for a file's name and bytes.
std::string guessedPlatformId(const std::string& name, const uint8_t* bytes, size_t size);

class RomHashCache {
public:
    // The cached SHA-1 of the file as it is now, or null when it changed or is not cached.
    const ScannedRom* find(const std::string& path, uint64_t size, int64_t modified) const;
    void put(const ScannedRom& rom)
    {
        byPath[rom.path] = rom;
        changed = true;
    }
    size_t size() const { return byPath.size(); }
    // Forgets the files that are not in `roms` (they went away).
    void keepOnly(const std::vector<ScannedRom>& roms);
    // Whether it changed since it was loaded or since markSaved().
    bool hasChanged() const { return changed; }
    void markSaved() { changed = false; }

    // One file per line: "<sha1> <size> <modified> <platform> <path>". Reading a missing file gives an empty
    // cache; damaged lines are skipped. Writing goes through a temporary file.
    bool load(const std::string& file);
    bool save(const std::string& file, std::string& error) const;

private:
    std::unordered_map<std::string, ScannedRom> byPath;
    bool changed = false;
};

// Whether a file may be a ROM by its name and size: .ch8, .sc8, .mc8, .xo8 and .c8 files of any
// size the machine takes; files with no extension, .rom or .bin of 2 to 65024 bytes (what fits
// above 0x200 in XO-CHIP's memory).
bool mayBeRom(const std::string& name, uint64_t size);

struct ScanProgress {
    size_t filesSeen = 0;  // files in the folders
    size_t candidates = 0; // of those, the files that may be ROMs by their names and sizes
    size_t looked = 0;     // candidates looked at so far
    size_t romsFound = 0;
    size_t filesRead = 0;  // candidates read and hashed (not cached)
};

// Scans the folders (and their folders; a folder reached twice through links is scanned once)
// for ROM files, hashing those the cache does not know and caching them. Unreadable folders and
// files are passed over. The folders are listed first, then the candidates looked at; `progress`
// is called once they are listed and then every few candidates, and at the end. `cancel` stops
// the scan, which then returns what it found so far. In path order.
std::vector<ScannedRom> scanRomFolders(const std::vector<std::string>& folders, RomHashCache& cache,
                                       const std::function<void(const ScanProgress&)>& progress = {},
                                       const std::atomic<bool>* cancel = nullptr);

} // namespace brixo
