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
    };
    return presets;
}

const QuirkPreset& defaultPreset() { return quirkPresets().front(); }

const QuirkPreset* findPreset(const std::string& id)
{
    // Platforms of the database that ran the VIP interpreter's CHIP-8.
    const std::string key = (id == "hybridVIP" || id == "chip8x") ? "originalChip8" : id;
    for (const QuirkPreset& p : quirkPresets())
        if (key == p.id)
            return &p;
    return nullptr;
}

const QuirkPreset* presetWithQuirks(const Quirks& quirks)
{
    for (const QuirkPreset& p : quirkPresets())
        if (p.quirks == quirks)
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
