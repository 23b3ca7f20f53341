// The keypad configuration dialog: ids, layout, highlighting of the key boxes, closing.
#include "input/InputDialog.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/settings.h>

#include "resources/keypad/kb_layout.xpm"

const long InputDialog::ID_STATICBOX3 = wxNewId();
const long InputDialog::ID_STATICBOX1 = wxNewId();
const long InputDialog::ID_STATICBOX2 = wxNewId();
const long InputDialog::ID_BUTTON1 = wxNewId();
const long InputDialog::ID_BUTTON2 = wxNewId();
const long InputDialog::ID_BUTTON3 = wxNewId();
const long InputDialog::ID_STATICBITMAP1 = wxNewId();
const long InputDialog::ID_STATICTEXT1 = wxNewId();
const long InputDialog::ID_PANEL1 = wxNewId();
const long InputDialog::ID_STATICTEXT2 = wxNewId();
const long InputDialog::ID_STATICTEXT3 = wxNewId();
const long InputDialog::ID_STATICTEXT4 = wxNewId();
const long InputDialog::ID_TxtKeypad[KEY_COUNT] = {
    wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(),
    wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId()};

const unsigned char InputDialog::KeypadCorrespondingIndex[KEY_COUNT] = {
    0x1, 0x2, 0x3, 0xC, 0x4, 0x5, 0x6, 0xD, 0x7, 0x8, 0x9, 0xE, 0xA, 0x0, 0xB, 0xF};

const wxColour InputDialog::AbsentColour(71, 71, 255);
const wxColour InputDialog::PresentColour(0, 129, 62);
const wxColour InputDialog::HighlightBackground(132, 232, 94);
const wxColour InputDialog::HighlightText(112, 119, 107);

wxBEGIN_EVENT_TABLE(InputDialog, wxDialog)
    EVT_IDLE(InputDialog::OnIdle)
wxEND_EVENT_TABLE()

// The dialog is always made with wxID_ANY, the default position and the default size.
InputDialog::InputDialog(const wxString& name, wxWindow* parent, wxWindowID, const wxPoint&, const wxSize&)
{
    Create(parent, wxID_ANY, _("Edit configuration"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE);
    SetClientSize(wxSize(727, 471));

    StaticBox3 = new wxStaticBox(this, ID_STATICBOX3, _(" Keyboard Mapping"), wxPoint(248, 176),
                                 wxSize(464, 248), 0, "ID_STATICBOX3");
    StaticBox1 = new wxStaticBox(this, ID_STATICBOX1, _(" Keyboard Configuration "), wxPoint(8, 8),
                                 wxSize(712, 88), 0, "ID_STATICBOX1");
    StaticBox2 = new wxStaticBox(this, ID_STATICBOX2, _(" Original keypad "), wxPoint(8, 176),
                                 wxSize(224, 248), 0, "ID_STATICBOX2");
    BtnReset = new wxButton(this, ID_BUTTON1, _("Reset Configuration"), wxPoint(8, 432), wxSize(176, 32),
                            0, wxDefaultValidator, "ID_BUTTON1");
    BtnCancel = new wxButton(this, ID_BUTTON2, _("Cancel"), wxPoint(496, 432), wxSize(117, 32), 0,
                             wxDefaultValidator, "ID_BUTTON2");
    BtnOk = new wxButton(this, ID_BUTTON3, _("Ok"), wxPoint(616, 432), wxSize(101, 32), 0,
                         wxDefaultValidator, "ID_BUTTON3");
    StaticBitmap1 = new wxStaticBitmap(this, ID_STATICBITMAP1, wxNullBitmap, wxPoint(16, 200),
                                       wxSize(208, 216), wxSIMPLE_BORDER, "ID_STATICBITMAP1");
    StaticText1 = new wxStaticText(this, ID_STATICTEXT1, _("Choose your profile: "), wxPoint(64, 48),
                                   wxSize(120, 16), wxALIGN_RIGHT, "ID_STATICTEXT1");
    Panel1 = new wxPanel(this, ID_PANEL1, wxPoint(256, 200), wxSize(448, 216), wxTAB_TRAVERSAL, "ID_PANEL1");
    StaticText2 = new wxStaticText(this, ID_STATICTEXT2, _("Joystick 1"), wxPoint(8, 104), wxSize(712, 16),
                                   wxALIGN_CENTRE | wxST_NO_AUTORESIZE, "ID_STATICTEXT2");
    StaticText3 = new wxStaticText(
        this, ID_STATICTEXT3,
        _("To set another key, just mouse over the corresponding box you want to change and press the new key !"),
        wxPoint(8, 152), wxSize(712, 16), wxALIGN_CENTRE | wxST_NO_AUTORESIZE, "ID_STATICTEXT3");
    StaticText4 = new wxStaticText(this, ID_STATICTEXT4, _("Joystick 2"), wxPoint(8, 128), wxSize(712, 16),
                                   wxALIGN_CENTRE | wxST_NO_AUTORESIZE, "ID_STATICTEXT4");

    Connect(ID_BUTTON1, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(InputDialog::OnBtnResetClick));
    Connect(ID_BUTTON2, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(InputDialog::OnBtnCancelClick));
    Connect(ID_BUTTON3, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(InputDialog::OnBtnOkClick));
    Connect(wxID_ANY, wxEVT_CLOSE_WINDOW, wxCloseEventHandler(InputDialog::OnClose));

    StaticText2->SetForegroundColour(AbsentColour);
    StaticText2->SetLabel(_("Joystick 1 not detected !"));
    StaticText4->SetForegroundColour(AbsentColour);
    StaticText4->SetLabel(_("Joystick 2 not detected !"));

    profile = name;
    dirty = false;

    StaticBitmap1->SetBitmap(wxBitmap(kb_layout_xpm));

    keypadSizer = new wxGridSizer(4, 4, 3, 3);
    Panel1->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    const wxFont boxFont(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    for (int p = 0; p < KEY_COUNT; ++p) {
        wxTextCtrl* box = new wxTextCtrl(Panel1, ID_TxtKeypad[p], wxEmptyString, wxDefaultPosition,
                                         wxDefaultSize, 0, wxDefaultValidator,
                                         wxString::Format("ID_TxtKeypad%d", p));
        box->Bind(wxEVT_KEY_DOWN, &InputDialog::OnTxtKeypadOnKeydown, this);
        box->Bind(wxEVT_ENTER_WINDOW, &InputDialog::OnTxtKeypadEnterWindow, this);
        box->Bind(wxEVT_LEAVE_WINDOW, &InputDialog::OnTxtKeypadLeaveWindow, this);
        box->SetFont(boxFont);
        keypadSizer->Add(box, 1, wxEXPAND, 0);
        TxtKeypad[p] = box;
    }
    Panel1->SetSizer(keypadSizer);

    Panel1->Layout();
    LoadConfig();
    Centre(wxBOTH);
}

InputDialog::~InputDialog() = default;

int InputDialog::boxPosition(const wxObject* box) const
{
    for (int p = 0; p < KEY_COUNT; ++p) {
        if (TxtKeypad[p] && TxtKeypad[p] == box)
            return p;
    }
    return -1;
}

void InputDialog::HighlightCurrentKey(wxTextCtrl* box, bool on)
{
    if (!box)
        return;
    if (on) {
        box->SetBackgroundColour(HighlightBackground);
        box->SetForegroundColour(HighlightText);
    } else {
        box->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
        box->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    }
    box->Refresh();
}

// Hovering a box selects it: highlighted, and the next key press goes to it.
void InputDialog::OnTxtKeypadEnterWindow(wxMouseEvent& event)
{
    wxTextCtrl* box = wxDynamicCast(event.GetEventObject(), wxTextCtrl);
    HighlightCurrentKey(box, true);
    if (box)
        box->SetFocus();
}

// Leaving a box removes the highlight; the focus stays, so the next key still goes to it.
void InputDialog::OnTxtKeypadLeaveWindow(wxMouseEvent& event)
{
    HighlightCurrentKey(wxDynamicCast(event.GetEventObject(), wxTextCtrl), false);
}

void InputDialog::finish(int result)
{
    SetReturnCode(result);
    EndDialog(result);
}

// The close box: no question about unsaved changes. The modal loop ends with wxID_CANCEL and
// whoever showed the dialog destroys it; a dialog shown modelessly destroys itself.
void InputDialog::OnClose(wxCloseEvent&)
{
    if (ChxProfile) {
        ChxProfile->Destroy();
        ChxProfile = nullptr;
    }
    if (keypadSizer)
        keypadSizer->Clear(true);
    for (wxTextCtrl*& box : TxtKeypad)
        box = nullptr;
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Destroy();
}
