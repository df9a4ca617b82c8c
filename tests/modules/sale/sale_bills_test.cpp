// The wholesale bills through their real windows against the sample chain: what each is, the customer's discount on
// new lines, default prices on style entry, the credit and prepayment rules of a delivery's save, and how a return's
// type settles it; then deliveries typed by style and picked from an order, saved and audited on each database, with
// the stock, the customer's money and the statuses that the server books.

#include "controls/editors/inplace_edit.h"
#include "controls/grid/grid.h"
#include "runtime/forms/field_names.h"
#include "shell/bill/bill.h"
#include "shell/bill/sale_price.h"
#include "tests/modules/partners_fixture.h"
#include "tests/shell/bill/bill_chain.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace pellora {
namespace {

class SaleBillsTest : public PartnersTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PartnersTest::SetUp());
        SetEnabled(true);
    }

    TfrmBill& Bill(const QString& program)
    {
        TfrmDocument& window = Open(program);
        auto* bill = qobject_cast<TfrmBill*>(&window);
        if (bill == nullptr)
            throw std::runtime_error("no sale bill");
        return *bill;
    }
    /// A switch of the cached configuration, as a refresh would bring it.
    void Switch(const char* field, bool on) { testing::SetConfigurationSwitch(*m_cache, field, on); }
    /// A cached row's field, by its key.
    QString Cached(const QString& table, const QString& keyField, const QString& key, const QString& field)
    {
        const DataSet all = m_cache->DataSets(table)->Unfiltered();
        const std::optional<Row> row = all.Find(keyField, key);
        return row ? row->Get(field).Text().trimmed() : QString();
    }
    /// The key of a cached row whose field holds the text.
    QString KeyOf(const QString& table, const QString& field, const QString& text, const QString& keyField)
    {
        const DataSet all = m_cache->DataSets(table)->Unfiltered();
        const std::optional<Row> row = all.Find(field, text);
        return row ? row->Get(keyField).Text().trimmed() : QString();
    }
    QString FirstKey(const QString& table, const QString& keyField)
    {
        const DataSet all = m_cache->DataSets(table)->Unfiltered();
        return all.At(0).Text(keyField).trimmed();
    }
    QString Customer(const QString& brief) { return KeyOf("TslCustomers", "customerNameBrief", brief, "customerID"); }

    /// One line of a style: its quantity in the first cell that takes one, and the price; the totals follow.
    void Line(TfrmBill& bill, int row, const QString& styleID, const QString& qty, const QString& price)
    {
        TqxGrid& grid = *bill.Grid();
        grid.SetCells(1, row, styleID);
        int qtyCol = grid.ColumnIndex("qty");
        // In a size layout the quantity adds up the size cells: the first one takes it.
        if (grid.Columns(qtyCol)->ReadOnly())
            for (int col = 2; col < grid.ColCount(); ++col)
                if (grid.Columns(col)->IsMutiTitle() && grid.Columns(col)->FieldName().isEmpty()) {
                    qtyCol = col;
                    break;
                }
        grid.SetCells(qtyCol, row, qty);
        grid.SetCells(grid.ColumnIndex("unitPrice"), row, price);
        grid.SetCells(grid.ColumnIndex("unitID"), row, FirstKey("TbsUnits", "unitID"));
        grid.RefreshSum();
    }
    /// Leaves the return type's field as the user does, for the next one.
    void LeaveType()
    {
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        QLineEdit& type = Edit("rejectTypeID");
        type.setFocus(Qt::MouseFocusReason);
        QTest::keyClick(&type, Qt::Key_Tab);
        QApplication::processEvents();
    }
    static Money Total(const TfrmBill& bill)
    {
        TqxGrid& grid = *bill.Grid();
        return grid.MutiCurrencyToFloat(grid.ColumnIndex("amount"), grid.SumRow());
    }
    QString LastMessage(const MessageBoxAnswerer& answerer) const
    {
        return answerer.Texts().isEmpty() ? QString() : answerer.Texts().last();
    }
    /// What the window said while the action ran.
    static QStringList Said(const MessageBoxAnswerer& answerer, const std::function<void()>& action)
    {
        const qsizetype before = answerer.Texts().size();
        Guarded(action);
        return answerer.Texts().mid(before);
    }
    QColor LabelColor(const QString& field) const
    {
        return Child<QLabel>(kLabelPrefix + field).property(kColor).value<QColor>();
    }
};

TEST_F(SaleBillsTest, EachBillIsConfiguredAndANewOneBelongsToTheUsersOrganisation)
{
    struct Case {
        QString program, table, key, details, number, prefix;
        bool out, in;
        QString source;
        QStringList tail;
    };
    const Case cases[] = {
        {"D05", "TslOrders", "slOrderID", "TslOrderDetails", "slOrderNo", "SO-", false, false, "", {"qtyDelivered"}},
        {"D06",
         "TslDelivery",
         "deliveryID",
         "TslDeliveryDetails",
         "deliveryNo",
         "SD-",
         true,
         false,
         "TfrmTslOrders",
         {"qtyRejected", "slOrderID", "slOrderNo"}},
        {"D07",
         "TslRejects",
         "rejectID",
         "TslRejectDetails",
         "rejectNo",
         "SR-",
         false,
         true,
         "TfrmTslDelivery",
         {"deliveryID", "deliveryNo"}},
    };
    MessageBoxAnswerer answerer(AnswerYes);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.program.toStdString());
        TfrmBill& bill = Bill(each.program);
        EXPECT_EQ(bill.TableName(), each.table);
        EXPECT_EQ(bill.KeyField(), each.key);
        EXPECT_EQ(bill.DetailTableName(), each.details);
        EXPECT_EQ(bill.Options().Contains(boInventory), each.out || each.in);
        EXPECT_EQ(bill.Options().Contains(boOut), each.out);
        EXPECT_EQ(bill.Options().Contains(boIn), each.in);
        EXPECT_EQ(bill.SelectBillClassName(), each.source);
        EXPECT_EQ(bill.spbSelectBill()->isVisible(), !each.source.isEmpty());
        // The style's lines, their amount computed by the formula of this layout, then the bill's own columns.
        TqxGrid& grid = *bill.Grid();
        int last = 0;
        for (const QString& field :
             QStringList{"styleID", "unitID", "qty", "unitPrice", "taxRate", "discount", "amount"} + each.tail +
                 QStringList{"remark"}) {
            const int col = grid.ColumnIndex(field);
            EXPECT_GT(col, last) << field.toStdString();
            last = std::max(last, col);
        }
        EXPECT_EQ(grid.Columns(grid.ColumnIndex("discount"))->DefaultValue(), "100");
        EXPECT_TRUE(grid.Columns(grid.ColumnIndex("amount"))->IsMutiCurrency());

        Key(Qt::Key_F1);
        ASSERT_EQ(bill.State(), TqxState::isInsert) << LastMessage(answerer).toStdString();
        // The new bill is typed from its first header field that takes typing.
        const auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(focused, nullptr) << each.program.toStdString();
        EXPECT_TRUE(focused->objectName().startsWith("edt") && !focused->isReadOnly() && focused->window() == &bill)
            << focused->objectName().toStdString();
        DataSet& rows = *bill.GetDataSet();
        EXPECT_EQ(rows.Get("orgID").Text(), m_cache->OrgID());
        EXPECT_EQ(rows.Get("status").Text(), "U");
        EXPECT_TRUE(rows.Get(each.number).Text().startsWith(each.prefix));
        Grab(each.program);
        Key(Qt::Key_F4);
        m_window.reset();

        // The list names a stored bill's organisation, not its key.
        const QString key = Value("Select Top 1 %K% From %T% Where orgID Is Not Null Order By %K%",
                                  {{"K", SqlText::Name(each.key)}, {"T", SqlText::Name(each.table)}});
        ASSERT_FALSE(key.isEmpty());
        const QString orgID = Value("Select orgID From %T% Where %K%=%V%",
                                    {{"T", SqlText::Name(each.table)}, {"K", SqlText::Name(each.key)}, {"V", key}});
        const QString organisation = Value("Select orgName From TbsOrganizations Where orgID=%O%", {{"O", orgID}});
        ASSERT_FALSE(organisation.isEmpty());
        TfrmDocument& stored = Open(each.program, "Public", key);
        stored.spbShowHide()->click();
        TqxGrid& list = *stored.MasterGrid();
        const int org = list.ColumnIndex("orgID");
        ASSERT_GE(org, 1);
        const int row = list.FindRow(1, stored.GetDataSet()->Get(each.number).Text());
        ASSERT_GE(row, 1);
        EXPECT_EQ(list.CellText(org, row), organisation);
        Grab(each.program + "-list");
        m_window.reset();
    }
}

TEST_F(SaleBillsTest, NewLinesCarryTheCustomersDiscountAndAStyleBringsItsDefaultPrice)
{
    MessageBoxAnswerer answerer(AnswerYes);
    TfrmBill& bill = Bill("D05");
    Key(Qt::Key_F1);
    ASSERT_EQ(bill.State(), TqxState::isInsert);
    TqxGrid& grid = *bill.Grid();
    TqxColumn& discount = *grid.Columns(grid.ColumnIndex("discount"));

    // A customer of its own discount, and one whose discount is 0: the latter buys at full price.
    const QString customer = Customer("南昌时尚");
    ASSERT_FALSE(customer.isEmpty());
    Pick(bill, "spbcustomerID", "南昌时尚");
    ASSERT_EQ(KeyHint(Edit("customerID")), customer);
    const QString own = Cached("TslCustomers", "customerID", customer, "discount");
    EXPECT_EQ(discount.DefaultValue(), own.isEmpty() || own == "0" ? "100" : own);
    DataSet& customers = *m_cache->DataSets("TslCustomers");
    ASSERT_TRUE(customers.Locate("customerID", Customer("恒达科技")));
    customers.Edit();
    customers.Set("discount", 0);
    customers.Post();
    customers.MergeChangeLog();
    Pick(bill, "spbcustomerID", "恒达科技");
    EXPECT_EQ(discount.DefaultValue(), "100");

    // The price rule for the user's organisation, or the style's own price.
    const DataSet styles = m_cache->DataSets("TbsStyles")->Unfiltered();
    const QString styleID = styles.At(0).Text("styleID").trimmed();
    Switch("defaultPrice", true);
    const std::optional<DefaultPrice> expected = DefaultSalePrice(*m_cache, styleID, m_cache->OrgID(), true);
    ASSERT_TRUE(expected.has_value());
    const int priceCol = grid.ColumnIndex("unitPrice");
    grid.SetEditText(1, 1, styleID);
    EXPECT_EQ(grid.Cells(priceCol, 1), expected->unitPrice);
    EXPECT_EQ(grid.Cells(grid.ColumnIndex("discount"), 1), expected->discount.value_or("100"));
    // With the switch off a style writes no price.
    Switch("defaultPrice", false);
    grid.SetCells(priceCol, 2, "");
    grid.SetEditText(1, 2, styleID);
    EXPECT_EQ(grid.Cells(priceCol, 2), "");
    Grab("D05-lines");
    Key(Qt::Key_F4);
}

TEST_F(SaleBillsTest, ADeliveryHoldsTheCreditLimitAndThePrepaymentBalance)
{
    MessageBoxAnswerer answerer(AnswerYes);
    const QString customer = Customer("白马批发");
    const Money limit = Money::Parse(Cached("TslCustomers", "customerID", customer, "creditLimit")).value_or(Money());
    ASSERT_EQ(limit, Money(100000));
    const QString styleID = FirstKey("TbsStyles", "styleID");
    Switch("defaultPrice", false);

    struct Case {
        bool exceedCredit;
        const char* qty;
        const char* thisTime;
        bool refused;
    };
    // Lines of 1,000 each against a limit of 100,000: only the part of this bill left unpaid counts.
    const Case cases[] = {
        {true, "101", "", true},       {true, "101", "1000", false}, {true, "100", "", false},
        {true, "101", "999.99", true}, {false, "500", "", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.qty) + " / " + each.thisTime);
        Switch("exceedCredit", each.exceedCredit);
        TfrmBill& bill = Bill("D06");
        Key(Qt::Key_F1);
        ASSERT_EQ(bill.State(), TqxState::isInsert);
        Pick(bill, "spbcustomerID", "白马批发");
        Type("amountThisTime", each.thisTime);
        Line(bill, 1, styleID, each.qty, "1000");
        EXPECT_EQ(Total(bill), Money(QString(each.qty).toInt() * 1000));
        const QStringList said = Said(answerer, [&] { bill.Save(); });
        EXPECT_EQ(said.contains("超出信誉额度、不能做单"), each.refused) << said.join('|').toStdString();
        if (each.refused) {
            EXPECT_EQ(bill.State(), TqxState::isInsert);
        }
        m_window.reset();
    }

    // Paid from the prepayment: the whole bill is this time's money, due at once, and the balance must cover it.
    Switch("exceedCredit", false);
    const Money balance = Money::Parse(Cached("TslCustomers", "customerID", customer, "depositSL")).value_or(Money());
    TfrmBill& bill = Bill("D06");
    Key(Qt::Key_F1);
    Pick(bill, "spbcustomerID", "白马批发");
    Pick(bill, "spbmethodID", "销售预收款");
    const int qty = int(balance.Whole()) / 1000 + 1;
    Line(bill, 1, styleID, QString::number(qty), "1000");
    const QStringList said = Said(answerer, [&] { bill.Save(); });
    EXPECT_TRUE(said.contains("销售预收款余额不足、请通知客户充值")) << said.join('|').toStdString();
    EXPECT_EQ(Edit("amountThisTime").text(), Money(qty * 1000).Fixed(2).rightJustified(8));
    EXPECT_EQ(Edit("gatheringLimit").text(), "0");
    EXPECT_EQ(bill.State(), TqxState::isInsert);
    // The account is required for that save alone.
    EXPECT_EQ(LabelColor("accountID"), kAqua);
    Grab("D06-prepayment");
}

TEST_F(SaleBillsTest, AReturnsTypeDecidesItsMoneyAndPickingWaitsForTheCustomer)
{
    MessageBoxAnswerer answerer(AnswerYes);
    TfrmBill& bill = Bill("D07");
    Key(Qt::Key_F1);
    ASSERT_EQ(bill.State(), TqxState::isInsert);
    bill.spbSelectBill()->click();
    EXPECT_EQ(LastMessage(answerer), "请先选择客户");

    // Only the three types that the rules know are offered, and the list is whole again once one is chosen.
    DataSet& types = *m_cache->DataSets("TbsRejectTypes");
    const int all = types.RecordCount();
    Edit("rejectTypeID").setFocus(Qt::MouseFocusReason);
    Child<QToolButton>("spbrejectTypeID").click();
    TqxLookUpList* list = nullptr;
    for (TqxLookUpList* each : bill.findChildren<TqxLookUpList*>())
        if (!each->Released())
            list = each;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(types.RecordCount(), 3);
    ASSERT_TRUE(list->FindText("冲应收款"));
    list->Ok();
    QApplication::processEvents();
    EXPECT_EQ(types.RecordCount(), all);

    // Offsetting the receivable moves no money: no method, no account, nothing paid back.
    LeaveType();
    EXPECT_TRUE(Edit("methodID").isReadOnly());
    EXPECT_TRUE(Edit("accountID").isReadOnly());
    EXPECT_TRUE(Edit("methodID").text().isEmpty());
    EXPECT_EQ(Edit("amountHasRejected").text(), "    0.00");
    EXPECT_EQ(LabelColor("accountID"), kAqua);

    // A cash refund pays back through an account, the bill's total.
    Edit("rejectTypeID").setFocus(Qt::MouseFocusReason);
    Pick(bill, "spbrejectTypeID", "退现款");
    LeaveType();
    EXPECT_FALSE(Edit("methodID").isReadOnly());
    EXPECT_FALSE(Edit("amountHasRejected").isReadOnly());
    EXPECT_EQ(LabelColor("accountID"), kRequiredRed);
    Pick(bill, "spbcustomerID", "白马批发");
    Switch("defaultPrice", false);
    Line(bill, 1, FirstKey("TbsStyles", "styleID"), "3", "120.5");
    Guarded([&] { bill.Save(); });
    EXPECT_EQ(Money::Parse(Edit("amountHasRejected").text().trimmed()), Money::Parse(u"361.5"));
    Grab("D07");
}

// The bills as the user types them, on each database: what the server books with the audit.

using testing::NewKey;
using testing::PickerHandler;

class SaleBooksTest : public testing::BillChainTest, public ::testing::WithParamInterface<testing::ChainDatabase> {
protected:
    static void SetUpTestSuite()
    {
        static QLibrary package(MODULE_PACKAGE);
        ASSERT_TRUE(package.isLoaded() || package.load()) << package.errorString().toStdString();
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Connect(GetParam(), true));
        m_cache->SetUserName("Public");
        ASSERT_FALSE(m_cache->WareHouseID().isEmpty());
    }
    void TearDown() override
    {
        m_window.reset();
        m_main.reset();
    }

    /// The program's bill as the factory makes it, shown and active, with a new bill.
    TfrmBill& Open(const QString& program)
    {
        m_main = std::make_unique<TfrmMain>();
        m_main->SetCache(m_cache.get());
        m_main->FormCreate();
        m_window = m_main->CreateEditor(program);
        auto* bill = qobject_cast<TfrmBill*>(m_window.get());
        if (bill == nullptr)
            throw std::runtime_error("no sale bill");
        bill->resize(1100, 600);
        bill->show();
        Activate();
        Key(Qt::Key_F1);
        EXPECT_EQ(bill->State(), TqxState::isInsert);
        return *bill;
    }
    void Activate() { EXPECT_TRUE(testing::ActivateWindow(*m_window)); }
    void Key(Qt::Key key) { testing::PressKey(*m_window, *m_window, key); }
    QLineEdit& Edit(const QString& field) const
    {
        auto* edit = m_window->findChild<QLineEdit*>(kEditPrefix + field);
        if (edit == nullptr)
            throw std::runtime_error(("no editor of " + field).toStdString());
        return *edit;
    }
    /// Types a code or a number into a header field and leaves it with Tab.
    void TypeField(const QString& field, const QString& text) { testing::TypeField(*m_window, field, text); }
    /// Picks a record by its name in the list that the field's button pops up.
    void Pick(const QString& field, const QString& text)
    {
        Activate();
        m_window->findChild<QToolButton*>("spb" + field)->click();
        TqxLookUpList* list = nullptr;
        for (TqxLookUpList* each : m_window->findChildren<TqxLookUpList*>())
            if (!each->Released())
                list = each;
        ASSERT_NE(list, nullptr) << field.toStdString();
        ASSERT_TRUE(list->FindText(text)) << text.toStdString();
        list->Ok();
        QApplication::processEvents();
    }
    /// Types into a cell of the lines as the user does, and leaves it with Tab.
    void TypeCell(int col, int row, const QString& text)
    {
        testing::TypeCell(*m_window, *Bill().Grid(), col, row, text);
    }
    void TypeCell(const QString& field, int row, const QString& text)
    {
        TypeCell(Bill().Grid()->ColumnIndex(field), row, text);
    }
    /// The column of a size in the stacked layout: the size's place in its group, after the style and the colour.
    int SizeColumn(const QString& style, const QString& size) const
    {
        const QString group = Lookup("TbsStyles", "styleID", StyleKey(style), "groupID");
        const QString sizeID = Lookup("TbsSizes", "sizeName", size, "sizeID");
        for (const QString& line : Bill().GroupSizeLines()) {
            const QStringList keys = line.split(',');
            if (keys.value(0).trimmed() == group && keys.indexOf(sizeID) > 0)
                return 2 + int(keys.indexOf(sizeID));
        }
        return -1;
    }

    TfrmBill& Bill() const { return *qobject_cast<TfrmBill*>(m_window.get()); }
    QString Lookup(const QString& table, const QString& field, const QString& value, const QString& wanted) const
    {
        const DataSet all = m_cache->DataSets(table)->Unfiltered();
        const std::optional<Row> row = all.Find(field, value);
        return row ? row->Text(wanted).trimmed() : QString();
    }
    QString StyleKey(const QString& number) const { return Lookup("TbsStyles", "styleNo", number, "styleID"); }
    QString ProductOf(const QString& style, const QString& color, const QString& size) const
    {
        const std::optional<Row> product = m_cache->DataSets("TbsProducts")
                                               ->Find({{"styleID", StyleKey(style)},
                                                       {"colorID", Lookup("TbsColors", "colorName", color, "colorID")},
                                                       {"sizeID", Lookup("TbsSizes", "sizeName", size, "sizeID")}});
        return product ? product->Text("productID").trimmed() : QString();
    }
    QString Stored(const QString& pattern, const std::vector<SqlArgument>& arguments = {})
    {
        return testing::StoredValue(*m_cache, pattern, arguments).trimmed();
    }
    Money StoredMoney(const QString& pattern, const std::vector<SqlArgument>& arguments = {})
    {
        const QString text = Stored(pattern, arguments);
        const std::optional<Money> money = Money::Parse(text.isEmpty() ? QString("0") : text);
        EXPECT_TRUE(money.has_value()) << text.toStdString();
        return money.value_or(Money());
    }
    /// The quantity of a product in the user's warehouse, as the server books it.
    qint64 Stock(const QString& product)
    {
        const QString qty = Stored("Select qty From TstInventory Where warehouseID=%W% And productID=%P%",
                                   {{"W", m_cache->WareHouseID()}, {"P", product}});
        return qty.isEmpty() ? 0 : qty.toLongLong();
    }
    Money Deposit(const QString& customer)
    {
        return StoredMoney("Select depositSL From TslCustomers Where customerID=%C%", {{"C", customer}});
    }
    Money CachedDeposit(const QString& customer) const
    {
        return Money::Parse(Lookup("TslCustomers", "customerID", customer, "depositSL")).value_or(Money());
    }
    QString Customer(const QString& brief) const
    {
        return Lookup("TslCustomers", "customerNameBrief", brief, "customerID");
    }
    static QString Today() { return QDate::currentDate().toString("yyyy-MM-dd"); }
    static QString Item(int number) { return QString("%1").arg(number, 4, 10, QLatin1Char('0')); }

    /// Goods stocked into the user's warehouse and audited, at a price of 20.
    void StockIn(const std::vector<std::pair<QString, int>>& lines)
    {
        const QString key = NewKey();
        QStringList statements{
            ComposeSql("Insert Into TstStockIn (siID, aspID, siNo, dateIn, warehouseID, status) "
                       "Values (%K%, 'Zero', %No%, %D%, %W%, 'U')",
                       {{"K", key}, {"No", "II-" + key.mid(1, 8)}, {"D", Today()}, {"W", m_cache->WareHouseID()}})};
        int item = 0;
        for (const auto& [product, qty] : lines)
            statements << ComposeSql("Insert Into TstStockInDetails (siDetailID, aspID, siID, itemNo, productID, "
                                     "qtyIn, stockPrice) Values (%L%, 'Zero', %K%, %I%, %P%, %Q%, 20)",
                                     {{"L", NewKey()}, {"K", key}, {"I", Item(++item)}, {"P", product}, {"Q", qty}});
        statements << ComposeSql("Update TstStockIn Set status='C' Where siID=%K%", {{"K", key}});
        Chain(GetParam()).Sql(statements.join('\n'));
    }
    /// An audited order of the customer, written on the server, its lines at the price with no discount; returns its
    /// key.
    QString Order(const QString& customer, const QString& number, const std::vector<std::pair<QString, int>>& lines,
                  int price, int deposit = 0)
    {
        QString key = NewKey();
        QStringList statements{
            ComposeSql("Insert Into TslOrders (slOrderID, aspID, slOrderNo, dateOrdered, customerID, deposit, status) "
                       "Values (%K%, 'Zero', %No%, %D%, %C%, %Deposit%, 'U')",
                       {{"K", key}, {"No", number}, {"D", Today()}, {"C", customer}, {"Deposit", deposit}})};
        int item = 0;
        for (const auto& [product, qty] : lines)
            statements << ComposeSql(
                "Insert Into TslOrderDetails (slOrderDetailID, aspID, slOrderID, itemNo, "
                "productID, qty, unitPrice, taxRate, discount) Values (%L%, 'Zero', %K%, %I%, "
                "%P%, %Q%, %Price%, 0, 100)",
                {{"L", NewKey()}, {"K", key}, {"I", Item(++item)}, {"P", product}, {"Q", qty}, {"Price", price}});
        statements << ComposeSql("Update TslOrders Set status='C' Where slOrderID=%K%", {{"K", key}});
        Chain(GetParam()).Sql(statements.join('\n'));
        return key;
    }
    /// A switch of the cached configuration, as a refresh would bring it.
    void Switch(const char* field, bool on) { testing::SetConfigurationSwitch(*m_cache, field, on); }
    /// The header of a delivery for the customer from the user's warehouse.
    void DeliveryHeader(const QString& customer, const QString& thisTime)
    {
        ASSERT_NO_FATAL_FAILURE(TypeField("customerID", Lookup("TslCustomers", "customerID", customer, "customerNo")));
        ASSERT_EQ(KeyHint(Edit("customerID")).trimmed(), customer);
        ASSERT_NO_FATAL_FAILURE(
            Pick("warehouseID", Lookup("TstWarehouses", "warehouseID", m_cache->WareHouseID(), "warehouseName")));
        ASSERT_EQ(KeyHint(Edit("warehouseID")).trimmed(), m_cache->WareHouseID());
        ASSERT_NO_FATAL_FAILURE(TypeField("gatheringLimit", "30"));
        if (!thisTime.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(TypeField("amountThisTime", thisTime));
        }
    }
    /// Picks the source bill of the number through the pick button, in the picker of the class, with the mouse.
    void PickSource(const char* pickerClass, const QString& number, const MessageBoxAnswerer& answerer)
    {
        const PickerHandler handler([&](TfrmBill& picker) {
            EXPECT_TRUE(picker.inherits(pickerClass)) << picker.metaObject()->className();
            const TqxGrid& list = *picker.MasterGrid();
            int target = -1;
            for (int row = 1; row <= list.LastDataRow(); ++row)
                if (list.Cells(1, row).trimmed() == number)
                    target = row;
            ASSERT_GT(target, 0) << number.toStdString();
            const QRect cell = list.visualRect(list.model()->index(target - 1, 0));
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseClick(picker.findChild<QToolButton*>("SpeedButton2"), Qt::LeftButton);
        });
        Activate();
        QTest::mouseClick(Bill().spbSelectBill(), Qt::LeftButton);
        ASSERT_TRUE(handler.Shown()) << answerer.Texts().join('\n').toStdString();
    }
    /// Saves and audits the bill through its keys; returns its key.
    QString SaveAndAudit(const MessageBoxAnswerer& answerer)
    {
        TfrmBill& bill = Bill();
        Key(Qt::Key_F3);
        EXPECT_EQ(bill.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
        QString key = bill.GetDataSet()->Text(bill.KeyField()).trimmed();
        Key(Qt::Key_F12);
        return key;
    }
    void Grab(const QString& name) const
    {
        m_window->grab().save(QString(MODULE_SCREENS) + '/' + name + '-' +
                              (GetParam() == testing::ChainDatabase::Sqlite ? "sqlite" : "postgres") + ".png");
    }

    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TfrmBasic> m_window;
};

TEST_P(SaleBooksTest, ADeliveryTypedByStyleTakesItsGoodsAndBillsTheCustomer)
{
    MessageBoxAnswerer answerer(AnswerYes);
    const QString whiteS = ProductOf("CS1001", "白色", "S");
    const QString blueM = ProductOf("CS1001", "浅蓝", "M");
    ASSERT_FALSE(whiteS.isEmpty());
    ASSERT_FALSE(blueM.isEmpty());
    StockIn({{whiteS, 10}, {blueM, 10}});
    const qint64 whiteBefore = Stock(whiteS);
    const qint64 blueBefore = Stock(blueM);
    const QString customer = Customer("白马批发");
    const Money deposit = Deposit(customer);

    Switch("defaultPrice", true);
    const std::optional<DefaultPrice> listed = DefaultSalePrice(*m_cache, StyleKey("CS1001"), m_cache->OrgID(), true);
    ASSERT_TRUE(listed.has_value());
    ASSERT_NE(listed->unitPrice, "130.00");

    TfrmBill& bill = Open("D06");
    ASSERT_EQ(bill.BillGridType(), btSizeExtend);
    ASSERT_NO_FATAL_FAILURE(DeliveryHeader(customer, "200"));
    // The style expands into its colours, white, light blue and navy, at the price list's price; a size cell makes
    // its product's record.
    ASSERT_NO_FATAL_FAILURE(TypeCell(1, 1, "CS1001"));
    TqxGrid& grid = *bill.Grid();
    ASSERT_EQ(grid.Cells(1, 3), StyleKey("CS1001"));
    EXPECT_EQ(grid.Cells(grid.ColumnIndex("unitPrice"), 1), listed->unitPrice);
    ASSERT_NO_FATAL_FAILURE(TypeCell(SizeColumn("CS1001", "S"), 1, "2"));
    ASSERT_NO_FATAL_FAILURE(TypeCell(SizeColumn("CS1001", "M"), 2, "3"));
    for (int row = 1; row <= 3; ++row) {
        ASSERT_NO_FATAL_FAILURE(TypeCell("unitPrice", row, "130"));
        ASSERT_NO_FATAL_FAILURE(TypeCell("discount", row, "90"));
    }
    // 5 pieces at 130, 10% off: 585; 200 paid now leaves 385 owed.
    EXPECT_EQ(grid.Cells(grid.ColumnIndex("qty"), grid.SumRow()).trimmed(), "5");
    EXPECT_EQ(grid.MutiCurrencyToFloat(grid.ColumnIndex("amount"), grid.SumRow()), Money(585));
    // Saved from the style's cell, whose totals are recomputed: the typed prices stay.
    grid.setFocus(Qt::MouseFocusReason);
    grid.FocusCellEdit(1, 1);
    Grab("D06-typed");
    const QString key = SaveAndAudit(answerer);
    ASSERT_EQ(Stored("Select status From TslDelivery Where deliveryID=%K%", {{"K", key}}), "C")
        << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Edit("status").text().trimmed(), Lookup("TscStatus", "status", "C", "statusName"));

    std::vector<QStringList> lines;
    DataSet rows;
    ASSERT_TRUE(m_cache->GetData(
        rows, ComposeSql("Select productID, qty, unitPrice, discount, amount From TslDeliveryDetails Where "
                         "deliveryID=%K%",
                         {{"K", key}})));
    for (const Row row : rows)
        lines.push_back({row.Text("productID").trimmed(), QString::number(row.Int("qty")),
                         row.Amount("unitPrice").Text(), row.Amount("discount").Text(), row.Amount("amount").Text()});
    std::ranges::sort(lines);
    std::vector<QStringList> expected{{whiteS, "2", "130", "90", "234"}, {blueM, "3", "130", "90", "351"}};
    std::ranges::sort(expected);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(Stock(whiteS), whiteBefore - 2);
    EXPECT_EQ(Stock(blueM), blueBefore - 3);
    EXPECT_EQ(StoredMoney("Select amountBilled From TslDelivery Where deliveryID=%K%", {{"K", key}}), Money(585));
    EXPECT_EQ(StoredMoney("Select amountReceivable From TslDelivery Where deliveryID=%K%", {{"K", key}}), Money(385));
    // Paid less than the bill: nothing joins the advance.
    EXPECT_EQ(Deposit(customer), deposit);
    EXPECT_EQ(CachedDeposit(customer), deposit);
}

TEST_P(SaleBooksTest, APrepaymentOfExactlyTheBalancePassesAndTheCacheKeepsWhatIsLeft)
{
    MessageBoxAnswerer answerer(AnswerYes);
    const QString whiteS = ProductOf("CS1001", "白色", "S");
    StockIn({{whiteS, 5}});
    const QString customer = Customer("南昌时尚");
    // The customer pays 300 ahead with an order; the window's cache does not know it yet.
    const Money before = Deposit(customer);
    Order(customer, "SO-B-AHEAD-" + NewKey().mid(1, 6), {{whiteS, 1}}, 10, 300);
    const Money balance = Deposit(customer);
    ASSERT_EQ(balance, before + Money(300));
    ASSERT_EQ(CachedDeposit(customer), before);

    TfrmBill& bill = Open("D06");
    ASSERT_NO_FATAL_FAILURE(DeliveryHeader(customer, {}));
    ASSERT_NO_FATAL_FAILURE(Pick("methodID", "销售预收款"));
    ASSERT_NO_FATAL_FAILURE(Pick("accountID", m_cache->DataSets("TbsBankAccounts")->At(0).Text("bank").trimmed()));
    ASSERT_NO_FATAL_FAILURE(TypeCell(1, 1, "CS1001"));
    ASSERT_NO_FATAL_FAILURE(TypeCell(SizeColumn("CS1001", "S"), 1, "1"));
    // One piece at the whole balance, at no discount.
    for (int row = 1; row <= 3; ++row) {
        ASSERT_NO_FATAL_FAILURE(TypeCell("unitPrice", row, balance.Fixed(2)));
        ASSERT_NO_FATAL_FAILURE(TypeCell("discount", row, "100"));
    }
    Key(Qt::Key_F3);
    ASSERT_EQ(bill.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    // The save brought the balance that the server holds.
    EXPECT_EQ(CachedDeposit(customer), balance);
    const QString key = bill.GetDataSet()->Text("deliveryID").trimmed();
    EXPECT_EQ(StoredMoney("Select amountThisTime From TslDelivery Where deliveryID=%K%", {{"K", key}}), balance);
    EXPECT_EQ(Stored("Select gatheringLimit From TslDelivery Where deliveryID=%K%", {{"K", key}}).toInt(), 0);
    Key(Qt::Key_F12);
    ASSERT_EQ(Stored("Select status From TslDelivery Where deliveryID=%K%", {{"K", key}}), "C")
        << answerer.Texts().join('\n').toStdString();
    // The bill is settled out of the advance, all of it; the window's cache holds what is left.
    EXPECT_EQ(StoredMoney("Select amountReceivable From TslDelivery Where deliveryID=%K%", {{"K", key}}), Money());
    EXPECT_EQ(Deposit(customer), Money());
    EXPECT_EQ(CachedDeposit(customer), Money());
    Grab("D06-prepaid");
}

TEST_P(SaleBooksTest, AnOrderDeliveredInPartAndAPartReturnedCarryTheirQuantitiesAndMoney)
{
    MessageBoxAnswerer answerer(AnswerYes);
    const QString whiteS = ProductOf("CS1001", "白色", "S");
    const QString whiteM = ProductOf("CS1001", "白色", "M");
    StockIn({{whiteS, 10}, {whiteM, 10}});
    const qint64 before = Stock(whiteM);
    const QString customer = Customer("白马批发");

    // The order, typed by style: four small and six medium white shirts at 100.
    TfrmBill& ordered = Open("D05");
    ASSERT_NO_FATAL_FAILURE(TypeField("customerID", Lookup("TslCustomers", "customerID", customer, "customerNo")));
    ASSERT_NO_FATAL_FAILURE(TypeField("deliveryDate", QDate::currentDate().addDays(7).toString("yyyy-MM-dd")));
    ASSERT_NO_FATAL_FAILURE(TypeCell(1, 1, "CS1001"));
    ASSERT_NO_FATAL_FAILURE(TypeCell(SizeColumn("CS1001", "S"), 1, "4"));
    ASSERT_NO_FATAL_FAILURE(TypeCell(SizeColumn("CS1001", "M"), 1, "6"));
    for (int row = 1; row <= 3; ++row) {
        ASSERT_NO_FATAL_FAILURE(TypeCell("unitPrice", row, "100"));
        ASSERT_NO_FATAL_FAILURE(TypeCell("discount", row, "100"));
    }
    const QString order = SaveAndAudit(answerer);
    const QString number = ordered.GetDataSet()->Text("slOrderNo").trimmed();
    ASSERT_EQ(Stored("Select status From TslOrders Where slOrderID=%O%", {{"O", order}}), "C")
        << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Stored("Select Sum(qty) From TslOrderDetails Where slOrderID=%O%", {{"O", order}}), "10");
    m_window.reset();

    TfrmBill& bill = Open("D06");
    ASSERT_NO_FATAL_FAILURE(DeliveryHeader(customer, {}));
    ASSERT_NO_FATAL_FAILURE(PickSource("pellora::TfrmTslOrders", number, answerer));
    TqxGrid& grid = *bill.Grid();
    ASSERT_EQ(grid.Cells(1, 1), StyleKey("CS1001"));
    ASSERT_EQ(grid.Cells(grid.ColumnIndex("slOrderNo"), 1).trimmed(), number);
    const int mediums = SizeColumn("CS1001", "M");
    ASSERT_EQ(grid.Cells(mediums, 1).trimmed(), "6");
    // The order's price, not the price list's, with the cursor still on the style.
    EXPECT_EQ(Money::Parse(grid.Cells(grid.ColumnIndex("unitPrice"), 1)), Money(100));
    // Only two of the six mediums go now.
    ASSERT_NO_FATAL_FAILURE(TypeCell(mediums, 1, "2"));
    EXPECT_EQ(grid.Cells(grid.ColumnIndex("qty"), 1).trimmed(), "6");
    Grab("D06-picked");
    const QString key = SaveAndAudit(answerer);
    ASSERT_EQ(Stored("Select status From TslDelivery Where deliveryID=%K%", {{"K", key}}), "C")
        << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Stored("Select qtyDelivered From TslOrderDetails Where slOrderID=%O% And productID=%P%",
                     {{"O", order}, {"P", whiteS}}),
              "4");
    EXPECT_EQ(Stored("Select qtyDelivered From TslOrderDetails Where slOrderID=%O% And productID=%P%",
                     {{"O", order}, {"P", whiteM}}),
              "2");
    EXPECT_EQ(Stored("Select status From TslOrders Where slOrderID=%O%", {{"O", order}}), "R");
    EXPECT_EQ(Stock(whiteM), before - 2);
    // 6 pieces at 100, nothing paid.
    EXPECT_EQ(StoredMoney("Select amountReceivable From TslDelivery Where deliveryID=%K%", {{"K", key}}), Money(600));
    const QString deliveryNo = bill.GetDataSet()->Text("deliveryNo").trimmed();
    const Money deposit = Deposit(customer);
    m_window.reset();

    // One medium comes back, offset against what the delivery has outstanding.
    TfrmBill& returned = Open("D07");
    ASSERT_NO_FATAL_FAILURE(TypeField("customerID", Lookup("TslCustomers", "customerID", customer, "customerNo")));
    ASSERT_NO_FATAL_FAILURE(
        Pick("warehouseID", Lookup("TstWarehouses", "warehouseID", m_cache->WareHouseID(), "warehouseName")));
    ASSERT_NO_FATAL_FAILURE(Pick("rejectTypeID", "冲应收款"));
    Edit("rejectTypeID").setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&Edit("rejectTypeID"), Qt::Key_Tab);
    ASSERT_EQ(Edit("amountHasRejected").text(), "    0.00");
    ASSERT_NO_FATAL_FAILURE(PickSource("pellora::TfrmTslDelivery", deliveryNo, answerer));
    TqxGrid& lines = *returned.Grid();
    ASSERT_EQ(lines.Cells(lines.ColumnIndex("deliveryNo"), 1).trimmed(), deliveryNo);
    ASSERT_EQ(lines.Cells(mediums, 1).trimmed(), "2");
    ASSERT_NO_FATAL_FAILURE(TypeCell(SizeColumn("CS1001", "S"), 1, ""));
    ASSERT_NO_FATAL_FAILURE(TypeCell(mediums, 1, "1"));
    Grab("D07-picked");
    const QString reject = SaveAndAudit(answerer);
    ASSERT_EQ(Stored("Select status From TslRejects Where rejectID=%K%", {{"K", reject}}), "C")
        << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Stored("Select Sum(qty) From TslRejectDetails Where rejectID=%K%", {{"K", reject}}), "1");
    EXPECT_EQ(Stored("Select qtyRejected From TslDeliveryDetails Where deliveryID=%K% And productID=%P%",
                     {{"K", key}, {"P", whiteM}}),
              "1");
    EXPECT_EQ(Stored("Select status From TslDelivery Where deliveryID=%K%", {{"K", key}}), "R");
    EXPECT_EQ(Stock(whiteM), before - 1);
    EXPECT_EQ(StoredMoney("Select amountReceivable From TslDelivery Where deliveryID=%K%", {{"K", key}}), Money(500));
    EXPECT_EQ(Deposit(customer), deposit);
}

TEST_P(SaleBooksTest, OfflineACustomerMissingFromTheCacheHasNoCreditAndNoBalance)
{
    MessageBoxAnswerer answerer(AnswerYes);
    const QString customer = Customer("白马批发");
    Switch("exceedCredit", true);
    Switch("defaultPrice", false);
    testing::ServedChain& chain = Chain(GetParam());
    const auto serve = qScopeGuard([&] { chain.Serve(); });
    struct Case {
        const char* thisTime;
        bool refused;
    };
    // The bill is 2,000: only money this time that covers it whole passes a limit of nothing.
    for (const Case& each : {Case{"", true}, Case{"1999.99", true}, Case{"2000", false}}) {
        SCOPED_TRACE(each.thisTime);
        TfrmBill& bill = Open("D06");
        ASSERT_NO_FATAL_FAILURE(DeliveryHeader(customer, each.thisTime));
        ASSERT_NO_FATAL_FAILURE(TypeCell(1, 1, "CS1001"));
        ASSERT_NO_FATAL_FAILURE(TypeCell(SizeColumn("CS1001", "S"), 1, "2"));
        for (int row = 1; row <= 3; ++row)
            ASSERT_NO_FATAL_FAILURE(TypeCell("unitPrice", row, "1000"));
        // Offline the cached customers are not refreshed, and this one has gone from them.
        chain.Stop();
        DataSet& customers = *m_cache->DataSets("TslCustomers");
        ASSERT_TRUE(customers.Locate("customerID", customer));
        customers.Delete();
        customers.MergeChangeLog();
        const qsizetype before = answerer.Texts().size();
        Key(Qt::Key_F3);
        const QStringList said = answerer.Texts().mid(before);
        EXPECT_EQ(said.contains("超出信誉额度、不能做单"), each.refused) << said.join('|').toStdString();
        EXPECT_EQ(bill.State(), each.refused ? TqxState::isInsert : TqxState::isBrowser)
            << said.join('|').toStdString();
        m_window.reset();
        m_main.reset();
        chain.Serve();
        ASSERT_NO_FATAL_FAILURE(Connect(GetParam(), true));
        m_cache->SetUserName("Public");
        Switch("exceedCredit", true);
        Switch("defaultPrice", false);
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, SaleBooksTest,
                         ::testing::Values(testing::ChainDatabase::Sqlite, testing::ChainDatabase::Postgres),
                         testing::ChainDatabaseName);

} // namespace
} // namespace pellora
