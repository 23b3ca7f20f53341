#pragma once
// The application object: creates the main window and hands it every key event.
#include "app/LaunchOptions.h"

#include <wx/app.h>

#include <memory>

class BrixoFrame;
class SettingsAutosave;
class SignalShutdown;

class BrixoApp : public wxApp {
public:
    BrixoApp();
    ~BrixoApp() override;
    bool OnInit() override;
    int OnExit() override;
    int FilterEvent(wxEvent& event) override;

    BrixoFrame* getMainFrame() const { return mainFrame; }

    // The command line's ROM and settings for this run, given before the toolkit starts.
    static void setLaunchOptions(const LaunchOptions& options);
    // Hands the settings for this run only to the configuration (before the window reads it).
    static void holdRunSettings(const LaunchOptions& options);

private:
    BrixoFrame* mainFrame = nullptr;
    std::unique_ptr<SignalShutdown> signalShutdown;
    std::unique_ptr<SettingsAutosave> settingsAutosave;
};
