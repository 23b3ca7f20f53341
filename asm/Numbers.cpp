/*
 * Parses number literals with strict scans that must consume the whole text, and wraps doubles to
 * 32 bits for bitwise work. Both public parsers share parseInteger, which strips the sign and base
 * prefix before parseDigits reads the rest; parseCalcNumber falls back to a decimal scan when that
 * fails. A failed parse leaves the caller's value untouched.
 */
#include "asm/Numbers.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace brixo {

namespace {

bool parseDigits(std::string_view digits, int base, int64_t& value)
{
    if (digits.empty())
        return false;
    int64_t v = 0;
    for (char c : digits) {
        const int d = hexDigit(c);
        // hexDigit accepts a to f whatever the base, so the second test is what rejects them in
        // decimal and binary.
        if (d < 0 || d >= base)
            return false;
        v = v * base + d;
        // Checked after every digit, which also keeps `v` far from overflowing 64 bits. The limit
        // applies to the magnitude, before the sign: -4294967295 passes.
        if (v > 0xFFFFFFFFll)
            return false;
    }
    value = v;
    return true;
}

} // namespace

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

namespace {

bool parseInteger(std::string_view text, bool upperBinary, int64_t& value)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // A prefix needs at least one character after it; a bare "0x" stays decimal and fails at the
    // 'x'. The sign comes before the prefix, so "-0x10" is -16 and "0x-10" fails.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'b' || (upperBinary && text[1] == 'B'))) {
        base = 2;
        text.remove_prefix(2);
    }
    int64_t v = 0;
    if (!parseDigits(text, base, v))
        return false;
    value = negative ? -v : v;
    return true;
}

} // namespace

bool parseOctoInteger(std::string_view text, int64_t& value)
{
    return parseInteger(text, false, value);
}

bool parseCalcNumber(std::string_view text, double& value)
{
    int64_t integer = 0;
    // Whole numbers too large for this step can still pass the decimal scan: "5000000000" is
    // accepted below, while an oversized hex literal stops at its 'x'.
    if (parseInteger(text, true, integer)) {
        value = double(integer);
        return true;
    }
    // Decimal fractions: digits, an optional point and an optional exponent; nothing else
    // (strtod would also take "inf", "nan" and hex floats).
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i, digits = true;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i, digits = true;
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
    if (!digits)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        bool exponent = false;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i, exponent = true;
        if (!exponent)
            return false;
    }
    if (i != text.size())
        return false;
    // The copy supplies the terminating null that strtod needs and a string_view doesn't
    // guarantee.
    value = std::strtod(std::string(text).c_str(), nullptr);
    return true;
}

int32_t toInt32(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Reducing to the 32-bit range first matters because converting an out-of-range double to an
    // integer is undefined. fmod keeps the sign, hence the correction below: -1 becomes
    // 4294967295, which wraps back to -1.
    double t = std::fmod(std::trunc(value), 4294967296.0);
    if (t < 0)
        t += 4294967296.0;
    return int32_t(uint32_t(t));
}

} // namespace brixo
