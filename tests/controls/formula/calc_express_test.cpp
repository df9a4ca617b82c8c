/*
 * Checks the formula evaluator from parsing to rounded amounts. A formula is parsed against a list
 * of names when either is set, and the values passed to a calculation are matched to those names
 * by position. Faults in the text are reported in a message box at parsing and make later results
 * 0, whereas faults that depend on the numbers, such as a division by zero, throw when
 * calculating. calc works in extended precision; CalcAmount gives a Money value rounded once at
 * the end, and a randomized test holds the two against each other.
 */
#include "controls/formula/calc_express.h"
#include "platform/error.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/support/printers.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <random>

namespace pellora {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr long double kPi = std::numbers::pi_v<long double>;

// One formula with the values for x, y, c5 and c6, in that order. The list may be shorter than the
// names: {5} gives x = 5 and leaves c6 without a value, so "c6+1" is 1.
struct ValueCase {
    const char* formula;
    std::vector<long double> values;
    long double expected;
};

TEST(Formula, Evaluates)
{
    // The mixed case is intended: "y" in a formula must find "Y", and "C6" must find "c6".
    const QStringList names{"x", "Y", "C5", "c6"};
    const ValueCase cases[] = {
        // Precedence, brackets, and association to the left at every level.
        {"1+2*3", {}, 7},
        {"(1+2)*3", {}, 9},
        {"10-4-3", {}, 3},
        {"100/10/5", {}, 2},
        {"2^3^2", {}, 64},
        {"2*3^2", {}, 18},
        {"((((1))))+(2)", {}, 3},
        {"  1 +  2 ", {}, 3},
        {"1.5e2+2e-1+3E+0", {}, 153.2L},
        // Signs: a "-" before a digit at the start or after "(" is part of the number; a leading sign negates the
        // whole term.
        {"-2*3", {}, -6},
        {"-x*3", {2}, -6},
        {"-x*3+1", {2}, -5},
        {"- 2", {}, -2},
        {"2-3", {}, -1},
        {"1-(-2)", {}, 3},
        {"(-3)*2", {}, -6},
        {"+2", {}, 2},
        {"(+x)", {4}, 4},
        {"-(2)^2", {}, -4},
        {"-x^2", {2}, -4},
        // Powers take a number, bracketed or not.
        {"x^2", {3}, 9},
        {"x^(2)", {3}, 9},
        {"x^(-1)", {4}, 0.25L},
        {"x^0.5", {9}, 3},
        // Names, without regard to case; one that is not bound, or has no value, counts 0.
        {"c5*c6", {0, 0, 2, 1.5L}, 3},
        {"C5*C6", {0, 0, 2, 1.5L}, 3},
        {"y+1", {0, 2}, 3},
        {"unknown+1", {}, 1},
        {"c6+1", {5}, 1},
        // The functions, lower-cased like the rest.
        {"SQRT(4)", {}, 2},
        {"sqrt(4)", {}, 2},
        {"abs(-2.5)", {}, 2.5L},
        {"sgn(0)+sgn(-3)*10+sign(7)*100", {}, 90},
        {"h(0)+heaviside(0)*10+h(-0.1)*100", {}, 11},
        {"cos(0)+sin(0)+tg(0)", {}, 1},
        {"ctg(1)", {}, 1 / std::tan(1.0L)},
        {"ln(exp(2))", {}, 2},
        {"arcsin(1)+arccos(1)", {}, kPi / 2},
        {"arctg(1)+arcctg(1)", {}, kPi / 2},
        {"sh(1)", {}, std::sinh(1.0L)},
        {"ch(1)", {}, std::cosh(1.0L)},
        {"th(1)*cth(1)", {}, 1},
        {"sin(x)^2+cos(x)^2", {0.7L}, 1},
    };
    // Powers group to the left like the other operators, so "2^3^2" is (2^3)^2 = 64 and not 2^9 =
    // 512. A sign before a name or a bracket applies after the power: "-x^2" with x = 2 is -(2^2)
    // = -4.
    for (const auto& [formula, values, expected] : cases) {
        const TCalcExpress express(formula, names);
        ASSERT_TRUE(express.IsParsed()) << formula;
        // Results such as those of the trigonometric functions are not exact, so they are compared
        // as doubles within a tolerance instead of for equality.
        EXPECT_NEAR(static_cast<double>(express.calc(values)), static_cast<double>(expected), 1e-15) << formula;
    }
}

TEST(Formula, RefusesWhatDoesNotParse)
{
    const char* const formulas[] = {
        "2*-3",   "2+-3", "--2", "2^-2", "x^y", "x^(y)", "x^(2",  "x^(2+1)", "(1+2",   "1+2)",
        "(1)(2)", "()",   "",    "1+",   "1 2", "2x",    "x(2)",  "sin",     "sin 2",  "2.",
        "2.e5",   "2e",   "2e+", ".5",   "1,5", "10%",   "1\t+2", "1e5000",  "数量*2",
    };
    for (const char* formula : formulas) {
        // The answerer has to exist before the formula is constructed, because the constructor
        // parses and shows the message. A new one for each formula keeps the expected list at a
        // single text.
        MessageBoxAnswerer answerer;
        const TCalcExpress express(formula, {"x", "y"});
        EXPECT_THAT(answerer.Texts(), ElementsAre("Error in formula.")) << formula;
        EXPECT_TRUE(express.HasError()) << formula;
        EXPECT_FALSE(express.IsParsed()) << formula;
        // After a failed parse, calculating does not throw: both kinds of result are zero, so a
        // caller that needs to tell this from a real 0 must ask IsParsed or HasError.
        EXPECT_EQ(express.calc({1, 2}), 0) << formula;
        EXPECT_EQ(express.CalcAmount({1, 2}), Money()) << formula;
    }
}

TEST(Formula, NestingTooDeepIsAnErrorInTheFormula)
{
    // Brackets and function calls both nest, so each is tried 5000 levels deep. The excess has to
    // end as an ordinary formula error and not exhaust the stack.
    const int deep = 5000;
    for (const QString& formula :
         {QString(deep, '(') + "1" + QString(deep, ')'), QString("sin(").repeated(deep) + "1" + QString(deep, ')')}) {
        MessageBoxAnswerer answerer;
        const TCalcExpress express(formula, {});
        EXPECT_THAT(answerer.Texts(), ElementsAre("Error in formula."));
        EXPECT_FALSE(express.IsParsed());
    }

    const int allowed = TCalcExpress::kMaxNesting;
    // The limit itself is still allowed: exactly kMaxNesting brackets around -1 parse and give -1.
    EXPECT_EQ(TCalcExpress(QString(allowed, '(') + "-1" + QString(allowed, ')'), {}).calc({}), -1);

    // A long formula without nesting is no deeper than a short one.
    const TCalcExpress sum("1" + QString("+x*2-1").repeated(100'000), {"x"});
    // With x = 1 each repeated piece adds 2 - 1 = 1, so 100,000 pieces on top of the leading 1
    // give 100,001.
    EXPECT_EQ(sum.calc({1}), 100'001);
}

TEST(Formula, ThrowsForWhatTheNumbersCannotGive)
{
    // These formulas all parse and fail only on their values, with x = 1. In "-2^2" the sign
    // belongs to the number, so the base is -2 and the power is refused, unlike "-(2)^2", which
    // gives -4. A base of zero, as in "(x-x)^2", is refused as well.
    const std::pair<const char*, const char*> cases[] = {
        {"1/0", "除数为零"},           {"1/(x-x)", "除数为零"},         {"ctg(0)", "除数为零"},
        {"cth(x-x)", "除数为零"},      {"sqrt(-1)", "无效的数值运算"},  {"ln(0)", "无效的数值运算"},
        {"ln(-x)", "无效的数值运算"},  {"arcsin(2)", "无效的数值运算"}, {"-2^2", "无效的数值运算"},
        {"(x-x)^2", "无效的数值运算"}, {"exp(100000)", "数值溢出"},     {"sh(x*100000)", "数值溢出"},
        {"1e4000*1e4000", "数值溢出"},
    };
    for (const auto& [formula, reason] : cases) {
        const TCalcExpress express(formula, {"x"});
        ASSERT_TRUE(express.IsParsed()) << formula;
        try {
            express.calc({1});
            // Reached only when calc returns normally; without it, a formula that gives a value
            // would pass unnoticed.
            ADD_FAILURE() << formula << " gave a value";
        } catch (const Error& error) {
            EXPECT_THAT(error.Message().toStdString(), HasSubstr(reason)) << formula;
        }
        EXPECT_THROW(express.CalcAmount({1}), Error) << formula;
    }
}

TEST(Formula, BindsNamesWhenItParses)
{
    TCalcExpress express;
    EXPECT_EQ(express.Formula(), "0");
    EXPECT_TRUE(express.IsParsed());

    express.init("C1*2+C2");
    EXPECT_EQ(express.Formula(), "c1*2+c2");
    // No names are bound yet, so c1 and c2 both count 0 and the values 3 and 4 are ignored.
    EXPECT_EQ(express.calc({3, 4}), 0);
    // Setting the names parses the formula again. C2 comes first and takes 3, C1 takes 4, and the
    // result is 4*2+3 = 11.
    express.SetVariables({"C2", "C1"});
    EXPECT_EQ(express.calc({3, 4}), 11);

    // Each parse of a faulty formula tells the user once; a good one clears the error.
    {
        MessageBoxAnswerer answerer;
        // Both calls parse the same incomplete text, so two messages are expected, one for each.
        express.SetFormula("c1*");
        express.SetVariables({"C1"});
        EXPECT_THAT(answerer.Texts(), ElementsAre("Error in formula.", "Error in formula."));
    }
    EXPECT_TRUE(express.HasError());
    // Replacing only the formula keeps the names of the last SetVariables: C1 is still bound,
    // takes 2 and gives 6.
    express.SetFormula("c1*3");
    EXPECT_FALSE(express.HasError());
    EXPECT_EQ(express.calc({2}), 6);
}

// One amount calculation: the values belong to C4, C5 and C6 in that order, and decimals is the
// number of places the result is rounded to.
struct AmountCase {
    const char* formula;
    std::vector<Money> values;
    int decimals;
    Money expected;
};

TEST(Formula, GivesAmounts)
{
    const AmountCase cases[] = {
        {"c4*c5", {2, 1.5_money}, 2, 3},
        {"c4*c5", {3, 19.99_money}, 2, 59.97_money},
        {"c4*c5*c6/100", {3, 19.99_money, 85}, 4, 50.9745_money},
        {"c4*c5*c6/100", {3, 19.99_money, 85}, 2, 50.97_money},
        // Once, half away from zero.
        {"c4*c5", {1.005_money, 1}, 2, 1.01_money},
        {"c4*c5", {-1.005_money, 1}, 2, -1.01_money},
        {"c4/8", {1}, 2, 0.13_money},
        {"c4*c5", {0.3333_money, 3}, 2, 1},
        {"c4*c5", {0.3333_money, 3}, 4, 0.9999_money},
        {"c4*c5", {2.5_money, 1}, 0, 3},
        {"c4*c5", {-2.5_money, 1}, 0, -3},
        {"c4*c5*c5", {1.0049_money, 1.0001_money}, 2, 1.01_money},
        {"abs(c4-c5)*sgn(c5)+h(c4)", {1.25_money, 3}, 2, 2.75_money},
        {"c4^2+c4^0", {1.1_money}, 4, 2.21_money},
        {"c4*c5", {900'000'000'000, 1}, 2, 900'000'000'000},
        // 47406732655.15499976, which extended precision alone would round up.
        {"c4*c5", {11965958063.2932_money, 3.9618_money}, 2, 47406732655.15_money},
        // Steps that are not exact are taken in extended precision, and still rounded only at the end.
        {"c4/3*3", {1}, 2, 1},
        {"c4/3", {1}, 4, 0.3333_money},
        {"sqrt(c4)", {2}, 2, 1.41_money},
        {"c4^0.5*c4^0.5", {2}, 4, 2},
        {"x", {}, 2, 0},
    };
    // Rounding happens once, on the final result: 3 * 19.99 * 85 / 100 is 50.9745, kept whole with
    // 4 decimals and rounded to 50.97 with 2. Halves go away from zero, so 2.5 becomes 3 and -2.5
    // becomes -3 with 0 decimals.
    for (const auto& [formula, values, decimals, expected] : cases) {
        const TCalcExpress express(formula, {"C4", "C5", "C6"});
        EXPECT_EQ(express.CalcAmount(values, decimals), expected) << formula;
    }
    // The factor is a valid amount, but its square, 8.1e23, must raise an error instead of giving
    // a wrong amount.
    EXPECT_THROW(TCalcExpress("c4*c4", {"C4"}).CalcAmount({900'000'000'000}), Error);
}

TEST(Formula, ExactAndExtendedAmountsAgreeWhereExtendedPrecisionSuffices)
{
    // Amounts of up to a hundred thousand, where extended precision is good to far below a cent.
    const char* const formulas[] = {"c1*c2", "c1*c2*c3/100", "(c1+c2)*c3-c1", "c1/c2", "c1*c2/c3", "c1^3/(c2+1)"};
    // The fixed seed repeats the same sequence on each run with the same library, so a failure can
    // be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<qint64> cents(-10'000'000, 10'000'000);
    for (const char* formula : formulas) {
        const TCalcExpress express(formula, {"c1", "c2", "c3"});
        for (int i = 0; i < 2000; ++i) {
            // A Money unit is a ten-thousandth. The first value thus has whole cents up to
            // 100,000, the second four decimals up to 1,000, and the third, after the integer
            // division, is a whole number up to 10,000 that can also be 0.
            const std::vector<Money> values{Money::FromUnits(cents(random) * 100), Money::FromUnits(cents(random)),
                                            Money::FromUnits(cents(random) / 1000 * 10'000)};
            const std::vector<long double> reals{values[0].Real(), values[1].Real(), values[2].Real()};
            std::optional<Money> extended;
            try {
                extended = Money::FromReal(express.calc(reals), 2);
            } catch (const Error&) {
                // When the extended calculation fails, for instance on a divisor c3 of 0, the
                // amount must fail too; there is no value to compare, so the round ends here.
                EXPECT_THROW(express.CalcAmount(values), Error) << formula;
                continue;
            }
            // CalcAmount is called without decimals and compared with a value rounded to 2, so
            // this also relies on 2 being its default.
            EXPECT_EQ(express.CalcAmount(values), *extended)
                << formula << " " << values[0].Text().toStdString() << " " << values[1].Text().toStdString() << " "
                << values[2].Text().toStdString();
        }
    }
}

} // namespace
} // namespace pellora
