#pragma once
// The library window's preview: the selected program runs from its start, muted, in a small
// canvas, in its own colours (its author's or the database's), else in the user's theme. It has
// an emulation session and a worker of its own and shares nothing with the main window's.
#include "engine/EmulationSession.h"
#include "engine/SessionSnapshot.h"
#include "display/ColorTheme.h"

#include <wx/timer.h>

#include <cstdint>
#include <string>
#include <vector>

class wxWindow;

namespace brixo {

class BrixoConfig;
class Chip8GL;
class ProgramDatabase;
struct CatalogueEntry;

class LibraryPreview {
public:
    // The canvas shows a new picture at most this often: the preview is a glance, not the game.
    static constexpr int PresentMs = 50;

    // The canvas is made as a child of `parent`; `config` (the user's theme) and `database`
    // outlive the preview.
    LibraryPreview(wxWindow* parent, BrixoConfig& config, const ProgramDatabase& database);
    ~LibraryPreview(); // stops the worker
    LibraryPreview(const LibraryPreview&) = delete;
    LibraryPreview& operator=(const LibraryPreview&) = delete;

    // Runs `entry` from its start in place of the program running; the program running already
    // goes on. A file that can't be read shows nothing.
    void show(const CatalogueEntry& entry);
    // Stops the program and its worker; the canvas keeps its last picture.
    void stop();
    bool isRunning() const { return session.hasWorker(); }
    // The entry running, by its key; empty when none.
    const std::string& shownKey() const { return key; }

    Chip8GL* getCanvas() const { return canvas; }
    EmulationSession& getSession() { return session; }
    const ThemeColors& getColors() const { return colors; }
    // Pictures drawn on the canvas so far.
    uint64_t picturesShown() const { return shown; }

private:
    void present();

    BrixoConfig& config;
    const ProgramDatabase& database;
    EmulationSession session; // no host: nothing waits for its steps
    Chip8GL* canvas = nullptr; // owned by the parent window
    wxTimer timer;
    SessionSnapshot snapshot;
    uint64_t presentedSerial = 0;
    bool represent = false; // the canvas was exposed or resized: the picture is drawn again
    std::vector<uint8_t> rgba;
    ThemeColors colors{};
    std::string key;
    uint64_t shown = 0;
};

} // namespace brixo
