#include "platform/SdlSubsystems.h"

#include <SDL.h>

namespace brixo {

SdlSubsystems::SdlSubsystems()
{
    // SDL would turn SIGINT and SIGTERM into a quit event that nothing here waits for; the
    // application handles those signals itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

SdlSubsystems::~SdlSubsystems()
{
    stopJoysticks();
    stopAudio();
    SDL_Quit();
}

bool SdlSubsystems::startAudio()
{
    return start(SDL_INIT_AUDIO, audio);
}

bool SdlSubsystems::startJoysticks()
{
    // The game controller subsystem maps the common pads onto a standard layout (SDL's own
    // database of mappings); it starts the joysticks with it.
    if (!start(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER, joysticks))
        return false;
    SDL_JoystickEventState(SDL_ENABLE);
    return true;
}

void SdlSubsystems::stopAudio()
{
    stop(SDL_INIT_AUDIO, audio);
}

void SdlSubsystems::stopJoysticks()
{
    stop(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER, joysticks);
}

bool SdlSubsystems::start(unsigned flags, bool& started)
{
    if (started)
        return true;
    if (SDL_InitSubSystem(flags) != 0) {
        lastError = SDL_GetError();
        return false;
    }
    started = true;
    return true;
}

void SdlSubsystems::stop(unsigned flags, bool& started)
{
    if (!started)
        return;
    SDL_QuitSubSystem(flags);
    started = false;
}

} // namespace brixo
