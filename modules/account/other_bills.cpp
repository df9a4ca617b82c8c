// Other income, expense and the money adjustment: three descriptions of one simple bill.
#include "modules/account/other_bills.h"
#include "modules/account/account_parts.h"

#include "controls/grid/grid.h"
#include "runtime/cache/cache.h"

namespace pellora::account {

namespace {

/// Income and expense: an account moves by the lines, each a type of income or expense with its amount.
MoneyBillSpec IncomeOrExpense(bool income)
{
    // One flag picks every name that differs. False gives "TacOtherPaying" with key "opID", number
    // "opNo", date "datePaid", account "accountPaying" and bill code "AO". The account and the
    // date are named once here because the header, the list's columns and its lookups must all use
    // the same field.
    const QString account = income ? QStringLiteral("accountGathering") : QStringLiteral("accountPaying");
    const QString date = income ? QStringLiteral("dateGathered") : QStringLiteral("datePaid");
    return {.tableName = income ? "TacOtherGathering" : "TacOtherPaying",
            .keyField = income ? "ogID" : "opID",
            .detailTableName = income ? "TacOtherGatheringDetails" : "TacOtherPayingDetails",
            .codeField = income ? "ogNo" : "opNo",
            .dateField = date,
            .billCode = income ? "AI" : "AO",
            .header =
                BillHeader({Tabbed(Lookup("orgID", kOrganizationLookup, FieldMark::Required), 1),
                            Tabbed(Lookup("methodID", kMethodLookup, FieldMark::Required), 2),
                            Tabbed(Lookup(account, kAccountLookup, FieldMark::Required), 3), Tabbed(Text("remark"), 4)},
                           {Tabbed(Lookup("status", kStatusLookup, FieldMark::ReadOnly), 7),
                            Tabbed(Lookup("operator", kEmployeeLookup), 8),
                            Tabbed(Lookup("checker", kEmployeeLookup, FieldMark::ReadOnly), 9)}),
            .columns = {{date, 80}, {"methodID", 120}, {account, 120}, {"remark", 100}},
            .listLookups = {{"methodID", 120, kMethodLookup}, {account, 120, kListAccountLookup}},
            .lines = [](TqxGrid& grid) {
                // The grid already has this column, so its lookup is set part by part;
                // LookupColumn would add another one beside it. The amount and the remark are new
                // columns.
                TqxColumn& type = *grid.Columns(1);
                type.SetFieldName("pgtID");
                type.SetWidth(160);
                type.SetLookupTable("TacPayingGatheringTypes");
                type.SetLookUpKeyField("pgtID");
                type.SetCodeFieldName("pgtNo");
                type.SetDisplayFieldName("pgtName");
                type.SetAllowNull(false);
                // All lines move the same account, so their amounts are totalled; a line may lack
                // its remark but not its type or its amount.
                MoneyColumn(grid, "amount", 140, true).SetAllowNull(false);
                TextColumn(grid, "remark", 200);
            }};
}

// The adjustment changes the value of stock rows, so its lines name a product, unit and warehouse
// instead of a type, and its header has no account. It gives no list lookups, which leaves Init's
// loop over them with nothing to do.
MoneyBillSpec Adjustment()
{
    return {.tableName = "TacMoneyAdjustment",
            .keyField = "maID",
            .detailTableName = "TacMoneyAdjustmentDetails",
            .codeField = "maNo",
            .dateField = "dateAdjusted",
            .billCode = "AT",
            .header = BillHeader(
                {Tabbed(Lookup("orgID", kOrganizationLookup, FieldMark::Required), 1), Tabbed(Text("remark"), 2)},
                {Tabbed(ReadOnly("dateCreated"), 3), Tabbed(ReadOnly("creator"), 4), Tabbed(ReadOnly("status"), 5),
                 Tabbed(Lookup("operator", kEmployeeLookup), 6),
                 Tabbed(Lookup("checker", kEmployeeLookup, FieldMark::ReadOnly), 7)}),
            .columns = {{"dateAdjusted", 80}, {"remark", 100}},
            .lines = [](TqxGrid& grid) {
                // As with the income's type, the existing column becomes the product and the
                // others are added after it.
                TqxColumn& product = *grid.Columns(1);
                product.SetFieldName("productID");
                product.SetWidth(150);
                product.SetLookupTable("TbsProducts");
                product.SetLookUpKeyField("productID");
                product.SetCodeFieldName("productNo");
                product.SetDisplayFieldName("productName");
                product.SetAllowNull(false);
                LookupColumn(grid, "unitID", 60, "TbsUnits:unitID:unitNo:unitName").SetAllowNull(false);
                LookupColumn(grid, "warehouseID", 140, "TstWarehouses:warehouseID:warehouseNo:warehouseName")
                    .SetAllowNull(false);
                // The value of the stock row changes by it: more or less, so it is not totalled.
                MoneyColumn(grid, "amount", 120, false).SetAllowNull(false);
                TextColumn(grid, "remark", 150);
            }};
}

} // namespace

// The window keeps its own spec, since Init reads it only after the constructor has returned. The
// three derived windows differ in nothing but the spec they pass here.
TfrmMoneyBill::TfrmMoneyBill(MoneyBillSpec spec, QWidget* owner) : TfrmBill(owner), m_spec(std::move(spec)) {}

TfrmTacOtherGathering::TfrmTacOtherGathering(QWidget* owner) : TfrmMoneyBill(IncomeOrExpense(true), owner) {}

TfrmTacOtherPaying::TfrmTacOtherPaying(QWidget* owner) : TfrmMoneyBill(IncomeOrExpense(false), owner) {}

TfrmTacMoneyAdjustment::TfrmTacMoneyAdjustment(QWidget* owner) : TfrmMoneyBill(Adjustment(), owner) {}

void TfrmMoneyBill::Init()
{
    TfrmBill::Init();
    // The inherited Init comes first, then the description, and only then the changes to single
    // columns, which need the list to have them. The organisation field is the same for all these
    // bills, so it is not part of the spec.
    Describe({.tableName = m_spec.tableName,
              .keyField = m_spec.keyField,
              .codeField = m_spec.codeField,
              .dateField = m_spec.dateField,
              .orgField = "orgID",
              .fields = m_spec.header,
              .columns = m_spec.columns});
    SetDetailTableName(m_spec.detailTableName);
    SetBillCode(m_spec.billCode);
    SetBillGridType(btNormal);
    TqxGrid& list = *MasterGrid();
    list.Columns(1)->SetWidth(120);
    // Each entry makes one key column readable: for income, "methodID" and "accountGathering" show
    // the record's text in place of its key.
    for (const auto& [field, width, lookup] : m_spec.listLookups)
        ListLookup(list, field, width, lookup);
    TqxGrid& grid = *Grid();
    // Counting is turned on before the spec names the column; the specs' functions do not touch
    // that setting, so it holds for each bill.
    grid.Columns(1)->SetCountOn(true);
    // Called without a test, so each spec must supply this function.
    m_spec.lines(grid);
    HideSettings(*this);
}

void TfrmMoneyBill::FormShow()
{
    TfrmBill::FormShow();
    // Hidden again after the inherited FormShow, so that the button stays away whatever that call
    // does to it.
    HideSettings(*this);
}

void TfrmMoneyBill::InsertSystemField(DataSet& dataSet, const QString& keyField)
{
    TfrmBill::InsertSystemField(dataSet, keyField);
    // These follow the inherited values, so that the user's organisation and employee stand in the
    // new bill. Without a cache both are left as the inherited call leaves them.
    if (Cache() != nullptr) {
        dataSet.Set("orgID", Cache()->OrgID());
        dataSet.Set("operator", Cache()->EmpID());
    }
}

} // namespace pellora::account
