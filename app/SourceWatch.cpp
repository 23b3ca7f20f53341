/*
 * Turns the events of a folder into one call of `changed` for each burst that concerns one file.
 * onFileEvent() picks out that file's events and starts the `settle` timer, which makes the call
 * when it runs out. An empty `path` means that nothing is watched, and both handlers check it.
 */
#include "app/SourceWatch.h"

#include "app/FolderWatch.h"

#include <wx/evtloop.h>
#include <wx/filename.h>

namespace brixo {

SourceWatch::SourceWatch(std::function<void()> changed) : changed(std::move(changed)), settle(this)
{
    Bind(wxEVT_FSWATCHER, &SourceWatch::onFileEvent, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (!path.empty() && this->changed)
            this->changed();
    }, settle.GetId());
}

SourceWatch::~SourceWatch()
{
    settle.Stop();
    watcher.reset();
}

bool SourceWatch::watch(const wxString& file)
{
    stop();
    wxFileName name(file);
    name.MakeAbsolute();
    if (!watcher)
        watcher = makeFileSystemWatcher(this, ownLoop);
    const wxFileName folder = wxFileName::DirName(name.GetPath());
    if (!watcher->Add(folder, wxFSW_EVENT_CREATE | wxFSW_EVENT_MODIFY | wxFSW_EVENT_RENAME))
        return false;
    // Set only once the folder is watched, so after a failure the object watches nothing.
    path = name.GetFullPath();
    fileName = name.GetFullName();
    return true;
}

void SourceWatch::stop()
{
    settle.Stop();
    if (watcher)
        watcher->RemoveAll();
    path.clear();
    fileName.clear();
}

void SourceWatch::onFileEvent(wxFileSystemWatcherEvent& event)
{
    if (path.empty())
        return;
    const int kind = event.GetChangeType();
    const bool ours = event.GetPath().GetFullName() == fileName ||
                      (kind == wxFSW_EVENT_RENAME && event.GetNewPath().GetFullName() == fileName);
    // Starting a running timer begins its wait again: events at 0, 20 and 40 ms give one call, at
    // about 90 ms.
    if (ours && (kind & (wxFSW_EVENT_CREATE | wxFSW_EVENT_MODIFY | wxFSW_EVENT_RENAME)))
        settle.StartOnce(SettleMs);
}

} // namespace brixo
