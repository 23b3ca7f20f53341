#pragma once
// The behaviours in which the interpreters of the CHIP-8 family differ, and the named sets of
// them (presets) that match the platforms users know. Every quirk is described once, in
// quirkDescriptors(): the menu, the program database's quirk names, the one-line description,
// the stored text and the saved states all read that table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brixo {

// What FX55 and FX65 do to I after the transfer.
enum class LoadStoreIndex : uint8_t {
    Unchanged, // I stays
    AddX,      // I += X
    AddX1      // I += X + 1
};

// When DXYN waits for the next 60 Hz tick.
enum class DisplayWait : uint8_t {
    Off,
    Always,
    LowResolution // in the 64 x 32 resolution only, as SCHIP 1.1 on the HP48
};

struct Quirks {
    bool shiftVX = true;                                 // 8XY6/8XYE shift VX; off: VY shifted into VX
    LoadStoreIndex loadStore = LoadStoreIndex::Unchanged; // FX55/FX65
    bool vfReset = false;                                // 8XY1/8XY2/8XY3 clear VF
    bool wrapSprites = true;                             // sprites wrap at the screen edge; off: clipped
    bool jumpVX = false;                                 // BXNN jumps to XNN + VX; off: BNNN to NNN + V0
    DisplayWait displayWait = DisplayWait::Off;          // DXYN waits for the next 60 Hz tick
    bool keyWaitRelease = false;                         // FX0A completes on release; off: on press
    bool indexOverflowFlag = true;                       // FX1E sets VF on overflow
    bool wideLowResSprites = false;                      // DXY0 draws 16 x 16 in low resolution; off: 8 x 16
    bool halfPixelScrolls = false; // low-resolution scrolls move half a pixel (N/2 rows, 2 columns); off: N, 4

    // Whether a sprite waits for the tick on a screen of this resolution.
    bool waitsForDisplay(bool highResolution) const
    {
        return displayWait == DisplayWait::Always || (displayWait == DisplayWait::LowResolution && !highResolution);
    }

    bool operator==(const Quirks& o) const
    {
        return shiftVX == o.shiftVX && loadStore == o.loadStore && vfReset == o.vfReset
            && wrapSprites == o.wrapSprites && jumpVX == o.jumpVX && displayWait == o.displayWait
            && keyWaitRelease == o.keyWaitRelease && indexOverflowFlag == o.indexOverflowFlag
            && wideLowResSprites == o.wideLowResSprites && halfPixelScrolls == o.halfPixelScrolls;
    }
    bool operator!=(const Quirks& o) const { return !(*this == o); }
};

// A setting of a quirk that the Compatibility menu shows as a check item: checked while the
// quirk has `value`; unchecking it gives the quirk its plain value. `database` is the program
// database's name of the setting, or null.
struct QuirkToggle {
    const char* label;
    const char* database;
    uint8_t value;
};

// One quirk: its settings are numbered 0..values.size() - 1.
struct QuirkDescriptor {
    const char* key;                  // its name in the one-line description
    std::vector<const char*> values;  // the description of each setting
    uint8_t plain;                    // the setting when none of the toggles is on
    std::vector<QuirkToggle> toggles; // in menu order
    uint8_t (*get)(const Quirks&);
    void (*set)(Quirks&, uint8_t);
};

// Every quirk, in the order of the stored text's digits and of the saved state's bytes. New
// quirks go at the end.
const std::vector<QuirkDescriptor>& quirkDescriptors();
// The quirks that the first saved-state record holds; those after it are in a record of their own.
constexpr size_t FIRST_STATE_QUIRKS = 8;

// A menu item: a toggle of a quirk.
struct QuirkMenuItem {
    const QuirkDescriptor* quirk;
    const QuirkToggle* toggle;
    bool checked(const Quirks& q) const { return quirk->get(q) == toggle->value; }
    void apply(Quirks& q, bool check) const { quirk->set(q, check ? toggle->value : quirk->plain); }
};
// Every toggle of every quirk, in menu order.
const std::vector<QuirkMenuItem>& quirkMenuItems();

// Quirks from the settings in descriptor order; false (and `q` unchanged) when there are not as
// many as descriptors or one is out of its range.
bool quirksFromSettings(const std::vector<uint8_t>& settings, Quirks& q);
std::vector<uint8_t> settingsOfQuirks(const Quirks& q);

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
// Every name a quirks option of the programs accepts, for their help and messages: "auto" (the
// program database decides), the presets' ids, then the database platforms findPreset takes.
std::string quirkChoiceNames();
// Whether `name` is one of quirkChoiceNames().
bool isQuirkChoiceName(const std::string& name);
// The preset that a platform of the program database gets when the compatibility is automatic:
// SUPER-CHIP programs run as today's interpreters and Octo run them (superchipModern); the
// others as findPreset. Null when there is none.
const QuirkPreset* automaticPreset(const std::string& platform);

// Sets one quirk by the program database's quirk id (shift, memoryIncrementByX,
// memoryLeaveIUnchanged, wrap, jump, vblank, logic). False for an unknown id. A setting turned
// on gives way to one listed before it for the same quirk (memoryLeaveIUnchanged decides before
// memoryIncrementByX); one turned off returns the quirk to its plain setting if the quirk had
// this setting, and leaves any other (vblank off keeps a display wait in low resolution only).
bool applyDatabaseQuirk(Quirks& quirks, const std::string& id, bool value);

// One line naming every quirk's setting, e.g. "shift=VX loadStore=I wrap=on ...".
std::string describeQuirks(const Quirks& quirks);

// What the user chose for a ROM: the program database's choice ("auto"), a preset, or a
// preset with some quirks changed. Stored as text: "auto", "<preset id>" or
// "<preset id>:<digits>", one digit per quirk in descriptor order. Texts written before the
// later quirks existed (nine digits at least) still read; the quirks they lack keep the preset's
// settings.
struct CompatibilityChoice {
    bool automatic = true;
    const QuirkPreset* preset = nullptr; // when not automatic
    bool custom = false;                 // quirks differ from the preset's
    Quirks quirks;                       // when custom
};

std::string formatCompatibilityChoice(const CompatibilityChoice& choice);
// False for text that names no choice; `choice` is then automatic.
bool parseCompatibilityChoice(const std::string& text, CompatibilityChoice& choice);

} // namespace brixo
