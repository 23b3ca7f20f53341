#pragma once
// A status bar whose first field shows messages whole. Every other field is as wide as the text
// it shows now (and, while there is room, as wide as its usual texts); the message field gets
// the rest. A message that needs more room than that takes it for as long as it shows: the other
// fields shrink to their texts, then make way in a given order, and come back when it goes. A
// message shows for a time that grows with its length, then the field is cleared. A text wider
// than the whole bar is shortened in the middle, and its tooltip holds it whole.
#include <wx/statusbr.h>
#include <wx/timer.h>

#include <chrono>
#include <vector>

namespace brixo {

class FittedStatusBar : public wxStatusBar {
public:
    FittedStatusBar(wxWindow* parent, int fieldCount, int padding);
    // The width field `field` (1 and up) keeps while there is room, in pixels: what its usual
    // texts need, so that it does not change with each of them.
    void setUsualWidth(int field, int width);
    // The fields (1 and up) that make way for a long message, the first to go first; the others
    // always show.
    void setYieldOrder(std::vector<int> fields);
    // A message shows for `least`, and `perCharacter` more for each of its characters.
    void setMessageTime(std::chrono::milliseconds least, std::chrono::milliseconds perCharacter);
    std::chrono::milliseconds messageTime(const wxString& text) const;
    // The width a field needs to show `text` whole, borders and padding included.
    int neededWidth(const wxString& text) const;
    // The narrowest bar that shows the message `text` whole, every other field making way.
    int narrowestFor(const wxString& text) const;
    // True while field `field` makes way for a message.
    bool isHidden(int field) const;

protected:
    void DoUpdateStatusText(int field) override;

private:
    void fit();
    int hiddenWidth() const;
    int padding;
    std::vector<int> usual;
    std::vector<int> widths;
    std::vector<int> yieldOrder;
    std::chrono::milliseconds leastTime{5000};
    std::chrono::milliseconds timePerCharacter{80};
    wxTimer messageTimer;
};

} // namespace brixo
