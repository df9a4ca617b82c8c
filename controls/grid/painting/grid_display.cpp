// TqxGrid: what a cell shows, the colours it is painted in, ledger amounts, sorting by a title and column scrolling.

#include "controls/grid/cells/formula_cache.h"
#include "controls/grid/grid.h"
#include "controls/grid/ledger/ledger_digits.h"
#include "controls/grid/painting/cell_painter.h"
#include "controls/grid/painting/row_header.h"
#include "controls/grid/titles/title_header.h"
#include "controls/library/texts.h"
#include "platform/data/data_set.h"
#include "platform/error.h"

#include <QtDebug>

namespace pellora {
namespace {

// TitleSort puts one of these in front of the sorted column's title and strips it before the next
// sort, so each must stay a single QChar.
const QChar kAscending = u'▲';
const QChar kDescending = u'▼';

} // namespace

// The order of the checks decides what wins: title, overlong ledger amount, totals row, the blank
// row above it, and only then the column's own kind. Moving the row number check up, for example,
// would number the totals row. The stored cell is never changed; only its shown form is built
// here.
QString TqxGrid::CellText(int col, int row) const
{
    const TqxColumn* column = GetColumns(col);
    if (!column || row < 0 || row >= RowCount())
        return {};
    if (row == 0)
        return column->Title();
    const QString& cell = Cells(col, row);
    const bool ledgerDigit = column->IsMutiCurrency();
    // The first cell of an overlong amount holds "#" and the whole figure, so it is cut to the
    // sign here; otherwise the figure would be squeezed into a digit's width.
    if (ledgerDigit && cell.startsWith(ledger::kNoRoom))
        return QString(ledger::kNoRoom);
    if (m_showSum && row == SumRow()) {
        if (col == 0)
            return QStringLiteral("合计");
        if ((column->IsInteger() || column->IsCurrency()) && !ledgerDigit)
            return AddThousandSeperator(cell);
        return cell;
    }
    // The row just above the totals shows nothing, whatever its cells hold.
    if (m_showSum && row == SumRow() - 1)
        return {};
    if (column->RowNo())
        return QString::number(row);
    if (!column->DisplayFieldName().isEmpty()) {
        const DataSet* rows = column->LookUpDataSet();
        // An empty key or a closed table is an ordinary state, so it gives a blank without a
        // look-up or a warning.
        if (cell.isEmpty() || !rows || !rows->IsOpen())
            return {};
        try {
            // One look-up in the key field's hash index, however long the table.
            return rows->Lookup(column->LookUpKeyField(), cell, column->DisplayFieldName()).Text().trimmed();
        } catch (const Error& error) {
            // Painting calls this method, so a failed look-up leaves the cell blank instead of
            // letting the error out.
            qWarning() << "A lookup column shows nothing:" << error.Message();
            return {};
        }
    }
    if (column->IsPercent())
        return cell.isEmpty() ? cell : cell + u'%';
    if (column->IsInteger())
        return AddThousandSeperator(cell);
    if (column->IsCurrency()) {
        if (cell.trimmed().isEmpty())
            return {};
        const std::optional<Money> amount = Money::Parse(cell);
        // Text that does not parse as money is shown as it stands, so a wrong entry stays visible.
        // A cell of 1234.5 is fixed at two decimals, 1234.50, before the separators go in.
        return amount ? AddThousandSeperator(amount->Fixed(2)) : cell.trimmed();
    }
    // The cell holds a position in the comma-separated list, counted from 0: with the list
    // "Open,Closed" a cell of 1 shows "Closed". Text that is no number, or a position outside the
    // list, shows nothing.
    if (!column->ValueList().isEmpty()) {
        bool isIndex = false;
        const int index = cell.toInt(&isIndex);
        const QStringList items = column->ValueList().split(u',');
        return isIndex && index >= 0 && index < items.size() ? items[index].trimmed() : QString();
    }
    return cell.trimmed();
}

// Gives the colour of the line at the right of a cell. Within a ledger group it depends on the
// offset from the group's first column: offset 0 is hundreds of millions, so 2 is millions, 5 is
// thousands and 8 is units. The last cell gets the ordinary line, which closes the group.
QColor TqxGrid::GetPenColor(int col, int row) const
{
    if (row == 0)
        return grid_colors::kTitleLine;
    const int start = MutiCurrencyStart(col);
    if (start < 0)
        return grid_colors::kLine;
    switch (col - start) {
    case ledger::kUnitsOffset:
        return grid_colors::kLedgerUnits;
    case 2:
    case 5:
        return grid_colors::kLedgerThousands;
    case ledger::kDigits - 1:
        return grid_colors::kLine;
    default:
        return grid_colors::kLedgerDigit;
    }
}

// The totals row and the blank row above it are tested before the current row, so neither takes
// the current row's colour. Without gsColorRow every row but the title is plain, the current one
// included.
QColor TqxGrid::GetBrushColor(int row) const
{
    if (row == 0)
        return grid_colors::kTitleBackground;
    if (!m_gridStyle.Contains(gsColorRow))
        return grid_colors::kOddRow;
    if (m_showSum && row == SumRow())
        return grid_colors::kTotalsRow;
    if (m_showSum && row == SumRow() - 1)
        return grid_colors::kOddRow;
    if (row == m_row)
        return grid_colors::kCurrentRow;
    return row % 2 == 1 ? grid_colors::kOddRow : grid_colors::kEvenRow;
}

// Ledger amounts

int TqxGrid::MutiCurrencyStart(int col) const
{
    // Gives the first column of the ledger group that holds a column, or -1 when there is none.
    // Callers use the result to address all eleven cells, so a group that would run past the last
    // column is refused: one starting at column 5 covers 5 to 15 and needs a ColCount of at least
    // 16.
    const TqxColumn* column = GetColumns(col);
    if (!column || !column->IsMutiCurrency())
        return -1;
    const int start = column->Col();
    return start >= 0 && start <= col && col < start + ledger::kDigits && start + ledger::kDigits <= ColCount() ? start
                                                                                                                : -1;
}

// Takes any column of the group and does nothing outside one.
void TqxGrid::FillMutiCurrency(int col, int row, Money amount)
{
    const int start = MutiCurrencyStart(col);
    if (start < 0)
        return;
    const LedgerCells digits = ledger::Spread(amount);
    // All eleven digits go into the store first. When SetCells then writes the first and last
    // again, anything that reads the group finds the whole new amount and not a mix of old and new
    // digits.
    for (int offset = 0; offset < ledger::kDigits; ++offset)
        m_cells.Set(start + offset, row, digits[offset]);
    SetCells(start, row, digits[0]);
    SetCells(start + ledger::kDigits - 1, row, digits[ledger::kDigits - 1]);
}

// Any column of the group will do; outside a group the result is a default Money. Text in a cell
// that is neither a digit, a blank nor "-" makes ledger::Amount throw, and the error passes to the
// caller.
Money TqxGrid::MutiCurrencyToFloat(int col, int row) const
{
    const int start = MutiCurrencyStart(col);
    if (start < 0)
        return {};
    LedgerCells digits;
    for (int offset = 0; offset < ledger::kDigits; ++offset)
        digits[offset] = Cells(start + offset, row);
    return ledger::Amount(digits);
}

QString TqxGrid::MutiCurrencyToString(int col, int row) const
{
    return ledger::CapitalNumerals(MutiCurrencyToFloat(col, row));
}

// Sorting by a title

void TqxGrid::TitleSort(int col)
{
    if (!m_gridStyle.Contains(gsTitleSort) || col < 1 || col >= ColCount())
        return;
    // A ledger amount sorts as one column, by the field of its group's first column, which also
    // carries the mark.
    if (const int start = MutiCurrencyStart(col); start >= 0)
        col = start;
    // The old mark may stand on any column, so all titles are cleared, including the one about to
    // be marked; otherwise marks would pile up in front of it.
    for (const auto& column : m_columns) {
        QString title = column->Title();
        if (title.startsWith(kAscending) || title.startsWith(kDescending))
            column->SetTitle(title.sliced(1));
    }
    TqxColumn& column = *m_columns[col];
    if (m_dataSet && m_dataSet->IsOpen() && !column.FieldName().isEmpty()) {
        try {
            const QList<SortKey>& order = m_dataSet->Order();
            // The new direction is the opposite of the present first sort key's, whichever column
            // that key names; with no order set it is ascending. It has to be read before SetOrder
            // replaces the order.
            const bool descending = !order.isEmpty() && !order.front().descending;
            m_dataSet->SetOrder({{column.FieldName(), descending}});
            // The mark is set only once SetOrder has succeeded, so a refused sort shows none.
            column.SetTitle((descending ? kDescending : kAscending) + column.Title());
            RefreshData();
            RefreshSum();
        } catch (const Error& error) {
            // A column that cannot be sorted by keeps the rows as they are.
            qWarning() << "The grid was not sorted:" << error.Message();
        }
    }
    RepaintAll();
}

// Column scrolling

void TqxGrid::ScrollGrid(bool toLeft)
{
    // The handler runs before anything moves, so it still sees the old LeftCol.
    if (m_events.OnScrollGrid)
        m_events.OnScrollGrid(*this, toLeft);
    const auto lastInView = [this] { return LeftCol() + std::max(VisibleColCount(), 1) - 1; };
    const auto inGroup = [this](int col) { return MutiCurrencyStart(col) >= 0; };
    const int left = LeftCol();
    if (toLeft) {
        // A ledger group just left of the view comes in as a whole. At least 12 is needed so that
        // the step of eleven ends at column 1 or later: from 12 it lands on 1.
        if (left >= 12 && inGroup(left - 1)) {
            SetLeftCol(left - ledger::kDigits);
        } else if (left >= 2) {
            SetLeftCol(left - 1);
            // Scrolling goes on until the first column past the right edge lies outside a ledger
            // group, so that no group is left cut off there.
            while (LeftCol() >= 2 && lastInView() < ColCount() - 1 && inGroup(lastInView() + 1)) {
                const int before = LeftCol();
                SetLeftCol(before - 1);
                // SetLeftCol may leave the column where it is; without this check the loop would
                // then never end.
                if (LeftCol() == before)
                    break;
            }
        }
    } else {
        // With a ledger group at the left edge the view skips eleven columns, from the group's
        // first column to the one after its last.
        if (left < ColCount() - ledger::kDigits && inGroup(left)) {
            SetLeftCol(left + ledger::kDigits);
        } else if (left < ColCount() - VisibleColCount()) {
            SetLeftCol(left + 1);
            while (lastInView() < ColCount() - 1 && inGroup(lastInView() + 1) && LeftCol() < ColCount() - 1) {
                const int before = LeftCol();
                SetLeftCol(before + 1);
                if (LeftCol() == before)
                    break;
            }
        }
    }
    RepaintAll();
}

void TqxGrid::InvalidateFormula(int col)
{
    m_formulas->Forget(col);
}

} // namespace pellora
