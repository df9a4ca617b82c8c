// Buying and selling through the real bill windows, in each of the three size layouts that a user may pick from a
// bill's settings menu: a purchase order, two receipts that pick it in part and then the rest, and a return to the
// supplier that picks part of a receipt; then a sale order, two deliveries that pick it likewise, and a return that
// picks part of a delivery. Each bill is typed, saved and audited in a day of its own, and after each audit the
// server's own rows give the stock of every product in the warehouse, its moving-average cost, what is payable to the
// supplier or owed by the customer, and the statuses of the bills, against figures worked out by hand below.
//
// The layout is not kept between windows: every bill window opens in the stacked layout, and the user picks the
// layout again in each window before typing; the window that lists the source bills opens in the stacked layout too,
// so picking copies from one layout into another, product by product.

#include "tests/journeys/journey.h"

#include <QDate>
#include <QJsonObject>

#include <map>

namespace pellora::testing {
namespace {

const QString kLeave = "确定要退出本系统？";

/// The head office's warehouse, which the administrator buys into and sells from: the sample holds none of the
/// journey's goods there.
const QString kWarehouse = "0001";
/// A supplier of packaging, whom the sample has never ordered from, and a wholesale customer, without a discount of
/// its own and with room on its credit.
const QString kSupplier = "0006";
const QString kCustomer = "0001";
/// The return types: an offset against what is payable to the supplier, and against what the customer owes.
const QString kOffsetPayable = "0002";
const QString kOffsetReceivable = "0004";

/// Two styles of two colours each: a shirt in sizes S M L XL XXL, and jeans in waist sizes 27 to 34.
const QString kShirt = "CS1002";
const QStringList kShirtColours = {"白色", "浅蓝"};
const QStringList kShirtSizes = {"S", "M", "L", "XL", "XXL"};
const QString kJeans = "NZK2001";
const QStringList kJeansColours = {"深蓝", "浅蓝"};
const QStringList kJeansSizes = {"27", "28", "29", "30", "31", "32", "33", "34"};
/// Every size of the chain in its order: the expanded layout has a column for each, the last size first.
const QStringList kAllSizes = {"XS", "S",  "M",  "L",  "XL", "XXL", "27", "28", "29", "30", "31", "32",
                               "33", "34", "35", "36", "37", "38",  "39", "40", "41", "42", "43", "44"};
/// The widest size group has ten sizes: the stacked layout has as many size columns.
constexpr int kStackedSizes = 10;

/// The layouts of the bill's settings menu, by the key of their item.
struct Layout {
    const char* name;
    QString menuKey;
    /// One row per style, its colours and sizes in the colour-by-size matrix.
    bool matrix;
    /// Where the module's own columns begin: column s of the module's lines stands at s + shift.
    int shift;
};
const Layout kTwoDimensional{"two-dimensional", "A", true, 0};
/// The layout that every bill window opens in: the user picks nothing.
const Layout kStacked{"stacked", "", false, 1 + kStackedSizes};
const Layout kExpanded{"expanded", "C", false, 1 + int(kAllSizes.size())};

/// The module's columns of every bill, counted as the module counts them.
constexpr int kQty = 3;
constexpr int kPrice = 4;
constexpr int kTax = 5;
constexpr int kDiscount = 6;

/// One style and colour of a bill: its quantities by size, and what the user types into its price, tax and discount
/// (empty: what the line already holds).
struct Line {
    QString style;
    int colour;
    std::map<QString, int> sizes;
    QString price = {};
    QString tax = {};
    QString discount = {};
};

class BillsJourney : public Journey, public ::testing::WithParamInterface<Layout> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Journey::SetUp());
        // The chain shows the tax rate on its bills, so that a purchase can carry one.
        Execute({"Update TssConfiguration Set displayTaxRate=1"});
    }

    const Layout& Shape() const { return GetParam(); }

    static const QStringList& Colours(const QString& style) { return style == kShirt ? kShirtColours : kJeansColours; }
    static const QStringList& Sizes(const QString& style) { return style == kShirt ? kShirtSizes : kJeansSizes; }

    /// The grid column of the module's column s.
    int Col(int s) const { return s + Shape().shift; }
    /// The grid column of a size in the stacked and expanded layouts.
    int SizeCol(const QString& style, const QString& size) const
    {
        if (Shape().shift == kStacked.shift)
            return 2 + int(Sizes(style).indexOf(size)) + 1;
        return 2 + int(kAllSizes.size() - kAllSizes.indexOf(size));
    }

    /// The script's steps for opening a bill window from the menu by its program code, and picking the layout from
    /// its settings menu.
    DriverScript& Open(DriverScript& script, const QString& code, const QString& windowClass) const
    {
        script.SelectByTip("tvwMenu", code).Key("tvwMenu", "Return").Front(windowClass);
        if (Shape().menuKey.isEmpty())
            return script;
        // A window that offers no settings button gives up soon, for the journey to say so.
        return script.Limit(std::chrono::seconds(5))
            .Click("spbSetting")
            .Limit(std::chrono::seconds(30))
            .Key("popSetting", Shape().menuKey);
    }

    /// The script's steps for a header field: typed, and left with Tab, which resolves a lookup's code.
    static DriverScript& Field(DriverScript& script, const QString& field, const QString& text)
    {
        return script.Type("edt" + field, text).Key("edt" + field, "Tab");
    }

    /// Types into a cell of the bill's lines, and leaves it with Tab. What the cell held is cleared first, as a
    /// percent cell takes no digit while it shows "100", selected or not.
    static DriverScript& TypeCell(DriverScript& script, const QString& grid, int col, int row, const QString& text)
    {
        return script.Cell(grid, col, row).Type(kFocused, {}).Type(kFocused, text).Key(kFocused, "Tab");
    }

    /// The row of the bill's lines that a style and colour take, the rows numbered from `first`, in the order given.
    int GridRow(const std::vector<Line>& rows, const Line& row, int first = 1) const
    {
        int at = first;
        for (const Line& each : rows) {
            if (&each == &row)
                return at;
            // In the matrix, the colours of a style share its row.
            if (!Shape().matrix || &each == &rows.back() || (&each + 1)->style != each.style)
                ++at;
        }
        return at;
    }

    /// Types quantities into the row of a style and colour: into its size cells, or into the matrix of its style's
    /// row. A size of 0 empties the cell.
    DriverScript& Quantities(DriverScript& script, int gridRow, const Line& row) const
    {
        const auto text = [](int qty) { return qty == 0 ? QString() : QString::number(qty); };
        if (!Shape().matrix) {
            // The size columns show while the current cell is left of them, in a row of a style of their group: the
            // user steps onto the row's colour first.
            script.Cell("Grid", 2, gridRow);
            for (const auto& [size, qty] : row.sizes)
                TypeCell(script, "Grid", SizeCol(row.style, size), gridRow, text(qty));
            return script;
        }
        // Down on the quantity cell opens the matrix; Return is its OK.
        script.Cell("Grid", Col(kQty), gridRow).Key(kFocused, "Down");
        for (const auto& [size, qty] : row.sizes)
            script.Cell("QtyMatrix", int(Sizes(row.style).indexOf(size)) + 1, row.colour + 1).Type(kFocused, text(qty));
        return script.Key(kFocused, "Return").Key(kFocused, "Tab");
    }

    /// The prices, taxes and discounts that a row is given.
    DriverScript& Terms(DriverScript& script, int gridRow, const Line& row) const
    {
        for (const auto& [s, text] : {std::pair{kPrice, row.price}, {kTax, row.tax}, {kDiscount, row.discount}})
            if (!text.isEmpty())
                TypeCell(script, "Grid", Col(s), gridRow, text);
        return script;
    }

    /// Types the lines of a new bill: each style into the first free row, which brings its colours as rows of their
    /// own (one row in the matrix), then the quantities and the terms of each row.
    DriverScript& Lines(DriverScript& script, const std::vector<Line>& rows) const
    {
        for (const Line& row : rows)
            if (&row == &rows.front() || (&row - 1)->style != row.style)
                TypeCell(script, "Grid", 1, GridRow(rows, row), row.style);
        for (const Line& row : rows)
            Quantities(script, GridRow(rows, row), row);
        for (const Line& row : rows)
            Terms(script, GridRow(rows, row), row);
        return script;
    }

    /// Changes the rows that a picked source bill brought: the quantities given, and the terms.
    DriverScript& Change(DriverScript& script, const std::vector<Line>& picked, const std::vector<Line>& changes) const
    {
        for (const Line& change : changes) {
            const Line* row = nullptr;
            for (const Line& each : picked)
                if (each.style == change.style && each.colour == change.colour)
                    row = &each;
            EXPECT_NE(row, nullptr);
            if (row == nullptr)
                continue;
            if (!change.sizes.empty())
                Quantities(script, GridRow(picked, *row), change);
            Terms(script, GridRow(picked, *row), change);
        }
        return script;
    }

    /// The script's steps for picking the source bill of this number from the window that lists them, whose class is
    /// given: the bill's row is clicked, which shows its lines, and OK.
    static DriverScript& Pick(DriverScript& script, const QString& sourceClass, const QString& number)
    {
        return script.Click("spbSelectBill")
            .Front(sourceClass)
            .Cell("MasterGrid", 1, number)
            .Click("SpeedButton2")
            .Gone(sourceClass);
    }

    /// The script's steps for saving the bill and auditing it, with a picture of the audited bill.
    DriverScript& SaveAndAudit(DriverScript& script, const QString& code) const
    {
        return script.Click("spbSave")
            .Mark("saved")
            .Click("spbConfirm")
            .Mark("audited")
            .DumpText("spbConfirm")
            .DumpCells("Grid")
            .Shot(QString(SCREENS_DIR) + "/bills-" + Shape().name + "-" + code + ".png")
            .Close();
    }

    /// Runs one day: the administrator logs in, the steps run, and the program is left; nothing may be shown on the
    /// way but the question on leaving.
    DriverLog RunDay(const std::function<void(DriverScript&)>& steps)
    {
        DriverScript script;
        Login(script, "Public").Wait("TfrmMain");
        steps(script);
        DriverLog log = RunHost(Leave(script.Front("TfrmMain")), std::chrono::seconds(150));
        ExpectNoTimeout(log);
        EXPECT_EQ(ExitCode(), 0);
        EXPECT_EQ(log.Messages(log.Pids().value(log.Pids().size() - 1)), QStringList{kLeave})
            << log.ToString().toStdString();
        EXPECT_EQ(log.LastText("spbConfirm"), "反审核F12") << "the bill is audited";
        return log;
    }

    // What the server holds

    /// The only value of a SELECT, as text.
    QString Value(const QString& statement, const QString& column) const
    {
        const QList<QJsonObject> rows = Rows(statement);
        EXPECT_EQ(rows.size(), 1) << statement.toStdString();
        return rows.isEmpty() ? QString() : rows[0][column].toVariant().toString().trimmed();
    }
    /// A column of a row, whatever the case its table writes it in.
    static QJsonValue Field(const QJsonObject& row, const QString& column)
    {
        for (auto it = row.begin(); it != row.end(); ++it)
            if (it.key().compare(column, Qt::CaseInsensitive) == 0)
                return it.value();
        return {};
    }
    static QString Fixed(const QJsonValue& value, int decimals)
    {
        return QString::number(value.toVariant().toString().toDouble(), 'f', decimals);
    }

    /// The stock of the journey's goods in the warehouse: "style colour size" to "quantity value cost", for each row
    /// that holds goods or value.
    std::map<QString, QString> Stock() const
    {
        std::map<QString, QString> stock;
        for (const QJsonObject& row : Rows(
                 "Select s.styleNo,c.colorName,z.sizeName,i.qty,i.amountStocked,i.stockPrice From TstInventory i "
                 "Join TbsProducts p On p.productID=i.productID Join TbsStyles s On s.styleID=p.styleID Join TbsColors "
                 "c On c.colorID=p.colorID Join TbsSizes z On z.sizeID=p.sizeID Join TstWarehouses w On "
                 "w.warehouseID=i.warehouseID Where w.warehouseNo='" +
                 kWarehouse + "' And s.styleNo In ('" + kShirt + "','" + kJeans + "')"))
            if (row["qty"].toVariant().toDouble() != 0 || row["amountStocked"].toVariant().toDouble() != 0)
                stock[row["styleNo"].toString().trimmed() + ' ' + row["colorName"].toString().trimmed() + ' ' +
                      Field(row, "sizeName").toString().trimmed()] =
                    Fixed(row["qty"], 0) + ' ' + Fixed(row["amountStocked"], 2) + ' ' + Fixed(row["stockPrice"], 4);
        return stock;
    }

    /// The numbers and statuses of a partner's bills of a table, in the order they were numbered.
    QStringList Bills(const QString& table, const QString& numberField, const QString& partnerTable,
                      const QString& partnerField, const QString& partnerNo) const
    {
        QStringList bills;
        for (const QJsonObject& row :
             Rows(QString("Select b.%1,b.status From %2 b Join %3 p On p.%4=b.%4 Where "
                          "p.%5No='%6' Order By b.%1")
                      .arg(numberField, table, partnerTable, partnerField, partnerField.chopped(2), partnerNo)))
            bills << row[numberField].toString().trimmed() + ' ' + row["status"].toString().trimmed();
        return bills;
    }
    /// The number of a partner's bill, the n-th of its table (from 0).
    static QString Number(const QStringList& bills, int n) { return bills.value(n).section(' ', 0, 0); }
    static QStringList Statuses(const QStringList& bills)
    {
        QStringList statuses;
        for (const QString& bill : bills)
            statuses << bill.section(' ', 1);
        return statuses;
    }

    /// A partner's balance in the partner journal: what it was billed, less what was settled, offset and paid ahead.
    QString Balance(const QString& field, const QString& partnerTable, const QString& partnerNo) const
    {
        const QList<QJsonObject> rows =
            Rows(QString("Select Sum(j.amountBilled-j.amountSettled-j.amountOffset-j.amountAdvance) As balance From "
                         "TacPartnerJournal j Join %1 p On p.%2=j.%2 Where p.%3No='%4'")
                     .arg(partnerTable, field, field.chopped(2), partnerNo));
        return rows.isEmpty() ? QString() : Fixed(rows[0]["balance"], 2);
    }
    static QString Plus(const QString& balance, double amount)
    {
        return QString::number(balance.toDouble() + amount, 'f', 2);
    }
};

TEST_P(BillsJourney, BuyingAndSellingBookWhatIsWorkedOutByHand)
{
    const QString owedBefore = Balance("customerID", "TslCustomers", kCustomer);
    // The customer's bills of the sample, which the journey's own come beside.
    const QStringList sampleOrders = Bills("TslOrders", "slOrderNo", "TslCustomers", "customerID", kCustomer);
    const QStringList sampleDeliveries = Bills("TslDelivery", "deliveryNo", "TslCustomers", "customerID", kCustomer);
    const auto journeys = [](QStringList bills, const QStringList& sample) {
        for (const QString& bill : sample)
            bills.removeAll(bill);
        return bills;
    };
    Serve();
    using Stocked = std::map<QString, QString>;
    const auto payable = [&] {
        return Fixed(QJsonValue(Value("Select amountPayable From TprSuppliers Where supplierNo='" + kSupplier + "'",
                                      "amountPayable")),
                     2);
    };
    const QString later = QDate::currentDate().addDays(20).toString("yyyy-MM-dd");

    // The purchase order: the shirt at 80 with 13% tax and 10% off, 80 x 1.13 x 0.90 = 81.36 a piece, 72.00 before
    // tax; the jeans at 60, untaxed and not discounted.
    //   shirt white  S 10, M 6    16 x 81.36 = 1301.76
    //   shirt blue   M 4           4 x 81.36 =  325.44
    //   jeans dark   28 5, 29 5   10 x 60    =  600.00
    //   jeans blue   30 3          3 x 60    =  180.00    in all 2407.20
    const std::vector<Line> order = {
        {kShirt, 0, {{"S", 10}, {"M", 6}}, "80", "13", "90"},
        {kShirt, 1, {{"M", 4}}, "80", "13", "90"},
        {kJeans, 0, {{"28", 5}, {"29", 5}}, "60", "0", "100"},
        {kJeans, 1, {{"30", 3}}, "60", "0", "100"},
    };
    RunDay([&](DriverScript& day) {
        Open(day, "C03", "TfrmTprOrders").Click("spbInsert");
        Field(day, "supplierID", kSupplier);
        Field(day, "requiredDate", later);
        Lines(day, order);
        SaveAndAudit(day, "C03");
    });
    if (HasFailure())
        return;
    const auto orders = [&] { return Bills("TprOrders", "prOrderNo", "TprSuppliers", "supplierID", kSupplier); };
    ASSERT_EQ(Statuses(orders()), QStringList{"C"});
    EXPECT_EQ(Value("Select Sum(d.amount) As total From TprOrderDetails d Join TprOrders o On o.prOrderID=d.prOrderID "
                    "Where o.prOrderNo='" +
                        Number(orders(), 0) + "'",
                    "total")
                  .toDouble(),
              2407.20);
    EXPECT_EQ(Stock(), Stocked{}) << "an order moves no goods";
    EXPECT_EQ(payable(), "0.00") << "an order without a deposit owes nothing";

    // The first receipt picks the order, and takes 6 of the 10 white shirts in S and 2 of the 5 dark jeans in 29:
    //   shirt white  S 6, M 6     12 x 81.36 =  976.32   in at 12 x 72.00 = 864.00
    //   shirt blue   M 4           4 x 81.36 =  325.44   in at 288.00
    //   jeans dark   28 5, 29 2    7 x 60    =  420.00
    //   jeans blue   30 3          3 x 60    =  180.00    in all 1901.76, all of it payable
    const std::vector<Line> receipt = {{kShirt, 0, {}}, {kShirt, 1, {}}, {kJeans, 0, {}}, {kJeans, 1, {}}};
    RunDay([&](DriverScript& day) {
        Open(day, "C04", "TfrmTprReceival").Click("spbInsert");
        Field(day, "supplierID", kSupplier);
        Field(day, "warehouseID", kWarehouse);
        Pick(day, "TfrmTprOrders", Number(orders(), 0));
        Change(day, receipt, {{kShirt, 0, {{"S", 6}}}, {kJeans, 0, {{"29", 2}}}});
        SaveAndAudit(day, "C04-1");
    });
    if (HasFailure())
        return;
    const auto receipts = [&] { return Bills("TprReceival", "receivalNo", "TprSuppliers", "supplierID", kSupplier); };
    EXPECT_EQ(Statuses(orders()), QStringList{"R"}) << "the order is taken in part";
    EXPECT_EQ(Statuses(receipts()), QStringList{"C"});
    EXPECT_EQ(Stock(), (Stocked{{"CS1002 白色 S", "6 432.00 72.0000"},
                                {"CS1002 白色 M", "6 432.00 72.0000"},
                                {"CS1002 浅蓝 M", "4 288.00 72.0000"},
                                {"NZK2001 深蓝 28", "5 300.00 60.0000"},
                                {"NZK2001 深蓝 29", "2 120.00 60.0000"},
                                {"NZK2001 浅蓝 30", "3 180.00 60.0000"}}));
    EXPECT_EQ(payable(), "1901.76");

    // The second receipt picks what is left, 4 white shirts in S and 3 dark jeans in 29, and the jeans cost 70 now:
    //   shirt white  S 4   4 x 81.36 = 325.44   S now 10 at (432 + 288) / 10 = 72.0000
    //   jeans dark   29 3  3 x 70    = 210.00   29 now 5 at (120 + 210) / 5 = 66.0000
    // in all 535.44: 1901.76 + 535.44 = 2437.20 payable. The order is received whole.
    const std::vector<Line> rest = {{kShirt, 0, {}}, {kJeans, 0, {}}};
    RunDay([&](DriverScript& day) {
        Open(day, "C04", "TfrmTprReceival").Click("spbInsert");
        Field(day, "supplierID", kSupplier);
        Field(day, "warehouseID", kWarehouse);
        Pick(day, "TfrmTprOrders", Number(orders(), 0));
        Change(day, rest, {{kJeans, 0, {}, "70"}});
        SaveAndAudit(day, "C04-2");
    });
    if (HasFailure())
        return;
    EXPECT_EQ(Statuses(orders()), QStringList{"A"}) << "the order is received whole";
    EXPECT_EQ(Statuses(receipts()), (QStringList{"C", "C"}));
    Stocked stock = {{"CS1002 白色 S", "10 720.00 72.0000"},  {"CS1002 白色 M", "6 432.00 72.0000"},
                     {"CS1002 浅蓝 M", "4 288.00 72.0000"},   {"NZK2001 深蓝 28", "5 300.00 60.0000"},
                     {"NZK2001 深蓝 29", "5 330.00 66.0000"}, {"NZK2001 浅蓝 30", "3 180.00 60.0000"}};
    EXPECT_EQ(Stock(), stock);
    EXPECT_EQ(payable(), "2437.20");

    // The return picks the second receipt and sends back 1 white shirt in S and 2 of the dark jeans in 29, offset
    // against what is payable: 1 x 81.36 + 2 x 70 = 221.36; 2437.20 - 221.36 = 2215.84. The goods leave at their
    // average: S 9 at 72 = 648.00; 29 3 at 66 = 198.00. The receipt is taken in part.
    RunDay([&](DriverScript& day) {
        Open(day, "C05", "TfrmTprRejects").Click("spbInsert");
        Field(day, "supplierID", kSupplier);
        Field(day, "warehouseID", kWarehouse);
        Field(day, "rejectTypeID", kOffsetPayable);
        Pick(day, "TfrmTprReceival", Number(receipts(), 1));
        Change(day, rest, {{kShirt, 0, {{"S", 1}}}, {kJeans, 0, {{"29", 2}}}});
        SaveAndAudit(day, "C05");
    });
    if (HasFailure())
        return;
    EXPECT_EQ(Statuses(receipts()), (QStringList{"C", "R"}));
    EXPECT_EQ(Statuses(Bills("TprRejects", "rejectNo", "TprSuppliers", "supplierID", kSupplier)), QStringList{"C"});
    stock["CS1002 白色 S"] = "9 648.00 72.0000";
    stock["NZK2001 深蓝 29"] = "3 198.00 66.0000";
    EXPECT_EQ(Stock(), stock);
    EXPECT_EQ(payable(), "2215.84");
    EXPECT_EQ(Balance("supplierID", "TprSuppliers", kSupplier), "2215.84") << "the journal agrees";

    // The sale order, at the wholesale prices typed, untaxed; the jeans 5% off, 114.00 a piece:
    //   shirt white  S 5, M 4   9 x 150 = 1350.00
    //   shirt blue   M 2        2 x 150 =  300.00
    //   jeans dark   28 3       3 x 114 =  342.00
    //   jeans blue   30 1       1 x 114 =  114.00    in all 2106.00
    const std::vector<Line> sale = {
        {kShirt, 0, {{"S", 5}, {"M", 4}}, "150", "0", "100"},
        {kShirt, 1, {{"M", 2}}, "150", "0", "100"},
        {kJeans, 0, {{"28", 3}}, "120", "0", "95"},
        {kJeans, 1, {{"30", 1}}, "120", "0", "95"},
    };
    RunDay([&](DriverScript& day) {
        Open(day, "D05", "TfrmTslOrders").Click("spbInsert");
        Field(day, "customerID", kCustomer);
        Field(day, "deliveryDate", later);
        Lines(day, sale);
        SaveAndAudit(day, "D05");
    });
    if (HasFailure())
        return;
    const auto saleOrders = [&] {
        return journeys(Bills("TslOrders", "slOrderNo", "TslCustomers", "customerID", kCustomer), sampleOrders);
    };
    ASSERT_EQ(Statuses(saleOrders()), QStringList{"C"});
    const QString saleOrder = Number(saleOrders(), 0);
    EXPECT_EQ(Stock(), stock) << "an order moves no goods";
    EXPECT_EQ(Balance("customerID", "TslCustomers", kCustomer), owedBefore);

    // The first delivery picks the order, and sends 3 of the 5 white shirts in S and 2 of the 3 dark jeans in 28:
    //   shirt white  S 3, M 4   7 x 150 = 1050.00   out at 72: S 6 432.00, M 2 144.00
    //   shirt blue   M 2        2 x 150 =  300.00   M 2 144.00
    //   jeans dark   28 2       2 x 114 =  228.00   out at 60: 28 3 180.00
    //   jeans blue   30 1       1 x 114 =  114.00   30 2 120.00    in all 1692.00, all owed
    const auto deliveries = [&] {
        return journeys(Bills("TslDelivery", "deliveryNo", "TslCustomers", "customerID", kCustomer), sampleDeliveries);
    };
    const auto deliveryDay = [&](const std::vector<Line>& picked, const std::vector<Line>& changes, const char* shot) {
        RunDay([&](DriverScript& day) {
            Open(day, "D06", "TfrmTslDelivery").Click("spbInsert");
            Field(day, "customerID", kCustomer);
            Field(day, "warehouseID", kWarehouse);
            Field(day, "gatheringLimit", "30");
            Pick(day, "TfrmTslOrders", saleOrder);
            Change(day, picked, changes);
            SaveAndAudit(day, shot);
        });
    };
    deliveryDay(sale, {{kShirt, 0, {{"S", 3}}}, {kJeans, 0, {{"28", 2}}}}, "D06-1");
    if (HasFailure())
        return;
    ASSERT_EQ(Statuses(deliveries()), QStringList{"C"});
    const QString firstDelivery = Number(deliveries(), 0);
    const auto receivable = [&](const QString& number) {
        return Fixed(QJsonValue(Value("Select amountReceivable From TslDelivery Where deliveryNo='" + number + "'",
                                      "amountReceivable")),
                     2);
    };
    EXPECT_EQ(Statuses(saleOrders()), QStringList{"R"}) << "the order is delivered in part";
    stock["CS1002 白色 S"] = "6 432.00 72.0000";
    stock["CS1002 白色 M"] = "2 144.00 72.0000";
    stock["CS1002 浅蓝 M"] = "2 144.00 72.0000";
    stock["NZK2001 深蓝 28"] = "3 180.00 60.0000";
    stock["NZK2001 浅蓝 30"] = "2 120.00 60.0000";
    EXPECT_EQ(Stock(), stock);
    EXPECT_EQ(receivable(firstDelivery), "1692.00");
    EXPECT_EQ(Balance("customerID", "TslCustomers", kCustomer), Plus(owedBefore, 1692.00));

    // The second delivery picks the rest: 2 white shirts in S, 300.00, and 1 dark jeans in 28, 114.00; 414.00 owed.
    deliveryDay({{kShirt, 0, {}}, {kJeans, 0, {}}}, {}, "D06-2");
    if (HasFailure())
        return;
    ASSERT_EQ(Statuses(deliveries()), (QStringList{"C", "C"}));
    const QString secondDelivery = Number(deliveries(), 1);
    EXPECT_EQ(Statuses(saleOrders()), QStringList{"A"}) << "the order is delivered whole";
    stock["CS1002 白色 S"] = "4 288.00 72.0000";
    stock["NZK2001 深蓝 28"] = "2 120.00 60.0000";
    EXPECT_EQ(Stock(), stock);
    EXPECT_EQ(receivable(secondDelivery), "414.00");
    EXPECT_EQ(Balance("customerID", "TslCustomers", kCustomer), Plus(owedBefore, 2106.00));

    // The return picks the second delivery and takes back 1 of its 2 white shirts and its dark jeans, offset against
    // what the customer owes on it: 150 + 114 = 264.00, 414.00 - 264.00 = 150.00 still owed. The goods come back at
    // what they left at: S 5 at 72 = 360.00, 28 3 at 60 = 180.00.
    RunDay([&](DriverScript& day) {
        Open(day, "D07", "TfrmTslRejects").Click("spbInsert");
        Field(day, "customerID", kCustomer);
        Field(day, "warehouseID", kWarehouse);
        Field(day, "rejectTypeID", kOffsetReceivable);
        Pick(day, "TfrmTslDelivery", secondDelivery);
        Change(day, {{kShirt, 0, {}}, {kJeans, 0, {}}}, {{kShirt, 0, {{"S", 1}}}});
        SaveAndAudit(day, "D07");
    });
    if (HasFailure())
        return;
    stock["CS1002 白色 S"] = "5 360.00 72.0000";
    stock["NZK2001 深蓝 28"] = "3 180.00 60.0000";
    EXPECT_EQ(Stock(), stock);
    EXPECT_EQ(Statuses(deliveries()), (QStringList{"C", "R"})) << "the second delivery is returned in part";
    EXPECT_EQ(Value("Select Distinct r.status From TslRejects r Join TslRejectDetails d On d.rejectID=r.rejectID "
                    "Where d.deliveryNo='" +
                        secondDelivery + "'",
                    "status"),
              "C");
    EXPECT_EQ(receivable(secondDelivery), "150.00");
    EXPECT_EQ(Balance("customerID", "TslCustomers", kCustomer), Plus(owedBefore, 1842.00));
    EXPECT_EQ(Value("Select depositSL From TslCustomers Where customerNo='" + kCustomer + "'", "depositSL").toDouble(),
              0)
        << "nothing was paid ahead";
}

INSTANTIATE_TEST_SUITE_P(Layouts, BillsJourney, ::testing::Values(kTwoDimensional, kStacked, kExpanded),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             QString name = info.param.name;
                             return name.remove('-').toStdString();
                         });

} // namespace
} // namespace pellora::testing
