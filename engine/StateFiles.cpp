#include "engine/StateFiles.h"

#include <sys/stat.h>

std::string StateFiles::folder() const
{
    if (dataFolder.empty() || sha1.empty())
        return std::string();
    return dataFolder + "/states/" + sha1;
}

std::string StateFiles::slotName(int slot)
{
    return slot == QuickSlot ? std::string("quick") : "slot-" + std::to_string(slot);
}

std::string StateFiles::stateFile(int slot) const
{
    const std::string f = folder();
    return f.empty() ? f : f + "/" + slotName(slot) + ".state";
}

std::string StateFiles::thumbnailFile(int slot) const
{
    const std::string f = folder();
    return f.empty() ? f : f + "/" + slotName(slot) + ".png";
}

namespace {
bool isFolder(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
} // namespace

bool makeFolders(const std::string& folder, std::string& error)
{
    // Every level from the top down; one that exists already is fine.
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (!part.empty() && !isFolder(part) && ::mkdir(part.c_str(), 0777) != 0 && !isFolder(part)) {
            error = "cannot create the folder '" + folder + "'";
            return false;
        }
        if (end == std::string::npos)
            return true;
    }
}

bool isRegularFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
