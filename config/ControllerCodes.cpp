/*
 * Turns the integer codes of controller inputs into their "JOY_" text and back. A code carries the
 * controller number in its hundreds and a direction or button in its last two digits, and both
 * conversions share one table of direction texts. Reading holds each number to a limit, so that a
 * code built here splits again into the same two parts.
 */
#include "config/ControllerCodes.h"

#include <wx/tokenzr.h>

#include <cstdint>
#include <cstdlib>

namespace {

struct DirectionText {
    ControllerDirection direction;
    const char* text;
};

// The texts are upper case because the lookup upper-cases its input, and hold a hyphen but no
// underscore because the reader splits a code's text at underscores.
const DirectionText kDirectionTexts[] = {
    {ControllerDirection::Left, "LEFT"},
    {ControllerDirection::Right, "RIGHT"},
    {ControllerDirection::Up, "UP"},
    {ControllerDirection::Down, "DOWN"},
    {ControllerDirection::RightStickLeft, "R-LEFT"},
    {ControllerDirection::RightStickRight, "R-RIGHT"},
    {ControllerDirection::RightStickUp, "R-UP"},
    {ControllerDirection::RightStickDown, "R-DOWN"},
    {ControllerDirection::HatLeft, "H-LEFT"},
    {ControllerDirection::HatRight, "H-RIGHT"},
    {ControllerDirection::HatUp, "H-UP"},
    {ControllerDirection::HatDown, "H-DOWN"},
};

// A number of digits only, at most `limit`; an empty text reads 0, as it always has.
bool readCount(const wxString& text, long limit, long& value)
{
    value = 0;
    for (wxUniChar c : text) {
        const long digit = static_cast<long>(c.GetValue()) - '0';
        if (digit < 0 || digit > 9) return false;
        value = value * 10 + digit;
        // Checked after each digit, so a long row of digits stops here before value can overflow.
        if (value > limit) return false;
    }
    return true;
}

// The highest controller number and button number that a code can hold.
constexpr long kMaxController = (INT32_MAX - 99) / 100;
// 99 - 30 = 69: button 69 has the local code -30 - 69 = -99, the lowest that leaves the hundreds
// to the controller number.
constexpr long kMaxButton = 99 + ControllerButtonBase;

} // namespace

wxString controllerDirectionText(int direction)
{
    for (const DirectionText& d : kDirectionTexts)
        if (static_cast<int>(d.direction) == direction) return d.text;
    return wxString();
}

int controllerDirectionOfText(const wxString& text)
{
    const wxString upper = text.Upper();
    for (const DirectionText& d : kDirectionTexts)
        if (upper == d.text) return static_cast<int>(d.direction);
    return static_cast<int>(ControllerDirection::None);
}

void splitControllerCode(int code, int& controller, int& local)
{
    controller = std::abs(code / 100);
    // Code -231 gives controller 2, as the division drops the remainder, and local -231 + 200 =
    // -31, which is button 1.
    local = code + 100 * controller;
}

wxString controllerCodeText(int code)
{
    int n, local;
    splitControllerCode(code, n, local);
    if (local >= ControllerButtonBase + 1) return wxString::Format("JOY_%d_%s", n, controllerDirectionText(local));
    return wxString::Format("JOY_%d_BTN_%d", n, std::abs(local - ControllerButtonBase));
}

bool readControllerCode(const wxString& text, int& code)
{
    if (text.empty() || text.Left(3).Upper() != "JOY") return false;
    wxStringTokenizer tokens(text, "_"); // default mode keeps empty tokens between delimiters
    tokens.GetNextToken();
    long n;
    if (!readCount(tokens.GetNextToken(), kMaxController, n)) return false;
    const wxString kind = tokens.GetNextToken();
    int local;
    if (kind.Upper() == "BTN") {
        long b;
        if (!readCount(tokens.GetNextToken(), kMaxButton, b)) return false;
        local = static_cast<int>(ControllerButtonBase - b);
    } else {
        local = controllerDirectionOfText(kind);
    }
    code = local - 100 * static_cast<int>(n);
    return true;
}
