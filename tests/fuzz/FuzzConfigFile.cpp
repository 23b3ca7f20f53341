// libFuzzer target: any bytes as the user's configuration file on disk. The store is reloaded from
// them, every setting is read, the settings are saved and read back through the file, and a ROM
// profile is loaded from the damaged store, as start-up, a hard reset and opening a ROM do.
#include "config/BrixoConfig.h"
#include "config/ConfigStore.h"
#include "config/UserMessage.h"

#include <wx/filename.h>
#include <wx/init.h>
#include <wx/debug.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::string configFile;
std::string tempRoot;
// No message box may open: every message is answered as OK.
const UserMessages messages([](const wxString&, const wxString&, long) { return int(wxOK); });
std::unique_ptr<BrixoConfig> config; // opened once, as at start-up

void removeTempRoot()
{
    if (!tempRoot.empty())
        wxFileName::Rmdir(tempRoot, wxPATH_RMDIR_RECURSIVE);
}

void writeFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (size && std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char pattern[] = "/tmp/brixo-fuzz-config-XXXXXX";
    const char* home = mkdtemp(pattern);
    if (!home)
        std::abort();
    const std::string root = home;
    tempRoot = root;
    std::atexit(removeTempRoot);
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    if (!wxInitialize())
        std::abort();
    wxLog::EnableLogging(false); // the store's complaints about the file are expected here
    // wxFileConfig asserts on some texts (a group header repeated under another group, among
    // others) and goes on; the printed assertion with its call stack would cost more than the run.
    wxSetAssertHandler(nullptr);
    configFile = std::string(userConfigFileName().utf8_str());
    wxFileName::Mkdir(wxFileName(userConfigFileName()).GetPath(), 0700, wxPATH_MKDIR_FULL);
    // Open the store once, as start-up does, so that each input goes through a reload.
    config = std::make_unique<BrixoConfig>(messages);
    config->loadConfig("General");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BrixoConfig* cfg = config.get();
    writeFile(configFile, data, size);
    cfg->reloadConfig("General");

    unsigned sum = cfg->getSound() + cfg->getUseSleep() + cfg->getFullScreen() + cfg->getSpeedAuto() +
                   cfg->getDisplayHUD() + cfg->getFiltered() + cfg->getSyncClock() + cfg->hasJoystick() +
                   unsigned(cfg->getColorTheme()) + unsigned(cfg->getLastFolder().length());
    for (int t = 0; t < BrixoConfig::TYPE_COUNT; ++t) {
        const int ratio = cfg->getFrequencyRatio(static_cast<Chip8Types>(t));
        if (ratio < 0 || ratio > 9)
            std::abort(); // every user indexes the ten speed steps with it
        sum += ratio;
    }
    for (unsigned char k = 0; k < BrixoConfig::KEY_COUNT; ++k)
        sum += unsigned(cfg->getKey(k).hostKeyCode()) + unsigned(cfg->getKey(k).pad()) + unsigned(cfg->getSecondKey(k).kind());

    cfg->saveConfig("General");
    // A ROM profile of the input (the seeds name one "rom.ch8") and one made from "General",
    // loaded and saved as opening a ROM and the keypad dialog do.
    for (const char* rom : {"rom.ch8", "fuzz.ch8"}) {
        cfg->loadConfig(rom);
        cfg->setSecondKey(3, Binding::hostKey('K'));
        cfg->saveKeyProfile(rom);
        cfg->loadKeyProfile(rom);
        sum += unsigned(cfg->getSecondKey(3).hostKeyCode());
        cfg->saveConfig(rom);
    }
    if (sum == 0xFFFFFFFFu)
        std::puts("");
    return 0;
}
