#include "config/ConfigStore.h"

#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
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

// Drops the lines of the user's file that do not parse, keeping the damaged file beside it
// as Brixo.conf.damaged; returns whether there were any.
bool dropDamagedLines(const wxString& fileName)
{
    const std::string path(fileName.fn_str());
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    in.close();
    const std::string text = all.str();

    bool damaged = false;
    const std::string kept = keepParsableLines(text, damaged);
    if (!damaged) return false;
    std::ofstream(path + ".damaged", std::ios::binary | std::ios::trunc) << text;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << kept;
    return true;
}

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
    if (dropDamagedLines(file.GetFullPath()) && damaged) *damaged = true;
    return new wxFileConfig("Brixo", "Quellmarsh", file.GetFullPath(), wxEmptyString,
                            wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
}

void closeConfigStore(wxConfigBase* store)
{
    if (!store) return;
    wxLogNull quiet; // a store that cannot be written is not reported
    store->Flush();
    delete store;
}
