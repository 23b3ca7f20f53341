// Saved states of the open program and rewind: a state is the machine's, captured and restored
// under the machine lock, and written in the layout of StateFiles.
#include "engine/EmulationSession.h"

#include "core/StateFormat.h"

namespace brixo {

StateFiles EmulationSession::stateFiles() const
{
    StateFiles files;
    files.dataFolder = dataFolder;
    files.sha1 = romOpen ? rom.sha1 : std::string();
    return files;
}

StateOutcome EmulationSession::saveState(int slot)
{
    StateOutcome out;
    out.slot = slot;
    const StateFiles files = stateFiles();
    out.path = files.stateFile(slot);
    if (out.path.empty() || !hasProgram())
        return out; // NoProgram
    std::vector<uint8_t> body;
    {
        const auto guard = lock();
        chip8->captureState(body);
        chip8->copyPicture(out.picture);
    }
    out.kind = StateOutcome::Kind::SaveFailed;
    if (makeFolders(files.folder(), out.error) && writeFileAtomically(out.path, wrapStateFile(body), out.error)) {
        out.kind = StateOutcome::Kind::Saved;
        out.thumbnailPath = files.thumbnailFile(slot);
    }
    return out;
}

StateOutcome EmulationSession::loadState(int slot)
{
    StateOutcome out;
    out.slot = slot;
    out.path = stateFiles().stateFile(slot);
    if (out.path.empty() || !hasProgram())
        return out; // NoProgram
    if (inputRun.current() != InputRunMode::None) {
        out.kind = StateOutcome::Kind::LoadFailed; // it would leave the recording's run
        out.error = "a state can't be loaded while input is recorded or replayed";
        return out;
    }
    if (!isRegularFile(out.path)) {
        out.kind = StateOutcome::Kind::Missing;
        return out;
    }
    std::vector<uint8_t> file;
    std::vector<uint8_t> body;
    bool loaded = readStateFile(out.path, file, out.error) && unwrapStateFile(file, body, out.error);
    if (loaded) {
        const auto guard = lock();
        loaded = chip8->restoreState(body.data(), body.size(), out.error);
        if (loaded)
            applySpeed(); // the state's machine type may have another rate
    }
    if (!loaded) {
        out.kind = StateOutcome::Kind::LoadFailed;
        return out;
    }
    clearHistory();
    restartPacing();
    out.kind = StateOutcome::Kind::Loaded;
    return out;
}

} // namespace brixo
