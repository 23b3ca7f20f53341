/*
 * Builds the paths of a program's state and thumbnail files from data folder, image hash and slot;
 * without a folder each path is empty, which callers must test for.
 */
#include "engine/StateFiles.h"

#include <sys/stat.h>

namespace brixo {

std::string StateFiles::folder() const
{
    if (dataFolder.empty() || sha1.empty())
        return std::string();
    return dataFolder + "/states/" + sha1;
}

std::string StateFiles::slotName(int slot)
{
    if (slot == QuickSlot)
        return "quick";
    if (slot == ResumeSlot)
        return "resume";
    return "slot-" + std::to_string(slot);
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


bool isRegularFile(const std::string& path)
{
    // stat follows symbolic links, so a link to a regular file counts; a failed call gives false.
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace brixo
