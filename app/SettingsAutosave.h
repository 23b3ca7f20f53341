#pragma once
// Writes the settings to their store soon after they change: every half second the settings
// go to the store object, and the store writes its file once the last change is a second old.
#include <wx/timer.h>

namespace brixo {

class BrixoConfig;

class SettingsAutosave {
public:
    explicit SettingsAutosave(BrixoConfig& config);
    ~SettingsAutosave();

    SettingsAutosave(const SettingsAutosave&) = delete;
    SettingsAutosave& operator=(const SettingsAutosave&) = delete;

private:
    BrixoConfig& config;
    wxTimer timer;
};

} // namespace brixo
