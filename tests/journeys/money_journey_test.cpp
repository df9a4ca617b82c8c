// Receipts from a customer and payments to a supplier through their real windows, settled against two audited bills
// of goods by each of the four kinds: money with a discount, whose surplus joins the partner's advance; the advance
// spent on what is left; an allowance; and money paid ahead. After each audit the server's own rows give what each
// bill of goods has settled and outstanding and its status, the partner's balance and the bank account's, against
// figures worked out by hand below. The bills are then undone, the last first, and each undo gives back what its audit
// booked; the books verify clean at the end. A settlement beyond what a bill has outstanding is refused on the way,
// with the server's reason, and the bill stays as it was typed.

#include "tests/journeys/journey.h"

#include <QDate>
#include <QJsonObject>

#include <cmath>
#include <map>

namespace pellora::testing {
namespace {

const QString kLeave = "确定要退出本系统？";

/// The chain's account for wholesale money, and the settle method of a bank transfer.
const QString kAccount = "120908563410801";
const QString kBankTransfer = "0004";

/// A bill of goods that the journey settles: its number, and quantity x price.
struct Goods {
    QString number;
    int qty;
    int price;
};

/// One receipt or payment: its kind, the money and discount typed (empty where the kind locks them), and its lines:
/// the bill of goods, and the amount typed, or none where the line is ticked to take what is outstanding.
struct Settling {
    QString kind;
    QString money;
    QString discount = {};
    std::vector<std::pair<QString, QString>> lines = {};
    /// Whether the settle method and the account are typed.
    bool account = false;
    /// Whether a line is ticked with the mouse, by a double-click, rather than with the space bar.
    bool mouse = false;
};

/// The figures after an audit: per bill of goods "settled outstanding status", then what the partner's balance and
/// the bank account's have moved by since the bills of goods were audited.
using Figures = std::map<QString, QString>;

/// What tells the receipt and the payment apart, and the figures of their journeys.
struct Twin {
    const char* name;
    QString program, window, partner, partnerNo, kindField, accountField, amountField;
    QString header, key, numberField;
    QString goodsHeader, goodsKey, goodsNumber, goodsDate, goodsLines, settled, outstanding;
    /// The partner's balance on its row: a customer's advance, what is payable to a supplier.
    QString partnerTable, balance;
    std::vector<Goods> goods;
    /// The bill with too much settled on its one line, and the server's reason, "%1" the bill's number.
    Settling excessive;
    QString refusal;
    std::vector<Settling> bills;
    /// Before the first bill, and after each one's audit.
    std::vector<Figures> figures;
};

// A customer without an advance is delivered 2 x 500 = 1000.00 and 1 x 600 = 600.00.
//   0001  the first ticked, 1000.00, and 400.00 of the second: 1400.00, by 1600.00 with 50.00 off: the discount
//         and 1350.00 of the money settle, 250.00 joins the advance; the account takes 1600.00
//   0002  the second ticked: its 200.00 out of the advance, which keeps 50.00
//   0003  an allowance of 80.00 joins the advance: 130.00
//   0004  300.00 paid ahead, as cash: a receipt of this kind names no account: 430.00
const Twin kReceipt{
    .name = "Receipts",
    .program = "I03",
    .window = "TfrmTacGathering",
    .partner = "customerID",
    .partnerNo = "0001",
    .kindField = "gatheringKindID",
    .accountField = "accountGathering",
    .amountField = "amountGathering",
    .header = "TacGathering",
    .key = "gatheringID",
    .numberField = "gatheringNo",
    .goodsHeader = "TslDelivery",
    .goodsKey = "deliveryID",
    .goodsNumber = "deliveryNo",
    .goodsDate = "dateDelivered",
    .goodsLines = "TslDeliveryDetails",
    .settled = "amountGathered",
    .outstanding = "amountReceivable",
    .partnerTable = "TslCustomers",
    .balance = "depositSL",
    .goods = {{"JM-SD-1", 2, 500}, {"JM-SD-2", 1, 600}},
    .excessive = {"0001", "700", "0", {{"JM-SD-2", "700"}}, true},
    .refusal = "源单“JM-SD-2”尚未结清的只有 600.00，单据“%1”要结算 700.00",
    .bills = {{"0001", "1600", "50", {{"JM-SD-1", {}}, {"JM-SD-2", "400"}}, true},
              {"0002", {}, {}, {{"JM-SD-2", {}}}, false, true},
              {"0003", "80"},
              {"0004", "300"}},
    .figures =
        {{{"JM-SD-1", "0.00 1000.00 C"}, {"JM-SD-2", "0.00 600.00 C"}, {"balance", "0.00"}, {"bank", "0.00"}},
         {{"JM-SD-1", "1000.00 0.00 R"}, {"JM-SD-2", "400.00 200.00 R"}, {"balance", "250.00"}, {"bank", "1600.00"}},
         {{"JM-SD-1", "1000.00 0.00 R"}, {"JM-SD-2", "600.00 0.00 R"}, {"balance", "50.00"}, {"bank", "1600.00"}},
         {{"JM-SD-1", "1000.00 0.00 R"}, {"JM-SD-2", "600.00 0.00 R"}, {"balance", "130.00"}, {"bank", "1600.00"}},
         {{"JM-SD-1", "1000.00 0.00 R"}, {"JM-SD-2", "600.00 0.00 R"}, {"balance", "430.00"}, {"bank", "1600.00"}}},
};

// A supplier that is owed nothing delivers 4 x 200 = 800.00 and 5 x 100 = 500.00: 1300.00 payable.
//   0001  the first ticked, 800.00, and 200.00 of the second: 1000.00, by 1300.00 with 20.00 off: the discount and
//         980.00 of the money settle, 320.00 joins the advance: 300.00 outstanding less 320.00 is -20.00 payable;
//         the account gives 1300.00
//   0002  the second ticked: its 300.00 out of the advance, which keeps 20.00: still -20.00
//   0003  an allowance of 50.00: -70.00
//   0004  200.00 paid ahead, from the account, which a payment of this kind names: -270.00
const Twin kPayment{
    .name = "Payments",
    .program = "I02",
    .window = "TfrmTacPaying",
    .partner = "supplierID",
    .partnerNo = "0006",
    .kindField = "payingKindID",
    .accountField = "accountPaying",
    .amountField = "amountPaying",
    .header = "TacPaying",
    .key = "payingID",
    .numberField = "payingNo",
    .goodsHeader = "TprReceival",
    .goodsKey = "receivalID",
    .goodsNumber = "receivalNo",
    .goodsDate = "receivalDate",
    .goodsLines = "TprReceivalDetails",
    .settled = "amountPaid",
    .outstanding = "amountPayable",
    .partnerTable = "TprSuppliers",
    .balance = "amountPayable",
    .goods = {{"JM-PA-1", 4, 200}, {"JM-PA-2", 5, 100}},
    .excessive = {"0001", "600", "0", {{"JM-PA-2", "600"}}, true},
    .refusal = "源单“JM-PA-2”尚未结清的只有 500.00，单据“%1”要结算 600.00",
    .bills = {{"0001", "1300", "20", {{"JM-PA-1", {}}, {"JM-PA-2", "200"}}, true},
              {"0002", {}, {}, {{"JM-PA-2", {}}}, false, true},
              {"0003", "50"},
              {"0004", "200", {}, {}, true}},
    .figures =
        {{{"JM-PA-1", "0.00 800.00 C"}, {"JM-PA-2", "0.00 500.00 C"}, {"balance", "0.00"}, {"bank", "0.00"}},
         {{"JM-PA-1", "800.00 0.00 R"}, {"JM-PA-2", "200.00 300.00 R"}, {"balance", "-1320.00"}, {"bank", "-1300.00"}},
         {{"JM-PA-1", "800.00 0.00 R"}, {"JM-PA-2", "500.00 0.00 R"}, {"balance", "-1320.00"}, {"bank", "-1300.00"}},
         {{"JM-PA-1", "800.00 0.00 R"}, {"JM-PA-2", "500.00 0.00 R"}, {"balance", "-1370.00"}, {"bank", "-1300.00"}},
         {{"JM-PA-1", "800.00 0.00 R"}, {"JM-PA-2", "500.00 0.00 R"}, {"balance", "-1570.00"}, {"bank", "-1500.00"}}},
};

/// The grid columns of a line: the bill of goods, the tick and the amount settled now.
constexpr int kGoodsCol = 2;
constexpr int kTickCol = 7;
constexpr int kSettlingCol = 8;

class MoneyJourney : public Journey, public ::testing::WithParamInterface<const Twin*> {
protected:
    const Twin& T() const { return *GetParam(); }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Journey::SetUp());
        // The bills of goods, audited: from the distribution centre's store, of the head office.
        const QString partner = One(QString("Select %1 From %2 Where %3No='%4'")
                                        .arg(T().partner, T().partnerTable, T().partner.chopped(2), T().partnerNo),
                                    T().partner);
        const QString org = One("Select orgID From TbsOrganizations Where orgNo='0001'", "orgID");
        const QString warehouse = One("Select warehouseID From TstWarehouses Where warehouseNo='0002'", "warehouseID");
        const QString product =
            One("Select productID From TbsProducts Where productNo='2026RFLYQ2002酒红M'", "productID");
        ASSERT_FALSE(partner.isEmpty() || org.isEmpty() || warehouse.isEmpty() || product.isEmpty());
        QStringList statements;
        for (const Goods& goods : T().goods) {
            const QString key = "{" + goods.number + "}";
            statements << QString("Insert Into %1 (%2,aspID,%3,%4,%5,warehouseID,orgID,status) Values "
                                  "('%6','Zero','%7','%8','%9','%10','%11','U')")
                              .arg(T().goodsHeader, T().goodsKey, T().goodsNumber, T().goodsDate, T().partner, key,
                                   goods.number, QDate::currentDate().toString(Qt::ISODate), partner)
                              .arg(warehouse, org)
                       << QString("Insert Into %1 (%2,itemNo,productID,qty,unitPrice) Values ('%3','0001','%4',%5,%6)")
                              .arg(T().goodsLines, T().goodsKey, key, product)
                              .arg(goods.qty)
                              .arg(goods.price)
                       << QString("Update %1 Set status='C' Where %2='%3'").arg(T().goodsHeader, T().goodsKey, key);
        }
        ASSERT_NO_FATAL_FAILURE(Execute(statements));
        m_balance = Balance();
        m_bank = Bank();
        m_sampleBills = Bills();
    }

    double Balance() const
    {
        return One(QString("Select %1 From %2 Where %3No='%4'")
                       .arg(T().balance, T().partnerTable, T().partner.chopped(2), T().partnerNo),
                   T().balance)
            .toDouble();
    }
    double Bank() const
    {
        return One("Select balance From TbsBankAccounts Where accountNo='" + kAccount + "'", "balance").toDouble();
    }

    /// The only value of a SELECT.
    QString One(const QString& statement, const QString& column) const
    {
        const QList<QJsonObject> rows = Rows(statement);
        EXPECT_EQ(rows.size(), 1) << statement.toStdString();
        return rows.isEmpty() ? QString() : rows[0][column].toVariant().toString().trimmed();
    }
    static QString Fixed(double amount) { return QString::number(std::abs(amount) < 0.005 ? 0.0 : amount, 'f', 2); }
    static QString Fixed(const QString& amount) { return Fixed(amount.toDouble()); }

    Figures Now() const
    {
        Figures now;
        for (const Goods& goods : T().goods) {
            const QList<QJsonObject> rows =
                Rows(QString("Select %1,%2,status From %3 Where %4='%5'")
                         .arg(T().settled, T().outstanding, T().goodsHeader, T().goodsNumber, goods.number));
            if (rows.size() == 1)
                now[goods.number] = Fixed(rows[0][T().settled].toVariant().toString()) + ' ' +
                                    Fixed(rows[0][T().outstanding].toVariant().toString()) + ' ' +
                                    rows[0]["status"].toString().trimmed();
        }
        now["balance"] = Fixed(Balance() - m_balance);
        now["bank"] = Fixed(Bank() - m_bank);
        return now;
    }

    /// The receipts or payments of the partner that the journey made, "number status", in the order they were
    /// numbered.
    QStringList Bills() const
    {
        QStringList bills;
        for (const QJsonObject& row : Rows(QString("Select b.%1,b.status From %2 b Join %3 p On p.%4=b.%4 Where "
                                                   "p.%5No='%6' Order By b.%1")
                                               .arg(T().numberField, T().header, T().partnerTable, T().partner,
                                                    T().partner.chopped(2), T().partnerNo)))
            bills << row[T().numberField].toString().trimmed() + ' ' + row["status"].toString().trimmed();
        for (const QString& sample : m_sampleBills)
            bills.removeAll(sample);
        return bills;
    }

    static DriverScript& Field(DriverScript& script, const QString& field, const QString& text)
    {
        return script.Type("edt" + field, text).Key("edt" + field, "Tab");
    }

    /// Opens the window from the menu; the record picker of the bills of goods is filled as it shows.
    DriverScript& Open(DriverScript& script) const
    {
        return script.Front("TfrmMain").SelectByTip("tvwMenu", T().program).Key("tvwMenu", "Return").Front(T().window);
    }

    /// Types a new bill: the partner and the kind, the money, then each line picked from the partner's bills of
    /// goods, ticked or typed; and saves it.
    DriverScript& Type(DriverScript& script, const Settling& bill) const
    {
        script.Click("spbInsert");
        Field(script, T().partner, T().partnerNo);
        Field(script, T().kindField, bill.kind);
        if (bill.account) {
            Field(script, "methodID", kBankTransfer);
            Field(script, T().accountField, kAccount);
        }
        if (!bill.money.isEmpty())
            Field(script, T().amountField, bill.money);
        if (!bill.discount.isEmpty())
            Field(script, "amountDiscount", bill.discount);
        int row = 0;
        for (const auto& [goods, amount] : bill.lines) {
            ++row;
            // Down opens the picker on the cell; Enter picks the row clicked.
            script.Cell("Grid", kGoodsCol, row)
                .Key(kFocused, "Down")
                .Cell("SelectDataGrid", 2, goods)
                .Key(kFocused, "Return")
                .Key(kFocused, "Tab");
            if (amount.isEmpty() && bill.mouse)
                script.DoubleCell("Grid", kTickCol, QString::number(row));
            else if (amount.isEmpty())
                script.Cell("Grid", kTickCol, row).Key(kFocused, "Space");
            else
                script.Cell("Grid", kSettlingCol, row).Type(kFocused, amount).Key(kFocused, "Tab");
        }
        return script.Click("spbSave");
    }

    /// Finds the bill of this number: the conditions cleared, the number typed, and the search.
    DriverScript& Find(DriverScript& script, const QString& number) const
    {
        const QString field = "edt" + T().numberField;
        return script.Key(field, "F6").Key("popFind", "C").Type(field, number).Key(field, "F6").Key("popFind", "F");
    }

    double m_balance = 0;
    double m_bank = 0;
    /// The sample chain's own bills of the partner.
    QStringList m_sampleBills;
};

TEST_P(MoneyJourney, EachKindSettlesAsWorkedOutAndTheUndoGivesEverythingBack)
{
    ASSERT_EQ(Now(), T().figures[0]);
    Serve();

    // The day of the bills: the one with too much on a line first, then one bill of each kind, each in a window of
    // its own, since the picker shows what the bills of goods had outstanding when the window was shown.
    DriverScript day;
    Login(day, "Public").Wait("TfrmMain");
    Open(day);
    Type(day, T().excessive).Click("spbConfirm").Answer("是");
    day.DumpCells("Grid").DumpText("spbConfirm").Close();
    Pause(day, "refused");
    for (size_t i = 0; i < T().bills.size(); ++i) {
        Open(day);
        Type(day, T().bills[i]).Click("spbConfirm").DumpText("spbConfirm");
        day.Shot(QString(SCREENS_DIR) + "/journeys/money-" + T().program + "-" + T().bills[i].kind + ".png").Close();
        Pause(day, QString("audited %1").arg(i));
    }
    StartHost(Leave(day));

    ASSERT_TRUE(AwaitPause("refused", std::chrono::seconds(90))) << Log().ToString().toStdString();
    DriverLog log = Log();
    QStringList bills = Bills();
    ASSERT_EQ(bills.size(), 1);
    const QString excessive = bills[0].section(' ', 0, 0);
    EXPECT_EQ(log.Messages(), QStringList{T().refusal.arg(excessive)}) << log.ToString().toStdString();
    // The bill stays as typed: open, in the window and on the server.
    EXPECT_EQ(log.LastText("spbConfirm"), "审核F12");
    const QList<QStringList> cells = log.LastCells("Grid");
    const auto& [goods, amount] = T().excessive.lines[0];
    ASSERT_FALSE(cells.isEmpty());
    EXPECT_EQ(cells[0].value(kGoodsCol), goods);
    EXPECT_EQ(cells[0].value(kSettlingCol), Fixed(amount));
    EXPECT_EQ(bills[0].section(' ', 1), "U");
    EXPECT_EQ(Fixed(One(QString("Select d.%1 From %2Details d Join %2 b On b.%3=d.%3 Where b.%4='%5'")
                            .arg(T().amountField, T().header, T().key, T().numberField, excessive),
                        T().amountField)),
              Fixed(amount));
    EXPECT_EQ(Now(), T().figures[0]) << "nothing was settled";
    Resume("refused");

    for (size_t i = 0; i < T().bills.size(); ++i) {
        const QString mark = QString("audited %1").arg(i);
        ASSERT_TRUE(AwaitPause(mark, std::chrono::seconds(60))) << Log().ToString().toStdString();
        SCOPED_TRACE(T().bills[i].kind.toStdString());
        EXPECT_EQ(Log().LastText("spbConfirm"), "反审核F12");
        EXPECT_EQ(Now(), T().figures[i + 1]);
        Resume(mark);
    }
    log = FinishHost(std::chrono::seconds(60));
    ExpectNoTimeout(log);
    EXPECT_EQ(log.Messages().mid(1), QStringList{kLeave});
    bills = Bills();
    ASSERT_EQ(bills.size(), qsizetype(T().bills.size() + 1)) << bills.join(", ").toStdString();
    if (HasFailure())
        return;

    // The next day the bills are undone, the last first: a bill's advance is spent by the bills after it. The one
    // refused is deleted.
    DriverScript undo;
    Login(undo, "Public").Wait("TfrmMain");
    Open(undo);
    for (size_t i = T().bills.size(); i-- > 0;) {
        Find(undo, bills[qsizetype(i) + 1].section(' ', 0, 0)).Click("spbConfirm").DumpText("spbConfirm");
        Pause(undo, QString("undone %1").arg(i));
    }
    Find(undo, excessive).Click("spbDelete").Answer("是").Close();
    StartHost(Leave(undo));
    for (size_t i = T().bills.size(); i-- > 0;) {
        const QString mark = QString("undone %1").arg(i);
        ASSERT_TRUE(AwaitPause(mark, std::chrono::seconds(90))) << Log().ToString().toStdString();
        SCOPED_TRACE(T().bills[i].kind.toStdString());
        EXPECT_EQ(Log().LastText("spbConfirm"), "审核F12");
        EXPECT_EQ(Now(), T().figures[i]);
        Resume(mark);
    }
    log = FinishHost(std::chrono::seconds(60));
    ExpectNoTimeout(log);
    EXPECT_EQ(log.Messages(log.Pids().value(1)), (QStringList{"确定要删除当前资料？", kLeave}));
    QStringList undone;
    for (qsizetype i = 1; i < bills.size(); ++i)
        undone << bills[i].section(' ', 0, 0) + " U";
    EXPECT_EQ(Bills(), undone);
    EXPECT_EQ(Now(), T().figures[0]);
    const Ran verified = m_server.RunOnData({"verify"}, {"--tenant", "Zero"});
    EXPECT_EQ(verified.code, 0) << verified.out.toStdString() << verified.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Twins, MoneyJourney, ::testing::Values(&kReceipt, &kPayment),
                         [](const ::testing::TestParamInfo<const Twin*>& info) { return info.param->name; });

} // namespace
} // namespace pellora::testing
