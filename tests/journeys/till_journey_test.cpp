// The till as a shop works it, through the real program against the real server with the sample chain, by the
// keyboard alone: products by scanner code, product number and style matrix, a price, a quantity and discounts
// changed, a VIP customer, a sale held while the next customer pays, the held sale recalled and paid with change, and
// a retail return of part of it, saved and audited. After each step that reaches the server, its own rows give the
// sales, their lines, the stock of the shop's warehouse, what the cashier owes and the VIP customer's marks, against
// figures worked out by hand below. Then a till that starts while the server does not answer: it sells from its
// cache, and its sales reach the server, each once, when the program runs online again.

#include "platform/files/ini_file.h"
#include "platform/text/code_page.h"
#include "platform/values/money.h"
#include "tests/journeys/journey.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>

#include <map>

namespace pellora::testing {
namespace {

const QString kLeave = "确定要退出本系统？";
const QString kOffline = "服务器无应答，数据将缓存到本地";

/// The shop manager of 广州天河店, who works the till and audits the shop's returns, and the shop's clerk.
const QString kManager = "huangli";
const QString kClerk = "zhaomin";
/// The shop's warehouse, which its till sells from.
const QString kShopWarehouse = "0005";
/// A VIP customer of the shop with a discount of 90.
const QString kVipNo = "0002";

/// A jacket at 599 that a scanner knows by a code of its own, and by its product number.
const QString kScannerCode = "6901234500017";
const QString kJacket = "2026RFJK1001黑色L";
/// A denim jacket at 399 in sizes XS to XL, blue first: its matrix takes two in XS and one in S.
const QString kDenimStyle = "JK2001";
const QString kDenimXS = "2026RFJK2001浅蓝XS";
const QString kDenimS = "2026RFJK2001浅蓝S";
/// A skirt at 219 and jeans at 299.
const QString kSkirt = "2026RFBSQ2001黑色M";
const QString kJeans = "2026RFNZK1001浅蓝30";
/// For the offline till: a cardigan at 599, other jeans at 299 and a skirt in another colour.
const QString kCardigan = "2026RFMS2001灰色M";
const QString kOtherJeans = "2026RFNZK1001浅蓝31";
const QString kOtherSkirt = "2026RFBSQ2001卡其L";

/// The line grid's cells of a line as the till shows them: name, brand price, discount, receivable price, actual
/// price, quantity, amount.
using TillLine = QStringList;

class TillJourney : public Journey {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Journey::SetUp());
        // The shop's scanner reads the jacket's own code, which the chain keeps as its bar code.
        Execute({"Update TbsProducts Set barcode='" + kScannerCode + "' Where productNo='" + kJacket + "'"});
    }

    static QString Screen(const QString& name) { return QString(SCREENS_DIR) + "/journeys/" + name + ".png"; }

    /// The script's steps for opening a program from the menu by the keyboard.
    static DriverScript& Open(DriverScript& script, const QString& code, const QString& windowClass)
    {
        return script.Front("TfrmMain").SelectByTip("tvwMenu", code).Key("tvwMenu", "Return").Front(windowClass);
    }
    /// Typed into the bar-code box as a scanner types, ended with Enter.
    static DriverScript& Scan(DriverScript& script, const QString& text)
    {
        return script.Type("edtBarCode", text).Key("edtBarCode", "Return");
    }
    /// A command code of the till, and the number that its dialog asks for, typed over the start value.
    static DriverScript& CommandCode(DriverScript& script, const QString& code, const QString& number)
    {
        return Scan(script, code + "/")
            .Front("TfrmNumeric")
            .Type(kFocused, number)
            .Key(kFocused, "Return")
            .Front("TfrmTrtSale");
    }
    /// Checkout with the cash typed into the dialog, and Enter: which confirms at once when the cash is what is due.
    static DriverScript& PayCash(DriverScript& script, const QString& cash)
    {
        return Scan(script, "1/").Front("TfrmPay").DumpText("edtNeed").Type("edtCash", cash).Key("edtCash", "Return");
    }

    // What the server holds

    /// A column of a row, whatever the case its table writes it in, as text.
    static QString Text(const QJsonObject& row, const QString& column)
    {
        for (auto it = row.begin(); it != row.end(); ++it)
            if (it.key().compare(column, Qt::CaseInsensitive) == 0)
                return it.value().toVariant().toString().trimmed();
        return {};
    }
    /// An amount as money, to the cent; an empty one is 0.00.
    static QString Cents(const QJsonObject& row, const QString& column)
    {
        return Money::Parse(Text(row, column)).value_or(Money()).Fixed(2);
    }
    /// The only value of a SELECT, as text.
    QString Value(const QString& statement, const QString& column) const
    {
        const QList<QJsonObject> rows = Rows(statement);
        EXPECT_EQ(rows.size(), 1) << statement.toStdString();
        return rows.isEmpty() ? QString() : Text(rows[0], column);
    }
    static QString InList(const QStringList& texts) { return "('" + texts.join("','") + "')"; }

    /// The till's sales of these numbers, in the order of their numbers: number, VIP customer's number ("-" for
    /// none), quantity, total of the lines, received total, cash, marks earned and status; and the cashier and
    /// warehouse, by number.
    QStringList Sales(const QStringList& numbers) const
    {
        QStringList sales;
        for (const QJsonObject& row :
             Rows("Select s.slNo,s.vipID,s.qtyTotal,s.total,s.actTotal,s.amountCash,s.marks,s.status,e.empNo,"
                  "w.warehouseNo From TrtSale s Join TbsEmployees e On e.empID=s.operator Join TstWarehouses w On "
                  "w.warehouseID=s.warehouseID Where s.slNo In " +
                  InList(numbers) + " Order By s.slNo")) {
            const QString vip = Text(row, "vipID");
            sales << QStringList{Text(row, "slNo"),
                                 vip.isEmpty()
                                     ? "-"
                                     : Value("Select vipNo From TbsVipCustomers Where vipID='" + vip + "'", "vipNo"),
                                 Text(row, "qtyTotal"),
                                 Cents(row, "total"),
                                 Cents(row, "actTotal"),
                                 Cents(row, "amountCash"),
                                 Text(row, "marks"),
                                 Text(row, "status"),
                                 Text(row, "empNo"),
                                 Text(row, "warehouseNo")}
                         .join(' ');
        }
        return sales;
    }
    /// A sale's lines as the server stores them: item number, product, quantity, brand price, discount, receivable
    /// price, actual price and amount.
    QStringList SaleLines(const QString& number) const
    {
        QStringList lines;
        for (const QJsonObject& row : Rows(
                 "Select d.itemNo,p.productNo,d.qty,d.brandPrice,d.discount,d.actPrice,d.unitPrice,d.amount From "
                 "TrtSaleDetails d Join TrtSale s On s.slID=d.slID Join TbsProducts p On p.productID=d.productID Where "
                 "s.slNo='" +
                 number + "' Order By d.itemNo"))
            lines << QStringList{Text(row, "itemNo"),
                                 Text(row, "productNo"),
                                 Text(row, "qty"),
                                 Cents(row, "brandPrice"),
                                 Money::Parse(Text(row, "discount")).value_or(Money()).Fixed(0),
                                 Cents(row, "actPrice"),
                                 Cents(row, "unitPrice"),
                                 Cents(row, "amount")}
                         .join(' ');
        return lines;
    }
    /// The stock of the products in the shop's warehouse, by product number.
    std::map<QString, int> Stock(const QStringList& products) const
    {
        std::map<QString, int> stock;
        for (const QJsonObject& row :
             Rows("Select p.productNo,i.qty From TstInventory i Join TbsProducts p On p.productID=i.productID Join "
                  "TstWarehouses w On w.warehouseID=i.warehouseID Where w.warehouseNo='" +
                  kShopWarehouse + "' And p.productNo In " + InList(products)))
            stock[Text(row, "productNo")] = Text(row, "qty").toInt();
        return stock;
    }
    static std::map<QString, int> Moved(std::map<QString, int> stock, const std::map<QString, int>& moves)
    {
        for (const auto& [product, qty] : moves)
            stock[product] += qty;
        return stock;
    }
    /// What the user's employee owes as a cashier: billed by sales, less what returns offset.
    Money Owed(const QString& user) const
    {
        const QList<QJsonObject> rows =
            Rows("Select Sum(j.amountBilled-j.amountSettled-j.amountOffset-j.amountAdvance) As owed From "
                 "TacPartnerJournal j Join TscUsers u On u.empID=j.cashierID Where u.userName='" +
                 user + "'");
        return rows.isEmpty() ? Money() : Money::Parse(Text(rows[0], "owed")).value_or(Money());
    }
    /// The VIP customer's marks: earned in all, and still to redeem.
    QString Marks() const
    {
        const QList<QJsonObject> rows =
            Rows("Select totalMark,actMark From TbsVipCustomers Where vipNo='" + kVipNo + "'");
        return rows.isEmpty() ? QString() : Text(rows[0], "totalMark") + ' ' + Text(rows[0], "actMark");
    }
    static QString MarksPlus(const QString& marks, int earned)
    {
        return QString("%1 %2")
            .arg(marks.section(' ', 0, 0).toInt() + earned)
            .arg(marks.section(' ', 1).toInt() + earned);
    }

    /// The first sale number that the installation gives today: after the largest of its prefix on the server.
    QString FirstSaleNumber() const
    {
        const QString prefix = "RS-" + IniFile(Client("Installation.ini")).Read("Installation", "ClientNo") + "-" +
                               QDate::currentDate().toString("yyyyMMdd");
        const QString largest =
            Value("Select Max(Right(slNo,4)) As serial From TrtSale Where Left(slNo,15)='" + prefix + "'", "serial");
        return prefix + QString("-%1").arg(largest.toInt() + 1, 4, 10, QChar('0'));
    }
    static QString NextNumber(const QString& number)
    {
        return number.chopped(4) + QString("%1").arg(number.right(4).toInt() + 1, 4, 10, QChar('0'));
    }

    /// Every dump of the grid, in order: the lines that hold a product, as TillLine.
    static QList<QList<TillLine>> TillScreens(const DriverLog& log, const QString& grid)
    {
        QList<QList<TillLine>> screens;
        for (const QJsonObject& entry : log.Of("cells")) {
            if (entry["name"].toString() != grid)
                continue;
            QList<TillLine> lines;
            for (const QJsonValue row : entry["rows"].toArray()) {
                const QStringList cells = row.toVariant().toStringList();
                if (!cells.value(1).isEmpty())
                    lines << cells.mid(1, 7);
            }
            screens << lines;
        }
        return screens;
    }
    /// Every dumped text of the widget, in order.
    static QStringList Texts(const DriverLog& log, const QString& objectName)
    {
        QStringList texts;
        for (const QJsonObject& entry : log.Of("text"))
            if (entry["name"].toString() == objectName)
                texts << entry["text"].toString();
        return texts;
    }
    /// The server recomputes its books from the bills, and finds them as they stand.
    void ExpectBooksClean() const
    {
        const Ran verified = m_server.RunOnData({"verify"}, {"--tenant", "Zero"});
        EXPECT_EQ(verified.code, 0) << verified.out.toStdString() << verified.err.toStdString();
    }
    /// The value of a status panel, after its label.
    static QString PanelValue(const QString& text) { return text.section(u'：', 1).trimmed(); }
};

TEST_F(TillJourney, KeyboardSellsDiscountsHoldsRecallsPaysAndReturns)
{
    const QStringList goods = {kJacket, kDenimXS, kDenimS, kSkirt, kJeans};
    const std::map<QString, int> stockBefore = Stock(goods);
    ASSERT_EQ(stockBefore.size(), goods.size()) << "the shop stocks every product of the journey";
    const Money owedBefore = Owed(kManager);
    const QString marksBefore = Marks();
    const QString managerNo = Value("Select e.empNo From TbsEmployees e Join TscUsers u On u.empID=e.empID Where "
                                    "u.userName='" +
                                        kManager + "'",
                                    "empNo");
    Serve();
    const QString held = FirstSaleNumber();
    const QString paidFirst = NextNumber(held);

    DriverScript script;
    Login(script, kManager).Wait("TfrmMain");
    Open(script, "F02", "TfrmTrtSale").DumpText("StatusBar0Panel0");
    // The first customer's sale, which she puts aside when he goes for another size:
    //   1  the jacket by its scanner code, 2 of it     599.00
    //   2  the jacket again, by its product number      599.00
    //   3  the denim jacket in XS, 2 of it, 80 percent  399.00 x 80% = 319.20
    //   4  the denim jacket in S, at a price of 350     350.00
    // then 95 percent on the whole sale, and the VIP customer's 90 percent on that, each price to the cent:
    //   1, 2  599.00 -> 569.05 -> 512.145 = 512.15    2 x 512.15 = 1024.30 and 512.15
    //   3     319.20 -> 303.24 -> 272.916 = 272.92    2 x 272.92 =  545.84
    //   4     350.00 -> 332.50 -> 299.25              1 x 299.25 =  299.25    6 pieces, 2381.54 in all
    Scan(script, kScannerCode);
    Scan(script, kJacket);
    // The style's number opens its matrix on the first colour's first size; Enter takes it.
    Scan(script, kDenimStyle).Type(kFocused, "2").Key(kFocused, "Right").Type(kFocused, "1").Key(kFocused, "Return");
    CommandCode(script, "11", "350");
    script.Key("edtBarCode", "Up").Key("edtBarCode", "Up").Key("edtBarCode", "Up");
    CommandCode(script, "12", "2");
    script.Key("edtBarCode", "Down").Key("edtBarCode", "Down");
    CommandCode(script, "13", "80");
    CommandCode(script, "14", "95");
    Scan(script, "3/").Type(kFocused, kVipNo).Key(kFocused, "Return");
    script.DumpCells("sgdSale").DumpText("StatusBar2Panel1").Key("spbHook", "Return").DumpText("StatusBar0Panel0");

    // The next customer pays the skirt and the jeans, 219 + 299 = 518.00, exactly in cash.
    Scan(script, kSkirt);
    Scan(script, kJeans);
    PayCash(script, "518").Front("TfrmTrtSale").DumpText("StatusBar0Panel0");
    Pause(script, "paid");

    // The held sale comes back whole, and its customer pays 2400 in cash: 18.46 change, shown at the first Enter and
    // confirmed at the next.
    script.Key("spbGet", "Return").Front("TfrmRetailDetails").DumpCells("UpperGrid").Key(kFocused, "Alt+Y");
    script.Front("TfrmTrtSale")
        .DumpCells("sgdSale")
        .DumpText("StatusBar0Panel0")
        .DumpText("StatusBar2Panel1")
        .Shot(Screen("till-busiest"));
    PayCash(script, "2400").DumpText("edtReturn").Shot(Screen("till-change")).Key(kFocused, "Return");
    script.Front("TfrmTrtSale");
    Pause(script, "recalled paid");
    script.Key("edtBarCode", "Escape");

    // The customer brings back one jacket and one denim jacket in XS of the held sale. The lines that the sale gives
    // stand by style, colour and price: the jacket's 3 in L, the denim's 2 in XS, its 1 in S.
    Open(script, "F03", "TfrmTrtRejects").Key(kFocused, "F1").Type("edtvipID", kVipNo).Key("edtvipID", "Tab");
    script.Key(kFocused, "Alt+S").Front("TfrmBill").Select("MasterGrid", held).Key(kFocused, "Alt+Y");
    script.Front("TfrmTrtRejects").Key(kFocused, "Alt+1").Key(kFocused, "Up").Key(kFocused, "Up");
    // Past the style and the colour to the jacket's L; back to the denim's XS below it; then its S, emptied.
    for (int col = 0; col < 4; ++col)
        script.Key(kFocused, "Right");
    script.Type(kFocused, "1").Key(kFocused, "Left").Key(kFocused, "Left").Key(kFocused, "Down").Type(kFocused, "1");
    script.Key(kFocused, "Right").Key(kFocused, "Down").Type(kFocused, "").Key(kFocused, "Left");
    script.DumpText("edtrejectNo").Shot(Screen("till-return")).Key(kFocused, "F3");
    Pause(script, "return saved");
    script.Key(kFocused, "F12").DumpText("spbConfirm").Key("edtremark", "Escape");
    Leave(script);

    StartHost(script);
    // The sale put aside has the number shown first, the one paid meanwhile the next, and the screen a third.
    ASSERT_TRUE(AwaitPause("paid")) << Log().ToString().toStdString();
    {
        const DriverLog log = Log();
        const QStringList numbers = Texts(log, "StatusBar0Panel0");
        ASSERT_EQ(numbers.size(), 3) << log.ToString().toStdString();
        EXPECT_EQ(PanelValue(numbers[0]), held);
        EXPECT_EQ(PanelValue(numbers[1]), paidFirst);
        EXPECT_EQ(PanelValue(numbers[2]), NextNumber(paidFirst));
        EXPECT_EQ(PanelValue(Texts(log, "StatusBar2Panel1").value(0)), "陈子豪");
        EXPECT_EQ(Texts(log, "edtNeed"), QStringList{"518.00"});
        const QList<TillLine> heldLines = {
            {"男士立领夹克黑色L", "599.00", "100%", "599.00", "512.15", "2", "1,024.30"},
            {"男士立领夹克黑色L", "599.00", "100%", "599.00", "512.15", "1", "512.15"},
            {"女士短款牛仔夹克浅蓝XS", "399.00", "80%", "319.20", "272.92", "2", "545.84"},
            {"女士短款牛仔夹克浅蓝S", "399.00", "100%", "399.00", "299.25", "1", "299.25"},
        };
        EXPECT_EQ(TillScreens(log, "sgdSale").value(0), heldLines);

        EXPECT_EQ(Sales({held, paidFirst}),
                  QStringList{paidFirst + " - 2 518.00 518.00 518.00 0 C " + managerNo + ' ' + kShopWarehouse})
            << "the sale held is not stored";
        EXPECT_EQ(SaleLines(paidFirst), QStringList({"0001 " + kSkirt + " 1 219.00 100 219.00 219.00 219.00",
                                                     "0002 " + kJeans + " 1 299.00 100 299.00 299.00 299.00"}));
        EXPECT_EQ(Stock(goods), Moved(stockBefore, {{kSkirt, -1}, {kJeans, -1}}));
        EXPECT_EQ(Owed(kManager), owedBefore + *Money::Parse(u"518"));
        EXPECT_EQ(Marks(), marksBefore) << "a sale without a VIP customer earns no marks";
    }
    Resume("paid");

    ASSERT_TRUE(AwaitPause("recalled paid")) << Log().ToString().toStdString();
    {
        const DriverLog log = Log();
        const QList<TillLine> recalled = TillScreens(log, "sgdSale").value(1);
        EXPECT_EQ(recalled, TillScreens(log, "sgdSale").value(0)) << "the recalled sale is the one held, line for line";
        EXPECT_EQ(PanelValue(Texts(log, "StatusBar0Panel0").value(3)), held) << "it keeps its number";
        EXPECT_EQ(PanelValue(Texts(log, "StatusBar2Panel1").value(1)), "陈子豪") << "and its VIP customer";
        EXPECT_EQ(Texts(log, "edtNeed").value(1), "2381.54");
        EXPECT_EQ(Texts(log, "edtReturn"), QStringList{"18.46"});
        // The viewer listed the one sale held: its rows show the key, hidden, and the number.
        QStringList heldNumbers;
        for (const QStringList& row : log.LastCells("UpperGrid"))
            if (!row.value(2).isEmpty())
                heldNumbers << row.value(2);
        EXPECT_EQ(heldNumbers, QStringList{held});

        // 2381 marks for 2381.54; the cashier owes 518.00 + 2381.54 = 2899.54 more.
        EXPECT_EQ(
            Sales({held, paidFirst}),
            QStringList({held + ' ' + kVipNo + " 6 2381.54 2400.00 2400.00 2381 C " + managerNo + ' ' + kShopWarehouse,
                         paidFirst + " - 2 518.00 518.00 518.00 0 C " + managerNo + ' ' + kShopWarehouse}));
        EXPECT_EQ(SaleLines(held), QStringList({"0001 " + kJacket + " 2 599.00 100 599.00 512.15 1024.30",
                                                "0002 " + kJacket + " 1 599.00 100 599.00 512.15 512.15",
                                                "0003 " + kDenimXS + " 2 399.00 80 319.20 272.92 545.84",
                                                "0004 " + kDenimS + " 1 399.00 100 399.00 299.25 299.25"}));
        EXPECT_EQ(Stock(goods),
                  Moved(stockBefore, {{kSkirt, -1}, {kJeans, -1}, {kJacket, -3}, {kDenimXS, -2}, {kDenimS, -1}}));
        EXPECT_EQ(Owed(kManager), owedBefore + *Money::Parse(u"2899.54"));
        EXPECT_EQ(Marks(), MarksPlus(marksBefore, 2381));
    }
    Resume("recalled paid");

    // The return of one jacket at 512.15 and one denim jacket at 272.92, 785.07, is kept open: nothing moves yet.
    ASSERT_TRUE(AwaitPause("return saved")) << Log().ToString().toStdString();
    const QString returned = Log().LastText("edtrejectNo");
    const auto returnLines = [&] {
        QStringList lines;
        for (const QJsonObject& row : Rows("Select p.productNo,d.qty,d.unitPrice,d.slNo From TrtRejectDetails d Join "
                                           "TrtRejects r On r.rejectID=d.rejectID Join TbsProducts p On "
                                           "p.productID=d.productID Where r.rejectNo='" +
                                           returned + "' Order By p.productNo"))
            lines << Text(row, "productNo") + ' ' + Text(row, "qty") + ' ' + Cents(row, "unitPrice") + ' ' +
                         Text(row, "slNo");
        return lines;
    };
    const auto returnStatus = [&] {
        return Value("Select status From TrtRejects Where rejectNo='" + returned + "'", "status");
    };
    {
        EXPECT_EQ(returnStatus(), "U");
        EXPECT_EQ(returnLines(), QStringList({kJacket + " 1 512.15 " + held, kDenimXS + " 1 272.92 " + held}));
        EXPECT_EQ(Stock(goods),
                  Moved(stockBefore, {{kSkirt, -1}, {kJeans, -1}, {kJacket, -3}, {kDenimXS, -2}, {kDenimS, -1}}));
        EXPECT_EQ(Owed(kManager), owedBefore + *Money::Parse(u"2899.54"));
    }
    Resume("return saved");

    const DriverLog log = FinishHost(std::chrono::seconds(150));
    ExpectNoTimeout(log);
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(log.Messages(), QStringList{kLeave}) << "nothing was refused on the way";
    EXPECT_EQ(log.LastText("spbConfirm"), "反审核F12") << "the return is audited";

    // Audited, the goods are back in the warehouse, the sale's lines know what came back of them, the cashier owes
    // 2899.54 - 785.07 = 2114.47, and the VIP customer loses 785 of the 2381 marks.
    EXPECT_EQ(returnStatus(), "C");
    EXPECT_EQ(Stock(goods),
              Moved(stockBefore, {{kSkirt, -1}, {kJeans, -1}, {kJacket, -2}, {kDenimXS, -1}, {kDenimS, -1}}));
    QStringList back;
    for (const QJsonObject& row :
         Rows("Select p.productNo,Sum(d.qtyRejected) As back From TrtSaleDetails d Join TrtSale s On s.slID=d.slID "
              "Join TbsProducts p On p.productID=d.productID Where s.slNo='" +
              held + "' Group By p.productNo Order By p.productNo"))
        back << Text(row, "productNo") + ' ' + Text(row, "back");
    EXPECT_EQ(back, QStringList({kJacket + " 1", kDenimS + " 0", kDenimXS + " 1"}));
    EXPECT_EQ(Owed(kManager), owedBefore + *Money::Parse(u"2114.47"));
    EXPECT_EQ(Marks(), MarksPlus(marksBefore, 2381 - 785));
    ExpectBooksClean();
}

TEST_F(TillJourney, TillSellsWhileTheServerIsDownAndItsSalesArriveOnceWhenItAnswers)
{
    const QStringList goods = {kCardigan, kOtherJeans, kOtherSkirt};
    const std::map<QString, int> stockBefore = Stock(goods);
    ASSERT_EQ(stockBefore.size(), goods.size()) << "the shop stocks every product of the journey";
    const Money owedBefore = Owed(kClerk);

    // The clerk's till has met the server once, which filled its cache.
    Serve();
    DriverScript online;
    Login(online, kClerk).Wait("TfrmMain");
    RunHost(Leave(online));
    ASSERT_EQ(ExitCode(), 0) << Log().ToString().toStdString();
    StopServer();

    // The next morning the server does not answer. Two customers pay exactly in cash: the cardigan, 599.00; the
    // jeans and the skirt, 299 + 219 = 518.00.
    DriverScript offline;
    offline.Answer("是");
    Login(offline, kClerk).Wait("TfrmMain");
    Open(offline, "F02", "TfrmTrtSale").DumpText("StatusBar0Panel0");
    Scan(offline, kCardigan);
    PayCash(offline, "599").Front("TfrmTrtSale").DumpText("StatusBar0Panel0");
    Scan(offline, kOtherJeans);
    Scan(offline, kOtherSkirt);
    PayCash(offline, "518").Front("TfrmTrtSale").Shot(Screen("till-offline")).Key("edtBarCode", "Escape");
    DriverLog log = RunHost(Leave(offline));
    ExpectNoTimeout(log);
    EXPECT_EQ(ExitCode(), 0);
    ASSERT_EQ(log.Pids().size(), 2);
    EXPECT_EQ(log.Messages(log.Pids()[1]), QStringList({kOffline, kLeave}));
    const QStringList shown = Texts(log, "StatusBar0Panel0");
    ASSERT_EQ(shown.size(), 2);
    const QStringList numbers = {PanelValue(shown[0]), PanelValue(shown[1])};
    EXPECT_NE(numbers[0], numbers[1]);
    EXPECT_EQ(numbers[1], NextNumber(numbers[0]));
    EXPECT_EQ(Texts(log, "edtNeed"), QStringList({"599.00", "518.00"}));

    // Both wait in the day's file, and nothing of them is on the server.
    const QString waiting = Client("Cache/Update/RS" + QDate::currentDate().toString("yyyyMMdd") + ".txt");
    QFile file(waiting);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << waiting.toStdString();
    const QString kept = FromCodePage(file.readAll());
    file.close();
    EXPECT_TRUE(kept.contains(numbers[0]) && kept.contains(numbers[1])) << kept.toStdString();
    EXPECT_EQ(Sales(numbers), QStringList());

    // The server answers again; the program starts, and the till sends the file as it opens.
    Serve();
    DriverScript again;
    Login(again, kClerk).Wait("TfrmMain");
    Open(again, "F02", "TfrmTrtSale").Key("edtBarCode", "Escape");
    log = RunHost(Leave(again));
    ExpectNoTimeout(log);
    EXPECT_EQ(ExitCode(), 0);
    ASSERT_EQ(log.Pids().size(), 3);
    EXPECT_EQ(log.Messages(log.Pids()[2]), QStringList{kLeave});

    const QString clerkNo = Value("Select e.empNo From TbsEmployees e Join TscUsers u On u.empID=e.empID Where "
                                  "u.userName='" +
                                      kClerk + "'",
                                  "empNo");
    EXPECT_EQ(Sales(numbers),
              QStringList({numbers[0] + " - 1 599.00 599.00 599.00 0 C " + clerkNo + ' ' + kShopWarehouse,
                           numbers[1] + " - 2 518.00 518.00 518.00 0 C " + clerkNo + ' ' + kShopWarehouse}));
    EXPECT_EQ(Value("Select Count(*) As n From TrtSale Where slNo In " + InList(numbers), "n"), "2")
        << "each sale once";
    EXPECT_EQ(SaleLines(numbers[1]), QStringList({"0001 " + kOtherJeans + " 1 299.00 100 299.00 299.00 299.00",
                                                  "0002 " + kOtherSkirt + " 1 219.00 100 219.00 219.00 219.00"}));
    EXPECT_EQ(Stock(goods), Moved(stockBefore, {{kCardigan, -1}, {kOtherJeans, -1}, {kOtherSkirt, -1}}));
    EXPECT_EQ(Owed(kClerk), owedBefore + *Money::Parse(u"1117"));
    EXPECT_FALSE(QFile::exists(waiting)) << "the file goes once the server holds its sales";
    ExpectBooksClean();
}

} // namespace
} // namespace pellora::testing
