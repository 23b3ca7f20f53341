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

namespace brixo {

struct FontStyle;
struct LibraryProgram;
class ProgramLibrary;

// Where the automatic compatibility of a program comes from, in the order they are asked: the
// settings its author ran it with, the program database (the ROM's own quirks, else its first
// platform), a guess from its instructions, Brixo's own preset.
enum class SettingsSource { Author, Database, Guess, Default };
const char* settingsSourceName(SettingsSource source); // author, database, guess, default

// The author's Octo quirk flags one by one on the preset of the program's platform; an absent
// flag is Octo's default, false.
Compatibility authorCompatibility(const LibraryProgram& program);

// The preset and quirks a choice gives a program whose automatic compatibility is `automatic`.
Compatibility effectiveCompatibility(const CompatibilityChoice& choice, const Compatibility& automatic);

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
    const LibraryProgram* program = nullptr; // its place in the built-in archive, or null
    Compatibility automatic;                // what the first source that knows it gives
    SettingsSource source = SettingsSource::Default; // ... and which source that is
    bool chosenAutomatic = true;            // the compatibility in force is the automatic one
    std::string title;                      // "Title by Authors" of a known program
    Compatibility compatibility;            // the preset and the quirks in force
    bool xoChip = false;                    // it runs on the XO-Chip machine type
    unsigned tickrate = 0;                  // its own speed in instructions per frame, 0: none
    const FontStyle* fontStyle = nullptr;   // the font its author chose, null: Brixo's
    std::map<std::string, unsigned> keyRoles; // role (up, down, left, right, a, b) -> machine key
};

// The preset as the mode field and the HUD show it for this program: presetLabel, with
// "(guessed)" while a guess from the instructions is in force.
std::string modeLabel(const RomCompatibility& rom);

// An empty image (the logo program) has no entry; the choice is reported all the same.
RomCompatibility resolveCompatibility(const std::vector<char>& image, const ProgramDatabase& database,
                                      const ProgramLibrary& library, const CompatibilityChoice& choice);
// The same program under another choice: the entry, title, roles and speed stay.
void rechoose(RomCompatibility& rom, const CompatibilityChoice& choice);

} // namespace brixo
