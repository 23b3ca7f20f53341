#pragma once
// The application object: creates the main window and hands it every key event.
#include <wx/app.h>

class BrixoFrame;

class BrixoApp : public wxApp {
public:
    ~BrixoApp() override;
    bool OnInit() override;
    int FilterEvent(wxEvent& event) override;

    BrixoFrame* getMainFrame() const { return mainFrame; }

private:
    BrixoFrame* mainFrame = nullptr;
};
