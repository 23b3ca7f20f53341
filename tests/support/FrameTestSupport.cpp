/*
 * Drives the real main window from a test, on settings, controllers and messages that live as long
 * as the process. Windows made one after another share these objects, so a setting changed by one
 * test is still there for the next unless it is reset. createFrame() and destroyFrame() bracket
 * each window and dispatch events themselves; the other helpers act on a window between those two
 * calls.
 */
#include "FrameTestSupport.h"

#include "WxTestSupport.h"
#include "core/ProgramDatabase.h"

#include <wx/app.h>

#include <fstream>
#include <stdexcept>

using namespace brixo;

namespace testsupport {

// The joysticks are asked to start on every call, not just when the object is made.
SdlSubsystems& sdl()
{
    static SdlSubsystems subsystems;
    subsystems.startJoysticks();
    return subsystems;
}

namespace {
// The order matters: config is built with a reference to messages, so messages must come first and
// is destroyed after it.
struct Collaborators {
    UserMessages messages;
    BrixoConfig config{messages};
    Joysticks joysticks;
};

Collaborators& collaborators()
{
    static Collaborators made;
    return made;
}
} // namespace

BrixoConfig& settings()
{
    return collaborators().config;
}

Joysticks& joysticks()
{
    return collaborators().joysticks;
}

UserMessages& messages()
{
    return collaborators().messages;
}

BrixoFrame* createFrame(const ProgramDatabase* database)
{
    Collaborators& with = collaborators();
    BrixoFrame* frame = new BrixoFrame(nullptr, wxID_ANY,
                                       FrameCollaborators{with.config, with.joysticks,
                                                          database ? *database : ProgramDatabase::builtIn(),
                                                          with.messages, sdl()});
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    waitUntil([frame] { return frame->IsShownOnScreen(); }, 5000);
    pumpEvents(50);
    return frame;
}

// Deletion is left to the toolkit, which does it while events are dispatched. From then on the
// pointer is only looked up in the list of pending deletions and not dereferenced, as the window
// may already be gone.
void destroyFrame(BrixoFrame*& frame)
{
    if (frame == nullptr)
        return;
    if (!frame->isClosing())
        frame->exitApplication();
    BrixoFrame* gone = frame;
    waitUntil([gone] { return !wxTheApp->IsScheduledForDestruction(gone); }, 5000);
    pumpEvents(10);
    frame = nullptr;
}

std::string writeRomFile(const std::vector<uint8_t>& bytes, const std::string& name)
{
    const std::string path = makeTempDir("brixo-rom") + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
    return path;
}

// ProcessEvent runs the handler before it returns, so the command's direct effects can be checked
// right after the call.
void sendMenuCommand(BrixoFrame* frame, long id)
{
    wxCommandEvent event(wxEVT_MENU, static_cast<int>(id));
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

// An unknown id throws, so that it can't pass for an unchecked item.
bool isMenuChecked(BrixoFrame* frame, long id)
{
    wxMenuItem* item = frame->GetMenuBar()->FindItem(static_cast<int>(id));
    if (item == nullptr)
        throw std::runtime_error("no menu item " + std::to_string(id));
    return item->IsChecked();
}

// The label comes without mnemonic and shortcut: "&Open\tCtrl+O" reads as "Open".
std::string menuLabel(BrixoFrame* frame, long id)
{
    wxMenuItem* item = frame->GetMenuBar()->FindItem(static_cast<int>(id));
    if (item == nullptr)
        throw std::runtime_error("no menu item " + std::to_string(id));
    return item->GetItemLabelText().ToStdString();
}

std::string statusText(BrixoFrame* frame, int field)
{
    return std::string(frame->getStatusBar()->GetStatusText(field).utf8_str());
}

uint32_t machinePC(BrixoFrame* frame)
{
    return readMachine(frame, [](const testsupport::MachineView* machine) { return machine ? machine->getPC() : 0u; });
}

} // namespace testsupport
