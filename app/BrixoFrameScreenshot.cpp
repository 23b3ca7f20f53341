// BrixoFrame: the screenshot command — the canvas's picture saved as PNG, JPEG or BMP.
#include "app/BrixoFrame.h"

#include "app/PauseGuard.h"

#include "config/UserMessage.h"
#include "display/Chip8GL.h"
#include "engine/Folders.h"
#include "engine/PictureFiles.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include <ctime>

namespace brixo {

namespace {

// Ties the format handed to SaveFile to the extension for a name typed without one. The filter
// index picks the row, so the rows must keep the order of the dialog's filter string.
struct ScreenshotKind {
    wxBitmapType type;
    const char* extension;
};

// By the position of the filter chosen in the save dialog.
const ScreenshotKind screenshotKinds[] = {
    {wxBITMAP_TYPE_PNG, ".png"},
    {wxBITMAP_TYPE_JPEG, ".jpg"},
    {wxBITMAP_TYPE_BMP, ".bmp"},
};

} // namespace

void BrixoFrame::DoScreenshot()
{
    // Held until the method returns, so the guard covers both the dialog and the capture that
    // follows it.
    const PauseGuard pause(*this);
    {
        const wxString folder = wxPathOnly(wxStandardPaths::Get().GetExecutablePath());
        wxFileDialog dialog(this, _("Save screenshot to..."), folder, wxEmptyString,
                            _("PNG File (*.png)|*.png|JPEG File (*.jpg)|*.jpg|Bitmap File (*.bmp)|*.bmp"),
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        // A cancelled dialog or an empty file name writes nothing.
        if (dialog.ShowModal() == wxID_OK && !dialog.GetFilename().empty())
            saveScreenshot(dialog.GetPath(), dialog.GetFilterIndex());
    }
}

bool BrixoFrame::saveScreenshot(const wxString& path, int filterIndex)
{
    if (!glCanvas) return false;
    wxBitmap picture = glCanvas->getScreenshot();

    const int kindCount = static_cast<int>(sizeof(screenshotKinds) / sizeof(screenshotKinds[0]));
    // An index outside the table, such as -1 for no filter, falls back to row 0, PNG; index 1
    // gives JPEG.
    const ScreenshotKind& kind = screenshotKinds[filterIndex >= 0 && filterIndex < kindCount ? filterIndex : 0];

    // The image type follows the filter; the extension is added only to a file name without a dot.
    wxString target = path;
    // Only the last part of the path is searched, so a dot in a folder name doesn't count. With
    // the JPEG filter "shot" becomes "shot.jpg", while "shot.v2" keeps its name and is still
    // written as JPEG.
    if (!wxFileName(path).GetFullName().Contains("."))
        target += kind.extension;

    if (!picture.IsOk() || !picture.SaveFile(target, kind.type)) return false;
    messages().show(_("Screenshot saved."), "Brixo", wxOK);
    return true;
}

bool BrixoFrame::quickScreenshot()
{
    const std::string pictures = picturesFolder();
    // Shown as it stands when picturesFolder() returns nothing, because makeFolders, which takes
    // the same string, is then skipped.
    std::string error = "the Pictures folder is not known";
    const std::string folder = pictures.empty() ? std::string() : pictures + "/Brixo";
    // Without a canvas the bitmap is empty and fails IsOk below, so it ends in the same message as
    // a failed write.
    wxBitmap picture = glCanvas ? glCanvas->getScreenshot() : wxBitmap();
    if (!folder.empty() && makeFolders(folder, error)) {
        const std::string program = romFileName.empty() ? std::string() : std::string(romFileName.utf8_str());
        const wxString path = wxString::FromUTF8(newPictureFile(pictures, program, std::time(nullptr), ".png"));
        wxLogNull quiet; // the failure is told below, in the status bar
        if (picture.IsOk() && picture.SaveFile(path, wxBITMAP_TYPE_PNG)) {
            statusBar->SetStatusText(wxString::Format(_("Screenshot saved to %s"), path), 0);
            return true;
        }
        error = std::string(wxString::Format(_("%s can't be written"), path).utf8_str());
    }
    statusBar->SetStatusText(wxString::Format(_("Screenshot not saved: %s"), wxString::FromUTF8(error)), 0);
    return false;
}

} // namespace brixo
