// Compatibility of the main window: the Emulation > Compatibility menu (Automatic, the quirk
// presets, the quirks), the program database lookup when a ROM is loaded, and what it gives:
// the title, the preset in the mode field and the HUD, the speed step and the key roles.
#include "app/BrixoFrame.h"

#include "config/BrixoConfig.h"
#include "core/ProgramDatabase.h"
#include "display/Chip8GL.h"

#include <wx/intl.h>

#include <iterator>

namespace {

// The one place where this file reaches the machine: `fn(machine)` under the machine lock (the
// machine may be null).
template <typename Fn> auto onMachine(BrixoFrame& frame, Fn fn)
{
    auto lock = frame.lockMachine();
    return fn(frame.getMachine());
}

struct QuirkItem {
    const char* label;
    bool (*get)(const Quirks&);
    void (*set)(Quirks&, bool);
};

const QuirkItem QUIRK_ITEMS[] = {
    {"Shift VX in place (8XY6, 8XYE)", [](const Quirks& q) { return q.shiftVX; },
     [](Quirks& q, bool v) { q.shiftVX = v; }},
    {"Load/store leaves I unchanged (FX55, FX65)",
     [](const Quirks& q) { return q.loadStore == LoadStoreIndex::Unchanged; },
     [](Quirks& q, bool v) { q.loadStore = v ? LoadStoreIndex::Unchanged : LoadStoreIndex::AddX1; }},
    {"Load/store adds X to I (FX55, FX65)", [](const Quirks& q) { return q.loadStore == LoadStoreIndex::AddX; },
     [](Quirks& q, bool v) { q.loadStore = v ? LoadStoreIndex::AddX : LoadStoreIndex::AddX1; }},
    {"Logic clears VF (8XY1, 8XY2, 8XY3)", [](const Quirks& q) { return q.vfReset; },
     [](Quirks& q, bool v) { q.vfReset = v; }},
    {"Sprites wrap at the edges", [](const Quirks& q) { return q.wrapSprites; },
     [](Quirks& q, bool v) { q.wrapSprites = v; }},
    {"Jump with VX (BXNN)", [](const Quirks& q) { return q.jumpVX; }, [](Quirks& q, bool v) { q.jumpVX = v; }},
    {"Display wait (DXYN waits for 60 Hz)", [](const Quirks& q) { return q.displayWait; },
     [](Quirks& q, bool v) { q.displayWait = v; }},
    {"Key wait ends on release (FX0A)", [](const Quirks& q) { return q.keyWaitRelease; },
     [](Quirks& q, bool v) { q.keyWaitRelease = v; }},
    {"FX1E sets VF on overflow", [](const Quirks& q) { return q.indexOverflowFlag; },
     [](Quirks& q, bool v) { q.indexOverflowFlag = v; }},
};
constexpr size_t QUIRK_ITEM_COUNT = sizeof QUIRK_ITEMS / sizeof QUIRK_ITEMS[0];

const std::vector<long>& presetIds()
{
    static const std::vector<long> ids = [] {
        std::vector<long> v;
        for (size_t i = 0; i < quirkPresets().size(); ++i)
            v.push_back(wxNewId());
        return v;
    }();
    return ids;
}

const std::vector<long>& quirkIds()
{
    static const std::vector<long> ids = [] {
        std::vector<long> v;
        for (size_t i = 0; i < QUIRK_ITEM_COUNT; ++i)
            v.push_back(wxNewId());
        return v;
    }();
    return ids;
}

// The preset and quirks a choice gives a ROM with this entry (or none).
Compatibility effective(const CompatibilityChoice& choice, const RomEntry* entry)
{
    if (choice.automatic || !choice.preset)
        return compatibilityOf(entry);
    Compatibility c;
    c.preset = choice.preset;
    c.quirks = choice.custom ? choice.quirks : choice.preset->quirks;
    c.adjusted = choice.custom;
    return c;
}

CompatibilityChoice storedChoice(BrixoConfig& config, const wxString& profile)
{
    CompatibilityChoice choice;
    const wxString text = config.getCompatibility(profile);
    parseCompatibilityChoice(text.ToStdString(), choice); // unreadable text: automatic
    return choice;
}

int rateOfStep(int index)
{
    return static_cast<int>(FREQ_MENU_INDEX[index] * BASE_FREQ);
}

} // namespace

const long BrixoFrame::idMenuCompatibility = wxNewId();
const long BrixoFrame::idMenuCompatibilityAuto = wxNewId();

long BrixoFrame::idMenuCompatibilityPreset(size_t index)
{
    return index < presetIds().size() ? presetIds()[index] : long(wxID_NONE);
}

long BrixoFrame::idMenuCompatibilityQuirk(size_t index)
{
    return index < quirkIds().size() ? quirkIds()[index] : long(wxID_NONE);
}

void BrixoFrame::setMachineQuirks(const Quirks& quirks)
{
    onMachine(*this, [&quirks](Chip8* machine) {
        if (machine)
            machine->setQuirks(quirks);
    });
}

void BrixoFrame::buildCompatibilityMenu()
{
    menuCompatibility = new wxMenu();
    menuCompatibility->AppendRadioItem(idMenuCompatibilityAuto, _("Automatic (database)"),
                                       _("The quirks the program database gives the ROM"));
    for (size_t i = 0; i < quirkPresets().size(); ++i)
        menuCompatibility->AppendRadioItem(presetIds()[i], wxString::FromUTF8(quirkPresets()[i].name));
    menuCompatibility->AppendSeparator();
    for (size_t i = 0; i < QUIRK_ITEM_COUNT; ++i)
        menuCompatibility->AppendCheckItem(quirkIds()[i], wxGetTranslation(QUIRK_ITEMS[i].label));
    menuEmulation->Append(idMenuCompatibility, _("Compatibility"), menuCompatibility, wxEmptyString);

    Bind(wxEVT_MENU, &BrixoFrame::OnMenuCompatibility, this, idMenuCompatibilityAuto);
    for (long id : presetIds())
        Bind(wxEVT_MENU, &BrixoFrame::OnMenuCompatibility, this, id);
    for (long id : quirkIds())
        Bind(wxEVT_MENU, &BrixoFrame::OnMenuCompatibility, this, id);
    menuCompatibility->Check(idMenuCompatibilityAuto, true);
    for (size_t i = 0; i < QUIRK_ITEM_COUNT; ++i)
        menuCompatibility->Check(quirkIds()[i], QUIRK_ITEMS[i].get(defaultPreset().quirks));
}

// The menu marks and the preset shown follow the stored choice and the ROM's entry.
void BrixoFrame::showCompatibility()
{
    const CompatibilityChoice choice = storedChoice(settings(), choiceProfile());
    const Compatibility c = effective(choice, romEntry);
    if (choice.automatic || !choice.preset) {
        menuCompatibility->Check(idMenuCompatibilityAuto, true);
    } else {
        for (size_t i = 0; i < quirkPresets().size(); ++i)
            if (&quirkPresets()[i] == choice.preset)
                menuCompatibility->Check(presetIds()[i], true);
    }
    for (size_t i = 0; i < QUIRK_ITEM_COUNT; ++i)
        menuCompatibility->Check(quirkIds()[i], QUIRK_ITEMS[i].get(c.quirks));

    const bool ownDefault = c.preset == &defaultPreset() && c.quirks == defaultPreset().quirks;
    presetName = ownDefault ? wxString() : wxString::FromUTF8(c.preset->name) + (c.adjusted ? wxT("*") : wxT(""));
    // The mode field is rewritten with the preset at once; the type part stays as it is.
    wxString typeText = statusBar->GetStatusText(StatusBarFieldsMode).BeforeFirst('|').Trim();
    if (!typeText.empty())
        statusBar->SetStatusText(modeFieldText(typeText), StatusBarFieldsMode);
}

wxString BrixoFrame::choiceProfile() const
{
    return romOpen && !romFileName.empty() ? romFileName : wxString("General");
}

wxString BrixoFrame::modeFieldText(const wxString& typeText) const
{
    return presetName.empty() ? typeText : typeText + wxT(" | ") + presetName;
}

void BrixoFrame::OnMenuCompatibility(wxCommandEvent& event)
{
    const long id = event.GetId();
    CompatibilityChoice choice = storedChoice(settings(), choiceProfile());
    const Compatibility now = effective(choice, romEntry);
    if (id == idMenuCompatibilityAuto) {
        choice = CompatibilityChoice();
    } else {
        for (size_t i = 0; i < presetIds().size(); ++i) {
            if (id == presetIds()[i]) {
                choice = CompatibilityChoice();
                choice.automatic = false;
                choice.preset = &quirkPresets()[i];
            }
        }
        for (size_t i = 0; i < quirkIds().size(); ++i) {
            if (id == quirkIds()[i]) {
                // A changed quirk keeps the preset in use as its base.
                choice.automatic = false;
                choice.preset = now.preset;
                choice.quirks = now.quirks;
                QUIRK_ITEMS[i].set(choice.quirks, event.IsChecked());
                choice.custom = choice.quirks != now.preset->quirks;
            }
        }
    }
    settings().setCompatibility(choiceProfile(), formatCompatibilityChoice(choice));
    const Compatibility next = effective(choice, romEntry);
    if (romOpen && runsAsXoChip(now.preset) != runsAsXoChip(next.preset)) {
        Reset(); // into or out of XO-Chip: the program starts again on the other machine
        showCompatibility();
        return;
    }
    if (romOpen)
        setMachineQuirks(next.quirks);
    showCompatibility();
}

void BrixoFrame::applyCompatibility(bool opened, const std::vector<char>& image)
{
    BrixoConfig* config = &settings();
    romOpen = !romPath.empty();
    if (!romOpen) { // the logo program runs on Brixo's own machine
        romSha1.clear();
        showCompatibility();
        return;
    }
    romSha1 = sha1Hex(image.data(), image.size());
    romEntry = database().find(romSha1);
    romTitle = romEntry ? wxString::FromUTF8(titleWithAuthors(*romEntry)) : wxString();

    const Compatibility compatibility = effective(storedChoice(settings(), choiceProfile()), romEntry);
    setMachineQuirks(compatibility.quirks);
    if (runsAsXoChip(compatibility.preset))
        onMachine(*this, [](Chip8* machine) {
            if (machine)
                machine->startXoChip();
        });
    if (romEntry)
        SetTitle(_("Brixo") + wxT(" - ") + romTitle);
    showCompatibility();
    if (!opened)
        return;

    // The ROM's recommended speed, while the speed is automatic.
    if (config->getSpeedAuto()) {
        if (romEntry && romEntry->tickrate) {
            romSpeedStep = nearestSpeedStep(romEntry->tickrate);
            session->setFrequency(rateOfStep(romSpeedStep));
            checkCommand(speedCommand(romSpeedStep), true);
            statusBar->SetStatusText(getFrequencyStr(session->getFrequency()), StatusBarFieldsFrequency);
        } else {
            restoreAutomaticSpeed();
        }
    }

    updateRoleKeys();
    if (!roleKeys.empty())
        statusBar->SetStatusText(wxString::FromUTF8(describeRoleBindings(roleKeys)), 0);
}

void BrixoFrame::updateRoleKeys()
{
    // The key roles, on the host keys the user has left free.
    BrixoConfig* config = &settings();
    std::vector<int> bound;
    for (unsigned char n = 0; n < BrixoConfig::KEY_COUNT; ++n) {
        bound.push_back(config->getKey(n));
        bound.push_back(config->getSecondKey(n));
    }
    roleKeys = romEntry ? roleBindings(romEntry->keys, bound) : std::vector<RoleBinding>();
}

void BrixoFrame::clearCompatibility()
{
    romOpen = false;
    romSha1.clear();
    romEntry = nullptr;
    romTitle.clear();
    roleKeys.clear();
    restoreAutomaticSpeed();
    showCompatibility();
}

void BrixoFrame::restoreAutomaticSpeed()
{
    if (romSpeedStep < 0)
        return;
    romSpeedStep = -1;
    if (!settings().getSpeedAuto())
        return;
    session->setFrequency(-1);
    const unsigned multiplicator =
        onMachine(*this, [](Chip8* machine) { return machine ? machine->getFrequencyMultiplicator() : 40u; });
    updateFrequency(static_cast<int>(multiplicator));
}

bool BrixoFrame::romSpeedInForce() const
{
    return romSpeedStep >= 0 && settings().getSpeedAuto() && session->getFrequency() != -1;
}

void BrixoFrame::printRomTitleHud(int color)
{
    // Once a title was shown, an unknown ROM blanks the line instead of leaving it standing.
    if (romTitle.empty() && !romTitleOnHud)
        return;
    glCanvas->PrintGLInfos(6, color, romTitle.utf8_str());
    romTitleOnHud = true;
}

bool BrixoFrame::pressRoleKey(int code, bool down)
{
    bool any = false;
    for (const RoleBinding& b : roleKeys) {
        if (b.hostKey != code)
            continue;
        onMachine(*this, [&b, down](Chip8* machine) {
            if (machine)
                machine->setKey(static_cast<unsigned char>(b.machineKey), down);
        });
        any = true;
    }
    return any;
}
