// BrixoFrame: the status bar. Its first field shows messages for a while, the second the
// program's state, and the others the machine type, screen size, speed, sound and frame rate. A
// message shows whole: the fields make way for it while it shows, and the window is never
// narrower than the longest message the program can give.
#include "app/BrixoFrame.h"
#include "app/FittedStatusBar.h"

#include "app/KeyRoles.h"
#include "core/Quirks.h"

#include <wx/intl.h>

#include <algorithm>

namespace brixo {

namespace {
// Room beside the text of a status field, on top of the bar's borders.
const int StatusFieldPadding = 16;
} // namespace

void BrixoFrame::buildStatusBar()
{
    auto* bar = new FittedStatusBar(this, StatusBarFieldCount, StatusFieldPadding);
    statusBar = bar;
    SetStatusBar(statusBar);

    // Every field but the first is at least as wide as the longest text it usually shows, in the
    // bar's font (the mode field: the machine type; with a preset it grows to its text).
    for (int field = 1; field < StatusBarFieldCount; ++field) {
        int widest = 0;
        for (const wxString& text : statusFieldTexts(field))
            if (field != StatusBarFieldsMode || !text.Contains(wxT(" | ")))
                widest = std::max(widest, bar->neededWidth(text));
        bar->setUsualWidth(field, widest);
    }
    // What makes way first for a message: the screen size and the sound, then the frame rate, the
    // speed and the machine type; the state last.
    bar->setYieldOrder({StatusBarFieldsResolution, StatusBarFieldsSound, StatusBarFieldsFramePerSec,
                        StatusBarFieldsFrequency, StatusBarFieldsMode, StatusBarFieldsStatus});
    int widest = 0;
    for (const wxString& text : statusMessageTexts())
        widest = std::max(widest, bar->narrowestFor(text));
    SetMinClientSize(wxSize(widest, -1));
}

std::vector<wxString> BrixoFrame::statusMessageTexts()
{
    std::vector<wxString> texts = {
        _("No ROM open: there is no game to save"),
        _("No ROM open: there is no saved game to load"),
        _("Quick state saved"),
        wxString::Format(_("State saved in slot %d"), StateSlotCount),
        _("Quick state loaded"),
        wxString::Format(_("State of slot %d loaded"), StateSlotCount),
        _("No quick state saved for this ROM"),
        wxString::Format(_("Slot %d is empty"), StateSlotCount),
        wxString::FromUTF8("Resumed \u2014 CTRL+R starts afresh"),
        _("No sound device: sound off"),
        wxString(wxT("\u25CF REC 00:00")),
        wxString(wxT("\u25B6 REPLAY")),
        _("Replay ended"),
        _("Input recording saved"),
        _("Recording input (Record input... again stops it)"),
    };
    // The keys of a program that gives every role a key, for each key it may give.
    for (unsigned key = 0; key < 16; ++key) {
        const std::vector<RoleBinding> bound = roleBindings(
            {{"up", key}, {"down", key}, {"left", key}, {"right", key}, {"a", key}, {"b", key}}, {});
        texts.push_back(wxString::FromUTF8(describeRoleBindings(bound)));
    }
    return texts;
}

std::vector<wxString> BrixoFrame::statusFieldTexts(int field)
{
    std::vector<wxString> texts;
    switch (field) {
    case StatusBarFieldsStatus:
        texts = {_("Running"), _("Paused"), _("Rewinding")};
        break;
    case StatusBarFieldsMode:
    case StatusBarFieldsResolution:
    case StatusBarFieldsFrequency: {
        // What each machine type shows: its name, its screen sizes and its automatic rate.
        BaseCHIP8 probe;
        for (Chip8Types type : {Chip8Types::CHIP8, Chip8Types::HIRES_CHIP8, Chip8Types::CHIP8_64X48, Chip8Types::SCHIP8, Chip8Types::MCHIP8, Chip8Types::XOCHIP}) {
            for (bool extended : {false, true}) {
                probe.setExtendedMode(extended);
                probe.setType(type);
                if (field == StatusBarFieldsMode) {
                    // The type alone, or with the quirk preset in force (changed: marked *).
                    const wxString typeText = wxString::FromAscii(probe.getTypeStr());
                    texts.push_back(typeText);
                    for (const QuirkPreset& preset : quirkPresets())
                        texts.push_back(typeText + wxT(" | ") + wxString::FromUTF8(preset.name) + wxT("*"));
                }
                else if (field == StatusBarFieldsResolution)
                    texts.push_back(wxString::Format(wxT("%dx%d"), probe.getWidth(), probe.getHeight()));
                else
                    texts.push_back(getFrequencyStr(static_cast<long>(probe.getFrequencyMultiplicator() * BASE_FREQ)));
            }
        }
        if (field == StatusBarFieldsFrequency) {
            for (float ratio : FREQ_MENU_INDEX)
                texts.push_back(getFrequencyStr(static_cast<long>(ratio * BASE_FREQ)));
        }
        break;
    }
    case StatusBarFieldsSound:
        texts = {_("On"), _("Off")};
        break;
    case StatusBarFieldsFramePerSec:
        texts = {wxString::Format(wxT("%d FPS"), 9999)};
        break;
    default:
        break;
    }
    return texts;
}

} // namespace brixo
