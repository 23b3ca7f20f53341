/*
 * Creates a folder and its missing parents, then confirms the path is a directory; failure returns
 * false with a message.
 */
#include "engine/Folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace brixo {

bool makeFolders(const std::string& folder, std::string& error)
{
    // Every level from the top down.
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        // "/a/b" gives "/a", then "/a/b": at npos substr takes the whole path.
        const std::string part = folder.substr(0, end);
        if (!part.empty() && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
            error = "cannot create the folder '" + part + "' (" + std::strerror(errno) + ")";
            return false;
        }
        if (end == std::string::npos)
            break;
    }
    // mkdir also reports EEXIST for a plain file, so the type is checked here; an empty path fails
    // here too.
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        error = "cannot create the folder '" + folder + "' (" + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        error = "cannot create the folder '" + folder + "' (a file of that name is in the way)";
        return false;
    }
    return true;
}

} // namespace brixo
