/*
 * Settles which preset and quirks a program runs with, and what else is known about it.
 * resolveCompatibility hashes the image, looks the hash up in the database and the built-in
 * archive, and fills the automatic compatibility from the first source that applies: the archive's
 * author flags, the database, then a guess from the bytes. It ends in rechoose, which lays the
 * user's choice over that result and can be called again later without another lookup, because the
 * automatic compatibility stays stored beside the one in force.
 */
#include "engine/Compatibility.h"

#include "core/FontStyles.h"
#include "core/Frequency.h"
#include "core/PlatformGuess.h"
#include "core/ProgramLibrary.h"

namespace brixo {

namespace {

// The preset Octo's platforms run on before the author's flags: the one closest to Octo's own
// interpreter (key wait on release, no FX1E flag, 16 x 16 DXY0, whole-pixel scrolls).
const QuirkPreset* archivePlatformPreset(const std::string& platform)
{
    if (platform == "schip")
        return findPreset("superchipModern");
    if (platform == "xochip")
        return findPreset("xochip");
    return findPreset("modernChip8");
}

// Looks at the listed platforms and at those that only have quirk overrides. When none of them
// gives a preset, resolveCompatibility guesses from the bytes even though the database has an
// entry.
bool hasKnownPlatform(const RomEntry& entry)
{
    for (const std::string& platform : entry.platforms)
        if (automaticPreset(platform))
            return true;
    for (const auto& [platform, overrides] : entry.quirkOverrides)
        if (automaticPreset(platform))
            return true;
    return false;
}

Compatibility guessedCompatibility(const std::vector<char>& image)
{
    Compatibility c;
    // The size test comes first, so an image of 0 or 1 bytes is never read here.
    const auto* bytes = reinterpret_cast<const uint8_t*>(image.data());
    // A MegaChip program turns its mode on first (0011); the machine then follows it.
    const bool megaChip = image.size() >= 2 && bytes[0] == 0x00 && bytes[1] == 0x11;
    const char* id = megaChip ? "megachip8" : guessedPresetId(guessPlatform(bytes, image.size()));
    if (const QuirkPreset* preset = findPreset(id)) {
        c.preset = preset;
        c.quirks = preset->quirks;
    }
    return c;
}

} // namespace

const char* settingsSourceName(SettingsSource source)
{
    switch (source) {
    case SettingsSource::Author:
        return "author";
    case SettingsSource::Database:
        return "database";
    case SettingsSource::Guess:
        return "guess";
    case SettingsSource::Default:
        break;
    }
    return "default";
}

Compatibility authorCompatibility(const LibraryProgram& program)
{
    Compatibility c;
    c.preset = archivePlatformPreset(program.platform);
    // Starts from the preset's quirks; the flags below replace six of them and the others keep the
    // preset's values.
    c.quirks = c.preset->quirks;
    const auto flag = [&program](const char* name) {
        const auto it = program.options.quirkFlags.find(name);
        return it != program.options.quirkFlags.end() && it->second;
    };
    Quirks& q = c.quirks;
    q.shiftVX = flag("shiftQuirks");
    q.loadStore = flag("loadStoreQuirks") ? LoadStoreIndex::Unchanged : LoadStoreIndex::AddX1;
    // The flag and the field have opposite senses: clipQuirks set means no wrapping, and an absent
    // flag means sprites wrap.
    q.wrapSprites = !flag("clipQuirks");
    q.displayWait = flag("vBlankQuirks") ? DisplayWait::Always : DisplayWait::Off;
    q.jumpVX = flag("jumpQuirks");
    q.vfReset = flag("logicQuirks");
    // vfOrderQuirks (the result written after VF) has no counterpart: the machine always writes
    // VF last, as Octo does by default.
    c.adjusted = c.quirks != c.preset->quirks;
    return c;
}

Compatibility effectiveCompatibility(const CompatibilityChoice& choice, const Compatibility& automatic)
{
    // A manual choice without a preset counts as automatic. rechoose makes the same test for
    // chosenAutomatic, so the two must change together.
    if (choice.automatic || !choice.preset)
        return automatic;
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
    // Setting every quirk back to the preset's value ends the custom state, and with it the "*" in
    // the label.
    choice.custom = quirks != now.preset->quirks;
    return choice;
}

std::string presetLabel(const Compatibility& c)
{
    // The preset is compared by address, so a copy of the default preset would be labelled with
    // its name.
    const bool ownDefault = c.preset == &defaultPreset() && c.quirks == defaultPreset().quirks;
    return ownDefault ? std::string() : std::string(c.preset->name) + (c.adjusted ? "*" : "");
}

std::string modeLabel(const RomCompatibility& rom)
{
    const std::string label = presetLabel(rom.compatibility);
    // A guess in force is named even when it is the default preset, for which presetLabel gives an
    // empty string.
    if (!rom.chosenAutomatic || rom.source != SettingsSource::Guess)
        return label;
    return std::string(rom.compatibility.preset->name) + " (guessed)";
}

RomCompatibility resolveCompatibility(const std::vector<char>& image, const ProgramDatabase& database,
                                      const ProgramLibrary& library, const CompatibilityChoice& choice)
{
    RomCompatibility rom;
    if (!image.empty()) {
        rom.sha1 = sha1Hex(image.data(), image.size());
        rom.entry = database.find(rom.sha1);
        rom.program = library.findBySha1(rom.sha1);
    }
    // For the title the database goes before the archive, the reverse of the order used for the
    // settings below.
    if (rom.entry) {
        rom.title = titleWithAuthors(*rom.entry);
        rom.keyRoles = rom.entry->keys;
        rom.tickrate = rom.entry->tickrate;
    } else if (rom.program) {
        rom.title = rom.program->title;
        // Authors A and B of a program T give "T by A, B"; with no authors the title stands alone.
        for (size_t i = 0; i < rom.program->authors.size(); ++i)
            rom.title += (i == 0 ? " by " : ", ") + rom.program->authors[i];
    }
    if (rom.program) {
        rom.automatic = authorCompatibility(*rom.program);
        rom.source = SettingsSource::Author;
        // The author's speed replaces the database's only when it is not 0.
        if (rom.program->options.tickrate)
            rom.tickrate = rom.program->options.tickrate;
        rom.fontStyle = findFontStyle(rom.program->options.fontStyle);
    } else if (rom.entry && hasKnownPlatform(*rom.entry)) {
        rom.automatic = compatibilityOf(rom.entry);
        rom.source = SettingsSource::Database;
    } else if (!image.empty()) {
        rom.automatic = guessedCompatibility(image);
        rom.source = SettingsSource::Guess;
    }
    // Must come after the branches above, since it reads rom.automatic. For an empty image that is
    // still the default Compatibility.
    rechoose(rom, choice);
    return rom;
}

void rechoose(RomCompatibility& rom, const CompatibilityChoice& choice)
{
    rom.chosenAutomatic = choice.automatic || !choice.preset;
    rom.compatibility = effectiveCompatibility(choice, rom.automatic);
    // Depends on the preset alone: changing single quirks never changes the machine type.
    rom.xoChip = runsAsXoChip(rom.compatibility.preset);
}

} // namespace brixo
