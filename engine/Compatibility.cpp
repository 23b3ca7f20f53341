#include "engine/Compatibility.h"

#include "core/Frequency.h"

Compatibility effectiveCompatibility(const CompatibilityChoice& choice, const RomEntry* entry)
{
    if (choice.automatic || !choice.preset)
        return compatibilityOf(entry);
    Compatibility c;
    c.preset = choice.preset;
    c.quirks = choice.custom ? choice.quirks : choice.preset->quirks;
    c.adjusted = choice.custom;
    return c;
}

CompatibilityChoice automaticChoice()
{
    return CompatibilityChoice();
}

CompatibilityChoice presetChoice(const QuirkPreset& preset)
{
    CompatibilityChoice choice;
    choice.automatic = false;
    choice.preset = &preset;
    return choice;
}

CompatibilityChoice quirksChoice(const Compatibility& now, const Quirks& quirks)
{
    CompatibilityChoice choice;
    choice.automatic = false;
    choice.preset = now.preset;
    choice.quirks = quirks;
    choice.custom = quirks != now.preset->quirks;
    return choice;
}

std::string presetLabel(const Compatibility& c)
{
    const bool ownDefault = c.preset == &defaultPreset() && c.quirks == defaultPreset().quirks;
    return ownDefault ? std::string() : std::string(c.preset->name) + (c.adjusted ? "*" : "");
}

RomCompatibility resolveCompatibility(const std::vector<char>& image, const ProgramDatabase& database,
                                      const CompatibilityChoice& choice)
{
    RomCompatibility rom;
    if (!image.empty()) {
        rom.sha1 = sha1Hex(image.data(), image.size());
        rom.entry = database.find(rom.sha1);
    }
    if (rom.entry) {
        rom.title = titleWithAuthors(*rom.entry);
        rom.keyRoles = rom.entry->keys;
        if (rom.entry->tickrate)
            rom.speedStep = nearestSpeedStep(rom.entry->tickrate);
    }
    rechoose(rom, choice);
    return rom;
}

void rechoose(RomCompatibility& rom, const CompatibilityChoice& choice)
{
    rom.compatibility = effectiveCompatibility(choice, rom.entry);
    rom.xoChip = runsAsXoChip(rom.compatibility.preset);
}
