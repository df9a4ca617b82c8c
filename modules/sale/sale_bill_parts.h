#pragma once

// What the files of the sale bills share: the lookups of their fields, the placing of the header's fields and the
// columns they add after the amount.

#include "runtime/forms/basic.h"

#include <vector>

namespace pellora {
class TfrmBill;
class TqxColumn;
class TqxGrid;
} // namespace pellora

namespace pellora::sale {

inline const QString kCustomerLookup = QStringLiteral("TslCustomers:customerID:customerNo:customerNameBrief");
inline const QString kOrganizationLookup = QStringLiteral("TbsOrganizations:orgID:orgNo:orgName");
inline const QString kWarehouseLookup = QStringLiteral("TstWarehouses:warehouseID:warehouseNo:warehouseName");
inline const QString kMethodLookup = QStringLiteral("TbsSettleMethods:methodID:methodNo:methodName");
inline const QString kAccountLookup = QStringLiteral("TbsBankAccounts:accountID:accountNo:bank");
inline const QString kStatusLookup = QStringLiteral("TscStatus:status:status:statusName");
inline const QString kEmployeeLookup = QStringLiteral("TbsEmployees:empID:empNo:empName");
// The list's columns name their fields as the stored rows do.
inline const QString kListWarehouseLookup = QStringLiteral("TstWarehouses:wareHouseID:wareHouseNO:wareHouseName");
inline const QString kListMethodLookup = QStringLiteral("TbsSettleMethods:methodID:methodNO:methodName");

/// The header's places: nine in three columns and three rows, the rest in the footer below the lines.
inline constexpr int kHeaderCells = 9;
QRect HeaderCell(int place);
/// The fields in their places, in the order given.
std::vector<FieldSpec> Placed(std::vector<FieldSpec> fields);
/// The field with its place in the tab order.
FieldSpec Ordered(FieldSpec field, int order);
/// Makes a key column of the list show the record it names, at the width.
void ShowListLookup(TqxGrid& list, const QString& field, int width, const QString& lookup);
/// The list of the bills that move goods, a delivery's or a return's: the number, then the customer, the organisation,
/// the warehouse and the settlement method, each by name.
void ShowGoodsBillList(TqxGrid& list);

/// A quantity column of the colour-by-size editor, totalled.
void QuantityColumn(TqxColumn& column, const QString& field, TfrmBill& bill);
/// A text column added to the detail grid.
void TextColumn(TqxGrid& grid, const QString& field, int width, bool readOnly = false);
/// The hidden key of a line's source bill and its number, shown read-only.
void SourceColumns(TqxGrid& grid, const QString& key, const QString& number);

} // namespace pellora::sale
