#pragma once
// The behaviours in which the interpreters of the CHIP-8 family differ, and the named sets of
// them (presets) that match the platforms users know.
#include <cstdint>
#include <string>
#include <vector>

// What FX55 and FX65 do to I after the transfer.
enum class LoadStoreIndex : uint8_t {
    Unchanged, // I stays
    AddX,      // I += X
    AddX1      // I += X + 1
};

struct Quirks {
    bool shiftVX = true;                                 // 8XY6/8XYE shift VX; off: VY shifted into VX
    LoadStoreIndex loadStore = LoadStoreIndex::Unchanged; // FX55/FX65
    bool vfReset = false;                                // 8XY1/8XY2/8XY3 clear VF
    bool wrapSprites = true;                             // sprites wrap at the screen edge; off: clipped
    bool jumpVX = false;                                 // BXNN jumps to XNN + VX; off: BNNN to NNN + V0
    bool displayWait = false;                            // DXYN waits for the next 60 Hz tick
    bool keyWaitRelease = false;                         // FX0A completes on release; off: on press
    bool indexOverflowFlag = true;                       // FX1E sets VF on overflow

    bool operator==(const Quirks& o) const
    {
        return shiftVX == o.shiftVX && loadStore == o.loadStore && vfReset == o.vfReset
            && wrapSprites == o.wrapSprites && jumpVX == o.jumpVX && displayWait == o.displayWait
            && keyWaitRelease == o.keyWaitRelease && indexOverflowFlag == o.indexOverflowFlag;
    }
    bool operator!=(const Quirks& o) const { return !(*this == o); }
};

struct QuirkPreset {
    const char* id;   // "brixo" or the program database's platform id
    const char* name; // as users know it
    Quirks quirks;
};

// The presets in menu order; the first is Brixo's own machine, the default.
const std::vector<QuirkPreset>& quirkPresets();
const QuirkPreset& defaultPreset();
// The preset whose programs run on the XO-Chip machine type (Chip8::startXoChip) rather than on
// the type their instructions choose.
bool runsAsXoChip(const QuirkPreset* preset);
// The preset of an id; database platforms with the quirks of a listed preset (hybridVIP, chip8x)
// give that preset. Null when there is none.
const QuirkPreset* findPreset(const std::string& id);

// Sets one quirk by the program database's quirk id (shift, memoryIncrementByX,
// memoryLeaveIUnchanged, wrap, jump, vblank, logic). False for an unknown id.
bool applyDatabaseQuirk(Quirks& quirks, const std::string& id, bool value);

// One line naming every quirk's setting, e.g. "shift=VX loadStore=I wrap=on ...".
std::string describeQuirks(const Quirks& quirks);

// What the user chose for a ROM: the program database's choice ("auto"), a preset, or a
// preset with some quirks changed. Stored as text: "auto", "<preset id>" or
// "<preset id>:<nine digits>" (see encode below).
struct CompatibilityChoice {
    bool automatic = true;
    const QuirkPreset* preset = nullptr; // when not automatic
    bool custom = false;                 // quirks differ from the preset's
    Quirks quirks;                       // when custom
};

std::string formatCompatibilityChoice(const CompatibilityChoice& choice);
// False for text that names no choice; `choice` is then automatic.
bool parseCompatibilityChoice(const std::string& text, CompatibilityChoice& choice);
