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
    settings().setUseSleep(on);
    session->setUseSleep(on);
}

void BrixoFrame::SetDisplayHUD(bool on)
{
    if (menuDisplayHUD) menuDisplayHUD->Check(on);
    if (glCanvas) glCanvas->setDisplayHUD(on);
    settings().setDisplayHUD(on);
}

void BrixoFrame::SetFiltered(bool on)
{
    if (!machine()) return;
    if (glCanvas) glCanvas->setFiltered(on);
    presentedSerial = 0; // shown again with the new filter
    if (menuFiltered) menuFiltered->Check(on);
    settings().setFiltered(on);
}

void BrixoFrame::SetKeepAspectRatio(bool on)
{
    if (glCanvas) glCanvas->setKeepAspectRatio(on);
    if (menuKeepAspectRatio) menuKeepAspectRatio->Check(on);
    settings().setKeepAspectRatio(on);
}

void BrixoFrame::updateLetterboxColor()
{
    if (!machine() || !glCanvas) return;
    uint32_t background = 0;
    {
        auto lock = lockMachine();
        background = machine()->getColor(machine()->getColorTheme()).background;
    }
    glCanvas->setLetterboxColor(background);
}

void BrixoFrame::SetFullScreenMode(bool on)
{
    if (!machine()) return;
    if (menuFullScreen) menuFullScreen->Check(on);
    ShowFullScreen(on, wxFULLSCREEN_ALL);
    settings().setFullScreen(on);
}

void BrixoFrame::SetColorTheme(Chip8ColorTheme theme, bool save)
{
    if (!machine()) return;
    {
        auto lock = lockMachine();
        if (theme == machine()->getColorTheme()) {
            lock.unlock();
            // A new machine or a reset may have changed the colours below the same theme.
            updateLetterboxColor();
            return;
        }
        machine()->setColorTheme(theme); // recolours both screen buffers
    }
    updateLetterboxColor();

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

    if (save) settings().setColorTheme(theme);
}

// The check mark shows what the screen shows, also when the change is not recorded (a MegaChip
// program turns inversion off without changing the stored choice).
void BrixoFrame::SetInverseColor(bool inverse, bool save)
{
    if (!machine()) return;
    {
        auto lock = lockMachine();
        if (inverse != machine()->getInverseColor()) machine()->setInverseColor(inverse);
    }
    updateLetterboxColor();
    if (menuCTInverse) menuCTInverse->Check(inverse);
    if (save) settings().setInverseColor(inverse);
}

void BrixoFrame::OnChooseColorTheme(wxCommandEvent& event)
{
    Chip8ColorTheme theme = CT_DEFAULT;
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
    SetFiltered(!settings().getFiltered());
}

void BrixoFrame::OnMenuKeepAspectRatioSelected(wxCommandEvent&)
{
    SetKeepAspectRatio(!settings().getKeepAspectRatio());
}

void BrixoFrame::OnMenuUseSleepSelected(wxCommandEvent&)
{
    SetUseSleep(!settings().getUseSleep());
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
