// What the three wholesale bills share, and the sale order.
#include "modules/sale/sale_bills.h"
#include "modules/sale/sale_bill_parts.h"

#include "controls/editors/inplace_edit.h"
#include "controls/editors/lookup_list.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "runtime/cache/cache.h"
#include "runtime/forms/field_names.h"
#include "shell/bill/sale_price.h"
#include "shell/main/main_window.h"

#include <QLabel>
#include <QLineEdit>

namespace pellora {

using namespace sale;

namespace {

// Both UseCustomerDiscount() and RefreshCustomers() go by this name, so the discount is read from
// the same cached table that the refresh brings up to date.
constexpr char kCustomers[] = "TslCustomers";
/// A discount of none, as a line and a customer write it.
constexpr char kNoDiscount[] = "100";

} // namespace

// The placing of the header's fields

QRect sale::HeaderCell(int place)
{
    // Three columns of three rows below the bill's number and date; the footer's fields stand below the lines, in
    // the band to which the bill moves whatever lies between the lines' frame and its own.
    constexpr int kLefts[] = {95, 350, 605};
    // Places fill row by row: place 5 gives column 5 % 3 = 2 and row 5 / 3 = 1, so left 605 and
    // top 132 + 28 = 160.
    constexpr int kTop = 132;
    constexpr int kRowHeight = 28;
    constexpr int kWidth = 160;
    // The footer is a single row, so only places 9 to 11 are distinct there: place 12 would fall
    // on place 9 again, at left 95.
    if (place >= kHeaderCells)
        return {kLefts[(place - kHeaderCells) % 3], 420, kWidth, 16};
    return {kLefts[place % 3], kTop + place / 3 * kRowHeight, kWidth, 16};
}

std::vector<FieldSpec> sale::Placed(std::vector<FieldSpec> fields)
{
    // The place comes from the position in the list alone, not from the tab order that Ordered()
    // sets. In the sale order the status has tab order 10 but is the ninth field, so it takes
    // place 8, the last header cell. Inserting a field moves all that follow it by one place.
    int place = 0;
    for (FieldSpec& field : fields)
        field.bounds = HeaderCell(place++);
    return fields;
}

FieldSpec sale::Ordered(FieldSpec field, int order)
{
    field.order = order;
    return field;
}

void sale::ShowListLookup(TqxGrid& list, const QString& field, int width, const QString& lookup)
{
    ShowLookedUp(list, field, lookup);
    // A list without a column for this field is left without the width.
    if (TqxColumn* column = ListColumnOf(list, field))
        column->SetWidth(width);
}

void sale::ShowGoodsBillList(TqxGrid& list)
{
    list.Columns(1)->SetWidth(120);
    ShowListLookup(list, "customerID", 80, kCustomerLookup);
    ShowListLookup(list, "orgID", 80, kOrganizationLookup);
    ShowListLookup(list, "wareHouseID", 80, kListWarehouseLookup);
    ShowListLookup(list, "methodID", 80, kListMethodLookup);
}

// The shared bill

void TfrmSaleBill::Init()
{
    // The inherited Init() comes first, as the code below reshapes column 1 of the grid and then
    // adds the rest in a fixed order: unit, quantity, price, tax rate, discount, amount. The
    // amount's formula counts on that order.
    TfrmBill::Init();
    TqxGrid& grid = *Grid();
    TqxColumn& style = *grid.Columns(1);
    style.SetFieldName("styleID");
    style.SetDisplayFieldName("styleNo");
    style.SetCodeFieldName("styleName");
    style.SetLookupTable("TbsStyles");
    style.SetLookUpKeyField("styleID");
    style.SetWidth(150);

    TqxColumn& unit = *grid.AddColumn();
    unit.SetFieldName("unitID");
    unit.SetLookupTable("TbsUnits");
    unit.SetLookUpKeyField("unitID");
    unit.SetCodeFieldName("unitNo");
    unit.SetDisplayFieldName("unitName");
    unit.SetAllowNull(false);

    TqxColumn& quantity = *grid.AddColumn();
    QuantityColumn(quantity, "qty", *this);
    quantity.SetAllowNull(false);

    TqxColumn& price = *grid.AddColumn();
    price.SetFieldName("unitPrice");
    price.SetWidth(60);
    price.SetIsCurrency(true);
    price.SetAllowNull(false);

    TqxColumn& tax = *grid.AddColumn();
    tax.SetFieldName("taxRate");
    tax.SetIsPercent(true);
    tax.SetDefaultValue("0");

    // The discount is the percentage that the customer pays: 90 takes a tenth off, 100 leaves the
    // full price. The default set here holds only until UseCustomerDiscount() replaces it.
    TqxColumn& discount = *grid.AddColumn();
    discount.SetFieldName("discount");
    discount.SetIsPercent(true);
    discount.SetDefaultValue(kNoDiscount);

    // The formula names the columns by position, so a column placed before this one must be
    // reflected in it; windows add theirs after the inherited Init() for that reason. Quantity 10
    // at 50 with tax rate 13 and discount 90 gives 10 * 50 * 1.13 * 0.9 = 508.50.
    TqxColumn& amount = *grid.AddColumn();
    amount.SetFieldName("amount");
    // Quantity x price x (1 + tax rate) x discount, by the columns of this layout.
    amount.SetFormula("[C3]*[C4]*(1+[C5]/100)*[C6]/100");
    // BillTotal() takes the bill's total from this column's cell in the totals row, so the sum has
    // to stay on.
    amount.SetSumOn(true);
    amount.SetReadOnly(true);
    amount.SetIsMutiCurrency(true);
}

void sale::QuantityColumn(TqxColumn& column, const QString& field, TfrmBill& bill)
{
    column.SetFieldName(field);
    column.SetWidth(60);
    column.SetColumnType(ctQty);
    column.SetData(bill.AData());
    column.SetIsInteger(true);
    column.SetSumOn(true);
}

void sale::TextColumn(TqxGrid& grid, const QString& field, int width, bool readOnly)
{
    TqxColumn& column = *grid.AddColumn();
    column.SetFieldName(field);
    column.SetWidth(width);
    column.SetReadOnly(readOnly);
}

void sale::SourceColumns(TqxGrid& grid, const QString& key, const QString& number)
{
    TqxColumn& source = *grid.AddColumn();
    source.SetFieldName(key);
    source.SetIsGuid(true);
    source.SetReadOnly(true);
    // The width of -1 is what hides the key; the column still carries it in each line beside the
    // number that the user sees.
    source.SetWidth(-1);
    TextColumn(grid, number, 120, true);
}

void TfrmSaleBill::InsertSystemField(DataSet& dataSet, const QString& keyField)
{
    TfrmBill::InsertSystemField(dataSet, keyField);
    if (Cache() != nullptr)
        dataSet.Set("orgID", Cache()->OrgID());
    // The discount is kept as the column's default, which outlives a bill. Without this reset with
    // an empty key, a new bill's lines would start with the discount of the customer handled
    // before.
    UseCustomerDiscount({});
}

void TfrmSaleBill::Edit()
{
    TfrmBill::Edit();
    // The customer is read from the bill's row here, not from the header's editor as
    // TakeCustomerDiscount() does. A row without the field gives an empty key, and so the default
    // of 100.
    const DataSet& rows = *GetDataSet();
    UseCustomerDiscount(rows.HasField("customerID") ? rows.Get("customerID").Text().trimmed() : QString());
}

void TfrmSaleBill::OnSetDetailGridCell(TqxGrid& grid, int col, int row, const QString& value)
{
    // Only a style that the line has not entered brings its price: a line loaded, picked or priced by hand keeps its
    // own when the grid tells of the cell again.
    if (&grid == Grid() && Cache() != nullptr && State() != TqxState::isBrowser && col > 0 &&
        col == grid.ColumnIndex("styleID") && StyleChanged(row)) {
        // No price found leaves the line as it is, and a price without a discount changes the
        // price alone. Should the cells written below be reported to this method in turn, they
        // belong to other columns than the style and start no second lookup.
        const std::optional<DefaultPrice> price = DefaultSalePrice(*Cache(), grid.Cells(col, row).trimmed(),
                                                                   Cache()->OrgID(), Cache()->GetConfig().defaultPrice);
        if (price) {
            // An index of 0 or less counts as a missing column here, as in the other lookups of
            // this class.
            if (const int priceCol = grid.ColumnIndex("unitPrice"); priceCol > 0)
                grid.SetCells(priceCol, row, price->unitPrice);
            if (const int discountCol = grid.ColumnIndex("discount"); discountCol > 0 && price->discount)
                grid.SetCells(discountCol, row, *price->discount);
        }
    }
    // The inherited reaction runs last, so it meets the line with its default price and discount
    // already filled in.
    TfrmBill::OnSetDetailGridCell(grid, col, row, value);
}

Money TfrmSaleBill::BillTotal() const
{
    // The total is read from the totals row, not added up from the lines, so a caller that needs
    // it current must refresh the sum first, as the delivery's Save() does. Without an amount
    // column or a totals row it is zero.
    TqxGrid& grid = *Grid();
    const int amount = grid.ColumnIndex("amount");
    return amount > 0 && grid.ShowSum() ? grid.MutiCurrencyToFloat(amount, grid.SumRow()) : Money();
}

QLineEdit* TfrmSaleBill::FieldEdit(const QString& field) const
{
    // Qt matches object names with regard to case, so the field must be spelled as in the editor's
    // name.
    return findChild<QLineEdit*>(kEditPrefix + field);
}

QString TfrmSaleBill::CustomerKey() const
{
    const QLineEdit* customer = FieldEdit("customerID");
    return customer != nullptr ? KeyHint(*customer).trimmed() : QString();
}

void TfrmSaleBill::UseCustomerDiscount(const QString& customerKey)
{
    // Only the column's default changes below, so lines already in the grid keep the discount they
    // have.
    const int col = Grid()->ColumnIndex("discount");
    if (col <= 0)
        return;
    QString discount;
    if (DataSet* customers = Cache() != nullptr && !customerKey.isEmpty() ? Cache()->DataSets(kCustomers) : nullptr) {
        // The search runs over the unfiltered rows, so a filter set on the cached customers cannot
        // hide the one looked for.
        const DataSet all = customers->Unfiltered();
        if (const std::optional<Row> customer = all.Find("customerID", customerKey))
            discount = customer->Get("discount").Text().trimmed();
    }
    // A customer without a discount buys at full price, not for nothing.
    const std::optional<Money> percent = Money::Parse(discount);
    // A customer's 95 becomes the default "95"; an empty text, a zero or a text that is no number
    // becomes "100". A zero taken literally would make the amount formula yield nothing.
    Grid()->Columns(col)->SetDefaultValue(percent && !percent->IsZero() ? discount : QString(kNoDiscount));
}

void TfrmSaleBill::TakeCustomerDiscount(QObject& sender)
{
    // Other lists report here too, so only the one that belongs to the customer's editor counts.
    // The key is then read from that editor, which must already hold the new choice: callers run
    // the inherited AfterSetData() first.
    auto* list = qobject_cast<TqxLookUpList*>(&sender);
    if (list == nullptr || list->ParentControl() == nullptr ||
        list->ParentControl()->objectName().compare(kEditPrefix + "customerID", Qt::CaseInsensitive) != 0)
        return;
    UseCustomerDiscount(CustomerKey());
}

void TfrmSaleBill::CheckCustomerChosen() const
{
    if (CustomerKey().isEmpty()) {
        ShowHintMessage("请先选择客户");
        // The exception leaves the caller as well, so the inherited pick after this check does not
        // start.
        throw SilentAbort();
    }
}

void TfrmSaleBill::RefreshCustomers(bool whole)
{
    if (Cache() != nullptr && OnLine())
        Cache()->UpdateCache({}, kCustomers, whole);
}

void TfrmSaleBill::MarkRequired(const QString& field, bool required)
{
    // The mark is kept as a property of the field's label; a field without a label cannot be
    // marked, and the call then changes nothing.
    if (auto* label = findChild<QLabel*>(kLabelPrefix + field))
        label->setProperty(kColor, FieldColor(required ? FieldMark::Required : FieldMark::Ordinary));
}

void TfrmSaleBill::ShowSettingAndJ03()
{
    TfrmBill::ShowSetting();
    // Where the window's data is not the main window, only the grid properties are shown.
    if (auto* main = qobject_cast<TfrmMain*>(Data()))
        main->ShowBeside("J03");
}

// The sale order

void TfrmTslOrders::Init()
{
    // The inherited Init() has to lay out the seven shared columns before the delivered quantity
    // and the remark are added, or the amount's formula would point at the wrong ones.
    TfrmSaleBill::Init();
    Describe({.tableName = "TslOrders",
              .keyField = "slOrderID",
              .codeField = "slOrderNo",
              .dateField = "dateOrdered",
              .fields = Placed({Ordered(Lookup("customerID", kCustomerLookup, FieldMark::Required), 0),
                                Ordered(Lookup("orgID", kOrganizationLookup), 1),
                                Ordered(DateEdit("deliveryDate", "Date", FieldMark::Required), 2),
                                Ordered(Lookup("methodID", kMethodLookup), 3),
                                Ordered(Lookup("accountID", kAccountLookup), 4), Ordered(Decimal("deposit"), 5),
                                Ordered(Text("remark"), 6),
                                Ordered(Lookup("packageID", "TbsPackages:packageID:packageNo:packageName"), 7),
                                Ordered(Lookup("status", kStatusLookup, FieldMark::ReadOnly), 10),
                                Ordered(Lookup("operator", kEmployeeLookup), 11),
                                Ordered(Lookup("checker", kEmployeeLookup, FieldMark::ReadOnly), 12)}),
              .columns = {{"dateOrdered", 80}, {"customerID", 80}, {"deliveryDate", 120}, {"orgID", 80}}});
    SetDetailTableName("TslOrderDetails");
    SetBillCode("SO");
    TqxGrid& list = *MasterGrid();
    list.Columns(1)->SetWidth(120);
    ShowListLookup(list, "customerID", 80, kCustomerLookup);
    ShowListLookup(list, "orgID", 80, kOrganizationLookup);

    TqxGrid& grid = *Grid();
    TqxColumn& delivered = *grid.AddColumn();
    QuantityColumn(delivered, "qtyDelivered", *this);
    // The delivered quantity is only shown here; the delivery's pick subtracts it from the ordered
    // quantity to find what is still open.
    delivered.SetReadOnly(true);
    TextColumn(grid, "remark", 100);
}

void TfrmTslOrders::AfterSetData(QObject& sender)
{
    TfrmSaleBill::AfterSetData(sender);
    TakeCustomerDiscount(sender);
}

} // namespace pellora
