#include "asm/Token.h"

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

char escaped(char c)
{
    switch (c) {
    case 't': return '\t';
    case 'n': return '\n';
    case 'r': return '\r';
    case 'v': return '\v';
    case '0': return '\0';
    default: return c; // \\ and \" stand for themselves
    }
}

} // namespace

std::vector<AsmToken> tokenizeOcto(std::string_view source, const AsmToken** unterminated)
{
    std::vector<AsmToken> tokens;
    tokens.reserve(source.size() / 4);
    int line = 1;
    size_t lineStart = 0;
    bool open = false;
    size_t i = 0;
    const size_t n = source.size();
    if (source.substr(0, 3) == "\xEF\xBB\xBF") // a UTF-8 byte order mark
        i = lineStart = 3;
    while (i < n) {
        const char c = source[i];
        if (c == '\n') {
            ++line;
            lineStart = ++i;
            continue;
        }
        if (isSpace(c)) {
            ++i;
            continue;
        }
        if (c == '#') {
            while (i < n && source[i] != '\n')
                ++i;
            continue;
        }
        AsmToken token;
        token.line = line;
        token.column = int(i - lineStart) + 1;
        if (c == '"') {
            token.quoted = true;
            ++i;
            open = true;
            while (i < n) {
                char s = source[i];
                if (s == '"') {
                    open = false;
                    ++i;
                    break;
                }
                if (s == '\\' && i + 1 < n) {
                    s = escaped(source[++i]);
                } else if (s == '\n') {
                    ++line;
                    lineStart = i + 1;
                }
                token.text += s;
                ++i;
            }
            tokens.push_back(std::move(token));
            if (open)
                break;
            continue;
        }
        const size_t start = i;
        while (i < n && !isSpace(source[i]))
            ++i;
        token.text.assign(source.substr(start, i - start));
        tokens.push_back(std::move(token));
    }
    if (unterminated)
        *unterminated = open ? &tokens.back() : nullptr;
    return tokens;
}
