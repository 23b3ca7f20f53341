/*
 * Computes the value of a token range in one recursive pass, working directly in doubles with no
 * syntax tree. evaluateCalc wraps the range in an Evaluator, whose cursor moves forward only.
 * expression() reads one operand, then calls itself for everything to the right, so no operator
 * has precedence over another: `2 * 3 + 4` is 2 * (3 + 4) = 14. Operands are tried as numbers
 * first, then looked up through CalcNames. Malformed input leaves as an AsmFailure.
 */
#include "asm/Calc.h"

#include "asm/Failure.h"
#include "asm/Numbers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace brixo {

namespace {

bool isUnary(const std::string& op)
{
    // Keep this list in step with unary(): a name listed here without a branch there would be
    // evaluated as `@`.
    static const char* const ops[] = {"-", "~", "!", "sin", "cos", "tan", "exp", "log", "abs",
                                      "sqrt", "sign", "ceil", "floor", "@"};
    return std::find_if(std::begin(ops), std::end(ops), [&](const char* o) { return op == o; }) != std::end(ops);
}

bool isBinary(const std::string& op)
{
    // Likewise tied to binary(), where a listed operator without its own branch would be computed
    // as `>`.
    static const char* const ops[] = {"-", "+", "*", "/", "%", "&", "|", "^", "<<", ">>", "pow",
                                      "min", "max", "<", "<=", "==", "!=", ">=", ">"};
    return std::find_if(std::begin(ops), std::end(ops), [&](const char* o) { return op == o; }) != std::end(ops);
}

// The count is taken modulo 32, so shifting by 33 shifts by 1. Left shifts go through unsigned to
// let bits reach the sign: 1 << 31 gives -2147483648. Right shifts keep the sign: -8 >> 1 is -4.
double shift(double a, double b, bool left)
{
    const int32_t x = toInt32(a);
    const unsigned count = unsigned(toInt32(b)) & 31u;
    if (left)
        return double(int32_t(uint32_t(x) << count));
    return double(x >> count);
}

class Evaluator {
public:
    // Keeps references to the tokens, names and closing token, so all three must outlive the
    // evaluator.
    Evaluator(const std::vector<AsmToken>& tokens, size_t begin, size_t end, const CalcNames& names,
              const AsmToken& closing)
        : tokens(tokens), pos(begin), end(end), names(names), closing(closing)
    {
    }

    double run()
    {
        const double value = expression();
        // expression() returns only at the end of the range or in front of a ")", so a token left
        // here is a ")" that nothing opened, as in `1 + 2 )`.
        if (pos != end)
            throw AsmFailure(tokens[pos], "expected an operator, found " + quoteToken(tokens[pos]));
        return value;
    }

private:
    const std::vector<AsmToken>& tokens;
    size_t pos;
    size_t end;
    const CalcNames& names;
    const AsmToken& closing;

    const AsmToken& take()
    {
        if (pos >= end)
            throw AsmFailure(closing, "expected a value before " + quoteToken(closing));
        return tokens[pos++];
    }

    double expression()
    {
        const AsmToken& token = take();
        // Returns at once because the recursive call has already consumed the rest of this level:
        // `- 3 + 4` is -(3 + 4) = -7.
        if (isUnary(token.text))
            return unary(token.text, expression());
        double value = 0;
        if (token.text == "(") {
            // The inner call stops in front of its ")" and leaves it for this level to check and
            // skip, so `( 2 * 3 ) + 4` gives 10.
            value = expression();
            if (pos >= end || tokens[pos].text != ")")
                throw AsmFailure(pos < end ? tokens[pos] : closing, "expected ')'");
            ++pos;
        } else if (token.text == "strlen") {
            // Takes just the next token, as raw text that is never looked up as a name. Unlike a
            // unary operator it leaves the rest alone: `strlen "abc" + 1` is 4.
            value = double(octoCharacters(take().text).size());
        } else {
            value = terminal(token);
        }
        if (pos < end && tokens[pos].text != ")") {
            const AsmToken& op = tokens[pos];
            if (!isBinary(op.text))
                throw AsmFailure(op, "expected an operator, found " + quoteToken(op));
            ++pos;
            // The right side is fully evaluated before the operator applies, so `10 - 4 - 3` is 10
            // - (4 - 3) = 9.
            return binary(op.text, value, expression());
        }
        return value;
    }

    double terminal(const AsmToken& token) const
    {
        double value = 0;
        if (parseCalcNumber(token.text, value))
            return value;
        if (names.valueOf(token, value))
            return value;
        // Reached for an empty group such as `( )`; the test merely picks a clearer message than
        // an undefined name.
        if (token.text == ")")
            throw AsmFailure(token, "expected a value, found ')'");
        throw AsmFailure(token, "undefined name " + quoteToken(token) + " in the expression");
    }

    double unary(const std::string& op, double a) const
    {
        if (op == "-") return -a;
        if (op == "~") return double(~toInt32(a));
        if (op == "!") return a == 0 ? 1 : 0;
        if (op == "sin") return std::sin(a);
        if (op == "cos") return std::cos(a);
        if (op == "tan") return std::tan(a);
        if (op == "exp") return std::exp(a);
        if (op == "log") return std::log(a);
        if (op == "abs") return std::fabs(a);
        if (op == "sqrt") return std::sqrt(a);
        // Zero and not-a-number are returned unchanged.
        if (op == "sign") return a > 0 ? 1 : a < 0 ? -1 : a;
        if (op == "ceil") return std::ceil(a);
        if (op == "floor") return std::floor(a);
        return names.byteAt(a); // "@"
    }

    // Arithmetic stays in doubles: 7 / 2 is 3.5, and dividing by zero gives an infinity or
    // not-a-number instead of a failure. `%` takes the sign of its left operand, so -7 % 3 is -1.
    // Bitwise operators convert both sides to 32 bits first, and comparisons yield 1 or 0.
    static double binary(const std::string& op, double a, double b)
    {
        if (op == "-") return a - b;
        if (op == "+") return a + b;
        if (op == "*") return a * b;
        if (op == "/") return a / b;
        if (op == "%") return std::fmod(a, b);
        if (op == "&") return double(toInt32(a) & toInt32(b));
        if (op == "|") return double(toInt32(a) | toInt32(b));
        if (op == "^") return double(toInt32(a) ^ toInt32(b));
        if (op == "<<") return shift(a, b, true);
        if (op == ">>") return shift(a, b, false);
        if (op == "pow") return std::pow(a, b);
        if (op == "min") return std::min(a, b);
        if (op == "max") return std::max(a, b);
        if (op == "<") return a < b;
        if (op == "<=") return a <= b;
        if (op == "==") return a == b;
        if (op == "!=") return a != b;
        if (op == ">=") return a >= b;
        return a > b; // ">"
    }
};

} // namespace

double evaluateCalc(const std::vector<AsmToken>& tokens, size_t begin, size_t end, const CalcNames& names,
                    const AsmToken& closing)
{
    return Evaluator(tokens, begin, end, names, closing).run();
}

} // namespace brixo
