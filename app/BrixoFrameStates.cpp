// Saved states of the open ROM: the quick state (F2 saves, F3 loads), the ten slots of
// File > Save state / Load state, each with a thumbnail of its screen beside it, and rewind
// (Backspace held).
#include "app/BrixoFrame.h"

#include "app/PauseGuard.h"
#include "app/StateSlotDialog.h"
#include "config/BrixoConfig.h"
#include "config/ConfigStore.h"
#include "config/UserMessage.h"
#include "display/Chip8GL.h"
#include "display/ColorTheme.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cstdio>
#include <vector>

namespace brixo {

namespace {

// Thumbnails fit this box, keeping the screen's proportions.
constexpr int ThumbnailWidth = 128;
constexpr int ThumbnailHeight = 96;

// The session and the state files take paths as UTF-8 in std::string, so the conversion is spelled
// out and doesn't depend on the locale.
std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// The screen as a thumbnail PNG, written beside the state (a temporary file, then renamed).
bool writeThumbnail(const wxString& path, const std::vector<unsigned char>& rgba, int width, int height)
{
    // Four bytes are needed per pixel: a 64x32 screen needs 8192. The size_t cast keeps the
    // product out of int arithmetic, and a short buffer is refused before the loop can read past
    // it.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4)
        return false;
    wxImage image(width, height, false);
    unsigned char* rgb = image.GetData();
    // wxImage keeps three bytes per pixel, so the alpha byte of each source pixel is dropped.
    for (size_t p = 0; p < size_t(width) * height; ++p) {
        rgb[3 * p] = rgba[4 * p];
        rgb[3 * p + 1] = rgba[4 * p + 1];
        rgb[3 * p + 2] = rgba[4 * p + 2];
    }
    // The smaller ratio makes both sides fit: 64x32 gives min(2, 3) = 2 and a 128x64 thumbnail,
    // and 256x192 gives 0.5 and 128x96.
    const double scale = std::min(double(ThumbnailWidth) / width, double(ThumbnailHeight) / height);
    // A very long, thin picture could round down to a side of 0, which Rescale doesn't accept;
    // each side stays at least 1.
    image.Rescale(std::max(1, int(width * scale)), std::max(1, int(height * scale)), wxIMAGE_QUALITY_NORMAL);
    // The PNG type is passed explicitly below, since the ".tmp" ending says nothing about the
    // format.
    const wxString temporary = path + ".tmp";
    wxLogNull quiet;
    if (!image.SaveFile(temporary, wxBITMAP_TYPE_PNG))
        return false;
    // The final true lets the rename replace an older thumbnail, which stays in place until the
    // new one is completely written.
    return wxRenameFile(temporary, path, true);
}

} // namespace

// Hands the session the current data folder before asking for its files. The save and load methods
// below call this for that effect alone and ignore the result.
StateFiles BrixoFrame::stateFiles() const
{
    session->setDataFolder(utf8(userDataFolder()));
    return session->stateFiles();
}

// The menu handlers take an empty result to mean that no ROM is open.
wxString BrixoFrame::statesFolder() const
{
    return wxString::FromUTF8(stateFiles().folder());
}

wxString BrixoFrame::stateFile(int slot) const
{
    return wxString::FromUTF8(stateFiles().stateFile(slot));
}

bool BrixoFrame::saveState(int slot)
{
    // Must come before session->saveState, so that the session has its data folder.
    stateFiles();
    const StateOutcome saved = session->saveState(slot);
    if (saved.kind == StateOutcome::Kind::NoProgram) {
        statusBar->SetStatusText(_("No ROM open: there is no game to save"), 0);
        return false;
    }
    if (saved.ok()) {
        // The thumbnail in the colours the screen shows.
        std::vector<unsigned char> screen;
        pictureToRgba(saved.picture, glCanvas->getThemeColors(), screen);
        const wxString picture = wxString::FromUTF8(saved.thumbnailPath);
        // A thumbnail that fails doesn't fail the save: the state is already stored, and the
        // method still reports success.
        if (!writeThumbnail(picture, screen, saved.picture.width, saved.picture.height))
            wxRemoveFile(picture); // no thumbnail rather than the one of another state
        statusBar->SetStatusText(slot == QuickStateSlot ? _("Quick state saved")
                                                        : wxString::Format(_("State saved in slot %d"), slot), 0);
        return true;
    }
    messages().show(wxString::Format(_("The state can't be saved: %s."), wxString::FromUTF8(saved.error)),
                    _("Brixo"), wxOK | wxICON_ERROR);
    return false;
}

bool BrixoFrame::loadState(int slot)
{
    stateFiles();
    const StateOutcome loaded = session->loadState(slot);
    // No open program and an empty slot are ordinary answers and go to the status bar; any other
    // failure opens a message box with the path and the reason. Only Loaded reaches the code after
    // the switch.
    switch (loaded.kind) {
    case StateOutcome::Kind::NoProgram:
        statusBar->SetStatusText(_("No ROM open: there is no saved game to load"), 0);
        return false;
    case StateOutcome::Kind::Missing:
        statusBar->SetStatusText(slot == QuickStateSlot ? _("No quick state saved for this ROM")
                                                        : wxString::Format(_("Slot %d is empty"), slot), 0);
        return false;
    case StateOutcome::Kind::Loaded:
        break;
    default:
        messages().show(wxString::Format(_("The state \"%s\" can't be loaded: %s."), wxString::FromUTF8(loaded.path),
                                         wxString::FromUTF8(loaded.error)),
                        _("Brixo"), wxOK | wxICON_ERROR);
        return false;
    }
    sound.reset(); // the loaded state's sound starts with the next snapshot
    // Asks for the picture to be shown again over the next refreshes, even if it counts as
    // unchanged.
    representCount = RepresentRefreshes;
    statusBar->SetStatusText(slot == QuickStateSlot ? _("Quick state loaded")
                                                    : wxString::Format(_("State of slot %d loaded"), slot), 0);
    return true;
}

void BrixoFrame::keepResumeState()
{
    if (!settings().getResumePrograms() || !session->hasRomOpen())
        return; // the logo program always starts afresh
    stateFiles();
    const StateOutcome saved = session->saveState(StateFiles::ResumeSlot);
    // A failure is only printed, with no message box to answer; the precision in the format cuts
    // the path and the reason to 200 bytes each.
    if (saved.kind == StateOutcome::Kind::SaveFailed)
        std::printf("Brixo: the resume state %.200s can't be saved: %.200s\n", saved.path.c_str(),
                    saved.error.c_str());
}

// True only when a state was really loaded. With the setting off, no ROM open or no resume state
// stored, it returns false without any message, and the program runs from its start.
bool BrixoFrame::resumeProgram()
{
    if (!settings().getResumePrograms() || !session->hasRomOpen())
        return false;
    stateFiles();
    const StateOutcome loaded = session->loadState(StateFiles::ResumeSlot);
    if (loaded.kind == StateOutcome::Kind::LoadFailed) {
        // A damaged resume state is dropped: the program starts afresh, now and next time.
        std::printf("Brixo: the resume state %.200s can't be loaded: %.200s\n", loaded.path.c_str(),
                    loaded.error.c_str());
        wxRemoveFile(wxString::FromUTF8(loaded.path));
    }
    if (loaded.kind != StateOutcome::Kind::Loaded)
        return false;
    sound.reset();
    representCount = RepresentRefreshes;
    // The dash lies outside ASCII, so the text is decoded as UTF-8 rather than by the locale.
    statusBar->SetStatusText(wxString::FromUTF8("Resumed \u2014 CTRL+R starts afresh"), 0);
    return true;
}

void BrixoFrame::setResumePrograms(bool on)
{
    checkCommand("emulation.resume", on);
    settings().setResumePrograms(on);
}

void BrixoFrame::setRewinding(bool on)
{
    // A held key repeats its press, and the first test turns each repeat into nothing, so the
    // sound is reset only when rewinding really starts or ends.
    if (on == session->isRewinding() || !session->setRewinding(on))
        return; // the engine refuses a rewind with no program running
    sound.reset(); // no sound while time runs backwards; the state reached plays its own
    showStatus(runningState());
}

void BrixoFrame::OnFocusLeft(wxFocusEvent& event)
{
    setRewinding(false);
    // Skip passes the event on, so the toolkit still does its own focus handling.
    event.Skip();
}

void BrixoFrame::OnActivated(wxActivateEvent& event)
{
    // Gaining activation changes nothing; a rewind starts only from the key.
    if (!event.GetActive())
        setRewinding(false);
    event.Skip();
}

// Returns true when the key is used up here. The release of F2 or F3 is used up too, though only
// the press acts, so neither half reaches the caller as an ordinary key.
bool BrixoFrame::stateKey(int code, bool down)
{
    switch (code) {
    case WXK_F2:
        if (down)
            saveState(QuickStateSlot);
        return true;
    case WXK_F3:
        if (down)
            loadState(QuickStateSlot);
        return true;
    case WXK_BACK:
        // A machine key bound to Backspace keeps it.
        for (unsigned char n = 0; n < BrixoConfig::KEY_COUNT; ++n)
            if (hostBindingMatches(n, code, code))
                return false;
        // Press starts the rewind and release ends it, through the same call.
        setRewinding(down);
        return true;
    default:
        return false;
    }
}

void BrixoFrame::OnMenuSaveState(wxCommandEvent&)
{
    // Checked before the dialog opens, so the user isn't asked for a slot that can't be filled.
    if (statesFolder().empty()) {
        statusBar->SetStatusText(_("No ROM open: there is no game to save"), 0);
        return;
    }
    // The guard outlives the dialog and the save, so the state written is that of the moment the
    // command was chosen.
    const PauseGuard pause(*this);
    StateSlotDialog dialog(this, StateSlotDialog::Purpose::Save, readStateSlots(statesFolder(), 1, StateSlotCount));
    // Slots are listed from 1, so a chosen slot of 0 or less counts as no choice.
    if (dialog.ShowModal() == wxID_OK && dialog.chosenSlot() > 0)
        saveState(dialog.chosenSlot());
}

void BrixoFrame::OnMenuLoadState(wxCommandEvent&)
{
    if (statesFolder().empty()) {
        statusBar->SetStatusText(_("No ROM open: there is no saved game to load"), 0);
        return;
    }
    const PauseGuard pause(*this);
    // The slots are read from the folder each time the dialog opens, so states saved since the
    // last time are listed.
    StateSlotDialog dialog(this, StateSlotDialog::Purpose::Load, readStateSlots(statesFolder(), 1, StateSlotCount));
    if (dialog.ShowModal() == wxID_OK && dialog.chosenSlot() > 0)
        loadState(dialog.chosenSlot());
}

} // namespace brixo
