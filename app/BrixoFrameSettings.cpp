// BrixoFrame: display and settings switches — colour theme, inverse colours, window sizes, full
// screen, square pixels, on-screen text, texture filtering and sleeping in the worker. Each
// setter changes the effect, sets the menu check mark and records the choice in the
// configuration.
#include "app/BrixoFrame.h"

#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"

namespace {

// The theme chosen by an item of the "Color Theme" menu (no item selects CT_INVERSE).
bool themeOfMenuId(long id, Chip8ColorTheme& theme)
{
    const struct {
        long id;
        Chip8ColorTheme theme;
    } items[] = {
        {BrixoFrame::idMenuCTDefault, CT_DEFAULT}, {BrixoFrame::idMenuCTC64, CT_C64},
        {BrixoFrame::idMenuCTGameBoy, CT_GAMEBOY}, {BrixoFrame::idMenuCTRed, CT_RED},
        {BrixoFrame::idMenuCTGreen, CT_GREEN},     {BrixoFrame::idMenuCTBlue, CT_BLUE},
    };
    for (const auto& item : items) {
        if (item.id == id) {
            theme = item.theme;
            return true;
        }
    }
    return false;
}

} // namespace

void BrixoFrame::SetUseSleep(bool on)
{
    if (menuUseSleep) menuUseSleep->Check(on);
    BrixoConfig::getInstance()->setUseSleep(on);
    session->setUseSleep(on);
}

void BrixoFrame::SetDisplayHUD(bool on)
{
    if (menuDisplayHUD) menuDisplayHUD->Check(on);
    if (glCanvas) glCanvas->setDisplayHUD(on);
    BrixoConfig::getInstance()->setDisplayHUD(on);
}

void BrixoFrame::SetFiltered(bool on)
{
    if (!session->hasMachine()) return;
    if (glCanvas) glCanvas->setFiltered(on);
    presentedSerial = 0; // shown again with the new filter
    if (menuFiltered) menuFiltered->Check(on);
    BrixoConfig::getInstance()->setFiltered(on);
}

void BrixoFrame::SetKeepAspectRatio(bool on)
{
    if (glCanvas) glCanvas->setKeepAspectRatio(on);
    if (menuKeepAspectRatio) menuKeepAspectRatio->Check(on);
    BrixoConfig::getInstance()->setKeepAspectRatio(on);
}

void BrixoFrame::updateLetterboxColor()
{
    if (!session->hasMachine() || !glCanvas) return;
    glCanvas->setLetterboxColor(session->backgroundColor());
}

void BrixoFrame::SetFullScreenMode(bool on)
{
    if (!session->hasMachine()) return;
    if (menuFullScreen) menuFullScreen->Check(on);
    ShowFullScreen(on, wxFULLSCREEN_ALL);
    BrixoConfig::getInstance()->setFullScreen(on);
}

void BrixoFrame::SetColorTheme(Chip8ColorTheme theme, bool save)
{
    if (!session->hasMachine()) return;
    // A new machine or a reset may have changed the colours below the same theme; the theme in
    // force already is not recorded again.
    const bool changed = session->setColorTheme(theme);
    updateLetterboxColor();
    if (!changed) save = false;

    wxMenuItem* item = menuCTDefault;
    switch (theme) {
    case CT_C64: item = menuCTC64; break;
    case CT_GAMEBOY: item = menuCTGameBoy; break;
    case CT_RED: item = menuCTRed; break;
    case CT_GREEN: item = menuCTGreen; break;
    case CT_BLUE: item = menuCTBlue; break;
    default: break; // CT_DEFAULT, CT_INVERSE and unknown values show "Default"
    }
    if (item) item->Check(true);

    if (save) BrixoConfig::getInstance()->setColorTheme(theme);
}

// The check mark shows what the screen shows, also when the change is not recorded (a MegaChip
// program turns inversion off without changing the stored choice).
void BrixoFrame::SetInverseColor(bool inverse, bool save)
{
    if (!session->hasMachine()) return;
    session->setInverseColor(inverse);
    updateLetterboxColor();
    if (menuCTInverse) menuCTInverse->Check(inverse);
    if (save) BrixoConfig::getInstance()->setInverseColor(inverse);
}

void BrixoFrame::OnChooseColorTheme(wxCommandEvent& event)
{
    Chip8ColorTheme theme = CT_DEFAULT;
    if (session->hasMachine() && themeOfMenuId(event.GetId(), theme)) SetColorTheme(theme, true);
}

void BrixoFrame::OnMenuColorInverse(wxCommandEvent& event)
{
    SetInverseColor(event.IsChecked(), true);
}

void BrixoFrame::OnMenuDisplayHUDSelected(wxCommandEvent&)
{
    SetDisplayHUD(menuDisplayHUD && menuDisplayHUD->IsChecked());
}

void BrixoFrame::OnFilter(wxCommandEvent&)
{
    SetFiltered(!BrixoConfig::getInstance()->getFiltered());
}

void BrixoFrame::OnMenuKeepAspectRatioSelected(wxCommandEvent&)
{
    SetKeepAspectRatio(!BrixoConfig::getInstance()->getKeepAspectRatio());
}

void BrixoFrame::OnMenuUseSleepSelected(wxCommandEvent&)
{
    SetUseSleep(!BrixoConfig::getInstance()->getUseSleep());
}

void BrixoFrame::OnMenuSizeSelected(wxCommandEvent& event)
{
    if (!session->hasMachine()) return;
    const long id = event.GetId();
    if (id == idMenuFullScreen) {
        SetFullScreenMode(menuFullScreen && menuFullScreen->IsChecked());
        return;
    }

    int scale = 0;
    if (id == idMenuSize1x1) scale = 1;
    else if (id == idMenuSize2x2) scale = 2;
    else if (id == idMenuSize3x3) scale = 3;
    else if (id == idMenuSize4x4) scale = 4;
    else if (id == idMenuSize5x5) scale = 5;
    else if (id == idMenuSize10x10) scale = 10;
    if (scale == 0) return;

    const EmulationSession::Geometry geometry = session->geometry();
    const int width = geometry.width;
    const int height = geometry.height;
    // The window may come out larger than asked for (the menu bar sets a minimum width); the
    // picture keeps the asked size all the same, centred.
    const wxSize size(scale * width, scale * height);
    if (glCanvas) glCanvas->setRequestedPictureSize(size);
    SetClientSize(size);
}
