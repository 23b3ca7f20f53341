// The keypad configuration dialog: capture, profile questions, reset, OK, and the "Input"
// command of the main window around it.
#include "InputTestSupport.h"
#include "FrameTestSupport.h"

#include "config/BrixoConfig.h"
#include "display/Chip8GL.h"
#include "input/InputDialog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <ostream>

using namespace brixo;

using namespace inputtest;

namespace {

BrixoConfig* config() { return &static_cast<BrixoApp*>(wxTheApp)->getConfig(); }

// Box positions of some machine keys (row by row: 1 2 3 C / 4 5 6 D / 7 8 9 E / A 0 B F).
constexpr int BOX_KEY_1 = 0;
constexpr int BOX_KEY_C = 3;
constexpr int BOX_KEY_5 = 5;

void pressInBox(InputDialog* dialog, int position, int keyCode, bool second = false)
{
    wxTextCtrl* box = second ? dialog->getSecondKeyBox(position) : dialog->getKeyBox(position);
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = keyCode;
    event.SetEventObject(box);
    event.SetId(box->GetId());
    box->GetEventHandler()->ProcessEvent(event);
}

// The middle of a window, on the screen.
wxPoint middleOf(wxWindow* window)
{
    const wxRect rect = window->GetScreenRect();
    return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

void click(wxButton* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// A dialog on the "General" profile, shown modelessly as the application's top window.
class InputDialogTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void TearDown() override
    {
        wxTheApp->SetTopWindow(mainFrame());
        if (dialog)
            dialog->Destroy();
        testsupport::pumpEvents(50);
    }
    void open()
    {
        dialog = new InputDialog("General", mainFrame(), *config(), mainFrame()->joysticks(), mainFrame()->messages());
        wxTheApp->SetTopWindow(dialog);
        dialog->Show();
        testsupport::pumpEvents(50);
    }

    AnsweredMessages messages;
    InputDialog* dialog = nullptr;
};

TEST_F(InputDialogTest, ShowsTheProfileAndItsBindings)
{
    ASSERT_NE(dialog->getProfileList(), nullptr);
    EXPECT_EQ(dialog->getProfileList()->GetStringSelection(), "General");
    const char* expected[16] = {"KP_7", "KP_8", "KP_9", "KP_DECIMAL", "KP_4", "KP_5", "KP_6", "KP_ADD",
                                "KP_1", "KP_2", "KP_3", "KP_SUBTRACT", "KP_MULTIPLY", "KP_0", "KP_ENTER", "KP_DIVIDE"};
    for (int p = 0; p < 16; ++p) {
        EXPECT_EQ(dialog->getKeyBox(p)->GetValue(), expected[p]) << "box " << p;
        EXPECT_EQ(dialog->getSecondKeyBox(p)->GetValue(), wxString(1, "1234QWERASDFZXCV"[p])) << "second box " << p;
    }

    EXPECT_EQ(dialog->getJoystickStatus(0)->GetLabel(), "Joystick 1 not detected !");
    EXPECT_EQ(dialog->getJoystickStatus(0)->GetForegroundColour(), InputDialog::AbsentColour);
}

// Keypad 7 is bound to machine key 1 already, with NumLock on or off.
TEST_F(InputDialogTest, KeyAlreadyBoundIsRefused)
{
    for (int code : {WXK_NUMPAD7, WXK_NUMPAD_HOME}) {
        messages.clear();
        pressInBox(dialog, BOX_KEY_1, code);
        ASSERT_EQ(messages.all().size(), 1u);
        EXPECT_EQ(messages.all()[0].caption, "Key in use");
        EXPECT_EQ(messages.all()[0].text, "This key is already binded to another key.\nPlease choose another one.");
    }
    // W is the second binding of machine key 5.
    messages.clear();
    pressInBox(dialog, BOX_KEY_1, 'W', true);
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].caption, "Key in use");
    EXPECT_FALSE(dialog->isDirty());
    EXPECT_EQ(config()->getKey(1), Binding::hostKey(WXK_NUMPAD7));
    EXPECT_EQ(config()->getSecondKey(1), Binding::hostKey('1'));
    EXPECT_EQ(dialog->getKeyBox(BOX_KEY_1)->GetValue(), "KP_7");
}

// The box below each key box edits the second binding; OK stores it.
TEST_F(InputDialogTest, SecondBoxEditsTheSecondBinding)
{
    pressInBox(dialog, BOX_KEY_C, WXK_F5, true);
    EXPECT_TRUE(messages.all().empty());
    EXPECT_EQ(dialog->getSecondKeyBox(BOX_KEY_C)->GetValue(), "F5");
    EXPECT_EQ(dialog->getKeyBox(BOX_KEY_C)->GetValue(), "KP_DECIMAL");
    EXPECT_EQ(config()->getSecondKey(0xC), Binding::hostKey(WXK_F5));
    EXPECT_EQ(config()->getKey(0xC), Binding::hostKey(WXK_NUMPAD_DECIMAL));
    EXPECT_TRUE(dialog->isDirty());
    messages.answer("Profile modified", wxYES);
    click(dialog->getOkButton());
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(config()->readString("Keys/General/Alt12"), "F5");
    EXPECT_EQ(config()->readString("Keys/General/12"), "KP_DECIMAL");
}

// A ROM's profile that holds no bindings of its own has no group in the store: the list shows
// it all the same, with the bindings of "General"; a binding changed for it alone is all that OK
// stores in its group.
TEST_F(InputDialogTest, RomProfileWithoutGroupIsListedAndStoresOnlyItsChange)
{
    dialog->Destroy();
    config()->writeString("Keys/General/Alt4", "K");
    config()->loadKeyProfile("General");
    ASSERT_FALSE(config()->getConfig()->HasGroup("/Keys/pong.ch8"));
    dialog = new InputDialog("pong.ch8", mainFrame(), *config(), mainFrame()->joysticks(), mainFrame()->messages());
    wxTheApp->SetTopWindow(dialog);
    dialog->Show();
    testsupport::pumpEvents(50);
    EXPECT_EQ(dialog->getProfileList()->GetStringSelection(), "pong.ch8");
    EXPECT_EQ(dialog->getSecondKeyBox(4)->GetValue(), "K");

    pressInBox(dialog, BOX_KEY_5, WXK_F9);
    messages.answer("Profile modified", wxYES);
    click(dialog->getOkButton());
    EXPECT_EQ(config()->readString("Keys/pong.ch8/5"), "F9");
    wxConfigBase* store = config()->getConfig();
    store->SetPath("/Keys/pong.ch8");
    EXPECT_EQ(store->GetNumberOfEntries(), 1u);
    store->SetPath("/");
}

// The profile label is shown whole, left of the profile list, and the controls do not overlap.
TEST_F(InputDialogTest, ProfileLabelIsShownWhole)
{
    focusWindow(dialog, nullptr);
    wxStaticText* label = dialog->getProfileLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLabel(), "Choose your profile: ");
    const wxSize text = label->GetTextExtent("Choose your profile:");
    EXPECT_GE(label->GetSize().x, text.x);
    EXPECT_GE(label->GetSize().y, text.y);
    const wxRect labelRect = label->GetRect();
    const wxRect listRect = dialog->getProfileList()->GetRect();
    EXPECT_FALSE(labelRect.Intersects(listRect));
    EXPECT_LT(labelRect.GetRight(), listRect.GetLeft());
    for (int p = 0; p < 16; ++p) {
        wxTextCtrl* second = dialog->getSecondKeyBox(p);
        EXPECT_FALSE(dialog->getKeyBox(p)->GetRect().Intersects(second->GetRect())) << p;
        EXPECT_GE(second->GetSize().y, second->GetBestSize().y) << "second box " << p << " is cut";
    }
}

// F5 in the box of key C binds it and marks the profile modified; Cancel then asks, a Cancel
// answer keeps the dialog open, a No answer closes it without saving.
TEST_F(InputDialogTest, CapturedKeyMarksTheProfileModified)
{
    pressInBox(dialog, BOX_KEY_C, WXK_F5);
    EXPECT_TRUE(messages.all().empty());
    EXPECT_EQ(dialog->getKeyBox(BOX_KEY_C)->GetValue(), "F5");
    EXPECT_EQ(config()->getKey(0xC), Binding::hostKey(WXK_F5));
    EXPECT_TRUE(dialog->isDirty());

    messages.answer("Profile modified", wxCANCEL);
    click(dialog->getCancelButton());
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].caption, "Profile modified");
    EXPECT_EQ(messages.all()[0].text, "The profile 'General' has been modified.\nShould we save it ?");
    EXPECT_EQ(messages.all()[0].style, wxYES_NO | wxCANCEL | wxCENTRE);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(dialog->isDirty());

    messages.answer("Profile modified", wxNO);
    click(dialog->getCancelButton());
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetReturnCode(), wxID_CANCEL);
    EXPECT_EQ(config()->readString("Keys/General/12"), "KP_DECIMAL");
}

// Hovering selects a box; a controller input then becomes its binding, without marking the
// profile modified.
TEST_F(InputDialogTest, ControllerInputIsCapturedIntoTheFocusedBox)
{
    VirtualJoystick stick;
    ASSERT_TRUE(stick.ok());
    wxTextCtrl* box = dialog->getKeyBox(BOX_KEY_5);
    focusWindow(dialog, box);
    ASSERT_TRUE(testsupport::waitUntil([&] { return wxWindow::FindFocus() == box; }, 2000));
    EXPECT_EQ(box->GetBackgroundColour(), InputDialog::HighlightBackground);

    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return dialog->getJoystickStatus(0)->GetForegroundColour() == InputDialog::PresentColour; }));
    EXPECT_TRUE(dialog->getJoystickStatus(0)->GetLabel().StartsWith("Joystick 0: "));

    stick.setAxis(0, -32768);
    EXPECT_TRUE(testsupport::waitUntil([&] { return box->GetValue() == "JOY_0_LEFT"; }));
    EXPECT_EQ(config()->getKey(5), Binding::padAxis(0, 0, false));
    EXPECT_FALSE(dialog->isDirty());

    // The stick back inside the dead zone binds nothing, in the next box either; leaving it
    // again binds.
    wxTextCtrl* secondBox = dialog->getSecondKeyBox(BOX_KEY_5);
    secondBox->SetFocus();
    ASSERT_TRUE(testsupport::waitUntil([&] { return wxWindow::FindFocus() == secondBox; }, 2000));
    EXPECT_EQ(box->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    stick.setAxis(0, -3000);
    stick.setAxis(0, 0);
    EXPECT_TRUE(testsupport::waitUntil([] {
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0;
    }));
    EXPECT_EQ(secondBox->GetValue(), "W");
    EXPECT_EQ(config()->getSecondKey(5), Binding::hostKey('W'));
    stick.setAxis(1, 32767);
    EXPECT_TRUE(testsupport::waitUntil([&] { return secondBox->GetValue() == "JOY_0_DOWN"; }));
    EXPECT_EQ(config()->getSecondKey(5), Binding::padAxis(0, 1, true));
    // A button, too.
    stick.setButton(3, true);
    EXPECT_TRUE(testsupport::waitUntil([&] { return secondBox->GetValue() == "JOY_0_BTN_3"; }));
    EXPECT_EQ(config()->getSecondKey(5), Binding::padButton(0, 3));
    stick.setButton(3, false);

    click(dialog->getCancelButton());
    EXPECT_TRUE(messages.all().empty());
    EXPECT_FALSE(dialog->IsShown());
}

// Real keys go to the box with the focus, not to the one under the mouse; Tab reaches the next
// box, Delete and the clear button take a binding away, and OK stores the cleared binding.
TEST_F(InputDialogTest, KeysGoToTheFocusedBoxWhichDeleteAndItsButtonClear)
{
    wxTextCtrl* first = dialog->getKeyBox(BOX_KEY_5);
    wxTextCtrl* second = dialog->getSecondKeyBox(BOX_KEY_5);
    wxTextCtrl* other = dialog->getKeyBox(BOX_KEY_C);
    const wxString otherBefore = other->GetValue();
    focusWindow(dialog, first);
    ASSERT_TRUE(testsupport::waitUntil([&] { return wxWindow::FindFocus() == first; }, 2000));
    wxUIActionSimulator mouse;
    mouse.MouseMove(middleOf(other));
    testsupport::pumpEvents(50);
    tapKey(WXK_F6);
    EXPECT_EQ("F6", first->GetValue());
    EXPECT_EQ(otherBefore, other->GetValue());
    EXPECT_EQ(Binding::hostKey(WXK_F6), config()->getKey(5));
    EXPECT_EQ(wxWindow::FindFocus(), first) << "the mouse took the focus";

    tapKey(WXK_TAB);
    ASSERT_TRUE(testsupport::waitUntil([&] { return wxWindow::FindFocus() == second; }, 2000));
    tapKey(WXK_F7);
    EXPECT_EQ("F7", second->GetValue());
    EXPECT_EQ(Binding::hostKey(WXK_F7), config()->getSecondKey(5));
    tapKey(WXK_DELETE);
    EXPECT_EQ("", second->GetValue());
    EXPECT_EQ(Binding(), config()->getSecondKey(5));
    EXPECT_EQ(Binding::hostKey(WXK_F6), config()->getKey(5));

    click(dialog->getClearButton(BOX_KEY_C, true));
    EXPECT_EQ("", dialog->getSecondKeyBox(BOX_KEY_C)->GetValue());
    EXPECT_EQ(Binding(), config()->getSecondKey(0xC));
    EXPECT_TRUE(messages.all().empty());
    messages.answer("Profile modified", wxYES);
    click(dialog->getOkButton());
    config()->reloadConfig("General");
    EXPECT_EQ(Binding(), config()->getSecondKey(5));
    EXPECT_EQ(Binding(), config()->getSecondKey(0xC));
    EXPECT_EQ(Binding::hostKey(WXK_F6), config()->getKey(5));
}

TEST_F(InputDialogTest, ResetAnsweredYesStoresAndShowsTheDefaults)
{
    dialog->Destroy();
    config()->writeString("Keys/General/12", "F5");
    config()->reloadConfig("General");
    open();
    ASSERT_EQ(dialog->getKeyBox(BOX_KEY_C)->GetValue(), "F5");
    pressInBox(dialog, BOX_KEY_1, WXK_F6);
    ASSERT_TRUE(dialog->isDirty());

    messages.answer("Reset key configuration", wxYES);
    click(dialog->getResetButton());
    ASSERT_EQ(messages.all().size(), 1u);
    EXPECT_EQ(messages.all()[0].text, "Are you sure you want to reset to default key configuration ?");
    EXPECT_EQ(dialog->getKeyBox(BOX_KEY_C)->GetValue(), "KP_DECIMAL");
    EXPECT_EQ(dialog->getKeyBox(BOX_KEY_1)->GetValue(), "KP_7");
    EXPECT_EQ(config()->readString("Keys/General/12"), "KP_DECIMAL");
    EXPECT_EQ(config()->readString("Keys/General/1"), "KP_7");
    EXPECT_FALSE(dialog->isDirty());
    EXPECT_EQ(dialog->getProfileList()->GetStringSelection(), "General");
}

TEST_F(InputDialogTest, OkWritesTheProfileEvenUnchanged)
{
    config()->getConfig()->DeleteEntry("/Keys/General/7");
    ASSERT_EQ(config()->readString("Keys/General/7"), "");
    click(dialog->getOkButton());
    EXPECT_TRUE(messages.all().empty());
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(config()->readString("Keys/General/7"), "KP_1");
}

// The "Input" command: modal dialog as the top window while emulation is paused; afterwards
// the window's own profile is in use again and emulation runs, also after a pause before.
enum class Closing { Ok, Cancel, CloseBox };

struct MenuCase {
    const char* name;
    Closing closing;     // OK (Yes to saving), Cancel (No), or the close box
    int bindingOfKeyC;   // the host key machine key C is bound to afterwards
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class InputCommandTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(InputCommandTest, RunsTheDialogAndResumesEmulation)
{
    BrixoFrame* frame = mainFrame();
    AnsweredMessages messages;
    const Closing closing = GetParam().closing;
    messages.answer("Profile modified", closing == Closing::Ok ? wxYES : wxNO);
    // Settings changed and not saved yet: the dialog leaves them as they are.
    frame->SetDisplayHUD(true);
    frame->SetUseSleep(false);
    bool pausedInside = false;
    bool dialogWasTop = false;
    frame->CallAfter([&] {
        InputDialog* dialog = frame->getInputDialog();
        ASSERT_NE(dialog, nullptr);
        pausedInside = frame->isPaused();
        dialogWasTop = wxTheApp->GetTopWindow() == dialog && dialog->IsModal();
        pressInBox(dialog, BOX_KEY_C, WXK_F5);
        if (closing == Closing::CloseBox)
            dialog->Close();
        else
            click(closing == Closing::Ok ? dialog->getOkButton() : dialog->getCancelButton());
    });
    wxCommandEvent event(wxEVT_MENU, frame->commandId("emulation.input"));
    frame->OnMenuCheckKeypadSelected(event);

    EXPECT_TRUE(pausedInside);
    EXPECT_TRUE(dialogWasTop);
    EXPECT_EQ(messages.shown("Profile modified"), closing != Closing::CloseBox);
    EXPECT_TRUE(config()->getDisplayHUD());
    EXPECT_TRUE(frame->getCanvas()->getDisplayHUD());
    EXPECT_FALSE(config()->getUseSleep());
    EXPECT_FALSE(frame->GetMenuBar()->FindItem(frame->commandId("emulation.sleep"))->IsChecked());
    EXPECT_FALSE(config()->readBool("DisplayHUD")) << "the dialog stores the key bindings only";
    EXPECT_EQ(frame->getInputDialog(), nullptr);
    EXPECT_EQ(wxTheApp->GetTopWindow(), frame);
    EXPECT_EQ(config()->getKey(0xC), Binding::hostKey(GetParam().bindingOfKeyC));
    EXPECT_FALSE(frame->isPaused());

    auto pc = [frame] {
        return testsupport::readMachine(frame, [](const testsupport::MachineView* m) { return m ? m->getPC() : 0u; });
    };
    const uint32_t before = pc();
    EXPECT_TRUE(testsupport::waitUntil([&] { return pc() != before; }, 2000)) << "emulation is not running";
}

const MenuCase kMenuCases[] = {{"Ok", Closing::Ok, WXK_F5},
                               {"Cancel", Closing::Cancel, WXK_NUMPAD_DECIMAL},
                               {"CloseBox", Closing::CloseBox, WXK_NUMPAD_DECIMAL}};

// ESC in the dialog is its Cancel button: the question about the modified profile, then the
// dialog closes and the program goes on.
TEST(InputCommand, EscapeCancelsTheDialog)
{
    BrixoFrame* frame = mainFrame();
    AnsweredMessages messages;
    messages.answer("Profile modified", wxNO);
    int result = wxID_NONE;
    frame->CallAfter([&] {
        InputDialog* dialog = frame->getInputDialog();
        ASSERT_NE(dialog, nullptr);
        pressInBox(dialog, BOX_KEY_C, WXK_F5);
        focusWindow(dialog, dialog->getKeyBox(BOX_KEY_1));
        keyDown(WXK_ESCAPE);
        result = dialog->GetReturnCode();
        releaseKey(WXK_ESCAPE);
        if (dialog->IsModal() && result != wxID_CANCEL)
            dialog->EndModal(wxID_OK); // ESC did not close it: end the test instead of hanging
    });
    wxCommandEvent event(wxEVT_MENU, frame->commandId("emulation.input"));
    frame->OnMenuCheckKeypadSelected(event);

    EXPECT_TRUE(messages.shown("Profile modified"));
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(config()->getKey(0xC), Binding::hostKey(WXK_NUMPAD_DECIMAL));
    testsupport::pumpEvents(100);
    ASSERT_NE(mainFrame(), nullptr);
    EXPECT_FALSE(frame->isClosing());
}

INSTANTIATE_TEST_SUITE_P(Closed, InputCommandTest, ::testing::ValuesIn(kMenuCases),
                         [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

} // namespace
