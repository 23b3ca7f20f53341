/*
 * Runs one catalogue entry at a time in a session of its own and draws it from a timer. show()
 * ends the run before, loads the image, settles the colours, starts the worker and then the timer.
 * Each tick, present() takes a snapshot and draws it if its serial is new or `represent` is set;
 * the canvas events only set that flag, so all drawing is done in present().
 */
#include "app/LibraryPreview.h"

#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"
#include "display/ProgramTheme.h"
#include "engine/LibraryCatalogue.h"
#include "engine/RomImage.h"

#include <wx/dcclient.h>

#include <cstdio>

namespace brixo {

LibraryPreview::LibraryPreview(wxWindow* parent, BrixoConfig& config, const ProgramDatabase& database)
    : config(config), database(database)
{
    // The first 0 is the stencil size; the last one ends the list.
    int attributes[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_DEPTH_SIZE, 16, WX_GL_STENCIL_SIZE, 0, 0};
    canvas = new Chip8GL(parent, wxID_ANY, attributes);
    canvas->SetName("LibraryPreview");
    canvas->SetCanFocus(false); // the list keeps the keys
    canvas->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        represent = true;
        event.Skip();
    });
    canvas->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        // A paint handler must make a wxPaintDC, or the exposed area stays invalid and paint
        // events keep coming.
        wxPaintDC validate(canvas);
        represent = true;
    });
    timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { present(); });
}

LibraryPreview::~LibraryPreview()
{
    stop();
}

void LibraryPreview::show(const CatalogueEntry& entry)
{
    // The worker is asked for too, so that the same entry starts again after a stop().
    if (entry.key == key && isRunning())
        return;
    stop();
    key.clear();
    OpenRequest request;
    if (entry.program) {
        request.image.assign(entry.program->data, entry.program->data + entry.program->size);
    } else {
        const RomImage image = readRomImage(entry.path);
        if (!image.problem.empty())
            return;
        request.image = image.bytes;
        request.path = entry.path;
    }
    request.database = &database;
    if (!session.open(request))
        return;
    const RomCompatibility& rom = session.compatibility();
    // The colours the main window would show it in.
    ShownTheme theme = themeFor(rom.program, rom.entry, config.getProgramTheme(rom.sha1), config.getColorTheme());
    theme.inverse = config.getInverseColor();
    colors = theme.colors();
    canvas->setLetterboxColor(theme.letterbox(false));
    // Without this reset, a frame of the new program bearing the old one's serial would be passed
    // over.
    presentedSerial = 0;
    snapshot = SessionSnapshot();
    key = entry.key;
    try {
        session.start();
    } catch (const std::system_error&) {
        std::printf("Brixo: the library's preview has no thread to run in\n");
        std::fflush(stdout);
        session.discardMachine();
        key.clear();
        return;
    }
    timer.Start(PresentMs);
}

void LibraryPreview::stop()
{
    timer.Stop();
    session.stop();
}

void LibraryPreview::present()
{
    session.snapshot(snapshot);
    // This comes before `represent` is cleared, so a redraw asked for while the canvas is out of
    // sight stays due.
    if (!snapshot.loaded || snapshot.frame.data.empty() || !canvas->IsShownOnScreen())
        return;
    if (snapshot.frameSerial == presentedSerial && !represent)
        return;
    represent = false;
    presentedSerial = snapshot.frameSerial;
    pictureToRgba(snapshot.frame, colors, rgba);
    canvas->Render(rgba.data(), snapshot.frame.width, snapshot.frame.height);
    canvas->Flip();
    ++shown;
}

} // namespace brixo
