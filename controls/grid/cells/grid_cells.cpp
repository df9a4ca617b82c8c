// TqxGrid: filling from the data set, edits, defaults, formulas, totals and row deletion.

#include "controls/formula/calc_express.h"
#include "controls/grid/cells/formula_cache.h"
#include "controls/grid/cells/grid_model.h"
#include "controls/grid/editing/cell_editor.h"
#include "controls/grid/grid.h"
#include "controls/grid/ledger/ledger_digits.h"
#include "controls/grid/painting/row_header.h"
#include "platform/data/data_set.h"
#include "platform/error.h"
#include "platform/text/sql_text.h"

#include <QLineEdit>
#include <QScopedValueRollback>

namespace pellora {
namespace {

/// A cell read as a formula's operand or a total: blank counts 0, anything else must be a number.
Money NumberIn(const QString& cell)
{
    if (cell.trimmed().isEmpty())
        return {};
    if (const std::optional<Money> number = Money::Parse(cell))
        return *number;
    throw Error(QStringLiteral("“%1”不是有效的数字").arg(cell.trimmed()));
}

/// Ends a reset of the model however the filling ends.
class ModelReset {
public:
    explicit ModelReset(GridModel& model) : m_model(model) { m_model.BeginReset(); }
    ~ModelReset() { m_model.EndReset(); }
    Q_DISABLE_COPY_MOVE(ModelReset)

private:
    GridModel& m_model;
};

} // namespace

void TqxGrid::Clear()
{
    m_cells.Clear(1, ColCount() - 1, 1, RowCount() - 1);
    m_deletedCells.clear();
    RepaintAll();
}

void TqxGrid::RefreshData()
{
    if (!m_dataSet || !m_dataSet->IsOpen()) {
        Clear();
        HideEdit();
        return;
    }
    struct Source {
        int col;
        int field;
        const TqxColumn* column;
    };
    // Fields are found once, before anything changes, so that a missing one leaves the grid as it was.
    std::vector<Source> sources;
    for (int col = 1; col < ColCount(); ++col) {
        const TqxColumn& column = *m_columns[col];
        if (column.FieldName().isEmpty())
            continue;
        sources.push_back({col, m_dataSet->FieldIndex(column.FieldName()), &column});
        if (column.IsMutiCurrency())
            col += ledger::kDigits - 1;
    }

    HideEdit();
    m_deletedCells.clear();
    {
        ModelReset reset(*m_model);
        const int records = m_dataSet->RecordCount();
        // With totals, a row is added each time the filling reaches the last data row, so the rows grow with the
        // records and empty ones stay below them; without, there is a row for each record.
        m_cells.SetRowCount(m_showSum ? std::max(RowCount(), records + 5) : std::max(records + 1, 2));
        // Each cell is touched once: the cells that the records fill are overwritten, and only the others emptied.
        std::vector<bool> filled(ColCount(), false);
        for (const Source& source : sources) {
            const int width = source.column->IsMutiCurrency() ? ledger::kDigits : 1;
            for (int col = source.col; col < source.col + width && col < ColCount(); ++col)
                filled[col] = true;
        }
        for (int col = 1; col < ColCount(); ++col) {
            if (!filled[col])
                m_cells.Clear(col, col, 1, records);
        }
        m_cells.Clear(1, ColCount() - 1, records + 1, RowCount() - 1);
        int row = 1;
        for (const pellora::Row record : *m_dataSet) {
            for (const Source& source : sources) {
                const Value value = record.Get(source.field);
                if (source.column->IsMutiCurrency()) {
                    const LedgerCells digits = ledger::Spread(value.Amount());
                    for (int offset = 0; offset < ledger::kDigits; ++offset)
                        m_cells.Set(source.col + offset, row, digits[offset]);
                } else if (source.column->ColumnType() == ctBoolean) {
                    m_cells.Set(source.col, row, value.Bool() ? QStringLiteral("1") : QStringLiteral("0"));
                } else if (source.column->ColumnType() == ctDateTime && value.Type() == FieldType::DateTime) {
                    m_cells.Set(source.col, row, value.Moment().Text());
                } else {
                    m_cells.Set(source.col, row, value.Text().trimmed());
                }
            }
            ++row;
        }
        m_row = std::clamp(m_row, 1, std::max(LastDataRow(), 1));
    }
    // The count of rows shows as soon as the rows are there, not once the user moves.
    WriteRowCount(m_row);
    RepaintAll();
}

void TqxGrid::RefreshSum()
{
    SetEditText(m_col, m_row, Cells(m_col, m_row));
}

void TqxGrid::ApplyEditText()
{
    // What the box holds is taken as when the user leaves the cell, so that a lookup cell keeps a key, not a code.
    if (m_editor->isVisible())
        CommitEdit();
}

void TqxGrid::SetEditText(int col, int row, const QString& text)
{
    SetCells(col, row, text);
    // A handler that edits cells itself does not hear of its own edits again.
    if (m_events.OnSetEditText && !m_tellingOwner) {
        const QScopedValueRollback telling(m_tellingOwner, true);
        m_events.OnSetEditText(*this, col, row, text);
    }
    SetDefaultValue(col, row, text);
    Recalculate();
}

void TqxGrid::SetDefaultValue(int, int row, const QString&)
{
    if (Cells(1, row).isEmpty())
        return;
    for (int col = 0; col < ColCount(); ++col) {
        const QString& value = m_columns[col]->DefaultValue();
        if (!value.isEmpty() && Cells(col, row).isEmpty())
            SetCells(col, row, value);
    }
}

void TqxGrid::Recalculate()
{
    const int lastRow = LastDataRow();
    // Rows below the first empty one are left alone when column 1 shows a field, since no record stands there.
    const bool stopAtEmpty = ColCount() > 1 && !m_columns[1]->FieldName().isEmpty();
    std::vector<Money> values;
    for (int col = 0; col < ColCount();) {
        const TqxColumn& column = *m_columns[col];
        const int group = column.IsMutiCurrency() && MutiCurrencyStart(col) == col ? ledger::kDigits : 1;
        if (!column.Formula().trimmed().isEmpty()) {
            const ColumnFormula& formula = m_formulas->For(col, column.Formula(), ColCount());
            const int decimals = column.IsInteger() ? 0 : 2;
            for (int row = 1; row <= lastRow; ++row) {
                if (stopAtEmpty && Cells(1, row).isEmpty())
                    break;
                values.clear();
                for (const int operand : formula.operandColumns)
                    values.push_back(MutiCurrencyStart(operand) >= 0 ? MutiCurrencyToFloat(operand, row)
                                                                     : NumberIn(Cells(operand, row)));
                const Money result = formula.evaluator ? formula.evaluator->CalcAmount(values, decimals) : Money();
                if (group > 1) {
                    const LedgerCells digits = ledger::Spread(result);
                    for (int offset = 0; offset < ledger::kDigits; ++offset)
                        m_cells.Set(col + offset, row, digits[offset]);
                } else {
                    m_cells.Set(col, row, result.Fixed(decimals));
                }
            }
            m_model->CellsChanged(col, col + group - 1, 1, lastRow);
            // The cells were written past SetCells: the edit box standing on one shows what it holds now.
            if (m_editCol >= col && m_editCol < col + group && m_editRow >= 1 && m_editRow <= lastRow)
                m_editor->setText(EditBoxText(m_editCol, m_editRow));
        }
        if (column.SumOn() && m_showSum && RowCount() >= 4) {
            const int totalsRow = RowCount() - 1;
            if (group > 1) {
                Money total;
                for (int row = 1; row <= lastRow; ++row)
                    total += MutiCurrencyToFloat(col, row);
                const LedgerCells digits = ledger::Spread(total);
                for (int offset = 0; offset < ledger::kDigits; ++offset)
                    m_cells.Set(col + offset, totalsRow, digits[offset]);
            } else if (column.IsInteger()) {
                Money total;
                for (int row = 1; row <= lastRow; ++row)
                    total += NumberIn(Cells(col, row)).Rounded(0);
                m_cells.Set(col, totalsRow, total.Fixed(0));
            } else if (column.IsCurrency()) {
                Money total;
                for (int row = 1; row <= lastRow; ++row)
                    total += NumberIn(Cells(col, row));
                m_cells.Set(col, totalsRow, total.Fixed(2).rightJustified(14));
            }
        }
        col += group;
    }
    m_totals->update();
}

void TqxGrid::DeletedRow(int row)
{
    if (!IsDataRow(row))
        return;
    m_deletedCells = m_cells.RowTexts(row);
    const QString key = Cells(1, row);
    const int minimum = m_showSum ? 4 : 2;
    HideEdit();
    if (RowCount() <= minimum) {
        m_cells.Clear(1, ColCount() - 1, row, row);
        m_model->CellsChanged(1, ColCount() - 1, row, row);
    } else {
        m_model->BeginRemoveRows(row - 1, row - 1);
        m_cells.RemoveRow(row);
        m_model->EndRemoveRows();
    }
    m_row = std::clamp(m_row, 1, std::max(LastDataRow(), 1));
    SyncCurrentIndex();
    m_rowHeader->viewport()->update();
    RefreshSum();
    WriteRowCount(m_row);
    HideEdit();

    // Without a handler of its own the window leaves the records of the row to the grid. An empty key stands for no
    // record: it must not take the records that have none with it.
    if (!m_events.OnDeleteClick && m_dataSet && m_dataSet->IsOpen() && !key.isEmpty() && ColCount() > 1 &&
        !m_columns[1]->FieldName().isEmpty()) {
        // The data set is shared: its own filter and current row come back, however the deletion ends.
        const ScopedFilter rowRecords(*m_dataSet, m_columns[1]->FieldName() + "=" + QuotedStr(key));
        m_dataSet->DeleteAll();
    }
}

} // namespace pellora
