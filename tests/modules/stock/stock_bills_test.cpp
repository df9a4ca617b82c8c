// The stock bills through their real windows against the real server with the sample chain: what each bill is, the
// defaults of a new one, the default stock price, the transfer's warehouses, the stock-take's book stock, and a cost
// adjustment saved and audited, with the stock that the server then holds.
#include "tests/modules/partners_fixture.h"

#include "controls/grid/grid.h"
#include "shell/bill/bill.h"
#include "tests/shell/bill/bill_typing.h"
#include "tests/support/printers.h"

#include <QAction>
#include <QMenu>

namespace pellora {
namespace {

/// The sample chain's warehouse keeper, of the distribution centre.
const QString kKeeper = QStringLiteral("liwei");

/// An amount as the server writes it, "12.5" or "12.5000", read exactly.
Money Amount(const QString& text)
{
    // Text that does not parse is recorded as a failure showing that text, and a default Money
    // goes back, so the calling test still runs its later checks.
    const std::optional<Money> amount = Money::Parse(text);
    EXPECT_TRUE(amount.has_value()) << text.toStdString();
    return amount.value_or(Money());
}

// The helpers work on m_window, the one window that a test has open. A reference got from OpenBill
// must not be used once m_window is reset or another window has been opened.
class StockBillsTest : public PartnersTest {
protected:
    TfrmBill& OpenBill(const QString& program, const QString& user = "Public")
    {
        // The cast gives null when the program opens some other kind of window. It throws instead
        // of using ASSERT_NE, which works only in functions returning void, while this one must
        // return a reference.
        auto* bill = qobject_cast<TfrmBill*>(&Open(program, user));
        if (bill == nullptr)
            throw std::runtime_error("no bill window");
        return *bill;
    }
    // Looked up afresh on each call, so it follows m_window from bill to bill. It needs a bill
    // window open, since the cast is not checked here.
    TqxGrid& Grid() const { return *qobject_cast<TfrmBill*>(m_window.get())->Grid(); }

    /// The window active again, as the user finds it after a message: the keys go to it.
    void Activate() { EXPECT_TRUE(testing::ActivateWindow(*m_window)); }
    /// The fields of the module's detail columns from 1: the colour, the size columns and the ledger's digits that
    /// the layout adds are left out.
    static QStringList Fields(const TqxGrid& grid)
    {
        QStringList fields;
        // Column 0 is passed over, and columns without a field name or bound to the colour drop
        // out. Several columns on one field count once, at the place of the first, because
        // removeDuplicates keeps the order.
        for (int col = 1; col < grid.ColCount(); ++col)
            if (!grid.Columns(col)->FieldName().isEmpty() && grid.Columns(col)->FieldName() != u"colorID")
                fields << grid.Columns(col)->FieldName();
        fields.removeDuplicates();
        return fields;
    }
    // Unlike Fields, this leaves nothing out from column 1 on, so an extra, missing or moved
    // column in the list of bills breaks the comparison.
    static QStringList ListFields(const TqxGrid& list)
    {
        QStringList fields;
        for (int col = 1; col < list.ColCount(); ++col)
            fields << list.Columns(col)->FieldName();
        return fields;
    }

    /// Picks a record by its code or name from the pop-up that a header field's Down key opens.
    void PickField(const QString& field, const QString& text) { testing::PickField(*m_window, field, text); }
    /// Picks a record from the pop-up of a cell of the detail grid.
    void PickCell(int col, int row, const QString& text)
    {
        // The order matters: the window must be active and the grid focused before the cell is
        // edited, and the pop-up button belongs to the cell being edited.
        Activate();
        TqxGrid& grid = Grid();
        grid.setFocus(Qt::MouseFocusReason);
        grid.FocusCellEdit(col, row);
        grid.PopupButton()->click();
        TqxLookUpList* list = OpenList();
        // An ASSERT leaves only this helper, not the test that called it. The failure is recorded,
        // and the test goes on with the cell not picked.
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->FindText(text)) << text.toStdString();
        list->Ok();
        // Lets the events queued by the pick run before the caller reads the grid or the messages.
        QApplication::processEvents();
    }
    /// The pop-up list open now; those picked from before wait to be freed.
    TqxLookUpList* OpenList() const { return testing::OpenLookUpList(*m_window); }
    /// Types into a cell as the user does, and leaves it with Tab.
    void TypeCell(int col, int row, const QString& text) { testing::TypeCell(*m_window, Grid(), col, row, text); }
    /// A configuration switch in this client's copy, where the windows read it.
    void Switch(const QString& field, bool on) { testing::SetConfigurationSwitch(*m_cache, field, on); }
    // The field goes into the SQL as it stands, so it may also be an expression: NewGoods passes
    // "count(*)" to ask whether there is a row at all. The warehouse and the product are passed as
    // parameters.
    QString Stock(const QString& field, const QString& warehouse, const QString& product)
    {
        return Value("Select " + field + " From TstInventory Where warehouseID=%W% And productID=%P%",
                     {{"W", warehouse}, {"P", product}});
    }
};

// What one bill window should report of itself. The table in the test fills it by position, so a
// new member must go in at the same place in each entry, or at the end with a default.
struct BillConfiguration {
    const char* program;
    const char* className;
    const char* table;
    const char* key;
    const char* number;
    const char* date;
    const char* billCode;
    // The whole set of option bits, compared for equality, so an option too many fails as well as
    // one too few.
    quint8 options;
    const char* qtyField;
    const char* wareHouseField;
    TBillGridType layout;
    // Whether the spbGo button is shown.
    bool related;
    // Field names without the "edt" that their edits carry. They are checked for presence only,
    // while the two lists below must match in full and in order.
    QStringList header;
    QStringList list;
    QStringList lines;
    /// The type's key field and its table, whose name the list shows.
    const char* typeField = "";
    const char* typeTable = "";
};

TEST_F(StockBillsTest, EachBillIsConfiguredAsItsKindOfStockMovement)
{
    // The option names are bit positions, so each is shifted into its own bit before they are
    // joined. The shift binds tighter than the "|", so no brackets are needed.
    constexpr quint8 in = 1u << boInventory | 1u << boIn;
    constexpr quint8 out = 1u << boInventory | 1u << boOut;
    // The fields that end the header of all five bills, appended to each one's own.
    const QStringList tail{"dateCreated", "creator", "status", "operator", "checker"};
    // The transfer counts as an outgoing bill, with the warehouse that the goods leave as its
    // warehouse field. The stock-take and the cost adjustment carry neither direction, hence 0,
    // and the cost adjustment alone is entered by product in the normal layout.
    const BillConfiguration bills[] = {
        {"E03",
         "TfrmTstStockIn",
         "TstStockIn",
         "siID",
         "siNo",
         "dateIn",
         "II",
         in,
         "qtyIn",
         "warehouseID",
         btSizeExtend,
         true,
         QStringList{"warehouseID", "orgID", "siTypeID", "remark"} + tail,
         {"siNo", "dateIn", "warehouseID", "siTypeID", "remark"},
         {"styleID", "unitID", "qtyIn", "stockPrice", "amountStocked", "remark"},
         "siTypeID",
         "TstStockInTypes"},
        {"E04",
         "TfrmTstStockOut",
         "TstStockOut",
         "soID",
         "soNo",
         "dateOut",
         "IO",
         out,
         "qtyOut",
         "warehouseID",
         btSizeExtend,
         true,
         QStringList{"warehouseID", "orgID", "soTypeID", "remark"} + tail,
         {"soNo", "dateOut", "warehouseID", "soTypeID", "remark"},
         {"styleID", "unitID", "qtyOut", "stockPrice", "amountStocked", "remark"},
         "soTypeID",
         "TstStockOutTypes"},
        {"E05",
         "TfrmTstStockTransfer",
         "TstStockTransfer",
         "stID",
         "stNo",
         "dateTransfered",
         "IC",
         out,
         "qty",
         "warehouseIDout",
         btSizeExtend,
         true,
         QStringList{"warehouseIDout", "warehouseIDin", "orgID", "remark"} + tail,
         {"stNo", "dateTransfered", "warehouseIDout", "warehouseIDin", "remark"},
         {"styleID", "unitID", "qty", "stockPrice", "amountStocked", "remark"}},
        {"E06",
         "TfrmTstInventoryAdjust",
         "TstInventoryAdjust",
         "iaID",
         "iaNo",
         "dateAdjusted",
         "IT",
         0,
         "qtyAct",
         "warehouseID",
         btSizeExtend,
         false,
         QStringList{"warehouseID", "orgID", "remark"} + tail,
         {"iaNo", "dateAdjusted", "warehouseID", "remark"},
         {"styleID", "unitID", "qtyAct", "qtyAccount", "difference", "remark"}},
        {"E07",
         "TfrmTstCostAdjust",
         "TstCostAdjust",
         "caID",
         "caNo",
         "dateAdjusted",
         "IP",
         0,
         "qty",
         "warehouseID",
         btNormal,
         false,
         QStringList{"warehouseID", "orgID", "remark"} + tail,
         {"caNo", "dateAdjusted", "warehouseID", "remark"},
         {"productID", "unitID", "costPriceBefore", "costPriceAfter", "difference", "remark"}},
    };
    for (const BillConfiguration& bill : bills) {
        SCOPED_TRACE(bill.program);
        TfrmBill& window = OpenBill(bill.program);
        // The meta-object gives the class name with its namespaces, so this also pins where the
        // class lives.
        EXPECT_EQ(QString(window.metaObject()->className()), QString("pellora::stock::") + bill.className);
        EXPECT_EQ(window.TableName(), bill.table);
        EXPECT_EQ(window.KeyField(), bill.key);
        EXPECT_EQ(window.DetailTableName(), QString(bill.table) + "Details");
        EXPECT_EQ(window.CodeField(), bill.number);
        EXPECT_EQ(window.DateField(), bill.date);
        EXPECT_EQ(window.BillCode(), bill.billCode);
        EXPECT_EQ(window.Options().Bits(), bill.options);
        EXPECT_EQ(window.QtyField(), bill.qtyField);
        EXPECT_EQ(window.WareHouseField(), bill.wareHouseField);
        EXPECT_EQ(window.OrgField(), "orgID");
        EXPECT_EQ(window.BillGridType(), bill.layout);
        EXPECT_EQ(window.spbGo()->isVisible(), bill.related);
        // Its menu has no items: the button is shown but leads nowhere.
        EXPECT_FALSE(window.spbGo()->isEnabled());
        for (const QString& field : bill.header)
            EXPECT_NE(window.findChild<QLineEdit*>("edt" + field), nullptr) << field.toStdString();
        // The organisation and the checker cannot be typed over, while the operator can be changed
        // by hand.
        EXPECT_TRUE(Edit("orgID").isReadOnly());
        EXPECT_TRUE(Edit("checker").isReadOnly());
        EXPECT_FALSE(Edit("operator").isReadOnly());
        EXPECT_EQ(ListFields(*window.MasterGrid()), bill.list);
        EXPECT_EQ(window.MasterGrid()->Columns(1)->Width(), 120);
        if (*bill.typeField != '\0') {
            // The list of the bills found names each one's type, not its key.
            TqxGrid& list = *window.MasterGrid();
            const int type = list.ColumnIndex(bill.typeField);
            ASSERT_GE(type, 1);
            EXPECT_EQ(list.Columns(type)->Width(), 120);
            window.Clear();
            window.popFind()->findChild<QAction*>("N1")->trigger();
            // Without a bill found, the loop over the rows below would check nothing and still
            // pass.
            ASSERT_GT(window.GetDataSet()->RecordCount(), 0) << "the sample chain has such bills";
            window.spbShowHide()->click();
            QStringList names;
            for (const Row row : m_cache->DataSets(bill.typeTable)->Unfiltered())
                names << row.Text(QString(bill.typeField).replace("ID", "Name"));
            // Data rows count from 1. A cell that still showed the key would not be among the
            // names.
            for (int row = 1; row <= window.GetDataSet()->RecordCount(); ++row)
                EXPECT_TRUE(names.contains(list.CellText(type, row))) << list.CellText(type, row).toStdString();
            window.spbShowHide()->click();
        }
        EXPECT_EQ(Fields(*window.Grid()), bill.lines);
        // The style, or the product in the cost adjustment: a line cannot do without it, and it is
        // picked from a list.
        const TqxColumn& first = *window.Grid()->Columns(1);
        EXPECT_FALSE(first.AllowNull());
        EXPECT_EQ(first.ColumnType(), ctLookUp);
        // The lines entered by product have no other layout to offer.
        for (const char* layout : {"N4", "B1", "C1"})
            EXPECT_EQ(window.findChild<QAction*>(layout)->isVisible(), bill.layout != btNormal) << layout;
        Grab(QString("stock-bill-") + bill.program);
        // The window goes before the next bill is opened, so that nothing of it stays for the next
        // round.
        m_window.reset();
    }
}

TEST_F(StockBillsTest, ANewBillStartsInTheUsersWarehouseAndOrganisation)
{
    MessageBoxAnswerer answerer(AnswerYes);
    // The warehouse keeper enters stock bills of the distribution centre.
    m_cache->SetUserName(kKeeper);
    // An empty warehouse would make the comparison below pass on two empty texts.
    ASSERT_FALSE(m_cache->WareHouseID().isEmpty());
    const QString warehouse = m_cache->WareHouseID();
    const QString organisation = m_cache->OrgID();
    const QString employee = m_cache->EmpID();
    // One bill with a plain warehouse field and one whose field is the out-warehouse;
    // WareHouseField names the right one for each.
    for (const char* program : {"E03", "E05"}) {
        SCOPED_TRACE(program);
        TfrmBill& window = OpenBill(program, kKeeper);
        Key(Qt::Key_F1);
        ASSERT_EQ(window.State(), TqxState::isInsert) << answerer.Texts().join('\n').toStdString();
        // The hint holds the key of the chosen record, whereas the edit's text is what the user
        // reads, so keys are compared with keys.
        EXPECT_EQ(KeyHint(Edit(window.WareHouseField())), warehouse);
        EXPECT_EQ(KeyHint(Edit("orgID")), organisation);
        EXPECT_EQ(KeyHint(Edit("operator")), employee);
        // A new bill starts with status "U"; the other tests see it turn to "C" on the server
        // after F12.
        EXPECT_EQ(window.GetDataSet()->Get("status").Text(), "U");
        Key(Qt::Key_F4);
        m_window.reset();
    }
}

TEST_F(StockBillsTest, OnlyTheStockTakeIsEnteredBeforeTheSystemIsEnabled)
{
    SetEnabled(false);
    // Questions are declined, and a message without a No button is closed with its default button,
    // so one answerer serves both the refusal and the question.
    MessageBoxAnswerer answerer([](QMessageBox& box) {
        // The book stock is not wanted here.
        if (QAbstractButton* no = box.button(QMessageBox::No))
            no->click();
        else
            box.defaultButton()->click();
    });
    TfrmBill& stockIn = OpenBill("E03");
    Key(Qt::Key_F1);
    // The refusal leaves the window browsing, with no new bill begun. Reading the text with
    // value(0) gives an empty string if no message came, so the check fails instead of crashing.
    EXPECT_EQ(stockIn.State(), TqxState::isBrowser);
    EXPECT_EQ(answerer.Texts().value(0), "系统还未启用，期初数据不完整，不能录入业务单据！");
    m_window.reset();

    // Opened for the keeper, who has a warehouse, because the question about the book stock
    // depends on that.
    TfrmBill& take = OpenBill("E06", kKeeper);
    Key(Qt::Key_F1);
    EXPECT_EQ(take.State(), TqxState::isInsert);
    // The user has a warehouse: the count may start from its book stock, which declined leaves the lines empty.
    ASSERT_EQ(answerer.Texts().size(), 2);
    EXPECT_EQ(answerer.Texts().value(1), "是否需要导入当前的库存数据？");
    EXPECT_EQ(answerer.Shown().value(1).icon, QMessageBox::Information);
    EXPECT_TRUE(take.Grid()->Cells(1, 1).isEmpty());
    Key(Qt::Key_F4);
}

TEST_F(StockBillsTest, AStyleTypedBringsItsPurchasePriceOnlyWhenDefaultPricesAreOn)
{
    const DataSet styles = m_cache->DataSets("TbsStyles")->Unfiltered();
    // The first style with a purchase price that is neither null nor zero. Without such a price
    // the two cases below could not be told apart reliably.
    std::optional<Row> priced;
    for (const Row style : styles) {
        // Written with its namespace because plain Value means the query helper in these tests.
        const pellora::Value price = style.Get("purchasePrice");
        if (!priced && !price.IsNull() && !price.Amount().IsZero())
            priced = style;
    }
    ASSERT_TRUE(priced);
    const QString code = priced->Text("styleNo").trimmed();
    // The cell is expected to show two decimals, so a price of 12.5 is compared as "12.50".
    const QString price = priced->Get("purchasePrice").Amount().Fixed(2);
    MessageBoxAnswerer answerer(AnswerYes);
    struct Case {
        bool defaultPrice;
        QString expected;
    };
    // The same style is typed with the switch on and then off. The style cell is checked both
    // times, so an empty price in the second case cannot come from a style that never arrived.
    for (const Case& each : {Case{true, price}, Case{false, QString()}}) {
        SCOPED_TRACE(each.defaultPrice);
        // Set before the window opens, in the client's copy of the configuration that the windows
        // read.
        Switch("defaultPrice", each.defaultPrice);
        TfrmBill& window = OpenBill("E04");
        Key(Qt::Key_F1);
        ASSERT_EQ(window.State(), TqxState::isInsert);
        // The user types the style's code, but the cell holds the style's key afterwards, as the
        // check below shows.
        TypeCell(1, 1, code);
        const int priceCol = window.Grid()->ColumnIndex("stockPrice");
        EXPECT_EQ(window.Grid()->Cells(1, 1), priced->Text("styleID"));
        EXPECT_EQ(window.Grid()->Cells(priceCol, 1), each.expected);
        Key(Qt::Key_F4);
        m_window.reset();
    }
    // Browsing, a style reaching the grid fills no price.
    Switch("defaultPrice", true);
    TfrmBill& window = OpenBill("E04");
    // Called directly, since no insert was started with F1: the window is browsing, and only a
    // bill being entered may get a default price.
    window.OnSetDetailGridCell(*window.Grid(), 1, 1, priced->Text("styleID"));
    EXPECT_TRUE(window.Grid()->Cells(window.Grid()->ColumnIndex("stockPrice"), 1).isEmpty());
}

TEST_F(StockBillsTest, ATransferTakesGoodsFromTheUsersWarehouseToAnotherOfTheChain)
{
    MessageBoxAnswerer answerer(AnswerYes);
    // A reference to the cached set that the window uses too, so a filter that the window changes
    // can be seen here.
    DataSet& warehouses = *m_cache->DataSets("TstWarehouses");
    m_cache->SetUserName(kKeeper);
    // The filter that goes with the keeper, kept to be compared once the window is closed.
    const QString own = warehouses.FilterText();
    // The unfiltered count is the whole chain, the filtered one the keeper's own. They must
    // differ, or the two pop-up lists below would prove nothing.
    const int chain = warehouses.Unfiltered().RecordCount();
    const int mine = warehouses.RecordCount();
    ASSERT_GT(chain, mine) << "the chain has warehouses that the keeper does not use";
    TfrmBill& window = OpenBill("E05", kKeeper);
    Key(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert);
    const QString out = KeyHint(Edit("warehouseIDout"));
    // The pop-up is searched by code or name, so the key behind the field is turned into the
    // warehouse's code first.
    const QString outNo = warehouses.Unfiltered().Lookup("warehouseID", out, "warehouseNo").Text().trimmed();

    // The in-warehouse is offered from the whole chain, the out-warehouse from the user's own.
    QLineEdit& in = Edit("warehouseIDin");
    in.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&in, Qt::Key_Down);
    ASSERT_NE(OpenList(), nullptr);
    // The list has one row for each warehouse offered, so its last data row is their number.
    EXPECT_EQ(OpenList()->InnerGrid()->LastDataRow(), chain);
    // Closed, and its events run, before the next list opens; OpenList should then find the new
    // one.
    OpenList()->Cancel();
    QApplication::processEvents();
    QLineEdit& from = Edit("warehouseIDout");
    from.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&from, Qt::Key_Down);
    ASSERT_NE(OpenList(), nullptr);
    EXPECT_EQ(OpenList()->InnerGrid()->LastDataRow(), mine);
    OpenList()->Cancel();
    QApplication::processEvents();

    // Goods go somewhere else than where they come from.
    PickField("warehouseIDin", outNo);
    EXPECT_EQ(answerer.Texts().value(0), "请选择其它仓库");
    EXPECT_TRUE(in.text().isEmpty());
    EXPECT_TRUE(KeyHint(in).isEmpty());
    const DataSet every = warehouses.Unfiltered();
    // The first warehouse of the chain, or the second if the first is the one the goods leave.
    const Row other = every.At(every.At(0).Text("warehouseID") == out ? 1 : 0);
    PickField("warehouseIDin", other.Text("warehouseNo").trimmed());
    EXPECT_EQ(KeyHint(in), other.Text("warehouseID"));
    // Still one message, the earlier refusal: a different warehouse is accepted without a word.
    EXPECT_EQ(answerer.Texts().size(), 1);
    Grab("stock-bill-transfer");
    // Two warehouses not chosen yet are not the same one: a style picked then is no refusal.
    for (QLineEdit* edit : {&from, &in}) {
        edit->clear();
        SetKeyHint(*edit, {});
    }
    const DataSet styles = m_cache->DataSets("TbsStyles")->Unfiltered();
    PickCell(1, 1, styles.At(0).Text("styleNo").trimmed());
    EXPECT_EQ(answerer.Texts().size(), 1) << answerer.Texts().join('\n').toStdString();

    Key(Qt::Key_F4);
    // Closed rather than reset, because the filter is checked after the close. The cached
    // warehouses outlive the window, and a filter left wide would offer the whole chain to the
    // next one.
    m_window->close();
    EXPECT_EQ(warehouses.FilterText(), own);
}

TEST_F(StockBillsTest, AStockTakeAsksForAWarehouseBeforeItsStyles)
{
    MessageBoxAnswerer answerer([](QMessageBox& box) {
        if (QAbstractButton* no = box.button(QMessageBox::No))
            no->click();
        else
            box.defaultButton()->click();
    });
    // A user whose organisation has no warehouse of its own is asked nothing on insert.
    m_cache->SetUserName("Public");
    DataSet& organisations = *m_cache->DataSets("TbsOrganizations");
    ASSERT_TRUE(organisations.Locate("orgID", m_cache->OrgID()));
    // The warehouse is emptied in the client's cached copy, and the change log is merged so that
    // no pending change stays on it.
    organisations.Edit();
    organisations.Set("wareHouseID", pellora::Value());
    organisations.Post();
    organisations.MergeChangeLog();
    // The user is taken out again before OpenBill opens the window for "Public". The assertion
    // after it makes sure that the cache then gives no warehouse.
    m_cache->SetUserName({});
    TfrmBill& window = OpenBill("E06");
    ASSERT_TRUE(m_cache->WareHouseID().isEmpty());
    Key(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert);
    EXPECT_TRUE(answerer.Texts().isEmpty());
    const DataSet styles = m_cache->DataSets("TbsStyles")->Unfiltered();
    const Row style = styles.At(0);
    // A style without a warehouse is refused: its cell stays empty, but the bill stays open for
    // entry, so the user can choose the warehouse and go on.
    PickCell(1, 1, style.Text("styleNo").trimmed());
    EXPECT_EQ(answerer.Texts().value(0), "请先选择一个仓库！");
    EXPECT_TRUE(window.Grid()->Cells(1, 1).isEmpty());
    EXPECT_EQ(window.State(), TqxState::isInsert);

    const DataSet warehouses = m_cache->DataSets("TstWarehouses")->Unfiltered();
    const Row warehouse = warehouses.At(0);
    PickField("warehouseID", warehouse.Text("warehouseNo").trimmed());
    // Choosing the warehouse brings the question that was not asked on insert. It is declined, so
    // no lines appear.
    EXPECT_EQ(answerer.Texts().value(1), "是否需要导入当前的库存数据？");
    EXPECT_TRUE(window.Grid()->Cells(1, 1).isEmpty());
    Key(Qt::Key_F4);
}

TEST_F(StockBillsTest, ACostAdjustmentRevaluesTheStockOfItsProductsWhenAudited)
{
    // A product with goods in a warehouse, at a cost price that the server worked out.
    DataSet stock;
    // The largest quantity comes first, and rows without goods are left out, so there is a value
    // to change. The row is read before the bill, as the server's state to compare with.
    ASSERT_TRUE(m_cache->GetData(stock, ComposeSql("Select warehouseID,productID,qty,stockPrice From TstInventory "
                                                   "Where qty>0 And aspID=%A% Order By qty Desc",
                                                   {{"A", m_cache->AspID()}})));
    ASSERT_FALSE(stock.IsEmpty());
    const QString warehouse = stock.At(0).Text("warehouseID");
    const QString product = stock.At(0).Text("productID");
    const qint64 qty = stock.At(0).Get("qty").Int();
    const QString before = stock.At(0).Get("stockPrice").Text();
    const DataSet products = m_cache->DataSets("TbsProducts")->Unfiltered();
    const Row picked = *products.Find("productID", product);
    const QString productNo = picked.Text("productNo").trimmed();
    const QString warehouseNo = m_cache->DataSets("TstWarehouses")
                                    ->Unfiltered()
                                    .Lookup("warehouseID", warehouse, "warehouseNo")
                                    .Text()
                                    .trimmed();

    MessageBoxAnswerer answerer(AnswerYes);
    TfrmBill& window = OpenBill("E07");
    Key(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert);
    // Without a warehouse there is no cost price to show.
    Edit("warehouseID").clear();
    SetKeyHint(Edit("warehouseID"), {});
    PickCell(1, 1, productNo);
    EXPECT_EQ(answerer.Texts().value(0), "请先选择仓库资料");
    // The cell is still being edited, so the text is looked for in the edit box and not in the
    // grid.
    EXPECT_TRUE(window.Grid()->EditBox()->text().isEmpty());

    PickField("warehouseID", warehouseNo);
    ASSERT_EQ(KeyHint(Edit("warehouseID")), warehouse);
    PickCell(1, 1, productNo);
    TqxGrid& grid = *window.Grid();
    // Tab ends the edit, and the cells are read only after that.
    QTest::keyClick(grid.EditBox(), Qt::Key_Tab);
    EXPECT_EQ(grid.Cells(1, 1), product);
    // Columns of the cost adjustment: 1 the product, 2 its unit, 3 the cost price before, 4 the
    // cost price after.
    EXPECT_EQ(grid.Cells(2, 1), picked.Text("unitID"));
    // Compared as amounts, because the same price may be written "12.5" in one place and "12.5000"
    // in the other.
    EXPECT_EQ(Amount(grid.Cells(3, 1)), Amount(before));
    // The same product again is refused, and its cell emptied.
    PickCell(1, 2, productNo);
    EXPECT_EQ(answerer.Texts().value(1), "单据中不允许重复输入同一款式");
    EXPECT_TRUE(grid.EditBox()->text().isEmpty());
    QTest::keyClick(grid.EditBox(), Qt::Key_Tab);
    EXPECT_TRUE(grid.Cells(1, 2).isEmpty());

    // The cost price after, the only figure that the user types on this line.
    TypeCell(4, 1, "15.25");
    Key(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString key = window.GetDataSet()->Get("caID").Text();
    // One line only: the row whose product was refused leaves nothing on the server.
    EXPECT_EQ(Value("Select count(*) From TstCostAdjustDetails Where caID=%K%", {{"K", key}}), "1");
    Key(Qt::Key_F12);
    EXPECT_EQ(Value("Select status From TstCostAdjust Where caID=%K%", {{"K", key}}), "C")
        << answerer.Texts().join('\n').toStdString();
    // The goods keep their quantity, now at the new price: quantity x 15.25.
    EXPECT_EQ(Stock("qty", warehouse, product), QString::number(qty));
    EXPECT_EQ(Amount(Stock("stockPrice", warehouse, product)), Amount("15.25"));
    // With 40 pieces in stock, for example, the value must be 40 x 15.25 = 610.
    EXPECT_EQ(Amount(Stock("amountStocked", warehouse, product)), Money(qty) * Amount("15.25"));
    Grab("stock-bill-cost-adjusted");
}

/// Goods taken into a warehouse, moved on to another and counted there, through the three windows in their stacked
/// layout: the server's stock follows each audit.
class StockJourneyTest : public StockBillsTest {
protected:
    /// A product in the first colour and size of its style, which neither warehouse holds.
    struct Goods {
        // The style, colour, size and product are keys, the styleNo is the code that is typed into
        // the grid. All are trimmed so that they compare equal with trimmed cells.
        QString style, styleNo, color, size, product;
    };
    // Goes through the styles until one has a colour, a size and a product for the two, with no
    // stock row in either warehouse. Stock must be read afresh on each call: once the journey has
    // stocked its first goods, a second call passes them over and finds others.
    std::optional<Goods> NewGoods(const QStringList& groupSizeLines, const QString& warehouse, const QString& other)
    {
        const DataSet styles = m_cache->DataSets("TbsStyles")->Unfiltered();
        const DataSet colors = m_cache->DataSets("TbsStyleColors")->Unfiltered();
        const DataSet products = m_cache->DataSets("TbsProducts")->Unfiltered();
        for (const Row style : styles) {
            Goods goods{style.Text("styleID").trimmed(), style.Text("styleNo").trimmed()};
            const std::vector<Row> styleColors = colors.FindAll({{"styleID", goods.style}});
            if (styleColors.empty())
                continue;
            goods.color = styleColors.front().Text("colorID").trimmed();
            // Each line is a size group's key followed by its sizes, separated by commas:
            // "G1,S,M,L" gives the group "G1" the first size "S". A style whose group has no line
            // keeps an empty size and is skipped below.
            for (const QString& line : groupSizeLines)
                if (line.split(',').value(0) == style.Text("groupID").trimmed())
                    goods.size = line.split(',').value(1);
            const std::optional<Row> product =
                products.Find({{"styleID", goods.style}, {"colorID", goods.color}, {"sizeID", goods.size}});
            if (goods.size.isEmpty() || !product)
                continue;
            goods.product = product->Text("productID").trimmed();
            // Counts rows and not pieces, so a product with a row at quantity 0 is not new either.
            if (Stock("count(*)", warehouse, goods.product) == "0" && Stock("count(*)", other, goods.product) == "0")
                return goods;
        }
        return std::nullopt;
    }
    /// The row of a product's style and colour, and the column of its size in the stacked layout.
    std::pair<int, int> CellOf(TfrmBill& window, const QString& style, const QString& color, const QString& size) const
    {
        // The style's size group says which line of sizes applies, the place of the size in that
        // line gives the column, and the style and colour give the row.
        const TqxGrid& grid = *window.Grid();
        const int colorCol = grid.ColumnIndex("colorID");
        const QString group =
            m_cache->DataSets("TbsStyles")->Unfiltered().Lookup("styleID", style, "groupID").Text().trimmed();
        int position = -1;
        // The group's key is item 0 of the line, so the sizes count from 1. In "G1,S,M,L" the size
        // "M" is item 2 and stands two columns right of the colour.
        for (const QString& line : window.GroupSizeLines())
            if (line.split(',').value(0) == group)
                position = static_cast<int>(line.split(',').indexOf(size));
        // A size that is not in the line gives -1, which keeps the loop from starting. Both a
        // missing size and a missing row return {-1, -1}, so callers check that the row is above
        // 0.
        for (int row = 1; row <= grid.LastDataRow() && position > 0; ++row)
            if (grid.Cells(1, row).trimmed() == style && grid.Cells(colorCol, row).trimmed() == color)
                return {row, colorCol + position};
        return {-1, -1};
    }
    std::pair<int, int> CellOf(TfrmBill& window, const Goods& goods) const
    {
        return CellOf(window, goods.style, goods.color, goods.size);
    }
    Money StockAmount(const QString& field, const QString& warehouse, const QString& product)
    {
        return Amount(Stock(field, warehouse, product));
    }
};

TEST_F(StockJourneyTest, GoodsTakenInMovedOnAndCountedLeaveTheStockThatTheBillsSay)
{
    // Both switches are set before the first window opens. Each bill is saved and audited by one
    // user, and the prices are typed, so none should come by default.
    Switch("operatorAndChecker", false);
    Switch("defaultPrice", false);
    MessageBoxAnswerer answerer(AnswerYes);
    m_cache->SetUserName(kKeeper);
    const QString warehouse = m_cache->WareHouseID();
    ASSERT_FALSE(warehouse.isEmpty());
    const DataSet warehouses = m_cache->DataSets("TstWarehouses")->Unfiltered();
    // The first warehouse of the chain that is not the keeper's own.
    const int otherAt = warehouses.At(0).Text("warehouseID") == warehouse ? 1 : 0;
    const QString other = warehouses.At(otherAt).Text("warehouseID");
    const QString otherNo = warehouses.At(otherAt).Text("warehouseNo").trimmed();

    // In: 10 at 12.50 into a warehouse that has none of them.
    TfrmBill& in = OpenBill("E03", kKeeper);
    // The lines of sizes come from the window, so it must be open before the goods can be chosen.
    const std::optional<Goods> goods = NewGoods(in.GroupSizeLines(), warehouse, other);
    ASSERT_TRUE(goods);
    Key(Qt::Key_F1);
    ASSERT_EQ(in.State(), TqxState::isInsert);
    const DataSet types = m_cache->DataSets("TstStockInTypes")->Unfiltered();
    PickField("siTypeID", types.At(0).Text("siTypeNo").trimmed());
    TypeCell(1, 1, goods->styleNo);
    // The row can be found only after the style is typed, since that is what puts the style and
    // its colours into the grid.
    auto [row, sizeCol] = CellOf(in, *goods);
    ASSERT_GT(row, 0) << answerer.Texts().join('\n').toStdString();
    TypeCell(sizeCol, row, "10");
    // A style may fill several rows, one for each colour. The price goes into each of them, down
    // to the first row without a style.
    for (int each = 1; each <= in.Grid()->LastDataRow() && !in.Grid()->Cells(1, each).isEmpty(); ++each)
        TypeCell(in.Grid()->ColumnIndex("stockPrice"), each, "12.5");
    Grab("stock-bill-in-typed");
    Key(Qt::Key_F3);
    ASSERT_EQ(in.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString inKey = in.GetDataSet()->Get("siID").Text();
    // One line only: rows with a price but no quantity are not saved, and neither are sizes left
    // empty.
    EXPECT_EQ(Value("Select count(*) From TstStockInDetails Where siID=%K%", {{"K", inKey}}), "1");
    EXPECT_EQ(Value("Select qtyIn From TstStockInDetails Where siID=%K%", {{"K", inKey}}), "10");
    Key(Qt::Key_F12);
    ASSERT_EQ(Value("Select status From TstStockIn Where siID=%K%", {{"K", inKey}}), "C")
        << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Stock("qty", warehouse, goods->product), "10");
    EXPECT_EQ(StockAmount("stockPrice", warehouse, goods->product), Amount("12.5"));
    // 10 x 12.50 = 125.
    EXPECT_EQ(StockAmount("amountStocked", warehouse, goods->product), Amount("125"));
    m_window.reset();

    // Moved: 4 of them to the other warehouse, at their cost.
    TfrmBill& transfer = OpenBill("E05", kKeeper);
    Key(Qt::Key_F1);
    ASSERT_EQ(transfer.State(), TqxState::isInsert);
    PickField("warehouseIDin", otherNo);
    ASSERT_EQ(KeyHint(Edit("warehouseIDin")), other);
    TypeCell(1, 1, goods->styleNo);
    // The pair is assigned anew, because the style's row has to be looked up in this window's own
    // grid.
    std::tie(row, sizeCol) = CellOf(transfer, *goods);
    ASSERT_GT(row, 0);
    TypeCell(sizeCol, row, "4");
    for (int each = 1; each <= transfer.Grid()->LastDataRow() && !transfer.Grid()->Cells(1, each).isEmpty(); ++each)
        TypeCell(transfer.Grid()->ColumnIndex("stockPrice"), each, "12.5");
    Key(Qt::Key_F3);
    ASSERT_EQ(transfer.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString transferKey = transfer.GetDataSet()->Get("stID").Text();
    Key(Qt::Key_F12);
    ASSERT_EQ(Value("Select status From TstStockTransfer Where stID=%K%", {{"K", transferKey}}), "C")
        << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Stock("qty", warehouse, goods->product), "6");
    // 10 - 4 = 6 stay, worth 6 x 12.50 = 75; the other warehouse gets 4 x 12.50 = 50. Together
    // that is the 125 taken in.
    EXPECT_EQ(StockAmount("amountStocked", warehouse, goods->product), Amount("75"));
    EXPECT_EQ(Stock("qty", other, goods->product), "4");
    EXPECT_EQ(StockAmount("stockPrice", other, goods->product), Amount("12.5"));
    EXPECT_EQ(StockAmount("amountStocked", other, goods->product), Amount("50"));
    m_window.reset();

    // Counted: the other warehouse's book stock imported, and one of the four found.
    const int shown = static_cast<int>(answerer.Texts().size());
    TfrmBill& take = OpenBill("E06");
    Key(Qt::Key_F1);
    ASSERT_EQ(take.State(), TqxState::isInsert);
    // The pick asks about the book stock, and the answerer says yes, so the lines are filled
    // before the next step looks for the goods.
    PickField("warehouseID", otherNo);
    ASSERT_EQ(answerer.Texts().value(shown), "是否需要导入当前的库存数据？");
    std::tie(row, sizeCol) = CellOf(take, *goods);
    ASSERT_GT(row, 0);
    EXPECT_EQ(take.Grid()->Cells(sizeCol, row), "4");
    TypeCell(sizeCol, row, "1");
    // Two more of the book stock found to be none: one set to 0, one emptied. Both are counts of 0.
    std::vector<std::pair<QString, QString>> none;
    const DataSet imported = take.Details().Unfiltered();
    for (const Row line : imported) {
        // Passes over the goods already counted and lines without pieces, where a count of 0 would
        // change nothing, and stops taking lines once it has two.
        if (line.Text("productID").trimmed() == goods->product || line.Int("qtyAct") <= 0 || none.size() == 2)
            continue;
        const auto [at, col] =
            CellOf(take, line.Text("styleID").trimmed(), line.Text("colorID").trimmed(), line.Text("sizeID").trimmed());
        ASSERT_GT(at, 0);
        // The book quantity is kept with the product, to check after the audit that counting 0 did
        // not change it.
        none.emplace_back(line.Text("productID").trimmed(), line.Text("qtyAccount").trimmed());
        // The size is 1 after the first product is added, so that one gets "0" typed, and the
        // second has its cell emptied. Either way the cell must then read "0".
        TypeCell(col, at, none.size() == 1 ? "0" : "");
        EXPECT_EQ(take.Grid()->Cells(col, at), "0");
    }
    ASSERT_FALSE(none.empty()) << "the warehouse holds other goods";
    // And goods that the book stock does not know of, typed by hand: their book quantity is the server's to find.
    const std::optional<Goods> found = NewGoods(take.GroupSizeLines(), warehouse, other);
    ASSERT_TRUE(found);
    // Goes below the imported lines, so none of them is overwritten.
    TypeCell(1, take.FirstEmptyRow(), found->styleNo);
    const auto [foundRow, foundCol] = CellOf(take, *found);
    ASSERT_GT(foundRow, 0);
    TypeCell(foundCol, foundRow, "2");
    Grab("stock-bill-take-counted");
    Key(Qt::Key_F3);
    ASSERT_EQ(take.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString takeKey = take.GetDataSet()->Get("iaID").Text();
    EXPECT_EQ(Value("Select qtyAct From TstInventoryAdjustDetails Where iaID=%K% And productID=%P%",
                    {{"K", takeKey}, {"P", goods->product}}),
              "1");
    EXPECT_EQ(Value("Select qtyAccount From TstInventoryAdjustDetails Where iaID=%K% And productID=%P%",
                    {{"K", takeKey}, {"P", goods->product}}),
              "4");
    // %F% takes an expression as SQL text, such as "Count(*)", while the keys are passed as
    // values. The query is used again after the audit for the same line.
    const QString foundLine = "Select %F% From TstInventoryAdjustDetails Where iaID=%K% And productID=%P%";
    const auto foundValue = [&](const QString& expression) {
        return Value(foundLine, {{"F", SqlText::Composed(expression)}, {"K", takeKey}, {"P", found->product}});
    };
    EXPECT_EQ(foundValue("qtyAct"), "2");
    EXPECT_EQ(foundValue("Count(*)"), "1");
    // Null and not 0: before the audit nobody has looked up the books for a line typed by hand.
    // The audit then writes 0.
    EXPECT_EQ(Value("Select Count(*) From TstInventoryAdjustDetails Where iaID=%K% And productID=%P% And qtyAccount "
                    "Is Null",
                    {{"K", takeKey}, {"P", found->product}}),
              "1")
        << "no book quantity yet";
    Key(Qt::Key_F12);
    ASSERT_EQ(Value("Select status From TstInventoryAdjust Where iaID=%K%", {{"K", takeKey}}), "C")
        << answerer.Texts().join('\n').toStdString();
    // The books had none and 2 were counted, so the warehouse now holds 2.
    EXPECT_EQ(Stock("qty", other, found->product), "2");
    EXPECT_EQ(foundValue("qtyAccount"), "0") << "the audit found none in the books";
    EXPECT_EQ(Stock("qty", other, goods->product), "1");
    // One piece left of four: 1 x 12.50 = 12.50, so the value follows the count at the unchanged
    // cost price.
    EXPECT_EQ(StockAmount("amountStocked", other, goods->product), Amount("12.5"));
    // The line must survive with a count of 0 beside its old book quantity. Were it dropped on
    // saving, the audit would leave the stock as it was.
    for (const auto& [product, book] : none) {
        SCOPED_TRACE(product.toStdString());
        EXPECT_EQ(Value("Select qtyAct From TstInventoryAdjustDetails Where iaID=%K% And productID=%P%",
                        {{"K", takeKey}, {"P", product}}),
                  "0");
        EXPECT_EQ(Value("Select qtyAccount From TstInventoryAdjustDetails Where iaID=%K% And productID=%P%",
                        {{"K", takeKey}, {"P", product}}),
                  book);
        EXPECT_EQ(Stock("qty", other, product), "0");
    }
    // The goods that were not counted differently stay as they were.
    EXPECT_EQ(Stock("qty", warehouse, goods->product), "6");
}

} // namespace
} // namespace pellora
