#pragma once
// A fresh configuration store for every test, in a temporary XDG_CONFIG_HOME, and the
// messages shown to the user collected instead of shown.
#include "config/BrixoConfig.h"
#include "config/UserMessage.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

using namespace brixo;

struct ShownMessage {
    wxString text;
    wxString caption;
    long style;
};

class ConfigStoreFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new start of the program: a fresh configuration object that opens the store.
    std::unique_ptr<BrixoConfig> start(const wxString& profile = "General");

    // The store's file, written and read directly.
    std::string storeFile() const;
    void writeStoreFile(const std::string& content) const;
    std::string readStoreFile() const;
    // A value as the file holds it (through a separate reader); "<absent>" when missing.
    wxString storedValue(const wxString& key) const;

    std::string dir;
    std::vector<ShownMessage> messages;
    // Where the configuration objects of the test report: into `messages`.
    UserMessages sink;
};

// The stored text of the default binding of each machine key.
extern const char* const kDefaultKeyTexts[16];
