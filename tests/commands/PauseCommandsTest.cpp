// Commands that stop the program while they run (dialogs, speed changes, the keypad test) put
// back the pause state they found, without an error about pausing a paused program.
#include "CommandFixture.h"

#include "FrameTestSupport.h"
#include "WxTestSupport.h"

#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <functional>
#include <vector>

using namespace brixo;

using cmdtest::CommandTest;

namespace {

// Cancels every modal dialog, the native file dialogs included, as soon as it runs.
class DialogCanceller : public wxTimer, public wxModalDialogHook {
public:
    DialogCanceller()
    {
        // From here on wxWidgets calls Enter() and Exit() around each modal dialog of the process,
        // until Unregister() in the destructor.
        Register();
        // The timer repeats every 20 ms. It also fires inside the nested event loop of a modal
        // dialog, which is where a command under test would otherwise wait for a user.
        Start(20);
    }
    ~DialogCanceller() override
    {
        Stop();
        Unregister();
    }
    int Enter(wxDialog* dialog) override
    {
        open = dialog;
        ++shown;
        // wxID_NONE lets the dialog run as usual; another value would be taken as its result and
        // the dialog would not be shown. Ending it here is too early, since it is not modal yet,
        // so Notify() does that.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { open = nullptr; }
    void Notify() override
    {
        // A tick may come between Enter() and the start of the modal loop; IsModal() leaves that
        // dialog to a later tick.
        if (open && open->IsModal()) open->EndModal(wxID_CANCEL);
    }
    int shown = 0;

private:
    wxDialog* open = nullptr;
};

// The errors logged while it is the active log target.
class ErrorLog : public wxLog {
public:
    // SetActiveTarget() returns the target it replaces, which the destructor puts back, so logs
    // must be destroyed in reverse order of creation.
    ErrorLog() : previous(wxLog::SetActiveTarget(this)) {}
    ~ErrorLog() override { wxLog::SetActiveTarget(previous); }
    std::vector<wxString> errors;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        // In wxWidgets a lower level is more severe, so this keeps errors and fatal errors and
        // drops warnings and messages.
        if (level <= wxLOG_Error) errors.push_back(text);
    }

private:
    wxLog* previous;
};

struct PausingCommand {
    const char* name;
    bool opensDialog;
    std::function<void(BrixoFrame&)> run;
};

const PausingCommand commands[] = {
    {"Screenshot", true, [](BrixoFrame& f) { f.DoScreenshot(); }},
    {"Input", true,
     [](BrixoFrame& f) {
         wxCommandEvent event(wxEVT_MENU, f.commandId("emulation.input"));
         f.OnMenuCheckKeypadSelected(event);
     }},
    {"keypad test", false, [](BrixoFrame& f) { f.runKeypadTest(); }},
    {"speed 2x", false, [](BrixoFrame& f) { testsupport::sendMenuCommand(&f, f.commandId("speed.2x")); }},
    {"Automatic", false, [](BrixoFrame& f) { testsupport::sendMenuCommand(&f, f.commandId("speed.auto")); }},
};

using PauseCommandsTest = CommandTest;

} // namespace

TEST_F(PauseCommandsTest, EachCommandRestoresThePauseStateItFound)
{
    for (const PausingCommand& command : commands) {
        for (const bool paused : {true, false}) {
            SCOPED_TRACE(std::string(command.name) + (paused ? ", paused" : ", running"));
            frame->SetPause(paused);
            testsupport::pumpEvents(30);
            // Log and canceller are new for each pass, so errors and dialogs of an earlier command
            // are not counted again.
            ErrorLog log;
            DialogCanceller canceller;

            command.run(*frame);

            EXPECT_EQ(canceller.shown > 0, command.opensDialog);
            // The message is evaluated only when the check fails, so front() is never called on an
            // empty list.
            EXPECT_TRUE(log.errors.empty()) << log.errors.front();
            EXPECT_EQ(frame->isPaused(), paused);
            EXPECT_EQ(testsupport::statusText(frame, BrixoFrame::StatusBarFieldsStatus),
                      paused ? "Paused" : "Running");
            // The label alone could be wrong, so the step count is read after the command: paused,
            // it must not move during 100 ms of events; running, it must grow by more than 20.
            const uint64_t steps = frame->getStepCount();
            if (paused) {
                testsupport::pumpEvents(100);
                EXPECT_EQ(frame->getStepCount(), steps) << "a paused program ran";
            } else {
                EXPECT_TRUE(testsupport::waitUntil([&] { return frame->getStepCount() > steps + 20; }));
            }
        }
    }
}
