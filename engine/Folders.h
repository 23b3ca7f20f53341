#pragma once
// Making the folders that files are written into.
#include <string>

namespace brixo {

// Makes `folder` and the folders above it; one that exists already is fine. False, with a message
// for the user in `error` that names the folder and the system's reason.
bool makeFolders(const std::string& folder, std::string& error);

} // namespace brixo
