// The keypad configuration dialog: ids, layout, highlighting of the key boxes, closing.
#include "input/InputDialog.h"

#include "config/BrixoConfig.h"

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/settings.h>

#include "resources/keypad/kb_layout.xpm"

namespace brixo {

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
// Both id arrays run in grid position order, not in the order of the machine keys.
const long InputDialog::ID_TxtKeypad[KEY_COUNT] = {
    wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(),
    wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId()};
const long InputDialog::ID_TxtKeypadSecond[KEY_COUNT] = {
    wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(),
    wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId(), wxNewId()};

// Translates a box's grid position, counted row by row from the top left, into the machine key it
// edits: position 3 is key 0xC and position 13 is key 0x0. Each of the sixteen keys appears once;
// a duplicate would leave another key without boxes.
const unsigned char InputDialog::KeypadCorrespondingIndex[KEY_COUNT] = {
    0x1, 0x2, 0x3, 0xC, 0x4, 0x5, 0x6, 0xD, 0x7, 0x8, 0x9, 0xE, 0xA, 0x0, 0xB, 0xF};

const wxColour InputDialog::AbsentColour(71, 71, 255);
const wxColour InputDialog::PresentColour(0, 129, 62);
const wxColour InputDialog::HighlightBackground(132, 232, 94);
const wxColour InputDialog::HighlightText(112, 119, 107);

wxBEGIN_EVENT_TABLE(InputDialog, wxDialog)
    EVT_IDLE(InputDialog::OnIdle)
wxEND_EVENT_TABLE()

// The dialog is always made with wxID_ANY, the default position and the default size. Sizers
// give every control the room its text needs, in this order from the top: the profile line,
// the two controller lines, the help line, the original keypad beside the mapping (each
// machine key's two boxes one above the other), and the buttons.
InputDialog::InputDialog(const wxString& name, wxWindow* parent, BrixoConfig& settings, Joysticks& pads,
                         const UserMessages& messages, wxWindowID, const wxPoint&, const wxSize&)
    : settings(settings), pads(pads), messages(messages)
{
    // The window itself comes into being here, so this has to precede the first control that takes
    // the dialog as its parent.
    Create(parent, wxID_ANY, _("Edit configuration"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE);

    StaticBox1 = new wxStaticBox(this, ID_STATICBOX1, _(" Keyboard Configuration "), wxDefaultPosition,
                                 wxDefaultSize, 0, "ID_STATICBOX1");
    StaticText1 = new wxStaticText(this, ID_STATICTEXT1, _("Choose your profile: "), wxDefaultPosition,
                                   wxDefaultSize, wxALIGN_RIGHT, "ID_STATICTEXT1");
    ChxProfile = new wxChoice(this, wxNewId(), wxDefaultPosition, wxSize(480, -1), wxArrayString(), 0,
                              wxDefaultValidator, "ID_ChxProfile");
    ChxProfile->Bind(wxEVT_CHOICE, &InputDialog::OnChxProfileSelect, this);
    // wxST_NO_AUTORESIZE keeps the control's size when SetLabel changes its text, so the line
    // stays centred in the width the sizer gave it.
    StaticText2 = new wxStaticText(this, ID_STATICTEXT2, _("Joystick 1"), wxDefaultPosition, wxDefaultSize,
                                   wxALIGN_CENTRE | wxST_NO_AUTORESIZE, "ID_STATICTEXT2");
    StaticText4 = new wxStaticText(this, ID_STATICTEXT4, _("Joystick 2"), wxDefaultPosition, wxDefaultSize,
                                   wxALIGN_CENTRE | wxST_NO_AUTORESIZE, "ID_STATICTEXT4");
    StaticText3 = new wxStaticText(
        this, ID_STATICTEXT3,
        _("To set another key, click the box you want to change (or reach it with Tab) and press the new key; "
          "Delete or the button beside it clears it."),
        wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE | wxST_NO_AUTORESIZE, "ID_STATICTEXT3");
    StaticBox2 = new wxStaticBox(this, ID_STATICBOX2, _(" Original keypad "), wxDefaultPosition, wxDefaultSize,
                                 0, "ID_STATICBOX2");
    StaticBitmap1 = new wxStaticBitmap(this, ID_STATICBITMAP1, wxNullBitmap, wxDefaultPosition,
                                       wxSize(208, 216), wxSIMPLE_BORDER, "ID_STATICBITMAP1");
    StaticBox3 = new wxStaticBox(this, ID_STATICBOX3, _(" Keyboard Mapping"), wxDefaultPosition, wxDefaultSize,
                                 0, "ID_STATICBOX3");
    // wxTAB_TRAVERSAL lets Tab move between the boxes inside the panel.
    Panel1 = new wxPanel(this, ID_PANEL1, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "ID_PANEL1");
    BtnReset = new wxButton(this, ID_BUTTON1, _("Reset Configuration"), wxDefaultPosition, wxSize(176, 32),
                            0, wxDefaultValidator, "ID_BUTTON1");
    BtnCancel = new wxButton(this, ID_BUTTON2, _("Cancel"), wxDefaultPosition, wxSize(117, 32), 0,
                             wxDefaultValidator, "ID_BUTTON2");
    BtnOk = new wxButton(this, ID_BUTTON3, _("Ok"), wxDefaultPosition, wxSize(101, 32), 0,
                         wxDefaultValidator, "ID_BUTTON3");

    Connect(ID_BUTTON1, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(InputDialog::OnBtnResetClick));
    Connect(ID_BUTTON2, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(InputDialog::OnBtnCancelClick));
    Connect(ID_BUTTON3, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(InputDialog::OnBtnOkClick));
    // OnClose doesn't skip the event, so the default close handling doesn't run and OnClose must
    // end or destroy the dialog itself.
    Connect(wxID_ANY, wxEVT_CLOSE_WINDOW, wxCloseEventHandler(InputDialog::OnClose));
    // ESC in the dialog is its Cancel button.
    SetEscapeId(ID_BUTTON2);

    // Both controller lines start out in the absent state, in colour as well as in text.
    StaticText2->SetForegroundColour(AbsentColour);
    StaticText2->SetLabel(_("Joystick 1 not detected !"));
    StaticText4->SetForegroundColour(AbsentColour);
    StaticText4->SetLabel(_("Joystick 2 not detected !"));

    profile = name;
    dirty = false;

    StaticBitmap1->SetBitmap(wxBitmap(kb_layout_xpm));

    // Four rows of four cells, filled in the order of Add, so the loop's p is the cell: row p / 4,
    // column p % 4. For p = 13 that is the last row, second column.
    keypadSizer = new wxGridSizer(4, 4, 3, 3);
    Panel1->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    const wxFont boxFont(10, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    auto makeBox = [&](long id, const wxString& boxName) {
        wxTextCtrl* box = new wxTextCtrl(Panel1, id, wxEmptyString, wxDefaultPosition, wxSize(104, -1), 0,
                                         wxDefaultValidator, boxName);
        box->Bind(wxEVT_KEY_DOWN, &InputDialog::OnTxtKeypadOnKeydown, this);
        box->Bind(wxEVT_SET_FOCUS, &InputDialog::OnTxtKeypadFocus, this);
        box->Bind(wxEVT_KILL_FOCUS, &InputDialog::OnTxtKeypadFocusLost, this);
        box->SetFont(boxFont);
        return box;
    };
    // A small button beside a box; Tab passes it by, from box to box.
    auto makeClear = [&](int position, bool second) {
        wxButton* button = new wxButton(Panel1, wxID_ANY, wxString::FromUTF8("\u00d7"), wxDefaultPosition,
                                        wxDefaultSize, wxBU_EXACTFIT);
        button->SetToolTip(_("Clear this binding"));
        button->SetCanFocus(false);
        // position and second are captured by value, because makeClear has long returned when the
        // click arrives.
        button->Bind(wxEVT_BUTTON, [this, position, second](wxCommandEvent&) { clearBinding(position, second); });
        return button;
    };
    auto boxRow = [](wxTextCtrl* box, wxButton* clear) {
        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
        // The box takes the spare width and the button keeps its own.
        row->Add(box, 1, wxEXPAND);
        row->Add(clear, 0, wxEXPAND | wxLEFT, 1);
        return row;
    };
    // Creation order is also the Tab order, so Tab goes from a key's first box to its second and
    // then to the next key. Creating all first boxes before the second ones would change that.
    for (int p = 0; p < KEY_COUNT; ++p) {
        TxtKeypad[p] = makeBox(ID_TxtKeypad[p], wxString::Format("ID_TxtKeypad%d", p));
        BtnClear[p] = makeClear(p, false);
        TxtKeypadSecond[p] = makeBox(ID_TxtKeypadSecond[p], wxString::Format("ID_TxtKeypadSecond%d", p));
        BtnClearSecond[p] = makeClear(p, true);
        wxBoxSizer* pair = new wxBoxSizer(wxVERTICAL);
        pair->Add(boxRow(TxtKeypad[p], BtnClear[p]), 0, wxEXPAND);
        pair->Add(boxRow(TxtKeypadSecond[p], BtnClearSecond[p]), 0, wxEXPAND | wxTOP, 2);
        keypadSizer->Add(pair, 1, wxEXPAND | wxBOTTOM, 4);
    }
    // The panel owns the sizer from here on; keypadSizer remains only as a pointer for OnClose to
    // empty it through.
    Panel1->SetSizer(keypadSizer);
    // layOut needs every control to exist, and Centre below needs the size that layOut settles.
    layOut();

    LoadConfig();
    Centre(wxBOTH);
}

// Nests the rows and boxes into one vertical sizer and hands that to the dialog, which then owns
// the whole tree. The constructor calls it once; a second call would bind another show handler.
void InputDialog::layOut()
{
    wxStaticBoxSizer* profileBox = new wxStaticBoxSizer(StaticBox1, wxHORIZONTAL);
    profileBox->Add(StaticText1, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 48);
    profileBox->Add(ChxProfile, 1, wxALIGN_CENTER_VERTICAL | wxALL, 8);

    wxStaticBoxSizer* originalBox = new wxStaticBoxSizer(StaticBox2, wxVERTICAL);
    originalBox->Add(StaticBitmap1, 0, wxALL, 4);
    wxStaticBoxSizer* mappingBox = new wxStaticBoxSizer(StaticBox3, wxVERTICAL);
    mappingBox->Add(Panel1, 1, wxEXPAND | wxALL, 4);
    wxBoxSizer* keypads = new wxBoxSizer(wxHORIZONTAL);
    keypads->Add(originalBox, 0, wxEXPAND);
    keypads->Add(mappingBox, 1, wxEXPAND | wxLEFT, 16);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(BtnReset, 0);
    // The spacer takes the spare width, which leaves Reset at the left edge and pushes Cancel and
    // Ok to the right.
    buttons->AddStretchSpacer(1);
    buttons->Add(BtnCancel, 0, wxRIGHT, 3);
    buttons->Add(BtnOk, 0);

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    top->Add(profileBox, 0, wxEXPAND | wxALL, 8);
    top->Add(StaticText2, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(StaticText4, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    top->Add(StaticText3, 0, wxEXPAND | wxALL, 8);
    // The only row with a proportion above 0, so extra height goes to the keypads and the other
    // rows keep theirs.
    top->Add(keypads, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    top->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizer(top);
    fitToContents();
    // The toolkit knows the real height of the text boxes only once they are shown.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        // The event also arrives when the dialog is hidden, and then there is nothing to measure.
        if (event.IsShown())
            fitToContents();
        event.Skip();
    });
}

// Measures the controls afresh and sizes the dialog to them. It can run repeatedly: layOut calls
// it once directly and again each time the dialog is shown.
void InputDialog::fitToContents()
{
    // Windows cache their best size. Without dropping it, the sizer would go on using the heights
    // measured before the boxes were shown.
    Panel1->InvalidateBestSize();
    for (wxWindow* child : GetChildren())
        child->InvalidateBestSize();
    GetSizer()->SetSizeHints(this);
    // At least the size the dialog always had.
    wxSize size = GetClientSize();
    // IncTo raises width and height separately: contents of 800 by 400 become 800 by 471.
    size.IncTo(wxSize(727, 471));
    SetClientSize(size);
    Layout();
    // The panel has a sizer of its own. Laying it out explicitly places the boxes even if the
    // panel's size didn't change and no size event follows.
    Panel1->Layout();
}

InputDialog::~InputDialog() = default;

// Finds a box by comparing pointers and returns its grid position, or -1 for an object that is not
// one of the boxes. second may be null; it is written only on a match, so after -1 it still holds
// what the caller put there.
int InputDialog::boxPosition(const wxObject* box, bool* second) const
{
    for (int p = 0; p < KEY_COUNT; ++p) {
        for (bool isSecond : {false, true}) {
            const wxTextCtrl* candidate = isSecond ? TxtKeypadSecond[p] : TxtKeypad[p];
            // OnClose sets the array entries to null; the first test keeps a null box from
            // matching one of them.
            if (candidate && candidate == box) {
                if (second)
                    *second = isSecond;
                return p;
            }
        }
    }
    return -1;
}

void InputDialog::HighlightCurrentKey(wxTextCtrl* box, bool on)
{
    // wxDynamicCast in the focus handlers gives null when the event comes from something other
    // than a text control.
    if (!box)
        return;
    if (on) {
        box->SetBackgroundColour(HighlightBackground);
        box->SetForegroundColour(HighlightText);
    } else {
        box->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
        box->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    }
    // The new colours show once the box is painted again.
    box->Refresh();
}

void InputDialog::OnTxtKeypadFocus(wxFocusEvent& event)
{
    HighlightCurrentKey(wxDynamicCast(event.GetEventObject(), wxTextCtrl), true);
    // Skipping passes the event on to the native control, which needs it for its own focus
    // handling, such as the caret.
    event.Skip();
}

void InputDialog::OnTxtKeypadFocusLost(wxFocusEvent& event)
{
    HighlightCurrentKey(wxDynamicCast(event.GetEventObject(), wxTextCtrl), false);
    event.Skip();
}

// Empties one of a machine key's two bindings, in the settings and on screen. The settings object
// changes at once, not when Ok is pressed. Position 3 with second true clears the second binding
// of key 0xC.
void InputDialog::clearBinding(int position, bool second)
{
    // position indexes the key table and the box arrays below, so it is checked before either is
    // used.
    if (position < 0 || position >= KEY_COUNT)
        return;
    const unsigned char key = KeypadCorrespondingIndex[position];
    if (second)
        settings.setSecondKey(key, Binding());
    else
        settings.setKey(key, Binding());
    // The box may be null once OnClose has run. ChangeValue, unlike SetValue, sends no text event.
    if (wxTextCtrl* box = second ? TxtKeypadSecond[position] : TxtKeypad[position])
        box->ChangeValue(wxEmptyString);
    dirty = true;
}

void InputDialog::finish(int result)
{
    // EndDialog passes the result on only when the dialog is modal; otherwise it just hides the
    // window. Storing the code first makes it readable with GetReturnCode in both cases.
    SetReturnCode(result);
    EndDialog(result);
}

// The close box: no question about unsaved changes. The modal loop ends with wxID_CANCEL and
// whoever showed the dialog destroys it; a dialog shown modelessly destroys itself.
void InputDialog::OnClose(wxCloseEvent&)
{
    // A modal dialog's object outlives this handler until its owner destroys it, so pointers to
    // controls destroyed here must not stay behind.
    if (ChxProfile) {
        ChxProfile->Destroy();
        ChxProfile = nullptr;
    }
    // Clear(true) also destroys the windows held by the nested sizers, which takes in the boxes
    // and their clear buttons. The sizer itself stays with the panel, empty, so a second call
    // finds nothing to destroy.
    if (keypadSizer)
        keypadSizer->Clear(true);
    // The boxes are gone, so these pointers would dangle. boxPosition and clearBinding test for
    // null and pass over the emptied entries.
    for (wxTextCtrl*& box : TxtKeypad)
        box = nullptr;
    for (wxTextCtrl*& box : TxtKeypadSecond)
        box = nullptr;
    for (wxButton*& button : BtnClear)
        button = nullptr;
    for (wxButton*& button : BtnClearSecond)
        button = nullptr;
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Destroy();
}

} // namespace brixo
