#pragma once
// Where and how the configuration store is opened.
//
// The store is a wxFileConfig with application name "Brixo" and vendor name "Quellmarsh":
// the user's file $XDG_CONFIG_HOME/Brixo/Brixo.conf (~/.config/Brixo/Brixo.conf when
// XDG_CONFIG_HOME is not set), with the system-wide file as read fallback.
#include <wx/config.h>
#include <wx/string.h>

#include <chrono>
#include <functional>
#include <string>

namespace brixo {

// The full path of the user's configuration file.
wxString userConfigFileName();
// Brixo's folder for the user's data: $XDG_DATA_HOME/Brixo (~/.local/share/Brixo when
// XDG_DATA_HOME is not set or not an absolute path).
wxString userDataFolder();

// The lines of a store's text that the store can read as they stand, each ending in a newline,
// with the entries under a repeated group header moved to the group's first header; `damaged`
// tells whether any line was dropped or moved.
std::string keepParsableLines(const std::string& text, bool& damaged);

// Opens a new store object (owned by the caller). Temporary files that an interrupted save
// left in the folder are removed. Lines of the user's file that do not parse are dropped
// first (the damaged file is kept as Brixo.conf.damaged, unless that backup exists) and `damaged`
// (when given) tells so; nothing is shown to the user.
wxConfigBase* openConfigStore(bool* damaged = nullptr);

// Makes a store of another kind in place of the file store, such as one that refuses writes;
// the store object is owned by the caller.
using ConfigStoreFactory = std::function<wxConfigBase*()>;

// Writes the changes of a store of the user's file once the last of them is `settle` old;
// true when it wrote them. Other stores are left as they are.
bool flushSettledConfigStore(wxConfigBase* store, std::chrono::milliseconds settle);

// Releases a store object, writing its changes. A store of the user's file writes only what
// this program changed, onto the file as it is on disk, and tells on standard output (once
// per file and reason) when it cannot.
void closeConfigStore(wxConfigBase* store);

} // namespace brixo
