#pragma once
// Watches the source file a program was assembled from. The folder is watched, not the file:
// editors that save by writing a new file and renaming it over the old one replace the file
// watched. Changes that come in a burst (an editor writes in several steps) are reported once,
// when the file has been quiet for SettleMs.
#include <wx/event.h>
#include <wx/fswatcher.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

class wxEventLoop;

namespace brixo {

class SourceWatch : public wxEvtHandler {
public:
    static constexpr int SettleMs = 50;

    explicit SourceWatch(std::function<void()> changed);
    ~SourceWatch() override;
    SourceWatch(const SourceWatch&) = delete;
    SourceWatch& operator=(const SourceWatch&) = delete;

    // Watches the file at `path` from now on (and no other); false when its folder can't be watched.
    bool watch(const wxString& path);
    void stop();
    const wxString& watchedPath() const { return path; }

private:
    void onFileEvent(wxFileSystemWatcherEvent& event);

    std::function<void()> changed;
    std::unique_ptr<wxEventLoop> ownLoop; // see makeFileSystemWatcher
    std::unique_ptr<wxFileSystemWatcher> watcher;
    wxTimer settle;
    wxString path;
    wxString fileName;
};

} // namespace brixo
