/*
 * Describes the warehouses and the stock-in and stock-out types as data and serves them all with
 * one window class. StockTables() pairs each class name with the function that describes its
 * table; the registrations object registers a factory for each entry when constructed and removes
 * the names when destroyed. A window made by such a factory asks for its description only in
 * Init().
 */
#include "modules/stock/stock_tables.h"

#include "controls/grid/grid.h"
#include "runtime/forms/class_registry.h"

namespace pellora::stock {
namespace {

/// A field across both columns of fields, on the row of fields after `row`.
FieldSpec Wide(const QString& fieldName, int row, int order)
{
    constexpr int kTop = 140;
    constexpr int kRowHeight = 30;
    // Row 4 lies at 140 + 4 * 30 = 260, row 5 at 290.
    return {.fieldName = fieldName, .order = order, .bounds = QRect(110, kTop + row * kRowHeight, 485, 16)};
}

/// A type of stock movement: its number is the next one, given on insert; its name says what moves.
DocumentSpec MovementTypes(const QString& table, const QString& prefix)
{
    // The prefix makes the field names: si gives siTypeID, siTypeNo and siTypeName.
    return {.tableName = table,
            .keyField = prefix + "TypeID",
            .codeField = prefix + "TypeNo",
            .fields = {Whole(prefix + "TypeNo", FieldMark::ReadOnly), Required(prefix + "TypeName"), Text("remark"),
                       ReadOnly("creator"), ReadOnly("dateCreated"), ReadOnly("status")},
            .columns = {{prefix + "TypeName", 150}}};
}

} // namespace

DocumentSpec Warehouses()
{
    return {.tableName = "TstWarehouses",
            .keyField = "warehouseID",
            .codeField = "warehouseNo",
            .fields = {Required("warehouseNo"), Required("warehouseName"), Text("head"), Whole("tel"),
                       Wide("address", 4, 4), Wide("remark", 5, 5)},
            .columns = {{"warehouseName", 120}, {"head", 80}, {"tel", 100}, {"address", 120}}};
}

DocumentSpec StockInTypes()
{
    return MovementTypes("TstStockInTypes", "si");
}

DocumentSpec StockOutTypes()
{
    return MovementTypes("TstStockOutTypes", "so");
}

const std::vector<StockTableSpec>& StockTables()
{
    static const std::vector<StockTableSpec> tables = {
        {"TfrmTstWarehouses", Warehouses, 80},
        {"TfrmTstStockInTypes", StockInTypes, 120},
        {"TfrmTstStockOutTypes", StockOutTypes, 120},
    };
    return tables;
}

TfrmStockTable::TfrmStockTable(const StockTableSpec& table, QWidget* owner) : TfrmDocument(owner), m_table(table) {}

void TfrmStockTable::Init()
{
    TfrmDocument::Init();
    Describe(m_table.describe());
    // The width is set after Describe(), which sets up the list's columns.
    MasterGrid()->Columns(1)->SetWidth(m_table.codeWidth);
}

StockTableRegistrations::StockTableRegistrations()
{
    // The factories keep references to the entries, which stay valid because StockTables() returns
    // a static vector that is never changed.
    for (const StockTableSpec& table : StockTables())
        RegisterClass(table.className, TfrmStockTable::staticMetaObject,
                      [&table](QWidget* owner) -> QObject* { return new TfrmStockTable(table, owner); });
}

StockTableRegistrations::~StockTableRegistrations()
{
    for (const StockTableSpec& table : StockTables())
        UnRegisterClass(table.className);
}

} // namespace pellora::stock
