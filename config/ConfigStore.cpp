#include "config/ConfigStore.h"

#include "config/SafeFile.h"

#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Whether wxFileConfig can take a line as it stands: blank, a comment, a group header or an
// entry with a name. Anything else it reports, and an entry without a name even stops it.
bool lineParses(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return true;
    line.remove_prefix(first);
    if (line[0] == ';' || line[0] == '#') return true;
    if (line[0] == '[') return line.find(']') != std::string_view::npos;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    return line.find_first_not_of(" \t") < equals;
}

// Tells once per file and reason that the settings could not be written.
void reportWriteFailure(const std::string& path, const std::string& reason)
{
    // Never destroyed: the store of the settings object is written once more as the process ends.
    static auto* reported = new std::set<std::string>;
    if (!reported->insert(path + '\n' + reason).second) return;
    std::printf("Brixo: cannot save the settings to '%s': %s\n", path.c_str(), reason.c_str());
    std::fflush(stdout);
}

// Drops the lines of the user's file that do not parse, keeping the damaged file beside it
// as Brixo.conf.damaged (only when there is no such backup yet: it holds the user's own
// bytes); returns whether there were any.
bool dropDamagedLines(const wxString& fileName)
{
    const std::string path(fileName.fn_str());
    std::string text, error;
    if (!readWholeFile(path, text, error)) return false;

    bool damaged = false;
    const std::string kept = keepParsableLines(text, damaged);
    if (!damaged) return false;
    if (!createFileOnce(path + ".damaged", text, error)) reportWriteFailure(path + ".damaged", error);
    if (!replaceFileAtomically(path, kept, error)) reportWriteFailure(path, error);
    return true;
}

// The user's file store. It remembers what this program changed, and a flush writes only
// those changes, onto the file as it is on disk at that moment: another program that shares
// the file keeps what it wrote meanwhile. The file is replaced whole (a new file renamed over
// the old one), never removed first.
class SharedFileConfig : public wxFileConfig {
public:
    explicit SharedFileConfig(const wxString& path)
        : wxFileConfig("Brixo", "Quellmarsh", path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE),
          fileName(path.fn_str())
    {
        DisableAutoSave(); // the base class would write the whole store in its own way
    }
    ~SharedFileConfig() override { SharedFileConfig::Flush(); }

    bool Flush(bool = false) override
    {
        if (changes.empty()) return true;
        std::string text, error;
        if (!readWholeFile(fileName, text, error) && !error.empty()) {
            reportWriteFailure(fileName, error);
            return false;
        }
        bool damaged = false;
        const std::string parsable = keepParsableLines(text, damaged);
        wxMemoryInputStream in(parsable.data(), parsable.size());
        wxFileConfig disk(in);
        for (const Change& change : changes) change.applyTo(disk);
        wxMemoryOutputStream out;
        if (!disk.Save(out)) return false;
        std::string merged(out.GetLength(), '\0');
        out.CopyTo(merged.data(), merged.size());
        if (!replaceFileAtomically(fileName, merged, error)) {
            reportWriteFailure(fileName, error);
            return false;
        }
        changes.clear();
        return true;
    }

    bool RenameEntry(const wxString& oldName, const wxString& newName) override
    {
        if (!wxFileConfig::RenameEntry(oldName, newName)) return false;
        record(Change::RenameEntry, oldName, newName);
        return true;
    }
    bool RenameGroup(const wxString& oldName, const wxString& newName) override
    {
        if (!wxFileConfig::RenameGroup(oldName, newName)) return false;
        record(Change::RenameGroup, oldName, newName);
        return true;
    }
    bool DeleteEntry(const wxString& key, bool groupIfEmptyAlso = true) override
    {
        record(groupIfEmptyAlso ? Change::DeleteEntryAndGroup : Change::DeleteEntry, key, wxEmptyString);
        return wxFileConfig::DeleteEntry(key, groupIfEmptyAlso);
    }
    bool DeleteGroup(const wxString& key) override
    {
        record(Change::DeleteGroup, key, wxEmptyString);
        return wxFileConfig::DeleteGroup(key);
    }
    bool DeleteAll() override
    {
        // Every top-level entry and group, one by one: the base class would remove the file.
        wxString name;
        long index = 0;
        std::vector<wxString> groups, entries;
        const wxString path = GetPath();
        SetPath("/");
        for (bool more = GetFirstGroup(name, index); more; more = GetNextGroup(name, index)) groups.push_back(name);
        for (bool more = GetFirstEntry(name, index); more; more = GetNextEntry(name, index)) entries.push_back(name);
        for (const wxString& group : groups) DeleteGroup("/" + group);
        for (const wxString& entry : entries) DeleteEntry("/" + entry, false);
        SetPath(path);
        return true;
    }

    // When this program last changed the store; the time point's epoch when it never did.
    std::chrono::steady_clock::time_point lastChange() const { return changedAt; }
    bool hasChanges() const { return !changes.empty(); }

protected:
    bool DoWriteString(const wxString& key, const wxString& value) override
    {
        // Longs and booleans come here too, as text. A value the store already holds is no change.
        wxString held;
        if (!wxFileConfig::DoReadString(key, &held) || held != value)
            record(Change::Write, key, value);
        return wxFileConfig::DoWriteString(key, value);
    }

private:
    struct Change {
        enum Kind { Write, DeleteEntry, DeleteEntryAndGroup, DeleteGroup, RenameEntry, RenameGroup } kind;
        wxString key; // from the root
        wxString value;
        void applyTo(wxFileConfig& store) const
        {
            switch (kind) {
            case Write: store.Write(key, value); break;
            case DeleteEntry: store.DeleteEntry(key, false); break;
            case DeleteEntryAndGroup: store.DeleteEntry(key, true); break;
            case DeleteGroup: store.DeleteGroup(key); break;
            case RenameEntry:
            case RenameGroup: {
                // Renames work inside one group: the old name's.
                const size_t slash = key.rfind('/');
                store.SetPath(key.substr(0, slash).empty() ? wxString("/") : key.substr(0, slash));
                if (kind == RenameEntry)
                    store.RenameEntry(key.substr(slash + 1), value);
                else
                    store.RenameGroup(key.substr(slash + 1), value);
                store.SetPath("/");
                break;
            }
            }
        }
    };

    void record(Change::Kind kind, const wxString& key, const wxString& value)
    {
        const wxString full = key.StartsWith("/") ? key : GetPath() + "/" + key;
        changes.push_back({kind, full, value});
        changedAt = std::chrono::steady_clock::now();
    }

    std::string fileName;
    std::vector<Change> changes;
    std::chrono::steady_clock::time_point changedAt{};
};

wxString configHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return wxString::FromUTF8(xdg); // only absolute paths count
    const char* home = std::getenv("HOME");
    wxString base = home && *home ? wxString::FromUTF8(home) : wxGetHomeDir();
    return base + "/.config";
}

wxString dataHome()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return wxString::FromUTF8(xdg);
    const char* home = std::getenv("HOME");
    wxString base = home && *home ? wxString::FromUTF8(home) : wxGetHomeDir();
    return base + "/.local/share";
}

} // namespace

wxString userDataFolder()
{
    return dataHome() + "/Brixo";
}

std::string keepParsableLines(const std::string& text, bool& damaged)
{
    // The lines before the first group header, then each group once: wxFileConfig cannot take a
    // group whose header comes twice (it asserts), so the entries under a repeated header join
    // the group where it first appeared.
    std::string root;
    std::vector<std::string> order;
    std::map<std::string, std::string> groups;
    std::string* current = &root;
    damaged = false;
    // The lines are looked at in place: a store's text has thousands of them.
    const std::string_view all(text);
    size_t pos = 0;
    while (pos < all.size()) {
        const size_t end = all.find('\n', pos);
        const std::string_view line = all.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? all.size() : end + 1;
        if (!lineParses(line)) {
            damaged = true;
            continue;
        }
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos && line[first] == '[') {
            const std::string name(line.substr(first + 1, line.find(']', first) - first - 1));
            auto found = groups.find(name);
            if (found != groups.end()) {
                damaged = true;
                current = &found->second;
                continue;
            }
            order.push_back(name);
            current = &groups[name];
        }
        current->append(line);
        current->push_back('\n');
    }
    for (const std::string& name : order)
        root += groups[name];
    return root;
}

wxString userConfigFileName()
{
    return configHome() + "/Brixo/Brixo.conf";
}

wxConfigBase* openConfigStore(bool* damaged)
{
    if (damaged) *damaged = false;
    wxLogNull quiet; // what the store cannot read is dealt with by its user, not shown

    const wxFileName file(userConfigFileName());
    if (!wxFileName::DirExists(file.GetPath()))
        wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    removeOrphanedTemporaryFiles(std::string(file.GetPath().fn_str()), "Brixo");
    if (dropDamagedLines(file.GetFullPath()) && damaged) *damaged = true;
    return new SharedFileConfig(file.GetFullPath());
}

bool flushSettledConfigStore(wxConfigBase* store, std::chrono::milliseconds settle)
{
    auto* shared = dynamic_cast<SharedFileConfig*>(store);
    if (!shared || !shared->hasChanges()) return false;
    if (std::chrono::steady_clock::now() - shared->lastChange() < settle) return false;
    return shared->Flush();
}

void closeConfigStore(wxConfigBase* store)
{
    if (!store) return;
    wxLogNull quiet; // a store of the user's file reports its own write failures
    store->Flush();
    delete store;
}
