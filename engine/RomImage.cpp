#include "engine/RomImage.h"

#include "core/Chip8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace brixo {

namespace {

std::string systemReason(int error)
{
    return std::string("it can't be read (") + std::strerror(error) + ")";
}

struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

RomImage refused(std::string problem)
{
    RomImage image;
    image.problem = std::move(problem);
    return image;
}

RomImage nothingIn()
{
    RomImage image = refused("it is empty");
    image.empty = true;
    return image;
}

} // namespace

RomImage readRomImage(const std::string& path)
{
    // O_NONBLOCK: opening a FIFO with no writer would wait for one for ever.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0)
        return refused(errno == EISDIR ? std::string("it is a folder") : systemReason(errno));
    struct stat status {};
    if (::fstat(file.fd, &status) != 0)
        return refused(systemReason(errno));
    if (S_ISDIR(status.st_mode))
        return refused("it is a folder");
    if (!S_ISREG(status.st_mode))
        return refused("it is not a regular file");
    if (status.st_size == 0)
        return nothingIn();
    const size_t limit = Chip8::MAX_IMAGE_SIZE;
    const auto tooLarge = [limit](unsigned long long size) {
        return "it is too large (" + std::to_string(size) + " bytes, at most " + std::to_string(limit) + ")";
    };
    if (static_cast<unsigned long long>(status.st_size) > limit)
        return refused(tooLarge(static_cast<unsigned long long>(status.st_size)));

    // The file may change while it is read: read what is there, never more than the limit allows.
    // One byte past the stated size shows whether the file grew; it grows up to one past the limit.
    RomImage image;
    image.bytes.resize(static_cast<size_t>(status.st_size) + 1);
    size_t got = 0;
    for (;;) {
        if (got == image.bytes.size()) {
            if (got > limit)
                break;
            image.bytes.resize(std::min(got * 2, limit + 1));
        }
        const ssize_t n = ::read(file.fd, image.bytes.data() + got, image.bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refused(systemReason(errno));
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    if (got > limit)
        return refused(tooLarge(got));
    if (got == 0)
        return nothingIn();
    image.bytes.resize(got);
    return image;
}

} // namespace brixo
