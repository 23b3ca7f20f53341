#include "app/SettingsAutosave.h"

#include "config/BrixoConfig.h"
#include "config/ConfigStore.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>

#include <chrono>

namespace brixo {

namespace {
constexpr int kTickMs = 500;
constexpr std::chrono::milliseconds kSettle{1000};

// A modal dialog may hold changes the user has not taken yet (the keypad dialog captures keys into
// the bindings in use until OK or Cancel): nothing is written while one is open.
bool modalDialogOpen()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
            return true;
    return false;
}
} // namespace

SettingsAutosave::SettingsAutosave(BrixoConfig& settings) : config(settings)
{
    timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (!config.getConfig() || config.isEditingBindings() || modalDialogOpen()) return;
        config.writeSettings(config.getProfileName());
        flushSettledConfigStore(config.getConfig(), kSettle);
    });
    timer.Start(kTickMs);
}

SettingsAutosave::~SettingsAutosave()
{
    timer.Stop();
}

} // namespace brixo
