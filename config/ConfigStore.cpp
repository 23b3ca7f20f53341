#include "config/ConfigStore.h"

#include "config/SafeFile.h"

#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brixo {

namespace {

// A store line read as wxFileConfig reads it: blank lines and comments, group headers (the
// group's path, its names unescaped and resolved as the store does) and entries (the name
// unescaped, up to the first '=' that no backslash escapes, trailing blanks dropped). The
// store tells names apart without regard to case, so the names are kept in lower case.
struct StoreLine {
    enum Kind { Other, Group, Entry, Unparsable } kind = Other;
    std::string name;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Where `stop` first comes in `text` from `from` on, unescaped; npos when it never does.
size_t findUnescaped(std::string_view text, size_t from, char stop)
{
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\\') ++i;
        else if (text[i] == stop) return i;
    }
    return std::string_view::npos;
}

// The name in lower case, its backslash escapes resolved.
std::string unescaped(std::string_view text)
{
    std::string name;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && ++i == text.size()) break;
        const char c = text[i];
        name.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    }
    return name;
}

// The group's path as the store resolves it: empty names dropped, ".." going up a level, and
// "." ignored without ending the name, so that "./a" names the group ".a".
std::string groupPath(const std::string& name)
{
    std::vector<std::string> parts;
    std::string current;
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/') {
            current.push_back(name[i]);
            continue;
        }
        if (current == ".") continue;
        if (current == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!current.empty()) {
            parts.push_back(current);
        }
        current.clear();
    }
    std::string path;
    for (const std::string& part : parts) path += "/" + part;
    return path;
}

// Anything but blank lines, comments, group headers and entries with a name wxFileConfig
// reports, and an entry without a name even stops it. A line holding a NUL byte is cut there
// as it is read, and would be written back as a line without its value; one that starts with
// the bytes FE or FF (never UTF-8) would, as the first line, make the store read the whole
// text as UTF-16.
StoreLine readStoreLine(std::string_view line)
{
    StoreLine read;
    const auto lead = line.empty() ? 0u : static_cast<unsigned char>(line[0]);
    if (line.find('\0') != std::string_view::npos || lead == 0xFE || lead == 0xFF) {
        read.kind = StoreLine::Unparsable;
        return read;
    }
    size_t first = 0;
    while (first < line.size() && isBlank(line[first])) ++first;
    if (first == line.size() || line[first] == ';' || line[first] == '#') return read;
    if (line[first] == '[') {
        const size_t close = findUnescaped(line, first + 1, ']');
        if (close == std::string_view::npos) {
            read.kind = StoreLine::Unparsable;
            return read;
        }
        read.kind = StoreLine::Group;
        read.name = groupPath(unescaped(line.substr(first + 1, close - first - 1)));
        return read;
    }
    const size_t equals = findUnescaped(line, first, '=');
    size_t nameEnd = std::min(equals, line.size());
    while (nameEnd > first && isBlank(line[nameEnd - 1])) --nameEnd;
    read.name = unescaped(line.substr(first, nameEnd - first));
    // A name that starts with '!' is read as the rest of it, and as a value that no write
    // changes: the setting would keep it for ever.
    const bool named = !read.name.empty() && read.name[0] != '!';
    read.kind = equals == std::string_view::npos || !named ? StoreLine::Unparsable : StoreLine::Entry;
    return read;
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

// Calls `take` with every entry of a store under `group` (its full name and its value as
// stored), in the order of their names, group by group.
template <typename Take>
void visitEntries(wxFileConfig& store, const wxString& group, Take& take)
{
    store.SetPath(group.empty() ? wxString("/") : group);
    wxString name, value;
    long index = 0;
    for (bool more = store.GetFirstEntry(name, index); more; more = store.GetNextEntry(name, index))
        if (store.Read(name, &value)) take(group + "/" + name, value);
    std::vector<wxString> groups;
    for (bool more = store.GetFirstGroup(name, index); more; more = store.GetNextGroup(name, index))
        groups.push_back(group + "/" + name);
    for (const wxString& inner : groups) visitEntries(store, inner, take);
}

// Calls `take` with every entry of the store; its path and how it reads values are left as they were.
template <typename Take>
void forEachEntry(wxFileConfig& store, Take take)
{
    const bool expanding = store.IsExpandingEnvVars();
    const wxString path = store.GetPath();
    store.SetExpandEnvVars(false); // the values as stored, "$HOME" and all
    visitEntries(store, wxEmptyString, take);
    store.SetExpandEnvVars(expanding);
    store.SetPath(path);
}

// The store's entries as one text. A store lists the entries and groups of a group in the order
// of their names, so stores with the same entries give the same text.
wxString entriesText(wxFileConfig& store)
{
    wxString text;
    forEachEntry(store, [&text](const wxString& name, const wxString& value) {
        text << name << '\0' << value << '\0';
    });
    return text;
}

bool savedText(wxFileConfig& store, std::string& text)
{
    wxMemoryOutputStream out;
    if (!store.Save(out)) return false;
    text.assign(out.GetLength(), '\0');
    out.CopyTo(text.data(), text.size());
    return true;
}

bool readsBackAs(const std::string& text, wxFileConfig& store)
{
    wxMemoryInputStream in(text.data(), text.size());
    wxFileConfig read(in);
    return entriesText(read) == entriesText(store);
}

// A store holding the entries of `store` alone, each written once into an empty store.
std::unique_ptr<wxFileConfig> freshCopy(wxFileConfig& store)
{
    wxMemoryInputStream empty("", 0);
    auto copy = std::make_unique<wxFileConfig>(empty);
    forEachEntry(store, [&copy](const wxString& name, const wxString& value) { copy->Write(name, value); });
    return copy;
}

// Drops the lines of the user's file that do not parse, keeping the damaged file beside it
// as Brixo.conf.damaged (only when there is no such backup yet: it holds the user's own
// bytes); returns whether there were any. `left` is the text the file holds then, when it
// parses whole (none when it could not be read or repaired).
bool dropDamagedLines(const wxString& fileName, std::optional<std::string>& left)
{
    left.reset();
    const std::string path(fileName.fn_str());
    std::string text, error;
    if (!readWholeFile(path, text, error)) {
        if (error.empty()) left.emplace(); // no file yet
        return false;
    }

    bool damaged = false;
    std::string kept = keepParsableLines(text, damaged);
    if (!damaged) {
        left = std::move(text);
        return false;
    }
    if (!createFileOnce(path + ".damaged", text, error)) reportWriteFailure(path + ".damaged", error);
    if (replaceFileAtomically(path, kept, error))
        left = std::move(kept);
    else
        reportWriteFailure(path, error);
    return true;
}

// The user's file store. It remembers what this program changed, and a flush writes only
// those changes, onto the file as it is on disk at that moment: another program that shares
// the file keeps what it wrote meanwhile. The file is replaced whole (a new file renamed over
// the old one), never removed first.
class SharedFileConfig : public wxFileConfig {
public:
    // `expected` is the text the file should hold as the store reads it: the file as it was
    // found, or as its repair left it.
    SharedFileConfig(const wxString& path, const std::optional<std::string>& expected)
        : wxFileConfig("Brixo", "Quellmarsh", path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE),
          fileName(path.fn_str())
    {
        DisableAutoSave(); // the base class would write the whole store in its own way
        // The store's own lines are the file's only when it read the expected text (no other
        // program wrote it meanwhile) and no system-wide file added entries of its own.
        std::string text, error;
        if (expected && !wxFileName::FileExists(GetGlobalFileName("Brixo")) &&
            (readWholeFile(fileName, text, error) || error.empty()) && text == *expected)
            linesOnDisk = std::move(text);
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
        // The changes go onto the file as it is now. While it holds the text that the store's
        // own lines were read from or last written as, those lines with the changes made are
        // that already.
        const bool unchanged = linesOnDisk && *linesOnDisk == text;
        std::unique_ptr<wxFileConfig> read;
        if (!unchanged) {
            bool damaged = false;
            const std::string parsable = keepParsableLines(text, damaged);
            wxMemoryInputStream in(parsable.data(), parsable.size());
            read = std::make_unique<wxFileConfig>(in);
            for (const Change& change : changes) change.applyTo(*read);
        }
        wxFileConfig& disk = unchanged ? *this : *read;
        std::string merged;
        if (!savedText(disk, merged)) return false;
        // wxFileConfig keeps the file's own lines and places new ones among them; once the last
        // entry before the first group header is removed, it puts new groups above the entries
        // that remain there, which then read as the group's. What would not read back as the
        // store holds it is written afresh instead.
        const bool readsBack = readsBackAs(merged, disk);
        if (!readsBack && !savedText(*freshCopy(disk), merged)) return false;
        if (!replaceFileAtomically(fileName, merged, error)) {
            reportWriteFailure(fileName, error);
            return false;
        }
        changes.clear();
        if (unchanged && readsBack)
            linesOnDisk = std::move(merged);
        else
            linesOnDisk.reset();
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
    // The text whose lines the store holds, with this program's changes since made, when it is
    // known to be the file's; else none.
    std::optional<std::string> linesOnDisk;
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
    // the group where it first appeared. An entry that comes twice in a group is kept where it
    // last appeared, as the store reads its value from there: a write or a removal through the
    // store changes only one of its lines, and the other would come back on the next read.
    struct Group {
        std::vector<std::string_view> lines;
        std::vector<std::pair<std::string, size_t>> entries; // name, line
    };
    std::vector<std::string> order{""}; // "" is the root
    std::map<std::string, Group> groups;
    Group* current = &groups[""];
    damaged = false;
    // The lines are looked at in place: a store's text has thousands of them. As in the store,
    // a line ends in "\n", "\r\n" or a lone "\r".
    const std::string_view all(text);
    size_t pos = 0;
    while (pos < all.size()) {
        const size_t end = std::min(all.find_first_of("\r\n", pos), all.size());
        const std::string_view line = all.substr(pos, end - pos);
        pos = end + (all.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        StoreLine read = readStoreLine(line);
        if (read.kind == StoreLine::Unparsable) {
            damaged = true;
            continue;
        }
        if (read.kind == StoreLine::Group) {
            auto found = groups.find(read.name);
            if (found != groups.end()) {
                damaged = true;
                current = &found->second;
                continue;
            }
            order.push_back(read.name);
            current = &groups[read.name];
        } else if (read.kind == StoreLine::Entry) {
            current->entries.emplace_back(std::move(read.name), current->lines.size());
        }
        current->lines.push_back(line);
    }
    std::string kept;
    kept.reserve(text.size() + 1);
    std::vector<bool> replaced; // the lines of entries that came again
    for (const std::string& name : order) {
        Group& group = groups[name];
        // By name, and by line within a name: all but the last line of a name came again.
        std::sort(group.entries.begin(), group.entries.end());
        replaced.assign(group.lines.size(), false);
        for (size_t n = 1; n < group.entries.size(); ++n) {
            if (group.entries[n].first != group.entries[n - 1].first) continue;
            replaced[group.entries[n - 1].second] = true;
            damaged = true;
        }
        for (size_t n = 0; n < group.lines.size(); ++n) {
            if (replaced[n]) continue;
            kept.append(group.lines[n]);
            kept.push_back('\n');
        }
    }
    return kept;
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
    std::optional<std::string> text;
    if (dropDamagedLines(file.GetFullPath(), text) && damaged) *damaged = true;
    return new SharedFileConfig(file.GetFullPath(), text);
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

} // namespace brixo
