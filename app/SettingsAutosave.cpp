#include "app/SettingsAutosave.h"

#include "config/BrixoConfig.h"
#include "config/ConfigStore.h"

#include <chrono>

namespace {
constexpr int kTickMs = 500;
constexpr std::chrono::milliseconds kSettle{1000};
} // namespace

SettingsAutosave::SettingsAutosave(BrixoConfig& settings) : config(settings)
{
    timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (!config.getConfig()) return;
        config.writeSettings(config.getProfileName());
        flushSettledConfigStore(config.getConfig(), kSettle);
    });
    timer.Start(kTickMs);
}

SettingsAutosave::~SettingsAutosave()
{
    timer.Stop();
}
