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

namespace brixo {

namespace {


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
        for (size_t i = 0; i < quirkMenuItems().size(); ++i)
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

CompatibilityChoice BrixoFrame::storedChoice(const wxString& profile) const
{
    CompatibilityChoice choice;
    const wxString text = settings().getCompatibility(profile);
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
    for (size_t i = 0; i < quirkMenuItems().size(); ++i)
        menuCompatibility->AppendCheckItem(quirkIds()[i], wxGetTranslation(quirkMenuItems()[i].toggle->label));
    menuEmulation->Append(idMenuCompatibility, _("Compatibility"), menuCompatibility, wxEmptyString);

    Bind(wxEVT_MENU, &BrixoFrame::OnMenuCompatibility, this, idMenuCompatibilityAuto);
    for (long id : presetIds())
        Bind(wxEVT_MENU, &BrixoFrame::OnMenuCompatibility, this, id);
    for (long id : quirkIds())
        Bind(wxEVT_MENU, &BrixoFrame::OnMenuCompatibility, this, id);
    menuCompatibility->Check(idMenuCompatibilityAuto, true);
    for (size_t i = 0; i < quirkMenuItems().size(); ++i)
        menuCompatibility->Check(quirkIds()[i], quirkMenuItems()[i].checked(defaultPreset().quirks));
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
    for (size_t i = 0; i < quirkMenuItems().size(); ++i)
        menuCompatibility->Check(quirkIds()[i], quirkMenuItems()[i].checked(c.quirks));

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
    const wxString preset = wxString::FromUTF8(modeLabel(session->compatibility()));
    return preset.empty() ? typeText : typeText + wxT(" | ") + preset;
}

void BrixoFrame::OnMenuCompatibility(wxCommandEvent& event)
{
    const long id = event.GetId();
    CompatibilityChoice choice = storedChoice(choiceProfile());
    const Compatibility now = effectiveCompatibility(choice, session->compatibility().automatic);
    if (id == idMenuCompatibilityAuto)
        choice = automaticChoice();
    for (size_t i = 0; i < presetIds().size(); ++i)
        if (id == presetIds()[i])
            choice = presetChoice(quirkPresets()[i]);
    for (size_t i = 0; i < quirkIds().size(); ++i) {
        if (id == quirkIds()[i]) {
            Quirks quirks = now.quirks;
            quirkMenuItems()[i].apply(quirks, event.IsChecked());
            choice = quirksChoice(now, quirks);
        }
    }
    settings().setCompatibility(choiceProfile(), formatCompatibilityChoice(choice));
    if (session->setCompatibility(choice))
        Reset(); // into or out of XO-Chip: the program starts again on the other machine
    showCompatibility();
}

void BrixoFrame::showProgram(bool opened)
{
    const RomCompatibility& rom = session->compatibility();
    // The title belongs to the ROM, through a reset too: the title of a known program, else its
    // file name.
    if (session->hasRomOpen())
        SetTitle(_("Brixo") + wxT(" - ") + (rom.title.empty() ? romFileName : wxString::FromUTF8(rom.title)));
    showCompatibility();
    showColorTheme(); // a program with colours of its own shows them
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
    roleKeys = session->hasRomOpen() ? roleBindings(session->compatibility().keyRoles, userBindings())
                                     : std::vector<RoleBinding>();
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

} // namespace brixo
