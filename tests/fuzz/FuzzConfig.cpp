// libFuzzer target: any bytes as the text of the configuration store, parsed from memory. The
// lines the store cannot take are dropped as on start-up, then every setting, the key profile
// of "General" and a ROM profile are read, and the compatibility choice is looked up.
// (brixo-fuzz-config-file takes the same inputs through the file store: repair, save, merge.)
#include "config/BrixoConfig.h"
#include "config/ConfigStore.h"
#include "config/UserMessage.h"

#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/debug.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace brixo;

namespace {

std::string storeText; // what the next store opened reads
// No message box may open: every message is answered as OK.
const UserMessages messages([](const wxString&, const wxString&, long) { return int(wxOK); });
std::unique_ptr<BrixoConfig> config; // opened once, as at start-up

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!wxInitialize())
        std::abort();
    wxLog::EnableLogging(false); // the store's complaints about the text are expected here
    // wxFileConfig asserts on some texts (a group header repeated under another group, among
    // others) and goes on; the printed assertion with its call stack would cost more than the run.
    wxSetAssertHandler(nullptr);
    // A store without a file: Flush writes nothing, so every open reads the input again.
    config = std::make_unique<BrixoConfig>(messages, [] {
        wxMemoryInputStream in(storeText.data(), storeText.size());
        return static_cast<wxConfigBase*>(new wxFileConfig(in));
    });
    config->loadConfig("General");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    bool damaged = false;
    storeText = keepParsableLines(std::string(reinterpret_cast<const char*>(data), size), damaged);
    BrixoConfig* cfg = config.get();
    cfg->reloadConfig("General");

    unsigned sum = cfg->getSound() + cfg->getUseSleep() + cfg->getFullScreen() + cfg->getSpeedAuto() +
                   cfg->getDisplayHUD() + cfg->getFiltered() + cfg->getSyncClock() + cfg->hasJoystick() +
                   unsigned(cfg->getColorTheme()) + unsigned(cfg->getLastFolder().length()) + damaged;
    for (int t = 0; t < BrixoConfig::TYPE_COUNT; ++t) {
        const int ratio = cfg->getFrequencyRatio(static_cast<Chip8Types>(t));
        if (ratio < 0 || ratio > 9)
            std::abort(); // every user indexes the ten speed steps with it
        sum += ratio;
    }
    for (unsigned char k = 0; k < BrixoConfig::KEY_COUNT; ++k) {
        const Binding first = cfg->getKey(k);
        if (first.isPad() != (first.pad() >= 0) || first.isHostKey() != (first.hostKeyCode() > 0))
            std::abort();
        sum += unsigned(first.hostKeyCode()) + unsigned(first.pad()) + unsigned(cfg->getSecondKey(k).kind());
    }
    // A ROM profile of the input (the seeds name one "rom.ch8"), as opening that ROM reads it.
    cfg->loadKeyProfile("rom.ch8");
    sum += unsigned(cfg->getSecondKey(3).hostKeyCode()) + unsigned(cfg->getCompatibility("rom.ch8").length());
    if (sum == 0xFFFFFFFFu)
        std::puts("");
    return 0;
}
