/*
 * Chooses where a picture goes without creating anything. picturesFolder tries the environment,
 * then the user-dirs.dirs file, then a default under HOME; newPictureFile builds a file name from
 * program and time and counts up until it is free.
 */
#include "engine/PictureFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace brixo {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// XDG_PICTURES_DIR="$HOME/Pictures" of user-dirs.dirs: a quoted path, absolute or under $HOME.
std::string userDirsEntry(const std::string& file, const std::string& home)
{
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        const size_t start = line.find_first_not_of(" \t");
        // The key must be the first thing after the blanks, so a line commented out with # does
        // not match.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        value = value.substr(1, value.size() - 2);
        // With a home of /home/u, "$HOME/Pictures" becomes /home/u/Pictures.
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        // An entry that names the home folder itself is passed over, and picturesFolder falls back
        // to its default.
        if (!value.empty() && value.front() == '/' && value != home && value != home + "/")
            return value;
    }
    return {};
}

// lstat does not follow links, so a symbolic link whose target is gone still counts as a taken
// name.
bool exists(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

} // namespace

std::string picturesFolder()
{
    const std::string direct = environment("XDG_PICTURES_DIR");
    if (!direct.empty() && direct.front() == '/')
        return direct;
    const std::string home = environment("HOME");
    std::string config = environment("XDG_CONFIG_HOME");
    // A relative path counts as unset.
    if (config.empty() || config.front() != '/')
        config = home.empty() ? std::string() : home + "/.config";
    if (!config.empty()) {
        const std::string listed = userDirsEntry(config + "/user-dirs.dirs", home);
        if (!listed.empty())
            return listed;
    }
    return home.empty() ? std::string() : home + "/Pictures";
}

std::string newPictureFile(const std::string& pictures, const std::string& program, std::time_t when,
                           const std::string& extension)
{
    std::string name = program.substr(program.find_last_of('/') == std::string::npos ? 0 : program.find_last_of('/') + 1);
    const size_t dot = name.find_last_of('.');
    // A leading dot is no extension: ".ch8" stays whole, while "game.v2.ch8" becomes "game.v2".
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\')
            c = '_';
    if (name.empty() || name == "." || name == "..")
        name = "brixo";
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "-%Y-%m-%d-%H%M%S", &local);
    const std::string base = pictures + "/Brixo/" + name + stamp;
    std::string path = base + extension;
    // The name is not reserved: until the file exists, another call in the same second returns the
    // same path.
    for (int n = 2; exists(path); ++n)
        path = base + "-" + std::to_string(n) + extension;
    return path;
}

} // namespace brixo
