#pragma once
// The keypad configuration dialog: binds the 16 keys of the machine's keypad to host keys or
// controller inputs, two bindings per key (one box each), per key profile. It works directly on the bindings of BrixoConfig: a
// captured key is stored in the configuration object at once, and OK (or a "yes" to the
// "Profile modified" question) writes the profile to the store. It reads and writes the key
// bindings only; every other setting stays as the main window has it.
//
// Its members are split by concern:
//   InputDialog.cpp          ids, layout, highlighting, closing
//   InputDialogProfiles.cpp  profile list, loading, saving, the OK / Cancel / Reset buttons
//   InputDialogCapture.cpp   keyboard capture, controller status and capture, keypad codes
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/button.h>
#include <wx/textctrl.h>

namespace brixo {

class Binding;
class BrixoConfig;
class Joystick;
class Joysticks;
class UserMessages;

// The keypad digit (WXK_NUMPAD0..9) or decimal key that a key of the numeric keypad stands for
// when GTK reports it under its navigation name because NumLock is off (WXK_NUMPAD_HOME is 7,
// WXK_NUMPAD_DELETE the decimal key...); any other code is returned unchanged. Used by the
// dialog's capture and by the main window's key handlers, so the keypad presses the same
// machine keys whatever the NumLock state.
int numpadKeyAsDigit(int keyCode);

class InputDialog : public wxDialog {
public:
    static const int KEY_COUNT = 16;

    // Edits the bindings of `settings`, shows the state of `pads` and asks through `messages`.
    InputDialog(const wxString& profile, wxWindow* parent, BrixoConfig& settings, Joysticks& pads,
                const UserMessages& messages, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    ~InputDialog() override;

    static const long ID_STATICBOX3;
    static const long ID_STATICBOX1;
    static const long ID_STATICBOX2;
    static const long ID_BUTTON1;
    static const long ID_BUTTON2;
    static const long ID_BUTTON3;
    static const long ID_STATICBITMAP1;
    static const long ID_STATICTEXT1;
    static const long ID_PANEL1;
    static const long ID_STATICTEXT2;
    static const long ID_STATICTEXT3;
    static const long ID_STATICTEXT4;
    static const long ID_TxtKeypad[KEY_COUNT];
    static const long ID_TxtKeypadSecond[KEY_COUNT];

    // Box position (row by row) -> the machine key it edits: 1 2 3 C / 4 5 6 D / 7 8 9 E / A 0 B F.
    static const unsigned char KeypadCorrespondingIndex[KEY_COUNT];

    // Colours of the controller status lines and of the highlighted key box.
    static const wxColour AbsentColour;
    static const wxColour PresentColour;
    static const wxColour HighlightBackground;
    static const wxColour HighlightText;

    // Handlers (connected in the constructor; public so they can be driven directly).
    void OnIdle(wxIdleEvent& event);
    void OnBtnOkClick(wxCommandEvent& event);
    void OnBtnCancelClick(wxCommandEvent& event);
    void OnBtnResetClick(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnChxProfileSelect(wxCommandEvent& event);
    void OnTxtKeypadOnKeydown(wxKeyEvent& event);
    // The box with the keyboard focus is highlighted: keys and controller inputs go to it.
    void OnTxtKeypadFocus(wxFocusEvent& event);
    void OnTxtKeypadFocusLost(wxFocusEvent& event);
    // Takes the binding of a box away (Delete in the box, or its clear button).
    void clearBinding(int position, bool second);

    // Read access to the state and controls.
    const wxString& getProfile() const { return profile; }
    bool isDirty() const { return dirty; }
    wxTextCtrl* getKeyBox(int position) const
    {
        return position >= 0 && position < KEY_COUNT ? TxtKeypad[position] : nullptr;
    }
    // The box of the second binding at the same position.
    wxTextCtrl* getSecondKeyBox(int position) const
    {
        return position >= 0 && position < KEY_COUNT ? TxtKeypadSecond[position] : nullptr;
    }
    // The clear button beside a box.
    wxButton* getClearButton(int position, bool second) const
    {
        return position >= 0 && position < KEY_COUNT ? (second ? BtnClearSecond : BtnClear)[position] : nullptr;
    }
    wxChoice* getProfileList() const { return ChxProfile; }
    wxStaticText* getProfileLabel() const { return StaticText1; }
    wxStaticText* getJoystickStatus(int controller) const
    {
        return controller == 0 ? StaticText2 : controller == 1 ? StaticText4 : nullptr;
    }
    wxButton* getOkButton() const { return BtnOk; }
    wxButton* getCancelButton() const { return BtnCancel; }
    wxButton* getResetButton() const { return BtnReset; }

private:
    void LoadConfig();
    void SaveConfig();
    bool CheckDirty();
    void LoadKeypad(const wxString& name);
    void HighlightCurrentKey(wxTextCtrl* box, bool on);
    // The position of a key box, -1 for none; `second` tells whether it is a second binding's.
    int boxPosition(const wxObject* box, bool* second = nullptr) const;
    void showBinding(wxTextCtrl* box, const Binding& binding);
    void layOut();
    void fitToContents();
    // Closes the dialog with `result`: ends the modal loop, or hides a dialog shown modelessly.
    void finish(int result);
    void showJoystickStatus(wxStaticText* line, Joystick* joystick, bool attached, const wxString& absentText);

    BrixoConfig& settings;
    Joysticks& pads;
    const UserMessages& messages;

    wxStaticBox* StaticBox3 = nullptr;
    wxStaticBox* StaticBox1 = nullptr;
    wxStaticBox* StaticBox2 = nullptr;
    wxButton* BtnReset = nullptr;
    wxButton* BtnCancel = nullptr;
    wxButton* BtnOk = nullptr;
    wxStaticBitmap* StaticBitmap1 = nullptr;
    wxStaticText* StaticText1 = nullptr;
    wxPanel* Panel1 = nullptr;
    wxStaticText* StaticText2 = nullptr;
    wxStaticText* StaticText3 = nullptr;
    wxStaticText* StaticText4 = nullptr;

    wxTextCtrl* TxtKeypad[KEY_COUNT] = {};
    wxTextCtrl* TxtKeypadSecond[KEY_COUNT] = {};
    wxButton* BtnClear[KEY_COUNT] = {};       // beside each box, clears its binding
    wxButton* BtnClearSecond[KEY_COUNT] = {};
    wxGridSizer* keypadSizer = nullptr;
    wxString profile;
    wxChoice* ChxProfile = nullptr;
    bool dirty = false;

    wxDECLARE_EVENT_TABLE();
};

} // namespace brixo
