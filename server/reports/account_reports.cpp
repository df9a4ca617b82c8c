// The money reports: the bank journal and the balances of each bank account, what each customer and supplier owes
// with the bills that moved it, the deliveries with money outstanding, and the customer statement per brand. They read
// the partner journal and the account journal as the audits wrote them, so that a closing balance is the balance
// that the books keep.

#include "platform/values/timestamp.h"
#include "server/books/bill_kinds.h"
#include "server/reports/line_sources.h"
#include "server/reports/report.h"

#include <map>

namespace pellora::server {
namespace {

using namespace reports;

/// The bill types that the bank journal and the account movements offer.
const QStringList& AllBillTypes()
{
    static const QStringList types{"所有单据", "采购订单",   "采购收货单", "采购退货单",
                                   "销售订单", "销售发货单", "销售退货单"};
    return types;
}
const QStringList& PurchaseBillTypes()
{
    static const QStringList types{"所有单据", "采购订单", "采购收货单", "采购退货单"};
    return types;
}
const QStringList& SaleBillTypes()
{
    static const QStringList types{"所有单据", "销售订单", "销售发货单", "销售退货单"};
    return types;
}

/// The type's text of a journal entry, from the table of the bill that wrote it: the texts that the windows' drill-
/// downs know, a transfer's two sides apart by the sign of its entry, and a plain name for the rest.
QString BillTypeText(const QString& entry, const QString& amount = {})
{
    static const std::map<QString, QString> texts{
        {"TprOrders", "采购订单"},
        {"TprReceival", "采购收货单"},
        {"TprRejects", "采购退货单"},
        {"TslOrders", "销售订单"},
        {"TslDelivery", "销售发货单"},
        {"TslRejects", "销售退货单"},
        {"TacPaying", "付款单"},
        {"TacGathering", "收款单"},
        {"TacOtherGathering", "其它收入单"},
        {"TacOtherPaying", "费用支出单"},
        {"TrtCashierBorrowing", "收银借款"},
        {"TrtCashierReturning", "收银缴款"},
        {"TrtRejects", "零售退货单"},
        {"TrtSale", "零售单"},
        {"TslCustomers", "期初余额"},
        {"TprSuppliers", "期初余额"},
    };
    QString sql = "CASE " + entry + ".billTable";
    for (const auto& [table, text] : texts)
        sql += " WHEN '" + table + "' THEN '" + text + "'";
    if (!amount.isEmpty())
        sql += " WHEN 'TacBankBookkeeping' THEN CASE WHEN " + amount + " < 0 THEN '银行取款单' ELSE '银行存款单' END";
    return sql + " ELSE " + entry + ".billTable END";
}

/// Entries up to the last day of the period, which every balance reads.
void UpToEnd(Report& report, const QString& column)
{
    if (const std::optional<QDate> last = report.Date(u"@dateEnd"))
        report.Where(column + " < ?", {DateText(last->addDays(1))});
}

/// A column's condition that an entry comes before the period, with its value; never true when the period has no
/// first day.
struct Before {
    QString sql;
    std::vector<Value> values;
};
Before BeforePeriod(const Report& report, const QString& column)
{
    if (const std::optional<QDate> first = report.Date(u"@dateBegin"))
        return {column + " < ?", {DateText(*first)}};
    return {"1 = 0", {}};
}

/// What an entry moves a partner's balance by: billed, less settled, offset and paid ahead.
constexpr char kPartnerMove[] = "(j.amountBilled - j.amountSettled - j.amountOffset - j.amountAdvance)";
/// What an entry settles of a partner's balance: in money, by returned goods, or ahead.
constexpr char kPartnerSettled[] = "(j.amountSettled + j.amountOffset + j.amountAdvance)";

/// The partner of each bill that can move an account, from its header: its customer or supplier, or its cashier.
/// Bills that move no account, such as till sales, are left out.
QString BillPartners()
{
    QStringList branches;
    for (const books::BillKind& kind : books::BillKinds()) {
        const books::PartnerKind* partner = kind.settlement.partner;
        if (!partner || kind.partner.isEmpty() || kind.settlement.accountSign == 0)
            continue;
        const auto named = [&](const books::PartnerKind& as) {
            return partner == &as ? "h." + kind.partner : QString("NULL");
        };
        branches << "SELECT '" + kind.header + "' AS billTable, h." + kind.key + " AS billID, " +
                        named(books::Customers()) + " AS customerID, " + named(books::Suppliers()) +
                        " AS supplierID, " + named(books::Cashiers()) + " AS cashierID FROM " + kind.header + " h";
    }
    return "(" + branches.join(" UNION ALL ") + ")";
}

/// The opening balance of the rows that the report's conditions select, summed: `report` is a copy taken before the
/// conditions of the shown rows, and gets the period's first day as its bound.
Money Opening(Report& report, const QString& column, const QString& move, const QString& from)
{
    const std::optional<QDate> first = report.Date(u"@dateBegin");
    if (!first)
        return {};
    report.Where(column + " < ?", {DateText(*first)});
    const Table rows = report.Select({Amount("amount", "SUM(" + move + ")")}, from, "", "");
    return rows.RowCount() > 0 ? rows.At(0, 0).Amount() : Money();
}

/// Fills `amountClose` of a list of movements with the running balance from `opening`, each row moving it by what the
/// column held.
Table Running(Table rows, Money opening)
{
    const int close = rows.FieldIndex("amountClose");
    for (int row = 0; row < rows.RowCount(); ++row) {
        opening += rows.At(row, close).Amount();
        rows.Set(row, close, opening);
    }
    return rows;
}

// The bank accounts.

constexpr char kAccountName[] = "TRIM(COALESCE(a.bank, '') || ' ' || COALESCE(a.accountNo, ''))";

/// Every entry of the accounts by bill, with the customer or supplier of its bill and the account's name.
Table BankAccountDaily(Report& report)
{
    report.UserScope("j.orgID");
    report.Period("j.billDate");
    report.Keys("j.accountID", u"@accountID");
    report.Keys("bp.customerID", u"@customerID");
    report.Keys("bp.supplierID", u"@supplierID");
    report.BillType(BillTypeText("j", "j.amount"), u"@nameOrder", AllBillTypes());
    report.Contains("j.billNo", u"@OrderNo");
    return report.Select(
        {Text("BillID", "j.billID"), Day("billDate", "j.billDate"), Text("billType", BillTypeText("j", "j.amount")),
         Text("BillNo", "j.billNo"),
         Text("supplierCustomer", "COALESCE(c.customerNameBrief, s.supplierNameBrief, e.empName, '')"),
         Text("accountID", kAccountName), Amount("amount", "j.amount")},
        "FROM TacAccountJournal j LEFT JOIN TbsBankAccounts a ON a.accountID = j.accountID LEFT JOIN " +
            BillPartners() +
            " bp ON bp.billTable = j.billTable AND bp.billID = j.billID"
            " LEFT JOIN TslCustomers c ON c.customerID = bp.customerID"
            " LEFT JOIN TprSuppliers s ON s.supplierID = bp.supplierID"
            " LEFT JOIN TbsEmployees e ON e.empID = bp.cashierID",
        // A transfer's side into an account comes before its side out of the other.
        "", "j.billDate, j.billNo, j.billID, j.amount DESC, j.accountJournalID");
}

/// Each account's balance before the period, what came in and went out in it, and its balance at its end.
Table GatheringPaying(Report& report)
{
    report.UserScope("j.orgID");
    UpToEnd(report, "j.billDate");
    report.Keys("j.accountID", u"@accountID");
    const Before before = BeforePeriod(report, "j.billDate");
    const QString during = "CASE WHEN " + before.sql + " THEN 0 ELSE ";
    return report.Select(
        {Text("accountID", "j.accountID"), Text("accountNo", "a.accountNo"), Text("bank", "a.bank"),
         Amount("amountBegin", "SUM(CASE WHEN " + before.sql + " THEN j.amount ELSE 0 END)", before.values),
         Amount("amountDebit", "SUM(" + during + "CASE WHEN j.amount > 0 THEN j.amount ELSE 0 END END)", before.values),
         Amount("amountLend", "SUM(" + during + "CASE WHEN j.amount < 0 THEN -j.amount ELSE 0 END END)", before.values),
         Amount("amountClose", "SUM(j.amount)")},
        "FROM TacAccountJournal j LEFT JOIN TbsBankAccounts a ON a.accountID = j.accountID",
        "j.accountID, a.accountNo, a.bank", "COALESCE(a.accountNo, ''), j.accountID");
}

/// The entries of the accounts in the period by bill, with the running balance of what is listed.
Table GatheringPayingDetails(Report& report)
{
    report.UserScope("j.orgID");
    report.Keys("j.accountID", u"@accountID");
    Report opening = report;
    const QString from = "FROM TacAccountJournal j";
    const Money begin = Opening(opening, "j.billDate", "j.amount", from);
    report.Period("j.billDate");
    report.BillType(BillTypeText("j", "j.amount"), u"@nameOrder", AllBillTypes());
    report.Contains("j.billNo", u"@orderNo");
    const Table rows = report.Select(
        {Text("BillID", "j.billID"), Text("billType", BillTypeText("j", "j.amount")), Day("billDate", "j.billDate"),
         Text("BillNo", "j.billNo"), Amount("amountDebit", "CASE WHEN j.amount > 0 THEN j.amount ELSE 0 END"),
         Amount("amountLend", "CASE WHEN j.amount < 0 THEN -j.amount ELSE 0 END"), Amount("amountClose", "j.amount")},
        from, "", "j.billDate, j.billNo, j.billID, j.amount DESC, j.accountJournalID");
    return Running(rows, begin);
}

// Customers and suppliers.

/// How a partner's reports name its kind: the journal's column, its table, number and name, and the names of the
/// result's columns for what it was billed and what was settled.
struct PartnerReport {
    QString key;
    QString table;
    QString number;
    QString name;
    QString billed;
    QString settled;
};

const PartnerReport kCustomer{"customerID",        "TslCustomers",    "customerNo",
                              "customerNameBrief", "amountGathering", "amountGathered"};
const PartnerReport kSupplier{"supplierID",        "TprSuppliers", "supplierNo",
                              "supplierNameBrief", "amountPaying", "amountPaid"};

/// Each partner's balance before the period, what it was billed and what was settled in it, and its balance at its
/// end, as the partner journal has them.
Table PartnerBalances(Report& report, const PartnerReport& partner, const QString& nameColumn)
{
    report.UserScope("j.orgID");
    UpToEnd(report, "j.billDate");
    report.Keys("j." + partner.key, QString("@" + partner.key));
    const Before before = BeforePeriod(report, "j.billDate");
    const QString during = "CASE WHEN " + before.sql + " THEN 0 ELSE ";
    return report.Select(
        {Text(partner.key, "j." + partner.key), Text(partner.number, "p." + partner.number),
         Text(nameColumn, "p." + partner.name),
         Amount("amountBegin", "SUM(CASE WHEN " + before.sql + " THEN " + kPartnerMove + " ELSE 0 END)", before.values),
         Amount(partner.billed, "SUM(" + during + "j.amountBilled END)", before.values),
         Amount(partner.settled, "SUM(" + during + kPartnerSettled + " END)", before.values),
         Amount("amountClose", QString("SUM(") + kPartnerMove + ")")},
        "FROM TacPartnerJournal j JOIN " + partner.table + " p ON p." + partner.key + " = j." + partner.key,
        "j." + partner.key + ", p." + partner.number + ", p." + partner.name,
        "COALESCE(p." + partner.number + ", ''), j." + partner.key);
}

/// The bills that moved the partners' balances in the period, each once, with the running balance of what is listed.
Table PartnerMovements(Report& report, const PartnerReport& partner, const QStringList& types, QStringView number)
{
    report.UserScope("j.orgID");
    report.Where("j." + partner.key + " IS NOT NULL");
    report.Keys("j." + partner.key, QString("@" + partner.key));
    Report opening = report;
    const QString from = "FROM TacPartnerJournal j";
    const Money begin = Opening(opening, "j.billDate", kPartnerMove, from);
    report.Period("j.billDate");
    const QString type = BillTypeText("j");
    report.BillType(type, u"@nameOrder", types);
    report.Contains("j.billNo", number);
    const Table rows = report.Select({Text("BillID", "j.billID"), Text("billType", type), Day("billDate", "j.billDate"),
                                      Text("BillNo", "j.billNo"), Amount(partner.billed, "SUM(j.amountBilled)"),
                                      Amount(partner.settled, QString("SUM(") + kPartnerSettled + ")"),
                                      Amount("amountClose", QString("SUM(") + kPartnerMove + ")")},
                                     from, "j.billTable, j.billID, j.billDate, j.billNo",
                                     "j.billDate, j.billNo, j.billID, j.billTable");
    return Running(rows, begin);
}

/// The audited deliveries that still have money outstanding: what each billed, what was gathered on it or offset by
/// returned goods, and what is owed.
Table Ungathered(Report& report)
{
    report.Where("h.status IN ('C', 'R', 'A', 'M')");
    report.Where("h.amountReceivable > 0");
    report.UserScope("h.orgID");
    report.Period("h.dateDelivered");
    report.Keys("h.customerID", u"@customerID");
    report.Contains("h.deliveryNo", u"@billNo");
    return report.Select(
        {Text("BillID", "h.deliveryID"), Text("BillNo", "h.deliveryNo"), Day("billDate", "h.dateDelivered"),
         Text("customerName", "c.customerNameBrief"), Amount("amountGathering", "h.amountBilled"),
         Amount("amountGathered", "h.amountGathered + h.amountRejected"), Amount("amountOwed", "h.amountReceivable")},
        "FROM TslDelivery h LEFT JOIN TslCustomers c ON c.customerID = h.customerID", "",
        "h.dateDelivered, h.deliveryNo, h.deliveryID");
}

/// The texts of a list of codes, quoted for SQL; the codes are the product's own.
QString CodeList(const QStringList& codes)
{
    QStringList quoted;
    for (const QString& code : codes)
        quoted << "'" + code + "'";
    return "(" + quoted.join(", ") + ")";
}

/// The money that the customers' audited bills brought in, one row per entry or bill with its `customerID`, `orgID`
/// and `billDate`: what a delivery was paid with and what an order took ahead, as the partner journal has them (a
/// delivery paid out of the advance brings none); the money of a receipt, whose discount is none, and none for an
/// allowance, which moves no money; less what a return paid back.
QString MoneyReceived()
{
    const books::Settlement& receipts = books::KindOfHeader(u"TacGathering")->settlement;
    const books::Settlement& returns = books::KindOfHeader(u"TslRejects")->settlement;
    return "(SELECT j.customerID, j.orgID, j.billDate, j.amountSettled + j.amountAdvance AS amount"
           " FROM TacPartnerJournal j WHERE j.billTable IN ('TslDelivery', 'TslOrders')"
           " UNION ALL SELECT h.customerID, h.orgID, h.dateGathered, h.amountGathering FROM TacGathering h"
           " LEFT JOIN TacGatheringKinds k ON k.gatheringKindID = h.gatheringKindID"
           " WHERE h.status IN ('C', 'R', 'A', 'M') AND COALESCE(TRIM(k.gatheringKindNo), '') NOT IN " +
           CodeList(receipts.withoutAccount) +
           " UNION ALL SELECT h.customerID, h.orgID, h.dateRejected, -h.amountHasRejected FROM TslRejects h"
           " JOIN TbsRejectTypes t ON t.RejectTypeID = h.rejectTypeID"
           " WHERE h.status IN ('C', 'R', 'A', 'M') AND TRIM(t.RejectTypeNo) IN " +
           CodeList(returns.refundTypes) + ")";
}

/// The customer statement: per customer and brand the goods received and returned in the period; per customer its
/// balance before, the money received in the period (less what was paid back) and its balance at the end, the same
/// on each of its rows. A customer whose balance or books moved without goods has one row without a brand.
///
/// The money is what came in, not what the balance moved by besides the goods: a receipt's discount, an allowance
/// and an opening balance lower what is owed without any money.
Table CustomerAccountDetails(Report& report)
{
    report.Keys("x.customerID", u"@customerID");
    Report goods = report;
    Report money = report;

    // The customers' balances, from the journal.
    report.UserScope("x.orgID");
    UpToEnd(report, "x.billDate");
    const Before before = BeforePeriod(report, "x.billDate");
    const QString move = "(x.amountBilled - x.amountSettled - x.amountOffset - x.amountAdvance)";
    const Table balances = report.Select(
        {Text("customerID", "x.customerID"), Text("customerNameBrief", "c.customerNameBrief"),
         Amount("amountOwedBegin", "SUM(CASE WHEN " + before.sql + " THEN " + move + " ELSE 0 END)", before.values),
         Amount("amountOwedThis", "SUM(" + move + ")")},
        "FROM TacPartnerJournal x JOIN TslCustomers c ON c.customerID = x.customerID",
        "x.customerID, c.customerNo, c.customerNameBrief", "COALESCE(c.customerNo, ''), x.customerID");

    // The goods of the period per customer and brand, from the sale lines.
    goods.UserScope("x.orgID");
    goods.Period("x.billDate");
    const Table brands =
        goods.Select({Text("customerID", "x.customerID"), Text("brandName", "COALESCE(b.brandName, '')"),
                      Whole("qtyReceived", "SUM(CASE WHEN x.qty > 0 THEN x.qty ELSE 0 END)"),
                      Amount("amountReceived", "SUM(CASE WHEN x.qty > 0 THEN x.amount ELSE 0 END)"),
                      Whole("qtyRejected", "SUM(CASE WHEN x.qty < 0 THEN -x.qty ELSE 0 END)"),
                      Amount("amountRejected", "SUM(CASE WHEN x.qty < 0 THEN -x.amount ELSE 0 END)")},
                     "FROM " + SaleLines() +
                         " x LEFT JOIN TbsProducts p ON p.productID = x.productID"
                         " LEFT JOIN TbsStyles s ON s.styleID = p.styleID"
                         " LEFT JOIN TbsBrands b ON b.brandID = s.brandID",
                     "x.customerID, b.brandNo, b.brandName", "x.customerID, COALESCE(b.brandNo, ''), b.brandName");

    // The money of the period per customer.
    money.UserScope("x.orgID");
    money.Period("x.billDate");
    const Table moneyRows = money.Select({Text("customerID", "x.customerID"), Amount("amount", "SUM(x.amount)")},
                                         "FROM " + MoneyReceived() + " x", "x.customerID", "x.customerID");
    std::map<QString, Money> gatheredBy;
    for (int row = 0; row < moneyRows.RowCount(); ++row)
        gatheredBy[moneyRows.At(row, 0).Text().trimmed()] = moneyRows.At(row, 1).Amount();

    std::map<QString, std::vector<int>> byCustomer;
    for (int row = 0; row < brands.RowCount(); ++row)
        byCustomer[brands.At(row, "customerID").Text().trimmed()].push_back(row);

    Table result({{.name = "customerID"},
                  {.name = "customerNameBrief"},
                  {.name = "brandName"},
                  {.name = "amountOwedBegin", .type = FieldType::Money},
                  {.name = "qtyReceived", .type = FieldType::Integer},
                  {.name = "amountReceived", .type = FieldType::Money},
                  {.name = "totalReceived", .type = FieldType::Money},
                  {.name = "qtyRejected", .type = FieldType::Integer},
                  {.name = "amountRejected", .type = FieldType::Money},
                  {.name = "totalRejected", .type = FieldType::Money},
                  {.name = "amountGatheredThis", .type = FieldType::Money},
                  {.name = "amountOwedThis", .type = FieldType::Money}});
    for (int row = 0; row < balances.RowCount(); ++row) {
        const Value customer = balances.At(row, "customerID");
        const Money begin = balances.At(row, "amountOwedBegin").Amount();
        const Money close = balances.At(row, "amountOwedThis").Amount();
        const auto found = byCustomer.find(customer.Text().trimmed());
        const std::vector<int> lines = found == byCustomer.end() ? std::vector<int>() : found->second;
        const auto paid = gatheredBy.find(customer.Text().trimmed());
        const Money gathered = paid == gatheredBy.end() ? Money() : paid->second;
        if (lines.empty() && begin.IsZero() && close.IsZero() && gathered.IsZero())
            continue;
        Money received, rejected;
        for (const int line : lines) {
            received += brands.At(line, "amountReceived").Amount();
            rejected += brands.At(line, "amountRejected").Amount();
        }
        const auto append = [&](const QString& brand, qint64 qtyIn, Money amountIn, qint64 qtyOut, Money amountOut) {
            result.AppendRow({customer, balances.At(row, "customerNameBrief"), brand, begin, qtyIn, amountIn, received,
                              qtyOut, amountOut, rejected, gathered, close});
        };
        if (lines.empty())
            append({}, 0, Money(), 0, Money());
        for (const int line : lines)
            append(brands.At(line, "brandName").Text(), brands.At(line, "qtyReceived").Int(),
                   brands.At(line, "amountReceived").Amount(), brands.At(line, "qtyRejected").Int(),
                   brands.At(line, "amountRejected").Amount());
    }
    return result;
}

} // namespace

void RegisterAccountReports(Procedures& procedures)
{
    RegisterReport(procedures, "SPacBankAccountDaily",
                   "@userName,@dateBegin,@dateEnd,@customerID,@supplierID,@accountID,@nameOrder,@OrderNo,@messageNo",
                   BankAccountDaily);
    RegisterReport(procedures, "SPacGatheringPaying", "@userName,@dateBegin,@dateEnd,@accountID,@messageNo",
                   GatheringPaying);
    RegisterReport(procedures, "SPacGatheringPayingDetails",
                   "@userName,@dateBegin,@dateEnd,@accountID,@nameOrder,@orderNo,@messageNo", GatheringPayingDetails);
    RegisterReport(procedures, "SPacProcurementPP", "@userName,@dateBegin,@dateEnd,@supplierID,@messageNo",
                   [](Report& report) { return PartnerBalances(report, kSupplier, "supplierName"); });
    RegisterReport(procedures, "SPacProcurementPPDetails",
                   "@userName,@dateBegin,@dateEnd,@supplierID,@nameOrder,@OrderNo,@messageNo", [](Report& report) {
                       return PartnerMovements(report, kSupplier, PurchaseBillTypes(), u"@OrderNo");
                   });
    RegisterReport(procedures, "SPacSaleRG", "@userName,@dateBegin,@dateEnd,@customerID,@messageNo",
                   [](Report& report) { return PartnerBalances(report, kCustomer, "customerName"); });
    RegisterReport(procedures, "SPacSaleRGDetails",
                   "@userName,@dateBegin,@dateEnd,@customerID,@nameOrder,@OrderNo,@messageNo",
                   [](Report& report) { return PartnerMovements(report, kCustomer, SaleBillTypes(), u"@OrderNo"); });
    RegisterReport(procedures, "SPacUngathered", "@userName,@dateBegin,@dateEnd,@customerID,@billNo,@messageNo",
                   Ungathered);
    RegisterReport(procedures, "SPacCustomerAccountDetails", "@userID,@dateBegin,@dateEnd,@customerID,@messageNo",
                   CustomerAccountDetails);
}

} // namespace pellora::server
