#pragma once
// Reading a program image from disk before the running program is given up for it.
#include <string>
#include <vector>

namespace brixo {

struct RomImage {
    std::vector<char> bytes;
    std::string problem; // empty when `bytes` holds the whole file; otherwise why it can't be run
    bool empty = false;  // the problem is that the file holds nothing
};

// Reads the file at `path` (its bytes as the file system names it). Only a regular file is read:
// a folder, a FIFO, a device, a file that can't be opened or read, an empty file and one larger
// than the machine accepts give no bytes and a problem for the user. The open never blocks and
// at most one byte more than the largest image is read, whatever the file claims its size is.
RomImage readRomImage(const std::string& path);

} // namespace brixo
