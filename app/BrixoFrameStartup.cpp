// The main window: ids, construction order, menus, status bar and handler bindings.
#include "app/BrixoFrame.h"
#include "app/WindowPlacement.h"

#include "app/RomDropTarget.h"
#include "app/ShortcutsWindow.h"
#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>

#include <algorithm>

#include "resources/icon/brixo.xpm"

namespace brixo {

const long BrixoFrame::idMenuRecent = wxNewId();

namespace {
// The first of `count` consecutive new ids.
long newIdRange(int count)
{
    const long first = wxNewId();
    for (int i = 1; i < count; ++i)
        wxNewId();
    return first;
}
} // namespace

const long BrixoFrame::idMenuRecentFirst = newIdRange(int(BrixoConfig::RECENT_FILE_COUNT));

wxDEFINE_EVENT(wxEVT_COMMAND_CPUTHREAD_COMPLETED, wxThreadEvent);
wxDEFINE_EVENT(wxEVT_COMMAND_CPUTHREAD_UPDATE, wxThreadEvent);

namespace {
// The worker's news for the window: the end of its loop becomes a completion event, except
// at shutdown.
class SessionEvents : public SessionHost {
public:
    explicit SessionEvents(BrixoFrame* frame) : frame(frame) {}
    void sessionEnded() override
    {
        if (!frame->isClosing())
            wxQueueEvent(frame, new wxThreadEvent(wxEVT_COMMAND_CPUTHREAD_COMPLETED, -1));
    }

private:
    BrixoFrame* frame;
};

} // namespace

// Every handler is bound at run time by the constructor.
wxBEGIN_EVENT_TABLE(BrixoFrame, wxFrame)
wxEND_EVENT_TABLE()

BrixoFrame::BrixoFrame(wxWindow* parent, wxWindowID id, const FrameCollaborators& with)
    : collaborators(with), sessionEvents(std::make_unique<SessionEvents>(this)),
      session(std::make_unique<EmulationSession>(sessionEvents.get())), sound(with.sdl)
{
    BrixoConfig* config = &settings();

    Create(parent, id, _("Chip 8 Emulator"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_FRAME_STYLE | wxWANTS_CHARS, wxT("id"));
    commandTable = std::make_unique<CommandTable>(commandRows());
    buildMenus();
    buildStatusBar();
    bindHandlers();

    SetIcon(wxICON(brixo));

    int attributes[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_DEPTH_SIZE, 16, WX_GL_STENCIL_SIZE, 0, 0};
    glCanvas = new Chip8GL(this, wxID_ANY, attributes);
    glCanvas->setFiltered(config->getFiltered());
    glCanvas->setDisplayHUD(config->getDisplayHUD());
    // Files dropped on the picture or on the rest of the window open as File > Open does.
    glCanvas->SetDropTarget(new RomDropTarget(*this));
    SetDropTarget(new RomDropTarget(*this));

    Bind(wxEVT_COMMAND_CPUTHREAD_COMPLETED, &BrixoFrame::OnCPUThreadCompletion, this);
    // A canvas resized or exposed shows the picture again, changed or not; a resized one over
    // the next few refreshes, since the GL drawable may take the new size only after the first.
    glCanvas->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        representCount = RepresentRefreshes;
        event.Skip();
    });
    glCanvas->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC validate(glCanvas);
        representCount = std::max(representCount, 1);
    });
    presentTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { update(); }, presentTimer.GetId());
    // Backspace let go in another window never reaches this one: losing the focus ends a rewind.
    glCanvas->Bind(wxEVT_KILL_FOCUS, &BrixoFrame::OnFocusLeft, this);
    Bind(wxEVT_ACTIVATE, &BrixoFrame::OnActivated, this);

    const wxString defaultFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    config->loadConfig(wxT("General"));
    loadRecent();
    if (config->getLastFolder().IsEmpty())
        config->setLastFolder(defaultFolder);

    session->close(machineSettings(), storedChoice(wxString("General")), speedSetting());
    romFolder = config->getLastFolder();
    romFileName.clear();
    romPath.clear();

    SetSyncClock(config->getSyncClock());
    SetFiltered(config->getFiltered());
    SetKeepAspectRatio(config->getKeepAspectRatio());
    SetFullScreenMode(config->getFullScreen());
    showColorTheme();
    SetInverseColor(config->getInverseColor(), false);
    SetSound(config->getSound());
    SetUseSleep(config->getUseSleep());
    setResumePrograms(config->getResumePrograms());
    SetDisplayHUD(config->getDisplayHUD());

    const EmulationSession::Geometry geometry = session->geometry();
    showStatus(_("Running"));

    placeWindow(geometry.width, geometry.height);
    showSpeed();

    SetTitle(_("Mega/Super/HiRes/Chip-8 Emulator"));
    DoStartCPUThread();
    presentTimer.StartOnce(1); // update() sets the ticks that follow
}

void BrixoFrame::placeWindow(int machineWidth, int machineHeight)
{
    const wxRect stored = settings().getWindowRect();
    // Only a size that fits a screen, and a place that lies on one, are taken back.
    const int MaxSide = 16384;
    const bool sized = stored.width > 0 && stored.height > 0 && stored.width <= MaxSide && stored.height <= MaxSide;
    const bool placed = sized && wxDisplay::GetFromPoint(stored.GetTopLeft()) != wxNOT_FOUND;
    if (!settings().getFullScreen())
        SetClientSize(sized ? stored.GetSize() : wxSize(10 * machineWidth, 10 * machineHeight));
    if (placed)
        Move(stored.GetTopLeft());
    else
        Centre(wxBOTH);
    // A size stored at another display scale may be larger than this screen: the window (its
    // frame and menus included) is brought inside the work area.
    if (!settings().getFullScreen()) {
        const wxRect outer = GetScreenRect();
        const wxRect fitted = fitToArea(outer, workAreaAt(outer.GetTopLeft()));
        if (fitted.GetSize() != outer.GetSize())
            SetClientSize(GetClientSize() - (outer.GetSize() - fitted.GetSize()));
        if (fitted.GetPosition() != outer.GetPosition())
            Move(fitted.GetPosition());
    }
}

BrixoFrame::~BrixoFrame()
{
    presentTimer.Stop();
    // The toolkit's part of the window, destroyed after this one, still sends focus events.
    if (glCanvas)
        glCanvas->Unbind(wxEVT_KILL_FOCUS, &BrixoFrame::OnFocusLeft, this);
    Unbind(wxEVT_ACTIVATE, &BrixoFrame::OnActivated, this);
    // A worker that did not stop keeps using the session: it is left to the process's end.
    if (session->hasWorker() && (session->isStray() || !session->stop()))
        static_cast<void>(session.release());
}

void BrixoFrame::buildMenus()
{
    menuBar = new wxMenuBar();
    commands().buildMenus(*menuBar);
    SetMenuBar(menuBar);
    checkCommand("speed.auto", true);
    checkCommand("speed.sync", true);
}

int BrixoFrame::commandId(const std::string& name) const
{
    return commandTable ? commandTable->id(name) : wxID_NONE;
}

bool BrixoFrame::isCommandChecked(const std::string& name) const
{
    const int id = commandId(name);
    return menuBar && id != wxID_NONE && menuBar->IsChecked(id);
}

void BrixoFrame::checkCommand(const std::string& name, bool on)
{
    const int id = commandId(name);
    if (menuBar && id != wxID_NONE)
        menuBar->Check(id, on);
}

void BrixoFrame::showShortcuts()
{
    // Made once; closing it hides it, and it goes with the window.
    if (!shortcutsWindow)
        shortcutsWindow = new ShortcutsWindow(this, commands());
    shortcutsWindow->Show();
    shortcutsWindow->Raise();
}

void BrixoFrame::bindHandlers()
{
    for (const Command& command : commands().rows()) {
        if (command.id == wxID_NONE || !command.run)
            continue;
        const std::function<void()> run = command.run;
        Bind(wxEVT_MENU, [run](wxCommandEvent&) { run(); }, command.id);
    }
    Bind(wxEVT_CLOSE_WINDOW, &BrixoFrame::OnClose, this);
}

} // namespace brixo
