#pragma once
// Watches folders and everything below them. A burst of changes (a copy of many files, an
// unpacked archive) is reported once, when the folders have been quiet for SettleMs.
#include <wx/event.h>
#include <wx/fswatcher.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxEventLoop;

namespace brixo {

// A file system watcher for `owner`. The watcher hooks into the event loop running when it is
// made; made outside of one (before the application's loop runs), it hooks into `ownLoop`,
// made here when needed and kept by the caller for as long as the watcher.
std::unique_ptr<wxFileSystemWatcher> makeFileSystemWatcher(wxEvtHandler* owner, std::unique_ptr<wxEventLoop>& ownLoop);

class FolderWatch : public wxEvtHandler {
public:
    static constexpr int SettleMs = 200;

    explicit FolderWatch(std::function<void()> changed);
    ~FolderWatch() override;
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches these folders from now on (and no others), with the folders in them as they are
    // now; a folder that can't be watched is passed over. The number of folders watched.
    size_t watch(const std::vector<std::string>& folders);
    void stop();

private:
    std::function<void()> changed;
    std::unique_ptr<wxEventLoop> ownLoop;
    std::unique_ptr<wxFileSystemWatcher> watcher;
    wxTimer settle;
};

} // namespace brixo
