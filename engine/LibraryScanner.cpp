/*
 * Runs folder scans one at a time on a background thread. scan first cancels and joins the scan
 * before it, so run has the cache and its flags to itself without a lock; run then loads the cache
 * once, scans, saves what changed and hands over the ROMs.
 */
#include "engine/LibraryScanner.h"

#include "engine/Folders.h"

#include <cstdio>
#include <utility>

namespace brixo {

LibraryScanner::LibraryScanner(std::string cacheFile, Progress progress, Finished finished)
    : cacheFile(std::move(cacheFile)), progress(std::move(progress)), finished(std::move(finished))
{
}

LibraryScanner::~LibraryScanner()
{
    cancel();
}

// Must not be called from progress or finished: they run on the scan's thread, which cannot join
// itself. The flag is cleared after the join so that the next scan does not start cancelled.
void LibraryScanner::cancel()
{
    cancelled.store(true);
    if (thread.joinable())
        thread.join();
    cancelled.store(false);
}

void LibraryScanner::scan(std::vector<std::string> folders)
{
    // Assigning to a std::thread that is still joinable would end the program.
    cancel();
    busy.store(true);
    thread = std::thread([this, folders = std::move(folders)] {
        run(folders);
        busy.store(false);
    });
}

void LibraryScanner::run(const std::vector<std::string>& folders)
{
    if (!cacheLoaded && !cacheFile.empty())
        cache.load(cacheFile);
    cacheLoaded = true;
    std::vector<ScannedRom> roms = scanRomFolders(folders, cache, progress, &cancelled);
    // Leaves before keepOnly, which would otherwise be given an incomplete list.
    if (cancelled.load())
        return;
    cache.keepOnly(roms);
    if (cache.hasChanged() && !cacheFile.empty()) {
        std::string error;
        const size_t slash = cacheFile.find_last_of('/');
        if ((slash == std::string::npos || makeFolders(cacheFile.substr(0, slash), error)) &&
            cache.save(cacheFile, error))
            cache.markSaved();
        else if (!saveFailureTold) { // once: the next scans would only repeat it
            std::printf("Brixo: the library's cache of ROM hashes is not kept: %s\n", error.c_str());
            std::fflush(stdout);
            saveFailureTold = true;
        }
    }
    if (finished)
        finished(std::move(roms));
}

} // namespace brixo
