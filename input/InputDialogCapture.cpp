// The keypad configuration dialog: capture of a key or a controller input into the box that
// has the focus, and the status lines of the two controllers.
#include "input/InputDialog.h"

#include "config/BrixoConfig.h"
#include "config/UserMessage.h"
#include "input/Joysticks.h"

#include <wx/accel.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

namespace brixo {

int numpadKeyAsDigit(int keyCode)
{
    switch (keyCode) {
    case WXK_NUMPAD_INSERT: return WXK_NUMPAD0;
    case WXK_NUMPAD_END: return WXK_NUMPAD1;
    case WXK_NUMPAD_DOWN: return WXK_NUMPAD2;
    case WXK_NUMPAD_PAGEDOWN: return WXK_NUMPAD3;
    case WXK_NUMPAD_LEFT: return WXK_NUMPAD4;
    case WXK_NUMPAD_BEGIN: return WXK_NUMPAD5;
    case WXK_NUMPAD_RIGHT: return WXK_NUMPAD6;
    case WXK_NUMPAD_HOME: return WXK_NUMPAD7;
    case WXK_NUMPAD_UP: return WXK_NUMPAD8;
    case WXK_NUMPAD_PAGEUP: return WXK_NUMPAD9;
    case WXK_NUMPAD_DELETE: return WXK_NUMPAD_DECIMAL;
    default: return keyCode;
    }
}

// A key pressed in a box becomes the binding of that box's machine key. The event is never
// passed on, so the box shows only what is set here.
void InputDialog::OnTxtKeypadOnKeydown(wxKeyEvent& event)
{
    // Tab goes from box to box; Delete clears the box's binding.
    if (event.GetKeyCode() == WXK_TAB && !event.ControlDown() && !event.AltDown()) {
        if (wxWindow* box = wxDynamicCast(event.GetEventObject(), wxWindow))
            box->Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    }
    if (event.GetKeyCode() == WXK_DELETE && !event.HasAnyModifiers()) {
        bool second = false;
        const int position = boxPosition(event.GetEventObject(), &second);
        clearBinding(position, second);
        return;
    }
    const int code = numpadKeyAsDigit(event.GetKeyCode());
    const Binding binding = Binding::hostKey(code);
    BrixoConfig* config = &settings;
    for (int n = 0; n < KEY_COUNT; ++n) {
        const unsigned char key = static_cast<unsigned char>(n);
        if (!binding.isNone() && (config->getKey(key) == binding || config->getSecondKey(key) == binding)) {
            messages.show(_("This key is already binded to another key.\nPlease choose another one."),
                            _("Key in use"), wxOK | wxCENTRE);
            return;
        }
    }

    bool second = false;
    const int p = boxPosition(event.GetEventObject(), &second);
    if (p < 0)
        return;

    wxAcceleratorEntry entry;
    entry.Set(wxACCEL_NORMAL, code, 0);
    if (!entry.IsOk() || binding.isNone()) {
        messages.show(_("This key is not supported.\nPlease choose another one."), _("Key not supported"),
                        wxOK | wxCENTRE);
        return;
    }
    wxString text;
    try {
        text = binding.text(); // the text the profile stores for this key
    } catch (...) {
        messages.show(_("This key cannot be converted by wxAcceleratorEntry.\nPlease choose another one."),
                        _("Key not supported"), wxOK | wxCENTRE);
        return;
    }
    if (text.empty())
        return;
    dirty = true;
    if (second) {
        config->setSecondKey(KeypadCorrespondingIndex[p], binding);
        TxtKeypadSecond[p]->ChangeValue(text);
    } else {
        config->setKey(KeypadCorrespondingIndex[p], binding);
        TxtKeypad[p]->ChangeValue(text);
    }
}

void InputDialog::showJoystickStatus(wxStaticText* line, Joystick* joystick, bool attached,
                                     const wxString& absentText)
{
    if (!line)
        return;
    if (attached && joystick) {
        const wxString text = joystick->toString();
        if (line->GetLabel() != text) {
            line->SetForegroundColour(PresentColour);
            line->SetLabel(text);
        }
    } else if (!attached && line->GetForegroundColour() != AbsentColour) {
        line->SetForegroundColour(AbsentColour);
        line->SetLabel(absentText);
    }
}

// Keeps the controller status lines current and, while a key box has the focus, takes the
// next controller input as that box's binding.
void InputDialog::OnIdle(wxIdleEvent&)
{
    Joysticks* joysticks = &pads;
    if (!Joysticks::HasJoysticks()) {
        if (StaticText4->GetForegroundColour() != AbsentColour) {
            StaticText2->SetForegroundColour(AbsentColour);
            StaticText2->SetLabel(_("Joystick 1 not detected !"));
            StaticText4->SetForegroundColour(AbsentColour);
            StaticText4->SetLabel(_("Joystick 2 not detected !"));
        }
        return;
    }
    joysticks->initJoysticks();
    showJoystickStatus(StaticText2, joysticks->getJoy1(), Joysticks::HasJoy1(), _("Joystick 1 not detected !"));
    showJoystickStatus(StaticText4, joysticks->getJoy2(), Joysticks::HasJoy2(), _("Joystick 2 not detected !"));

    const wxWindow* focus = FindFocus();
    bool second = false;
    const int p = focus ? boxPosition(focus, &second) : -1;
    if (p < 0)
        return;

    Joystick* joystick = joysticks->updateJoyState();
    if (!joystick)
        return;
    // A stick takes a direction only once it leaves the dead zone.
    Binding binding;
    if ((joysticks->IsMoveEvent() && joystick->lastMoveHadDirection()) || joysticks->IsButtonEvent())
        binding = joysticks->lastInput(joystick, true);
    if (!binding.isPad())
        return;
    if (second) {
        TxtKeypadSecond[p]->ChangeValue(binding.text());
        settings.setSecondKey(KeypadCorrespondingIndex[p], binding);
    } else {
        TxtKeypad[p]->ChangeValue(binding.text());
        settings.setKey(KeypadCorrespondingIndex[p], binding);
    }
}

} // namespace brixo
