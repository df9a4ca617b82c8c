// A computed column's formula as the grid evaluates it: its operands [C5] taken out, parsed once, and evaluated on
// the amounts of a row. A formula that does not parse is told once and counts 0; one that parses gives an amount or
// throws Error for a value that the numbers cannot give.

#include "controls/formula/calc_express.h"
#include "controls/grid/cells/formula_cache.h"
#include "controls/library/notice.h"
#include "fuzz/fuzz_input.h"
#include "platform/error.h"

#include <array>

namespace pellora {
namespace {

int notices = 0;

} // namespace

// The notice that a window would show, counted instead: nobody is there to read it.
void ShowHintMessage(const QString&)
{
    ++notices;
}

} // namespace pellora

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace pellora;
    using namespace pellora::fuzz;
    // A row of a bill's grid: quantity, price, discount, amount and a few more, some of them zero or negative.
    static const std::array<Money, 8> cells{Money(0),  Money(12),           Money::FromUnits(1'995'000), Money(100),
                                            Money(-3), Money::FromUnits(1), Money(1'000'000'000),        Money(0)};
    const QString formula = QString::fromUtf8(Bytes(data, size));
    notices = 0;
    FormulaCache formulas;
    const ColumnFormula& parsed = formulas.For(3, formula, int(cells.size()));
    Require(&formulas.For(3, formula, int(cells.size())) == &parsed && notices <= 1,
            "a formula is parsed and told once");
    if (!parsed.evaluator)
        return 0;
    Require(notices == 0, "a formula that parses is not told as faulty");
    std::vector<Money> operands;
    for (const int col : parsed.operandColumns) {
        Require(col >= 0 && col < int(cells.size()), "an operand is a column of the grid");
        operands.push_back(cells[col]);
    }
    try {
        parsed.evaluator->CalcAmount(operands);
        parsed.evaluator->CalcAmount(operands, 4);
    } catch (const Error&) {
        // A division by zero, a number outside a function's domain, or an amount too large.
    }
    std::vector<long double> reals;
    reals.reserve(operands.size());
    for (const Money& operand : operands)
        reals.push_back(operand.Real());
    try {
        parsed.evaluator->calc(reals);
    } catch (const Error&) {
    }
    return 0;
}
