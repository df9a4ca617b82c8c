#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace pellora {

class TCalcExpress;

/// A column's formula as the grid evaluates it: the operands [C5] taken out as names, and the grid columns whose
/// cells give their values, in order.
struct ColumnFormula {
    QString text;
    /// Null when the formula does not parse, or names something other than a column of the grid.
    std::unique_ptr<TCalcExpress> evaluator;
    std::vector<int> operandColumns;
};

/// The grid's formulas, each parsed once, when it is first evaluated after it was set.
class FormulaCache {
public:
    FormulaCache();
    ~FormulaCache();

    /// The parsed formula of a column. A formula that does not parse is told to the user once and evaluates as 0.
    const ColumnFormula& For(int col, const QString& formula, int colCount);
    /// Forgets every parsed formula, as when columns move.
    void Forget() { m_formulas.clear(); }
    void Forget(int col) { m_formulas.remove(col); }

    /// [C4]*[C5] as the evaluator reads it, C4*C5, with the operand names C4 and C5 in order of appearance.
    static QString Rewrite(const QString& formula, QStringList& operands);

private:
    QHash<int, std::shared_ptr<ColumnFormula>> m_formulas;
};

} // namespace pellora
