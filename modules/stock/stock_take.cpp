// The stock-take: what was counted in one warehouse against its book stock. A count may start from the book stock,
// so that the user types only what differs.
#include "modules/stock/stock_bills.h"
#include "modules/stock/stock_bills_parts.h"

#include "controls/editors/inplace_edit.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace pellora::stock {

using namespace bills;

namespace {

/// The book stock of a warehouse as lines of the count: counted and book quantity both the stock.
const QString kBookStock = QStringLiteral(
    " Select A.productID,B.styleID,B.colorID,B.sizeID,B.unitID,C.groupID,A.qty as qtyAccount,  A.qty as qtyAct,"
    "0 as difference,null as remark From TstInventory A, TbsProducts B, TbsStyles C "
    " Where A.productID=B.productID And B.styleID=C.styleID And A.warehouseID=%warehouseID% And A.aspID=%aspID%"
    " Order By B.styleID,B.colorID,B.sizeID");

bool WantsBookStock(QWidget& window)
{
    QMessageBox box(QMessageBox::Information, window.windowTitle(), "是否需要导入当前的库存数据？",
                    QMessageBox::Yes | QMessageBox::No, &window);
    box.button(QMessageBox::Yes)->setText("是(&Y)");
    box.button(QMessageBox::No)->setText("否(&N)");
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

void TfrmTstInventoryAdjust::Init()
{
    TfrmBill::Init();
    Describe({.tableName = "TstInventoryAdjust",
              .keyField = "iaID",
              .codeField = "iaNo",
              .dateField = "dateAdjusted",
              .orgField = "orgID",
              .wareHouseField = "warehouseID",
              .fields = HeaderFields({Warehouse("warehouseID"), Organisation()}),
              .columns = {{"dateAdjusted", 80}, {"warehouseID", 120}, {"remark", 200}}});
    ListColumns(*this, {"warehouseID"});
    SetDetailTableName("TstInventoryAdjustDetails");
    SetBillCode("IT");
    SetQtyField("qtyAct");
    // A product counted as none is a count too, of 0: what its stock becomes. A line typed by hand has no book
    // quantity until the server books the count, which fills it in.
    SetKeepZeroLines(true);
    SetNullableDetailFields({"qtyAccount"});

    TqxGrid& grid = *Grid();
    LineHead(grid, false);
    const auto quantity = [&](const QString& field, bool readOnly) -> TqxColumn& {
        TqxColumn& column = *grid.AddColumn();
        column.SetFieldName(field);
        column.SetColumnType(ctQty);
        column.SetWidth(100);
        column.SetSumOn(true);
        column.SetReadOnly(readOnly);
        column.SetData(AData());
        return column;
    };
    // Goods counted as none are a count too: a zero is what the stock becomes.
    quantity("qtyAct", false).SetAllowNull(false);
    quantity("qtyAccount", true);
    TqxColumn& difference = *grid.AddColumn();
    difference.SetFieldName("difference");
    difference.SetIsInteger(true);
    difference.SetFormula("[C3]-[C4]");
    difference.SetSumOn(true);
    difference.SetWidth(100);
    difference.SetData(AData());
    Remark(grid, 150);
}

void TfrmTstInventoryAdjust::InsertSystemField(DataSet& dataSet, const QString& keyField)
{
    TfrmBill::InsertSystemField(dataSet, keyField);
    UserDefaults(*this, dataSet, "warehouseID");
}

void TfrmTstInventoryAdjust::Insert()
{
    TfrmBill::Insert();
    if (Cache() != nullptr && !Cache()->WareHouseID().isEmpty())
        FillInventory(Cache()->WareHouseID());
}

void TfrmTstInventoryAdjust::AfterSetData(QObject& sender)
{
    TfrmBill::AfterSetData(sender);
    auto* editor = qobject_cast<TqxInplaceEdit*>(&sender);
    if (editor == nullptr)
        return;
    auto* warehouse = findChild<QLineEdit*>("edtwarehouseID");
    const QString field = FieldOf(*editor, Grid());
    if (field == u"warehouseID" && editor->ParentGrid() == nullptr) {
        if (warehouse != nullptr && !KeyHint(*warehouse).trimmed().isEmpty())
            FillInventory(KeyHint(*warehouse).trimmed());
    } else if (field == u"styleID" && (warehouse == nullptr || warehouse->text().trimmed().isEmpty())) {
        // The style's book quantity is that of a warehouse: without one the line would count nothing.
        ShowHintMessage("请先选择一个仓库！");
        TqxGrid& grid = *Grid();
        const int row = grid.Row();
        if (grid.EditBox() != nullptr && grid.EditCol() == 1 && grid.EditRow() == row)
            grid.EditBox()->clear();
        grid.SetCells(1, row, {});
    }
}

void TfrmTstInventoryAdjust::FillInventory(const QString& wareHouseID)
{
    if (Cache() == nullptr)
        return;
    const QString statement =
        ComposeSql(kBookStock, {{"warehouseID", Value(wareHouseID)}, {"aspID", Value(Cache()->AspID())}});
    if (!WantsBookStock(*this))
        return;
    FillGridByStyle(statement);
}

} // namespace pellora::stock
