// How a program is opened: its image and the user's choice decide the compatibility (database
// entry, preset, quirks, machine type), a fresh machine is built with it and the settings, and
// the program's recommended speed and key roles take effect. Reset and close go the same way;
// so do the compatibility and speed commands, which change what open decided.
#include "engine/EmulationSession.h"

#include "core/ProgramDatabase.h"
#include "core/ProgramLibrary.h"

namespace brixo {

std::unique_ptr<Chip8> EmulationSession::buildMachine(const std::vector<char>& image,
                                                      const MachineSettings& settings) const
{
    auto machine = std::make_unique<Chip8>();
    machine->initialize(Chip8Types::CHIP8);
    machine->SetSyncClockToOriginal(settings.syncClock);
    if (image.empty()) {
        machine->loadBios(); // the logo program runs on Brixo's own machine
        return machine;
    }
    machine->load(image.data(), static_cast<unsigned>(image.size()));
    machine->setQuirks(rom.compatibility.quirks);
    if (rom.xoChip)
        machine->startXoChip();
    if (rom.fontStyle)
        machine->loadFontStyle(*rom.fontStyle);
    return machine;
}

bool EmulationSession::open(const OpenRequest& request)
{
    if (hasWorker())
        return false;
    database = request.database;
    choice = request.choice;
    rom = resolveCompatibility(request.image, request.database ? *request.database : ProgramDatabase::builtIn(),
                               ProgramLibrary::builtIn(), request.choice);
    romOpen = !request.image.empty();
    programImage = request.image;
    setMachine(buildMachine(request.image, request.settings));
    // The recommended speed of a known program runs while the speed is automatic.
    const auto guard = lock();
    source = request.source;
    disabledBreakpoints.clear();
    applySourceBreakpoints();
    speedState.setting = request.speed;
    speedState.romTickrate = romOpen ? rom.tickrate : 0;
    applySpeed();
    return true;
}

bool EmulationSession::reset(const std::vector<char>& image, const MachineSettings& settings)
{
    if (hasWorker())
        return false;
    if (!romOpen || image.empty()) {
        programImage.clear();
        setMachine(buildMachine(std::vector<char>(), settings));
        return true;
    }
    // The image read again may differ: its entry, title and compatibility follow it; the key
    // roles and the speed it was given stay.
    const unsigned tickrate = rom.tickrate;
    auto roles = rom.keyRoles;
    rom = resolveCompatibility(image, database ? *database : ProgramDatabase::builtIn(),
                               ProgramLibrary::builtIn(), choice);
    rom.tickrate = tickrate;
    rom.keyRoles = std::move(roles);
    programImage = image;
    setMachine(buildMachine(image, settings));
    const auto guard = lock();
    applySpeed();
    return true;
}

bool EmulationSession::resetSource(std::shared_ptr<const SourceProgram> program, const MachineSettings& settings)
{
    if (!program || !reset(program->bytes(), settings))
        return false;
    const auto guard = lock();
    source = std::move(program);
    applySourceBreakpoints();
    // The program saved again runs from its start to its own breakpoints, even when the debugger
    // had stopped the one before.
    if (debugger && debugger->isStopped()) {
        debugger->resume();
        debuggerChanged();
    }
    return true;
}

void EmulationSession::close(const MachineSettings& settings, const CompatibilityChoice& choice,
                             const SpeedSetting& speed)
{
    OpenRequest logo;
    logo.speed = speed;
    logo.settings = settings;
    logo.choice = choice;
    open(logo);
}

void EmulationSession::discardMachine()
{
    if (!hasWorker())
        setMachine(nullptr);
}

void EmulationSession::runKeypadTest()
{
    const auto guard = lock();
    if (!chip8)
        return;
    endInputRunKeepingRecording(); // another program runs
    chip8->initialize(chip8->getType());
    chip8->loadKeypad();
    history.clear();
}

EmulationSession::Geometry EmulationSession::geometry() const
{
    std::lock_guard<std::mutex> guard(machineMutex);
    Geometry g;
    if (chip8) {
        g.type = chip8->getType();
        g.width = chip8->getWidth();
        g.height = chip8->getHeight();
        g.multiplicator = chip8->getFrequencyMultiplicator();
    }
    return g;
}

bool EmulationSession::soundBufferGone() const
{
    std::lock_guard<std::mutex> guard(machineMutex);
    return chip8 != nullptr && chip8->getSoundBuffer() == nullptr;
}

bool EmulationSession::hasProgram() const
{
    // The worker's rewind restores the loaded flag with the rest of a state.
    std::lock_guard<std::mutex> guard(machineMutex);
    return chip8 != nullptr && chip8->loaded();
}

bool EmulationSession::setCompatibility(const CompatibilityChoice& chosen)
{
    const bool wasXoChip = rom.xoChip;
    choice = chosen;
    rechoose(rom, chosen);
    if (!romOpen)
        return false; // the logo program keeps Brixo's own machine; the choice shows
    if (rom.xoChip != wasXoChip)
        return true;
    const auto guard = lock();
    if (chip8) {
        endInputRunKeepingRecording(); // the run goes on under quirks the recording doesn't name
        chip8->setQuirks(rom.compatibility.quirks);
    }
    return false;
}

void EmulationSession::applySpeed()
{
    frequency.store(speedState.frequencyFor(chip8 ? chip8->getType() : Chip8Types::CHIP8));
}

void EmulationSession::setSpeed(const SpeedSetting& setting)
{
    const auto guard = lock();
    speedState.setting = setting;
    speedState.romTickrate = 0;
    applySpeed();
}

void EmulationSession::setSpeedAutomatic(bool on)
{
    const auto guard = lock();
    speedState.setting.automatic = on; // on again: the program's own speed, if it has one
    applySpeed();
}

void EmulationSession::chooseSpeedStep(int step)
{
    const auto guard = lock();
    speedState.chooseStep(chip8 ? chip8->getType() : Chip8Types::CHIP8, step);
    applySpeed();
}

SpeedReport EmulationSession::speed() const
{
    std::lock_guard<std::mutex> guard(machineMutex);
    return chip8 ? speedState.report(chip8->getType(), chip8->getFrequencyMultiplicator())
                 : speedState.report(Chip8Types::CHIP8, 40);
}

SpeedSetting EmulationSession::speedSetting() const
{
    std::lock_guard<std::mutex> guard(machineMutex);
    return speedState.setting;
}

void EmulationSession::setSyncClock(bool on)
{
    const auto guard = lock();
    if (inputRun.current() != InputRunMode::None)
        inputRun.userSyncClock = on; // frames tick the timers until the run ends
    else if (chip8)
        chip8->SetSyncClockToOriginal(on);
}

} // namespace brixo
