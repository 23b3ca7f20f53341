#pragma once
// SDL for the whole program: its audio and its joystick subsystems (joysticks and game
// controllers), each started when first asked for and stopped on its own, so that the
// controllers work whatever happens to the sound and the sound whatever happens to the
// controllers. One object per process owns SDL; it starts
// nothing on construction and stops whatever it started when it goes.
//
// Used from the toolkit's thread only.
#include <string>

namespace brixo {

class SdlSubsystems {
public:
    SdlSubsystems();
    ~SdlSubsystems(); // stops what is still started, then SDL itself
    SdlSubsystems(const SdlSubsystems&) = delete;
    SdlSubsystems& operator=(const SdlSubsystems&) = delete;

    // Each returns whether the subsystem runs; when it could not be started, error() tells why.
    bool startAudio();
    bool startJoysticks();
    void stopAudio();
    void stopJoysticks();

    bool audioStarted() const { return audio; }
    bool joysticksStarted() const { return joysticks; }
    // SDL's reason for the last start that failed.
    const std::string& error() const { return lastError; }

private:
    bool start(unsigned flags, bool& started);
    void stop(unsigned flags, bool& started);

    bool audio = false;
    bool joysticks = false;
    std::string lastError;
};

} // namespace brixo
