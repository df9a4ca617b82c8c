/*
 * Turns short descriptions into the fields and columns of the money windows. The header helpers
 * work on plain field specs before a window is described, while the list helpers change columns
 * that the description has already made, so they are called after it. The column helpers add to a
 * grid of lines and return the new column, so that a caller can go on setting it.
 */
#include "modules/account/account_parts.h"

#include "controls/grid/grid.h"
#include "runtime/forms/field_names.h"
#include "shell/bill/bill.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace pellora::account {

FieldSpec Tabbed(FieldSpec field, int tab)
{
    // The form's order counts from 0, so tab 1 becomes order 0.
    field.order = tab - 1;
    return field;
}

std::vector<FieldSpec> BillHeader(std::vector<FieldSpec> head, std::vector<FieldSpec> footer)
{
    // Below the bill's number and date; the footer's fields stand below the lines, in the band to which the bill
    // moves whatever lies between the lines' frame and its own.
    constexpr int kLefts[] = {95, 350, 605};
    constexpr int kTop = 132;
    constexpr int kRowHeight = 28;
    constexpr int kWidth = 160;
    constexpr int kFooterTop = 420;
    std::vector<FieldSpec> fields;
    int place = 0;
    for (FieldSpec& field : head) {
        // Places fill row by row, and the division drops its remainder before the multiplication.
        // The fifth field has place 4: 4 % 3 = 1 gives left 350, and 4 / 3 = 1 gives top 132 + 28
        // = 160.
        field.bounds = {kLefts[place % 3], kTop + place / 3 * kRowHeight, kWidth, 16};
        fields.push_back(std::move(field));
        ++place;
    }
    place = 0;
    for (FieldSpec& field : footer) {
        field.bounds = {kLefts[place % 3], kFooterTop, kWidth, 16};
        fields.push_back(std::move(field));
        ++place;
    }
    return fields;
}

void ListLookup(TqxGrid& list, const QString& field, int width, const QString& lookup)
{
    ShowLookedUp(list, field, lookup);
    // A list without the column is left as it is.
    if (TqxColumn* column = ListColumnOf(list, field))
        column->SetWidth(width);
}

TqxColumn& MoneyColumn(TqxGrid& grid, const QString& field, int width, bool summed)
{
    TqxColumn& column = *grid.AddColumn();
    column.SetFieldName(field);
    column.SetWidth(width);
    column.SetIsCurrency(true);
    column.SetSumOn(summed);
    return column;
}

TqxColumn& TextColumn(TqxGrid& grid, const QString& field, int width)
{
    TqxColumn& column = *grid.AddColumn();
    column.SetFieldName(field);
    column.SetWidth(width);
    return column;
}

TqxColumn& LookupColumn(TqxGrid& grid, const QString& field, int width, const QString& lookup)
{
    TqxColumn& column = *grid.AddColumn();
    // "TbsUnits:unitID:unitNo:unitName" gives table, key, code and name in turn. A part that is
    // absent reads as empty, and a fifth part, such as the "4" of kOrganizationLookup, is not used
    // here.
    const QStringList parts = lookup.split(u':');
    column.SetFieldName(field);
    column.SetWidth(width);
    column.SetLookupTable(parts.value(0));
    column.SetLookUpKeyField(parts.value(1));
    column.SetCodeFieldName(parts.value(2));
    column.SetDisplayFieldName(parts.value(3));
    return column;
}

QLineEdit* FieldEdit(const QWidget& window, const QString& field)
{
    return FindControl<QLineEdit*>(window, kEditPrefix + field);
}

void MarkRequired(QWidget& window, const QString& field, bool required)
{
    if (auto* label = FindControl<QLabel*>(window, kLabelPrefix + field))
        label->setProperty(kColor, FieldColor(required ? FieldMark::Required : FieldMark::Ordinary));
}

void HideSettings(TfrmBill& bill)
{
    bill.spbSetting()->hide();
}

} // namespace pellora::account
