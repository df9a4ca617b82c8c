// Goods between a shop and its head office, through the real bill windows of two installations that run side by
// side: the shop's manager on one, the head office's administrator on the other, each program open while the other
// works. Down the goods chain the shop asks for jeans, the head office approves part, plans part of that and delivers
// it in two parts out of its distribution centre, and the shop receives them in two parts and the rest; back up the
// return chain the shop asks to return some, the head office approves part, the shop sends part of that and the head
// office receives it. After each bill that reaches the server, its own rows give what each source line has carried on,
// the statuses, the stock of both warehouses and what is under way, against figures worked out by hand below: every
// piece and every yuan stays in a warehouse or on the road. One receival asks for more than was sent, and is refused
// with the server's reason while the bill stays as typed. At the end the server recomputes its books and agrees.

#include "tests/journeys/journey.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <functional>
#include <map>

namespace pellora::testing {
namespace {

const QString kLeave = "确定要退出本系统？";
const QString kCompany = "衣尚服饰连锁";
/// The shop's manager, of 广州天河店, and the head office's administrator.
const QString kShopManager = "huangli";
const QString kOffice = "Public";
/// The organisations by their numbers: the head office and the shop.
const QString kHeadOffice = "0001";
const QString kShop = "0004";
/// The distribution centre's warehouse that the head office delivers from and takes returns into, and the shop's.
const QString kCentre = "0002";
const QString kShopWarehouse = "0005";

/// Jeans that the chain buys at 72.80 a piece, in two colours and the waist sizes 27 to 34; each colour is a row of its
/// own in the bill's lines, in this order.
const QString kJeans = "NZK2001";
const QStringList kColours = {"深蓝", "浅蓝"};
const QStringList kSizes = {"27", "28", "29", "30", "31", "32", "33", "34"};
constexpr int kDark = 1;
constexpr int kLight = 2;

/// The remarks that the bills carry, by which a user tells them apart in the list of source bills.
const QString kRequestRemark = "天河店补货";
const QString kApprovalRemark = "同意部分补货";
const QString kPlanRemark = "本周配送";
const QString kFirstDeliveryRemark = "第一车";
const QString kSecondDeliveryRemark = "第二车";
const QString kReturnRemark = "天河店退货";
const QString kReturnApprovalRemark = "同意部分退货";
const QString kReturnDeliveryRemark = "牛仔裤退回中心";
const QString kFirstReceivalRemark = "第一车先收";
const QString kSecondReceivalRemark = "第二车收货";
const QString kLastReceivalRemark = "第一车余数";
const QString kReturnReceivalRemark = "退货收到";
/// Every remark of the journey's bills: the sample's own bills of the same tables are none of them.
const QStringList kJourneyRemarks = {kRequestRemark,        kApprovalRemark,       kPlanRemark,
                                     kFirstDeliveryRemark,  kSecondDeliveryRemark, kReturnRemark,
                                     kReturnApprovalRemark, kReturnDeliveryRemark, kFirstReceivalRemark,
                                     kSecondReceivalRemark, kLastReceivalRemark,   kReturnReceivalRemark};

/// Quantities by colour row and size.
using Sizes = std::map<std::pair<int, QString>, int>;
/// Rows of the server by "colour size": "quantity carried", or "quantity value".
using Figures = std::map<QString, QString>;

/// A distribution bill's tables and fields, as the journey reads them back.
struct Stage {
    QString program;
    QString table;
    QString detailTable;
    QString keyField;
    QString remarkField;
    QString qtyField;
    QString carriedField;
    /// The caption of the window that lists its source bills; empty for a bill that starts a chain.
    QString pickTitle;
    /// The list column, in the window that lists the source bills, that shows the source's remark.
    int sourceRemarkCol = 0;
};

const Stage kRequest{.program = "G01",
                     .table = "TdsComplement",
                     .detailTable = "TdsComplementDetails",
                     .keyField = "complementID",
                     .remarkField = "remarkApplying",
                     .qtyField = "qtyApplying",
                     .carriedField = "qtyApproved"};
const Stage kApproval{.program = "G02",
                      .table = "TdsComplementReply",
                      .detailTable = "TdsComplementReplyDetails",
                      .keyField = "complementReplyID",
                      .remarkField = "remarkReplied",
                      .qtyField = "qtyApproved",
                      .carriedField = "qtyPlanned",
                      .pickTitle = "选择要货单",
                      .sourceRemarkCol = 4};
const Stage kPlan{.program = "G03",
                  .table = "TdsDistribution",
                  .detailTable = "TdsDistributionDetails",
                  .keyField = "distributionID",
                  .remarkField = "remark",
                  .qtyField = "qtyPlanned",
                  .carriedField = "qtyDelivered",
                  .pickTitle = "选择要货审批单",
                  .sourceRemarkCol = 4};
const Stage kDelivery{.program = "G04",
                      .table = "TdsDelivery",
                      .detailTable = "TdsDeliveryDetails",
                      .keyField = "deliveryID",
                      .remarkField = "remarkOut",
                      .qtyField = "qtyDelivered",
                      .carriedField = "qtyReceived",
                      .pickTitle = "选择配送计划单",
                      .sourceRemarkCol = 6};
const Stage kReceival{.program = "G05",
                      .table = "TdsReceival",
                      .detailTable = "TdsReceivalDetails",
                      .keyField = "receivalID",
                      .remarkField = "remarkIn",
                      .qtyField = "qtyReceived",
                      .pickTitle = "选择配送发货单",
                      .sourceRemarkCol = 7};
const Stage kReturn{.program = "G06",
                    .table = "TdsRejects",
                    .detailTable = "TdsRejectDetails",
                    .keyField = "rejectID",
                    .remarkField = "remarkApplying",
                    .qtyField = "qtyApplying",
                    .carriedField = "qtyApproved"};
const Stage kReturnApproval{.program = "G07",
                            .table = "TdsRejectReply",
                            .detailTable = "TdsRejectReplyDetails",
                            .keyField = "rejectReplyID",
                            .remarkField = "remarkReplied",
                            .qtyField = "qtyApproved",
                            .carriedField = "qtyDelivered",
                            .pickTitle = "选择配送退货单",
                            .sourceRemarkCol = 4};
const Stage kReturnDelivery{.program = "G08",
                            .table = "TdsRejectDelivery",
                            .detailTable = "TdsRejectDeliveryDetails",
                            .keyField = "rejectDeliveryID",
                            .remarkField = "remarkDelivered",
                            .qtyField = "qtyDelivered",
                            .carriedField = "qtyReceived",
                            .pickTitle = "选择退货审批单",
                            .sourceRemarkCol = 4};
const Stage kReturnReceival{.program = "G09",
                            .table = "TdsRejectReceival",
                            .detailTable = "TdsRejectReceivalDetails",
                            .keyField = "rejectReceivalID",
                            .remarkField = "remarkReceived",
                            .qtyField = "qtyReceived",
                            .pickTitle = "选择退货发货单",
                            .sourceRemarkCol = 6};

/// The size cells of the stacked layout, which every bill window opens in: the row's style, its colour, then the
/// sizes of its group in their order.
int SizeCol(const QString& size)
{
    return 3 + int(kSizes.indexOf(size));
}

class DistributionJourney : public Journey {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Journey::SetUp());
        m_shop = m_client;
        m_office = AddClient("office");
    }

    static QString Screen(const QString& name)
    {
        return QString(SCREENS_DIR) + "/journeys/distribution-" + name + ".png";
    }

    // The script's steps

    /// Opens the bill window of the program from the menu, and starts a new bill.
    static DriverScript& Insert(DriverScript& script, const Stage& stage)
    {
        return script.SelectByTip("tvwMenu", stage.program)
            .Key("tvwMenu", "Return")
            .Front("TfrmDistributionBill")
            .Click("spbInsert");
    }
    /// Types into a header field and leaves it with Tab, which resolves a lookup's code.
    static DriverScript& Field(DriverScript& script, const QString& field, const QString& text)
    {
        return script.Type("edt" + field, text).Key("edt" + field, "Tab");
    }
    /// Chooses a lookup's record by its code from the list that Down opens, as a shop's user picks a warehouse of the
    /// head office, which the shop's own lists do not hold.
    static DriverScript& Choose(DriverScript& script, const QString& field, const QString& code)
    {
        return script.Key("edt" + field, "Down").Cell("LookUpGrid", 1, code).Key(kFocused, "Return");
    }
    static DriverScript& TypeCell(DriverScript& script, int col, int row, const QString& text)
    {
        return script.Cell("Grid", col, row).Type(kFocused, {}).Type(kFocused, text).Key(kFocused, "Tab");
    }
    /// Types quantities into the size cells of the rows, from the row's colour onwards as a user steps onto it; a
    /// quantity of 0 empties the cell.
    static DriverScript& Quantities(DriverScript& script, const Sizes& sizes)
    {
        for (const auto& [place, qty] : sizes) {
            script.Cell("Grid", 2, place.first);
            TypeCell(script, SizeCol(place.second), place.first, qty == 0 ? QString() : QString::number(qty));
        }
        return script;
    }
    /// Picks the source bill that carries the remark from the window that lists them, which shows its lines, and OK.
    static DriverScript& Pick(DriverScript& script, const Stage& stage, const QString& sourceRemark)
    {
        const QString title = stage.pickTitle + " - " + kCompany;
        return script.Click("spbSelectBill")
            .Wait(title)
            .Cell("MasterGrid", stage.sourceRemarkCol, sourceRemark)
            .Click("SpeedButton2")
            .Gone(title);
    }
    /// Saves and audits the bill, logs its lines as shown, takes its picture and closes it.
    static DriverScript& SaveAndAudit(DriverScript& script, const QString& shot)
    {
        return script.Click("spbSave")
            .Click("spbConfirm")
            .DumpText("spbConfirm")
            .DumpCells("Grid")
            .Shot(Screen(shot))
            .Close()
            .Front("TfrmMain");
    }
    /// Stops at a mark until the test has looked at the server; the program waits as long as a user would.
    DriverScript& Hold(DriverScript& script, const QString& mark) const
    {
        script.Limit(std::chrono::minutes(10));
        return Pause(script, mark).Limit(std::chrono::seconds(30));
    }

    // The two programs

    /// Starts the program of an installation with its script, and waits until it holds at its first mark.
    bool Start(const QString& client, const DriverScript& script, const QString& mark)
    {
        UseClient(client);
        StartHost(script);
        return Reached(mark);
    }
    /// Lets the program of an installation go on from the mark it holds at, until the next mark; none: until it ends.
    bool Go(const QString& client, const QString& from, const QString& to = {})
    {
        UseClient(client);
        Resume(from);
        if (!to.isEmpty())
            return Reached(to);
        const DriverLog log = FinishHost(std::chrono::seconds(60));
        EXPECT_EQ(ExitCode(), 0) << log.ToString().toStdString();
        return !HasFailure();
    }
    /// Whether the program has come to the mark with every check so far met: the figures of a later step build on
    /// those of the steps before.
    bool Reached(const QString& mark)
    {
        const bool reached = AwaitPause(mark, std::chrono::seconds(180));
        EXPECT_TRUE(reached) << mark.toStdString() << '\n' << Log().ToString().toStdString();
        ExpectNoTimeout(Log());
        return reached && !HasFailure();
    }
    /// The program of an installation: the pid that the log gives its process, the shop's having started first.
    qint64 Pid(const QString& client) const { return Log().Pids().value(client == m_shop ? 0 : 1); }
    /// The last dump of the text of a widget, or of a grid's cells, by the program of the installation.
    QString LastText(const QString& client, const QString& objectName) const
    {
        QString text;
        for (const QJsonObject& entry : Log().Of("text", Pid(client)))
            if (entry["name"].toString() == objectName)
                text = entry["text"].toString();
        return text;
    }
    QList<QStringList> LastCells(const QString& client) const
    {
        QList<QStringList> rows;
        for (const QJsonObject& entry : Log().Of("cells", Pid(client)))
            if (entry["name"].toString() == "Grid") {
                rows.clear();
                for (const QJsonValue row : entry["rows"].toArray())
                    rows << row.toVariant().toStringList();
            }
        return rows;
    }

    // What the server holds

    QString Value(const QString& statement, const QString& column) const
    {
        const QList<QJsonObject> rows = Rows(statement);
        EXPECT_EQ(rows.size(), 1) << statement.toStdString();
        return rows.isEmpty() ? QString() : rows[0][column].toVariant().toString().trimmed();
    }
    static QString Fixed(const QJsonValue& value, int decimals)
    {
        return QString::number(value.toVariant().toString().toDouble(), 'f', decimals);
    }
    /// The products' colour and size, for the lines of a detail table joined as `d`.
    static QString ProductJoin()
    {
        return " Join TbsProducts p On p.productID=d.productID Join TbsColors c On c.colorID=p.colorID Join TbsSizes "
               "z On z.sizeID=p.sizeID ";
    }
    static QString Place(const QJsonObject& row)
    {
        for (auto it = row.begin(); it != row.end(); ++it)
            if (it.key().compare("sizeName", Qt::CaseInsensitive) == 0)
                return row["colorName"].toString().trimmed() + ' ' + it.value().toString().trimmed();
        return {};
    }

    /// The journey's bills of a stage, by their remarks, with their statuses.
    std::map<QString, QString> BillStatuses(const Stage& stage) const
    {
        std::map<QString, QString> statuses;
        for (const QJsonObject& row : Rows(QString("Select %1,status From %2 Where %1 In ('%3')")
                                               .arg(stage.remarkField, stage.table, kJourneyRemarks.join("','"))))
            statuses[row[stage.remarkField].toString().trimmed()] = row["status"].toString().trimmed();
        return statuses;
    }
    /// The lines of the stage's bill with the remark: "quantity carried" of each product, the carried quantity left out
    /// for a bill that ends a chain.
    Figures Lines(const Stage& stage, const QString& remark) const
    {
        Figures lines;
        const QString carried = stage.carriedField.isEmpty() ? QString("0") : "d." + stage.carriedField;
        for (const QJsonObject& row :
             Rows(QString("Select c.colorName,z.sizeName,d.%1 As qty,%2 As carried From %3 d Join %4 b On b.%5=d.%5 %6 "
                          "Where b.%7='%8'")
                      .arg(stage.qtyField, carried, stage.detailTable, stage.table, stage.keyField, ProductJoin(),
                           stage.remarkField, remark))) {
            QString figure = Fixed(row["qty"], 0);
            if (!stage.carriedField.isEmpty())
                figure += ' ' + Fixed(row["carried"], 0);
            lines[Place(row)] = figure;
        }
        return lines;
    }
    /// The journey's jeans in a warehouse: "quantity value" of each product that holds goods or value.
    Figures Stock(const QString& warehouse) const
    {
        Figures stock;
        for (const QJsonObject& row :
             Rows("Select c.colorName,z.sizeName,d.qty,d.amountStocked From TstInventory d" + ProductJoin() +
                  "Join TbsStyles s On s.styleID=p.styleID Join TstWarehouses w On w.warehouseID=d.warehouseID Where "
                  "w.warehouseNo='" +
                  warehouse + "' And s.styleNo='" + kJeans + "'"))
            if (row["qty"].toVariant().toDouble() != 0 || row["amountStocked"].toVariant().toDouble() != 0)
                stock[Place(row)] = Fixed(row["qty"], 0) + ' ' + Fixed(row["amountStocked"], 2);
        return stock;
    }
    /// Pieces of the jeans at 72.80, as the figures show them.
    static QString Pieces(int n) { return Figure(n, n * qint64(7280)); }
    /// The stock with as many more pieces of each product at 72.80 as given, fewer for a number below 0.
    static Figures Moved(const Figures& stock, const std::map<QString, int>& by)
    {
        Goods goods;
        for (const auto& [place, figure] : stock)
            goods[place] = {figure.section(' ', 0, 0).toLongLong(), Cents(figure.section(' ', 1, 1).toDouble())};
        for (const auto& [place, n] : by) {
            goods[place].first += n;
            goods[place].second += n * qint64(7280);
        }
        return Shown(goods);
    }
    /// The pieces of a product in the stock.
    static int Held(const Figures& stock, const QString& place)
    {
        const auto found = stock.find(place);
        return found == stock.end() ? 0 : found->second.section(' ', 0, 0).toInt();
    }
    /// The sizes of a colour in the stock, most pieces first.
    static QStringList MostHeld(const Figures& stock, const QString& colour)
    {
        std::vector<std::pair<int, QString>> held;
        for (const QString& size : kSizes)
            held.emplace_back(Held(stock, colour + ' ' + size), size);
        std::ranges::stable_sort(held, std::greater{}, &std::pair<int, QString>::first);
        QStringList sizes;
        for (const auto& [pieces, size] : held)
            sizes << size;
        return sizes;
    }
    /// Pieces and cents by "colour size".
    using Goods = std::map<QString, std::pair<qint64, qint64>>;
    static qint64 Cents(double amount) { return qRound64(amount * 100); }
    static QString Figure(qint64 pieces, qint64 cents)
    {
        return QString::number(pieces) + ' ' + (cents < 0 ? "-" : "") + QString::number(std::abs(cents) / 100) + '.' +
               QString::number(std::abs(cents) % 100).rightJustified(2, '0');
    }
    /// "quantity value" of each product that holds either.
    static Figures Shown(const Goods& goods)
    {
        Figures figures;
        for (const auto& [place, held] : goods)
            if (held.first != 0 || held.second != 0)
                figures[place] = Figure(held.first, held.second);
        return figures;
    }
    /// What the journey has put under way, of both chains: "quantity value" of each product that audited deliveries
    /// sent and audited receivals have not yet taken in, at what it cost when it left, less what the sample had under
    /// way before.
    Figures UnderWay() const
    {
        Goods road = m_sampleRoad;
        for (auto& [place, goods] : road)
            goods = {-goods.first, -goods.second};
        AddRoad(road);
        return Shown(road);
    }
    /// Adds what audited deliveries have under way to the goods.
    void AddRoad(Goods& road) const
    {
        const auto add = [&](const QString& statement, int sign) {
            for (const QJsonObject& row : Rows(statement)) {
                road[Place(row)].first += sign * qRound64(row["qty"].toVariant().toDouble());
                road[Place(row)].second += sign * Cents(row["cost"].toVariant().toDouble());
            }
        };
        for (const auto& [delivery, receival] : {std::pair{kDelivery, kReceival}, {kReturnDelivery, kReturnReceival}}) {
            for (const auto& [stage, sign] : {std::pair{delivery, 1}, {receival, -1}})
                add(QString("Select c.colorName,z.sizeName,d.%1 As qty,d.cost From %2 d Join %3 b On b.%4=d.%4 %5 "
                            "Where b.status<>'U'")
                        .arg(stage.qtyField, stage.detailTable, stage.table, stage.keyField, ProductJoin()),
                    sign);
        }
    }
    /// Every piece and every yuan of the jeans in the two warehouses and on the road, by product: what the journey
    /// must neither make nor lose.
    Figures Everywhere() const
    {
        Goods all;
        for (const Figures& figures : {Stock(kCentre), Stock(kShopWarehouse), UnderWay()})
            for (const auto& [place, figure] : figures) {
                all[place].first += figure.section(' ', 0, 0).toLongLong();
                all[place].second += Cents(figure.section(' ', 1, 1).toDouble());
            }
        return Shown(all);
    }

    QString m_shop;
    QString m_office;
    /// What the sample chain has under way of the jeans when the journey begins.
    Goods m_sampleRoad;
};

TEST_F(DistributionJourney, GoodsGoDownToTheShopAndBackInPartsWithNothingGainedOrLostOnTheWay)
{
    // The jeans cost 72.80 a piece wherever the chain holds them. The journey takes three of them: the two dark sizes
    // that the centre holds most of (a, b) and the light one (c).
    const Figures centreBefore = Stock(kCentre);
    const Figures shopBefore = Stock(kShopWarehouse);
    for (const Figures& stock : {centreBefore, shopBefore})
        for (const auto& [place, figure] : stock)
            ASSERT_EQ(figure, Pieces(figure.section(' ', 0, 0).toInt())) << place.toStdString();
    const QStringList dark = MostHeld(centreBefore, kColours[0]);
    const QStringList light = MostHeld(centreBefore, kColours[1]);
    const QString sizeA = dark.value(0);
    const QString sizeB = dark.value(1);
    const QString sizeC = light.value(0);
    const QString a = kColours[0] + ' ' + sizeA;
    const QString b = kColours[0] + ' ' + sizeB;
    const QString c = kColours[1] + ' ' + sizeC;
    ASSERT_TRUE(Held(centreBefore, a) >= 4 && Held(centreBefore, b) >= 2 && Held(centreBefore, c) >= 3)
        << "the centre holds what the journey delivers";
    AddRoad(m_sampleRoad);
    const Figures everywhere = Everywhere();
    Serve();
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");

    // The shop's program: its request; then, once the head office has delivered, the two receivals of the first
    // delivery and the one of the second; then its return request, and the return delivery once it is approved.
    DriverScript shop;
    Login(shop, kShopManager).Wait("TfrmMain");
    Insert(shop, kRequest);
    Field(shop, "orgIDapplied", kHeadOffice);
    Field(shop, "remarkApplying", kRequestRemark);
    TypeCell(shop, 1, kDark, kJeans);
    Quantities(shop, {{{kDark, sizeA}, 6}, {{kDark, sizeB}, 4}, {{kLight, sizeC}, 5}});
    SaveAndAudit(shop, "request");
    Hold(shop, "requested");

    Insert(shop, kReceival);
    Field(shop, "orgIDdelivered", kHeadOffice);
    Choose(shop, "warehouseIDdelivered", kCentre);
    Pick(shop, kReceival, kFirstDeliveryRemark);
    Field(shop, "remarkIn", kFirstReceivalRemark);
    Quantities(shop, {{{kDark, sizeB}, 1}});
    SaveAndAudit(shop, "receival-1");
    Hold(shop, "received-1");

    // The second delivery's receival asks for 3 dark jeans in 29 where 2 were sent: the audit is refused with the
    // server's reason, and the bill stays as typed. The user corrects it, and it is taken.
    Insert(shop, kReceival);
    Field(shop, "orgIDdelivered", kHeadOffice);
    Choose(shop, "warehouseIDdelivered", kCentre);
    Pick(shop, kReceival, kSecondDeliveryRemark);
    Field(shop, "remarkIn", kSecondReceivalRemark);
    Quantities(shop, {{{kDark, sizeA}, 3}});
    shop.Click("spbSave")
        .Click("spbConfirm")
        .Answer("*")
        .DumpText("spbConfirm")
        .DumpText("edtstatus")
        .DumpCells("Grid")
        .Shot(Screen("receival-refused"));
    Hold(shop, "refused").Click("spbEdit");
    Quantities(shop, {{{kDark, sizeA}, 2}});
    SaveAndAudit(shop, "receival-2");
    Hold(shop, "received-2");

    Insert(shop, kReceival);
    Field(shop, "orgIDdelivered", kHeadOffice);
    Choose(shop, "warehouseIDdelivered", kCentre);
    Pick(shop, kReceival, kFirstDeliveryRemark);
    Field(shop, "remarkIn", kLastReceivalRemark);
    SaveAndAudit(shop, "receival-3");
    Hold(shop, "received-3");

    Insert(shop, kReturn);
    Field(shop, "orgIDapplied", kHeadOffice);
    Field(shop, "remarkApplying", kReturnRemark);
    TypeCell(shop, 1, kDark, kJeans);
    Quantities(shop, {{{kDark, sizeA}, 3}, {{kLight, sizeC}, 2}});
    SaveAndAudit(shop, "return-request");
    Hold(shop, "return-requested");

    Insert(shop, kReturnDelivery);
    Field(shop, "orgIDreceived", kHeadOffice);
    Choose(shop, "warehouseIDreceived", kCentre);
    // The shop's own warehouse, which the goods leave, is the one that a new bill starts with.
    Pick(shop, kReturnDelivery, kReturnApprovalRemark);
    Field(shop, "remarkDelivered", kReturnDeliveryRemark);
    Quantities(shop, {{{kDark, sizeA}, 1}});
    SaveAndAudit(shop, "return-delivery");
    Hold(shop, "return-delivered");
    Leave(shop);

    // The head office's program: the approval, the plan and the two deliveries; later the return's approval and its
    // receival.
    DriverScript office;
    Login(office, kOffice).Wait("TfrmMain");
    Insert(office, kApproval);
    Field(office, "orgIDapplying", kShop);
    Pick(office, kApproval, kRequestRemark);
    Field(office, "remarkReplied", kApprovalRemark);
    Quantities(office, {{{kDark, sizeA}, 4}, {{kLight, sizeC}, 3}});
    SaveAndAudit(office, "approval");
    Hold(office, "approved");

    Insert(office, kPlan);
    Field(office, "orgIDin", kShop);
    Field(office, "datePlanned", today);
    Pick(office, kPlan, kApprovalRemark);
    Field(office, "remark", kPlanRemark);
    Quantities(office, {{{kDark, sizeB}, 2}});
    SaveAndAudit(office, "plan");
    Hold(office, "planned");

    for (const auto& [remark, shot] :
         {std::pair{kFirstDeliveryRemark, "delivery-1"}, {kSecondDeliveryRemark, "delivery-2"}}) {
        Insert(office, kDelivery);
        Field(office, "orgIDreceived", kShop);
        Field(office, "warehouseIDreceived", kShopWarehouse);
        Field(office, "warehouseIDdelivered", kCentre);
        Pick(office, kDelivery, kPlanRemark);
        Field(office, "remarkOut", remark);
        if (remark == kFirstDeliveryRemark)
            Quantities(office, {{{kDark, sizeA}, 2}, {{kLight, sizeC}, 1}});
        SaveAndAudit(office, shot);
        Hold(office, QString("delivered-") + shot);
    }

    Insert(office, kReturnApproval);
    Field(office, "orgIDapplying", kShop);
    Pick(office, kReturnApproval, kReturnRemark);
    Field(office, "remarkReplied", kReturnApprovalRemark);
    Quantities(office, {{{kDark, sizeA}, 2}});
    SaveAndAudit(office, "return-approval");
    Hold(office, "return-approved");

    Insert(office, kReturnReceival);
    Field(office, "orgIDdelivered", kShop);
    Field(office, "warehouseIDdelivered", kShopWarehouse);
    Field(office, "warehouseIDin", kCentre);
    Pick(office, kReturnReceival, kReturnDeliveryRemark);
    Field(office, "remarkReceived", kReturnReceivalRemark);
    SaveAndAudit(office, "return-receival");
    Hold(office, "return-received");
    Leave(office);

    using Statuses = std::map<QString, QString>;
    const auto nothingGainedOrLost = [&] { EXPECT_EQ(Everywhere(), everywhere) << "no piece appears or vanishes"; };

    // The request: 6 of a, 4 of b and 5 of c; nothing carried on yet.
    ASSERT_TRUE(Start(m_shop, shop, "requested"));
    EXPECT_EQ(BillStatuses(kRequest), (Statuses{{kRequestRemark, "C"}}));
    EXPECT_EQ(Lines(kRequest, kRequestRemark), (Figures{{a, "6 0"}, {b, "4 0"}, {c, "5 0"}}));

    // The head office, with the shop's program still open, approves 4 of the 6 of a, the 4 of b and 3 of the 5 of c:
    // the request is taken in part.
    ASSERT_TRUE(Start(m_office, office, "approved"));
    EXPECT_EQ(Lines(kRequest, kRequestRemark), (Figures{{a, "6 4"}, {b, "4 4"}, {c, "5 3"}}));
    EXPECT_EQ(BillStatuses(kRequest), (Statuses{{kRequestRemark, "R"}}));
    EXPECT_EQ(BillStatuses(kApproval), (Statuses{{kApprovalRemark, "C"}}));

    // It plans all the approved but 2 of b.
    ASSERT_TRUE(Go(m_office, "approved", "planned"));
    EXPECT_EQ(Lines(kApproval, kApprovalRemark), (Figures{{a, "4 4"}, {b, "4 2"}, {c, "3 3"}}));
    EXPECT_EQ(BillStatuses(kApproval), (Statuses{{kApprovalRemark, "R"}}));
    EXPECT_EQ(BillStatuses(kPlan), (Statuses{{kPlanRemark, "C"}}));
    EXPECT_EQ(Stock(kCentre), centreBefore) << "a plan moves no goods";

    // The first delivery sends 2 of a, the 2 of b and 1 of c out of the centre at 72.80: 5 pieces, 364.00, are under
    // way.
    ASSERT_TRUE(Go(m_office, "planned", "delivered-delivery-1"));
    EXPECT_EQ(Lines(kPlan, kPlanRemark), (Figures{{a, "4 2"}, {b, "2 2"}, {c, "3 1"}}));
    EXPECT_EQ(BillStatuses(kPlan), (Statuses{{kPlanRemark, "R"}}));
    EXPECT_EQ(Stock(kCentre), Moved(centreBefore, {{a, -2}, {b, -2}, {c, -1}}));
    EXPECT_EQ(UnderWay(), (Figures{{a, Pieces(2)}, {b, Pieces(2)}, {c, Pieces(1)}}));
    nothingGainedOrLost();

    // The second delivery picks what the plan has left, 2 of a and 2 of c, and the plan is delivered whole.
    ASSERT_TRUE(Go(m_office, "delivered-delivery-1", "delivered-delivery-2"));
    EXPECT_EQ(Lines(kPlan, kPlanRemark), (Figures{{a, "4 4"}, {b, "2 2"}, {c, "3 3"}}));
    EXPECT_EQ(BillStatuses(kPlan), (Statuses{{kPlanRemark, "A"}}));
    EXPECT_EQ(Lines(kDelivery, kSecondDeliveryRemark), (Figures{{a, "2 0"}, {c, "2 0"}}));
    EXPECT_EQ(BillStatuses(kDelivery), (Statuses{{kFirstDeliveryRemark, "C"}, {kSecondDeliveryRemark, "C"}}));
    const Figures centre = Moved(centreBefore, {{a, -4}, {b, -2}, {c, -3}});
    EXPECT_EQ(Stock(kCentre), centre);
    EXPECT_EQ(Stock(kShopWarehouse), shopBefore) << "nothing has arrived yet";
    nothingGainedOrLost();

    // The shop, whose program has waited all along, receives the first delivery but for 1 of b: they come in at what
    // they cost when they left, and that piece is still under way.
    ASSERT_TRUE(Go(m_shop, "requested", "received-1"));
    EXPECT_EQ(Lines(kDelivery, kFirstDeliveryRemark), (Figures{{a, "2 2"}, {b, "2 1"}, {c, "1 1"}}));
    EXPECT_EQ(BillStatuses(kDelivery), (Statuses{{kFirstDeliveryRemark, "R"}, {kSecondDeliveryRemark, "C"}}));
    const Figures inShop = Moved(shopBefore, {{a, 2}, {b, 1}, {c, 1}});
    EXPECT_EQ(Stock(kShopWarehouse), inShop);
    EXPECT_EQ(Stock(kCentre), centre) << "a receival takes nothing from the sender's warehouse";
    EXPECT_EQ(UnderWay(), (Figures{{a, Pieces(2)}, {b, Pieces(1)}, {c, Pieces(2)}}));
    nothingGainedOrLost();

    // The receival of the second delivery asks for more than was sent: the server's reason names the delivery and
    // what is left of its line, and the bill stays as the user typed it, saved but open, with nothing moved.
    ASSERT_TRUE(Go(m_shop, "received-1", "refused"));
    const QStringList said = Log().Messages(Pid(m_shop));
    ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
    const QString second =
        Value("Select deliveryNo From TdsDelivery Where remarkOut='" + kSecondDeliveryRemark + "'", "deliveryNo");
    EXPECT_TRUE(said[0].contains(second) && said[0].contains("只剩 2 件") && said[0].contains("要取 3 件"))
        << said[0].toStdString();
    EXPECT_EQ(LastText(m_shop, "spbConfirm"), "审核F12");
    EXPECT_EQ(LastText(m_shop, "edtstatus"), "未审核");
    // The grid's rows as shown, each led by its title: the dark row first.
    const QList<QStringList> shown = LastCells(m_shop);
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[0].value(SizeCol(sizeA)), "3") << shown[0].join(' ').toStdString();
    EXPECT_EQ(shown[1].value(SizeCol(sizeC)), "2") << shown[1].join(' ').toStdString();
    EXPECT_EQ(BillStatuses(kReceival), (Statuses{{kFirstReceivalRemark, "C"}, {kSecondReceivalRemark, "U"}}));
    EXPECT_EQ(Lines(kReceival, kSecondReceivalRemark), (Figures{{a, "3"}, {c, "2"}}));
    EXPECT_EQ(Lines(kDelivery, kSecondDeliveryRemark), (Figures{{a, "2 0"}, {c, "2 0"}}));
    EXPECT_EQ(Stock(kShopWarehouse), inShop);

    // The user corrects the quantity, and the receival is taken.
    ASSERT_TRUE(Go(m_shop, "refused", "received-2"));
    EXPECT_EQ(BillStatuses(kReceival), (Statuses{{kFirstReceivalRemark, "C"}, {kSecondReceivalRemark, "C"}}));
    EXPECT_EQ(Lines(kReceival, kSecondReceivalRemark), (Figures{{a, "2"}, {c, "2"}}));
    EXPECT_EQ(BillStatuses(kDelivery), (Statuses{{kFirstDeliveryRemark, "R"}, {kSecondDeliveryRemark, "A"}}));
    EXPECT_EQ(Stock(kShopWarehouse), Moved(shopBefore, {{a, 4}, {b, 1}, {c, 3}}));
    EXPECT_EQ(UnderWay(), (Figures{{b, Pieces(1)}}));
    nothingGainedOrLost();

    // The last piece of the first delivery, and nothing is under way any more.
    ASSERT_TRUE(Go(m_shop, "received-2", "received-3"));
    EXPECT_EQ(Lines(kReceival, kLastReceivalRemark), (Figures{{b, "1"}}));
    EXPECT_EQ(BillStatuses(kDelivery), (Statuses{{kFirstDeliveryRemark, "A"}, {kSecondDeliveryRemark, "A"}}));
    const Figures received = Moved(shopBefore, {{a, 4}, {b, 2}, {c, 3}});
    EXPECT_EQ(Stock(kShopWarehouse), received);
    EXPECT_EQ(UnderWay(), Figures{});
    nothingGainedOrLost();

    // Back up the return chain: the shop asks to return 3 of a and 2 of c, the head office approves 2 and 2, the shop
    // sends 1 and 2, and the head office receives them into the centre at what they cost the shop.
    ASSERT_TRUE(Go(m_shop, "received-3", "return-requested"));
    EXPECT_EQ(Lines(kReturn, kReturnRemark), (Figures{{a, "3 0"}, {c, "2 0"}}));
    EXPECT_EQ(BillStatuses(kReturn), (Statuses{{kReturnRemark, "C"}}));
    EXPECT_EQ(Stock(kShopWarehouse), received) << "a request moves no goods";

    ASSERT_TRUE(Go(m_office, "delivered-delivery-2", "return-approved"));
    EXPECT_EQ(Lines(kReturn, kReturnRemark), (Figures{{a, "3 2"}, {c, "2 2"}}));
    EXPECT_EQ(BillStatuses(kReturn), (Statuses{{kReturnRemark, "R"}}));
    EXPECT_EQ(BillStatuses(kReturnApproval), (Statuses{{kReturnApprovalRemark, "C"}}));

    ASSERT_TRUE(Go(m_shop, "return-requested", "return-delivered"));
    EXPECT_EQ(Lines(kReturnApproval, kReturnApprovalRemark), (Figures{{a, "2 1"}, {c, "2 2"}}));
    EXPECT_EQ(BillStatuses(kReturnApproval), (Statuses{{kReturnApprovalRemark, "R"}}));
    EXPECT_EQ(Stock(kShopWarehouse), Moved(shopBefore, {{a, 3}, {b, 2}, {c, 1}}));
    EXPECT_EQ(UnderWay(), (Figures{{a, Pieces(1)}, {c, Pieces(2)}}));
    nothingGainedOrLost();

    ASSERT_TRUE(Go(m_office, "return-approved", "return-received"));
    EXPECT_EQ(Lines(kReturnDelivery, kReturnDeliveryRemark), (Figures{{a, "1 1"}, {c, "2 2"}}));
    EXPECT_EQ(BillStatuses(kReturnDelivery), (Statuses{{kReturnDeliveryRemark, "A"}}));
    EXPECT_EQ(Stock(kCentre), Moved(centreBefore, {{a, -3}, {b, -2}, {c, -1}}));
    EXPECT_EQ(UnderWay(), Figures{});
    nothingGainedOrLost();

    // Both leave; the server recomputes its books from the bills and finds them as they stand.
    ASSERT_TRUE(Go(m_office, "return-received"));
    ASSERT_TRUE(Go(m_shop, "return-delivered"));
    const DriverLog log = Log();
    for (const qint64 pid : log.Pids())
        EXPECT_EQ(log.Messages(pid).last(), kLeave);
    const Ran verified = m_server.RunOnData({"verify"}, {"--tenant", "Zero"});
    EXPECT_EQ(verified.code, 0) << verified.out.toStdString() << verified.err.toStdString();
}

} // namespace
} // namespace pellora::testing
