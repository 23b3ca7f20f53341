#include "config/UserMessage.h"

#include <wx/msgdlg.h>

#include <utility>

namespace {
UserMessageHandler& currentHandler()
{
    static UserMessageHandler handler;
    return handler;
}
} // namespace

int showUserMessage(const wxString& text, const wxString& caption, long style)
{
    if (currentHandler()) return currentHandler()(text, caption, style);
    return wxMessageBox(text, caption, style, nullptr);
}

void setUserMessageHandler(UserMessageHandler handler)
{
    currentHandler() = std::move(handler);
}
