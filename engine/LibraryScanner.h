#pragma once
// The scan of the player's folders on a thread of its own, so that the window that asked for it
// goes on answering. The SHA-1 cache is read from its file before the first scan and written
// back after any scan that changed it. A new scan cancels the one that runs.
#include "engine/RomFolderScan.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace brixo {

class LibraryScanner {
public:
    // Both are called on the scan's thread; `finished` only for a scan that was not cancelled,
    // with the ROMs found, in path order.
    using Progress = std::function<void(const ScanProgress&)>;
    using Finished = std::function<void(std::vector<ScannedRom>)>;

    // `cacheFile`: where the SHA-1s are kept between runs (its folder is made when needed);
    // empty: nowhere.
    LibraryScanner(std::string cacheFile, Progress progress, Finished finished);
    ~LibraryScanner(); // cancels the scan and waits for it
    LibraryScanner(const LibraryScanner&) = delete;
    LibraryScanner& operator=(const LibraryScanner&) = delete;

    // Cancels a scan that runs, waits for it, and starts one of `folders`.
    void scan(std::vector<std::string> folders);
    // Cancels a scan that runs and waits for it.
    void cancel();
    // A scan runs now.
    bool scanning() const { return busy.load(); }

private:
    void run(const std::vector<std::string>& folders);

    const std::string cacheFile;
    const Progress progress;
    const Finished finished;
    // Used by one scan at a time: each starts after the one before was joined.
    RomHashCache cache;
    bool cacheLoaded = false;
    bool saveFailureTold = false;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> busy{false};
    std::thread thread;
};

} // namespace brixo
