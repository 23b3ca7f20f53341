#pragma once
// brixo-run's input recordings: a run of --press keys recorded frame by frame, and a recording
// replayed, each from the program's start or a saved state.
#include <functional>
#include <string>

#include "core/Chip8.h"
#include "engine/RecordingRun.h"
#include "tools/RunOptions.h"

namespace brixo {

// Restores the saved state file at `path`; `sha1` gets the SHA-1 of its bytes. False with `error`.
bool startFromStateFile(Chip8& machine, const std::string& path, std::string& sha1, std::string& error);

// Writes the machine's state to `path` as a saved state file. False with `error`.
bool saveStateFile(const Chip8& machine, const std::string& path, std::string& error);

// Runs whole frames until options.steps steps have run and writes the recording to
// options.recordPath; `frameEnded` is called after every frame. False with `error`.
bool recordInput(Chip8& machine, const RunOptions& options, const RecordingStart& start,
                 const std::function<void()>& frameEnded, std::string& error);

// Reads options.replayPath, checks it was made of this program (and of its state), sets the
// machine up and runs its frames with its keys. False with `error`.
bool replayInput(Chip8& machine, const RunOptions& options, const std::string& romSha1,
                 const std::function<void()>& frameEnded, std::string& error);

} // namespace brixo
