#pragma once
// The tokens of an Octo source: words separated by white space, string literals in double
// quotes (with their escapes resolved) and comments from '#' to the end of the line dropped.
#include <string>
#include <string_view>
#include <vector>

namespace brixo {

struct AsmToken {
    std::string text;
    int line = 0;   // 1-based
    int column = 0; // 1-based, counted in characters (UTF-8 sequences); a tab is one column
    bool quoted = false;
};

// Splits a source into tokens. An unterminated string literal runs to the end of the source;
// `unterminated` is then set to its opening quote's token.
std::vector<AsmToken> tokenizeOcto(std::string_view source, const AsmToken** unterminated = nullptr);

// The characters of a token's text as the language counts them (UTF-16 code units, as Octo's
// own tools do): "λ" is one character, an emoji two. Invalid UTF-8 bytes count one each.
std::u16string octoCharacters(std::string_view text);

} // namespace brixo
