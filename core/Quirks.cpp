#include "core/Quirks.h"

namespace {

Quirks brixoQuirks() { return Quirks(); }

// The COSMAC VIP interpreter: VY shifted, I advanced past the registers, VF cleared by the logic
// instructions, sprites clipped, one sprite per frame, FX0A completing when the key is let go.
Quirks cosmacVipQuirks()
{
    Quirks q;
    q.shiftVX = false;
    q.loadStore = LoadStoreIndex::AddX1;
    q.vfReset = true;
    q.wrapSprites = false;
    q.jumpVX = false;
    q.displayWait = true;
    q.keyWaitRelease = true;
    q.indexOverflowFlag = false;
    return q;
}

Quirks modernQuirks()
{
    Quirks q = cosmacVipQuirks();
    q.vfReset = false;
    q.displayWait = false;
    q.keyWaitRelease = false;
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

Quirks superChip11Quirks()
{
    Quirks q = chip48Quirks();
    q.loadStore = LoadStoreIndex::Unchanged;
    return q;
}

// XO-Chip as Octo runs it: the modern CHIP-8's quirks, with sprites that wrap.
Quirks xoChipQuirks()
{
    Quirks q = modernQuirks();
    q.wrapSprites = true;
    return q;
}

} // namespace

const std::vector<QuirkPreset>& quirkPresets()
{
    static const std::vector<QuirkPreset> presets = {
        {"brixo", "Brixo", brixoQuirks()},
        {"originalChip8", "COSMAC VIP CHIP-8", cosmacVipQuirks()},
        {"modernChip8", "Modern CHIP-8", modernQuirks()},
        {"chip48", "CHIP-48", chip48Quirks()},
        {"superchip1", "SUPER-CHIP 1.0", chip48Quirks()},
        {"superchip", "SUPER-CHIP 1.1", superChip11Quirks()},
        {"megachip8", "MEGA-CHIP", superChip11Quirks()},
        {"xochip", "XO-CHIP", xoChipQuirks()},
    };
    return presets;
}

const QuirkPreset& defaultPreset() { return quirkPresets().front(); }

bool runsAsXoChip(const QuirkPreset* preset) { return preset && std::string(preset->id) == "xochip"; }

const QuirkPreset* findPreset(const std::string& id)
{
    // Platforms of the database that ran the VIP interpreter's CHIP-8.
    const std::string key = (id == "hybridVIP" || id == "chip8x") ? "originalChip8" : id;
    for (const QuirkPreset& p : quirkPresets())
        if (key == p.id)
            return &p;
    return nullptr;
}

bool applyDatabaseQuirk(Quirks& quirks, const std::string& id, bool value)
{
    if (id == "shift")
        quirks.shiftVX = value;
    else if (id == "memoryLeaveIUnchanged") {
        if (value)
            quirks.loadStore = LoadStoreIndex::Unchanged;
        else if (quirks.loadStore == LoadStoreIndex::Unchanged)
            quirks.loadStore = LoadStoreIndex::AddX1;
    } else if (id == "memoryIncrementByX") {
        // Leaving I unchanged takes precedence over how much it would advance.
        if (quirks.loadStore != LoadStoreIndex::Unchanged)
            quirks.loadStore = value ? LoadStoreIndex::AddX : LoadStoreIndex::AddX1;
    } else if (id == "wrap")
        quirks.wrapSprites = value;
    else if (id == "jump")
        quirks.jumpVX = value;
    else if (id == "vblank")
        quirks.displayWait = value;
    else if (id == "logic")
        quirks.vfReset = value;
    else
        return false;
    return true;
}

std::string describeQuirks(const Quirks& q)
{
    auto onOff = [](bool b) { return b ? "on" : "off"; };
    const char* loadStore = q.loadStore == LoadStoreIndex::Unchanged ? "I" : q.loadStore == LoadStoreIndex::AddX ? "I+X" : "I+X+1";
    return std::string("shift=") + (q.shiftVX ? "VX" : "VY") + " loadStore=" + loadStore + " vfReset=" + onOff(q.vfReset)
        + " wrap=" + onOff(q.wrapSprites) + " jump=" + (q.jumpVX ? "VX" : "V0") + " displayWait=" + onOff(q.displayWait)
        + " keyWait=" + (q.keyWaitRelease ? "release" : "press") + " indexFlag=" + onOff(q.indexOverflowFlag);
}

namespace {

// Nine digits: shift, load/store (0 unchanged, 1 +X, 2 +X+1), vF reset, wrap, jump, display
// wait, key wait on release, FX1E flag, and a spare 0.
std::string encodeQuirks(const Quirks& q)
{
    std::string s;
    s += q.shiftVX ? '1' : '0';
    s += char('0' + static_cast<int>(q.loadStore));
    for (bool b : {q.vfReset, q.wrapSprites, q.jumpVX, q.displayWait, q.keyWaitRelease, q.indexOverflowFlag})
        s += b ? '1' : '0';
    s += '0';
    return s;
}

bool decodeQuirks(const std::string& s, Quirks& q)
{
    if (s.size() != 9 || s[1] < '0' || s[1] > '2' || s[8] != '0')
        return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (i != 1 && s[i] != '0' && s[i] != '1')
            return false;
    q.shiftVX = s[0] == '1';
    q.loadStore = static_cast<LoadStoreIndex>(s[1] - '0');
    q.vfReset = s[2] == '1';
    q.wrapSprites = s[3] == '1';
    q.jumpVX = s[4] == '1';
    q.displayWait = s[5] == '1';
    q.keyWaitRelease = s[6] == '1';
    q.indexOverflowFlag = s[7] == '1';
    return true;
}

} // namespace

std::string formatCompatibilityChoice(const CompatibilityChoice& choice)
{
    if (choice.automatic || !choice.preset)
        return "auto";
    if (!choice.custom)
        return choice.preset->id;
    return std::string(choice.preset->id) + ":" + encodeQuirks(choice.quirks);
}

bool parseCompatibilityChoice(const std::string& text, CompatibilityChoice& choice)
{
    choice = CompatibilityChoice();
    if (text == "auto")
        return true;
    const auto colon = text.find(':');
    const std::string id = text.substr(0, colon);
    const QuirkPreset* preset = nullptr;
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
        if (!decodeQuirks(text.substr(colon + 1), parsed.quirks))
            return false;
        parsed.custom = parsed.quirks != preset->quirks;
    }
    choice = parsed;
    return true;
}
