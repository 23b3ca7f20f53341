// BrixoFrame: display and settings switches — colour theme, inverse colours, window sizes, full
// screen, square pixels, on-screen text, texture filtering and sleeping in the worker. Each
// setter changes the effect, sets the menu check mark and records the choice in the
// configuration.
#include "app/BrixoFrame.h"

#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"

namespace {

// The theme chosen by an item of the "Color Theme" menu (no item selects ColorTheme::Inverse).
bool themeOfMenuId(long id, ColorTheme& theme)
{
    const struct {
        long id;
        ColorTheme theme;
    } items[] = {
        {BrixoFrame::idMenuCTDefault, ColorTheme::Default}, {BrixoFrame::idMenuCTC64, ColorTheme::C64},
        {BrixoFrame::idMenuCTGameBoy, ColorTheme::GameBoy}, {BrixoFrame::idMenuCTRed, ColorTheme::Red},
        {BrixoFrame::idMenuCTGreen, ColorTheme::Green},     {BrixoFrame::idMenuCTBlue, ColorTheme::Blue},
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
    if (!machine()) return;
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
    if (!machine() || !glCanvas) return;
    glCanvas->setLetterboxColor(glCanvas->getThemeColors().unlit());
}

void BrixoFrame::SetFullScreenMode(bool on)
{
    if (!machine()) return;
    if (menuFullScreen) menuFullScreen->Check(on);
    ShowFullScreen(on, wxFULLSCREEN_ALL);
    BrixoConfig::getInstance()->setFullScreen(on);
}

void BrixoFrame::SetColorTheme(ColorTheme theme, bool save)
{
    if (!machine() || !glCanvas) return;
    if (theme == glCanvas->getColorTheme()) {
        updateLetterboxColor();
        return;
    }
    // The display alone changes: the machine holds no colours.
    glCanvas->setColorTheme(theme, glCanvas->getInverseColor());
    presentedSerial = 0; // shown again in the new colours
    updateLetterboxColor();

    wxMenuItem* item = menuCTDefault;
    switch (theme) {
    case ColorTheme::C64: item = menuCTC64; break;
    case ColorTheme::GameBoy: item = menuCTGameBoy; break;
    case ColorTheme::Red: item = menuCTRed; break;
    case ColorTheme::Green: item = menuCTGreen; break;
    case ColorTheme::Blue: item = menuCTBlue; break;
    default: break; // Default, Inverse and unknown values show "Default"
    }
    if (item) item->Check(true);

    if (save) BrixoConfig::getInstance()->setColorTheme(theme);
}

// The check mark shows what the screen shows, also when the change is not recorded (a MegaChip
// program turns inversion off without changing the stored choice).
void BrixoFrame::SetInverseColor(bool inverse, bool save)
{
    if (!machine() || !glCanvas) return;
    if (inverse != glCanvas->getInverseColor()) {
        glCanvas->setColorTheme(glCanvas->getColorTheme(), inverse);
        presentedSerial = 0; // shown again in the new colours
    }
    updateLetterboxColor();
    if (menuCTInverse) menuCTInverse->Check(inverse);
    if (save) BrixoConfig::getInstance()->setInverseColor(inverse);
}

void BrixoFrame::OnChooseColorTheme(wxCommandEvent& event)
{
    ColorTheme theme = ColorTheme::Default;
    if (machine() && themeOfMenuId(event.GetId(), theme)) SetColorTheme(theme, true);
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
    if (!machine()) return;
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

    int width = 0;
    int height = 0;
    {
        auto lock = lockMachine();
        width = machine()->getWidth();
        height = machine()->getHeight();
    }
    // The window may come out larger than asked for (the menu bar sets a minimum width); the
    // picture keeps the asked size all the same, centred.
    const wxSize size(scale * width, scale * height);
    if (glCanvas) glCanvas->setRequestedPictureSize(size);
    SetClientSize(size);
}
