#pragma once
// The application object: owns what the main window works with (the settings, the controllers,
// the program database, the message sink), creates the window and hands it every key event.
#include "app/LaunchOptions.h"
#include "config/BrixoConfig.h"
#include "config/UserMessage.h"
#include "input/Joysticks.h"
#include "platform/SdlSubsystems.h"

#include <wx/app.h>

#include <memory>

namespace brixo {

class BrixoFrame;
class ProgramDatabase;
class SettingsAutosave;
class SignalShutdown;

// Hands the settings for this run only (from the command line) to `config`, before the window
// reads it.
void holdRunSettings(BrixoConfig& config, const LaunchOptions& options);

class BrixoApp : public wxApp {
public:
    // `options`: the command line's ROM and settings for this run.
    explicit BrixoApp(const LaunchOptions& options = LaunchOptions());
    ~BrixoApp() override;
    bool OnInit() override;
    int OnExit() override;
    int FilterEvent(wxEvent& event) override;

    BrixoFrame* getMainFrame() const { return mainFrame; }
    UserMessages& getMessages() { return messages; }
    BrixoConfig& getConfig() { return config; }
    Joysticks& getJoysticks() { return joysticks; }

private:
    LaunchOptions launchOptions;
    SdlSubsystems sdl;     // SDL for the sound output and the controllers; outlives the window
    UserMessages messages; // before the configuration, which reports through it
    BrixoConfig config;
    Joysticks joysticks;
    const ProgramDatabase& database;
    BrixoFrame* mainFrame = nullptr;
    std::unique_ptr<SignalShutdown> signalShutdown;
    std::unique_ptr<SettingsAutosave> settingsAutosave;
};

} // namespace brixo
