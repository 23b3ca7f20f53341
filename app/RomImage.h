#pragma once
// Reading a program image from disk before the running program is given up for it.
#include <wx/string.h>

#include <vector>

struct RomImage {
    std::vector<char> bytes;
    wxString problem; // empty when `bytes` holds the whole file; otherwise why it can't be run
};

// Reads the file at `path`; a folder, a file that can't be opened or read, an empty file and
// one larger than the machine accepts give no bytes and a problem for the user.
RomImage readRomImage(const wxString& path);
