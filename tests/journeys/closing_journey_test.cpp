// The monthly closing through its real window: the first open month of the sample chain, whose own bills are all
// audited, is held up by an open bill of every type that the closing lists; a double-click on each row opens the bill
// in its own program, and nothing for a type that the closing opens nothing for. Once they are gone the month closes,
// the status line shows the new period, and a bill dated before the new closing date can be neither audited nor
// undone through its window.

#include "tests/journeys/journey.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

namespace pellora::testing {
namespace {

const QString kLeave = "确定要退出本系统？";
const QString kBlocked = "以下单据未审核，请先审核，然后再进行月结操作！";
const QString kClosed = "月结成功！";

/// An open bill that holds up the closing: the code under which the closing lists it, its header, and the program
/// and window that open it; no program for a code that opens nothing.
struct Blocking {
    QString code;
    QString header;
    QString key;
    QString number;
    QString date;
    /// The columns that name the organisations, separated by commas: the head office in each.
    QString organisation;
    QString program = {};
    QString window = {};
    /// The window's title: what tells the distribution bills apart, which share one window class.
    QString title = {};
};

const QString kDistributionWindow = "TfrmDistributionBill";

// By code, as the closing sorts bills of one day by number and the journey numbers them by code.
const std::vector<Blocking> kBlocking = {
    {"AA", "TacBankBookkeeping", "bbID", "bbNo", "dateAccessed", "orgID", "I01", "TfrmTacBankBookkeeping"},
    {"AG", "TacGathering", "gatheringID", "gatheringNo", "dateGathered", "orgID", "I03", "TfrmTacGathering"},
    {"AI", "TacOtherGathering", "ogID", "ogNo", "dateGathered", "orgID", "I05", "TfrmTacOtherGathering"},
    {"AO", "TacOtherPaying", "opID", "opNo", "datePaid", "orgID", "I04", "TfrmTacOtherPaying"},
    {"AP", "TacPaying", "payingID", "payingNo", "datePaid", "orgID", "I02", "TfrmTacPaying"},
    {"AT", "TacMoneyAdjustment", "maID", "maNo", "dateAdjusted", "orgID", "I06", "TfrmTacMoneyAdjustment"},
    {"DB", "TdsReceival", "receivalID", "receivalNo", "dateReceived", "orgIDin,orgIDdelivered", "G05",
     kDistributionWindow, "配送收货"},
    {"DD", "TdsDelivery", "deliveryID", "deliveryNo", "dateDelivered", "orgIDdelivered,orgIDreceived", "G04",
     kDistributionWindow, "配送发货"},
    {"DE", "TdsRejectDelivery", "rejectDeliveryID", "rejectDeliveryNo", "dateDelivered", "orgIDdelivered,orgIDreceived",
     "G08", kDistributionWindow, "退货发货"},
    {"DR", "TdsRejectReceival", "rejectReceivalID", "rejectReceivalNo", "dateReceived", "orgIDreceived,orgIDdelivered",
     "G09", kDistributionWindow, "退货收货"},
    // A request for goods is listed under its program's code, which opens nothing here.
    {"G01", "TdsComplement", "complementID", "complementNo", "dateApplying", "orgIDapplying,orgIDapplied"},
    {"IC", "TstInventoryAdjust", "iaID", "iaNo", "dateAdjusted", "orgID", "E06", "TfrmTstInventoryAdjust"},
    {"II", "TstStockIn", "siID", "siNo", "dateIn", "orgID", "E03", "TfrmTstStockIn"},
    {"IO", "TstStockOut", "soID", "soNo", "dateOut", "orgID", "E04", "TfrmTstStockOut"},
    {"IP", "TstCostAdjust", "caID", "caNo", "dateAdjusted", "orgID", "E07", "TfrmTstCostAdjust"},
    {"IT", "TstStockTransfer", "stID", "stNo", "dateTransfered", "orgID", "E05", "TfrmTstStockTransfer"},
    {"PA", "TprReceival", "receivalID", "receivalNo", "receivalDate", "orgID", "C04", "TfrmTprReceival"},
    {"PO", "TprOrders", "prOrderID", "prOrderNo", "dateOrdered", "orgID", "C03", "TfrmTprOrders"},
    {"PR", "TprRejects", "rejectID", "rejectNo", "dateRejected", "orgID", "C05", "TfrmTprRejects"},
    // A cashier's float is the daily closing's to open.
    {"RB", "TrtCashierBorrowing", "cbID", "cbNo", "timeBorrowed", "orgID"},
    {"RR", "TrtRejects", "rejectID", "rejectNo", "dateRejected", "orgID", "F03", "TfrmTrtRejects"},
    {"SD", "TslDelivery", "deliveryID", "deliveryNo", "dateDelivered", "orgID", "D06", "TfrmTslDelivery"},
    {"SO", "TslOrders", "slOrderID", "slOrderNo", "dateOrdered", "orgID", "D05", "TfrmTslOrders"},
    {"SR", "TslRejects", "rejectID", "rejectNo", "dateRejected", "orgID", "D07", "TfrmTslRejects"},
};

QString Number(const Blocking& bill)
{
    return "YJ-" + bill.code;
}
QString Key(const QString& name)
{
    return "{MONTH-" + name + "}";
}

class ClosingJourney : public Journey {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Journey::SetUp());
        const QList<QJsonObject> config = Rows("Select ClosingYear,ClosingMonth,ClosingDay From TssConfiguration");
        ASSERT_EQ(config.size(), 1);
        m_closed = QDate(2000 + config[0]["ClosingYear"].toVariant().toInt(),
                         config[0]["ClosingMonth"].toVariant().toInt(), 1);
        ASSERT_EQ(config[0]["ClosingDay"].toVariant().toInt(), 0) << "the month closes on its last day";
        m_open = m_closed.addMonths(1);
        const QList<QJsonObject> top = Rows("Select orgID,orgName From TbsOrganizations Where parentOrgID Is Null");
        ASSERT_EQ(top.size(), 1);
        m_org = top[0]["orgID"].toString();
        m_orgName = top[0]["orgName"].toString().trimmed();
    }

    /// The day of the open month on which the journey's bills are dated.
    QString Dated() const { return m_open.addDays(9).toString(Qt::ISODate); }

    /// The bills of the tenant dated in the open month and not yet audited.
    int OpenBillsOfTheMonth() const
    {
        int open = 0;
        for (const Blocking& bill : kBlocking)
            open += int(Rows(QString("Select %1 From %2 Where status='U' And %3<'%4'")
                                 .arg(bill.key, bill.header, bill.date,
                                      m_open.addDays(m_open.daysInMonth() - 1).toString(Qt::ISODate)))
                            .size());
        return open;
    }

    QString Status(const QString& header, const QString& key, const QString& id) const
    {
        const QList<QJsonObject> rows = Rows(QString("Select status From %1 Where %2='%3'").arg(header, key, id));
        return rows.isEmpty() ? QString() : rows[0]["status"].toString().trimmed();
    }

    /// A stock-in of one piece into the head office's first warehouse, dated in the open month.
    QStringList StockIn(const QString& name) const
    {
        const QList<QJsonObject> warehouse = Rows("Select warehouseID From TstWarehouses Where warehouseNo='0001'");
        const QList<QJsonObject> product = Rows("Select productID From TbsProducts Where productNo Is Not Null "
                                                "Order By productNo");
        if (warehouse.isEmpty() || product.isEmpty())
            return {};
        return {QString("Insert Into TstStockIn (siID,aspID,siNo,dateIn,warehouseID,orgID) Values "
                        "('%1','Zero','%2','%3','%4','%5')")
                    .arg(Key(name), name, Dated(), warehouse[0]["warehouseID"].toString(), m_org),
                QString("Insert Into TstStockInDetails (siID,itemNo,productID,qtyIn,stockPrice) Values "
                        "('%1','0001','%2',1,50)")
                    .arg(Key(name), product[0]["productID"].toString())};
    }

    /// The events of a kind that the program logged after the first mark and before the second; an empty mark is the
    /// beginning or the end of the log.
    static QList<QJsonObject> Between(const DriverLog& log, const QString& event, const QString& after,
                                      const QString& before)
    {
        QList<QJsonObject> events;
        bool on = after.isEmpty();
        for (const QJsonObject& entry : log.Events()) {
            const bool mark = entry["event"].toString() == "mark";
            if (mark && entry["text"].toString() == after)
                on = true;
            else if (mark && !before.isEmpty() && entry["text"].toString() == before)
                break;
            else if (on && entry["event"].toString() == event)
                events << entry;
        }
        return events;
    }

    static DriverScript& Open(DriverScript& script, const QString& code)
    {
        return script.Front("TfrmMain").SelectByTip("tvwMenu", code).Key("tvwMenu", "Return");
    }
    /// Finds the bill of this number in a bill window: the conditions cleared, the number typed, and the search.
    static DriverScript& Find(DriverScript& script, const QString& field, const QString& number)
    {
        return script.Key(field, "F6").Key("popFind", "C").Type(field, number).Key(field, "F6").Key("popFind", "F");
    }

    QDate m_closed;
    QDate m_open;
    QString m_org;
    QString m_orgName;
};

TEST_F(ClosingJourney, OpenBillsHoldUpTheMonthUntilTheyAreGoneAndThenItsBillsAreFrozen)
{
    ASSERT_EQ(OpenBillsOfTheMonth(), 0) << "the sample chain's bills of its first open month are audited";
    const QString period = Period();
    ASSERT_EQ(period, QString("%1年%2月").arg(m_closed.year()).arg(m_closed.month()));

    // An open bill of every type, dated in the open month; a stock-in audited in it, which the closing freezes.
    QStringList statements;
    for (const Blocking& bill : kBlocking) {
        const QStringList organisations = bill.organisation.split(',');
        statements << QString("Insert Into %1 (%2,aspID,%3,%4,%5,status) Values ('%6','Zero','%7','%8',%9,'U')")
                          .arg(bill.header, bill.key, bill.number, bill.date, bill.organisation, Key(bill.code),
                               Number(bill), Dated(), QStringList(organisations.size(), "'" + m_org + "'").join(','));
    }
    statements << StockIn("YJ-AUDITED");
    ASSERT_NO_FATAL_FAILURE(Execute(statements));
    ASSERT_NO_FATAL_FAILURE(Execute({"Update TstStockIn Set status='C' Where siID='" + Key("YJ-AUDITED") + "'"}));
    ASSERT_EQ(Status("TstStockIn", "siID", Key("YJ-AUDITED")), "C");
    Serve();

    const QString closingWindow = "TfrmSPacClosingCheckMonthly";
    // The question names the day before which the server freezes the bills: the open month's last.
    const QString question =
        QString("确定要冻结[ %1 ]以前的所有单据？").arg(m_open.addDays(m_open.daysInMonth() - 1).toString(Qt::ISODate));
    DriverScript script;
    Login(script, "Public").Wait("TfrmMain").Front("TfrmMain").DumpText("pnlStatus");
    Open(script, "L04")
        .Answer("是")
        .Front(closingWindow)
        .DumpText("lblMessage")
        .DumpCells("Grid")
        .Shot(QString(SCREENS_DIR) + "/journeys/closing-blocked.png");
    // Each row in turn: the window of its program on that bill, or nothing.
    for (const Blocking& bill : kBlocking) {
        script.DoubleCell("Grid", 4, Number(bill));
        if (bill.program.isEmpty()) {
            script.DumpTitle();
            continue;
        }
        script.Front(bill.window).DumpTitle().DumpText("edt" + bill.number).Close().Front(closingWindow);
    }
    script.Close();
    Pause(script, "listed");
    // The bills are gone: the month closes.
    Open(script, "L04").Answer("是").Answer("是").Front("TfrmMain").DumpText("pnlStatus");
    Pause(script, "closed");
    // A bill dated before the new closing date: the open one cannot be audited, the audited one not undone.
    Open(script, "E03").Front("TfrmTstStockIn");
    Find(script, "edtsiNo", "YJ-OPEN").DumpText("edtsiNo").Click("spbConfirm").Answer("是").DumpText("spbConfirm");
    Find(script, "edtsiNo", "YJ-AUDITED").DumpText("edtsiNo").Click("spbConfirm").Answer("是").DumpText("spbConfirm");
    script.Close();
    StartHost(Leave(script));

    ASSERT_TRUE(AwaitPause("listed", std::chrono::seconds(150))) << Log().ToString().toStdString();
    DriverLog log = Log();
    EXPECT_EQ(log.Messages(), QStringList{question});
    const QString statusLine = log.LastText("pnlStatus");
    EXPECT_TRUE(statusLine.endsWith("会计期间 [ " + period + " ] ")) << statusLine.toStdString();
    EXPECT_EQ(log.LastText("lblMessage"), kBlocked);

    // The list: every open bill, under its type's caption, of the head office, on its day.
    QList<QStringList> expected;
    const QString day = QDate::fromString(Dated(), Qt::ISODate).toString("yyyy-MM-dd");
    for (const Blocking& bill : kBlocking)
        expected << QStringList{Number(bill), m_orgName, day};
    QList<QStringList> listed;
    for (const QStringList& row : log.LastCells("Grid"))
        if (row.size() > 6 && !row[4].isEmpty())
            listed << QStringList{row[4], row[5], row[6].left(10)};
    EXPECT_EQ(listed, expected) << log.ToString().toStdString();

    // What each double-click opened: the bill's own program on it, or the closing window still in front.
    const QList<QJsonObject> titles = log.Of("title");
    QStringList numbers;
    for (const QJsonObject& text : Between(log, "text", {}, "listed"))
        if (text["name"].toString().startsWith("edt"))
            numbers << text["text"].toString();
    ASSERT_EQ(titles.size(), qsizetype(kBlocking.size()));
    int opened = 0;
    for (size_t i = 0; i < kBlocking.size(); ++i) {
        const Blocking& bill = kBlocking[i];
        SCOPED_TRACE(bill.code.toStdString());
        if (bill.program.isEmpty()) {
            EXPECT_EQ(titles[qsizetype(i)]["class"].toString(), closingWindow);
            continue;
        }
        EXPECT_EQ(titles[qsizetype(i)]["class"].toString(), bill.window);
        EXPECT_TRUE(titles[qsizetype(i)]["title"].toString().startsWith(bill.title))
            << titles[qsizetype(i)]["title"].toString().toStdString();
        EXPECT_EQ(numbers.value(opened++), Number(bill));
    }
    EXPECT_EQ(Period(), period) << "the month stays open while bills hold it up";

    // The blocking bills are deleted; the audited stock-in stays.
    statements.clear();
    for (const Blocking& bill : kBlocking)
        statements << QString("Delete From %1 Where %2='%3'").arg(bill.header, bill.key, Key(bill.code));
    ASSERT_NO_FATAL_FAILURE(Execute(statements));
    Resume("listed");

    ASSERT_TRUE(AwaitPause("closed", std::chrono::seconds(60))) << Log().ToString().toStdString();
    log = Log();
    const QString next = QString("%1年%2月").arg(m_open.year()).arg(m_open.month());
    EXPECT_EQ(log.Messages(), (QStringList{question, question, kClosed}));
    EXPECT_EQ(Period(), next);
    EXPECT_EQ(Rows("Select closingYear,closingMonth From TacClosingMonthly").size(), 1);
    // The status line keeps what stands before the period, and shows the new one.
    EXPECT_EQ(log.LastText("pnlStatus"),
              statusLine.left(statusLine.indexOf("会计期间") - 2) + "  会计期间[ " + next + " ]");

    // A bill of the closed month that was still open when it closed.
    ASSERT_NO_FATAL_FAILURE(Execute(StockIn("YJ-OPEN")));
    Resume("closed");
    log = FinishHost(std::chrono::seconds(90));
    ExpectNoTimeout(log);
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(log.Messages().mid(3),
              (QStringList{"单据日期不在当前的会计区间内，不允许审核！", "本单据已结帐，不允许反审核！", kLeave}));
    QStringList shown;
    for (const QJsonObject& text : Between(log, "text", "closed", {}))
        shown << text["text"].toString();
    EXPECT_EQ(shown, (QStringList{"YJ-OPEN", "审核F12", "YJ-AUDITED", "反审核F12"}));
    EXPECT_EQ(Status("TstStockIn", "siID", Key("YJ-OPEN")), "U");
    EXPECT_EQ(Status("TstStockIn", "siID", Key("YJ-AUDITED")), "C");
}

} // namespace
} // namespace pellora::testing
