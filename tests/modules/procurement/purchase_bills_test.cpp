// The purchase order, the receipt of goods and the return to the supplier, through their windows against the sample
// chain: what each bill is and where its lines come from, the purchase price a typed style brings, the supplier asked
// for before picking, the return types and the money fields they open or close, and a receipt whose audit books the
// stock, its moving-average cost and what is payable to the supplier.

#include "controls/grid/grid.h"
#include "shell/bill/bill.h"
#include "tests/modules/partners_fixture.h"
#include "tests/shell/bill/bill_typing.h"
#include "tests/support/printers.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFrame>
#include <QMenu>
#include <QTimer>

#include <string>

namespace pellora {
namespace {

class PurchaseBillsTest : public PartnersTest {
protected:
    TfrmBill& OpenBill(const QString& program)
    {
        Open(program);
        auto* bill = qobject_cast<TfrmBill*>(m_window.get());
        if (bill == nullptr)
            throw std::runtime_error("no bill window");
        return *bill;
    }
    TfrmBill& Bill() const { return *qobject_cast<TfrmBill*>(m_window.get()); }

    /// Types a lookup field's code and leaves it, as the user does: the field then names the record.
    void Choose(const QString& field, const QString& code)
    {
        Type(field, code);
        Key(Qt::Key_Tab);
    }
    /// Types into a cell of the detail grid and leaves it with Tab.
    void TypeCell(int col, int row, const QString& text)
    {
        // A dialog that has closed, such as the picker, leaves no window active.
        ASSERT_TRUE(testing::ActivateWindow(*m_window));
        testing::TypeCell(*m_window, *Bill().Grid(), col, row, text);
    }
    QString Cell(const QString& field, int row) const
    {
        const int col = Bill().Grid()->ColumnIndex(field);
        return col > 0 ? Bill().Grid()->Cells(col, row) : QStringLiteral("no column");
    }

    /// The first of the chain's suppliers, and the warehouse of the user.
    QString SupplierNo() const { return m_cache->DataSets("TprSuppliers")->At(0).Text("supplierNo").trimmed(); }
    QString SupplierID() const { return m_cache->DataSets("TprSuppliers")->At(0).Text("supplierID"); }

    static QString Last(const MessageBoxAnswerer& answerer)
    {
        return answerer.Texts().isEmpty() ? QString() : answerer.Texts().last();
    }

    /// A style of the sample by its number, from the cache.
    Row Style(const QString& styleNo) const
    {
        const std::optional<Row> style = m_cache->DataSets("TbsStyles")->Find("styleNo", styleNo);
        if (!style)
            throw std::runtime_error("no style");
        return *style;
    }
    /// The product of a style in a colour and a size.
    Row Product(const QString& styleID, const QString& colorID, const QString& sizeID) const
    {
        const std::optional<Row> product =
            m_cache->DataSets("TbsProducts")->Find({{"styleID", styleID}, {"colorID", colorID}, {"sizeID", sizeID}});
        if (!product)
            throw std::runtime_error("no product");
        return *product;
    }
    /// The detail grid's cell of a size in the stacked layout: the size's place in its group's line.
    int SizeCol(const QString& groupID, const QString& sizeID) const
    {
        const TqxGrid& grid = *Bill().Grid();
        int first = -1;
        for (int col = 1; col < grid.ColCount() && first < 0; ++col)
            if (grid.Columns(col)->IsMutiTitle() && grid.Columns(col)->FieldName().isEmpty())
                first = col;
        for (const QString& line : Bill().GroupSizeLines()) {
            const QStringList keys = line.split(',');
            if (first > 0 && keys.value(0) == groupID && keys.indexOf(sizeID) > 0)
                return first + keys.indexOf(sizeID) - 1;
        }
        return -1;
    }
    /// Sets a switch of this client's cached configuration, where the window reads it.
    void SetSwitch(const QString& field, bool on) { testing::SetConfigurationSwitch(*m_cache, field, on); }
    QString Stored(const QString& pattern, const std::vector<SqlArgument>& arguments)
    {
        return testing::StoredValue(*m_cache, pattern, arguments);
    }
    Money StoredMoney(const QString& pattern, const std::vector<SqlArgument>& arguments)
    {
        const QString text = Stored(pattern, arguments);
        return text.isEmpty() ? Money() : Money::Parse(text).value_or(Money());
    }
};

TEST_F(PurchaseBillsTest, EachBillKeepsItsOwnTablesNumbersAndSources)
{
    struct Case {
        const char* program;
        const char* detailTable;
        const char* billCode;
        TBillOptions options;
        const char* source;
        const char* sourceFields;
        const char* pickCaption;
        const char* lastColumns;
    };
    const Case cases[] = {
        {"C03", "TprOrderDetails", "PO", {}, "", "", nullptr, "qtyReceived,remark"},
        {"C04",
         "TprReceivalDetails",
         "PA",
         {boInventory, boIn},
         "TfrmTprOrders",
         "prOrderID,prOrderNo",
         "采购订单(&S)",
         "qtyRejected,prOrderID,prOrderNo,remark"},
        {"C05",
         "TprRejectDetails",
         "PR",
         {boInventory, boOut},
         "TfrmTprReceival",
         "receivalID,receivalNo",
         "采购收货(&S)",
         "receivalID,receivalNo,remark"},
    };
    MessageBoxAnswerer answerer(AnswerYes);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.program);
        TfrmBill& bill = OpenBill(each.program);
        EXPECT_EQ(bill.DetailTableName(), each.detailTable);
        EXPECT_EQ(bill.BillCode(), each.billCode);
        EXPECT_EQ(bill.Options(), each.options);
        EXPECT_EQ(bill.QtyField(), "qty");
        EXPECT_EQ(bill.SelectBillClassName(), each.source);
        // The copy from a source brings the source bill's key and number into the lines.
        if (*each.sourceFields == 0) {
            EXPECT_TRUE(bill.DestFieldList().isEmpty());
        } else {
            EXPECT_TRUE(bill.DestFieldList().endsWith(each.sourceFields)) << bill.DestFieldList().toStdString();
        }
        EXPECT_EQ(bill.spbSelectBill()->isVisible(), each.pickCaption != nullptr);
        if (each.pickCaption != nullptr) {
            EXPECT_EQ(bill.spbSelectBill()->text(), each.pickCaption);
        }
        // Receipts and returns move goods: the related topics offer where they are.
        EXPECT_EQ(bill.spbGo()->isVisible(), bill.Options().Contains(boInventory));
        QStringList topics;
        for (const QAction* action : bill.popTopicGroup()->actions())
            topics << action->text();
        EXPECT_EQ(topics, bill.Options().Contains(boInventory) ? QStringList{"库存分布"} : QStringList{});

        // The amount is worked out from the line, and the columns that follow it are the bill's own.
        const TqxGrid& grid = *bill.Grid();
        EXPECT_EQ(grid.Columns(grid.ColumnIndex("amount"))->Formula().isEmpty(), false);
        const QStringList last = QString(each.lastColumns).split(',');
        int previous = grid.ColumnIndex("amount");
        for (const QString& field : last) {
            const int col = grid.ColumnIndex(field);
            EXPECT_GT(col, previous) << field.toStdString();
            previous = col;
        }

        // A new bill: its number, today, open, and the user's organisation, which the user cannot change.
        Key(Qt::Key_F1);
        ASSERT_EQ(bill.State(), TqxState::isInsert) << Last(answerer).toStdString();
        const QString number = Edit(bill.CodeField()).text();
        EXPECT_TRUE(number.startsWith(QString(each.billCode) + '-' + m_cache->ClientNo() + '-' +
                                      QDate::currentDate().toString("yyyyMMdd") + '-'))
            << number.toStdString();
        EXPECT_EQ(bill.GetDataSet()->Get("status").Text(), "U");
        EXPECT_EQ(bill.GetDataSet()->Get("orgID").Text(), m_cache->OrgID());
        EXPECT_EQ(KeyHint(Edit("orgID")), m_cache->OrgID());
        EXPECT_TRUE(Edit("orgID").isReadOnly());
        // The operator and the checker rest in the band below the lines however the window is sized, their edit
        // boxes, captions and underlines placed as the supplier's in the header.
        const auto place = [&bill](const QString& field, const char* prefix) {
            return bill.findChild<QWidget*>(prefix + field)->geometry();
        };
        const int captionOffset = place("supplierID", "dsc").top() - place("supplierID", "edt").top();
        const int lineOffset = place("supplierID", "shp").top() - place("supplierID", "edt").top();
        for (const QSize size : {bill.size(), QSize(900, 700), QSize(800, 520), QSize(800, 560)}) {
            bill.resize(size);
            QApplication::processEvents();
            const QRect band = bill.findChild<QFrame*>("ShapeBottom")->geometry();
            for (const QString field : {"operator", "checker"}) {
                SCOPED_TRACE(field.toStdString() + " at " + std::to_string(size.height()));
                const QRect edit = place(field, "edt");
                EXPECT_TRUE(band.contains(edit) && band.contains(place(field, "shp")) &&
                            band.contains(place(field, "dsc")));
                EXPECT_EQ(place(field, "dsc").top() - edit.top(), captionOffset);
                EXPECT_EQ(place(field, "shp").top() - edit.top(), lineOffset);
            }
        }
        Grab(QString(each.program) + "-new");
        Key(Qt::Key_F4);
        EXPECT_EQ(bill.State(), TqxState::isBrowser);
        m_window.reset();
    }
}

TEST_F(PurchaseBillsTest, PickingAsksForTheSupplierFirst)
{
    MessageBoxAnswerer answerer(AnswerYes);
    for (const char* program : {"C04", "C05"}) {
        SCOPED_TRACE(program);
        TfrmBill& bill = OpenBill(program);
        Key(Qt::Key_F1);
        ASSERT_EQ(bill.State(), TqxState::isInsert);
        const int shown = answerer.Texts().size();
        bill.spbSelectBill()->click();
        ASSERT_EQ(answerer.Texts().size(), shown + 1);
        EXPECT_EQ(Last(answerer), "请先选择供应商");
        // Nothing was picked, and the bill goes on as it was.
        EXPECT_EQ(bill.State(), TqxState::isInsert);
        EXPECT_TRUE(Cell("styleID", 1).isEmpty());
        m_window.reset();
    }
}

TEST_F(PurchaseBillsTest, AReturnTypeOpensOrClosesTheMoneyFields)
{
    MessageBoxAnswerer answerer(AnswerYes);
    TfrmBill& bill = OpenBill("C05");
    Key(Qt::Key_F1);
    ASSERT_EQ(bill.State(), TqxState::isInsert);
    Choose("methodID", "0001");
    ASSERT_FALSE(KeyHint(Edit("methodID")).isEmpty());
    Type("amountHasRejected", "120");

    // An offset against what is payable pays nothing back: no method, no account, no amount.
    Choose("rejectTypeID", "0002");
    ASSERT_EQ(Edit("rejectTypeID").text().trimmed(), "冲应付款");
    EXPECT_FALSE(Edit("methodID").isEnabled());
    EXPECT_TRUE(Edit("methodID").text().isEmpty());
    EXPECT_TRUE(KeyHint(Edit("methodID")).isEmpty());
    EXPECT_FALSE(Edit("accountID").isEnabled());
    EXPECT_FALSE(Child<QToolButton>("spbmethodID").isEnabled());
    EXPECT_FALSE(Child<QToolButton>("spbaccountID").isEnabled());
    EXPECT_FALSE(Edit("amountHasRejected").isEnabled());
    EXPECT_EQ(Edit("amountHasRejected").text(), "0");
    Grab("C05-offset");

    // A refund in money opens them again; the amount is typed anew.
    Choose("rejectTypeID", "0001");
    ASSERT_EQ(Edit("rejectTypeID").text().trimmed(), "退现款");
    for (const char* field : {"methodID", "accountID", "amountHasRejected"})
        EXPECT_TRUE(Edit(field).isEnabled()) << field;
    EXPECT_TRUE(Child<QToolButton>("spbmethodID").isEnabled());
    EXPECT_TRUE(Child<QToolButton>("spbaccountID").isEnabled());
    EXPECT_EQ(Edit("amountHasRejected").text(), "0");
    Key(Qt::Key_F4);
}

TEST_F(PurchaseBillsTest, TheReturnTypesOfferedAreTheTwoOfAReturnToASupplierAndTheCacheStaysAsItWas)
{
    // Another window has narrowed the shared types: the return window puts that back, not an empty filter.
    DataSet& types = *m_cache->DataSets("TbsRejectTypes");
    ASSERT_GE(types.RecordCount(), 4) << "the sample has types besides a supplier's";
    types.SetFilter("rejectTypeNo <> '0004'");

    MessageBoxAnswerer answerer(AnswerYes);
    TfrmBill& bill = OpenBill("C05");
    Key(Qt::Key_F1);
    ASSERT_EQ(bill.State(), TqxState::isInsert);
    Child<QToolButton>("spbrejectTypeID").click();
    TqxLookUpList* list = nullptr;
    for (TqxLookUpList* each : bill.findChildren<TqxLookUpList*>())
        if (!each->Released())
            list = each;
    ASSERT_NE(list, nullptr);
    QStringList offered;
    const TqxGrid& rows = *list->InnerGrid();
    for (int row = 1; row < rows.RowCount(); ++row)
        if (!rows.Cells(list->CodeCol(), row).trimmed().isEmpty())
            offered << rows.Cells(list->CodeCol(), row).trimmed();
    offered.sort();
    EXPECT_EQ(offered, (QStringList{"0001", "0002"}));
    ASSERT_TRUE(list->FindText("0002"));
    list->Ok();
    QApplication::processEvents();
    EXPECT_EQ(KeyHint(Edit("rejectTypeID")),
              types.Unfiltered().Lookup("rejectTypeNo", pellora::Value("0002"), "rejectTypeID").Text());

    Key(Qt::Key_F4);
    ASSERT_EQ(bill.State(), TqxState::isBrowser);
    bill.close();
    EXPECT_EQ(types.FilterText(), "rejectTypeNo <> '0004'");
    EXPECT_EQ(types.RecordCount(), 3);
}

TEST_F(PurchaseBillsTest, ATypedStyleBringsItsPurchasePriceWhileTheSwitchIsOn)
{
    const Row style = Style("CS1001");
    const QString styleID = style.Text("styleID");
    ASSERT_EQ(style.Amount("purchasePrice").Fixed(2), "68.00");
    struct Case {
        const char* name;
        bool defaultPrice;
        bool styleHasPrice;
        const char* price;
    };
    const Case cases[] = {
        {"the style's price", true, true, "68.00"},
        {"a style without one", true, false, ""},
        {"the switch off", false, true, ""},
    };
    MessageBoxAnswerer answerer(AnswerYes);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        SetSwitch("defaultPrice", each.defaultPrice);
        DataSet& styles = *m_cache->DataSets("TbsStyles");
        ASSERT_TRUE(styles.Locate("styleID", styleID));
        styles.Edit();
        styles.Set("purchasePrice", each.styleHasPrice ? pellora::Value(Money(68)) : pellora::Value());
        styles.Post();
        for (const char* program : {"C03", "C04", "C05"}) {
            SCOPED_TRACE(program);
            TfrmBill& bill = OpenBill(program);
            Key(Qt::Key_F1);
            ASSERT_EQ(bill.State(), TqxState::isInsert);
            ASSERT_NO_FATAL_FAILURE(TypeCell(1, 1, "CS1001"));
            ASSERT_EQ(Cell("styleID", 1), styleID);
            EXPECT_EQ(Cell("unitPrice", 1), each.price);
            if (each.defaultPrice && each.styleHasPrice && QString(program) == "C03")
                Grab("C03-priced");
            Key(Qt::Key_F4);
            m_window.reset();
        }
    }
}

/// Receipts of goods typed in the stacked layout and audited, against what the server books for them.
class ReceiptBooksTest : public PurchaseBillsTest {
protected:
    /// One size of the style's first colour on a receipt line.
    struct Line {
        int product;
        int qty;
    };

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PurchaseBillsTest::SetUp());
        // The tenant shows the tax rate, so that a line is typed with one.
        SetSwitch("displayTaxRate", true);
    }
    /// The style whose first colour the test's bills take, one of its own so that the tests share no stock.
    void UseStyle(const QString& styleNo)
    {
        const Row style = Style(styleNo);
        m_styleNo = styleNo;
        m_styleID = style.Text("styleID");
        m_groupID = style.Text("groupID");
        m_colorID = m_cache->DataSets("TbsStyleColors")->Find("styleID", m_styleID)->Text("colorID");
        const DataSet sizes = m_cache->DataSets("TbsGroupSizes")->Where({});
        for (const Row& size : sizes.FindAll({{"groupID", m_groupID}}))
            if (m_products.size() < 2)
                m_products.push_back(Product(m_styleID, m_colorID, size.Text("sizeID")));
        ASSERT_EQ(m_products.size(), 2u);
    }

    /// A bill of the first supplier, typed with the lines of one colour, saved, and audited when asked: its key. An
    /// order is required by a date; a receipt goes into the user's warehouse and is paid `money` with the goods.
    QString Enter(const QString& program, const std::vector<Line>& lines, const QString& price, const QString& taxRate,
                  const QString& discount, const QString& money, bool audit = true)
    {
        MessageBoxAnswerer answerer(AnswerYes);
        TfrmBill& bill = OpenBill(program);
        Key(Qt::Key_F1);
        EXPECT_EQ(bill.State(), TqxState::isInsert);
        Choose("supplierID", SupplierNo());
        EXPECT_EQ(KeyHint(Edit("supplierID")), SupplierID());
        if (program == u"C03") {
            Choose("requiredDate", QDate::currentDate().addDays(10).toString("yyyy-MM-dd"));
            Choose("deposit", money);
        } else {
            m_warehouseID = KeyHint(Edit("warehouseID"));
            EXPECT_FALSE(m_warehouseID.isEmpty()) << "the user's warehouse is the default";
            Choose("amountThisTime", money);
        }
        TypeCell(1, 1, m_styleNo);
        const int row = ColourRow();
        std::vector<std::pair<int, QString>> cells;
        cells.reserve(lines.size() + 3);
        for (const Line& line : lines)
            cells.emplace_back(SizeCol(m_groupID, m_products[line.product].Text("sizeID")), QString::number(line.qty));
        cells.emplace_back(bill.Grid()->ColumnIndex("unitPrice"), price);
        cells.emplace_back(bill.Grid()->ColumnIndex("taxRate"), taxRate);
        cells.emplace_back(bill.Grid()->ColumnIndex("discount"), discount);
        for (const auto& [col, text] : cells) {
            EXPECT_GT(col, 0);
            TypeCell(col, row, text);
        }
        Grab(program + "-typed");
        QString key = SaveAndAudit(audit, answerer);
        m_window.reset();
        return key;
    }
    /// The row of the detail grid that holds the style's first colour.
    int ColourRow() const
    {
        int row = 1;
        while (row <= Bill().Grid()->LastDataRow() && Cell("colorID", row) != m_colorID)
            ++row;
        EXPECT_LE(row, Bill().Grid()->LastDataRow()) << "the style's colours are rows";
        return row;
    }
    /// Saves the bill shown, and audits it when asked: its key.
    QString SaveAndAudit(bool audit, const MessageBoxAnswerer& answerer)
    {
        TfrmBill& bill = Bill();
        Key(Qt::Key_F3);
        EXPECT_EQ(bill.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
        QString key = bill.GetDataSet()->Get(bill.KeyField()).Text();
        if (!audit)
            return key;
        Key(Qt::Key_F12);
        EXPECT_EQ(Stored("Select status From %T% Where %K%=%V%",
                         {{"T", SqlText::Name(bill.TableName())}, {"K", SqlText::Name(bill.KeyField())}, {"V", key}}),
                  "C")
            << answerer.Texts().join('\n').toStdString();
        EXPECT_EQ(bill.spbConfirm()->text(), "反审核F12");
        Grab(bill.ProgramName() + "-audited");
        return key;
    }
    QString Receive(const std::vector<Line>& lines, const QString& price, const QString& taxRate,
                    const QString& discount, const QString& paid)
    {
        return Enter("C04", lines, price, taxRate, discount, paid);
    }

    /// Picks from the source bills that the picker lists the one numbered so, as the user does: the bills listed.
    QStringList Pick(const QString& number)
    {
        QStringList listed;
        bool picked = false;
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* picker = qobject_cast<TfrmBill*>(QApplication::activeModalWidget());
            if (picker == nullptr || picked || !picker->AsBillSelected())
                return;
            picked = true;
            TqxGrid& list = *picker->MasterGrid();
            int chosen = -1;
            for (int row = 1; row <= list.LastDataRow(); ++row) {
                const QString cell = list.Cells(1, row).trimmed();
                if (cell.isEmpty())
                    continue;
                listed << cell;
                if (cell == number)
                    chosen = row;
            }
            if (chosen > 0)
                list.SetRow(chosen);
            Child<QToolButton>(chosen > 0 ? "SpeedButton2" : "SpeedButton3", *picker).click();
        });
        driver.start();
        Bill().spbSelectBill()->click();
        EXPECT_TRUE(picked) << "no picker was shown";
        return listed;
    }
    template <typename Widget>
    static Widget& Child(const QString& name, QWidget& window)
    {
        auto* child = window.findChild<Widget*>(name);
        if (child == nullptr)
            throw std::runtime_error(("no " + name).toStdString());
        return *child;
    }

    /// The stock row of a product in the warehouse: quantity, value and average cost, as text.
    QString Stock(int product)
    {
        const std::vector<SqlArgument> row{{"W", m_warehouseID}, {"P", m_products[product].Text("productID")}};
        const QString qty = Stored("Select qty From TstInventory Where warehouseID=%W% And productID=%P%", row);
        return qty + ' ' +
               StoredMoney("Select amountStocked From TstInventory Where warehouseID=%W% And productID=%P%", row)
                   .Fixed(2) +
               ' ' +
               StoredMoney("Select stockPrice From TstInventory Where warehouseID=%W% And productID=%P%", row).Fixed(4);
    }
    Money Payable()
    {
        return StoredMoney("Select amountPayable From TprSuppliers Where supplierID=%S%", {{"S", SupplierID()}});
    }
    Money Header(const QString& field, const QString& key)
    {
        return StoredMoney("Select %F% From TprReceival Where receivalID=%K%",
                           {{"F", SqlText::Name(field)}, {"K", key}});
    }

    QString m_styleNo, m_styleID, m_groupID, m_colorID, m_warehouseID;
    std::vector<Row> m_products;
};

TEST_F(ReceiptBooksTest, AnAuditedReceiptBooksTheStockItsAverageCostAndWhatIsPayable)
{
    ASSERT_NO_FATAL_FAILURE(UseStyle("CS1001"));
    const Money owed = Payable();

    // 10 x 70 x 1.17 x 0.9 = 737.10, 630.00 before tax; 5 of the other size 368.55, 315.00 before tax. The goods come
    // in at their cost before tax, and the chain owes the total, 1105.65, less the 500 paid with the goods.
    const QString first = Receive({{0, 10}, {1, 5}}, "70", "17", "90", "500");
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(Stock(0), "10 630.00 63.0000") << "the sample holds none of these goods there";
    EXPECT_EQ(Stock(1), "5 315.00 63.0000");
    EXPECT_EQ(StoredMoney("Select Damount From TprReceivalDetails Where receivalID=%K% And productID=%P%",
                          {{"K", first}, {"P", m_products[0].Text("productID")}})
                  .Fixed(2),
              "630.00");
    EXPECT_EQ(Header("amountBilled", first).Fixed(2), "1105.65");
    EXPECT_EQ(Header("amountPaid", first).Fixed(2), "500.00");
    EXPECT_EQ(Header("amountPayable", first).Fixed(2), "605.65");
    EXPECT_EQ((Payable() - owed).Fixed(2), "605.65");

    // Five more of the first size at 80, untaxed and not discounted, unpaid: 400.00. The average moves to
    // (630 + 400) / 15 = 68.6667, and the other size keeps its cost.
    const QString second = Receive({{0, 5}}, "80", "0", "100", "0");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Stock(0), "15 1030.00 68.6667");
    EXPECT_EQ(Stock(1), "5 315.00 63.0000");
    EXPECT_EQ(Header("amountPayable", second).Fixed(2), "400.00");
    EXPECT_EQ((Payable() - owed).Fixed(2), "1005.65");
}

TEST_F(ReceiptBooksTest, AReceiptTakesWhatIsStillOpenOnTheSuppliersAuditedOrders)
{
    ASSERT_NO_FATAL_FAILURE(UseStyle("CS1002"));
    // An order audited, of ten and five, and one left open, which no receipt may take from.
    const QString audited = Enter("C03", {{0, 10}, {1, 5}}, "70", "17", "90", "0");
    const QString open = Enter("C03", {{0, 3}}, "70", "0", "100", "0", false);
    ASSERT_FALSE(HasFailure());
    const auto numberOf = [&](const QString& key) {
        return Stored("Select prOrderNo From TprOrders Where prOrderID=%K%", {{"K", key}});
    };
    const auto received = [&](int product) {
        return Stored("Select qtyReceived From TprOrderDetails Where prOrderID=%K% And productID=%P%",
                      {{"K", audited}, {"P", m_products[product].Text("productID")}});
    };

    MessageBoxAnswerer answerer(AnswerYes);
    TfrmBill& bill = OpenBill("C04");
    Key(Qt::Key_F1);
    Choose("supplierID", SupplierNo());
    const QStringList listed = Pick(numberOf(audited));
    EXPECT_TRUE(listed.contains(numberOf(audited))) << listed.join(' ').toStdString();
    EXPECT_FALSE(listed.contains(numberOf(open))) << "an open order is offered";
    int row = ColourRow();
    const int first = SizeCol(m_groupID, m_products[0].Text("sizeID"));
    const int second = SizeCol(m_groupID, m_products[1].Text("sizeID"));
    EXPECT_EQ(bill.Grid()->Cells(first, row), "10");
    EXPECT_EQ(bill.Grid()->Cells(second, row), "5");
    EXPECT_EQ(Cell("prOrderNo", row), numberOf(audited));
    EXPECT_EQ(Cell("prOrderID", row), audited);
    EXPECT_EQ(Money::Parse(Cell("unitPrice", row)), Money(70));
    EXPECT_EQ(Cell("discount", row).toDouble(), 90);
    Grab("C04-picked");

    // Four of the ten come now; the five of the other size come whole.
    TypeCell(first, row, "4");
    const QString receipt = SaveAndAudit(true, answerer);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(received(0), "4");
    EXPECT_EQ(received(1), "5");
    EXPECT_EQ(Stored("Select status From TprOrders Where prOrderID=%K%", {{"K", audited}}), "R");
    EXPECT_EQ(Stored("Select count(*) From TprReceivalDetails Where receivalID=%K% And prOrderID=%O%",
                     {{"K", receipt}, {"O", audited}}),
              "2");

    // The next receipt is offered only the six still to come.
    Key(Qt::Key_F1);
    Choose("supplierID", SupplierNo());
    Pick(numberOf(audited));
    row = ColourRow();
    EXPECT_EQ(bill.Grid()->Cells(first, row), "6");
    EXPECT_EQ(bill.Grid()->Cells(second, row), "");
    Key(Qt::Key_F4);
}

TEST_F(ReceiptBooksTest, AReturnOffsetAgainstWhatIsPayableTakesTheGoodsBackAtTheirCost)
{
    ASSERT_NO_FATAL_FAILURE(UseStyle("JK1001"));
    const Money owed = Payable();
    const QString receipt = Enter("C04", {{0, 10}}, "70", "0", "100", "0");
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(Stock(0), "10 700.00 70.0000") << "the sample holds none of these goods there";
    const QString receiptNo = Stored("Select receivalNo From TprReceival Where receivalID=%K%", {{"K", receipt}});

    // Four go back, offset against the receipt: 4 x 70 = 280.00 less is payable, and the goods leave at 70.
    MessageBoxAnswerer answerer(AnswerYes);
    TfrmBill& bill = OpenBill("C05");
    Key(Qt::Key_F1);
    Choose("supplierID", SupplierNo());
    Choose("rejectTypeID", "0002");
    EXPECT_TRUE(Pick(receiptNo).contains(receiptNo));
    const int row = ColourRow();
    const int size = SizeCol(m_groupID, m_products[0].Text("sizeID"));
    EXPECT_EQ(bill.Grid()->Cells(size, row), "10");
    EXPECT_EQ(Cell("receivalNo", row), receiptNo);
    TypeCell(size, row, "4");
    SaveAndAudit(true, answerer);
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Stock(0), "6 420.00 70.0000");
    EXPECT_EQ(Stored("Select qtyRejected From TprReceivalDetails Where receivalID=%K%", {{"K", receipt}}), "4");
    EXPECT_EQ(Header("amountRejected", receipt).Fixed(2), "280.00");
    EXPECT_EQ(Header("amountPayable", receipt).Fixed(2), "420.00");
    EXPECT_EQ((Payable() - owed).Fixed(2), "420.00");
}

} // namespace
} // namespace pellora
