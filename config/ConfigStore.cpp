#include "config/ConfigStore.h"

#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdlib>
#include <utility>

namespace {

std::function<wxConfigBase*()>& storeFactory()
{
    static std::function<wxConfigBase*()> factory;
    return factory;
}

// Counts the warnings and errors logged while it is the active log target, and shows none.
class ProblemCounter : public wxLog {
public:
    ProblemCounter() : previous(wxLog::SetActiveTarget(this)) {}
    ~ProblemCounter() override { wxLog::SetActiveTarget(previous); }
    int count() const { return problems; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Warning) ++problems;
    }

private:
    wxLog* previous;
    int problems = 0;
};

wxString configHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return wxString::FromUTF8(xdg); // only absolute paths count
    const char* home = std::getenv("HOME");
    wxString base = home && *home ? wxString::FromUTF8(home) : wxGetHomeDir();
    return base + "/.config";
}

} // namespace

wxString userConfigFileName()
{
    return configHome() + "/Brixo/Brixo.conf";
}

wxConfigBase* openConfigStore(bool* damaged)
{
    ProblemCounter problems;
    wxConfigBase* store;
    if (storeFactory()) {
        store = storeFactory()();
    } else {
        const wxFileName file(userConfigFileName());
        if (!wxFileName::DirExists(file.GetPath()))
            wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        store = new wxFileConfig("Brixo", "Quellmarsh", file.GetFullPath(), wxEmptyString,
                                 wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
    }
    if (damaged) *damaged = problems.count() > 0;
    return store;
}

void setConfigStoreFactory(std::function<wxConfigBase*()> factory)
{
    storeFactory() = std::move(factory);
}

void closeConfigStore(wxConfigBase* store)
{
    if (!store) return;
    ProblemCounter quiet; // a store that cannot be written is not reported
    store->Flush();
    delete store;
}
