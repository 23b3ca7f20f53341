/*
 * Turns the interpreter behaviours held in Quirks into numbered settings, menu items, named
 * presets, database switches, a one-line description and stored text. The menu, the switches, the
 * description and the text loop over one static table, whose rows reach their field of Quirks
 * through a pair of function pointers. Presets are built on first use, several by changing a few
 * fields of another, and are handed out as pointers into static storage. Stored text is read as a
 * preset id and optional digits, which become settings that are range-checked together before they
 * reach a Quirks.
 */
#include "core/Quirks.h"

#include <type_traits>

namespace brixo {

namespace {

// A quirk's setting read from and written to its field of Quirks: 0/1 for a flag, the
// enumerator's number for the others.
template <auto Field> uint8_t get(const Quirks& q) { return static_cast<uint8_t>(q.*Field); }
// There is no range check here: a number past the last enumerator would be stored as it is, so
// quirksFromSettings compares settings with the table before calling this.
template <auto Field> void set(Quirks& q, uint8_t v)
{
    q.*Field = static_cast<std::remove_reference_t<decltype(q.*Field)>>(v);
}

} // namespace

const std::vector<QuirkDescriptor>& quirkDescriptors()
{
    // A row's position is its digit in the stored text and its index in the settings vector, so
    // moving a row changes the meaning of texts already written. Within a row, the position in
    // `values` must equal the setting's number: loadStore 2 is AddX1, shown as "I+X+1". The order
    // of the toggles counts too, since applyDatabaseQuirk gives precedence to the earlier one.
    static const std::vector<QuirkDescriptor> table = {
        {"shift", {"VY", "VX"}, 0, {{"Shift VX in place (8XY6, 8XYE)", "shift", 1}},
         get<&Quirks::shiftVX>, set<&Quirks::shiftVX>},
        {"loadStore", {"I", "I+X", "I+X+1"}, uint8_t(LoadStoreIndex::AddX1),
         {{"Load/store leaves I unchanged (FX55, FX65)", "memoryLeaveIUnchanged", uint8_t(LoadStoreIndex::Unchanged)},
          {"Load/store adds X to I (FX55, FX65)", "memoryIncrementByX", uint8_t(LoadStoreIndex::AddX)}},
         get<&Quirks::loadStore>, set<&Quirks::loadStore>},
        {"vfReset", {"off", "on"}, 0, {{"Logic clears VF (8XY1, 8XY2, 8XY3)", "logic", 1}},
         get<&Quirks::vfReset>, set<&Quirks::vfReset>},
        {"wrap", {"off", "on"}, 0, {{"Sprites wrap at the edges", "wrap", 1}},
         get<&Quirks::wrapSprites>, set<&Quirks::wrapSprites>},
        {"jump", {"V0", "VX"}, 0, {{"Jump with VX (BXNN)", "jump", 1}},
         get<&Quirks::jumpVX>, set<&Quirks::jumpVX>},
        {"displayWait", {"off", "on", "lowres"}, uint8_t(DisplayWait::Off),
         {{"Display wait (DXYN waits for 60 Hz)", "vblank", uint8_t(DisplayWait::Always)},
          {"Display wait in low resolution only", nullptr, uint8_t(DisplayWait::LowResolution)}},
         get<&Quirks::displayWait>, set<&Quirks::displayWait>},
        {"keyWait", {"press", "release"}, 0, {{"Key wait ends on release (FX0A)", nullptr, 1}},
         get<&Quirks::keyWaitRelease>, set<&Quirks::keyWaitRelease>},
        {"indexFlag", {"off", "on"}, 0, {{"FX1E sets VF on overflow", nullptr, 1}},
         get<&Quirks::indexOverflowFlag>, set<&Quirks::indexOverflowFlag>},
        {"lowResDXY0", {"8x16", "16x16"}, 0, {{"DXY0 draws 16x16 in low resolution", nullptr, 1}},
         get<&Quirks::wideLowResSprites>, set<&Quirks::wideLowResSprites>},
        {"lowResScroll", {"whole", "half"}, 0,
         {{"Low-resolution scrolls move half a pixel (00CN, 00FB, 00FC)", nullptr, 1}},
         get<&Quirks::halfPixelScrolls>, set<&Quirks::halfPixelScrolls>},
    };
    return table;
}

const std::vector<QuirkMenuItem>& quirkMenuItems()
{
    // The items point into the descriptor table instead of copying it. That holds because the
    // table is a static constant that never reallocates.
    static const std::vector<QuirkMenuItem> items = [] {
        std::vector<QuirkMenuItem> v;
        for (const QuirkDescriptor& d : quirkDescriptors())
            for (const QuirkToggle& t : d.toggles)
                v.push_back({&d, &t});
        return v;
    }();
    return items;
}

bool quirksFromSettings(const std::vector<uint8_t>& settings, Quirks& q)
{
    const std::vector<QuirkDescriptor>& table = quirkDescriptors();
    if (settings.size() != table.size())
        return false;
    // Every setting is checked before the first is written, so a bad last value can't leave `q`
    // half changed.
    for (size_t i = 0; i < table.size(); ++i)
        if (settings[i] >= table[i].values.size())
            return false;
    for (size_t i = 0; i < table.size(); ++i)
        table[i].set(q, settings[i]);
    return true;
}

std::vector<uint8_t> settingsOfQuirks(const Quirks& q)
{
    std::vector<uint8_t> settings;
    for (const QuirkDescriptor& d : quirkDescriptors())
        settings.push_back(d.get(q));
    return settings;
}

namespace {

// The default member values in Quirks are this preset; changing one of them changes the default
// machine.
Quirks brixoQuirks() { return Quirks(); }

// The COSMAC VIP interpreter: VY shifted, I advanced past the registers, VF cleared by the logic
// instructions, sprites clipped, one sprite per frame, FX0A completing when the key is let go.
Quirks cosmacVipQuirks()
{
    // The two low-resolution quirks aren't set here and keep the defaults of Quirks, both off. The
    // presets derived from this one inherit that, as they inherit FX0A completing on release and
    // FX1E leaving VF alone.
    Quirks q;
    q.shiftVX = false;
    q.loadStore = LoadStoreIndex::AddX1;
    q.vfReset = true;
    q.wrapSprites = false;
    q.jumpVX = false;
    q.displayWait = DisplayWait::Always;
    q.keyWaitRelease = true;
    q.indexOverflowFlag = false;
    return q;
}

Quirks modernQuirks()
{
    // Differs from the VIP in two quirks only. CHIP-48, the SUPER-CHIP presets, MEGA-CHIP and
    // XO-CHIP all build on this one, so an edit here reaches them as well.
    Quirks q = cosmacVipQuirks();
    q.vfReset = false;
    q.displayWait = DisplayWait::Off;
    return q;
}

// The HP48 interpreters.
Quirks chip48Quirks()
{
    Quirks q = modernQuirks();
    q.shiftVX = true;
    q.loadStore = LoadStoreIndex::AddX;
    q.jumpVX = true;
    return q;
}

// SCHIP 1.1 as the HP48 ran it: a sprite waits for the display in low resolution, DXY0 draws
// 8 x 16 there, and scrolls there move by half a pixel (the calculator's pixels are half as big).
Quirks superChip11Quirks()
{
    Quirks q = chip48Quirks();
    q.loadStore = LoadStoreIndex::Unchanged;
    q.displayWait = DisplayWait::LowResolution;
    q.halfPixelScrolls = true;
    return q;
}

// SUPER-CHIP as Octo and today's interpreters run it: no display wait, DXY0 16 x 16 and whole
// pixels in both resolutions.
Quirks superChipModernQuirks()
{
    Quirks q = superChip11Quirks();
    q.displayWait = DisplayWait::Off;
    q.wideLowResSprites = true;
    q.halfPixelScrolls = false;
    return q;
}

Quirks megaChipQuirks()
{
    // Only the display wait differs from SUPER-CHIP 1.1; the half-pixel scrolls and the 8 x 16
    // DXY0 in low resolution stay.
    Quirks q = superChip11Quirks();
    q.displayWait = DisplayWait::Off;
    return q;
}

// XO-Chip as Octo runs it: the modern CHIP-8's quirks, with sprites that wrap.
Quirks xoChipQuirks()
{
    Quirks q = modernQuirks();
    q.wrapSprites = true;
    q.wideLowResSprites = true;
    return q;
}

} // namespace

const std::vector<QuirkPreset>& quirkPresets()
{
    // The first entry is what defaultPreset() returns. The ids are written into stored choices, so
    // renaming one makes older texts unreadable. CHIP-48 and SUPER-CHIP 1.0 have equal quirks, so
    // a preset can't be recognised by its quirks alone.
    static const std::vector<QuirkPreset> presets = {
        {"brixo", "Brixo", brixoQuirks()},
        {"originalChip8", "COSMAC VIP CHIP-8", cosmacVipQuirks()},
        {"modernChip8", "Modern CHIP-8", modernQuirks()},
        {"chip48", "CHIP-48", chip48Quirks()},
        {"superchip1", "SUPER-CHIP 1.0", chip48Quirks()},
        {"superchip", "SUPER-CHIP 1.1", superChip11Quirks()},
        {"superchipModern", "SUPER-CHIP (modern)", superChipModernQuirks()},
        {"megachip8", "MEGA-CHIP", megaChipQuirks()},
        {"xochip", "XO-CHIP", xoChipQuirks()},
    };
    return presets;
}

const QuirkPreset& defaultPreset() { return quirkPresets().front(); }

// Goes by the id, not the quirks, so a choice based on XO-CHIP with changed quirks still counts.
// Null gives false.
bool runsAsXoChip(const QuirkPreset* preset) { return preset && std::string(preset->id) == "xochip"; }

// The result points into the static preset list and stays valid, so callers may keep it. "auto" is
// not a preset and gives null.
const QuirkPreset* findPreset(const std::string& id)
{
    // Platforms of the database that ran the VIP interpreter's CHIP-8.
    const std::string key = (id == "hybridVIP" || id == "chip8x") ? "originalChip8" : id;
    for (const QuirkPreset& p : quirkPresets())
        if (key == p.id)
            return &p;
    return nullptr;
}

std::string quirkChoiceNames()
{
    std::string names = "auto";
    for (const QuirkPreset& p : quirkPresets())
        names += std::string(", ") + p.id;
    // These two names are the ones findPreset maps by hand; a platform added there has to be added
    // here too.
    return names + ", hybridVIP, chip8x";
}

bool isQuirkChoiceName(const std::string& name)
{
    return name == "auto" || findPreset(name) != nullptr;
}

const QuirkPreset* automaticPreset(const std::string& platform)
{
    // Only the automatic choice makes this swap: findPreset("superchip") still gives SUPER-CHIP
    // 1.1 to a user who asks for it by name.
    return findPreset(platform == "superchip" ? "superchipModern" : platform);
}

bool applyDatabaseQuirk(Quirks& quirks, const std::string& id, bool value)
{
    for (const QuirkDescriptor& d : quirkDescriptors()) {
        for (size_t t = 0; t < d.toggles.size(); ++t) {
            const QuirkToggle& toggle = d.toggles[t];
            // Toggles without a database name are skipped, so those quirks can't be set from the
            // database.
            if (!toggle.database || id != toggle.database)
                continue;
            const uint8_t now = d.get(quirks);
            if (!value) {
                // Turning off a setting that the quirk doesn't have changes nothing: with
                // displayWait at 2 (low resolution), vblank off compares 2 with 1 and leaves it.
                if (now == toggle.value)
                    d.set(quirks, d.plain);
                return true;
            }
            bool yields = false; // to a setting listed before this one that holds the quirk
            for (size_t o = 0; o < t; ++o)
                yields = yields || (d.toggles[o].database && d.toggles[o].value == now);
            if (!yields)
                d.set(quirks, toggle.value);
            // True means the id is known, even when the setting gave way and nothing changed.
            return true;
        }
    }
    return false;
}

std::string describeQuirks(const Quirks& q)
{
    std::string text;
    for (const QuirkDescriptor& d : quirkDescriptors())
        text += (text.empty() ? "" : " ") + std::string(d.key) + "=" + d.values[d.get(q)];
    return text;
}

namespace {

// The digits of texts stored before the later quirks: eight quirks and a spare 0.
constexpr size_t OLDEST_DIGITS = 9;

std::string encodeQuirks(const Quirks& q)
{
    std::string s;
    // One character per quirk, so no quirk may have more than ten settings. The COSMAC VIP preset
    // gives "0210011000".
    for (uint8_t v : settingsOfQuirks(q))
        s += char('0' + v);
    return s;
}

// The quirks that the digits name, on top of the preset's.
bool decodeQuirks(const std::string& s, Quirks& q)
{
    // Starting from the settings already in `q`, the preset's, lets a shorter text leave the
    // quirks past its end as they are: nine digits don't touch lowResScroll.
    std::vector<uint8_t> settings = settingsOfQuirks(q);
    if (s.size() < OLDEST_DIGITS || s.size() > settings.size())
        return false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        // This accepts any digit; quirksFromSettings then rejects one too large for its quirk,
        // such as 2 for shift.
        settings[i] = uint8_t(s[i] - '0');
    }
    return quirksFromSettings(settings, q);
}

} // namespace

std::string formatCompatibilityChoice(const CompatibilityChoice& choice)
{
    // An unfinished choice, not automatic but without a preset, is also written as "auto", which
    // keeps the text readable by parseCompatibilityChoice.
    if (choice.automatic || !choice.preset)
        return "auto";
    if (!choice.custom)
        return choice.preset->id;
    return std::string(choice.preset->id) + ":" + encodeQuirks(choice.quirks);
}

bool parseCompatibilityChoice(const std::string& text, CompatibilityChoice& choice)
{
    // Resetting first means each failing return below leaves an automatic choice; the result is
    // built in `parsed` and copied over only at the end.
    choice = CompatibilityChoice();
    if (text == "auto")
        return true;
    const auto colon = text.find(':');
    // Without a colon, `colon` is npos and substr takes the whole text as the id.
    const std::string id = text.substr(0, colon);
    const QuirkPreset* preset = nullptr;
    // Compares with the listed ids directly, not through findPreset, so the platform names
    // hybridVIP and chip8x are refused in stored text.
    for (const QuirkPreset& p : quirkPresets())
        if (id == p.id)
            preset = &p;
    if (!preset)
        return false;
    CompatibilityChoice parsed;
    parsed.automatic = false;
    parsed.preset = preset;
    parsed.quirks = preset->quirks;
    if (colon != std::string::npos) {
        // A colon with nothing after it fails here, because an empty string has fewer than nine
        // digits.
        if (!decodeQuirks(text.substr(colon + 1), parsed.quirks))
            return false;
        // Digits that equal the preset's own settings don't count as custom, so such a choice is
        // written back as the bare id.
        parsed.custom = parsed.quirks != preset->quirks;
    }
    choice = parsed;
    return true;
}

} // namespace brixo
