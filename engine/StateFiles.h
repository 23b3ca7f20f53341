#pragma once
// Where the saved states of a program live: <data folder>/states/<SHA-1 of its image>/, with
// quick.state (the quick state) and slot-N.state (slots 1..10), each with a thumbnail of its
// screen beside it (quick.png, slot-N.png), and resume.state: where the program was when it was
// last closed.
#include "engine/Folders.h"
#include <cstdint>
#include <string>
#include <vector>

namespace brixo {

struct StateFiles {
    static constexpr int QuickSlot = 0;  // the quick state
    static constexpr int SlotCount = 10; // slots 1..SlotCount
    static constexpr int ResumeSlot = -1; // the state the program was closed in

    std::string dataFolder; // the user's data folder
    std::string sha1;       // of the open program's image; empty without one

    // Empty when either part is missing.
    std::string folder() const;
    std::string stateFile(int slot) const;
    std::string thumbnailFile(int slot) const;
    // "quick", "resume" or "slot-N".
    static std::string slotName(int slot);
};

// Whether `path` names an existing regular file.
bool isRegularFile(const std::string& path);

} // namespace brixo
