/*
 * Finds ROM files in two passes: the walk goes down the folders and collects candidates by name
 * and size alone, then each candidate is taken from the cache or read, hashed and given a
 * platform. A fresh result goes into both the cache and the result list, so a later scan can do
 * without the read. A cache entry counts only while path, size and modification time still match,
 * and the cache is kept on disk as text, one ROM per line. The cancel flag is looked at between
 * entries in both passes, and what was found by then is still sorted and returned.
 */
#include "engine/RomFolderScan.h"

#include "core/Chip8.h"
#include "core/PlatformGuess.h"
#include "core/ProgramDatabase.h"
#include "engine/RomImage.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_set>
#include <utility>

#include <dirent.h>

namespace brixo {

namespace {

constexpr size_t ProgressEvery = 16;

// The part after the last dot in lower case: `GAME.CH8` gives `ch8`. A name with no dot, one that
// only starts with a dot (`.ch8`) and one that ends in a dot all give an empty string.
std::string lowerExtension(const std::string& name)
{
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0)
        return {};
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

int64_t modifiedNs(const struct stat& s)
{
    return static_cast<int64_t>(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
}

// The state of one scan. Visited folders are known by device and inode rather than by path, so a
// link back to a parent ends the descent instead of looping.
struct Walk {
    RomHashCache& cache;
    const std::function<void(const ScanProgress&)>& progress;
    const std::atomic<bool>* cancel;
    std::set<std::pair<dev_t, ino_t>> folders;
    struct Candidate {
        std::string path;
        std::string name;
        struct stat s;
    };
    std::vector<Candidate> candidates; // the files whose names and sizes may be ROMs'
    std::vector<ScannedRom> found;
    ScanProgress counts;

    bool cancelled() const { return cancel && cancel->load(); }

    void folder(const std::string& path, int depth)
    {
        struct stat s {};
        // stat follows links, so a linked folder is entered like a real one. The insert comes
        // last, and marks the folder as visited while testing whether it was.
        if (depth > 64 || cancelled() || ::stat(path.c_str(), &s) != 0 || !S_ISDIR(s.st_mode) ||
            !folders.insert({s.st_dev, s.st_ino}).second)
            return;
        DIR* dir = ::opendir(path.c_str());
        if (!dir)
            return;
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
        // The names are read and the folder closed before the descent, so nested folders don't
        // each hold a descriptor. Sorting makes the order of the walk, and so the path under which
        // a doubly linked folder is kept, independent of the file system's listing order.
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            if (cancelled())
                return;
            const std::string child = path == "/" ? "/" + name : path + "/" + name;
            struct stat c {};
            if (::stat(child.c_str(), &c) != 0)
                continue;
            if (S_ISDIR(c.st_mode)) {
                folder(child, depth + 1);
            } else if (S_ISREG(c.st_mode)) {
                ++counts.filesSeen;
                if (mayBeRom(name, static_cast<uint64_t>(c.st_size)))
                    candidates.push_back({child, name, c});
            }
        }
    }

    // Looks at the candidates the walk found, telling the progress every ProgressEvery files.
    void files()
    {
        counts.candidates = candidates.size();
        if (progress)
            progress(counts);
        for (const Candidate& c : candidates) {
            if (cancelled())
                return;
            file(c.path, c.name, c.s);
            ++counts.looked;
            if (progress && counts.looked % ProgressEvery == 0)
                progress(counts);
        }
    }

    void file(const std::string& path, const std::string& name, const struct stat& s)
    {
        const uint64_t size = static_cast<uint64_t>(s.st_size);
        if (const ScannedRom* cached = cache.find(path, size, modifiedNs(s))) {
            found.push_back(*cached);
            ++counts.romsFound;
            return;
        }
        const RomImage image = readRomImage(path);
        ++counts.filesRead;
        // An unreadable file is not cached, so the next scan tries it again.
        if (!image.problem.empty())
            return;
        const auto* data = reinterpret_cast<const uint8_t*>(image.bytes.data());
        ScannedRom rom{path, image.bytes.size(), modifiedNs(s), sha1Hex(data, image.bytes.size()),
                       guessedPlatformId(name, data, image.bytes.size())};
        // If the walk saw 100 bytes and 120 were read, the entry gets -1 as its time, which find
        // won't match against the file's real one.
        if (rom.size != size) // changed while it was read: cached again at the next scan
            rom.modified = -1;
        cache.put(rom);
        found.push_back(std::move(rom));
        ++counts.romsFound;
    }
};

} // namespace

std::string guessedPlatformId(const std::string& name, const uint8_t* bytes, size_t size)
{
    // 0011 switches MegaChip on; a MegaChip program does that first.
    if (lowerExtension(name) == "mc8" || (size >= 2 && bytes[0] == 0x00 && bytes[1] == 0x11))
        return "megachip8";
    switch (guessPlatform(bytes, size)) {
    case GuessedPlatform::XoChip: return "xochip";
    case GuessedPlatform::SuperChip: return "schip";
    case GuessedPlatform::ModernChip8: break;
    }
    return "chip8";
}

bool mayBeRom(const std::string& name, uint64_t size)
{
    const std::string ext = lowerExtension(name);
    if (ext == "ch8" || ext == "sc8" || ext == "mc8" || ext == "xo8" || ext == "c8")
        return size > 0 && size <= Chip8::MAX_IMAGE_SIZE;
    // These names say little about the content, so the bounds are tighter: a 1-byte `a.ch8` passes
    // above, a 1-byte `a.bin` does not.
    if (ext.empty() || ext == "rom" || ext == "bin")
        return size >= 2 && size <= 65024;
    return false;
}

// The pointer leads into the cache and holds until that entry is erased or the cache is loaded
// anew; a put for the same path changes what it shows.
const ScannedRom* RomHashCache::find(const std::string& path, uint64_t size, int64_t modified) const
{
    const auto it = byPath.find(path);
    if (it == byPath.end() || it->second.size != size || it->second.modified != modified)
        return nullptr;
    return &it->second;
}

// `roms` has to come from a complete scan: the list of a cancelled one lacks files that are still
// there, and they would be forgotten too.
void RomHashCache::keepOnly(const std::vector<ScannedRom>& roms)
{
    std::unordered_set<std::string> keep;
    for (const ScannedRom& rom : roms)
        keep.insert(rom.path);
    for (auto it = byPath.begin(); it != byPath.end();) {
        if (keep.count(it->first)) {
            ++it;
        } else {
            it = byPath.erase(it);
            changed = true;
        }
    }
}

bool RomHashCache::load(const std::string& file)
{
    byPath.clear();
    changed = false;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        ScannedRom rom;
        if (!(fields >> rom.sha1 >> rom.size >> rom.modified >> rom.platform) || rom.sha1.size() != 40)
            continue;
        // Exactly one space is taken and the rest of the line is the path, so spaces in file names
        // survive. A path that does not start at the root is skipped as damaged.
        if (fields.get() != ' ' || !std::getline(fields, rom.path) || rom.path.empty() || rom.path[0] != '/')
            continue;
        byPath[rom.path] = rom;
    }
    return true;
}

// Leaves hasChanged() as it is; the caller reports success with markSaved(). A path with a line
// break would split its line in two, so it is left out and its file is read again after the next
// load.
bool RomHashCache::save(const std::string& file, std::string& error) const
{
    std::vector<const ScannedRom*> roms;
    for (const auto& entry : byPath)
        if (entry.second.path.find('\n') == std::string::npos)
            roms.push_back(&entry.second);
    std::sort(roms.begin(), roms.end(), [](const ScannedRom* a, const ScannedRom* b) { return a->path < b->path; });
    const std::string temporary = file + ".partial";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const ScannedRom* rom : roms)
            out << rom->sha1 << ' ' << rom->size << ' ' << rom->modified << ' ' << rom->platform << ' ' << rom->path
                << '\n';
        // Flushed before the test, so that a failed write of buffered lines shows here and not
        // after the old file has been replaced.
        out.flush();
        if (!out) {
            error = file + ": " + std::strerror(errno);
            std::remove(temporary.c_str());
            return false;
        }
    }
    // The temporary file lies in the same folder, so the rename swaps it in whole: a reader finds
    // the old cache or the new one, not half of one.
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        error = file + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::vector<ScannedRom> scanRomFolders(const std::vector<std::string>& folders, RomHashCache& cache,
                                       const std::function<void(const ScanProgress&)>& progress,
                                       const std::atomic<bool>* cancel)
{
    Walk walk{cache, progress, cancel, {}, {}, {}, {}};
    for (const std::string& folder : folders) {
        std::string path = folder;
        // `/roms/` becomes `/roms`, so child paths, which are the cache's keys, come out the same
        // either way. A lone `/` stays.
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        walk.folder(path, 0);
    }
    walk.files();
    if (progress)
        progress(walk.counts);
    // std::unique drops neighbours only, so the sort by path has to come first.
    std::sort(walk.found.begin(), walk.found.end(),
              [](const ScannedRom& a, const ScannedRom& b) { return a.path < b.path; });
    walk.found.erase(std::unique(walk.found.begin(), walk.found.end(),
                                 [](const ScannedRom& a, const ScannedRom& b) { return a.path == b.path; }),
                     walk.found.end());
    return std::move(walk.found);
}

} // namespace brixo
