/*
 * Turns a formula into a list of steps in post-order and evaluates them on a small stack. Parse()
 * runs the Parser whenever the formula or the variable names change, and stores the steps with the
 * stack depth they need. calc() works through them in long double, whereas Exact() does so in
 * 128-bit integers and gives up as soon as a result cannot be held exactly. CalcAmount() tries
 * Exact() first and falls back on calc(). Variables are bound by position, so the values passed in
 * must follow the order of the names.
 */
#include "controls/formula/calc_express.h"

#include "controls/library/notice.h"
#include "platform/error.h"
#include "platform/text/collation.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace pellora {
namespace {

using Wide = __int128_t;

/// Exact values are counted in units of 10^-12, which holds every product of two amounts and most rates.
constexpr Wide kExactScale = 1'000'000'000'000;
// With money counted in ten-thousandths this is 10^8: an amount of 1.5, held as 15,000, becomes
// 1,500,000,000,000 exact units.
constexpr Wide kUnitsPerMoneyUnit = kExactScale / Money::kScale;
/// The most repeated products that an exact power is worth.
constexpr int kLargestExactPower = 64;

/// Thrown by the parser, and caught before anyone else sees it.
struct SyntaxError {};

struct FunctionName {
    QLatin1StringView name;
    TCalcExpress::Token token;
};

// The names are in lower case because init() lowers the formula and Name() compares them as they
// stand. Two spellings may share a token, as "sgn" and "sign" do.
constexpr FunctionName kFunctions[] = {
    {QLatin1StringView("cos"), TCalcExpress::kCos},
    {QLatin1StringView("sin"), TCalcExpress::kSin},
    {QLatin1StringView("tg"), TCalcExpress::kTg},
    {QLatin1StringView("ctg"), TCalcExpress::kCtg},
    {QLatin1StringView("abs"), TCalcExpress::kAbs},
    {QLatin1StringView("sgn"), TCalcExpress::kSgn},
    {QLatin1StringView("sign"), TCalcExpress::kSgn},
    {QLatin1StringView("sqrt"), TCalcExpress::kSqrt},
    {QLatin1StringView("ln"), TCalcExpress::kLn},
    {QLatin1StringView("exp"), TCalcExpress::kExp},
    {QLatin1StringView("arcsin"), TCalcExpress::kArcsin},
    {QLatin1StringView("arccos"), TCalcExpress::kArccos},
    {QLatin1StringView("arctg"), TCalcExpress::kArctg},
    {QLatin1StringView("arcctg"), TCalcExpress::kArcctg},
    {QLatin1StringView("sh"), TCalcExpress::kSh},
    {QLatin1StringView("ch"), TCalcExpress::kCh},
    {QLatin1StringView("th"), TCalcExpress::kTh},
    {QLatin1StringView("cth"), TCalcExpress::kCth},
    {QLatin1StringView("heaviside"), TCalcExpress::kHeaviside},
    {QLatin1StringView("h"), TCalcExpress::kHeaviside},
};

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsNameStart(QChar c)
{
    return (c >= u'a' && c <= u'z') || c == u'_';
}

// This rests on the order of the tokens: one for a new function must lie between kCos and
// kHeaviside, or Factor() will not accept it.
bool IsFunction(quint32 token)
{
    return token >= TCalcExpress::kCos && token <= TCalcExpress::kHeaviside;
}

[[noreturn]] void DivisionByZero()
{
    throw Error("公式计算出错：除数为零");
}

[[noreturn]] void InvalidOperation()
{
    throw Error("公式计算出错：无效的数值运算");
}

/// What a function's or operator's result says about the numbers that gave it.
long double Checked(long double result)
{
    // Functions are called without a check of their argument where the result shows the fault: the
    // root of -1 or the arcsine of 2 gives NaN and ends here.
    if (std::isnan(result))
        InvalidOperation();
    if (std::isinf(result))
        throw Error("公式计算出错：数值溢出");
    return result;
}

/// A literal in exact units, when it has no more decimals than they hold.
std::optional<Wide> ExactUnits(QStringView literal)
{
    const bool negative = literal.startsWith(u'-');
    if (negative)
        literal = literal.sliced(1);
    const qsizetype e = literal.indexOf(u'e');
    const QStringView mantissa = e < 0 ? literal : literal.first(e);
    // The power of ten that turns the digits, read as a whole number, into units. "0.17" gives 17
    // with a shift of 10, and "1.5e3" gives 15 with 12 + 3 - 1 = 14.
    int shift = 12;
    if (e >= 0) {
        bool ok = false;
        const int exponent = literal.sliced(e + 1).toInt(&ok);
        // The bound keeps the loops below short; 128 bits hold no more than 38 full decimal digits
        // anyway.
        if (!ok || exponent > 38 || exponent < -38)
            return std::nullopt;
        shift += exponent;
    }
    Wide units = 0;
    bool inFraction = false;
    for (const QChar c : mantissa) {
        if (c == u'.') {
            inFraction = true;
            continue;
        }
        // Too many digits are not an error of the formula: the literal merely has no exact form,
        // and calc() uses its real value.
        if (__builtin_mul_overflow(units, Wide(10), &units) || __builtin_add_overflow(units, c.digitValue(), &units))
            return std::nullopt;
        shift -= inFraction ? 1 : 0;
    }
    for (; shift > 0; --shift) {
        if (__builtin_mul_overflow(units, Wide(10), &units))
            return std::nullopt;
    }
    // A negative shift may drop nothing but zeros. "10e-13" is one unit, but "1e-13" would be a
    // tenth of one and has no exact form.
    for (; shift < 0; ++shift) {
        if (units % 10 != 0)
            return std::nullopt;
        units /= 10;
    }
    return negative ? -units : units;
}

} // namespace

/// Reads a formula by recursive descent into the steps of a post-order walk.
///
/// The token history follows the formula's own rules: a "-" right before a digit is the sign of a number only at the
/// start or right after "(", and a leading sign of a term is read only there too.
class TCalcExpress::Parser {
public:
    Parser(const QString& text, const QStringList& variables) : m_text(text), m_variables(variables) {}

    std::vector<Step> Run()
    {
        Next();
        Expression(0);
        // "(1+2" ends at depth 1 and "1)" at depth -1. In "1)+(2" the first bracket closes the
        // outermost expression, so "+" is left over.
        if (m_bracketDepth != 0 || m_token != kEnd)
            throw SyntaxError();
        return std::move(m_steps);
    }

    // The most values held at one time, valid after Run(). The evaluators size their stacks by it.
    int StackDepth() const { return m_mostHeld; }

private:
    void Fail() { throw SyntaxError(); }

    // Scanning

    void Next()
    {
        // The space is the one blank allowed; a tab or a line break is a syntax error.
        while (m_position < m_text.size() && m_text[m_position] == u' ')
            ++m_position;
        if (m_position == m_text.size()) {
            m_token = kEnd;
            return;
        }
        const QChar c = m_text[m_position];
        Token token = kEnd;
        qsizetype length = 1;
        switch (c.unicode()) {
        case u'(':
            token = kOpen;
            break;
        case u')':
            token = kClose;
            break;
        case u'+':
            token = kPlus;
            break;
        case u'*':
            token = kTimes;
            break;
        case u'/':
            token = kDivide;
            break;
        case u'^':
            token = kPower;
            break;
        case u'-':
            token = kMinus;
            // m_curToken still names the token before this "-". In "1-2" that is a number, so the
            // "-" is an operator; in "(-2)" it is the bracket, so -2 is read as one literal.
            if (m_position + 1 < m_text.size() && IsDigit(m_text[m_position + 1]) && m_curToken <= kOpen)
                std::tie(token, length) = Number();
            break;
        default:
            if (IsDigit(c))
                std::tie(token, length) = Number();
            else if (IsNameStart(c))
                std::tie(token, length) = Name();
            else
                Fail();
        }
        m_position += length;
        // Once a token is read, m_curToken equals m_token and m_prevToken is the one before it,
        // which Term() needs to judge a sign. The end of the text leaves both as they were.
        m_prevToken = m_curToken;
        m_curToken = token;
        m_token = token;
    }

    /// A literal from the current position, with its sign when it has one.
    std::pair<Token, qsizetype> Number()
    {
        qsizetype end = m_position;
        if (m_text[end] == u'-')
            ++end;
        const auto digits = [&] {
            const qsizetype start = end;
            while (end < m_text.size() && IsDigit(m_text[end]))
                ++end;
            if (end == start)
                Fail(); // a point or an "e" without the digits that must follow
        };
        digits();
        if (end < m_text.size() && m_text[end] == u'.') {
            ++end;
            digits();
        }
        if (end < m_text.size() && m_text[end] == u'e') {
            ++end;
            if (end < m_text.size() && (m_text[end] == u'+' || m_text[end] == u'-'))
                ++end;
            digits();
        }
        const QStringView literal = QStringView(m_text).sliced(m_position, end - m_position);
        const QByteArray latin = literal.toLatin1();
        m_number = Step{.kind = kNumber};
        // from_chars ignores the locale, so the point is the decimal separator everywhere. A
        // literal too large for a long double fails here as a syntax error.
        const auto [rest, failure] = std::from_chars(latin.begin(), latin.end(), m_number.real);
        if (failure != std::errc() || rest != latin.end() || !std::isfinite(m_number.real))
            Fail();
        // The step carries both forms: the real value for calc() and, where there is one, the unit
        // count for Exact().
        if (const auto units = ExactUnits(literal)) {
            m_number.units = *units;
            m_number.exact = true;
        }
        return {kNumber, end - m_position};
    }

    std::pair<Token, qsizetype> Name()
    {
        qsizetype end = m_position + 1;
        while (end < m_text.size() && (IsNameStart(m_text[end]) || IsDigit(m_text[end])))
            ++end;
        const QStringView name = QStringView(m_text).sliced(m_position, end - m_position);
        // The name is read to its end before it is compared, so "sinx" is a variable and not the
        // sine. Functions come first, which means a variable called "h" or "sin" cannot be
        // reached.
        for (const auto& function : kFunctions) {
            if (name == function.name)
                return {function.token, end - m_position};
        }
        const auto bound = std::ranges::find_if(m_variables, [&](const QString& v) { return SameText(v, name); });
        // An unknown name is not an error: index -1 makes the variable count as 0 in both
        // evaluations.
        m_variable = bound == m_variables.end() ? -1 : static_cast<int>(bound - m_variables.begin());
        return {kVariable, end - m_position};
    }

    // Grammar

    /// term { ("+" | "-") term }, up to a ")" that it consumes, or the end.
    void Expression(int nesting)
    {
        Term(nesting);
        while (m_token == kPlus || m_token == kMinus) {
            const Token operation = m_token;
            Next();
            Term(nesting);
            // The operator follows its right operand at once, which groups from the left: 8-3-2
            // becomes 8 3 - 2 - and gives 3.
            Emit({.kind = operation});
        }
        // The ")" belongs to the Bracket() that called this. At the outermost level there is none,
        // so the depth drops below zero and Run() rejects the formula.
        if (m_token == kClose) {
            --m_bracketDepth;
            Next();
        } else if (m_token != kEnd) {
            Fail();
        }
    }

    /// [sign] factor { ("*" | "/") factor }: a leading "-" negates the whole term, so -a*b is -(a*b).
    void Term(int nesting)
    {
        // This must be read before Next() moves the history on. After an operator no sign is
        // allowed, so "2+-3" is an error while "2+(-3)" is not.
        const bool signAllowed = m_prevToken <= kOpen;
        bool negate = false;
        if (signAllowed && (m_token == kMinus || m_token == kPlus)) {
            negate = m_token == kMinus;
            Next();
        }
        Factor(nesting);
        while (m_token == kTimes || m_token == kDivide) {
            const Token operation = m_token;
            Next();
            Factor(nesting);
            Emit({.kind = operation});
        }
        if (negate)
            Emit({.kind = kNegate});
    }

    /// "(" expression | number | name | function "(" expression, each followed by any powers.
    void Factor(int nesting)
    {
        if (m_token == kOpen) {
            Bracket(nesting);
        } else if (m_token == kNumber) {
            Emit(m_number);
            Next();
        } else if (m_token == kVariable) {
            Emit({.kind = kVariable, .index = m_variable});
            Next();
        } else if (IsFunction(m_token)) {
            // Kept aside because Next() overwrites m_token; the step is emitted after its
            // argument, as post-order requires.
            const Token function = m_token;
            Next();
            if (m_token != kOpen)
                Fail();
            Bracket(nesting);
            Emit({.kind = function});
        } else {
            Fail();
        }
        // Powers group from the left, so 2^3^2 is (2^3)^2 = 64. After a function they apply to its
        // result: sin(x)^2 squares the sine.
        while (m_token == kPower) {
            Next();
            Exponent();
        }
    }

    void Bracket(int nesting)
    {
        // Each bracket adds a round of recursion, so this limit keeps a long run of "(" from
        // exhausting the call stack.
        if (nesting >= kMaxNesting)
            Fail();
        ++m_bracketDepth;
        Next();
        Expression(nesting + 1);
    }

    /// number | "(" number ")": a power takes only a number for exponent.
    void Exponent()
    {
        // The bracket lets an exponent be negative: in "a^(-2)" the "-" follows "(" and is read
        // with the number, whereas "a^-2" fails. Its ")" is consumed here and not by Expression(),
        // so m_bracketDepth is left alone.
        const bool bracketed = m_token == kOpen;
        if (bracketed)
            Next();
        if (m_token != kNumber)
            Fail();
        Step power = m_number;
        // The exponent travels inside the power step and takes no place on the stack.
        power.kind = kPower;
        Next();
        if (bracketed) {
            if (m_token != kClose)
                Fail();
            Next();
        }
        Emit(power);
    }

    void Emit(const Step& step)
    {
        // Numbers and variables push a value, the four operators turn two into one, and other
        // steps replace the top. For a+b*c the steps a b c * + hold three values at most. A new
        // kind of step must be counted here, since the evaluators do not check their stacks'
        // bounds.
        if (step.kind == kNumber || step.kind == kVariable)
            m_mostHeld = std::max(m_mostHeld, ++m_held);
        else if (step.kind >= kPlus && step.kind <= kDivide)
            --m_held;
        m_steps.push_back(step);
    }

    // References, not copies: the formula and the names must outlive the parser, as they do in
    // Parse().
    const QString& m_text;
    const QStringList& m_variables;
    qsizetype m_position = 0;
    quint32 m_prevToken = kEnd;
    quint32 m_curToken = kEnd;
    int m_bracketDepth = 0;

    /// The token to be read next, and what it holds when it is a number or a name.
    Token m_token = kEnd;
    Step m_number;
    int m_variable = -1;

    std::vector<Step> m_steps;
    int m_held = 0;
    int m_mostHeld = 0;
};

TCalcExpress::TCalcExpress()
{
    init("0");
}

TCalcExpress::TCalcExpress(const QString& formula, const QStringList& variables) : m_variables(variables)
{
    // The names must be in place first, because parsing turns each variable into its index in
    // m_variables.
    init(formula);
}

void TCalcExpress::init(const QString& formula)
{
    // Name starts, function names and the "e" of an exponent are recognised in lower case only, so
    // "SIN(X)" would not parse without this.
    m_formula = formula.toLower();
    Parse();
}

void TCalcExpress::SetVariables(const QStringList& names)
{
    m_variables = names;
    // The steps hold positions in the old list, so they are made anew.
    Parse();
}

void TCalcExpress::Parse()
{
    m_hasError = false;
    m_steps.clear();
    m_stackDepth = 0;
    try {
        Parser parser(m_formula, m_variables);
        m_steps = parser.Run();
        m_stackDepth = parser.StackDepth();
    } catch (const SyntaxError&) {
        m_hasError = true;
        // A faulty formula leaves no steps, and calc() and CalcAmount() then give zero without
        // throwing.
        m_steps.clear();
        ShowHintMessage("Error in formula.");
    }
}

long double TCalcExpress::calc(std::span<const long double> values) const
{
    if (m_steps.empty())
        return 0;
    QVarLengthArray<long double, 32> stack(m_stackDepth);
    int held = 0;
    for (const Step& step : m_steps) {
        if (step.kind == kNumber || step.kind == kVariable) {
            // A variable without a value, whether its name is unknown or the values are too few,
            // counts as 0.
            stack[held++] = step.kind == kNumber                                 ? step.real
                            : step.index >= 0 && step.index < std::ssize(values) ? values[step.index]
                                                                                 : 0;
            continue;
        }
        long double& x = stack[held - 1];
        if (step.kind >= kPlus && step.kind <= kDivide) {
            // The right operand is on top and the result replaces the left one: for 8-3, y is 3
            // and 8 becomes 5.
            const long double y = stack[--held];
            long double& result = stack[held - 1];
            if (step.kind == kPlus)
                result = Checked(result + y);
            else if (step.kind == kMinus)
                result = Checked(result - y);
            else if (step.kind == kTimes)
                result = Checked(result * y);
            else if (y == 0)
                DivisionByZero();
            else
                result = Checked(result / y);
            continue;
        }
        switch (step.kind) {
        case kNegate:
            x = -x;
            break;
        case kPower:
            // exp(exponent * ln(base)), which has no value for a base of 0 or below.
            if (x <= 0)
                InvalidOperation();
            x = Checked(std::pow(x, step.real));
            break;
        case kCos:
            x = Checked(std::cos(x));
            break;
        case kSin:
            x = Checked(std::sin(x));
            break;
        case kTg:
            x = Checked(std::tan(x));
            break;
        case kCtg:
            x = std::tan(x);
            if (x == 0)
                DivisionByZero();
            x = Checked(1 / x);
            break;
        case kAbs:
            x = std::abs(x);
            break;
        case kSgn:
            x = x < 0 ? -1 : x > 0 ? 1 : 0;
            break;
        case kSqrt:
            x = Checked(std::sqrt(x));
            break;
        case kLn:
            if (x <= 0)
                InvalidOperation();
            x = Checked(std::log(x));
            break;
        case kExp:
            x = Checked(std::exp(x));
            break;
        case kArcsin:
            x = Checked(std::asin(x));
            break;
        case kArccos:
            x = Checked(std::acos(x));
            break;
        case kArctg:
            x = std::atan(x);
            break;
        case kArcctg:
            // Subtracting from half of pi gives results between 0 and pi: arcctg(-1) is three
            // quarters of pi, not a negative angle.
            x = std::numbers::pi_v<long double> / 2 - std::atan(x);
            break;
        case kSh:
            x = Checked(std::sinh(x));
            break;
        case kCh:
            x = Checked(std::cosh(x));
            break;
        case kTh:
            x = std::tanh(x);
            break;
        case kCth:
            x = std::tanh(x);
            if (x == 0)
                DivisionByZero();
            x = 1 / x;
            break;
        case kHeaviside:
            // The step is 1 at zero itself, as it is in Exact().
            x = x >= 0 ? 1 : 0;
            break;
        default:
            break;
        }
    }
    return stack[0];
}

// An empty result means "not exactly", not "wrong": CalcAmount() then asks calc(), which also
// raises the errors. There must be at least one step, since the last line reads a result;
// CalcAmount() sees to that.
std::optional<__int128_t> TCalcExpress::Exact(std::span<const Money> values) const
{
    QVarLengthArray<Wide, 32> stack(m_stackDepth);
    int held = 0;
    for (const Step& step : m_steps) {
        if (step.kind == kNumber) {
            if (!step.exact)
                return std::nullopt;
            stack[held++] = step.units;
            continue;
        }
        if (step.kind == kVariable) {
            const bool bound = step.index >= 0 && step.index < std::ssize(values);
            stack[held++] = bound ? Wide(values[step.index].Units()) * kUnitsPerMoneyUnit : 0;
            continue;
        }
        Wide& x = stack[held - 1];
        if (step.kind >= kPlus && step.kind <= kDivide) {
            const Wide y = stack[--held];
            Wide& result = stack[held - 1];
            Wide product = 0;
            switch (step.kind) {
            case kPlus:
                if (__builtin_add_overflow(result, y, &result))
                    return std::nullopt;
                break;
            case kMinus:
                if (__builtin_sub_overflow(result, y, &result))
                    return std::nullopt;
                break;
            case kTimes:
                // Both factors carry the scale, so one scale is divided out again: 1.5 * 0.2 is 3
                // * 10^23, which becomes 3 * 10^11, or 0.3. A remainder means more than twelve
                // decimals.
                if (__builtin_mul_overflow(result, y, &product) || product % kExactScale != 0)
                    return std::nullopt;
                result = product / kExactScale;
                break;
            default:
                // The dividend is scaled up first, so that the quotient is in units again. 1/4
                // gives 250,000,000,000, while 1/3 leaves a remainder and goes to calc(), as does
                // a zero divisor, for which calc() throws.
                if (y == 0 || __builtin_mul_overflow(result, kExactScale, &product) || product % y != 0)
                    return std::nullopt;
                result = product / y;
            }
            continue;
        }
        switch (step.kind) {
        case kNegate:
            x = -x;
            break;
        case kAbs:
            x = x < 0 ? -x : x;
            break;
        case kSgn:
            x = x < 0 ? -kExactScale : x > 0 ? kExactScale : 0;
            break;
        case kHeaviside:
            x = x >= 0 ? kExactScale : 0;
            break;
        case kPower: {
            // A whole power of a positive number is so many products; any other power is left to calc().
            if (x <= 0 || !step.exact || step.units < 0 || step.units % kExactScale != 0 ||
                step.units / kExactScale > kLargestExactPower)
                return std::nullopt;
            // Starting from one makes a power of 0 give 1. For 1.1^2 the loop passes through 1.1
            // to 1.21, and it gives up once a product needs a thirteenth decimal.
            Wide power = kExactScale;
            for (Wide n = step.units / kExactScale; n > 0; --n) {
                Wide product = 0;
                if (__builtin_mul_overflow(power, x, &product) || product % kExactScale != 0)
                    return std::nullopt;
                power = product / kExactScale;
            }
            x = power;
            break;
        }
        default:
            // Roots, logarithms, exponentials and the trigonometric and hyperbolic functions are
            // left to calc(), even where the result would be a whole number.
            return std::nullopt;
        }
    }
    return stack[0];
}

Money TCalcExpress::CalcAmount(std::span<const Money> values, int decimals) const
{
    // Money holds no finer step than kDecimals, and a negative count is taken as 0.
    decimals = std::clamp(decimals, 0, Money::kDecimals);
    if (m_steps.empty())
        return Money();

    if (const std::optional<Wide> exact = Exact(values)) {
        // Half away from zero, to steps of 10^-decimals, and then in ten-thousandths.
        Wide step = 1;
        for (int place = decimals; place < 12; ++place)
            step *= 10;
        // Integer division cuts towards zero, so half a step is added to the magnitude and the
        // sign is restored at the end. With two decimals the step is 10^10: 2.345 gives 235, which
        // the loop below turns into 23,500 ten-thousandths, and -2.345 gives -2.35.
        Wide units = ((*exact < 0 ? -*exact : *exact) + step / 2) / step;
        for (int place = decimals; place < Money::kDecimals; ++place)
            units *= 10;
        // An amount too large for 64 bits is not cut off here but goes on to the calculation in
        // long double.
        if (units <= std::numeric_limits<qint64>::max())
            return Money::FromUnits(static_cast<qint64>(*exact < 0 ? -units : units));
    }

    // The values keep their order, because the steps refer to them by position.
    QVarLengthArray<long double, 16> reals;
    reals.reserve(values.size());
    for (const Money value : values)
        reals.append(value.Real());
    return Money::FromReal(calc(std::span(reals.data(), reals.size())), decimals);
}

} // namespace pellora
