#pragma once
// Helpers of the assembler's tests: program bytes as hex, trailing zero bytes aside (Octo's
// assembler leaves them out of its files); the sources of a folder and the files beside them.
#include <algorithm>
#include <cstdint>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string programHex(const std::vector<uint8_t>& bytes)
{
    size_t size = bytes.size();
    while (size > 0 && bytes[size - 1] == 0)
        --size;
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = 0; i < size; ++i) {
        hex += digits[bytes[i] >> 4];
        hex += digits[bytes[i] & 15];
    }
    return hex;
}

// The names of the .8o sources in `dir`, without the extension, sorted.
inline std::vector<std::string> sourceNames(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            if (name.size() > 3 && name.compare(name.size() - 3, 3, ".8o") == 0)
                names.push_back(name.substr(0, name.size() - 3));
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline bool readFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}
