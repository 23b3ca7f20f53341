#pragma once
// Files dropped on the main window: the first one opens as File > Open would open it.
#include <wx/dnd.h>

namespace brixo {

class BrixoFrame;

class RomDropTarget : public wxFileDropTarget {
public:
    explicit RomDropTarget(BrixoFrame& frame) : frame(frame) {}
    // Takes the drop when it holds a file; the ROM opens once the drop has ended, so that a
    // message about it never holds up the program the file came from.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

private:
    BrixoFrame& frame;
};

} // namespace brixo
