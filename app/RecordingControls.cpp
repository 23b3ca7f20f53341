// BrixoFrame: recordings. F9 records the pictures the window shows as an animated GIF (one
// picture per 60 Hz frame, in the colours shown, a mode switch scaled into the file's size);
// another program, a reset or closing the program ends and saves it. File > Record input... and
// Replay input... hand the session its input recording and replay. The status bar says which
// one runs.
#include "app/BrixoFrame.h"

#include "app/PauseGuard.h"

#include "config/UserMessage.h"
#include "display/Chip8GL.h"
#include "engine/Folders.h"
#include "engine/PictureFiles.h"

#include <wx/filedlg.h>
#include <wx/intl.h>

#include <algorithm>
#include <ctime>
#include <iterator>

namespace brixo {

namespace {

// A sixtieth of a second in whole microseconds; the time passed divided by it gives the number of
// whole frames gone by.
const auto FramePeriod = std::chrono::microseconds(16667);
// After a longer gap (a dialog, a stall) the recording goes on without the lost time.
const uint64_t MaxFramesCaughtUp = 6;

} // namespace

// A recording that is still running is ended and saved first. The counters then start afresh:
// frames are counted from `started`, and with hasPicture false the first frame converts the
// picture on show even if its serial equals the last one of the earlier GIF.
bool BrixoFrame::startGifRecording(const wxString& path)
{
    stopGifRecording();
    recording.gif = std::make_unique<GifRecording>(glCanvas->getThemeColors());
    recording.gif->start(std::string(path.utf8_str()));
    recording.started = RecordingState::Clock::now();
    recording.framesFed = 0;
    recording.hasPicture = false;
    recording.shownSeconds = -1;
    return true;
}

void BrixoFrame::stopGifRecording()
{
    if (!recording.gif)
        return;
    // The GIF leaves the shared state before it is finished and the result is shown. Code that
    // runs meanwhile finds no recording: recordFrames() feeds nothing and a second stop returns at
    // once.
    std::unique_ptr<GifRecording> gif = std::move(recording.gif);
    recording.shownSeconds = -1;
    if (gif->finish())
        showNotice(wxString::Format(_("GIF saved: %s"), wxString::FromUTF8(gif->path().c_str())));
    else
        messages().show(wxString::FromUTF8(gif->error().c_str()), "Brixo", wxOK | wxICON_ERROR);
}

void BrixoFrame::toggleGifRecording()
{
    if (recording.gif) {
        stopGifRecording();
        return;
    }
    const std::string pictures = picturesFolder();
    std::string error;
    if (pictures.empty() || !makeFolders(pictures + "/Brixo", error)) {
        messages().show(wxString::FromUTF8(("Can't record a GIF in " + pictures + "/Brixo: " + error).c_str()),
                        "Brixo", wxOK | wxICON_ERROR);
        return;
    }
    // With no ROM open the name passed on is empty, so an old romFileName never gets into the name
    // of the new file.
    const std::string program = session->hasRomOpen() ? std::string(romFileName.utf8_str()) : std::string();
    startGifRecording(wxString::FromUTF8(newPictureFile(pictures, program, std::time(nullptr), ".gif").c_str()));
}

void BrixoFrame::DoRecordGif()
{
    if (recording.gif) {
        stopGifRecording();
        return;
    }
    wxString path;
    {
        // The guard lives only in this block, so a program it paused runs on before the recording
        // starts, also when the dialog is cancelled. `started` is set after that, which keeps the
        // time spent in the dialog out of the GIF.
        const PauseGuard pause(*this);
        wxFileDialog dialog(this, _("Record GIF to..."), wxString::FromUTF8(picturesFolder().c_str()), wxEmptyString,
                            _("GIF File (*.gif)|*.gif"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK || dialog.GetFilename().empty())
            return;
        path = dialog.GetPath();
    }
    startGifRecording(path);
}

// Brings the GIF up to the present: it works out how many 60 Hz frames are due since the start and
// feeds those still missing, so the GIF keeps real time however unevenly this is called. It also
// compares the session's replay mode with the one last shown, which is how a replay that ends by
// itself gets its notice.
void BrixoFrame::recordFrames()
{
    const auto now = RecordingState::Clock::now();
    if (recording.gif) {
        GifRecording& gif = *recording.gif;
        // Colours chosen while recording (a theme, inverse colours) show from this frame on.
        const ThemeColors& shown = glCanvas->getThemeColors();
        if (!std::equal(std::begin(shown.color), std::end(shown.color), std::begin(gif.colorsUsed().color))) {
            gif.setColors(shown);
            // The serial does not change with the colours, so the picture on show has to be marked
            // as not converted, or it would go on being repeated in the old ones.
            recording.hasPicture = false;
        }
        // The 1 added makes the first frame due at once. 40 ms after the start, 40000 / 16667
        // gives 2, so 3 frames are due in all.
        uint64_t due = uint64_t((now - recording.started) / FramePeriod) + 1;
        // With 10 frames fed and 16 due, all six are made up. With 40 due, framesFed jumps to 39
        // and a single frame is added, so the count includes frames that were skipped.
        if (due > recording.framesFed + MaxFramesCaughtUp)
            recording.framesFed = due - 1;
        for (; recording.framesFed < due && gif.recording(); ++recording.framesFed) {
            // A picture is converted once; the frames it stays on repeat it.
            const bool fresh = !recording.hasPicture || snapshot.frameSerial != recording.pictureSerial;
            // Only a picture that was really added updates the serial. An empty snapshot counts as
            // a repeat and leaves the serial alone, so the picture is still converted once its
            // data is there.
            if (fresh && !snapshot.frame.data.empty()) {
                gif.add(snapshot.frame);
                recording.pictureSerial = snapshot.frameSerial;
                recording.hasPicture = true;
            } else {
                gif.repeat();
            }
        }
        if (!gif.recording()) {
            stopGifRecording(); // a limit or a failure: the file ends here
        } else {
            const int seconds = int(std::chrono::duration_cast<std::chrono::seconds>(now - recording.started).count());
            // Called many times a second, this writes the text only when the second changes; the
            // -1 set at the start lets 00:00 show too. 75 seconds read 01:15. This is the time
            // since the start, gaps left out of the GIF included.
            if (seconds != recording.shownSeconds) {
                recording.shownSeconds = seconds;
                showStatus(wxString::Format(wxT("\u25CF REC %02d:%02d"), seconds / 60, seconds % 60));
            }
        }
    }
    const bool replaying = session->inputRunMode() == InputRunMode::Replaying;
    // Only a change of mode is reported, once. A starting replay does not write over the GIF's
    // time in the status bar, but its end is announced in either case.
    if (replaying != recording.replayShown) {
        recording.replayShown = replaying;
        if (!replaying)
            showNotice(_("Replay ended"));
        else if (!recording.gif)
            showStatus(runningState());
    }
}

bool BrixoFrame::startInputRecording(const wxString& path)
{
    std::string error;
    if (!session->startInputRecording(std::string(path.utf8_str()), error)) {
        messages().show(wxString::FromUTF8(error.c_str()), "Brixo", wxOK | wxICON_ERROR);
        return false;
    }
    showStatus(runningState());
    return true;
}

bool BrixoFrame::stopInputRecording()
{
    std::string error;
    if (!session->stopInputRun(error)) {
        messages().show(wxString::FromUTF8(error.c_str()), "Brixo", wxOK | wxICON_ERROR);
        return false;
    }
    showNotice(_("Input recording saved"));
    return true;
}

void BrixoFrame::DoRecordInput()
{
    // The same command starts and stops: while input is being recorded it saves the recording and
    // asks for no file.
    if (session->inputRunMode() == InputRunMode::Recording) {
        stopInputRecording();
        return;
    }
    wxString path;
    {
        const PauseGuard pause(*this);
        wxFileDialog dialog(this, _("Record input to..."), romFolder, wxEmptyString,
                            _("Brixo input recording (*.rec)|*.rec"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK || dialog.GetFilename().empty())
            return;
        path = dialog.GetPath();
    }
    startInputRecording(path);
}

// Success shows nothing here: recordFrames() sees the new mode at its next call and updates the
// status bar.
bool BrixoFrame::startReplay(const wxString& path)
{
    std::string error;
    if (session->startReplay(std::string(path.utf8_str()), error))
        return true;
    messages().show(wxString::FromUTF8(error.c_str()), "Brixo", wxOK | wxICON_ERROR);
    return false;
}

void BrixoFrame::DoReplayInput()
{
    wxString path;
    {
        const PauseGuard pause(*this);
        wxFileDialog dialog(this, _("Replay input from..."), romFolder, wxEmptyString,
                            _("Brixo input recording (*.rec)|*.rec"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK)
            return;
        path = dialog.GetPath();
    }
    startReplay(path);
}

// The result says whether there was a replay to stop, not whether stopping it went well. The
// notice about its end is left to recordFrames().
bool BrixoFrame::stopReplayKey()
{
    if (session->inputRunMode() != InputRunMode::Replaying)
        return false;
    std::string error;
    session->stopInputRun(error);
    return true;
}

} // namespace brixo
