/*
 * Keeps one column's settings and hands the grid those that it must act on, such as widths, title
 * levels and formulas. Several setters also change a second setting: a field name resets the
 * lookup key, a lookup table sets the type, and a formula makes the column read-only. The order of
 * calls therefore matters, above all in CopyTo, which goes through these same setters.
 */
#include "controls/grid/column.h"

#include "controls/grid/cells/formula_cache.h"
#include "controls/grid/grid.h"
#include "controls/grid/ledger/ledger_digits.h"
#include "controls/grid/titles/title_header.h"

namespace pellora {

TqxColumn::TqxColumn(TqxGrid* grid, int col) : m_grid(grid), m_col(col) {}

void TqxColumn::SetFieldName(const QString& name)
{
    m_fieldName = name;
    // A lookup key that differs from the field has to be set after the field name, or it is
    // overwritten here.
    m_lookUpKeyField = name;
}

void TqxColumn::SetTitle(const QString& title)
{
    m_title = title;
    if (!m_grid)
        return;
    // Bars separate the levels of a title: "Amount|Debit" has one bar and asks for two levels.
    if (m_grid->UseMutiTitle())
        m_grid->RaiseTitleLevels(static_cast<int>(title.count(u'|')) + 1);
    m_grid->RepaintAll();
}

// The width is kept by the grid, under m_col, so a column without a grid has width 0 and SetWidth
// leaves no trace.
int TqxColumn::Width() const
{
    return m_grid ? m_grid->ColWidths(m_col) : 0;
}

void TqxColumn::SetWidth(int width)
{
    if (m_grid)
        m_grid->SetColWidths(m_col, width);
}

QRect TqxColumn::GetTitleRect() const
{
    if (!m_grid || m_col < 1)
        return {};
    const QRect inHeader = m_grid->m_titleHeader->TitleRect(m_col);
    // The header gives the rectangle in its own coordinates; callers get it in the grid's.
    return inHeader.translated(m_grid->m_titleHeader->mapTo(m_grid, QPoint(0, 0)));
}

void TqxColumn::SetColumnType(TColumnType type)
{
    m_columnType = type;
    // A later change to another type leaves the integer flag on.
    if (type == ctQty)
        SetIsInteger(true);
}

void TqxColumn::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (m_grid)
        m_grid->SetEditReadOnly(readOnly);
}

void TqxColumn::SetIsInteger(bool on)
{
    m_isInteger = on;
    if (on)
        m_alignment = Qt::AlignRight;
}

void TqxColumn::SetIsCurrency(bool on)
{
    m_isCurrency = on;
    if (on)
        m_alignment = Qt::AlignRight;
}

void TqxColumn::SetIsPercent(bool on)
{
    m_isPercent = on;
    if (on)
        m_alignment = Qt::AlignRight;
}

void TqxColumn::SetIsMutiCurrency(bool on)
{
    const bool was = m_isMutiCurrency;
    m_isMutiCurrency = on;
    // Only the change from off to on adds columns, so a repeated call does not widen the group
    // again. Turning the flag off leaves the added columns in place.
    if (!on || was || !m_grid)
        return;
    SetWidth(8);
    // The column objects move as columns are added, so the first is held by its index.
    TqxGrid* grid = m_grid;
    const int first = m_col;
    for (int digit = 1; digit < ledger::kDigits; ++digit)
        grid->GetColumns(first)->CopyTo(*grid->InsertColumn(first + digit));
    for (int digit = 0; digit < ledger::kDigits; ++digit)
        grid->SetColWidths(first + digit, 8);
}

void TqxColumn::SetFormula(const QString& formula)
{
    m_formula = formula;
    // Clearing the formula later does not make the column writable again; that takes
    // SetReadOnly(false).
    if (!formula.isEmpty())
        SetReadOnly(true);
    if (m_grid)
        m_grid->InvalidateFormula(m_col);
}

void TqxColumn::SetLookupTable(const QString& table)
{
    m_lookupTable = table;
    if (!table.isEmpty())
        SetColumnType(ctLookUp);
}

void TqxColumn::CopyTo(TqxColumn& target) const
{
    target.SetAlignment(m_alignment);
    target.SetAllowNull(m_allowNull);
    target.SetAllowZero(m_allowZero);
    target.SetCodeFieldName(m_codeFieldName);
    target.SetTitle(m_title);
    target.SetTitleFont(m_titleFont);
    target.SetTitleAlignment(m_titleAlignment);
    target.SetTitleColor(m_titleColor);
    target.SetFont(m_font);
    target.SetColor(m_color);
    target.SetColumnType(m_columnType);
    target.SetIsGuid(m_isGuid);
    target.SetIsPercent(m_isPercent);
    target.SetIsCurrency(m_isCurrency);
    target.SetIsInteger(m_isInteger);
    target.SetIsMutiTitle(m_isMutiTitle);
    target.SetInsertOnly(m_insertOnly);
    target.SetSumOn(m_sumOn);
    target.SetValueList(m_valueList);
    // The width goes in before SetCol, while the target still has its own number; afterwards it
    // would be set on the source's column.
    target.SetWidth(Width());
    target.SetCol(m_col);
    target.SetFieldName(m_fieldName);
    // The flag is written directly because its setter, on a target with a grid, would insert a
    // further group of digit columns for each copy.
    target.m_isMutiCurrency = m_isMutiCurrency;
    target.SetDisplayFieldName(m_displayFieldName);
    // This follows SetFieldName, which has just set the key to the field's own name.
    target.SetLookUpKeyField(m_lookUpKeyField);
    target.SetLookupTable(m_lookupTable);
    target.SetLookUpDataSet(m_lookUpDataSet);
    target.SetReadOnly(m_readOnly);
    target.SetData(m_data);
    target.SetFormula(m_formula);
    target.SetGrid(m_grid);
    target.SetCountOn(m_countOn);
    target.SetRowNo(m_rowNo);
    target.SetHint(m_hint);
    target.SetTag(m_tag);
    target.SetDefaultValue(m_defaultValue);
}

} // namespace pellora
