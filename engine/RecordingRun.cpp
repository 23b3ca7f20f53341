/*
 * Connects recordings with the machine. recordingHeader writes a run's settings into a new
 * recording, canReplay and prepareReplay read them back through settingsOf, and RecordingRun steps
 * the machine frame by frame and changes its keys.
 */
#include "engine/RecordingRun.h"

namespace brixo {

std::string recordingTypeName(Chip8Types type)
{
    const std::vector<std::string>& names = InputRecording::machineTypes();
    const size_t index = static_cast<size_t>(type);
    // A type beyond the list is recorded under the first name, "chip8".
    return index < names.size() ? names[index] : names.front();
}

InputRecording recordingHeader(const RecordingStart& start, Chip8Types type)
{
    InputRecording r;
    r.romSha1 = start.romSha1;
    r.machineType = recordingTypeName(type);
    CompatibilityChoice choice;
    // settingsOf refuses an automatic choice, so the header has to name a definite one.
    choice.automatic = false;
    choice.preset = start.preset;
    choice.custom = start.adjusted;
    choice.quirks = start.quirks;
    r.compatibility = formatCompatibilityChoice(choice);
    r.stepsPerFrame = start.stepsPerFrame;
    r.seed = start.seed;
    r.stateSha1 = start.stateSha1;
    r.stateName = start.stateName;
    return r;
}

namespace {

// The compatibility and the machine type the recording names.
bool settingsOf(const InputRecording& recording, CompatibilityChoice& choice, size_t& type, std::string& error)
{
    if (!parseCompatibilityChoice(recording.compatibility, choice) || choice.automatic || !choice.preset) {
        error = "the recording names an unknown compatibility '" + recording.compatibility + "'";
        return false;
    }
    const std::vector<std::string>& names = InputRecording::machineTypes();
    // The inverse of recordingTypeName: the position found is cast back to Chip8Types in
    // prepareReplay.
    type = 0;
    while (type < names.size() && names[type] != recording.machineType)
        ++type;
    if (type == names.size()) {
        error = "the recording names an unknown machine type '" + recording.machineType + "'";
        return false;
    }
    return true;
}

} // namespace

bool canReplay(const InputRecording& recording, std::string& error)
{
    CompatibilityChoice choice;
    size_t type = 0;
    return settingsOf(recording, choice, type, error);
}

bool prepareReplay(Chip8& machine, const InputRecording& recording, std::string& error)
{
    CompatibilityChoice choice;
    size_t type = 0;
    // Checked before the machine is touched, so a refused recording leaves it as it was.
    if (!settingsOf(recording, choice, type, error))
        return false;
    machine.setQuirks(choice.custom ? choice.quirks : choice.preset->quirks);
    // Applies only to a run from the program's start, not to one from a saved state. It comes
    // before the type check below, which then sees the type this call leaves.
    if (recording.stateSha1.empty() && runsAsXoChip(choice.preset))
        machine.startXoChip();
    if (machine.getType() != static_cast<Chip8Types>(type))
        machine.setType(static_cast<Chip8Types>(type));
    machine.seedRandom(recording.seed);
    machine.SetSyncClockToOriginal(true);
    return true;
}

void RecordingRun::holdKeys(Chip8& machine, uint16_t keys)
{
    for (unsigned char key = 0; key < 16; ++key) {
        const bool want = (keys >> key) & 1u;
        // Only keys that differ are passed on: going from 0020 to 0021 presses key 0 and leaves
        // key 5 alone.
        if (want != bool((held >> key) & 1u))
            machine.setKey(key, want);
    }
    held = keys;
}

uint64_t RecordingRun::runFrame(Chip8& machine)
{
    // Starts at 1 to count the step that ends the frame: if the fourth call returns true, the
    // result is 4.
    uint64_t steps = 1;
    while (!clock.step(machine))
        ++steps;
    ++frames;
    return steps;
}

} // namespace brixo
