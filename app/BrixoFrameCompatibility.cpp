// Compatibility of the main window: the Emulation > Compatibility menu (Automatic, the quirk
// presets, the quirks), the program database lookup when a ROM is loaded, and what it gives:
// the title, the preset in the mode field and the HUD, the speed step and the key roles.
#include "app/BrixoFrame.h"

#include "config/BrixoConfig.h"
#include "engine/Compatibility.h"
#include "core/ProgramDatabase.h"
#include "display/Chip8GL.h"

#include <wx/intl.h>

#include <iterator>

namespace {

const ProgramDatabase* givenDatabase = nullptr;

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

void BrixoFrame::useProgramDatabase(const ProgramDatabase* db)
{
    givenDatabase = db;
}

const ProgramDatabase* BrixoFrame::programDatabase()
{
    return givenDatabase;
}

CompatibilityChoice BrixoFrame::storedChoice(const wxString& profile)
{
    CompatibilityChoice choice;
    const wxString text = BrixoConfig::getInstance()->getCompatibility(profile);
    parseCompatibilityChoice(text.ToStdString(), choice); // unreadable text: automatic
    return choice;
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

// The menu marks and the preset shown follow the stored choice and what the engine made of it.
void BrixoFrame::showCompatibility()
{
    const CompatibilityChoice choice = storedChoice(choiceProfile());
    const Compatibility& c = session->compatibility().compatibility;
    if (choice.automatic || !choice.preset) {
        menuCompatibility->Check(idMenuCompatibilityAuto, true);
    } else {
        for (size_t i = 0; i < quirkPresets().size(); ++i)
            if (&quirkPresets()[i] == choice.preset)
                menuCompatibility->Check(presetIds()[i], true);
    }
    for (size_t i = 0; i < QUIRK_ITEM_COUNT; ++i)
        menuCompatibility->Check(quirkIds()[i], QUIRK_ITEMS[i].get(c.quirks));

    // The mode field is rewritten with the preset at once; the type part stays as it is.
    if (!shownTypeText.empty()) {
        shownMode = modeFieldText(shownTypeText);
        statusBar->SetStatusText(shownMode, StatusBarFieldsMode);
    }
}

wxString BrixoFrame::choiceProfile() const
{
    return session->hasRomOpen() && !romFileName.empty() ? romFileName : wxString("General");
}

wxString BrixoFrame::modeFieldText(const wxString& typeText) const
{
    const wxString preset = wxString::FromUTF8(presetLabel(session->compatibility().compatibility));
    return preset.empty() ? typeText : typeText + wxT(" | ") + preset;
}

void BrixoFrame::OnMenuCompatibility(wxCommandEvent& event)
{
    const long id = event.GetId();
    CompatibilityChoice choice = storedChoice(choiceProfile());
    const Compatibility now = effectiveCompatibility(choice, session->compatibility().entry);
    if (id == idMenuCompatibilityAuto)
        choice = automaticChoice();
    for (size_t i = 0; i < presetIds().size(); ++i)
        if (id == presetIds()[i])
            choice = presetChoice(quirkPresets()[i]);
    for (size_t i = 0; i < quirkIds().size(); ++i) {
        if (id == quirkIds()[i]) {
            Quirks quirks = now.quirks;
            QUIRK_ITEMS[i].set(quirks, event.IsChecked());
            choice = quirksChoice(now, quirks);
        }
    }
    BrixoConfig::getInstance()->setCompatibility(choiceProfile(), formatCompatibilityChoice(choice));
    if (session->setCompatibility(choice))
        Reset(); // into or out of XO-Chip: the program starts again on the other machine
    showCompatibility();
}

void BrixoFrame::showProgram(bool opened)
{
    const RomCompatibility& rom = session->compatibility();
    if (session->hasRomOpen() && rom.entry)
        SetTitle(_("Brixo") + wxT(" - ") + wxString::FromUTF8(rom.title));
    showCompatibility();
    if (!opened)
        return;
    showSpeed();
    updateRoleKeys();
    if (!roleKeys.empty())
        statusBar->SetStatusText(wxString::FromUTF8(describeRoleBindings(roleKeys)), 0);
}

void BrixoFrame::updateRoleKeys()
{
    // The key roles, on the host keys the user has left free.
    BrixoConfig* config = BrixoConfig::getInstance();
    std::vector<int> bound;
    for (unsigned char n = 0; n < BrixoConfig::KEY_COUNT; ++n) {
        bound.push_back(config->getKey(n));
        bound.push_back(config->getSecondKey(n));
    }
    roleKeys = session->hasRomOpen() ? roleBindings(session->compatibility().keyRoles, bound) : std::vector<RoleBinding>();
}

void BrixoFrame::printRomTitleHud(int color)
{
    // Once a title was shown, an unknown ROM blanks the line instead of leaving it standing.
    const std::string& title = session->hasRomOpen() ? session->compatibility().title : std::string();
    if (title.empty() && !romTitleOnHud)
        return;
    glCanvas->PrintGLInfos(6, color, title.c_str());
    romTitleOnHud = true;
}

bool BrixoFrame::pressRoleKey(int code, bool down)
{
    bool any = false;
    for (const RoleBinding& b : roleKeys) {
        if (b.hostKey != code)
            continue;
        session->press(KeyInput::keyRole(b.role), down);
        any = true;
    }
    return any;
}
