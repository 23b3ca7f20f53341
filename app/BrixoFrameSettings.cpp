// BrixoFrame: display and settings switches — colour theme, inverse colours, window sizes, full
// screen, square pixels, on-screen text, texture filtering and sleeping in the worker. Each
// setter changes the effect, sets the menu check mark and records the choice in the
// configuration.
#include "app/BrixoFrame.h"

#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"

#include <algorithm>
#include <optional>

namespace brixo {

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
    // A program's own colours show its beep in the bars, as Octo does.
    const uint32_t color = glCanvas->getTheme().letterbox(snapshot.hasMachine && snapshot.beep);
    if (color == glCanvas->getLetterboxColor()) return;
    glCanvas->setLetterboxColor(color);
    representCount = std::max(representCount, 1); // the bars show their new colour at once
}

void BrixoFrame::SetFullScreenMode(bool on)
{
    if (!session->hasMachine()) return;
    checkCommand("view.fullscreen", on);
    ShowFullScreen(on, wxFULLSCREEN_ALL);
    settings().setFullScreen(on);
}

ShownTheme BrixoFrame::programTheme() const
{
    const RomCompatibility& rom = session->compatibility();
    const bool open = session->hasRomOpen();
    ShownTheme theme = themeFor(open ? rom.program : nullptr, open ? rom.entry : nullptr,
                                open ? settings().getProgramTheme(rom.sha1) : std::nullopt, settings().getColorTheme());
    theme.inverse = glCanvas ? glCanvas->getInverseColor() : false;
    return theme;
}

void BrixoFrame::showColorTheme(const ShownTheme& theme)
{
    if (!session->hasMachine() || !glCanvas) return;
    // The display alone changes: the machine holds no colours.
    const ShownTheme& now = glCanvas->getTheme();
    const ThemeColors before = now.colors(), after = theme.colors();
    glCanvas->setTheme(theme); // the bars in its quiet colour: the next snapshot tells a beep
    if (!std::equal(before.color, before.color + 4, after.color))
        presentedSerial = 0; // shown again in the new colours
    representCount = std::max(representCount, 1); // the bars too, also around a still picture

    const int own = commandId("theme.program");
    menuBar->Enable(own, theme.own.has_value());
    const char* item = "theme.default";
    switch (theme.theme) {
    case ColorTheme::C64: item = "theme.c64"; break;
    case ColorTheme::GameBoy: item = "theme.gameboy"; break;
    case ColorTheme::Red: item = "theme.red"; break;
    case ColorTheme::Green: item = "theme.green"; break;
    case ColorTheme::Blue: item = "theme.blue"; break;
    default: break; // Default, Inverse and unknown values show "Default"
    }
    checkCommand(theme.ownShown ? "theme.program" : item, true);
}

void BrixoFrame::showColorTheme()
{
    showColorTheme(programTheme());
}

// A program with colours of its own keeps the user's choice for itself; any other program
// changes the theme of all of them.
void BrixoFrame::SetColorTheme(ColorTheme theme, bool save)
{
    if (!session->hasMachine() || !glCanvas) return;
    ShownTheme shown = programTheme();
    // The theme in force already is not recorded again.
    const ShownTheme& now = glCanvas->getTheme();
    if (save && (now.ownShown || theme != now.theme)) {
        if (shown.own)
            settings().setProgramTheme(session->compatibility().sha1, theme);
        else
            settings().setColorTheme(theme);
    }
    shown.theme = theme;
    shown.ownShown = false;
    showColorTheme(shown);
}

void BrixoFrame::chooseProgramColours()
{
    if (!session->hasMachine() || !glCanvas) return;
    if (session->hasRomOpen() && programTheme().own)
        settings().setProgramTheme(session->compatibility().sha1, std::nullopt);
    showColorTheme();
}

// The check mark shows what the screen shows, also when the change is not recorded (a MegaChip
// program turns inversion off without changing the stored choice).
void BrixoFrame::SetInverseColor(bool inverse, bool save)
{
    if (!session->hasMachine() || !glCanvas) return;
    ShownTheme theme = glCanvas->getTheme();
    theme.inverse = inverse;
    showColorTheme(theme);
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

} // namespace brixo
