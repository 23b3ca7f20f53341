#pragma once
// A status bar whose first field, the messages, takes the room the others leave: every other
// field is as wide as the text it shows now (and at least as wide as the texts it is given up
// front), so a message shows whole whatever the window's width.
#include <wx/statusbr.h>

#include <vector>

class FittedStatusBar : public wxStatusBar {
public:
    FittedStatusBar(wxWindow* parent, int fieldCount, int padding);
    // The narrowest field `field` (1 and up) gets, in pixels: what its usual texts need.
    void setMinimumWidth(int field, int width);

protected:
    void DoUpdateStatusText(int field) override;

private:
    void fit();
    int padding;
    std::vector<int> minimum;
    std::vector<int> widths;
};
