// Picking a source bill against the real server: a delivery takes the remaining lines of its customer's audited
// orders through the order's own window shown as a picker, each line with its source bill, and the audit of the
// delivery carries the quantities back to the orders.

#include "shell/bill/bill.h"

#include "controls/editors/inplace_edit.h"
#include "controls/grid/grid.h"
#include "platform/text/sql_text.h"
#include "runtime/forms/class_registry.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/shell/bill/bill_chain.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace pellora {
namespace {

// A sale order and a delivery made from it, over the sample chain's tables, as a module describes them: the order
// is the delivery's source bill, registered under a class name of its own.

inline constexpr char kTestOrderClass[] = "TfrmTestSaleOrder";

/// The lines' columns that both bills have, by product or by style.
inline void SaleLineColumns(TfrmBill& bill, bool byStyle)
{
    // Column 1 is already in the grid and is only given its field here. The columns added after it
    // take places 2 to 5 in the order of the calls, and the amount's formula counts on those
    // places.
    TqxGrid& grid = *bill.Grid();
    TqxColumn& first = *grid.Columns(1);
    if (byStyle) {
        // A record holds the key. The lookup table turns it into the code and the name, so a test
        // reads the key back from the cell but types the code where a header field looks up the
        // same way.
        first.SetFieldName("styleID");
        first.SetLookupTable("TbsStyles");
        first.SetLookUpKeyField("styleID");
        first.SetCodeFieldName("styleNo");
        first.SetDisplayFieldName("styleName");
    } else {
        first.SetFieldName("productID");
        first.SetLookupTable("TbsProducts");
        first.SetLookUpKeyField("productID");
        first.SetCodeFieldName("productNo");
        first.SetDisplayFieldName("productName");
    }
    first.SetWidth(160);
    // This has to be the first column added: the formula below reads the quantity as C2, the price
    // as C3 and the discount as C4.
    TqxColumn& quantity = *grid.AddColumn();
    quantity.SetFieldName("qty");
    quantity.SetIsInteger(true);
    quantity.SetSumOn(true);
    if (byStyle) {
        quantity.SetColumnType(ctQty);
        quantity.SetData(bill.AData());
    }
    TqxColumn& price = *grid.AddColumn();
    price.SetFieldName("unitPrice");
    price.SetIsCurrency(true);
    TqxColumn& discount = *grid.AddColumn();
    discount.SetFieldName("discount");
    discount.SetIsPercent(true);
    // A line without a discount of its own counts at the full price, since the formula divides by
    // 100.
    discount.SetDefaultValue("100");
    TqxColumn& amount = *grid.AddColumn();
    amount.SetFieldName("amount");
    // The tokens name columns by place, so a column put in before these would shift the formula
    // onto other fields. A quantity of 7 at 50 with a discount of 100 gives 7 * 50 * 100 / 100 =
    // 350.
    amount.SetFormula("[C2]*[C3]*[C4]/100");
    amount.SetIsCurrency(true);
    amount.SetSumOn(true);
    amount.SetReadOnly(true);
    amount.SetWidth(80);
}

/// The order: a customer's goods, which deliveries take from it.
class TfrmTestSaleOrder : public TfrmBill {
    Q_OBJECT

public:
    using TfrmBill::TfrmBill;

    /// The layout that the next windows of the class take.
    inline static TBillGridType s_layout = btNormal;

    void Init() override
    {
        TfrmBill::Init();
        Describe({.tableName = "TslOrders",
                  .keyField = "slOrderID",
                  .codeField = "slOrderNo",
                  .dateField = "dateOrdered",
                  .fields = {{.fieldName = "customerID",
                              .tag = kTagLookUp,
                              .hint = "TslCustomers:customerID:customerNo:customerNameBrief",
                              .bounds = {110, 120, 190, 16}},
                             {.fieldName = "remark", .order = 1, .bounds = {110, 140, 190, 16}}},
                  .columns = {{"dateOrdered", 100}, {"customerID", 150}, {"remark", 150}}});
        // The list gets the same lookup string as the header field, so a change to one belongs in
        // the other too.
        ShowLookedUp(*MasterGrid(), "customerID", "TslCustomers:customerID:customerNo:customerNameBrief");
        SetDetailTableName("TslOrderDetails");
        SetBillCode("SO");
        // The layout is read from the static while the window is being set up. A test therefore
        // has to set it before the window is made; a later change reaches only the next window.
        SetBillGridType(s_layout);
        SetHeaderHeight(90);
        // Every layout but the plain one is entered by style, with the quantity spread over sizes.
        SaleLineColumns(*this, s_layout != btNormal);
        // The amount already delivered is not typed here: it rises when a delivery taken from the
        // order is audited. The delivery's detail command subtracts it from the ordered quantity.
        TqxColumn& delivered = *Grid()->AddColumn();
        delivered.SetFieldName("qtyDelivered");
        delivered.SetIsInteger(true);
        delivered.SetReadOnly(true);
    }
};

/// The delivery: goods that leave the warehouse for a customer, taken from the customer's audited orders, as much of
/// each line as is still to be delivered.
class TfrmTestSaleDelivery : public TfrmBill {
    Q_OBJECT

public:
    using TfrmBill::TfrmBill;

    // Kept apart from the order's layout, so that a test can show the picker in one layout and the
    // delivery in another.
    inline static TBillGridType s_layout = btNormal;
    /// Whether the plain layout shows the source line's number in a column of its own.
    inline static bool s_itemColumn = true;

    void Init() override
    {
        TfrmBill::Init();
        Describe({.tableName = "TslDelivery",
                  .keyField = "deliveryID",
                  .codeField = "deliveryNo",
                  .dateField = "dateDelivered",
                  .wareHouseField = "warehouseID",
                  .fields = {{.fieldName = "customerID",
                              .tag = kTagLookUp,
                              .hint = "TslCustomers:customerID:customerNo:customerNameBrief",
                              .bounds = {110, 120, 190, 16}},
                             {.fieldName = "warehouseID",
                              .tag = kTagLookUp,
                              .hint = "TstWarehouses:warehouseID:warehouseNo:warehouseName",
                              .order = 1,
                              .bounds = {400, 120, 190, 16}},
                             {.fieldName = "remark", .order = 2, .bounds = {110, 140, 190, 16}}},
                  .columns = {{"dateDelivered", 100}, {"customerID", 150}}});
        SetDetailTableName("TslDeliveryDetails");
        SetBillCode("SD");
        SetOptions({boInventory, boOut});
        SetBillGridType(s_layout);
        SetHeaderHeight(90);
        const bool byStyle = s_layout != btNormal;
        SaleLineColumns(*this, byStyle);
        // The key of the source order, filled by the pick through the destination list below. It
        // ties a delivery line to its order, and together with the source line's number it says
        // which order line the audit raises.
        TqxColumn& order = *Grid()->AddColumn();
        order.SetFieldName("slOrderID");
        order.SetIsGuid(true);
        order.SetWidth(-1);
        TqxColumn& number = *Grid()->AddColumn();
        number.SetFieldName("slOrderNo");
        number.SetReadOnly(true);
        number.SetWidth(150);
        // A row of the stacked layout can stand for several source lines, so one cell could not
        // hold their numbers. There the records alone keep them.
        if (!byStyle && s_itemColumn) {
            // Entered by product, a line shows the number of its source line, which its file then writes.
            TqxColumn& item = *Grid()->AddColumn();
            item.SetFieldName("soItemNo");
            item.SetWidth(-1);
        }

        // The name has to match the one the order is registered under below; with an unregistered
        // name the button shows a notice instead of a picker.
        SetSelectBillClassName(kTestOrderClass);
        // The token takes the value of the header field of that name, as a literal. An audited
        // order has status C and a partly delivered one R, so both are offered; an open order (U)
        // and a fully delivered one (A) are not.
        SetMasterCommand("Select * From TslOrders Where customerID=%customerID% and status in ('C','R')");
        // The remainder takes the name qty, so that the picker and the copy both work with what is
        // left: 10 ordered and 3 delivered give 7.
        const QString lines = "A.slOrderID,A.itemNo,A.productID,(A.qty-A.qtyDelivered) as qty,A.qtyDelivered,A.amount,"
                              "A.unitPrice,A.discount,A.remark";
        // By style, the joins add the style, colour, size and size group that the stacked grid
        // needs to place a product. Both forms leave out lines with nothing left to deliver. The
        // plain one also sorts by line number, which the tests rely on when they compare rows in
        // order.
        SetDetailCommand(byStyle ? "Select B.styleID,B.colorID,B.sizeID,C.groupID," + lines +
                                       " From %TableName% A, TbsProducts B, TbsStyles C Where A.productID=B.productID "
                                       "And B.styleID=C.styleID And A.%FieldName%=%FieldValue% And "
                                       "A.qty-A.qtyDelivered > 0"
                                 : "Select " + lines +
                                       " From %TableName% A Where A.%FieldName%=%FieldValue% And "
                                       "A.qty-A.qtyDelivered > 0 Order By A.itemNo");
        const QString first = byStyle ? "styleID" : "productID";
        // The two lists pair up by position, so they must keep the same order. The destination has
        // two more names at its end, and these receive the key and the number of the picked order.
        SetSourceFieldList("qty," + first + ",qty,unitPrice,discount");
        SetDestFieldList("qty," + first + ",qty,unitPrice,discount,slOrderID,slOrderNo");
        SetHasBillSelected(true);
        // The picker's title is expected to contain these words too, as the first picking test
        // checks.
        spbSelectBill()->setText("销售订单(&S)");
    }
};

// Being a constant at namespace scope, it registers the order's class before the first test runs.
// The delivery can then have the picker made from nothing but the name.
const FormRegistration<TfrmTestSaleOrder> kOrderClass{kTestOrderClass};

/// Answers a notice with its one button.
void AnswerNotice(QMessageBox& box)
{
    // A modal box holds up the call that showed it, so without this click the test would wait for
    // a user.
    box.defaultButton()->click();
}

using testing::NewKey;
using testing::PickerHandler;

/// A line of an order: a product, its quantity and its price.
struct OrderLine {
    // The key of the product, not its code.
    QString productID;
    int qty;
    // StockIn stores it as the stock price, Order and DeliverPart as the unit price.
    int price;
};

// Stock, orders and earlier deliveries are written straight to the database with SQL, while the
// delivery under test is worked through its window with keys and clicks. A test prepares the data
// first, opens the delivery and fills its header, and sets up a PickerHandler before it presses
// the button, because the picker is open only while that press lasts.
class BillPickerTest : public testing::BillChainTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper ends only the helper; the macro ends SetUp as well, so
        // that nothing below runs without a connection.
        ASSERT_NO_FATAL_FAILURE(Connect(testing::ChainDatabase::Sqlite, true));
        m_cache->SetUserName("Public");
        // StockIn and DeliverPart both write this warehouse. It has to be the same one, or the
        // delivered goods would not be in stock where they leave.
        ASSERT_FALSE(m_cache->WareHouseID().isEmpty());
    }
    void TearDown() override
    {
        // The window holds a plain pointer to the fixture's cache, so it has to go first.
        m_window.reset();
        // The layouts are statics of the classes and outlive the test. The stacked test, for one,
        // leaves the order's at btSizeFullExtend.
        TfrmTestSaleOrder::s_layout = btNormal;
        TfrmTestSaleDelivery::s_layout = btNormal;
    }

    /// The delivery window as the factory makes it, shown and active, with a new bill.
    TfrmBill& OpenDelivery(TBillGridType layout = btNormal)
    {
        // Both are set before the delivery is made, because its Init reads its own. The order's is
        // read when a picker is made, so a test may still change that one after this returns.
        TfrmTestSaleOrder::s_layout = layout;
        TfrmTestSaleDelivery::s_layout = layout;
        m_window = std::make_unique<TfrmTestSaleDelivery>();
        m_window->FormCreate();
        m_window->SetCache(m_cache.get());
        m_window->SetProgramName("D06");
        m_window->show();
        Activate();
        // F1 starts the new bill. It is pressed after the window is shown and active, as key
        // presses need a window that has the focus.
        Key(Qt::Key_F1);
        // Not an ASSERT, which returns without a value and so cannot stand in a method that
        // returns one.
        EXPECT_EQ(m_window->State(), TqxState::isInsert);
        return *m_window;
    }
    void Activate() { EXPECT_TRUE(testing::ActivateWindow(*m_window)); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        testing::PressKey(*m_window, *m_window->Grid(), key, modifiers);
    }
    void TypeField(const QString& field, const QString& text) { testing::TypeField(*m_window, field, text); }
    /// Chooses the customer by typing its code, as the user does.
    void ChooseCustomer(const QString& customerNo)
    {
        ASSERT_NO_FATAL_FAILURE(TypeField("customerID", customerNo));
        // The edit shows text and keeps the customer's key beside it. Comparing the key catches a
        // code that was not resolved here, before it turns up as a picker with no orders.
        ASSERT_EQ(KeyHint(*m_window->findChild<QLineEdit*>("edtcustomerID")).trimmed(), Customer(customerNo));
    }
    void PressSelectBill()
    {
        // An earlier picker or notice may have taken the activation away from the window.
        Activate();
        QToolButton& button = *m_window->spbSelectBill();
        ASSERT_TRUE(button.isVisible());
        // The click returns only when the picker or the notice it opened is closed again. Whatever
        // answers them must therefore exist before this call, and the results can be read right
        // after it.
        QTest::mouseClick(&button, Qt::LeftButton);
    }

    QString Customer(const QString& customerNo) const
    {
        // Turns a code such as 0001 into the key that the order tables store. It is trimmed
        // because the tests compare it with trimmed cell texts.
        return m_cache->DataSets("TslCustomers")->Lookup("customerNo", customerNo, "customerID").Text().trimmed();
    }
    // The position is that of the cached table, so two different positions give two different
    // products.
    QString Product(int position) const { return m_cache->DataSets("TbsProducts")->At(position).Text("productID"); }
    QString Stored(const QString& pattern, const std::vector<SqlArgument>& arguments)
    {
        return testing::StoredValue(*m_cache, pattern, arguments);
    }
    static QString Today() { return QDate::currentDate().toString("yyyy-MM-dd"); }

    /// Goods in the user's warehouse, stocked in and audited, so that deliveries may take them.
    void StockIn(const std::vector<OrderLine>& lines)
    {
        // The key is made here instead of by the database, because the header, the lines and the
        // final update all have to name it.
        const QString key = NewKey();
        QStringList statements{
            ComposeSql("Insert Into TstStockIn (siID, aspID, siNo, dateIn, warehouseID, status) "
                       "Values (%K%, 'Zero', %No%, %D%, %W%, 'U')",
                       {{"K", key}, {"No", "II-" + key.mid(1, 8)}, {"D", Today()}, {"W", m_cache->WareHouseID()}})};
        // Raised before it is used and padded to four digits, so the first line is written as 0001
        // and the second as 0002.
        int item = 0;
        for (const OrderLine& line : lines)
            statements << ComposeSql("Insert Into TstStockInDetails (siDetailID, aspID, siID, itemNo, productID, "
                                     "qtyIn, stockPrice) Values (%L%, 'Zero', %K%, %I%, %P%, %Q%, %Price%)",
                                     {{"L", NewKey()},
                                      {"K", key},
                                      {"I", QString("%1").arg(++item, 4, 10, QLatin1Char('0'))},
                                      {"P", line.productID},
                                      {"Q", line.qty},
                                      {"Price", line.price}});
        // The audit is this change from U to C, made once the lines are there. Stored as C from
        // the start, the stock-in would never go through the change that brings its goods into
        // stock.
        statements << ComposeSql("Update TstStockIn Set status='C' Where siID=%K%", {{"K", key}});
        Chain().Sql(statements.join('\n'));
    }
    /// An order of the customer, audited unless `open`; returns its key and sets its number.
    QString Order(const QString& customerNo, const QString& number, const std::vector<OrderLine>& lines,
                  const QString& remark = {}, bool open = false)
    {
        // Returned to the test, which uses it to find the order's status and delivered quantities
        // later.
        QString key = NewKey();
        QStringList statements{
            ComposeSql("Insert Into TslOrders (slOrderID, aspID, slOrderNo, dateOrdered, customerID, remark, status) "
                       "Values (%K%, 'Zero', %No%, %D%, %C%, %R%, 'U')",
                       {{"K", key}, {"No", number}, {"D", Today()}, {"C", Customer(customerNo)}, {"R", remark}})};
        // The numbers follow the order of the lines passed in: three lines become 0001, 0002 and
        // 0003. The tests compare the source line numbers of the delivery with these.
        int item = 0;
        for (const OrderLine& line : lines)
            statements << ComposeSql("Insert Into TslOrderDetails (slOrderDetailID, aspID, slOrderID, itemNo, "
                                     "productID, qty, unitPrice, taxRate, discount) Values (%L%, 'Zero', %K%, %I%, "
                                     "%P%, %Q%, %Price%, 0, 100)",
                                     {{"L", NewKey()},
                                      {"K", key},
                                      {"I", QString("%1").arg(++item, 4, 10, QLatin1Char('0'))},
                                      {"P", line.productID},
                                      {"Q", line.qty},
                                      {"Price", line.price}});
        // An order left at U is one that the delivery's master command does not offer.
        if (!open)
            statements << ComposeSql("Update TslOrders Set status='C' Where slOrderID=%K%", {{"K", key}});
        Chain().Sql(statements.join('\n'));
        return key;
    }
    /// A delivery of part of an order's first line, audited: the order's line has that much less to deliver.
    void DeliverPart(const QString& customerNo, const QString& order, const QString& orderNo, const OrderLine& line)
    {
        // The source line is written as 0001, so the product passed has to be the one on the
        // order's first line. The last statement audits the delivery, and the database itself then
        // raises the order's delivered quantity: 3 of 10 leave 7, and the order goes from C to R.
        const QString key = NewKey();
        Chain().Sql(QStringList{
            ComposeSql("Insert Into TslDelivery (deliveryID, aspID, deliveryNo, dateDelivered, customerID, "
                       "warehouseID, status) Values (%K%, 'Zero', %No%, %D%, %C%, %W%, 'U')",
                       {{"K", key},
                        {"No", "SD-" + key.mid(1, 8)},
                        {"D", Today()},
                        {"C", Customer(customerNo)},
                        {"W", m_cache->WareHouseID()}}),
            ComposeSql("Insert Into TslDeliveryDetails (slDeliveryDetailID, aspID, deliveryID, itemNo, productID, "
                       "qty, unitPrice, taxRate, discount, slOrderID, slOrderNo, soItemNo) Values (%L%, 'Zero', %K%, "
                       "'0001', %P%, %Q%, %Price%, 0, 100, %O%, %ONo%, '0001')",
                       {{"L", NewKey()},
                        {"K", key},
                        {"P", line.productID},
                        {"Q", line.qty},
                        {"Price", line.price},
                        {"O", order},
                        {"ONo", orderNo}}),
            ComposeSql("Update TslDelivery Set status='C' Where deliveryID=%K%", {{"K", key}})}
                        .join('\n'));
    }

    /// The rows of the delivery's grid down to the first empty one, in the columns named.
    std::vector<QStringList> Rows(const QStringList& fields) const
    {
        const TqxGrid& grid = *m_window->Grid();
        std::vector<QStringList> rows;
        // Row 0 is the title and column 0 the row number, so data starts at 1 in both. Column 1
        // holds the product or the style, and an empty cell there marks a row that is not filled.
        for (int row = 1; row <= grid.LastDataRow() && !grid.Cells(1, row).trimmed().isEmpty(); ++row) {
            QStringList& cells = rows.emplace_back();
            for (const QString& field : fields)
                cells << grid.Cells(grid.ColumnIndex(field), row).trimmed();
        }
        return rows;
    }
    /// Types into a cell of the delivery's grid as the user does, and leaves it with Tab.
    void TypeCell(int col, int row, const QString& text)
    {
        testing::TypeCell(*m_window, *m_window->Grid(), col, row, text);
    }
    /// The delivery's records: product, quantity, source bill and source line, sorted.
    std::vector<QStringList> Records() const
    {
        // Read from the data set and not from the grid, because in the stacked layout several
        // records share one cell and the grid shows just their sum.
        std::vector<QStringList> records;
        for (const Row record : m_window->Details().Unfiltered())
            records.push_back({record.Text("productID").trimmed(), QString::number(record.Int("qty")),
                               record.Text("slOrderID").trimmed(), record.Text("soItemNo").trimmed()});
        // The comparison should not depend on the order of the records, so an expected list has to
        // be sorted in the same way.
        std::ranges::sort(records);
        return records;
    }
    static int ListRowOf(const TfrmBill& picker, const QString& number)
    {
        // The list shows the bill's number in its first column, ahead of the columns that Describe
        // names.
        const TqxGrid& list = *picker.MasterGrid();
        for (int row = 1; row <= list.LastDataRow(); ++row) {
            if (list.Cells(1, row).trimmed() == number)
                return row;
        }
        // No such bill in the list. The tests use this to show that an order is not offered.
        return -1;
    }
    static void ClickListRow(TfrmBill& picker, int row)
    {
        TqxGrid& list = *picker.MasterGrid();
        // The model leaves out the title row and the row-number column.
        const QRect cell = list.visualRect(list.model()->index(row - 1, 0));
        // The cell's rectangle is in the coordinates of the viewport, so the click goes there and
        // not to the grid itself. Choosing a row also brings that order's lines into the picker's
        // lower grid.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    }
    static void Confirm(TfrmBill& picker)
    {
        // The button is found by its object name and confirms the pick: the lines are copied and
        // the picker closes.
        QTest::mouseClick(picker.findChild<QToolButton*>("SpeedButton2"), Qt::LeftButton);
    }
    static void CancelPick(TfrmBill& picker)
    {
        // Closes the picker without copying anything.
        QTest::mouseClick(picker.findChild<QToolButton*>("SpeedButton3"), Qt::LeftButton);
    }
    /// The picker's lines: product and quantity of each row.
    static std::vector<QStringList> PickerLines(const TfrmBill& picker, const QString& first)
    {
        const TqxGrid& grid = *picker.Grid();
        std::vector<QStringList> lines;
        // The quantity is what the detail command returned, so it is the amount still to deliver
        // and not the amount ordered.
        for (int row = 1; row <= grid.LastDataRow() && !grid.Cells(1, row).trimmed().isEmpty(); ++row)
            lines.push_back({grid.Cells(grid.ColumnIndex(first), row).trimmed(),
                             grid.Cells(grid.ColumnIndex("qty"), row).trimmed()});
        return lines;
    }
    void Grab(QWidget& widget, const QString& name) const
    {
        widget.grab().save(QStringLiteral(SHELL_SCREENS) + "/picker-" + name + ".png");
    }

    // Null until OpenDelivery has run. The helpers that press keys, type or read rows use it
    // without a check, so that call has to come first.
    std::unique_ptr<TfrmTestSaleDelivery> m_window;
};

TEST_F(BillPickerTest, AHeaderWithoutACandidateBillOpensNoPicker)
{
    // Made before the first press, because each notice blocks until it is answered. It also
    // collects the texts, whose count tells one press from the next.
    MessageBoxAnswerer answerer(AnswerNotice);
    // A customer whose only order is still open.
    const QString idle =
        m_cache->GetValue("Select Min(customerNo) From TslCustomers Where customerID Not In (Select customerID From "
                          "TslOrders Where status in ('C','R'))");
    // The sample data must have a customer without an audited order. The open order added next
    // makes sure that it is the status that keeps the order out, and not the lack of one.
    ASSERT_FALSE(idle.isEmpty());
    Order(idle, "SO-P-OPEN-01", {{Product(0), 2, 10}}, {}, true);
    OpenDelivery();
    // No picker should open in this test. If one does, it is cancelled, so the test fails on Shown
    // instead of waiting for ever.
    const PickerHandler handler([](TfrmBill& picker) { CancelPick(picker); });

    // No customer chosen: its key is compared as an empty literal, which no order has.
    PressSelectBill();
    // The whole list is compared, so a second notice from the same press would fail too.
    EXPECT_EQ(answerer.Texts(), QStringList{"没有任何符合条件的单据"});
    ASSERT_NO_FATAL_FAILURE(ChooseCustomer(idle));
    PressSelectBill();
    EXPECT_EQ(answerer.Texts().size(), 2);
    EXPECT_EQ(answerer.Texts().last(), "没有任何符合条件的单据");
    EXPECT_FALSE(handler.Shown());
    EXPECT_TRUE(Rows({"productID"}).empty());

    // A source window that no package has registered is a fault of the program, and shown as one.
    m_window->SetSelectBillClassName("TfrmNoSuchBill");
    // The customer still has no order to offer, yet the notice is about the class: the missing
    // class is reported ahead of the empty search.
    PressSelectBill();
    ASSERT_EQ(answerer.Texts().size(), 3);
    EXPECT_TRUE(answerer.Texts().last().contains("TfrmNoSuchBill")) << answerer.Texts().last().toStdString();

    // Browsing, the button does nothing.
    Key(Qt::Key_F4);
    ASSERT_EQ(m_window->State(), TqxState::isBrowser);
    // Clicked directly, since PressSelectBill insists that the button is visible, which need not
    // hold while browsing.
    m_window->spbSelectBill()->click();
    EXPECT_EQ(answerer.Texts().size(), 3);
    EXPECT_FALSE(handler.Shown());
}

TEST_F(BillPickerTest, APartlyDeliveredOrderGivesWhatIsLeftAndEachPickAddsItsOwnRows)
{
    MessageBoxAnswerer answerer(AnswerNotice);
    const QString shirt = Product(0);
    const QString other = Product(1);
    // Enough stock for both deliveries of the test: 3 + 7 + 5 = 15 of the 30 shirts, and 4 of the
    // 10 others.
    StockIn({{shirt, 30, 20}, {other, 10, 20}});
    const QString first = Order("0001", "SO-P-FIRST-01", {{shirt, 10, 50}, {other, 4, 60}});
    DeliverPart("0001", first, "SO-P-FIRST-01", {shirt, 3, 50});
    // Checks the starting point: a partly delivered order has status R, and the pick below depends
    // on R being offered as well as C.
    ASSERT_EQ(Stored("Select status From TslOrders Where slOrderID=%K%", {{"K", first}}), "R");
    const QString second = Order("0001", "SO-P-SECOND-01", {{shirt, 5, 55}});
    // Audited like the others, so the customer alone keeps it out of the list.
    Order("0002", "SO-P-ELSEWHERE-01", {{shirt, 1, 50}});

    TfrmBill& window = OpenDelivery();
    ASSERT_NO_FATAL_FAILURE(ChooseCustomer("0001"));
    const QStringList fields{"productID", "qty", "unitPrice", "slOrderID", "slOrderNo"};
    {
        // This runs inside PressSelectBill, while the picker is open. The block around it ends the
        // handler, so that the next pick gets one of its own.
        const PickerHandler handler([&](TfrmBill& picker) {
            EXPECT_EQ(picker.windowTitle().contains("销售订单"), true) << picker.windowTitle().toStdString();
            EXPECT_EQ(picker.size(), QSize(760, 500));
            EXPECT_FALSE(picker.spbQuery()->isVisible());
            // Only the customer's audited orders are offered.
            EXPECT_GT(ListRowOf(picker, "SO-P-FIRST-01"), 0);
            EXPECT_GT(ListRowOf(picker, "SO-P-SECOND-01"), 0);
            EXPECT_EQ(ListRowOf(picker, "SO-P-ELSEWHERE-01"), -1);
            ClickListRow(picker, ListRowOf(picker, "SO-P-FIRST-01"));
            // 10 ordered less 3 delivered leaves 7 of the first line; the second is untouched at
            // 4.
            EXPECT_EQ(PickerLines(picker, "productID"), (std::vector<QStringList>{{shirt, "7"}, {other, "4"}}));
            Grab(picker, "orders");
            // The function keys of the order's own operations do nothing here.
            QTest::keyClick(picker.MasterGrid(), Qt::Key_F1);
            QTest::keyClick(picker.MasterGrid(), Qt::Key_F5);
            EXPECT_EQ(picker.State(), TqxState::isBrowser);
            Confirm(picker);
        });
        PressSelectBill();
        ASSERT_TRUE(handler.Shown());
    }
    EXPECT_EQ(answerer.Texts(), QStringList());
    EXPECT_EQ(Rows(fields), (std::vector<QStringList>{{shirt, "7", "50", first, "SO-P-FIRST-01"},
                                                      {other, "4", "60", first, "SO-P-FIRST-01"}}));
    TqxGrid& grid = *window.Grid();
    // The amount is not among the copied fields, so it can only come from the formula: 7 * 50 *
    // 100 / 100.
    EXPECT_EQ(grid.Cells(grid.ColumnIndex("amount"), 1).trimmed().toDouble(), 350.0) << "formulas recomputed";
    // 7 + 4 over the two rows just added.
    EXPECT_EQ(grid.Cells(grid.ColumnIndex("qty"), grid.SumRow()).trimmed().toInt(), 11) << "totals recomputed";
    // Each record has the source line's number.
    ASSERT_EQ(window.GetSourceItemField(), "soItemNo");
    // Neither field list names soItemNo; the window fills it by itself for the lines it copies.
    const DataSet records = window.Details().Unfiltered();
    ASSERT_EQ(records.RecordCount(), 2);
    EXPECT_EQ(records.At(0).Text("soItemNo").trimmed(), "0001");
    EXPECT_EQ(records.At(1).Text("soItemNo").trimmed(), "0002");
    EXPECT_EQ(records.At(0).Int("qty"), 7);

    // The second order, reached in the list with the keys: its line follows, with its own source.
    {
        const PickerHandler handler([&](TfrmBill& picker) {
            TqxGrid& list = *picker.MasterGrid();
            const int target = ListRowOf(picker, "SO-P-SECOND-01");
            // Starts from a known row. Of the two loops below at most one runs, whichever way the
            // target lies: for row 3, Down is pressed twice.
            ClickListRow(picker, 1);
            list.setFocus(Qt::OtherFocusReason);
            for (int row = 1; row < target; ++row)
                QTest::keyClick(&list, Qt::Key_Down);
            for (int row = 1; row > target; --row)
                QTest::keyClick(&list, Qt::Key_Up);
            EXPECT_EQ(list.Row(), target);
            // The lines have followed the keys and not just the click on row 1.
            EXPECT_EQ(PickerLines(picker, "productID"), (std::vector<QStringList>{{shirt, "5"}}));
            Confirm(picker);
        });
        PressSelectBill();
        ASSERT_TRUE(handler.Shown());
    }
    // The earlier rows stay as they were. The shirt comes a second time as a row of its own,
    // because it belongs to another order and has another price.
    const std::vector<QStringList> picked{{shirt, "7", "50", first, "SO-P-FIRST-01"},
                                          {other, "4", "60", first, "SO-P-FIRST-01"},
                                          {shirt, "5", "55", second, "SO-P-SECOND-01"}};
    EXPECT_EQ(Rows(fields), picked);
    EXPECT_EQ(window.Details().Unfiltered().RecordCount(), 3);

    // Cancelled, a pick copies nothing.
    {
        const PickerHandler handler([&](TfrmBill& picker) {
            // An order with lines is chosen first, so there is something that the cancel has to
            // hold back.
            ClickListRow(picker, ListRowOf(picker, "SO-P-FIRST-01"));
            CancelPick(picker);
        });
        PressSelectBill();
        ASSERT_TRUE(handler.Shown());
    }
    EXPECT_EQ(Rows(fields), picked);
    EXPECT_EQ(window.Details().Unfiltered().RecordCount(), 3);
    Grab(window, "delivery");

    // Saved and audited, the delivery takes from each order what its lines say.
    Key(Qt::Key_F3);
    // The notices are printed on failure, since a refused save explains itself there.
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString key = window.GetDataSet()->Text("deliveryID");
    EXPECT_EQ(Stored("Select count(*) From TslDeliveryDetails Where deliveryID=%K%", {{"K", key}}), "3");
    EXPECT_EQ(Stored("Select soItemNo From TslDeliveryDetails Where deliveryID=%K% And slOrderID=%O% And productID=%P%",
                     {{"K", key}, {"O", first}, {"P", other}}),
              "0002");
    EXPECT_EQ(Stored("Select Sum(qty) From TslDeliveryDetails Where deliveryID=%K% And slOrderID=%O%",
                     {{"K", key}, {"O", second}}),
              "5");
    Key(Qt::Key_F12);
    ASSERT_EQ(Stored("Select status From TslDelivery Where deliveryID=%K%", {{"K", key}}), "C")
        << answerer.Texts().join('\n').toStdString();
    // 3 from the earlier delivery, then 7 and 4 from this one: 14, which is the 10 + 4 ordered.
    EXPECT_EQ(Stored("Select Sum(qtyDelivered) From TslOrderDetails Where slOrderID=%K%", {{"K", first}}), "14");
    // With nothing left to deliver, the order goes from R to A and would no longer be offered.
    EXPECT_EQ(Stored("Select status From TslOrders Where slOrderID=%K%", {{"K", first}}), "A");
    EXPECT_EQ(Stored("Select qtyDelivered From TslOrderDetails Where slOrderID=%K%", {{"K", second}}), "5");
}

TEST_F(BillPickerTest, AHeaderValueWithAQuoteIsALiteralOfTheCommand)
{
    MessageBoxAnswerer answerer(AnswerNotice);
    Order("0001", "SO-P-QUOTE-01", {{Product(0), 2, 10}}, "O'Brien's");
    // Same customer and also audited, so a remark that matched too much would show up as a second
    // order offered.
    Order("0001", "SO-P-QUOTE-02", {{Product(0), 3, 10}}, "other");
    TfrmBill& window = OpenDelivery();
    // The token is also written in capitals, to go with the field's name in lower case, and the
    // condition on the status belongs to the last remark alone.
    window.SetMasterCommand("Select * From TslOrders Where remark=%remark% And %unknown% = %unknown% Or "
                            "remark=%REMARK% and status in ('C','R')");
    ASSERT_NO_FATAL_FAILURE(TypeField("remark", "x' or '1'='1"));
    // Pasted into the statement, the text would have offered every order; and a token that names no field stays as
    // written, which the server does not take: nothing is copied.
    PressSelectBill();
    EXPECT_TRUE(Rows({"productID"}).empty());
    ASSERT_EQ(answerer.Texts().size(), 1);
    // A statement that failed must not be reported as a search that found nothing.
    EXPECT_NE(answerer.Texts()[0], "没有任何符合条件的单据");

    // Now the command is valid, and the same text is merely a remark that no order has.
    window.SetMasterCommand("Select * From TslOrders Where remark=%remark% and status in ('C','R')");
    PressSelectBill();
    EXPECT_EQ(answerer.Texts().last(), "没有任何符合条件的单据");

    ASSERT_NO_FATAL_FAILURE(TypeField("remark", "O'Brien's"));
    // Set inside the handler and compared after it, when the picker is already gone.
    int offered = 0;
    {
        const PickerHandler handler([&](TfrmBill& picker) {
            // No row is clicked before confirming: the first order in the list is already chosen,
            // and its line is what gets copied.
            offered = picker.GetDataSet()->RecordCount();
            Confirm(picker);
        });
        PressSelectBill();
        ASSERT_TRUE(handler.Shown());
    }
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(Rows({"qty", "slOrderNo"}), (std::vector<QStringList>{{"2", "SO-P-QUOTE-01"}}));
}

TEST_F(BillPickerTest, InTheStackedLayoutSourceLinesOfAProductShareItsCellAndKeepTheirRecords)
{
    MessageBoxAnswerer answerer(AnswerNotice);
    // Two sizes of one style and colour.
    const DataSet products = m_cache->DataSets("TbsProducts")->Unfiltered();
    const Row small = products.At(0);
    QString large;
    // Looks for a product that differs from the first in its size alone, so that both fall into
    // one row of the stacked grid but into different cells.
    for (const Row product : products) {
        if (product.Text("styleID") == small.Text("styleID") && product.Text("colorID") == small.Text("colorID") &&
            product.Text("sizeID") != small.Text("sizeID")) {
            large = product.Text("productID");
            break;
        }
    }
    // The rest needs two such sizes; sample data without them ends the test here.
    ASSERT_FALSE(large.isEmpty());
    const QString one = small.Text("productID");
    const QString style = small.Text("styleID");
    StockIn({{one, 20, 20}, {large, 10, 20}});
    // The first order has the small size on two lines: they add up in one cell, and each keeps its number and what it
    // takes, so that the audit takes from each source line what it holds.
    const QString first = Order("0001", "SO-P-STACK-01", {{one, 3, 50}, {large, 2, 50}, {one, 1, 50}});
    // Another order and another price for the same style and colour, so its line cannot join the
    // row of the first order.
    const QString second = Order("0001", "SO-P-STACK-02", {{one, 5, 55}});

    TfrmBill& window = OpenDelivery(btSizeExtend);
    // The picker shows its sizes expanded, in other columns than the delivery's: what is copied is products.
    TfrmTestSaleOrder::s_layout = btSizeFullExtend;
    ASSERT_NO_FATAL_FAILURE(ChooseCustomer("0001"));
    for (const QString number : {"SO-P-STACK-01", "SO-P-STACK-02"}) {
        const PickerHandler handler([&](TfrmBill& picker) {
            ClickListRow(picker, ListRowOf(picker, number));
            // One picture is enough; the second pick looks alike.
            if (number.endsWith("01"))
                Grab(picker, "stacked");
            Confirm(picker);
        });
        PressSelectBill();
        ASSERT_TRUE(handler.Shown());
    }
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
    Grab(window, "stacked-delivery");

    const TqxGrid& grid = *window.Grid();
    // The size cells follow the colour column. A line of GroupSizeLines is the group and then its
    // sizes, so a size's index in it is also its distance from the colour column: the second size
    // lies two columns on. An unknown group gives -1000 and an unknown size -1, and the check
    // below catches both.
    const int smallCol = grid.ColumnIndex("colorID") + [&] {
        const QString group =
            m_cache->DataSets("TbsStyles")->Unfiltered().Lookup("styleID", style, "groupID").Text().trimmed();
        for (const QString& line : window.GroupSizeLines())
            if (line.split(',').value(0) == group)
                return static_cast<int>(line.split(',').indexOf(small.Text("sizeID").trimmed()));
        return -1000;
    }();
    ASSERT_GT(smallCol, grid.ColumnIndex("colorID"));
    // Size cells are the columns under a multiple title that have no field name of their own.
    // Sorting makes the result independent of which size comes first.
    const auto sizeCells = [&](int row) {
        QStringList cells;
        for (int col = 1; col < grid.ColCount(); ++col) {
            const TqxColumn& column = *grid.Columns(col);
            if (column.IsMutiTitle() && column.FieldName().isEmpty() && !grid.Cells(col, row).trimmed().isEmpty())
                cells << grid.Cells(col, row).trimmed();
        }
        cells.sort();
        return cells;
    };
    const QStringList fields{"styleID", "qty", "unitPrice", "slOrderID", "slOrderNo"};
    // The first order's three lines make one row of 3 + 2 + 1 = 6. The second order keeps its own
    // row though style and colour are the same.
    const std::vector<QStringList> rows{{style, "6", "50", first, "SO-P-STACK-01"},
                                        {style, "5", "55", second, "SO-P-STACK-02"}};
    EXPECT_EQ(Rows(fields), rows);
    // The two source lines of the small size, 3 and 1, add up in its cell.
    EXPECT_EQ(grid.Cells(smallCol, 1).trimmed(), "4");
    EXPECT_EQ(sizeCells(1), (QStringList{"2", "4"}));
    EXPECT_EQ(sizeCells(2), (QStringList{"5"}));
    std::vector<QStringList> picked{
        {one, "3", first, "0001"}, {large, "2", first, "0002"}, {one, "1", first, "0003"}, {one, "5", second, "0001"}};
    std::ranges::sort(picked);
    EXPECT_EQ(Records(), picked);

    // Saved, each record is a line of its own, and loading brings them back into their one row.
    Key(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString key = window.GetDataSet()->Text("deliveryID");
    EXPECT_EQ(Stored("Select count(*) From TslDeliveryDetails Where deliveryID=%K%", {{"K", key}}), "4");
    EXPECT_EQ(Rows(fields), rows);
    EXPECT_EQ(grid.Cells(smallCol, 1).trimmed(), "4");
    EXPECT_EQ(Records(), picked);

    // Typed into: more goes to the last record, less is taken from the last records first, and one brought to 0
    // goes.
    Key(Qt::Key_F2);
    ASSERT_EQ(window.State(), TqxState::isEdit);
    // From 4 to 6 is 2 more. They go to the last record of the cell, 0003, which grows from 1 to
    // 3, while 0001 stays at 3.
    TypeCell(smallCol, 1, "6");
    // Reads the records anew at each call, limited to the small size of the first order, so that
    // it can be used after each change to the cell.
    const auto smallOfFirst = [&] {
        std::vector<QStringList> records;
        for (const QStringList& record : Records())
            if (record[0] == one && record[2] == first)
                records.push_back(record);
        return records;
    };
    EXPECT_EQ(smallOfFirst(), (std::vector<QStringList>{{one, "3", first, "0001"}, {one, "3", first, "0003"}}));
    // From 6 to 2 takes away 4: record 0003 gives its 3 and disappears, and 0001 gives 1 more and
    // is left with 2.
    TypeCell(smallCol, 1, "2");
    EXPECT_EQ(smallOfFirst(), (std::vector<QStringList>{{one, "2", first, "0001"}}));
    EXPECT_EQ(grid.Cells(smallCol, 1).trimmed(), "2");
    // The row's total follows the cell: 2 small and 2 large.
    EXPECT_EQ(grid.Cells(grid.ColumnIndex("qty"), 1).trimmed(), "4");
    Key(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    // The small size of the first order, the large one, and the small size of the second order;
    // the emptied record is gone from the table as well.
    EXPECT_EQ(Stored("Select count(*) From TslDeliveryDetails Where deliveryID=%K%", {{"K", key}}), "3");
    EXPECT_EQ(Stored("Select qty From TslDeliveryDetails Where deliveryID=%K% And slOrderID=%O% And productID=%P%",
                     {{"K", key}, {"O", first}, {"P", one}}),
              "2");
    Key(Qt::Key_F12);
    EXPECT_EQ(Stored("Select status From TslDelivery Where deliveryID=%K%", {{"K", key}}), "C")
        << answerer.Texts().join('\n').toStdString();
    // 2 small and 2 large delivered out of 6 ordered, so the order stays partly delivered at R,
    // while the second is complete with 5 of 5.
    EXPECT_EQ(Stored("Select Sum(qtyDelivered) From TslOrderDetails Where slOrderID=%K%", {{"K", first}}), "4");
    EXPECT_EQ(Stored("Select status From TslOrders Where slOrderID=%K%", {{"K", first}}), "R");
    EXPECT_EQ(Stored("Select status From TslOrders Where slOrderID=%K%", {{"K", second}}), "A");
}

TEST_F(BillPickerTest, APlainLineWritesItsSourceLineThoughTheGridDoesNotShowIt)
{
    MessageBoxAnswerer answerer(AnswerNotice);
    const QString shirt = Product(0);
    const QString other = Product(1);
    StockIn({{shirt, 10, 20}, {other, 10, 20}});
    const QString order = Order("0001", "SO-P-HIDDEN-01", {{other, 2, 60}, {shirt, 4, 50}});
    // Init reads the static while the window is opened, so it is switched off just for that call
    // and put back at once for the tests that follow.
    TfrmTestSaleDelivery::s_itemColumn = false;
    TfrmBill& window = OpenDelivery();
    TfrmTestSaleDelivery::s_itemColumn = true;
    // -1 means that the grid has no such column, so the number can only come from the record.
    ASSERT_EQ(window.Grid()->ColumnIndex("soItemNo"), -1);
    ASSERT_NO_FATAL_FAILURE(ChooseCustomer("0001"));
    {
        const PickerHandler handler([&](TfrmBill& picker) {
            ClickListRow(picker, ListRowOf(picker, "SO-P-HIDDEN-01"));
            Confirm(picker);
        });
        PressSelectBill();
        ASSERT_TRUE(handler.Shown());
    }
    ASSERT_EQ(Rows({"productID", "qty"}), (std::vector<QStringList>{{other, "2"}, {shirt, "4"}}));
    // The first picked row goes, and its record with it: the second keeps its own source line.
    TqxGrid& grid = *window.Grid();
    grid.setFocus(Qt::OtherFocusReason);
    // The delete action works on the current row, so the row is set before it is triggered.
    grid.SetRow(1);
    grid.findChild<QAction*>("DeleteRow")->trigger();
    // The shirt has moved up to row 1. Taking its source line from the row's place would now give
    // 0001, the line of the other product.
    ASSERT_EQ(Rows({"productID", "qty"}), (std::vector<QStringList>{{shirt, "4"}}));
    Key(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString key = window.GetDataSet()->Text("deliveryID");
    EXPECT_EQ(Stored("Select count(*) From TslDeliveryDetails Where deliveryID=%K%", {{"K", key}}), "1");
    EXPECT_EQ(Stored("Select soItemNo From TslDeliveryDetails Where deliveryID=%K% And productID=%P%",
                     {{"K", key}, {"P", shirt}}),
              "0002");
    Key(Qt::Key_F12);
    EXPECT_EQ(Stored("Select status From TslDelivery Where deliveryID=%K%", {{"K", key}}), "C")
        << answerer.Texts().join('\n').toStdString();
    // The audit finds the order line by the number that was saved, so the 4 arrive on 0002.
    EXPECT_EQ(Stored("Select qtyDelivered From TslOrderDetails Where slOrderID=%K% And itemNo='0002'", {{"K", order}}),
              "4");
}

} // namespace
} // namespace pellora

#include "bill_picker_test.moc"
