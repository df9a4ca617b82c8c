// The cost-price adjustment: a new cost price per product in one warehouse, beside the one that the stock holds.
#include "modules/stock/stock_bills.h"
#include "modules/stock/stock_bills_parts.h"

#include "controls/editors/lookup_list.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QAction>
#include <QLineEdit>

namespace pellora::stock {

using namespace bills;

namespace {

const QString kPresentCost =
    QStringLiteral("select productID,unitID,stockPrice from TstInventory where warehouseID=%warehouseID%  and "
                   "productID=%productID%");

/// Empties a cell of the grid, and its edit box when the user is in it.
void EmptyCell(TqxGrid& grid, int col, int row)
{
    if (grid.EditBox() != nullptr && grid.EditCol() == col && grid.EditRow() == row)
        grid.EditBox()->clear();
    grid.SetCells(col, row, {});
}

} // namespace

void TfrmTstCostAdjust::Init()
{
    TfrmBill::Init();
    Describe({.tableName = "TstCostAdjust",
              .keyField = "caID",
              .codeField = "caNo",
              .dateField = "dateAdjusted",
              .orgField = "orgID",
              .wareHouseField = "warehouseID",
              .fields = HeaderFields({Warehouse("warehouseID"), Organisation()}),
              .columns = {{"dateAdjusted", 80}, {"warehouseID", 120}, {"remark", 100}}});
    ListColumns(*this, {"warehouseID"});
    SetDetailTableName("TstCostAdjustDetails");
    SetBillCode("IP");
    // A line is one product, with a price of its own: there is nothing to spread over sizes, and no other layout
    // is offered.
    SetBillGridType(btNormal);
    for (const char* layout : {"N4", "B1", "C1"})
        if (auto* item = findChild<QAction*>(layout))
            item->setVisible(false);

    TqxGrid& grid = *Grid();
    LineHead(grid, true);
    Price(grid, "costPriceBefore", 100, false);
    Price(grid, "costPriceAfter", 100, true);
    TqxColumn& difference = Price(grid, "difference", 100, true);
    difference.SetFormula("[C3]-[C4]");
    difference.SetReadOnly(true);
    Remark(grid, 150);
}

void TfrmTstCostAdjust::InsertSystemField(DataSet& dataSet, const QString& keyField)
{
    TfrmBill::InsertSystemField(dataSet, keyField);
    UserDefaults(*this, dataSet, "warehouseID");
}

void TfrmTstCostAdjust::AfterSetData(QObject& sender)
{
    TfrmBill::AfterSetData(sender);
    auto* list = qobject_cast<TqxLookUpList*>(&sender);
    if (list == nullptr || FieldOf(*list, Grid()) != u"productID")
        return;
    TqxGrid& grid = *Grid();
    const int col = grid.Col();
    const int row = grid.Row();
    const QString product = list->KeyValue().trimmed();
    // Each product once: its lines stand above the one being typed, down to the first that names none.
    for (int above = 1; above < row; ++above) {
        const QString cell = grid.Cells(col, above).trimmed();
        if (cell.isEmpty())
            break;
        if (cell == product) {
            EmptyCell(grid, col, row);
            ShowHintMessage("单据中不允许重复输入同一款式");
            return;
        }
    }
    // The present cost price is the server's, of one warehouse: without them the pick does not take.
    const auto refuse = [&](const QString& reason) {
        EmptyCell(grid, col, row);
        Refuse(reason);
    };
    if (!OnLine())
        refuse("系统在离线状态，不能操作");
    auto* warehouse = findChild<QLineEdit*>("edtwarehouseID");
    const QString wareHouseID = warehouse != nullptr ? KeyHint(*warehouse).trimmed() : QString();
    if (wareHouseID.isEmpty())
        refuse("请先选择仓库资料");

    DataSet stock;
    if (!Cache()->GetData(
            stock, ComposeSql(kPresentCost, {{"warehouseID", Value(wareHouseID)}, {"productID", Value(product)}})) ||
        stock.IsEmpty())
        return;
    if (const int unitCol = grid.ColumnIndex("unitID"); unitCol > 0 && list->LookUpDataSet() != nullptr) {
        const Value unit = list->LookUpDataSet()->Unfiltered().Lookup("productID", product, "unitID");
        grid.SetCells(unitCol, row, unit.Text().trimmed());
    }
    if (const int before = grid.ColumnIndex("costPriceBefore"); before > 0)
        grid.SetCells(before, row, stock.At(0).Get("stockPrice").Text().trimmed());
}

} // namespace pellora::stock
