#include "config/ControllerCodes.h"

#include <wx/tokenzr.h>

#include <cstdint>
#include <cstdlib>

namespace {

struct DirectionText {
    int direction;
    const char* text;
};

const DirectionText kDirectionTexts[] = {
    {CONTROLLER_DIR_LEFT, "LEFT"},       {CONTROLLER_DIR_RIGHT, "RIGHT"},
    {CONTROLLER_DIR_UP, "UP"},           {CONTROLLER_DIR_DOWN, "DOWN"},
    {CONTROLLER_DIR_R_LEFT, "R-LEFT"},   {CONTROLLER_DIR_R_RIGHT, "R-RIGHT"},
    {CONTROLLER_DIR_R_UP, "R-UP"},       {CONTROLLER_DIR_R_DOWN, "R-DOWN"},
    {CONTROLLER_DIR_H_LEFT, "H-LEFT"},   {CONTROLLER_DIR_H_RIGHT, "H-RIGHT"},
    {CONTROLLER_DIR_H_UP, "H-UP"},       {CONTROLLER_DIR_H_DOWN, "H-DOWN"},
};

// A number of digits only, at most `limit`; an empty text reads 0, as it always has.
bool readCount(const wxString& text, long limit, long& value)
{
    value = 0;
    for (wxUniChar c : text) {
        const long digit = static_cast<long>(c.GetValue()) - '0';
        if (digit < 0 || digit > 9) return false;
        value = value * 10 + digit;
        if (value > limit) return false;
    }
    return true;
}

// The highest controller number and button number that a code can hold.
constexpr long kMaxController = (INT32_MAX - 99) / 100;
constexpr long kMaxButton = 99 + ControllerButtonBase;

} // namespace

wxString controllerDirectionText(int direction)
{
    for (const DirectionText& d : kDirectionTexts)
        if (d.direction == direction) return d.text;
    return wxString();
}

int controllerDirectionOfText(const wxString& text)
{
    const wxString upper = text.Upper();
    for (const DirectionText& d : kDirectionTexts)
        if (upper == d.text) return d.direction;
    return CONTROLLER_DIR_NONE;
}

void splitControllerCode(int code, int& controller, int& local)
{
    controller = std::abs(code / 100);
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
