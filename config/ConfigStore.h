#pragma once
// Where and how the configuration store is opened.
//
// The store is a wxFileConfig with application name "Brixo" and vendor name "Quellmarsh":
// the user's file $XDG_CONFIG_HOME/Brixo/Brixo.conf (~/.config/Brixo/Brixo.conf when
// XDG_CONFIG_HOME is not set), with the system-wide file as read fallback.
#include <wx/config.h>
#include <wx/string.h>

#include <functional>
#include <string>

// The full path of the user's configuration file.
wxString userConfigFileName();
// Brixo's folder for the user's data: $XDG_DATA_HOME/Brixo (~/.local/share/Brixo when
// XDG_DATA_HOME is not set or not an absolute path).
wxString userDataFolder();

// The lines of a store's text that the store can read as they stand, each ending in a newline,
// with the entries under a repeated group header moved to the group's first header; `damaged`
// tells whether any line was dropped or moved.
std::string keepParsableLines(const std::string& text, bool& damaged);

// Opens a new store object (owned by the caller). Lines of the user's file that do not
// parse are dropped first (the damaged file is kept as Brixo.conf.damaged) and `damaged`
// (when given) tells so; nothing is shown to the user.
wxConfigBase* openConfigStore(bool* damaged = nullptr);

// Makes a store of another kind in place of the file store, such as one that refuses writes;
// the store object is owned by the caller.
using ConfigStoreFactory = std::function<wxConfigBase*()>;

// Releases a store object, writing its changes. Write failures are not reported.
void closeConfigStore(wxConfigBase* store);
