#pragma once
// Whole-file reads and writes that never leave a file half written or missing.
#include <string>

namespace brixo {

// Reads a regular file whole (opened without blocking, at most 64 MiB). False with an empty
// `error` when there is no such file, else false with the reason.
bool readWholeFile(const std::string& path, std::string& text, std::string& error);

// Puts `text` in place of `path`: written to a new file in the same folder, synced, then
// renamed over the old file, which is never removed first. False with the reason otherwise.
bool replaceFileAtomically(const std::string& path, const std::string& text, std::string& error);

// Writes `text` to `path` only when no file of that name exists; an existing one is kept as
// it is (true). False with the reason when it could not be written.
bool createFileOnce(const std::string& path, const std::string& text, std::string& error);

// Removes the temporary files `prefix`XXXXXX in `folder` that no save is writing: those an
// interrupted save left behind.
void removeOrphanedTemporaryFiles(const std::string& folder, const std::string& prefix);

} // namespace brixo
