/*
 * Splits assembler source into words and quoted strings, each with the line and column where it
 * starts, and separately decodes UTF-8 text to UTF-16 units. A single pass moves a byte offset
 * forward, dropping white space and # comments. The line number and the column counter are shared
 * by the whole pass, so a counted newline must also restart the counter. Token text stays in the
 * source's bytes.
 */
#include "asm/Token.h"

namespace brixo {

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

// The column of a byte offset in the current line, counted in characters. Offsets are asked
// for in increasing order within a line, so the count goes on from the last one.
class ColumnCounter {
public:
    ColumnCounter(std::string_view source) : source(source) {}

    void newLine(size_t start)
    {
        position = start;
        column = 1;
    }

    int at(size_t offset)
    {
        // UTF-8 continuation bytes (10xxxxxx) add nothing: in "é x" the x is at byte 3 but gets
        // column 3.
        for (; position < offset; ++position)
            if ((static_cast<unsigned char>(source[position]) & 0xC0) != 0x80)
                ++column;
        return column;
    }

private:
    std::string_view source;
    size_t position = 0;
    int column = 1;
};

} // namespace

std::vector<AsmToken> tokenizeOcto(std::string_view source, const AsmToken** unterminated)
{
    std::vector<AsmToken> tokens;
    tokens.reserve(source.size() / 4);
    int line = 1;
    ColumnCounter columns(source);
    bool open = false;
    size_t i = 0;
    const size_t n = source.size();
    if (source.substr(0, 3) == "\xEF\xBB\xBF") // a UTF-8 byte order mark
        columns.newLine(i = 3);
    while (i < n) {
        const char c = source[i];
        if (c == '\n') {
            ++line;
            columns.newLine(++i);
            continue;
        }
        if (isSpace(c)) {
            ++i;
            continue;
        }
        if (c == '#') {
            // Stops in front of the newline, so that the main loop counts it.
            while (i < n && source[i] != '\n')
                ++i;
            continue;
        }
        AsmToken token;
        // Taken before the body is read, so a string that spans lines reports its opening quote.
        token.line = line;
        token.column = columns.at(i);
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
                    columns.newLine(i + 1);
                }
                token.text += s;
                ++i;
            }
            // Pushed even when empty or still open: "" yields a quoted token without text.
            tokens.push_back(std::move(token));
            if (open)
                break;
            continue;
        }
        const size_t start = i;
        // A quote does not end a word: ab"c is one token, whereas ab#c ends at the #.
        while (i < n && !isSpace(source[i]) && source[i] != '#')
            ++i;
        token.text.assign(source.substr(start, i - start));
        tokens.push_back(std::move(token));
    }
    if (unterminated)
        *unterminated = open ? &tokens.back() : nullptr;
    return tokens;
}

std::u16string octoCharacters(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        uint32_t code = extra == 3 ? c & 0x07u : extra == 2 ? c & 0x0Fu : extra == 1 ? c & 0x1Fu : c;
        if (c >= 0x80 && c < 0xC0)
            extra = 0;
        bool valid = true;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        }
        // A broken or cut-off sequence gives its first byte as a character of its own, and
        // decoding resumes at the next byte.
        if (!valid) {
            out += char16_t(c);
            ++i;
            continue;
        }
        i += size_t(extra) + 1;
        if (code >= 0x10000) {
            // Beyond 16 bits a surrogate pair is needed: 0x1F600 leaves 0xF600, giving D83D and
            // DE00.
            code -= 0x10000;
            out += char16_t(0xD800 + (code >> 10));
            out += char16_t(0xDC00 + (code & 0x3FF));
        } else {
            out += char16_t(code);
        }
    }
    return out;
}

} // namespace brixo
