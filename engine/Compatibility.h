#pragma once
// Compatibility resolution: a program's SHA-1 gives its database entry, the entry and the
// user's choice give the preset and the quirks, the preset gives the machine type (XO-Chip or
// the type the program's instructions choose). The entry also brings the program's title, its
// key roles and its recommended speed.
#include "core/ProgramDatabase.h"
#include "core/Quirks.h"

#include <map>
#include <string>
#include <vector>

// The preset and quirks a choice gives a program with this entry (or none).
Compatibility effectiveCompatibility(const CompatibilityChoice& choice, const RomEntry* entry);

// The choices of the compatibility menu, from the compatibility in force now.
CompatibilityChoice automaticChoice();
CompatibilityChoice presetChoice(const QuirkPreset& preset);
// The preset in use with its quirks changed to `quirks` (the preset stays the base).
CompatibilityChoice quirksChoice(const Compatibility& now, const Quirks& quirks);

// The preset as the mode field and the HUD show it: empty for Brixo's own preset unchanged,
// otherwise its name, with "*" when its quirks were changed.
std::string presetLabel(const Compatibility& compatibility);

// Everything the engine decides about a program from its bytes.
struct RomCompatibility {
    std::string sha1;                       // of the image; empty for the logo program
    const RomEntry* entry = nullptr;        // its database entry, or null
    std::string title;                      // "Title by Authors" of a known program
    Compatibility compatibility;            // the preset and the quirks in force
    bool xoChip = false;                    // it runs on the XO-Chip machine type
    int speedStep = -1;                     // the step of its recommended speed, -1: none
    std::map<std::string, unsigned> keyRoles; // role (up, down, left, right, a, b) -> machine key
};

// An empty image (the logo program) has no entry; the choice is reported all the same.
RomCompatibility resolveCompatibility(const std::vector<char>& image, const ProgramDatabase& database,
                                      const CompatibilityChoice& choice);
// The same program under another choice: the entry, title, roles and speed stay.
void rechoose(RomCompatibility& rom, const CompatibilityChoice& choice);
