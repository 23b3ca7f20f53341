#pragma once
// Constant expressions, as in `:calc NAME { ... }`: evaluated strictly right to left unless
// parenthesised; a unary operator applies to everything on its right.
#include "asm/Token.h"

#include <cstddef>
#include <vector>

namespace brixo {

class CalcNames {
public:
    virtual ~CalcNames() = default;
    // The value of a name (a constant, a defined label, a register...); false when unknown.
    virtual bool valueOf(const AsmToken& name, double& value) const = 0;
    // The byte at `address` in the program assembled so far (the `@` operator).
    virtual double byteAt(double address) const = 0;
};

// Evaluates tokens[begin, end). Throws AsmFailure on a malformed expression or unknown name;
// `closing` is where a missing operand is reported.
double evaluateCalc(const std::vector<AsmToken>& tokens, size_t begin, size_t end, const CalcNames& names,
                    const AsmToken& closing);

} // namespace brixo
