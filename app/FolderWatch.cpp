/*
 * Reports changes in a set of folder trees through one callback. File system events don't call it
 * directly: each relevant one restarts the one-shot timer settle, and the callback runs when that
 * expires. The watcher is made at the first watch() and reused by later calls.
 */
#include "app/FolderWatch.h"

#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace brixo {

std::unique_ptr<wxFileSystemWatcher> makeFileSystemWatcher(wxEvtHandler* owner, std::unique_ptr<wxEventLoop>& ownLoop)
{
    std::unique_ptr<wxFileSystemWatcher> watcher;
    if (wxEventLoopBase::GetActive() == nullptr) {
        if (!ownLoop)
            ownLoop = std::make_unique<wxEventLoop>();
        // The watcher's constructor looks for the active loop, so ownLoop is made active just for
        // this block.
        wxEventLoopActivator active(ownLoop.get());
        watcher = std::make_unique<wxFileSystemWatcher>();
    } else {
        watcher = std::make_unique<wxFileSystemWatcher>();
    }
    watcher->SetOwner(owner);
    return watcher;
}

FolderWatch::FolderWatch(std::function<void()> changed) : changed(std::move(changed)), settle(this)
{
    Bind(wxEVT_FSWATCHER, [this](wxFileSystemWatcherEvent& event) {
        // Events at 0, 150 and 300 ms give one report, at about 500 ms.
        if (event.GetChangeType() & (wxFSW_EVENT_CREATE | wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME | wxFSW_EVENT_MODIFY))
            settle.StartOnce(SettleMs);
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (this->changed)
            this->changed();
    }, settle.GetId());
}

FolderWatch::~FolderWatch()
{
    settle.Stop();
    // The watcher goes while settle and ownLoop still exist, since its events start the one and it
    // may be hooked into the other.
    watcher.reset();
}

size_t FolderWatch::watch(const std::vector<std::string>& folders)
{
    if (!watcher)
        watcher = makeFileSystemWatcher(this, ownLoop);
    // Failures (a folder gone, the system's limit of watches) are the caller's to word: the
    // toolkit would show each in a box of its own.
    wxLogNull quiet;
    watcher->RemoveAll();
    size_t watched = 0;
    for (const std::string& folder : folders) {
        // DirName takes the whole path as a folder; otherwise its last part would be read as a
        // file name.
        const wxFileName name = wxFileName::DirName(wxString::FromUTF8(folder));
        if (name.DirExists() &&
            watcher->AddTree(name, wxFSW_EVENT_CREATE | wxFSW_EVENT_DELETE | wxFSW_EVENT_RENAME | wxFSW_EVENT_MODIFY))
            ++watched;
    }
    return watched;
}

void FolderWatch::stop()
{
    // Drops a report still waiting; the watcher itself stays for the next watch().
    settle.Stop();
    if (watcher) {
        wxLogNull quiet;
        watcher->RemoveAll();
    }
}

} // namespace brixo
