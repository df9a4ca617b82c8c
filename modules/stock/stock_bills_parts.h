#pragma once

// What the stock bills' windows share: the placing of their header fields, the header defaults of a new bill and the
// look of their columns.

#include "runtime/forms/basic.h"

#include <vector>

namespace pellora {
class DataSet;
class TfrmBill;
class TqxColumn;
class TqxGrid;
class TqxInplaceEdit;
} // namespace pellora

namespace pellora::stock::bills {

inline const QString kWarehouseLookup = QStringLiteral("TstWarehouses:warehouseID:warehouseNo:warehouseName");

/// A required lookup of a warehouse field.
FieldSpec Warehouse(const QString& fieldName);
/// The organisation, which a new bill takes from the user and which is not changed.
FieldSpec Organisation();

/// The header of a stock bill: the fields of its head row, placed left to right, then the remark below them and the
/// common tail, which the window moves into the band below the lines.
std::vector<FieldSpec> HeaderFields(std::vector<FieldSpec> head);

/// Writes the user's warehouse into the bill's warehouse field, and the user's organisation and employee.
void UserDefaults(const TfrmBill& window, DataSet& dataSet, const QString& wareHouseField);

/// The list's columns after the number and the date: the warehouse lookups and any others, then the remark.
void ListColumns(TfrmBill& window, const QStringList& warehouseFields);

/// Column 1 of the lines and the unit after it: a lookup of styles, or of products for a bill entered by product.
void LineHead(TqxGrid& grid, bool byProduct);
/// A required money column.
TqxColumn& Price(TqxGrid& grid, const QString& fieldName, int width, bool required);
TqxColumn& Remark(TqxGrid& grid, int width);

/// Shows why the action is refused, and ends it.
[[noreturn]] void Refuse(const QString& message);

/// The field of the control that a pop-up editor has written: "warehouseID" for a header field's editor, the current
/// column's field for the detail grid. Empty for any other.
QString FieldOf(const TqxInplaceEdit& editor, const TqxGrid* details);

} // namespace pellora::stock::bills
