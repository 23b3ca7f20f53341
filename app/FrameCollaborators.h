#pragma once

namespace brixo {

// What the main window works with and does not own: the application object (or a test) makes
// these and hands them to the window, which passes them on to its dialogs.
class BrixoConfig;
class Joysticks;
class ProgramDatabase;
class SdlSubsystems;
class UserMessages;

struct FrameCollaborators {
    BrixoConfig& config;               // the settings and the key profile in use
    Joysticks& joysticks;              // the game controllers
    const ProgramDatabase& database;   // where ROMs are looked up
    const UserMessages& messages;      // where messages to the user go
    SdlSubsystems& sdl;                // starts SDL's audio for the sound output
};

} // namespace brixo
