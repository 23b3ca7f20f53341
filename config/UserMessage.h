#pragma once
// Messages to the user that need an answer, such as an unreadable key binding.
//
// The application owns one sink and hands it to whoever talks to the user. Messages normally
// go to a message box without parent; a handler can take their place, for instance in tests,
// to observe the messages and answer them without a modal window.
#include <wx/string.h>

#include <functional>

namespace brixo {

using UserMessageHandler = std::function<int(const wxString& text, const wxString& caption, long style)>;

class UserMessages {
public:
    UserMessages() = default;
    explicit UserMessages(UserMessageHandler handler) : handler(std::move(handler)) {}

    // Shows `text` with `caption` and the wxMessageBox `style`; returns the answer (wxOK, wxYES...).
    int show(const wxString& text, const wxString& caption, long style) const;

    // Routes every later message to `handler`; an empty handler restores the message box.
    void setHandler(UserMessageHandler next) { handler = std::move(next); }

private:
    UserMessageHandler handler;
};

} // namespace brixo
