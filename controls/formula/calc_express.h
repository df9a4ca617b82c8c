#pragma once

#include "platform/values/money.h"

#include <QStringList>

#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace pellora {

/// A column formula, parsed once and evaluated on the numbers of any number of rows.
///
/// Operands are plain names, bound to positions of the argument array by `Variables`: the grid rewrites [C5]*[C6] as
/// c5*c6 with the names C5 and C6, and hands each row's two cells over in that order. Besides + - * / and brackets a
/// formula knows ^ with a number for exponent, and the functions cos, sin, tg, ctg, abs, sgn (sign), sqrt, ln, exp,
/// arcsin, arccos, arctg, arcctg, sh, ch, th, cth and heaviside (h).
///
///     TCalcExpress amount("c5*c6", {"C5", "C6"});
///     cell = amount.CalcAmount(std::array{quantity, price}).Fixed(2);
///
/// A formula that does not parse shows "Error in formula." when it is set, and evaluates as 0. A value that the numbers
/// cannot give (a division by zero, the root or logarithm of a negative number, an overflow) throws Error.
class TCalcExpress {
public:
    /// The codes of the tokens, which are also the kinds of the evaluator's steps.
    enum Token : quint32 {
        kEnd = 0,
        kOpen = 1,
        kClose = 2,
        kPlus = 3,
        kMinus = 4,
        kTimes = 5,
        kDivide = 6,
        kNumber = 7,
        kVariable = 8,
        kNegate = 9,
        kCos = 10,
        kSin = 11,
        kTg = 12,
        kCtg = 13,
        kAbs = 14,
        kSgn = 15,
        kSqrt = 16,
        kLn = 17,
        kExp = 18,
        kArcsin = 19,
        kArccos = 20,
        kArctg = 21,
        kArcctg = 22,
        kSh = 23,
        kCh = 24,
        kTh = 25,
        kCth = 26,
        kHeaviside = 27,
        kPower = 31,
    };

    /// Brackets and functions nested deeper than this make a formula fail to parse, instead of exhausting the stack.
    static constexpr int kMaxNesting = 200;

    /// The formula "0".
    TCalcExpress();
    /// Parses once, with the names already bound.
    TCalcExpress(const QString& formula, const QStringList& variables);

    /// The formula as last set, in lower case.
    const QString& Formula() const { return m_formula; }
    /// Parses a new formula. When it does not parse, shows "Error in formula." and keeps no formula.
    void init(const QString& formula);
    void SetFormula(const QString& formula) { init(formula); }

    const QStringList& Variables() const { return m_variables; }
    /// Takes new operand names and parses the formula again, since names are bound when it is parsed.
    void SetVariables(const QStringList& names);

    /// Whether the last parse failed.
    bool HasError() const { return m_hasError; }
    /// Whether there is a parsed formula to evaluate.
    bool IsParsed() const { return !m_steps.empty(); }

    /// The formula's value in extended precision, with values[i] for the i-th name. A name that is not in
    /// `Variables`, or whose position is beyond the values, counts 0; without a parsed formula the result is 0.
    /// Throws Error for a division by zero, a number outside a function's domain, or an overflow.
    long double calc(std::span<const long double> values) const;
    long double calc(std::initializer_list<long double> values) const { return calc(std::span(values)); }

    /// The same on amounts, rounded once, half away from zero, to so many decimals (at most four). While every step
    /// is exact (sums, differences, products, quotients without a remainder, abs, sgn, h, whole powers) the result is
    /// exact; otherwise it is the extended result rounded as the decimal it stands for. Throws Error as calc() does,
    /// and when the result does not fit an amount.
    Money CalcAmount(std::span<const Money> values, int decimals = 2) const;
    Money CalcAmount(std::initializer_list<Money> values, int decimals = 2) const
    {
        return CalcAmount(std::span(values), decimals);
    }

private:
    /// One step of the evaluator, in the order of a post-order walk of the formula's tree.
    struct Step {
        Token kind = kEnd;
        /// A number's value, or the exponent of a power.
        long double real = 0;
        /// A number's or an exponent's value in exact units; see `exact`.
        __int128_t units = 0;
        /// Whether `units` holds the value exactly.
        bool exact = false;
        /// A variable's position in the argument array, -1 for a name that is not in `Variables`.
        int index = -1;
    };

    class Parser;

    void Parse();
    /// The value in units of 10^-12, or none as soon as a step would not be exact.
    std::optional<__int128_t> Exact(std::span<const Money> values) const;

    QString m_formula;
    QStringList m_variables;
    bool m_hasError = false;
    std::vector<Step> m_steps;
    /// The most values that the evaluation holds at once.
    int m_stackDepth = 0;
};

} // namespace pellora
