// Bindings and their stored text forms.
#include "config/Binding.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <sstream>

using namespace brixo;

namespace {

Binding read(const wxString& text)
{
    Binding binding = Binding::padButton(9, 9); // something no case expects
    EXPECT_EQ(Binding::fromText(text, binding), Binding::Read::Ok) << text;
    return binding;
}

// Every kind of binding writes a text that reads back as the same binding.
TEST(BindingText, EveryKindRoundTrips)
{
    const struct {
        Binding binding;
        const char* text;
    } cases[] = {
        {Binding(), "NONE"},
        {Binding::hostKey('A'), "A"},
        {Binding::hostKey('7'), "7"},
        {Binding::hostKey(WXK_F5), "F5"},
        {Binding::hostKey(WXK_SPACE), "SPACE"},
        {Binding::hostKey(WXK_NUMPAD_ENTER), "KP_ENTER"},
        {Binding::hostKey(WXK_NUMPAD3), "KP_3"},
        {Binding::padButton(0, 3), "JOY_0_BTN_3"},
        {Binding::padButton(1, 0), "JOY_1_BTN_0"},
        {Binding::padAxis(0, 0, false), "JOY_0_LEFT"},
        {Binding::padAxis(0, 0, true), "JOY_0_RIGHT"},
        {Binding::padAxis(1, 1, false), "JOY_1_UP"},
        {Binding::padAxis(0, 1, true), "JOY_0_DOWN"},
        {Binding::padAxis(0, 2, false), "JOY_0_R-LEFT"},
        {Binding::padAxis(0, 2, true), "JOY_0_R-RIGHT"},
        {Binding::padAxis(0, 3, false), "JOY_0_R-UP"},
        {Binding::padAxis(0, 3, true), "JOY_0_R-DOWN"},
        {Binding::padHat(0, Binding::HatLeft), "JOY_0_H-LEFT"},
        {Binding::padHat(0, Binding::HatRight), "JOY_0_H-RIGHT"},
        {Binding::padHat(0, Binding::HatUp), "JOY_0_H-UP"},
        {Binding::padHat(1, Binding::HatDown), "JOY_1_H-DOWN"},
        {Binding::padButton(Binding::MaxPad, Binding::MaxButton), "JOY_21474835_BTN_69"}, // the largest
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.binding.text(), c.text);
        EXPECT_EQ(read(c.text), c.binding);
    }
}

// Texts that read as a binding but are not what it writes: other cases, lower-case letters
// (key events carry the upper-case code), and controller texts without a known direction.
TEST(BindingText, OtherSpellingsRead)
{
    const struct {
        const char* text;
        Binding binding;
    } cases[] = {
        {"joy_1_btn_4", Binding::padButton(1, 4)},
        {"Joy_1_r-down", Binding::padAxis(1, 3, true)},
        {"JOY__LEFT", Binding::padAxis(0, 0, false)},
        {"JOY_0_BTN", Binding::padButton(0, 0)},
        {"a", Binding::hostKey('A')},
        {"JOY_0_", Binding()},
        {"JOY_2_", Binding()},
        {"JOY_0_NORTH", Binding()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read(c.text), c.binding);
    }
}

// Names of no key, and controller numbers that are negative, not numbers, or beyond what a
// stored text holds.
TEST(BindingText, TextsThatNameNothingAreUnreadable)
{
    for (const char* text : {"", "xyz", "qq", "JOY_99999999_LEFT", "JOY_-1_LEFT", "JOY_0_BTN_2147483647",
                             "JOY_0_BTN_70", "JOY_0_BTN_-2", "JOY_1x_UP", "JOY_0_BTN_4294967326"}) {
        SCOPED_TRACE(text);
        Binding binding = Binding::hostKey('Q');
        EXPECT_EQ(Binding::fromText(text, binding), Binding::Read::Unreadable);
        EXPECT_EQ(binding, Binding::hostKey('Q')) << "left as it was";
    }
}

// What a binding can hold: values with no text form are nothing, and bindings of different
// kinds or controllers differ even where their numbers agree.
TEST(BindingValue, OutOfRangeIsNothingAndKindsDiffer)
{
    for (const Binding& b : {Binding::hostKey(0), Binding::hostKey(-3), Binding::padButton(0, Binding::MaxButton + 1),
                             Binding::padButton(-1, 0), Binding::padAxis(0, Binding::AxisCount, true),
                             Binding::padHat(0, Binding::HatUp | Binding::HatLeft), Binding::padHat(Binding::MaxPad + 1, 1)})
        EXPECT_TRUE(b.isNone()) << b;
    EXPECT_EQ(Binding::hostKey('q'), Binding::hostKey('Q'));
    EXPECT_NE(Binding::padButton(0, 1), Binding::padAxis(0, 0, true));
    EXPECT_NE(Binding::padButton(0, 1), Binding::padButton(1, 1));
    EXPECT_NE(Binding::hostKey(1), Binding::padButton(0, 1));
    EXPECT_TRUE(Binding::padHat(0, Binding::HatUp).isPad());
    EXPECT_FALSE(Binding::hostKey('A').isPad());

    std::ostringstream out;
    out << Binding::padAxis(1, 2, true);
    EXPECT_EQ(out.str(), "JOY_1_R-RIGHT");
}

} // namespace
