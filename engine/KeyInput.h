#pragma once
// What presses or releases a machine key: the key itself (0x0..0xF), or one of the open
// program's key roles (up, down, left, right, a, b), which its database entry maps to a key.
#include <string>

namespace brixo {

struct KeyInput {
    unsigned key = 0;
    std::string role; // empty: `key` itself

    static KeyInput machineKey(unsigned n) { return KeyInput{n, std::string()}; }
    static KeyInput keyRole(const std::string& name) { return KeyInput{0, name}; }
};

} // namespace brixo
