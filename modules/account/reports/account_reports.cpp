// The money reports as data. They have no organisation conditions: the server keeps a user to the organisations that
// he may see. The balances lead to their movements, the movements and the bank journal to the bills that moved the
// money. The table is built when the package registers it, before other files' objects are made: it uses no object of
// its own file's scope.

#include "modules/account/reports/account_reports.h"

#include "controls/grid/grid.h"
#include "shell/document/document.h"

#include <algorithm>

namespace pellora::account {
namespace {

using enum ReportColumnFlag;

// Each lookup text names a table, its key field and two more of its fields, parted by colons. The
// condition built on it therefore works with the key, for instance customerID, while number and
// brief name are there for people to read.
constexpr char kCustomers[] = "TslCustomers:customerID:customerNo:customerNameBrief";
constexpr char kSuppliers[] = "TprSuppliers:supplierID:supplierNo:supplierNameBrief";
constexpr char kAccounts[] = "TbsBankAccounts:accountID:bank:accountNo";
/// The bill types that each list offers, by the text that the server gives them.
constexpr char kAllBillTypes[] = "所有单据,采购订单,采购收货单,采购退货单,销售订单,销售发货单,销售退货单";
// The entries are server text, not captions: the chosen one goes to the server as @nameOrder, so
// translating or rewording one changes what the procedure receives.
constexpr char kPurchaseBillTypes[] = "所有单据,采购订单,采购收货单,采购退货单";
constexpr char kSaleBillTypes[] = "所有单据,销售订单,销售发货单,销售退货单";

/// The period that every money report has first, then its own conditions.
std::vector<FieldSpec> Conditions(std::initializer_list<FieldSpec> further)
{
    // These two names are a contract with Movements(), which hands the same fields from a balance
    // to the report it opens. Rename them in one place and the other has to follow.
    std::vector<FieldSpec> conditions = {DateEdit("dateStarted"), DateEdit("dateTo")};
    // The further conditions keep their order behind the dates: Conditions({Lookup("accountID",
    // kAccounts)}) gives dateStarted, dateTo, accountID. The elements are copied, so the temporary
    // list may go when the call ends.
    conditions.insert(conditions.end(), further);
    return conditions;
}

// Maps the text in a row's billType cell to the code of the program that the row opens. The key
// must equal the server's text character for character. Besides the three bill types of
// kPurchaseBillTypes it holds the payment, I02.
QHash<QString, QString> PurchaseBills()
{
    return {{"采购订单", "C03"}, {"采购收货单", "C04"}, {"采购退货单", "C05"}, {"付款单", "I02"}};
}

// The counterpart for customers, with the receipt I03 in place of the payment. It shares no key
// with PurchaseBills(), and AllBills() relies on that when it joins the two.
QHash<QString, QString> SaleBills()
{
    return {{"销售订单", "D05"}, {"销售发货单", "D06"}, {"销售退货单", "D07"}, {"收款单", "I03"}};
}

/// Every bill that moves money, by its type.
QHash<QString, QString> AllBills()
{
    // Works on its own copy, so the purchase map is not changed. QHash::insert replaces the value
    // of a key that is already there; as the keys differ, the result holds 4 + 4 + 6 = 14 entries.
    QHash<QString, QString> bills = PurchaseBills();
    bills.insert(SaleBills());
    // Deposit and withdrawal are two texts for one program, I01, so both need an entry.
    bills.insert({{"银行存款单", "I01"},
                  {"银行取款单", "I01"},
                  {"其它收入单", "I05"},
                  {"费用支出单", "I04"},
                  {"收银借款", "F04"},
                  {"收银缴款", "F05"}});
    return bills;
}

/// A balance report leads to the movements of the row's key over the same days.
ReportDrillDown Movements(const QString& program, const QString& keyField)
{
    // The key field is the hidden first column of the balance that calls this: accountID,
    // supplierID or customerID. The dates go by the names that Conditions() gives them, so the
    // opened report covers the same period as the balance.
    return ReportDrillDown::Report(program, keyField, {"dateStarted", "dateTo"}, {});
}

// Builds the descriptions by value. In each of them the first column is the key with width -1, and
// the drill-down starts from it. An entry under parameters ties a placeholder to a condition of
// another name, as @nameOrder to billType, and must be spelled as its own call spells it: @OrderNo
// in most, @orderNo in the account movements. Where the names agree, as for @customerID, no entry
// is given.
std::vector<ReportSpec> Reports()
{
    // Designated initialisers must keep the order in which ReportSpec declares its members, and a
    // member left out takes its default. In the bank journal billType is the third column, which
    // the 3 given to ByBillType matches; in the other reports that drill down by type it is the
    // second, and no position is given. Moving a column there means looking at that argument too.
    return {
        {
            .className = "TfrmSPacBankAccountDaily",
            .call = "SPacBankAccountDaily @userName,@dateBegin,@dateEnd,@customerID,@supplierID,@accountID,"
                    "@nameOrder,@OrderNo,@messageNo",
            .conditions =
                Conditions({Lookup("customerID", kCustomers), Lookup("supplierID", kSuppliers),
                            Lookup("accountID", kAccounts), ValueList("billType", kAllBillTypes), Text("billNo")}),
            .parameters = {{"@nameOrder", "billType", true}, {"@OrderNo", "billNo"}},
            .columns = {{"BillID", -1, Key},
                        {"billDate", 100, Count},
                        {"billType", 100, {}},
                        {"BillNo", 130, {}},
                        {"supplierCustomer", 120, {}},
                        {"accountID", 150, {}},
                        {"amount", 100, Money | Sum}},
            .gridStyle = {gsColorRow, gsTitleSort},
            .orgField = {},
            .drillDown = ReportDrillDown::ByBillType(AllBills(), 3),
        },
        {
            .className = "TfrmSPacGatheringPaying",
            .call = "SPacGatheringPaying @userName,@dateBegin,@dateEnd,@accountID,@messageNo",
            .conditions = Conditions({Lookup("accountID", kAccounts)}),
            .columns = {{"accountID", -1, Key},
                        {"accountNo", 150, Count},
                        {"bank", 135, {}},
                        {"amountBegin", 105, Money},
                        {"amountDebit", 105, Money},
                        {"amountLend", 105, Money},
                        {"amountClose", 100, Money | Sum}},
            .chartLabel = "bank",
            .chartValue = "amountClose",
            .gridStyle = {gsColorRow, gsTitleSort},
            .orgField = {},
            .drillDown = Movements("I12", "accountID"),
        },
        {
            .className = "TfrmSPacGatheringPayingDetails",
            .call = "SPacGatheringPayingDetails @userName,@dateBegin,@dateEnd,@accountID,@nameOrder,@orderNo,"
                    "@messageNo",
            .conditions =
                Conditions({Lookup("accountID", kAccounts), ValueList("billType", kAllBillTypes), Text("billNo")}),
            .parameters = {{"@nameOrder", "billType", true}, {"@orderNo", "billNo"}},
            .columns = {{"BillID", -1, Key},
                        {"billType", 150, Count},
                        {"billDate", 100, {}},
                        {"BillNo", 140, {}},
                        {"amountDebit", 110, Money},
                        {"amountLend", 110, Money},
                        {"amountClose", 100, Money}},
            .orgField = {},
            .drillDown = ReportDrillDown::ByBillType(AllBills()),
        },
        {
            .className = "TfrmSPacProcurementPP",
            .call = "SPacProcurementPP @userName,@dateBegin,@dateEnd,@supplierID,@messageNo",
            .conditions = Conditions({Lookup("supplierID", kSuppliers)}),
            .columns = {{"supplierID", -1, Key},
                        {"supplierNo", 110, Count},
                        {"supplierName", 140, {}},
                        {"amountBegin", 120, Money},
                        {"amountPaying", 120, Money},
                        {"amountPaid", 120, Money},
                        {"amountClose", 100, Money | Sum}},
            .chartLabel = "supplierName",
            .chartValue = "amountClose",
            .gridStyle = {gsColorRow, gsTitleSort},
            .orgField = {},
            .drillDown = Movements("I10", "supplierID"),
        },
        {
            .className = "TfrmSPacProcurementPPDetails",
            .call = "SPacProcurementPPDetails @userName,@dateBegin,@dateEnd,@supplierID,@nameOrder,@OrderNo,@messageNo",
            .conditions = Conditions(
                {Lookup("supplierID", kSuppliers), ValueList("billType", kPurchaseBillTypes), Text("billNo")}),
            .parameters = {{"@nameOrder", "billType", true}, {"@OrderNo", "billNo"}},
            .columns = {{"BillID", -1, Key},
                        {"billType", 110, Count},
                        {"billDate", 100, {}},
                        {"BillNo", 155, {}},
                        {"amountPaying", 120, Money},
                        {"amountPaid", 120, Money},
                        {"amountClose", 100, Money}},
            .orgField = {},
            .drillDown = ReportDrillDown::ByBillType(PurchaseBills()),
        },
        {
            .className = "TfrmSPacSaleRG",
            .call = "SPacSaleRG @userName,@dateBegin,@dateEnd,@customerID,@messageNo",
            .conditions = Conditions({Lookup("customerID", kCustomers)}),
            .columns = {{"customerID", -1, Key},
                        {"customerNo", 110, Count},
                        {"customerName", 140, {}},
                        {"amountBegin", 120, Money},
                        {"amountGathering", 120, Money},
                        {"amountGathered", 120, Money},
                        {"amountClose", 100, Money | Sum}},
            .chartLabel = "customerName",
            .chartValue = "amountClose",
            .gridStyle = {gsColorRow, gsTitleSort},
            .orgField = {},
            .drillDown = Movements("I08", "customerID"),
        },
        {
            .className = "TfrmSPacSaleRGDetails",
            .call = "SPacSaleRGDetails @userName,@dateBegin,@dateEnd,@customerID,@nameOrder,@OrderNo,@messageNo",
            .conditions =
                Conditions({Lookup("customerID", kCustomers), ValueList("billType", kSaleBillTypes), Text("billNo")}),
            .parameters = {{"@nameOrder", "billType", true}, {"@OrderNo", "billNo"}},
            .columns = {{"BillID", -1, Key},
                        {"billType", 120, Count},
                        {"billDate", 100, {}},
                        {"BillNo", 150, {}},
                        {"amountGathering", 120, Money},
                        {"amountGathered", 120, Money},
                        {"amountClose", 100, Money}},
            .orgField = {},
            .drillDown = ReportDrillDown::ByBillType(SaleBills()),
        },
        {
            .className = "TfrmSPacUngathered",
            .call = "SPacUngathered @userName,@dateBegin,@dateEnd,@customerID,@billNo,@messageNo",
            .conditions = Conditions({Lookup("customerID", kCustomers), Text("billNo")}),
            .columns = {{"BillID", -1, Key},
                        {"BillNo", 140, {}},
                        {"billDate", 100, {}},
                        {"customerName", 140, {}},
                        {"amountGathering", 110, Money},
                        {"amountGathered", 115, Money},
                        {"amountOwed", 100, Money}},
            .orgField = {},
            .drillDown = ReportDrillDown::Program("D06"),
        },
    };
}

} // namespace

// The reference stays good until the program ends, so callers may keep it or point into the list.
const std::vector<ReportSpec>& AccountReports()
{
    // A local static is built at the first call, whenever that comes, and once even if several
    // threads ask together. At file scope it might still be empty when the package registers the
    // reports.
    static const std::vector<ReportSpec> reports = Reports();
    return reports;
}

// Static, because the constructor needs it before the base is built and FillGrid() reads the
// column order from it.
const ReportSpec& TfrmSPacCustomerAccountDetails::Description()
{
    // The five columns marked Sum are the very ones that FillGrid() empties where they repeat: the
    // opening balance and the four totals. A further figure that repeats per customer and is
    // marked Sum has to be added there as well, or it counts once per brand. This call takes
    // @userID, where the other money reports take @userName.
    static const ReportSpec statement{
        .className = "TfrmSPacCustomerAccountDetails",
        .call = "SPacCustomerAccountDetails  @userID,@dateBegin,@dateEnd,@customerID,@messageNo",
        .conditions = Conditions({Lookup("customerID", kCustomers)}),
        .columns = {{"customerID", -1, Key},
                    {"customerNameBrief", 100, Count},
                    {"brandName", 100, {}},
                    {"amountOwedBegin", 80, Money | Sum},
                    {"qtyReceived", 70, Whole},
                    {"amountReceived", 80, Money},
                    {"totalReceived", 90, Money | Sum},
                    {"qtyRejected", 70, Whole},
                    {"amountRejected", 80, Money},
                    {"totalRejected", 90, Money | Sum},
                    {"amountGatheredThis", 90, Money | Sum},
                    {"amountOwedThis", 90, Money | Sum}},
        // The rows stay in the server's order, a customer's rows together.
        .chartButton = true,
        .gridStyle = {gsColorRow},
        .orgField = {},
        .columnsOnShow = false,
    };
    return statement;
}

// Description() touches no member of the window, so it may run before the base exists.
TfrmSPacCustomerAccountDetails::TfrmSPacCustomerAccountDetails(QWidget* owner) : TfrmReport(Description(), owner) {}

void TfrmSPacCustomerAccountDetails::RefreshCaption()
{
    // The base goes first, since it sets the captions and would otherwise overwrite the title
    // given below.
    TfrmReport::RefreshCaption();
    if (TqxGrid* grid = Grid(); grid != nullptr) {
        // A grid without the column is left as it is.
        if (const int col = grid->ColumnIndex("amountRejected"); col > 0)
            grid->Columns(col)->SetTitle("退货金额");
    }
}

void TfrmSPacCustomerAccountDetails::FillGrid()
{
    // The base fills the grid first; the loop below then works on finished cells.
    TfrmReport::FillGrid();
    TqxGrid& grid = *Grid();
    // Grid columns follow the description's, from column 1 on.
    const auto column = [](const QString& field) {
        // Turns a place in the description, counted from 0, into a grid column, counted from 1.
        // The names are compared with case, and a name that is not there gives -1, which the
        // callers below do not test. So the names used here must stay those of Description().
        const std::vector<ReportColumn>& columns = Description().columns;
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].field == field)
                return static_cast<int>(i) + 1;
        return -1;
    };
    // With the present description the name is column 2, the opening balance 4 and the totals 7,
    // 10, 11 and 12.
    const int name = column("customerNameBrief");
    const int opening = column("amountOwedBegin");
    const QList<int> totals{column("totalReceived"), column("totalRejected"), column("amountGatheredThis"),
                            column("amountOwedThis")};
    // The filler rows below the result hold nothing to empty.
    const int last = std::min(grid.LastDataRow(), GetDataSet().RecordCount());
    // Holds the key of the row before. Rows with an empty key never count as repeats, so they keep
    // all their figures.
    QString customer;
    // Rows with keys A, A, A, B: row 2 loses name and opening balance and row 1 its totals, then
    // row 3 loses name and opening balance and row 2 its totals. A is left with its name and
    // opening on row 1 and its totals on row 3. This needs a customer's rows side by side; A, B, A
    // would show A twice.
    for (int row = 1; row <= last; ++row) {
        const QString key = grid.Cells(1, row).trimmed();
        if (!customer.isEmpty() && key == customer) {
            grid.SetCells(name, row, {});
            grid.SetCells(opening, row, {});
            // The totals are cleared one row up, because a row proves to be not the customer's
            // last when the next one has the same key. Row - 1 is at least 1, since a match needs
            // an earlier row.
            for (const int total : totals)
                grid.SetCells(total, row - 1, {});
        } else {
            customer = key;
        }
    }
    // Has to follow the loop: an opening balance of 500 on three brand rows would count as 1500
    // before it and counts as 500 after it.
    grid.RefreshSum();
}

} // namespace pellora::account
