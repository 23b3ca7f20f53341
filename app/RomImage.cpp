/*
 * Loads a whole program file into memory or says in the user's language why it can't be run. The
 * checks go from folder to opening, size and reading; the first that fails fills `problem` and
 * returns with `bytes` empty.
 */
#include "app/RomImage.h"

#include "core/Chip8.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

wxString systemReason(int error)
{
    return wxString::Format(_("it can't be read (%s)"), wxString(std::strerror(error), wxConvLibc));
}

} // namespace

RomImage readRomImage(const wxString& path)
{
    RomImage image;
    // Tested first because on Linux fopen() can open a folder for reading, and the error would
    // only come later and be less clear.
    if (wxFileName::DirExists(path)) {
        image.problem = _("it is a folder");
        return image;
    }

    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.fn_str(), "rb"));
    if (!file) {
        image.problem = systemReason(errno);
        return image;
    }
    long size = -1;
    if (std::fseek(file.get(), 0, SEEK_END) == 0)
        size = std::ftell(file.get());
    if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
        image.problem = systemReason(errno);
        return image;
    }
    if (size == 0) {
        image.problem = _("it is empty");
        return image;
    }
    if (static_cast<unsigned long>(size) > Chip8::MAX_IMAGE_SIZE) {
        image.problem = wxString::Format(_("it is too large (%ld bytes, at most %u)"), size,
                                         static_cast<unsigned>(Chip8::MAX_IMAGE_SIZE));
        return image;
    }

    image.bytes.resize(static_cast<size_t>(size));
    // Cleared so that a value found after a short read comes from that read. A file that shrank
    // since it was measured ends early without an error, hence the second text.
    errno = 0;
    if (std::fread(image.bytes.data(), 1, image.bytes.size(), file.get()) != image.bytes.size()) {
        image.bytes.clear();
        image.problem = errno != 0 ? systemReason(errno) : wxString(_("it can't be read whole"));
    }
    return image;
}
