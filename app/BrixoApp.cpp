// The application object: creates the main window and routes every key event to it.
#include "app/BrixoApp.h"

#include "app/BrixoFrame.h"
#include "app/SettingsAutosave.h"
#include "app/SignalShutdown.h"
#include "core/ProgramDatabase.h"
#include "input/Joysticks.h"

#include <wx/image.h>
#include <wx/toplevel.h>

#include <cstdio>

namespace brixo {

void holdRunSettings(BrixoConfig& config, const LaunchOptions& options)
{
    if (options.fullScreen)
        config.holdFullScreen(true);
    if (options.mute)
        config.holdSound(false);
    if (options.speedGiven)
        config.holdSpeed(options.speedAuto, options.speedStep);
    if (!options.quirks.empty())
        config.holdCompatibility(options.quirks);
}

BrixoApp::BrixoApp(const LaunchOptions& options)
    : launchOptions(options), config(messages), database(ProgramDatabase::builtIn())
{
}

BrixoApp::~BrixoApp() = default;

bool BrixoApp::OnInit()
{
    wxInitAllImageHandlers();
    signalShutdown = std::make_unique<SignalShutdown>([this] { return mainFrame; });
    holdRunSettings(config, launchOptions);
    // The controllers run from the start, whether or not the sound ever opens.
    if (!joysticks.start(sdl))
        std::printf("No game controllers: %s\n", sdl.error().c_str());
    mainFrame = new BrixoFrame(nullptr, wxID_ANY, FrameCollaborators{config, joysticks, database, messages, sdl});
    // Forget the window once the toolkit destroys it, so that the filter never compares
    // against a window that is gone.
    mainFrame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == mainFrame) {
            mainFrame = nullptr;
            settingsAutosave.reset(); // the exit saved them
        }
        event.Skip();
    });
    settingsAutosave = std::make_unique<SettingsAutosave>(config);
    mainFrame->bindKeyHandlers();
    mainFrame->Show();
    SetTopWindow(mainFrame);
    // The ROM of the command line opens once the window is up, as File > Open would open it;
    // one that can't be read is reported and the logo goes on.
    if (!launchOptions.romPath.empty()) {
        const wxString path = launchOptions.romPath;
        BrixoFrame* frame = mainFrame;
        frame->CallAfter([frame, path] {
            if (!frame->isClosing())
                frame->OpenRom(path);
        });
    }
    if (launchOptions.library) {
        BrixoFrame* frame = mainFrame;
        frame->CallAfter([frame] {
            if (!frame->isClosing())
                frame->showLibrary();
        });
    }
    return true;
}

int BrixoApp::OnExit()
{
    settingsAutosave.reset();
    signalShutdown.reset();
    return wxApp::OnExit();
}

// While the main window is the top window, every key press and release in it goes to the
// emulator's key handling and no other handler sees it: the menus' accelerators neither, so a
// command runs once, from the command table. Keys of another top-level window (a dialog) take
// their normal course.
int BrixoApp::FilterEvent(wxEvent& event)
{
    if (mainFrame == nullptr || GetTopWindow() != mainFrame)
        return Event_Skip;
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_KEY_DOWN && type != wxEVT_KEY_UP)
        return Event_Skip;
    if (wxWindow* source = wxDynamicCast(event.GetEventObject(), wxWindow)) {
        if (wxGetTopLevelParent(source) != mainFrame)
            return Event_Skip;
    }
    if (type == wxEVT_KEY_DOWN) {
        wxKeyEvent& key = static_cast<wxKeyEvent&>(event);
        mainFrame->OnKeyDown(key);
        return Event_Processed;
    }
    if (type == wxEVT_KEY_UP) {
        mainFrame->OnKeyUp(static_cast<wxKeyEvent&>(event));
        return Event_Processed;
    }
    return Event_Skip;
}

} // namespace brixo
