#pragma once

// What the money windows share: the lookups of their fields, the placing of a bill's header and the look of the
// columns of their lists and lines.

#include "runtime/forms/basic.h"

#include <vector>

class QLineEdit;

namespace pellora {
class TfrmBill;
class TqxColumn;
class TqxGrid;
} // namespace pellora

namespace pellora::account {

/// The user's organisation and those below it.
inline const QString kOrganizationLookup = QStringLiteral("TbsOrganizations:orgID:orgNo:orgName:4");
inline const QString kMethodLookup = QStringLiteral("TbsSettleMethods:methodID:methodNo:methodName");
inline const QString kAccountLookup = QStringLiteral("TbsBankAccounts:accountID:accountNo:bank");
inline const QString kEmployeeLookup = QStringLiteral("TbsEmployees:empID:empNo:empName");
inline const QString kStatusLookup = QStringLiteral("TscStatus:status:status:statusName");
/// How a list shows an account: by its number, found by the bank's name.
inline const QString kListAccountLookup = QStringLiteral("TbsBankAccounts:accountID:bank:accountNo");

/// The field, `tab` its place in the tab order counted from 1.
FieldSpec Tabbed(FieldSpec field, int tab);
/// The header of a bill: `head` in three columns of three rows below the number and the date, `footer` in the band
/// below the lines, each in the order given.
std::vector<FieldSpec> BillHeader(std::vector<FieldSpec> head, std::vector<FieldSpec> footer);

/// Makes a key column of the list show the record it names, at the width.
void ListLookup(TqxGrid& list, const QString& field, int width, const QString& lookup);
/// An amount of money, two decimals, at the width.
TqxColumn& MoneyColumn(TqxGrid& grid, const QString& field, int width, bool summed);
TqxColumn& TextColumn(TqxGrid& grid, const QString& field, int width);
/// A column of keys that shows the record it names: `lookup` is "table:key field:code field:name field".
TqxColumn& LookupColumn(TqxGrid& grid, const QString& field, int width, const QString& lookup);

/// The header's editor of a field; null when the window has none.
QLineEdit* FieldEdit(const QWidget& window, const QString& field);
/// Marks a header field required (red) or ordinary, as the check of required fields before a save reads it.
void MarkRequired(QWidget& window, const QString& field, bool required);

/// The money bills offer no settings of their lines: the grid keeps the columns that the bill gives it.
void HideSettings(TfrmBill& bill);

} // namespace pellora::account
