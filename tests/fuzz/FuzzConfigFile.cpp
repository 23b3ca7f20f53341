// libFuzzer target: any bytes as the user's configuration file on disk, taken through the file
// store as start-up and a save do: the store is opened (orphaned temporary files cleaned up,
// lines that do not parse dropped, the damaged file kept once as Brixo.conf.damaged, the
// repaired text put in place atomically), every entry is read, a few are changed, and closing
// the store merges the changes onto the file as it is on disk then (the input again, for half
// the inputs, as if another program had written it meanwhile) and replaces the file atomically.
// Checked on every input: the backup holds the input's own bytes, the repaired and the saved
// file parse without a dropped line, the changes read back, and no temporary file is left.
// How the settings object reads any text is brixo-fuzz-config's part, from memory.
//
// The files live on a memory file system (/dev/shm, else the temporary folder): the code under
// test still syncs each file and its folder, which on a disk costs more than all the rest.
#include "config/ConfigStore.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/debug.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace brixo;

namespace {

std::string folder, configFile, backupFile;
std::string tempRoot;

void removeTempRoot()
{
    if (!tempRoot.empty())
        wxFileName::Rmdir(tempRoot, wxPATH_RMDIR_RECURSIVE);
}

void writeFile(const std::string& path, const std::string& text)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), f) != text.size())
        std::abort();
    std::fclose(f);
}

// The file's bytes; false when there is none.
bool readFile(const std::string& path, std::string& text)
{
    text.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, n);
    std::fclose(f);
    return true;
}

void check(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "brixo-fuzz-config-file: %s\n", what);
    std::abort();
}

// Whether the text as a store would drop or move none of its lines.
bool parsesWhole(const std::string& text)
{
    bool damaged = false;
    keepParsableLines(text, damaged);
    return !damaged;
}

// The names in the folder other than the settings file and its backup: files a save left.
int strayFiles()
{
    DIR* dir = ::opendir(folder.c_str());
    check(dir != nullptr, "the settings folder is gone");
    int stray = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && name != "Brixo.conf" && name != "Brixo.conf.damaged")
            ++stray;
    }
    ::closedir(dir);
    return stray;
}

// Reads every entry of every group below the store's current path; returns the full name of
// the first entry found (empty when there is none).
wxString readEverything(wxConfigBase& store, unsigned& sum)
{
    wxString first, name, value;
    long index = 0;
    const wxString path = store.GetPath();
    for (bool more = store.GetFirstEntry(name, index); more; more = store.GetNextEntry(name, index)) {
        if (store.Read(name, &value))
            sum += unsigned(value.length());
        if (first.empty())
            first = path + "/" + name;
    }
    std::vector<wxString> groups;
    for (bool more = store.GetFirstGroup(name, index); more; more = store.GetNextGroup(name, index))
        groups.push_back(name);
    for (const wxString& group : groups) {
        store.SetPath(group);
        const wxString inside = readEverything(store, sum);
        if (first.empty())
            first = inside;
        store.SetPath(path);
    }
    return first;
}

// Removes the folders `base`/brixo-fuzz-config-<pid>-* of runs that ended without their clean-up
// (a crash ends a run at once).
void removeFoldersOfEndedRuns(const std::string& base)
{
    DIR* dir = ::opendir(base.c_str());
    if (!dir)
        return;
    std::vector<std::string> ended;
    const std::string prefix = "brixo-fuzz-config-";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (pid > 0 && *end == '-' && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            ended.push_back(base + "/" + name);
    }
    ::closedir(dir);
    for (const std::string& folder : ended)
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    struct stat info {};
    const bool memory = ::stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) && ::access("/dev/shm", W_OK) == 0;
    const std::string base = memory ? "/dev/shm" : "/tmp";
    removeFoldersOfEndedRuns(base);
    std::string pattern = base + "/brixo-fuzz-config-" + std::to_string(::getpid()) + "-XXXXXX";
    const char* home = mkdtemp(pattern.data());
    if (!home)
        std::abort();
    const std::string root = home;
    tempRoot = root;
    std::atexit(removeTempRoot);
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    if (!wxInitialize())
        std::abort();
    wxLog::EnableLogging(false); // the store's complaints about the file are expected here
    // wxFileConfig asserts on some texts (a group header repeated under another group, among
    // others) and goes on; the printed assertion with its call stack would cost more than the run.
    wxSetAssertHandler(nullptr);
    configFile = std::string(userConfigFileName().utf8_str());
    backupFile = configFile + ".damaged";
    folder = std::string(wxFileName(userConfigFileName()).GetPath().utf8_str());
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    ::unlink(backupFile.c_str()); // each input meets a folder without a backup
    writeFile(configFile, input);
    // A temporary file an interrupted save left: the next open removes it.
    writeFile(folder + "/BrixoA1b2C3", input);

    bool damaged = false;
    std::unique_ptr<wxConfigBase> store(openConfigStore(&damaged));
    std::string text, backup;
    check(damaged == !parsesWhole(input), "the store's damage report differs from the text's");
    check(readFile(backupFile, backup) == damaged, "a backup without damage, or damage without a backup");
    check(!damaged || backup == input, "the backup does not hold the damaged file's bytes");
    check(readFile(configFile, text), "the settings file is gone after the repair");
    check(damaged || text == input, "a file without damage was rewritten");
    check(!damaged || parsesWhole(text), "the repaired file still drops lines");
    check(strayFiles() == 0, "the orphaned temporary file is still there");

    unsigned sum = 0;
    const wxString first = readEverything(*store, sum);
    store->SetPath("/");
    if (!first.empty())
        store->DeleteEntry(first);
    store->Write("/Sound", sum % 2 == 0);
    store->Write("/Keys/General/3", "K");
    const bool removed = !first.empty() && !store->HasEntry(first);

    // Half the inputs find the damaged text on disk again when the changes are written.
    const bool rewritten = size > 0 && (data[0] & 1);
    if (rewritten)
        writeFile(configFile, input);
    closeConfigStore(store.release());

    check(readFile(configFile, text), "the settings file is gone after a save");
    check(parsesWhole(text), "the saved file drops lines when read");
    check(strayFiles() == 0, "a save left a temporary file");
    wxMemoryInputStream in(text.data(), text.size());
    wxFileConfig saved(in);
    bool sound = false;
    check(saved.Read("/Sound", &sound) && sound == (sum % 2 == 0), "a written setting does not read back");
    check(saved.Read("/Keys/General/3", wxEmptyString) == "K", "a written binding does not read back");
    check(!removed || !saved.HasEntry(first), "a removed entry is still there");
    return 0;
}
