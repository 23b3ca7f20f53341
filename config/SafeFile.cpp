/*
 * Reads and writes files so that other programs sharing them see either the old text or the new
 * one, whole. A write goes into a locked temporary file in the target's folder, is synced there,
 * and then takes the target's name by rename, or by link when an existing file must stay. The lock
 * is held until the name is settled, and the cleaner of leftover temporary files skips what it
 * finds locked. Failures of reads and writes come back as a reason text.
 */
#include "config/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

namespace brixo {

namespace {

constexpr size_t kLargestFile = 64u << 20;
constexpr int kTemporaryNameLength = 6; // mkstemp's XXXXXX

std::string reason(int error)
{
    return std::strerror(error);
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string prefixOf(const std::string& path)
{
    // "Brixo.conf" -> "Brixo": the name without its extension.
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // "Brixo.conf.damaged" gives "Brixo" too, since the name is cut at its first dot, so one
    // cleaning prefix covers the temporary files of both.
    return name.substr(0, name.find('.'));
}

bool writeAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A new temporary file in `folder`, locked for as long as it is open: the lock tells a
// cleaner that the file is being written. Its descriptor, or -1 with errno set.
int createTemporary(const std::string& folder, const std::string& prefix, std::string& name)
{
    // mkstemp writes the chosen name into its argument, so it needs a writable buffer with a
    // closing NUL. The file lies in the target's folder because rename and link work only within
    // one file system.
    std::vector<char> pattern(folder.begin(), folder.end());
    const std::string tail = "/" + prefix + "XXXXXX";
    pattern.insert(pattern.end(), tail.begin(), tail.end());
    pattern.push_back('\0');
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return -1;
    ::flock(fd, LOCK_EX);
    name = pattern.data();
    return fd;
}

// Writes, syncs and closes a temporary file; on failure it is removed and errno kept.
bool finishTemporary(int fd, const std::string& name, const std::string& text)
{
    // mkstemp creates the file for its owner alone, hence the mode change. On success the
    // descriptor stays open and with it the lock; the caller closes it once the file has its final
    // name.
    if (::fchmod(fd, 0644) == 0 && writeAll(fd, text) && ::fsync(fd) == 0) return true;
    // close and unlink may overwrite errno, which the caller turns into the reason.
    const int error = errno;
    ::close(fd);
    ::unlink(name.c_str());
    errno = error;
    return false;
}

// Makes the changed folder entry last through a crash. A failure is ignored, as the file already
// has its name by then.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool readWholeFile(const std::string& path, std::string& text, std::string& error)
{
    text.clear();
    error.clear();
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe; the check
    // below then turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file returns false with an empty error, which is how callers tell it from a
        // failed read.
        if (errno != ENOENT) error = reason(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
        ::close(fd);
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = reason(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > kLargestFile) {
            error = "it is too large";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

bool replaceFileAtomically(const std::string& path, const std::string& text, std::string& error)
{
    const std::string folder = folderOf(path);
    // A cleaner in another program may remove the new file before it is renamed: try again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::string name;
        const int fd = createTemporary(folder, prefixOf(path), name);
        if (fd < 0 || !finishTemporary(fd, name, text)) {
            error = reason(errno);
            return false;
        }
        const bool renamed = ::rename(name.c_str(), path.c_str()) == 0;
        const int renameError = errno;
        ::close(fd);
        if (renamed) {
            syncFolder(folder);
            return true;
        }
        ::unlink(name.c_str());
        if (renameError != ENOENT) {
            error = reason(renameError);
            return false;
        }
    }
    error = reason(ENOENT);
    return false;
}

bool createFileOnce(const std::string& path, const std::string& text, std::string& error)
{
    struct stat info {};
    // True means that something has this name, not that text was written; lstat makes a dangling
    // symbolic link count too.
    if (::lstat(path.c_str(), &info) == 0) return true;
    std::string name;
    const int fd = createTemporary(folderOf(path), prefixOf(path), name);
    if (fd < 0 || !finishTemporary(fd, name, text)) {
        error = reason(errno);
        return false;
    }
    // link() never replaces an existing file: a backup made meanwhile is kept.
    const bool linked = ::link(name.c_str(), path.c_str()) == 0 || errno == EEXIST;
    const int linkError = errno;
    ::unlink(name.c_str());
    ::close(fd);
    if (!linked) error = reason(linkError);
    if (linked) syncFolder(folderOf(path));
    return linked;
}

void removeOrphanedTemporaryFiles(const std::string& folder, const std::string& prefix)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> orphans;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // With prefix "Brixo" a name must have 5 + 6 = 11 characters: "Brixoa1B2c3" goes on to the
        // next test, "Brixo.conf" with 10 does not.
        if (name.size() != prefix.size() + kTemporaryNameLength || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        bool temporary = true;
        for (size_t i = prefix.size(); i < name.size(); ++i)
            temporary = temporary && std::isalnum(static_cast<unsigned char>(name[i]));
        if (temporary) orphans.push_back(folder + "/" + name);
    }
    ::closedir(dir);
    for (const std::string& path : orphans) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        // A file that a running save holds locked is left to it.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

} // namespace brixo
