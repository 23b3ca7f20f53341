/*
 * Gives each settings test its own configuration directory and lets it plant or inspect the store
 * file directly. SetUp points XDG_CONFIG_HOME at a temporary directory, which has to happen before
 * start() loads a BrixoConfig, and messages sent through the sink collect in a list for the test
 * to check. TearDown removes the directory with everything in it.
 */
#include "ConfigTestSupport.h"

#include "WxTestSupport.h"
#include "config/ConfigStore.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace brixo;

// Indexed by key number, so key 1 has KP_7 and key 11 has KP_ENTER.
const char* const kDefaultKeyTexts[16] = {
    "KP_0", "KP_7", "KP_8", "KP_9", "KP_4", "KP_5", "KP_6", "KP_1",
    "KP_2", "KP_3", "KP_MULTIPLY", "KP_ENTER", "KP_DECIMAL", "KP_ADD", "KP_SUBTRACT", "KP_DIVIDE",
};

namespace {
// A failed toolkit assertion fails the test instead of waiting in a dialog.
void failOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE() << "toolkit assertion " << cond << " " << msg << " in " << func << " (" << file << ":" << line << ")";
}
} // namespace

void ConfigStoreFixture::SetUp()
{
    // Toolkit errors go to the test's output, not to a message box.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxSetAssertHandler(failOnAssert);
    dir = testsupport::makeTempDir("brixo-config");
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    sink.setHandler([this](const wxString& text, const wxString& caption, long style) {
        messages.push_back({text, caption, style});
        return wxOK;
    });
}

void ConfigStoreFixture::TearDown()
{
    wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
}

std::unique_ptr<BrixoConfig> ConfigStoreFixture::start(const wxString& profile)
{
    auto config = std::make_unique<BrixoConfig>(sink);
    config->loadConfig(profile);
    return config;
}

std::string ConfigStoreFixture::storeFile() const
{
    return dir + "/Brixo/Brixo.conf";
}

void ConfigStoreFixture::writeStoreFile(const std::string& content) const
{
    wxFileName::Mkdir(dir + "/Brixo", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // start() reads it; binary mode keeps CR and NUL bytes as given.
    std::ofstream(storeFile(), std::ios::binary | std::ios::trunc) << content;
}

std::string ConfigStoreFixture::readStoreFile() const
{
    // A file that cannot be opened yields an empty string.
    std::ifstream in(storeFile(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

wxString ConfigStoreFixture::storedValue(const wxString& key) const
{
    // Parses the file anew, so changes not yet saved don't show; an entry stored empty gives "",
    // distinct from "<absent>".
    wxFileConfig file(wxEmptyString, wxEmptyString, storeFile(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    wxString value;
    return file.Read(key, &value) ? value : wxString("<absent>");
}
