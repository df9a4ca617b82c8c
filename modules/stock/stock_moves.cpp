// The bills that move goods by style: other stock-in and stock-out, and the transfer between two warehouses with
// its rule that goods go somewhere else than where they come from.
#include "modules/stock/stock_bills.h"
#include "modules/stock/stock_bills_parts.h"

#include "controls/editors/inplace_edit.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "runtime/cache/cache.h"
#include "shell/main/main_window.h"

#include <QLineEdit>
#include <QToolButton>

#include <utility>

namespace pellora::stock {

using namespace bills;

void TfrmStockMove::Configure(const QString& table, const QString& key, const QString& number, const QString& date,
                              const QString& billCode, TBillOption direction, const QString& qtyField,
                              const QString& wareHouseField, std::vector<FieldSpec> headFields)
{
    std::vector<ListColumn> columns{{date, 80}};
    QStringList warehouses;
    // The other lookups of the head, the type of a stock-in or stock-out, show their record's name too.
    std::vector<std::pair<QString, QString>> lookedUp;
    for (const FieldSpec& field : headFields) {
        // The organisation is the user's own on every bill of the list.
        if (field.fieldName == u"orgID")
            continue;
        columns.push_back({field.fieldName, 120});
        if (field.hint == kWarehouseLookup)
            warehouses << field.fieldName;
        else if (field.tag == kTagLookUp)
            lookedUp.emplace_back(field.fieldName, field.hint);
    }
    columns.push_back({"remark", 100});
    Describe({.tableName = table,
              .keyField = key,
              .codeField = number,
              .dateField = date,
              .orgField = "orgID",
              .wareHouseField = wareHouseField,
              .fields = HeaderFields(std::move(headFields)),
              .columns = columns});
    ListColumns(*this, warehouses);
    for (const auto& [field, lookup] : lookedUp)
        ShowLookedUp(*MasterGrid(), field, lookup);
    SetDetailTableName(table + "Details");
    SetBillCode(billCode);
    TBillOptions options = Options();
    options.Add(boInventory);
    options.Add(direction);
    SetOptions(options);
    SetQtyField(qtyField);
    spbGo()->setVisible(true);

    TqxGrid& grid = *Grid();
    LineHead(grid, false);
    TqxColumn& quantity = *grid.AddColumn();
    quantity.SetFieldName(qtyField);
    quantity.SetColumnType(ctQty);
    quantity.SetWidth(80);
    quantity.SetSumOn(true);
    quantity.SetAllowNull(false);
    quantity.SetData(AData());
    Price(grid, "stockPrice", 80, true);
    TqxColumn& amount = *grid.AddColumn();
    amount.SetFieldName("amountStocked");
    amount.SetFormula("[C3]*[C4]");
    amount.SetSumOn(true);
    amount.SetIsMutiCurrency(true);
    Remark(grid, 200);
}

void TfrmStockMove::InsertSystemField(DataSet& dataSet, const QString& keyField)
{
    TfrmBill::InsertSystemField(dataSet, keyField);
    UserDefaults(*this, dataSet, WareHouseField());
}

void TfrmStockMove::OnSetDetailGridCell(TqxGrid& grid, int col, int row, const QString& value)
{
    FillPurchasePrice(grid, col, row, "stockPrice");
    TfrmBill::OnSetDetailGridCell(grid, col, row, value);
}

void TfrmStockMove::ShowSetting()
{
    TfrmBill::ShowSetting();
    // The stock of the goods by warehouse, which the user often wants beside the lines.
    if (auto* main = qobject_cast<TfrmMain*>(Data()))
        main->ShowBeside("J03");
}

void TfrmTstStockIn::Init()
{
    TfrmStockMove::Init();
    Configure("TstStockIn", "siID", "siNo", "dateIn", "II", boIn, "qtyIn", "warehouseID",
              {Warehouse("warehouseID"), Organisation(),
               Lookup("siTypeID", "TstStockInTypes:siTypeID:siTypeNo:siTypeName", FieldMark::Required)});
}

void TfrmTstStockOut::Init()
{
    TfrmStockMove::Init();
    Configure("TstStockOut", "soID", "soNo", "dateOut", "IO", boOut, "qtyOut", "warehouseID",
              {Warehouse("warehouseID"), Organisation(),
               Lookup("soTypeID", "TstStockOutTypes:soTypeID:soTypeNo:soTypeName", FieldMark::Required)});
}

void TfrmTstStockTransfer::Init()
{
    TfrmStockMove::Init();
    Configure("TstStockTransfer", "stID", "stNo", "dateTransfered", "IC", boOut, "qty", "warehouseIDout",
              {Warehouse("warehouseIDout"), Warehouse("warehouseIDin"), Organisation()});
}

void TfrmTstStockTransfer::FormShow()
{
    TfrmStockMove::FormShow();
    m_warehouses = Cache() != nullptr ? Cache()->DataSets("TstWarehouses") : nullptr;
    if (m_warehouses != nullptr)
        m_ownWarehouses = m_warehouses->FilterText();
}

void TfrmTstStockTransfer::BeforeGetData(const TFieldInfo& fieldInfo)
{
    TfrmStockMove::BeforeGetData(fieldInfo);
    if (m_warehouses == nullptr)
        return;
    // Goods may go to any warehouse of the chain, but leave only one of the user's own.
    if (fieldInfo.FieldName == u"warehouseIDin")
        m_warehouses->SetFilter({});
    else if (fieldInfo.FieldName == u"warehouseIDout")
        m_warehouses->SetFilter(m_ownWarehouses);
}

void TfrmTstStockTransfer::AfterSetData(QObject& sender)
{
    TfrmStockMove::AfterSetData(sender);
    auto* out = findChild<QLineEdit*>("edtwarehouseIDout");
    auto* in = findChild<QLineEdit*>("edtwarehouseIDin");
    if (out == nullptr || in == nullptr)
        return;
    const QString outKey = KeyHint(*out).trimmed();
    // Two warehouses not chosen yet are not the same warehouse.
    if (outKey.isEmpty() || outKey != KeyHint(*in).trimmed())
        return;
    ShowHintMessage("请选择其它仓库");
    in->clear();
    SetKeyHint(*in, {});
}

bool TfrmTstStockTransfer::FormClose()
{
    const bool closes = TfrmStockMove::FormClose();
    if (m_warehouses != nullptr)
        m_warehouses->SetFilter(m_ownWarehouses);
    return closes;
}

} // namespace pellora::stock
