/*
 * Shares a status bar's width between its fields and clears messages after a time. Text changes,
 * resizes and both width setters all lead to fit(), which measures the texts, has
 * statusFieldWidths() share out the client width and applies the result only when it differs from
 * the widths last set. A new message also starts messageTimer, whose expiry empties field 0 and so
 * passes through the same path again.
 */
#include "app/FittedStatusBar.h"

#include "app/StatusBarLayout.h"

#include <algorithm>

namespace brixo {

FittedStatusBar::FittedStatusBar(wxWindow* parent, int fieldCount, int padding)
    : wxStatusBar(parent, wxID_ANY, wxSTB_ELLIPSIZE_MIDDLE | wxSTB_SHOW_TIPS | wxFULL_REPAINT_ON_RESIZE),
      padding(padding), usual(size_t(fieldCount), 0)
{
    SetFieldsCount(fieldCount);
    messageTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { SetStatusText(wxEmptyString, 0); }, messageTimer.GetId());
    // A new width shares the bar out afresh before the bar lays its fields out.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        fit();
        event.Skip();
    });
    fit();
}

void FittedStatusBar::setUsualWidth(int field, int width)
{
    // Field 0 is refused because its width is what the others leave over; fields out of range are
    // ignored.
    if (field <= 0 || field >= int(usual.size()))
        return;
    usual[size_t(field)] = width;
    fit();
}

void FittedStatusBar::setYieldOrder(std::vector<int> fields)
{
    yieldOrder = std::move(fields);
    fit();
}

void FittedStatusBar::setMessageTime(std::chrono::milliseconds least, std::chrono::milliseconds perCharacter)
{
    leastTime = least;
    timePerCharacter = perCharacter;
}

std::chrono::milliseconds FittedStatusBar::messageTime(const wxString& text) const
{
    // With the default times, a message of 20 characters shows for 5000 + 20 * 80 = 6600 ms.
    return leastTime + timePerCharacter * int(text.length());
}

int FittedStatusBar::neededWidth(const wxString& text) const
{
    return GetTextExtent(text).GetWidth() + 2 * GetBorderX() + padding;
}

int FittedStatusBar::narrowestFor(const wxString& text) const
{
    return neededWidth(text) + (int(usual.size()) - 1) * hiddenWidth();
}

bool FittedStatusBar::isHidden(int field) const
{
    // Before the first fit() widths is empty, so no field counts as hidden.
    return field > 0 && field < int(widths.size()) && widths[size_t(field)] <= hiddenWidth();
}

int FittedStatusBar::hiddenWidth() const
{
    return 2 * GetBorderX(); // a field with nothing inside its borders
}

void FittedStatusBar::DoUpdateStatusText(int field)
{
    if (field == 0) {
        const wxString message = GetStatusText(0);
        if (message.empty())
            messageTimer.Stop();
        else
            messageTimer.StartOnce(int(messageTime(message).count()));
    }
    // The widths are settled before the base class shows the text, so that it is laid out in the
    // field's new size.
    fit();
    wxStatusBar::DoUpdateStatusText(field);
}

void FittedStatusBar::fit()
{
    StatusFields fields;
    fields.needed.assign(usual.size(), 0);
    const wxString message = GetStatusText(0);
    // An empty message asks for 0, not for borders and padding, so that it claims no room from the
    // other fields.
    fields.needed[0] = message.empty() ? 0 : neededWidth(message);
    for (size_t field = 1; field < fields.needed.size(); ++field)
        fields.needed[field] = neededWidth(GetStatusText(int(field)));
    fields.usual = usual;
    fields.yieldOrder = yieldOrder;
    fields.hiddenWidth = hiddenWidth();
    std::vector<int> fitted = statusFieldWidths(GetClientSize().GetWidth(), fields);
    fitted[0] = -1; // the message field takes what the others leave, also while the bar is resized
    // Compared after field 0 became -1, so a resize that changes only the message's share sets
    // nothing.
    if (fitted == widths)
        return;
    widths = fitted;
    SetStatusWidths(int(widths.size()), widths.data());
}

} // namespace brixo
