// BrixoFrame: display and settings switches — colour theme, inverse colours, window sizes, full
// screen, square pixels, on-screen text, texture filtering and sleeping in the worker. Each
// setter changes the effect, sets the menu check mark and records the choice in the
// configuration.
#include "app/BrixoFrame.h"

#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"

void BrixoFrame::SetUseSleep(bool on)
{
    checkCommand("emulation.sleep", on);
    settings().setUseSleep(on);
    session->setUseSleep(on);
}

void BrixoFrame::SetDisplayHUD(bool on)
{
    checkCommand("view.hud", on);
    if (glCanvas) glCanvas->setDisplayHUD(on);
    settings().setDisplayHUD(on);
}

void BrixoFrame::SetFiltered(bool on)
{
    if (!session->hasMachine()) return;
    if (glCanvas) glCanvas->setFiltered(on);
    presentedSerial = 0; // shown again with the new filter
    checkCommand("view.filter", on);
    settings().setFiltered(on);
}

void BrixoFrame::SetKeepAspectRatio(bool on)
{
    if (glCanvas) glCanvas->setKeepAspectRatio(on);
    checkCommand("view.aspect", on);
    settings().setKeepAspectRatio(on);
}

void BrixoFrame::updateLetterboxColor()
{
    if (!session->hasMachine() || !glCanvas) return;
    glCanvas->setLetterboxColor(glCanvas->getThemeColors().unlit());
}

void BrixoFrame::SetFullScreenMode(bool on)
{
    if (!session->hasMachine()) return;
    checkCommand("view.fullscreen", on);
    ShowFullScreen(on, wxFULLSCREEN_ALL);
    settings().setFullScreen(on);
}

void BrixoFrame::SetColorTheme(ColorTheme theme, bool save)
{
    if (!session->hasMachine() || !glCanvas) return;
    // The display alone changes: the machine holds no colours. The theme in force already is
    // not recorded again.
    const bool changed = theme != glCanvas->getColorTheme();
    if (changed) {
        glCanvas->setColorTheme(theme, glCanvas->getInverseColor());
        presentedSerial = 0; // shown again in the new colours
    }
    updateLetterboxColor();
    if (!changed) save = false;

    const char* item = "theme.default";
    switch (theme) {
    case ColorTheme::C64: item = "theme.c64"; break;
    case ColorTheme::GameBoy: item = "theme.gameboy"; break;
    case ColorTheme::Red: item = "theme.red"; break;
    case ColorTheme::Green: item = "theme.green"; break;
    case ColorTheme::Blue: item = "theme.blue"; break;
    default: break; // Default, Inverse and unknown values show "Default"
    }
    checkCommand(item, true);

    if (save) settings().setColorTheme(theme);
}

// The check mark shows what the screen shows, also when the change is not recorded (a MegaChip
// program turns inversion off without changing the stored choice).
void BrixoFrame::SetInverseColor(bool inverse, bool save)
{
    if (!session->hasMachine() || !glCanvas) return;
    if (inverse != glCanvas->getInverseColor()) {
        glCanvas->setColorTheme(glCanvas->getColorTheme(), inverse);
        presentedSerial = 0; // shown again in the new colours
    }
    updateLetterboxColor();
    checkCommand("theme.inverse", inverse);
    if (save) settings().setInverseColor(inverse);
}

void BrixoFrame::setPictureScale(int scale)
{
    if (!session->hasMachine() || scale <= 0) return;
    const EmulationSession::Geometry geometry = session->geometry();
    const int width = geometry.width;
    const int height = geometry.height;
    // The window may come out larger than asked for (the menu bar sets a minimum width); the
    // picture keeps the asked size all the same, centred.
    const wxSize size(scale * width, scale * height);
    if (glCanvas) glCanvas->setRequestedPictureSize(size);
    SetClientSize(size);
}
