/*
 * Hands each message to the installed handler, or to a wxWidgets message box when none is set.
 */
#include "config/UserMessage.h"

#include <wx/msgdlg.h>

namespace brixo {

int UserMessages::show(const wxString& text, const wxString& caption, long style) const
{
    if (handler) return handler(text, caption, style);
    return wxMessageBox(text, caption, style, nullptr);
}

} // namespace brixo
