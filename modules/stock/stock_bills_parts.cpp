/*
 * Builds the header fields, new-bill defaults and grid columns from which the stock bills' windows
 * are put together, and keeps no state between calls. A window passes its head fields through
 * HeaderFields() into its description, and only then calls ListColumns(), which adjusts the list's
 * existing columns. For the lines, LineHead() comes first and the further columns follow in
 * display order: formulas such as [C3]*[C4] count on quantity and price being columns 3 and 4.
 */
#include "modules/stock/stock_bills_parts.h"

#include "controls/editors/inplace_edit.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "runtime/cache/cache.h"
#include "shell/bill/bill.h"

namespace pellora::stock::bills {
namespace {

constexpr int kHeadTop = 135;
constexpr int kRowHeight = 28;
// Fields start 250 apart and are 150 wide, which leaves 100 between them for the next caption.
constexpr int kHeadLeft = 80;
constexpr int kHeadStep = 250;
constexpr int kHeadWidth = 150;
/// Below the top of the lines: the window moves whatever stands there into the band below them.
constexpr int kTailTop = 420;
constexpr int kTailLeft = 70;
constexpr int kTailStep = 150;
/// Wide enough for an employee's name beside the pop-up button, and leaving room for the next field's caption.
constexpr int kTailWidth = 96;

const QString kEmployeeLookup = QStringLiteral("TbsEmployees:empID:empNo:empName");

/// A value for a key field: none when the user has none, never an empty key.
Value KeyOrNull(const QString& key)
{
    return key.isEmpty() ? Value() : Value(key);
}

} // namespace

FieldSpec Warehouse(const QString& fieldName)
{
    return {.fieldName = fieldName, .tag = kTagLookUp, .hint = kWarehouseLookup, .mark = FieldMark::Required};
}

FieldSpec Organisation()
{
    // Read-only for the user; UserDefaults() writes it straight into the data set.
    return {.fieldName = "orgID",
            .tag = kTagLookUp,
            .hint = "TbsOrganizations:orgID:orgNo:orgName",
            .mark = FieldMark::ReadOnly};
}

std::vector<FieldSpec> HeaderFields(std::vector<FieldSpec> head)
{
    std::vector<FieldSpec> fields;
    int order = 0;
    // Three head fields start at 80, 330 and 580, with orders 0 to 2. The remark then takes order
    // 3 and is 2 * 250 + 150 = 650 wide, so it ends at 730, level with the third field.
    for (FieldSpec& field : head) {
        field.order = order;
        field.bounds = QRect(kHeadLeft + order * kHeadStep, kHeadTop, kHeadWidth, 16);
        fields.push_back(std::move(field));
        ++order;
    }
    fields.push_back({.fieldName = "remark",
                      .order = order++,
                      .bounds = QRect(kHeadLeft, kHeadTop + kRowHeight, 2 * kHeadStep + kHeadWidth, 16)});
    const FieldSpec tail[] = {
        {.fieldName = "dateCreated", .mark = FieldMark::ReadOnly},
        {.fieldName = "creator", .mark = FieldMark::ReadOnly},
        {.fieldName = "status",
         .tag = kTagLookUp,
         .hint = "TscStatus:status:status:statusName",
         .mark = FieldMark::ReadOnly},
        {.fieldName = "operator", .tag = kTagLookUp, .hint = kEmployeeLookup},
        {.fieldName = "checker", .tag = kTagLookUp, .hint = kEmployeeLookup, .mark = FieldMark::ReadOnly},
    };
    // Places count from 0 again while the order runs on: after three head fields and the remark,
    // the tail has orders 4 to 8 and starts at 70, 220, 370, 520 and 670.
    int place = 0;
    for (FieldSpec field : tail) {
        field.order = order++;
        field.bounds = QRect(kTailLeft + place++ * kTailStep, kTailTop, kTailWidth, 16);
        fields.push_back(std::move(field));
    }
    return fields;
}

void UserDefaults(const TfrmBill& window, DataSet& dataSet, const QString& wareHouseField)
{
    // Without a cache the data set is left as it was. A transfer passes warehouseIDout as its
    // warehouse field, so its in-warehouse gets no default.
    const TfrmCache* cache = window.Cache();
    if (cache == nullptr)
        return;
    dataSet.Set(wareHouseField, KeyOrNull(cache->WareHouseID()));
    dataSet.Set("orgID", KeyOrNull(cache->OrgID()));
    dataSet.Set("operator", KeyOrNull(cache->EmpID()));
}

void ListColumns(TfrmBill& window, const QStringList& warehouseFields)
{
    TqxGrid& list = *window.MasterGrid();
    list.Columns(1)->SetWidth(120);
    for (const QString& field : warehouseFields) {
        TqxColumn* column = ListColumnOf(list, field);
        if (column == nullptr)
            continue;
        column->SetLookupTable("TstWarehouses");
        column->SetLookUpKeyField("warehouseID");
        column->SetCodeFieldName("warehouseNo");
        column->SetDisplayFieldName("warehouseName");
        column->SetWidth(120);
    }
}

void LineHead(TqxGrid& grid, bool byProduct)
{
    // Column 1 has to exist already and is only set up here; the unit is added behind it. The
    // number is the display field and the name the code field, the reverse of the unit column.
    TqxColumn& first = *grid.Columns(1);
    if (byProduct) {
        first.SetFieldName("productID");
        first.SetLookupTable("TbsProducts");
        first.SetDisplayFieldName("productNo");
        first.SetCodeFieldName("productName");
    } else {
        first.SetFieldName("styleID");
        first.SetLookupTable("TbsStyles");
        first.SetDisplayFieldName("styleNo");
        first.SetCodeFieldName("styleName");
    }
    first.SetWidth(150);
    first.SetAllowNull(false);
    TqxColumn& unit = *grid.AddColumn();
    unit.SetFieldName("unitID");
    unit.SetLookupTable("TbsUnits");
    unit.SetCodeFieldName("unitNo");
    unit.SetDisplayFieldName("unitName");
    unit.SetAllowNull(false);
}

TqxColumn& Price(TqxGrid& grid, const QString& fieldName, int width, bool required)
{
    TqxColumn& price = *grid.AddColumn();
    price.SetFieldName(fieldName);
    price.SetIsCurrency(true);
    price.SetWidth(width);
    price.SetAllowNull(!required);
    return price;
}

TqxColumn& Remark(TqxGrid& grid, int width)
{
    TqxColumn& remark = *grid.AddColumn();
    remark.SetFieldName("remark");
    remark.SetWidth(width);
    return remark;
}

void Refuse(const QString& message)
{
    // The notice comes first because the exception carries no text and nothing after the throw
    // runs.
    ShowHintMessage(message);
    throw SilentAbort();
}

QString FieldOf(const TqxInplaceEdit& editor, const TqxGrid* details)
{
    // An editor inside a grid is judged by the grid alone: another grid than the lines, or no
    // current column, gives an empty name.
    if (TqxGrid* grid = editor.ParentGrid()) {
        if (grid != details || grid->Columns(grid->Col()) == nullptr)
            return {};
        return grid->Columns(grid->Col())->FieldName();
    }
    // Header controls are named edt and the field, so edtwarehouseIDin gives warehouseIDin.
    const QWidget* control = editor.ParentControl();
    if (control == nullptr || !control->objectName().startsWith(u"edt"))
        return {};
    return control->objectName().mid(3);
}

} // namespace pellora::stock::bills
