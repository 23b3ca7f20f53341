#pragma once
// The error that stops an assembly, thrown inside the assembler and caught at its entry.
#include "asm/Token.h"

#include <string>

namespace brixo {

struct AsmFailure {
    int line = 0;
    int column = 0;
    std::string message;

    AsmFailure(const AsmToken& at, std::string text) : line(at.line), column(at.column), message(std::move(text)) {}
};

// How a token is shown in a message: 'name', or "string" for a string literal.
inline std::string quoteToken(const AsmToken& token)
{
    return token.quoted ? "\"" + token.text + "\"" : "'" + token.text + "'";
}

} // namespace brixo
