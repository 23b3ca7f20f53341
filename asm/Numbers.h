#pragma once
// Number literals of the language and the integer conversions of its expressions.
#include <cstdint>
#include <string_view>

namespace brixo {

// A literal as written in a statement: decimal, 0x (or 0X) hex or 0b binary digits, with an
// optional sign; 0B is a name here, as in Octo's own assembler. Fails for anything else (fractions among them) and for values beyond 32 bits.
bool parseOctoInteger(std::string_view text, int64_t& value);

// A number inside `{ ... }`: the integer forms above (0B binary too), and decimal fractions
// with exponents.
bool parseCalcNumber(std::string_view text, double& value);

// The value of a hex digit (either case), or -1.
int hexDigit(char c);

// The 32-bit signed integer that bitwise operators work on: the value truncated toward zero and
// wrapped; not-a-number and infinities give 0.
int32_t toInt32(double value);

} // namespace brixo
