#pragma once
// The application object: creates the main window and hands it every key event.
#include "app/LaunchOptions.h"
#include "platform/SdlSubsystems.h"

#include <wx/app.h>

class BrixoFrame;

class BrixoApp : public wxApp {
public:
    ~BrixoApp() override;
    bool OnInit() override;
    int FilterEvent(wxEvent& event) override;

    BrixoFrame* getMainFrame() const { return mainFrame; }

    // The command line's ROM and settings for this run, given before the toolkit starts.
    static void setLaunchOptions(const LaunchOptions& options);
    // Hands the settings for this run only to the configuration (before the window reads it).
    static void holdRunSettings(const LaunchOptions& options);

private:
    SdlSubsystems sdl; // SDL for the sound output and the controllers; outlives the window
    BrixoFrame* mainFrame = nullptr;
};
