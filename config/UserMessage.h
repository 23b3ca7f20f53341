#pragma once
// Messages to the user that need an answer, such as an unreadable key binding.
//
// They normally go to a message box without parent; a handler can take their place, for
// instance in tests, to observe the messages and answer them without a modal window.
#include <wx/string.h>

#include <functional>

using UserMessageHandler = std::function<int(const wxString& text, const wxString& caption, long style)>;

// Shows `text` with `caption` and the wxMessageBox `style`; returns the answer (wxOK, wxYES...).
int showUserMessage(const wxString& text, const wxString& caption, long style);

// Routes every later message to `handler`; an empty handler restores the message box.
void setUserMessageHandler(UserMessageHandler handler);
