/*
 * Turns a column's formula text into an evaluator and the list of grid columns it reads, and keeps
 * both per column. For reuses an entry while the text is the same; otherwise Rewrite takes out the
 * bracketed names, which are checked as grid columns before the parse. Names and operandColumns
 * keep one order, duplicates included, since values are matched to names by position.
 */
#include "controls/grid/cells/formula_cache.h"

#include "controls/formula/calc_express.h"
#include "controls/library/notice.h"

#include <QStringList>

namespace pellora {

FormulaCache::FormulaCache() = default;
FormulaCache::~FormulaCache() = default;

QString FormulaCache::Rewrite(const QString& formula, QStringList& operands)
{
    QString rest = formula;
    QString rewritten;
    for (;;) {
        const qsizetype open = rest.indexOf(u'[');
        const qsizetype close = open < 0 ? -1 : rest.indexOf(u']', open + 1);
        if (close < 0)
            break;
        const QString name = rest.mid(open + 1, close - open - 1).trimmed();
        operands << name;
        rewritten += rest.first(open) + name;
        rest = rest.sliced(close + 1);
    }
    return (rewritten + rest).trimmed();
}

const ColumnFormula& FormulaCache::For(int col, const QString& formula, int colCount)
{
    if (const auto found = m_formulas.constFind(col); found != m_formulas.cend() && (*found)->text == formula)
        return **found;

    auto parsed = std::make_shared<ColumnFormula>();
    parsed->text = formula;
    QStringList operands;
    const QString rewritten = Rewrite(formula, operands);
    bool operandsValid = true;
    for (const QString& operand : operands) {
        QString digits = operand;
        digits.remove(QChar(u'C'), Qt::CaseInsensitive);
        bool isNumber = false;
        const int operandCol = digits.toInt(&isNumber);
        // In a grid of 6 columns C5 passes, while C6, C-1 and Price fail.
        operandsValid = operandsValid && isNumber && !digits.startsWith(u'-') && operandCol < colCount &&
                        operand.startsWith(u'C', Qt::CaseInsensitive);
        parsed->operandColumns.push_back(operandCol);
    }
    if (operandsValid) {
        auto evaluator = std::make_unique<TCalcExpress>(rewritten, operands);
        if (evaluator->IsParsed())
            parsed->evaluator = std::move(evaluator);
    } else {
        ShowHintMessage("Error in formula.");
    }
    // A failed formula is stored too, with a null evaluator, so the same text is not parsed or
    // reported at each recalculation. The returned reference holds until this column's entry is
    // replaced or forgotten.
    m_formulas.insert(col, parsed);
    return *parsed;
}

} // namespace pellora
