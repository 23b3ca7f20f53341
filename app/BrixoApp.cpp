// The application object: creates the main window and routes every key event to it.
#include "app/BrixoApp.h"

#include "app/BrixoFrame.h"
#include "app/SettingsAutosave.h"
#include "app/SignalShutdown.h"
#include "config/BrixoConfig.h"

#include <wx/image.h>
#include <wx/toplevel.h>

namespace {
LaunchOptions launchOptions;
} // namespace

BrixoApp::BrixoApp() = default;
BrixoApp::~BrixoApp() = default;

void BrixoApp::setLaunchOptions(const LaunchOptions& options)
{
    launchOptions = options;
}

void BrixoApp::holdRunSettings(const LaunchOptions& options)
{
    BrixoConfig* config = BrixoConfig::getInstance();
    if (options.fullScreen)
        config->holdFullScreen(true);
    if (options.mute)
        config->holdSound(false);
    if (options.speedGiven)
        config->holdSpeed(options.speedAuto, options.speedStep);
    if (!options.quirks.empty())
        config->holdCompatibility(options.quirks);
}

bool BrixoApp::OnInit()
{
    wxInitAllImageHandlers();
    signalShutdown = std::make_unique<SignalShutdown>([this] { return mainFrame; });
    holdRunSettings(launchOptions);
    mainFrame = new BrixoFrame(nullptr, wxID_ANY);
    // Forget the window once the toolkit destroys it, so that the filter never compares
    // against a window that is gone.
    mainFrame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == mainFrame) {
            mainFrame = nullptr;
            settingsAutosave.reset(); // the exit saved them
        }
        event.Skip();
    });
    settingsAutosave = std::make_unique<SettingsAutosave>(*BrixoConfig::getInstance());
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
    return true;
}

int BrixoApp::OnExit()
{
    settingsAutosave.reset();
    signalShutdown.reset();
    return wxApp::OnExit();
}

// While the main window is the top window, every key press and release in it goes to the
// emulator's key handling and no other handler sees it. Keys of another top-level window (a
// dialog) take their normal course, and so does F1, whose menu accelerator opens the About box.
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
        return key.GetKeyCode() == WXK_F1 && key.GetModifiers() == wxMOD_NONE ? Event_Skip : Event_Processed;
    }
    if (type == wxEVT_KEY_UP) {
        mainFrame->OnKeyUp(static_cast<wxKeyEvent&>(event));
        return Event_Processed;
    }
    return Event_Skip;
}
