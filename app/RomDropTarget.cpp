// Files dropped on the main window.
#include "app/RomDropTarget.h"

#include "app/BrixoFrame.h"

namespace brixo {

bool RomDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files)
{
    if (files.empty())
        return false;
    const wxString path = files[0];
    BrixoFrame* target = &frame;
    // The lambda holds its own copies of the window pointer and the path, so it needs neither this
    // object nor `files` later.
    target->CallAfter([target, path] {
        if (!target->isClosing())
            target->OpenRom(path);
    });
    return true;
}

} // namespace brixo
