#pragma once
// Where screenshots and recordings go when the user is not asked: Brixo/ in the user's Pictures
// folder, each file named after the program and the time.
#include <ctime>
#include <string>

namespace brixo {

// The user's Pictures folder: $XDG_PICTURES_DIR, else XDG_PICTURES_DIR of user-dirs.dirs in
// $XDG_CONFIG_HOME (~/.config), else ~/Pictures. Empty when not even HOME is known.
std::string picturesFolder();

// A new file's path in <pictures>/Brixo/: "<program>-YYYY-MM-DD-HHMMSS<extension>" at `when`
// (local time), with "-2", "-3", ... before the extension when that name is taken. `program` is
// a ROM's file name (its extension goes) or a title; without one, "brixo". The folder is not
// made here (makeFolders, engine/Folders.h).
std::string newPictureFile(const std::string& pictures, const std::string& program, std::time_t when,
                           const std::string& extension);

} // namespace brixo
