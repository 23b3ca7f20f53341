/*
 * Translates Octo source into CHIP-8 bytes and debugging symbols in one pass. The tokens sit in a
 * stack of frames: statement takes one, pulls its operands through the same stack and emits bytes
 * at `here`, while a macro or string mode use pushes its expansion as a new frame. An address
 * whose label is still unknown is written as zero and recorded as a fixup, which run resolves once
 * the tokens are used up. Errors travel as AsmFailure exceptions to assembleOcto, which turns them
 * into a result; assembleOctoFile reads a file and passes its text on.
 */
#include "asm/Assembler.h"

#include "asm/Calc.h"
#include "asm/Failure.h"
#include "asm/Numbers.h"
#include "asm/Token.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

namespace brixo {

namespace {

// The output image begins at this address. Lower addresses can be written after an :org but are
// not part of the result.
constexpr uint32_t PROGRAM_START = 0x200;
// One past the highest address. The 16-bit address forms reach all of it, the 12-bit ones stop at
// 0xFFF.
constexpr uint32_t MEMORY_SIZE = 0x10000;
constexpr size_t MAX_EXPANSION_DEPTH = 256;    // macros within macros
constexpr size_t MAX_EXPANDED_TOKENS = 50000000; // every macro body copied, over the whole source
constexpr uint64_t MAX_SOURCE_SIZE = 16u * 1024u * 1024u;

// The body is kept as raw tokens and gets its meaning at each use, so names in it are looked up as
// they stand then. `calls` counts the earlier uses.
struct Macro {
    std::vector<std::string> arguments;
    std::vector<AsmToken> body;
    int calls = 0;
};

// One name may own several of these, each with its own alphabet and body.
struct StringMode {
    std::u16string alphabet;
    std::vector<AsmToken> body;
};

// An address field filled in once its label is defined.
enum class FixupKind { Address12, Word16, UnpackNibble, UnpackLong };
// `address` is where the instruction or data begins, not always the byte to change: resolve adds
// the offsets that `kind` calls for. `at` is kept for error positions.
struct Fixup {
    FixupKind kind;
    uint32_t address; // of the instruction or data
    std::string name;
    AsmToken at;
    bool entry = false; // the jump to main at the start
};

// An open `loop`: where it starts and the jumps out of its `while`s.
struct Loop {
    AsmToken opener;
    uint32_t start = 0;
    // Addresses of the jumps that `while` emits, patched together at `again`.
    std::vector<uint32_t> exits;
};

// An open `if ... begin`: the jump to patch at its `else` or `end`.
struct Conditional {
    AsmToken opener;
    // Address of the jump still waiting for its target; `else` replaces it with its own.
    uint32_t jump = 0;
    bool hasElse = false;
};

// A condition as written: `vx key`, `vx -key`, or `vx OP rhs`.
struct Condition {
    int x = 0;
    AsmToken op;
    // Not filled in for key and -key, which have no right-hand side.
    AsmToken rhs;
};

// One level of the token stack. `tokens` points at this frame's own vector, so a frame must not be
// copied or moved. The stack holds it through a unique_ptr, which keeps its address fixed while
// the stack grows.
struct Frame {
    std::vector<AsmToken> own;
    const std::vector<AsmToken>* tokens = nullptr;
    size_t pos = 0;
    int useLine = 0; // the source line of the macro use that this expansion comes from (0: the source)
};

// Accepts a small or capital v followed by one hex digit, and leaves `index` untouched on failure.
bool isRegisterName(const std::string& text, int& index)
{
    if (text.size() != 2 || (text[0] != 'v' && text[0] != 'V'))
        return false;
    const int digit = hexDigit(text[1]);
    if (digit < 0)
        return false;
    index = digit;
    return true;
}

// The words of the language, which no label, constant, alias or macro may take as its name
// (`exit` and `long` stay free, as old sources name sprites so).
bool isReservedName(const std::string& text)
{
    static const std::unordered_set<std::string> words = {
        ":", ":next", ":alias", ":const", ":calc", ":byte", ":org", ":pointer", ":call", ":unpack",
        ":macro", ":stringmode", ":breakpoint", ":monitor", ":assert", ":proto", ";", "return",
        "clear", "hires", "lores", "scroll-left", "scroll-right", "scroll-down", "scroll-up",
        "audio", "plane", "bcd", "saveflags", "loadflags", "save", "load", "sprite", "jump", "jump0",
        "i", "delay", "buzzer", "pitch", "loop", "again", "while", "if", "then", "begin", "else", "end",
        "key", "-key", "hex", "bighex", "random", ":=", "+=", "-=", "=-", "|=", "&=", "^=",
        ">>=", "<<=", "==", "!=", "<", ">", "<=", ">=", "{", "}"};
    return words.count(text) != 0;
}

// Gives 0x200 for 512. expandStringMode relies on the two-character prefix, which it cuts off to
// write a U+ code.
std::string hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::string numberText(double value)
{
    char text[40];
    // The size limit guards the cast to long long, which is undefined for a value out of its
    // range. Infinity and NaN fail the test as well and take the other branch. 12.0 prints as 12
    // and 0.5 as 0.5.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    else
        std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

// Holds the whole state of one assembly, and run moves the symbols out at the end, so an object
// serves for a single run. It is also the CalcNames through which expressions look up names and
// memory bytes.
class Assembler : private CalcNames {
public:
    explicit Assembler(std::vector<AsmToken> source)
    {
        auto frame = std::make_unique<Frame>();
        frame->own = std::move(source);
        frame->tokens = &frame->own;
        frames.push_back(std::move(frame));
        memory.fill(0);
        written.assign(MEMORY_SIZE, false);
        static const char keys[] = "X123QWEASDZC4RFV"; // the keyboard key of each CHIP-8 key
        // The position in the string is the key's number, so OCTO_KEY_X is 0 and OCTO_KEY_V is 15.
        // The names are not in fixedConstants, so :calc may change them.
        for (int k = 0; k < 16; ++k)
            constants[std::string("OCTO_KEY_") + keys[k]] = k;
    }

    void run(AsmResult& result)
    {
        // The program starts with a jump to main, dropped again when main comes first.
        AsmToken start;
        start.text = "main";
        start.line = 1;
        start.column = 1;
        // The target is zero until main is known. This has to come before the first statement:
        // dropping the jump later relies on its fixup and its line record being the first in their
        // lists.
        emitInstruction(0x1000, start);
        fixups.push_back({FixupKind::Address12, PROGRAM_START, "main", start, true});
        mainJumpPending = true;

        // A statement may take tokens from more than one frame, since take moves on to the frame
        // below when an expansion runs out.
        while (!atEnd())
            statement(take());

        // The innermost open block is the one reported, at the word that opened it.
        if (!conditionals.empty())
            throw AsmFailure(conditionals.back().opener, "this 'begin' has no matching 'end'");
        if (!loops.empty())
            throw AsmFailure(loops.back().opener, "this 'loop' has no matching 'again'");
        // No label can be added from here on, so a name still missing is an error.
        for (const Fixup& fixup : fixups)
            resolve(fixup);

        uint32_t last = PROGRAM_START;
        // Searches downwards for the last byte written, so gaps left by :org stay in the image as
        // zeros. With code up to 0x203 and one byte at 0x300, last is 0x301 and the image has 257
        // bytes.
        for (uint32_t a = MEMORY_SIZE; a > PROGRAM_START; --a)
            if (written[a - 1]) {
                last = a;
                break;
            }
        result.bytes.assign(memory.begin() + PROGRAM_START, memory.begin() + last);
        // By address; of instructions written over one another (:org), the last one stays.
        std::vector<AsmSourceLine>& lines = symbols.lines;
        std::stable_sort(lines.begin(), lines.end(),
                         [](const AsmSourceLine& a, const AsmSourceLine& b) { return a.address < b.address; });
        // Compacts the list in place: `kept` never passes `i`, so no entry is overwritten before
        // it has been read.
        size_t kept = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (kept > 0 && lines[kept - 1].address == lines[i].address)
                --kept;
            lines[kept++] = lines[i];
        }
        lines.resize(kept);
        result.symbols = std::move(symbols);
        // Set last, so that a failure anywhere above never leaves a result marked as good.
        result.ok = true;
    }

private:
    std::array<uint8_t, MEMORY_SIZE> memory{};
    // Marks the emitted bytes, because a zero in `memory` could be data or a gap. emitByte uses it
    // to find overlaps, run to find the end of the program.
    std::vector<bool> written;
    // Address of the next byte. It may reach MEMORY_SIZE after the very last byte, and emitByte
    // refuses to go on from there.
    uint32_t here = PROGRAM_START;
    // True from the start of run until a main label is met.
    bool mainJumpPending = false;

    // The bottom frame is the source and is never dropped; the back one is being read.
    std::vector<std::unique_ptr<Frame>> frames;
    // A running total that does not shrink when frames end, so it limits the overall work and not
    // just the nesting.
    size_t expandedTokens = 0;
    // Gives a position to errors found after the tokens ran out or after an expression's closing
    // brace.
    AsmToken lastToken;

    std::unordered_map<std::string, uint32_t> labels;
    std::unordered_map<std::string, double> constants; // :const and :calc
    std::unordered_set<std::string> fixedConstants;     // :const: never redefined
    // Register numbers from 0 to 15. A later :alias of the same name replaces the earlier one.
    std::unordered_map<std::string, int> aliases;
    std::unordered_map<std::string, Macro> macros;
    std::unordered_map<std::string, std::vector<StringMode>> stringModes;
    // In the order of the source, with the jump to main first for as long as that jump exists.
    std::vector<Fixup> fixups;
    std::vector<Loop> loops;
    std::vector<Conditional> conditionals;
    AsmSymbols symbols;

    // --- The token stream, with macro expansions stacked on the source ---------------------

    void dropFinishedFrames()
    {
        // A loop, since the frame below may be finished too if the macro use was its last token.
        while (frames.size() > 1 && frames.back()->pos >= frames.back()->tokens->size())
            frames.pop_back();
    }

    // More than a query: it drops finished frames, so a pointer from an earlier peek can become
    // invalid.
    bool atEnd()
    {
        dropFinishedFrames();
        return frames.back()->pos >= frames.back()->tokens->size();
    }

    // The pointer leads into the frame's own tokens and must not be kept across another take.
    const AsmToken* peek()
    {
        if (atEnd())
            return nullptr;
        return &(*frames.back()->tokens)[frames.back()->pos];
    }

    AsmToken take()
    {
        if (atEnd())
            throw AsmFailure(lastToken, "unexpected end of the source after " + quoteToken(lastToken));
        Frame& frame = *frames.back();
        // A frame that has just given its last token stays until the next look at the stack, which
        // lets emitInstruction read its useLine right after the last operand was taken.
        lastToken = (*frame.tokens)[frame.pos++];
        return lastToken;
    }

    AsmToken take(const char* what)
    {
        if (atEnd())
            throw AsmFailure(lastToken, std::string("expected ") + what + ", found the end of the source");
        return take();
    }

    void expect(const char* text)
    {
        const AsmToken token = take(("'" + std::string(text) + "'").c_str());
        if (token.text != text)
            throw AsmFailure(token, "expected '" + std::string(text) + "', found " + quoteToken(token));
    }

    bool nextIs(const char* text)
    {
        const AsmToken* token = peek();
        return token && token->text == text;
    }

    // Puts an expansion on top of the stack, so its tokens are read before whatever follows the
    // use. `at` is the token that asked for it and places the error.
    void push(std::vector<AsmToken> tokens, const AsmToken& at)
    {
        if (tokens.empty())
            return;
        expandedTokens += tokens.size();
        // The source's own frame counts in the size, so up to 256 expansions can be nested. The
        // token total stops macros that stay shallow but multiply, each using the next one several
        // times.
        if (frames.size() > MAX_EXPANSION_DEPTH || expandedTokens > MAX_EXPANDED_TOKENS)
            throw AsmFailure(at, "macros expand too deeply (a macro that expands itself?)");
        auto frame = std::make_unique<Frame>();
        frame->own = std::move(tokens);
        frame->tokens = &frame->own;
        frame->useLine = frames.size() > 1 ? frames.back()->useLine : at.line;
        frames.push_back(std::move(frame));
    }

    // Tokens up to the `}` that closes an already read `{`, nested braces included.
    std::vector<AsmToken> braced(const AsmToken& opener, AsmToken& closing)
    {
        std::vector<AsmToken> body;
        // The opening brace is already taken, hence 1. For `a { b } c }` the body is `a { b } c`,
        // and the last brace goes to `closing`.
        int depth = 1;
        for (;;) {
            if (atEnd())
                throw AsmFailure(opener, "this '{' has no matching '}'");
            AsmToken token = take();
            if (token.text == "{")
                ++depth;
            else if (token.text == "}" && --depth == 0) {
                closing = token;
                return body;
            }
            body.push_back(std::move(token));
        }
    }

    // --- Memory -------------------------------------------------------------------------------

    void emitByte(int value, const AsmToken& at)
    {
        if (here >= MEMORY_SIZE)
            throw AsmFailure(at, "the program does not fit in 64 KiB of memory");
        // From PROGRAM_START on, an address can be filled once; a second write means that two
        // pieces of the program share it, for example after :org moved back.
        if (here >= PROGRAM_START && written[here])
            throw AsmFailure(at, "data overlap: address " + hex(here) + " is already defined");
        memory[here] = uint8_t(value);
        written[here] = true;
        ++here;
    }

    void emitInstruction(unsigned opcode, const AsmToken& at)
    {
        // Recorded before the bytes go out, while `here` is still the address of the instruction's
        // first byte.
        symbols.lines.push_back({here, at.line, at.column, frames.back()->useLine});
        emitByte(int(opcode >> 8), at);
        emitByte(int(opcode & 0xFF), at);
    }

    void patch12(uint32_t address, uint32_t target)
    {
        // Keeps the top four bits, which hold the opcode: 0x1000 patched with 0x345 becomes
        // 0x1345.
        memory[address] = uint8_t((memory[address] & 0xF0) | ((target >> 8) & 0x0F));
        memory[address + 1] = uint8_t(target);
    }

    // --- Names and values ---------------------------------------------------------------------

    bool registerOf(const AsmToken& token, int& index) const
    {
        if (isRegisterName(token.text, index))
            return true;
        const auto alias = aliases.find(token.text);
        if (alias == aliases.end())
            return false;
        index = alias->second;
        return true;
    }

    int registerArg(const AsmToken& token) const
    {
        int index = 0;
        if (!registerOf(token, index))
            throw AsmFailure(token, "expected a register, found " + quoteToken(token));
        return index;
    }

    int takeRegister() { return registerArg(take("a register")); }

    // Looks names up for expressions, in order of precedence: a register gives its number, then
    // come literals, constants and labels, and last the built-in names. A program's own constant
    // called E therefore hides the built-in one.
    bool valueOf(const AsmToken& name, double& value) const override
    {
        int reg = 0;
        if (registerOf(name, reg)) {
            value = reg;
            return true;
        }
        if (knownValue(name, value))
            return true;
        if (name.text == "HERE") {
            value = here;
            return true;
        }
        if (name.text == "PI") {
            value = M_PI;
            return true;
        }
        if (name.text == "E") {
            value = M_E;
            return true;
        }
        return false;
    }

    // Reads the memory as assembled so far: bytes not yet emitted are 0, and so are the address
    // bits still waiting for a fixup. The address wraps at 64 KiB, so 0x10200 reads 0x200.
    double byteAt(double address) const override
    {
        return memory[uint32_t(toInt32(address)) & 0xFFFF];
    }

    // A number literal, a constant or a defined label; false for anything else.
    bool knownValue(const AsmToken& token, double& value) const
    {
        int64_t literal = 0;
        // Quoted text is not read as a number, but it can still match a constant or a label below.
        if (!token.quoted && parseOctoInteger(token.text, literal)) {
            value = double(literal);
            return true;
        }
        // Constants are tried before labels, so a :calc name wins over a label spelled the same.
        const auto constant = constants.find(token.text);
        if (constant != constants.end()) {
            value = constant->second;
            return true;
        }
        const auto label = labels.find(token.text);
        if (label != labels.end()) {
            value = label->second;
            return true;
        }
        return false;
    }

    // The value must be known already, since fixups exist for addresses and not for single bytes.
    // Negative values become two's complement: -1 gives 0xFF.
    int value8(const AsmToken& token) const
    {
        double value = 0;
        if (!knownValue(token, value))
            throw AsmFailure(token, "expected an 8-bit value, found " +
                                        (token.quoted || isKnownName(token) ? quoteToken(token)
                                                                          : "the undefined name " + quoteToken(token)));
        if (value < -128 || value > 255)
            throw AsmFailure(token, "the value " + numberText(value) + " does not fit in a byte (-128 to 255)");
        return toInt32(value) & 0xFF;
    }

    // Takes no negative numbers, unlike value8, because callers OR the result straight into one
    // hex digit of an opcode.
    int value4(const AsmToken& token) const
    {
        double value = 0;
        if (!knownValue(token, value))
            throw AsmFailure(token, "expected a 4-bit value, found " + quoteToken(token));
        if (value < 0 || value > 15)
            throw AsmFailure(token, "the value " + numberText(value) + " does not fit in 4 bits (0 to 15)");
        return toInt32(value);
    }

    // Helps value8 word its error: a register, macro or string mode is known but has no byte
    // value, while another unquoted word is called undefined.
    bool isKnownName(const AsmToken& token) const
    {
        int reg = 0;
        return registerOf(token, reg) || macros.count(token.text) || stringModes.count(token.text);
    }

    // Takes everything up to the matching brace off the token stack, then evaluates it with this
    // object answering for the names. Afterwards lastToken is the closing brace, which callers use
    // to place their errors.
    double calc(const AsmToken& opener)
    {
        if (opener.text != "{")
            throw AsmFailure(opener, "expected '{', found " + quoteToken(opener));
        AsmToken closing;
        const std::vector<AsmToken> body = braced(opener, closing);
        return evaluateCalc(body, 0, body.size(), *this, closing);
    }

    // An address of `bits` bits: a value, `{ expression }`, or a label defined later (recorded as
    // a fixup of `kind` at `address`).
    // `expression`: whether `{ ... }` may stand for the address (:org, :pointer and :call).
    uint32_t address(const AsmToken& token, int bits, FixupKind kind, uint32_t at, bool forward = true,
                     bool expression = false)
    {
        // 0xFFF for 12 bits. An expression is wrapped by this mask, so { 0x1234 } gives 0x234,
        // while a plain value out of range is an error.
        const int64_t limit = (int64_t(1) << bits) - 1;
        double value = 0;
        if (token.text == "{") {
            if (!expression)
                throw AsmFailure(token, "expected an address, found '{'");
            return uint32_t(toInt32(calc(token)) & limit);
        }
        if (!knownValue(token, value)) {
            int reg = 0;
            // Registers, words of the language and macros are refused at once instead of waiting
            // for a label. `forward` is false for :org, which needs its address immediately.
            if (registerOf(token, reg) || isReservedName(token.text) || macros.count(token.text) || !forward)
                throw AsmFailure(token, "expected an address, found " + quoteToken(token));
            // The caller emits the returned 0 as a placeholder, so `at` must be the address at
            // which those bytes will begin.
            fixups.push_back({kind, at, token.text, token});
            return 0;
        }
        if (value < 0 || value > double(limit))
            throw AsmFailure(token, "the address " + numberText(value) + " does not fit in " +
                                        std::to_string(bits) + " bits");
        return uint32_t(toInt32(value));
    }

    void resolve(const Fixup& fixup)
    {
        const auto label = labels.find(fixup.name);
        if (label == labels.end()) {
            // If the source held no token at all, lastToken has no line, and the position given to
            // the opening jump serves instead.
            if (fixup.entry) // reported at the end of the source
                throw AsmFailure(lastToken.line ? lastToken : fixup.at, "the program has no 'main' label");
            throw AsmFailure(fixup.at, "undefined name " + quoteToken(fixup.at));
        }
        const uint32_t target = label->second;
        switch (fixup.kind) {
        case FixupKind::Address12:
            if (target > 0xFFF)
                throw AsmFailure(fixup.at, "the address of '" + fixup.name + "' (" + hex(target) +
                                               ") does not fit in 12 bits");
            patch12(fixup.address, target);
            break;
        case FixupKind::Word16:
            memory[fixup.address] = uint8_t(target >> 8);
            memory[fixup.address + 1] = uint8_t(target);
            break;
        case FixupKind::UnpackNibble:
            // The target is split over two register loads, whose operand bytes lie at offsets 1
            // and 3. The first keeps its high nibble: 0xA0 and 0x00 with target 0x345 become 0xA3
            // and 0x45.
            memory[fixup.address + 1] = uint8_t((memory[fixup.address + 1] & 0xF0) | ((target >> 8) & 0x0F));
            memory[fixup.address + 3] = uint8_t(target);
            break;
        case FixupKind::UnpackLong:
            memory[fixup.address + 1] = uint8_t(target >> 8);
            memory[fixup.address + 3] = uint8_t(target);
            break;
        }
    }

    // A name for a label, constant, alias or macro: neither a word of the language nor a register.
    void checkName(const AsmToken& name) const
    {
        if (name.text.empty())
            throw AsmFailure(name, "expected a name, found \"\"");
        int reg = 0;
        if (isReservedName(name.text) || isRegisterName(name.text, reg))
            throw AsmFailure(name, "the name " + quoteToken(name) + " is reserved by the language");
        int64_t number = 0;
        // A quoted number passes as a name, because knownValue does not read quoted text as a
        // number either.
        if (!name.quoted && parseOctoInteger(name.text, number))
            throw AsmFailure(name, "expected a name, found the number " + quoteToken(name));
    }

    // For labels and :const names, which are defined once. Names set by :calc pass here, so the
    // :const statement tests for them itself.
    void checkNewName(const AsmToken& name)
    {
        checkName(name);
        if (labels.count(name.text) || fixedConstants.count(name.text))
            throw AsmFailure(name, "the name " + quoteToken(name) + " is already defined");
    }

    // Fills the lookup table and the symbol list together. Code that moves a label, as statement
    // does when main comes first, has to change both.
    void defineLabel(const AsmToken& name, uint32_t address)
    {
        checkNewName(name);
        labels[name.text] = address;
        symbols.labels.push_back({name.text, address, name.line});
    }

    // --- Statements ---------------------------------------------------------------------------

    void statement(const AsmToken& token)
    {
        const std::string& t = token.text;
        // `exit` is not reserved, so a label may have that name, yet as a statement it stands for
        // the instruction. Such a label is called with :call.
        if (!isReservedName(t) && t != "exit" && t != "long") {
            wordStatement(token);
            return;
        }
        if (t == ":") {
            const AsmToken name = take("a label name");
            if (name.text == "main" && mainJumpPending && here == PROGRAM_START + 2) {
                // main comes first: the program starts with it, without the jump
                here = PROGRAM_START;
                // Without clearing these marks, emitByte would report an overlap for the first
                // instruction of main.
                written[PROGRAM_START] = written[PROGRAM_START + 1] = false;
                memory[PROGRAM_START] = memory[PROGRAM_START + 1] = 0;
                fixups.erase(fixups.begin());
                symbols.lines.erase(symbols.lines.begin());
                // Labels defined before main with no code in between stood at 0x202, behind the
                // jump, and have to follow the program's start to 0x200.
                for (AsmLabel& label : symbols.labels)
                    if (label.address == PROGRAM_START + 2) {
                        label.address = PROGRAM_START;
                        labels[label.name] = PROGRAM_START;
                    }
            }
            if (name.text == "main")
                mainJumpPending = false;
            defineLabel(name, here);
        } else if (t == ":next") {
            // Names the second byte of the next instruction, so that a program can rewrite the
            // operand: ahead of `v0 := 5` at 0x300 the label is 0x301, the byte that holds the 5.
            defineLabel(take("a label name"), here + 1);
        } else if (t == ":alias") {
            const AsmToken name = take("an alias name");
            const AsmToken value = take("a register");
            int index = 0;
            if (value.text == "{") {
                const double v = calc(value);
                if (v < 0 || v > 15)
                    throw AsmFailure(lastToken, "a register number must be 0 to 15, not " + numberText(v));
                // The fraction is cut off, so a result of 3.5 names v3.
                index = int(v);
            } else {
                index = registerArg(value);
            }
            checkName(name);
            aliases[name.text] = index;
        } else if (t == ":const") {
            const AsmToken name = take("a constant name");
            const AsmToken value = take("a value");
            checkNewName(name);
            if (constants.count(name.text))
                throw AsmFailure(name, "the name " + quoteToken(name) + " is already defined");
            double exact = 0;
            // A label used here must be defined further up, because a constant's value cannot be
            // filled in later.
            if (!knownValue(value, exact))
                throw AsmFailure(value, "expected a number, a constant or a defined label, found " + quoteToken(value));
            constants[name.text] = exact;
            fixedConstants.insert(name.text);
        } else if (t == ":calc") {
            const AsmToken name = take("a constant name");
            checkName(name);
            if (fixedConstants.count(name.text))
                throw AsmFailure(name, "the name " + quoteToken(name) + " is already defined");
            // The right side is evaluated before the entry is created or changed. `:calc n { n + 1
            // }` thus reads the old n, and an n that was never set does not silently count as 0.
            constants[name.text] = calc(take("'{'"));
        } else if (t == ":byte") {
            const AsmToken value = take("a byte");
            if (value.text == "{")
                emitByte(toInt32(calc(value)) & 0xFF, value);
            else
                emitByte(value8(value), value);
        } else if (t == ":org") {
            // Moves the position without writing anything. The 0 stands where a fixup address
            // would go and is not used, as forward labels are turned off.
            here = address(take("an address"), 16, FixupKind::Word16, 0, false, true);
        } else if (t == ":pointer") {
            const AsmToken value = take("an address");
            // Worked out before the two bytes go out, so that `here` is the place of the pointer
            // if a fixup is needed. The high byte comes first.
            const uint32_t target = address(value, 16, FixupKind::Word16, here, true, true);
            emitByte(int(target >> 8), value);
            emitByte(int(target & 0xFF), value);
        } else if (t == ":call") {
            const AsmToken value = take("an address");
            emitInstruction(0x2000 | address(value, 12, FixupKind::Address12, here, true, true), token);
        } else if (t == ":unpack") {
            unpack(token);
        } else if (t == ":macro") {
            defineMacro();
        } else if (t == ":stringmode") {
            defineStringMode();
        } else if (t == ":breakpoint") {
            // Takes no memory: the name is filed under the address of whatever is emitted next.
            symbols.breakpoints.push_back({take("a breakpoint name").text, here, token.line});
        } else if (t == ":monitor") {
            monitor(token);
        } else if (t == ":assert") {
            assertion(token);
        } else if (t == ";" || t == "return") {
            emitInstruction(0x00EE, token);
        } else if (t == "clear") {
            emitInstruction(0x00E0, token);
        } else if (t == "hires") {
            emitInstruction(0x00FF, token);
        } else if (t == "lores") {
            emitInstruction(0x00FE, token);
        } else if (t == "exit") {
            emitInstruction(0x00FD, token);
        } else if (t == "scroll-left") {
            emitInstruction(0x00FC, token);
        } else if (t == "scroll-right") {
            emitInstruction(0x00FB, token);
        } else if (t == "scroll-down") {
            emitInstruction(0x00C0 | value4(take("a number of rows")), token);
        } else if (t == "scroll-up") {
            emitInstruction(0x00D0 | value4(take("a number of rows")), token);
        } else if (t == "audio") {
            emitInstruction(0xF002, token);
        } else if (t == "plane") {
            const AsmToken mask = take("a plane mask");
            const int planes = value4(mask);
            // value4 lets numbers up to 15 through, but the mask has two bits, one for each plane.
            if (planes > 3)
                throw AsmFailure(mask, "the plane mask must be 0 to 3, not " + std::to_string(planes));
            emitInstruction(0xF001 | (planes << 8), token);
        } else if (t == "bcd") {
            emitInstruction(0xF033 | (takeRegister() << 8), token);
        } else if (t == "saveflags") {
            emitInstruction(0xF075 | (takeRegister() << 8), token);
        } else if (t == "loadflags") {
            emitInstruction(0xF085 | (takeRegister() << 8), token);
        } else if (t == "save" || t == "load") {
            const int x = takeRegister();
            // A dash makes it a range of registers: `save v1 - v3` gives 0x5132. Without it `save
            // v3` gives 0xF355, which covers v0 to v3.
            if (nextIs("-")) {
                take();
                const int y = takeRegister();
                emitInstruction((t == "save" ? 0x5002 : 0x5003) | (x << 8) | (y << 4), token);
            } else {
                emitInstruction((t == "save" ? 0xF055 : 0xF065) | (x << 8), token);
            }
        } else if (t == "sprite") {
            const int x = takeRegister();
            const int y = takeRegister();
            const int n = value4(take("a sprite height"));
            emitInstruction(0xD000 | (x << 8) | (y << 4) | n, token);
        } else if (t == "jump" || t == "jump0") {
            const AsmToken target = take("an address");
            // The address is an argument and so is worked out before emitInstruction moves `here`;
            // a fixup therefore gets the address of this instruction.
            emitInstruction((t == "jump" ? 0x1000 : 0xB000) | address(target, 12, FixupKind::Address12, here), token);
        } else if (t == "i") {
            indexStatement(token);
        } else if (t == "delay" || t == "buzzer" || t == "pitch") {
            expect(":=");
            const int x = takeRegister();
            emitInstruction((t == "delay" ? 0xF015 : t == "buzzer" ? 0xF018 : 0xF03A) | (x << 8), token);
        } else if (t == "loop") {
            // Emits nothing; `here` is the address that `again` jumps back to.
            loops.push_back({token, here, {}});
        } else if (t == "again") {
            if (loops.empty())
                throw AsmFailure(token, "this 'again' has no matching 'loop'");
            const Loop loop = loops.back();
            loops.pop_back();
            emitInstruction(0x1000 | jumpTarget(loop.start, token), token);
            // Once the jump back is emitted, `here` is the first address behind the loop, where
            // each failed `while` has to land.
            for (uint32_t exit : loop.exits)
                patch12(exit, jumpTarget(here, token));
        } else if (t == "while") {
            if (loops.empty())
                throw AsmFailure(token, "this 'while' is not inside a loop");
            const Condition c = readCondition();
            emitCondition(c, token, false);
            // The condition skips the jump below while it holds, so the jump runs on failure. Its
            // address must be noted before emitInstruction moves on.
            loops.back().exits.push_back(here);
            emitInstruction(0x1000, token);
        } else if (t == "if") {
            ifStatement(token);
        } else if (t == "else") {
            if (conditionals.empty() || conditionals.back().hasElse)
                throw AsmFailure(token, "this 'else' has no matching 'begin'");
            Conditional& open = conditionals.back();
            const uint32_t jump = here;
            emitInstruction(0x1000, token);
            // The jump of `begin` must land behind the jump just emitted. With the `else` jump at
            // 0x220 it goes to 0x222, and 0x220 itself then waits for `end`.
            patch12(open.jump, jumpTarget(here, token));
            open.jump = jump;
            open.hasElse = true;
        } else if (t == "end") {
            if (conditionals.empty())
                throw AsmFailure(token, "this 'end' has no matching 'begin'");
            // Patches the jump of `else` if there was one, otherwise that of `begin`.
            patch12(conditionals.back().jump, jumpTarget(here, token));
            conditionals.pop_back();
        } else if (t == ":proto") {
            take("a name"); // a forward declaration of old sources: labels need none
        } else if (t == "long") {
            wordStatement(token);
        } else {
            throw AsmFailure(token, "unexpected " + quoteToken(token));
        }
    }

    // A statement that starts with no word of the language: a register, a macro, a string mode,
    // a byte of data or a call.
    void wordStatement(const AsmToken& token)
    {
        // The order decides when a name has several meanings: an alias wins over a macro and a
        // macro over a string mode. A word that is none of these becomes data or a call, so a
        // macro has to be defined above its first use.
        int reg = 0;
        if (registerOf(token, reg))
            registerStatement(token, reg);
        else if (macros.count(token.text))
            expandMacro(token);
        else if (stringModes.count(token.text))
            expandStringMode(token);
        else
            callOrData(token);
    }

    // Code can lie anywhere in 64 KiB, but a jump holds 12 bits. Without this check, higher bits
    // of the target would be ORed into the opcode.
    uint32_t jumpTarget(uint32_t target, const AsmToken& at) const
    {
        if (target > 0xFFF)
            throw AsmFailure(at, "the jump target " + hex(target) + " does not fit in 12 bits");
        return target;
    }

    // A number is a byte of data; any other word calls the subroutine of that name.
    void callOrData(const AsmToken& token)
    {
        int64_t value = 0;
        if (!token.quoted && parseOctoInteger(token.text, value)) {
            if (value < -128 || value > 255)
                throw AsmFailure(token, "the value " + std::to_string(value) + " does not fit in a byte (-128 to 255)");
            // Negative numbers are stored in two's complement: -2 becomes 0xFE.
            emitByte(int(value & 0xFF), token);
            return;
        }
        emitInstruction(0x2000 | address(token, 12, FixupKind::Address12, here), token);
    }

    void indexStatement(const AsmToken& token)
    {
        const AsmToken op = take("':=' or '+='");
        if (op.text == "+=") {
            emitInstruction(0xF01E | (takeRegister() << 8), token);
            return;
        }
        if (op.text != ":=")
            throw AsmFailure(op, "expected ':=' or '+=', found " + quoteToken(op));
        const AsmToken source = take("a value");
        if (source.text == "hex") {
            emitInstruction(0xF029 | (takeRegister() << 8), token);
        } else if (source.text == "bighex") {
            emitInstruction(0xF030 | (takeRegister() << 8), token);
        } else if (source.text == "long") {
            const AsmToken value = take("an address");
            // This form takes four bytes, 0xF000 and then the whole address, so a fixup belongs at
            // start + 2. The opcode has moved `here` by the time the address is read.
            const uint32_t start = here;
            emitInstruction(0xF000, token);
            const uint32_t target = address(value, 16, FixupKind::Word16, start + 2);
            emitByte(int(target >> 8), value);
            emitByte(int(target & 0xFF), value);
        } else {
            emitInstruction(0xA000 | address(source, 12, FixupKind::Address12, here), token);
        }
    }

    void registerStatement(const AsmToken& token, int x)
    {
        const AsmToken op = take("an operator");
        const AsmToken source = take("a value");
        const std::string& o = op.text;
        int y = 0;
        const bool fromRegister = registerOf(source, y);
        // The last hex digit of the 8XYN opcode for each operator: `v1 += v2` becomes 0x8124. The
        // table also rejects unknown operators, whatever kind of source follows.
        static const std::map<std::string, unsigned> registerOps = {
            {":=", 0x0}, {"|=", 0x1}, {"&=", 0x2}, {"^=", 0x3}, {"+=", 0x4},
            {"-=", 0x5}, {">>=", 0x6}, {"=-", 0x7}, {"<<=", 0xE}};
        const auto regOp = registerOps.find(o);
        if (regOp == registerOps.end())
            throw AsmFailure(op, "expected an assignment operator, found " + quoteToken(op));
        if (fromRegister) {
            emitInstruction(0x8000 | (x << 8) | (y << 4) | regOp->second, token);
            return;
        }
        // Without a source register only :=, += and -= are possible, as the machine has no
        // immediate form of the other operators.
        if (o == ":=") {
            if (source.text == "random") {
                emitInstruction(0xC000 | (x << 8) | value8(take("a mask")), token);
            } else if (source.text == "delay") {
                emitInstruction(0xF007 | (x << 8), token);
            } else if (source.text == "key") {
                emitInstruction(0xF00A | (x << 8), token);
            } else {
                emitInstruction(0x6000 | (x << 8) | value8(source), token);
            }
        } else if (o == "+=") {
            emitInstruction(0x7000 | (x << 8) | value8(source), token);
        } else if (o == "-=") {
            // There is no immediate subtraction, so the two's complement is added: `v3 -= 1`
            // becomes 0x73FF. For 0 the mask turns 256 back into 0.
            emitInstruction(0x7000 | (x << 8) | ((256 - value8(source)) & 0xFF), token);
        } else {
            throw AsmFailure(source, "expected a register, found " + quoteToken(source));
        }
    }

    Condition readCondition()
    {
        Condition c;
        c.x = takeRegister();
        c.op = take("a comparison");
        const std::string& o = c.op.text;
        if (o == "key" || o == "-key")
            return c;
        if (o != "==" && o != "!=" && o != "<" && o != ">" && o != "<=" && o != ">=")
            throw AsmFailure(c.op, "expected a comparison, found " + quoteToken(c.op));
        c.rhs = take("a register or a value");
        return c;
    }

    // Compiles a condition as a skip. With `skipWhenFalse` the next instruction runs only when
    // the condition holds (if ... then); without, it runs only when it fails (begin, while).
    void emitCondition(const Condition& c, const AsmToken& at, bool skipWhenFalse)
    {
        const int x = c.x;
        const std::string& o = c.op.text;
        if (o == "key" || o == "-key") {
            // `if v1 key then` gives 0xE1A1, which skips the next instruction while the key is up.
            // With `begin` it is 0xE19E, which skips the jump while the key is down.
            const bool pressed = (o == "key") == skipWhenFalse; // skip when not pressed
            emitInstruction((pressed ? 0xE0A1 : 0xE09E) | (x << 8), at);
            return;
        }
        int y = 0;
        const bool withRegister = registerOf(c.rhs, y);
        const int n = withRegister ? 0 : value8(c.rhs);
        if (o == "==" || o == "!=") {
            // `if v1 == 5 then` gives 0x4105, which skips the next instruction when they differ.
            // With `begin` it is 0x3105, which skips the jump when they are equal.
            const bool skipIfEqual = (o == "!=") == skipWhenFalse;
            if (withRegister)
                emitInstruction((skipIfEqual ? 0x5000 : 0x9000) | (x << 8) | (y << 4), at);
            else
                emitInstruction((skipIfEqual ? 0x3000 : 0x4000) | (x << 8) | n, at);
            return;
        }
        // vf := rhs, then the subtraction whose borrow tells the answer
        emitInstruction(withRegister ? (0x8F00 | (y << 4)) : (0x6F00 | n), at);
        // The subtraction leaves vf at 0 after a borrow and at 1 otherwise. For `v1 > 5` with v1
        // at 7, 5 - 7 borrows, so vf is 0 and the condition holds.
        const bool subtract = o == ">" || o == "<="; // vf -= vx, else vf =- vx
        emitInstruction((subtract ? 0x8F05 : 0x8F07) | (x << 4), at);
        const bool holdsWhenZero = o == ">" || o == "<"; // the borrow clears vf
        // 0x4F00 skips when vf is not zero, 0x3F00 when it is. An ordered comparison takes three
        // instructions and overwrites vf, so a program cannot keep a value there across one.
        emitInstruction((holdsWhenZero == skipWhenFalse ? 0x4F00 : 0x3F00), at);
    }

    void ifStatement(const AsmToken& token)
    {
        const Condition c = readCondition();
        const AsmToken word = take("'then' or 'begin'");
        if (word.text == "begin") {
            emitCondition(c, token, false);
            // Noted while `here` is still the address of the jump emitted next, which runs when
            // the condition fails.
            conditionals.push_back({word, here, false});
            emitInstruction(0x1000, token);
        } else if (word.text == "then") {
            // No jump is needed: `then` guards the single instruction that follows it.
            emitCondition(c, token, true);
        } else {
            throw AsmFailure(word, "expected 'then' or 'begin', found " + quoteToken(word));
        }
    }

    void unpack(const AsmToken& token)
    {
        const AsmToken high = take("a nibble or 'long'");
        const bool isLong = high.text == "long";
        const int nibble = isLong ? 0 : value4(high);
        const AsmToken label = take("a label");
        // Aliases of these two names choose the registers to load; without them v0 gets the high
        // part and v1 the low one.
        const auto hiAlias = aliases.find("unpack-hi");
        const auto loAlias = aliases.find("unpack-lo");
        const int hi = hiAlias == aliases.end() ? 0 : hiAlias->second;
        const int lo = loAlias == aliases.end() ? 1 : loAlias->second;
        const uint32_t start = here;
        const uint32_t target = address(label, 16, isLong ? FixupKind::UnpackLong : FixupKind::UnpackNibble, start);
        if (!isLong && target > 0xFFF)
            throw AsmFailure(label, "the address " + hex(target) + " does not fit in 12 bits");
        // For nibble 0xA and target 0x345 this is 0xA3, and the two loads are 0x60A3 and 0x6145.
        // In the long form the whole high byte of the address goes here.
        const int high8 = isLong ? int(target >> 8) : ((nibble << 4) | int(target >> 8));
        emitInstruction(0x6000 | (hi << 8) | (high8 & 0xFF), token);
        emitInstruction(0x6000 | (lo << 8) | (target & 0xFF), token);
    }

    void defineMacro()
    {
        const AsmToken name = take("a macro name");
        checkName(name);
        if (macros.count(name.text))
            throw AsmFailure(name, "the macro " + quoteToken(name) + " is already defined");
        Macro macro;
        // Every word up to the brace is an argument name. The body is stored without being
        // checked, so an error in it shows up when the macro is used.
        for (;;) {
            const AsmToken arg = take("'{'");
            if (arg.text == "{") {
                AsmToken closing;
                macro.body = braced(arg, closing);
                break;
            }
            if (isReservedName(arg.text))
                throw AsmFailure(arg, "the name " + quoteToken(arg) +
                                          " is reserved by the language and cannot name an argument of '" +
                                          name.text + "'");
            macro.arguments.push_back(arg.text);
        }
        macros[name.text] = std::move(macro);
    }

    void expandMacro(const AsmToken& token)
    {
        Macro& macro = macros[token.text];
        std::unordered_map<std::string, AsmToken> bound;
        // An argument is exactly one token, taken in the order of declaration.
        for (const std::string& argument : macro.arguments)
            bound[argument] = take(("an argument for the macro '" + token.text + "'").c_str());
        // An argument declared as CALLS keeps the value it was given. Otherwise the name stands
        // for the number of earlier uses, 0 the first time, so each expansion sees a different
        // number.
        if (!bound.count("CALLS")) {
            AsmToken calls;
            calls.text = std::to_string(macro.calls);
            bound["CALLS"] = calls;
        }
        ++macro.calls;
        // Works on a copy, so the stored body keeps its argument names for the next use.
        std::vector<AsmToken> body = macro.body;
        for (AsmToken& t : body) {
            const auto arg = bound.find(t.text);
            if (arg != bound.end()) {
                // Line and column stay those of the body, so an error in an expansion points into
                // the macro's definition.
                t.text = arg->second.text;
                t.quoted = arg->second.quoted;
            }
        }
        push(std::move(body), token);
    }

    void defineStringMode()
    {
        const AsmToken name = take("a string mode name");
        checkName(name);
        const AsmToken alphabet = take("an alphabet");
        const AsmToken opener = take("'{'");
        if (opener.text != "{")
            throw AsmFailure(opener, "expected '{', found " + quoteToken(opener));
        AsmToken closing;
        // A repeated name adds another alphabet and body instead of replacing the earlier one.
        stringModes[name.text].push_back({octoCharacters(alphabet.text), braced(opener, closing)});
    }

    void expandStringMode(const AsmToken& token)
    {
        const std::vector<StringMode>& modes = stringModes[token.text];
        const AsmToken text = take("a string");
        std::vector<AsmToken> expansion;
        const std::u16string characters = octoCharacters(text.text);
        for (size_t index = 0; index < characters.size(); ++index) {
            const char16_t c = characters[index];
            const StringMode* mode = nullptr;
            size_t value = std::string::npos;
            // The first alphabet that has the character is used, so the order of definition
            // decides when two of them share one.
            for (const StringMode& m : modes) {
                value = m.alphabet.find(c);
                if (value != std::string::npos) {
                    mode = &m;
                    break;
                }
            }
            if (!mode)
                throw AsmFailure(text, "the string mode '" + token.text + "' has no character " +
                                           (c >= 0x20 && c < 0x7F ? "'" + std::string(1, char(c)) + "'"
                                                                  : "U+" + hex(c).substr(2)));
            // The body is repeated for each character. With the alphabet "ABC", the string "CA"
            // gives CHAR 67, INDEX 0, VALUE 2 and then CHAR 65, INDEX 1, VALUE 0.
            for (AsmToken t : mode->body) {
                const bool isChar = t.text == "CHAR", isIndex = t.text == "INDEX", isValue = t.text == "VALUE";
                if (isChar || isIndex || isValue) {
                    t.text = std::to_string(isChar ? size_t(c) : isIndex ? index : value);
                    t.quoted = false;
                }
                expansion.push_back(std::move(t));
            }
        }
        // All characters go in as one frame, and an empty string adds nothing.
        push(std::move(expansion), token);
    }

    void monitor(const AsmToken& token)
    {
        const AsmToken base = take("a label or a register");
        AsmMonitor m;
        m.base = base.text;
        m.line = token.line;
        int reg = 0;
        double value = 0;
        // The base is looked up on the spot, as a register first and then as a value; no fixup is
        // recorded for a label that comes later.
        if (registerOf(base, reg)) {
            m.reg = reg;
        } else if (knownValue(base, value)) {
            m.address = uint32_t(toInt32(value)) & 0xFFFF;
        } else {
            throw AsmFailure(base, "the monitor's base " + quoteToken(base) + " must be defined before it");
        }
        const AsmToken length = take("a length or a format");
        // A percent sign marks a format string; anything else must be a known value and is the
        // length.
        if (length.text.find('%') != std::string::npos) {
            m.format = length.text;
        } else if (knownValue(length, value)) {
            m.length = toInt32(value);
        } else {
            throw AsmFailure(length, "expected a length or a format string, found " + quoteToken(length));
        }
        symbols.monitors.push_back(std::move(m));
    }

    void assertion(const AsmToken& token)
    {
        AsmAssertion a;
        a.address = here;
        a.line = token.line;
        AsmToken next = take("'{'");
        // A token before the brace is the message, which may be left out.
        if (next.text != "{") {
            a.message = next.text;
            next = take("'{'");
        }
        // Checked right here, with the names and bytes known at this point. A failure ends the
        // assembly, so the symbols list assertions that held.
        if (calc(next) == 0)
            throw AsmFailure(lastToken, a.message.empty() ? "assertion failed" : "assertion failed: " + a.message);
        symbols.assertions.push_back(std::move(a));
    }
};

} // namespace

// Gives the usual compiler form, such as game.8o:12:5: followed by the message.
std::string AsmError::text() const
{
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

AsmResult assembleOcto(std::string_view source, const std::string& fileName)
{
    AsmResult result;
    result.error.file = fileName;
    const AsmToken* unterminated = nullptr;
    std::vector<AsmToken> tokens = tokenizeOcto(source, &unterminated);
    if (unterminated) {
        result.error.line = unterminated->line;
        result.error.column = unterminated->column;
        result.error.message = "this string has no closing '\"'";
        return result;
    }
    try {
        // Kept on the heap because the object contains the 64 KiB memory array.
        auto assembler = std::make_unique<Assembler>(std::move(tokens));
        assembler->run(result);
    } catch (const AsmFailure& failure) {
        // Drops whatever run had filled in, so a failed result carries no partial bytes or
        // symbols. The file name is lost with it and has to be set again.
        result = AsmResult();
        result.error.file = fileName;
        result.error.line = failure.line;
        result.error.column = failure.column;
        result.error.message = failure.message;
    }
    return result;
}

AsmResult assembleOctoFile(const std::string& path)
{
    AsmResult result;
    result.error.file = path;
    struct stat info {};
    // Turns away directories, pipes and devices, where reading could fail or wait without end.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error.message = "not a readable file";
        return result;
    }
    // Tested before any of the content is read into memory; exactly 16 MiB is still accepted.
    if (uint64_t(info.st_size) > MAX_SOURCE_SIZE) {
        result.error.message = "the source is larger than 16 MiB";
        return result;
    }
    std::ifstream file(path, std::ios::binary);
    std::string source((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // An open that failed, for lack of read permission for example, shows here as a stream in
    // error without end-of-file; stat succeeds without that permission.
    if (!file && !file.eof()) {
        result.error.message = "cannot read the file";
        return result;
    }
    return assembleOcto(source, path);
}

// Ignores case, so GAME.8O counts too. The cast to unsigned char is needed because std::tolower is
// undefined for negative values, which bytes of non-ASCII names can be.
bool isOctoSourceName(const std::string& path)
{
    auto endsWith = [&](const char* suffix) {
        const size_t n = std::char_traits<char>::length(suffix);
        if (path.size() < n)
            return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) != suffix[i])
                return false;
        return true;
    };
    return endsWith(".8o");
}

} // namespace brixo
