// The bill window in its plain layout against the real server: a stock-in typed, refused and saved with its lines,
// audited, taken back and closed through the status button, the refusals of each step, and what the window shows
// when the server does not take a step.

#include "shell/bill/bill.h"
#include "shell/bill/waiting_folder.h"

#include "controls/grid/grid.h"
#include "platform/text/sql_text.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/shell/bill/bill_chain.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace pellora {
namespace {

using testing::ChainDatabase;

/// Answers Yes to a question, and any notice with its one button.
void AnswerYes(QMessageBox& box)
{
    if (QAbstractButton* yes = box.button(QMessageBox::Yes))
        yes->click();
    else
        box.defaultButton()->click();
}

/// A stock bill entered by product, one plain line each: the header, then product, quantity, price and a remark.
class TfrmPlainStockBill : public TfrmBill {
public:
    TfrmPlainStockBill(QString table, QString key, QString number, QString date, QString lines, QString quantity,
                       TBillOptions options)
        : m_table(std::move(table)), m_key(std::move(key)), m_number(std::move(number)), m_date(std::move(date)),
          m_lines(std::move(lines)), m_quantity(std::move(quantity)), m_options(options)
    {
    }

    void Init() override
    {
        TfrmBill::Init();
        Describe({.tableName = m_table,
                  .keyField = m_key,
                  .codeField = m_number,
                  .dateField = m_date,
                  .wareHouseField = "warehouseID",
                  .fields = {{.fieldName = "warehouseID",
                              .tag = kTagLookUp,
                              .hint = "TstWarehouses:warehouseID:warehouseNo:warehouseName",
                              .bounds = {110, 120, 190, 16}},
                             {.fieldName = "remark", .order = 1, .bounds = {110, 140, 190, 16}}},
                  .columns = {{m_date, 100}, {"warehouseID", 150}}});
        SetDetailTableName(m_lines);
        SetBillCode(m_table == u"TstStockIn" ? "II" : "IO");
        SetOptions(m_options);
        SetQtyField(m_quantity);
        SetBillGridType(btNormal);
        SetHeaderHeight(90);

        TqxGrid& grid = *Grid();
        TqxColumn& product = *grid.Columns(1);
        product.SetFieldName("productID");
        product.SetLookupTable("TbsProducts");
        product.SetLookUpKeyField("productID");
        product.SetCodeFieldName("productNo");
        product.SetDisplayFieldName("productName");
        product.SetWidth(180);
        TqxColumn& quantity = *grid.AddColumn();
        quantity.SetFieldName(m_quantity);
        quantity.SetIsInteger(true);
        quantity.SetSumOn(true);
        quantity.SetAllowZero(false);
        TqxColumn& price = *grid.AddColumn();
        price.SetFieldName("stockPrice");
        price.SetIsCurrency(true);
        price.SetAllowNull(false);
        TqxColumn& amount = *grid.AddColumn();
        amount.SetFieldName("amountStocked");
        amount.SetFormula("[C2]*[C3]");
        amount.SetIsCurrency(true);
        amount.SetSumOn(true);
        amount.SetReadOnly(true);
        grid.AddColumn()->SetFieldName("remark");
    }

private:
    QString m_table, m_key, m_number, m_date, m_lines, m_quantity;
    TBillOptions m_options;
};

class BillWindowTest : public testing::BillChainTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Connect(m_database, true)); }
    void TearDown() override { m_window.reset(); }

    /// The window of the program as the factory makes it for the user, shown and active.
    TfrmBill& Open(const QString& program, bool stockOut = false, const QString& user = "Public")
    {
        m_cache->SetUserName(user);
        m_window =
            stockOut
                ? std::make_unique<TfrmPlainStockBill>("TstStockOut", "soID", "soNo", "dateOut", "TstStockOutDetails",
                                                       "qtyOut", TBillOptions{boInventory, boOut})
                : std::make_unique<TfrmPlainStockBill>("TstStockIn", "siID", "siNo", "dateIn", "TstStockInDetails",
                                                       "qtyIn", TBillOptions{boInventory, boIn});
        m_window->FormCreate();
        m_window->SetCache(m_cache.get());
        m_window->SetProgramName(program);
        m_window->show();
        Activate();
        return *m_window;
    }

    void Activate() { EXPECT_TRUE(testing::ActivateWindow(*m_window)); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        testing::PressKey(*m_window, *m_window->Grid(), key, modifiers);
    }
    /// Types into a cell of the detail grid as the user does, the keys going where the focus is, and leaves it with
    /// Tab for the next field.
    void TypeCell(int col, int row, const QString& text)
    {
        ASSERT_NO_FATAL_FAILURE(testing::TypeCell(*m_window, *m_window->Grid(), col, row, text));
        ASSERT_NE(QApplication::focusWidget(), m_window->Grid()->EditBox());
    }
    /// Types the first product's code into a row, as the user does.
    void PickProduct(int row) { TypeCell(1, row, FirstProduct().Text("productNo").trimmed()); }
    void TypeField(const QString& field, const QString& text) { testing::TypeField(*m_window, field, text); }

    /// The text of a header field's editor; "" when the window has none.
    QString Field(const QString& field) const
    {
        auto* edit = m_window->findChild<QLineEdit*>("edt" + field);
        EXPECT_NE(edit, nullptr) << field.toStdString();
        return edit != nullptr ? edit->text() : QString();
    }
    static QString Last(const MessageBoxAnswerer& answerer)
    {
        return answerer.Texts().isEmpty() ? QString() : answerer.Texts().last();
    }
    QString Stored(const QString& pattern, const std::vector<SqlArgument>& arguments)
    {
        return testing::StoredValue(*m_cache, pattern, arguments);
    }
    QString BillKey() const { return m_window->GetDataSet()->Get(m_window->KeyField()).Text(); }
    QString Status() const { return m_window->GetDataSet()->Get("status").Text(); }
    /// The status button's caption, or "" while it is hidden.
    QString Button() const { return m_window->spbConfirm()->isHidden() ? QString() : m_window->spbConfirm()->text(); }

    /// Switches the system on or off in the cached configuration, which is where the window reads it.
    void SystemEnabled(bool on)
    {
        DataSet& configuration = *m_cache->DataSets("TssConfiguration");
        configuration.Edit();
        configuration.Set("IsEnabled", on);
        configuration.Post();
    }

    /// The sample's first product and warehouse.
    Row FirstProduct() const { return m_cache->DataSets("TbsProducts")->At(0); }
    QString FirstWarehouse() const { return m_cache->DataSets("TstWarehouses")->At(0).Text("warehouseNo"); }

    /// A new bill of one line of the first product, saved.
    void EnterOneLine(int quantity)
    {
        Key(Qt::Key_F1);
        ASSERT_EQ(m_window->State(), TqxState::isInsert);
        PickProduct(1);
        TypeCell(2, 1, QString::number(quantity));
        TypeCell(3, 1, "12.5");
        Key(Qt::Key_F3);
        ASSERT_EQ(m_window->State(), TqxState::isBrowser);
    }

    void Grab(const QString& name) const
    {
        m_window->grab().save(QStringLiteral(SHELL_SCREENS) + "/bill-" + name + ".png");
    }

    ChainDatabase m_database = ChainDatabase::Sqlite;
    std::unique_ptr<TfrmPlainStockBill> m_window;
};

class BillLifeTest : public BillWindowTest, public ::testing::WithParamInterface<ChainDatabase> {
protected:
    void SetUp() override
    {
        m_database = GetParam();
        BillWindowTest::SetUp();
    }
};

TEST_P(BillLifeTest, AStockInIsCheckedSavedAuditedAndTakenBack)
{
    TfrmBill& window = Open("E03");
    MessageBoxAnswerer answerer(AnswerYes);
    EXPECT_EQ(Button(), "") << "no bill shown, nothing to audit";
    Key(Qt::Key_F12);
    EXPECT_TRUE(answerer.Texts().isEmpty());

    Key(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert);
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    const QString number = Field("siNo");
    EXPECT_EQ(number, "II-001-" + today + "-0001");
    EXPECT_EQ(Field("dateIn"), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(Status(), "U");
    EXPECT_EQ(window.GetDataSet()->Get("operator").Text(), m_cache->EmpID());
    Key(Qt::Key_F12);
    EXPECT_EQ(Last(answerer), "请先[ 保存 ]或[ 取消 ]上一步操作");

    // The checks of the lines: none at all, then a zero quantity and a missing price in one refusal.
    Key(Qt::Key_F3);
    EXPECT_EQ(Last(answerer), "单据内容不能为空！");
    PickProduct(1);
    EXPECT_EQ(window.Grid()->Cells(1, 1), FirstProduct().Text("productID")) << window.Grid()->Cells(1, 2).toStdString();
    TypeCell(2, 1, "0");
    PickProduct(2);
    TypeCell(2, 2, "3");
    TypeCell(3, 2, "20");
    Key(Qt::Key_F3);
    const QString quantity = window.Grid()->Columns(2)->Title();
    const QString price = window.Grid()->Columns(3)->Title();
    EXPECT_EQ(Last(answerer), "[ " + quantity + " ]不允许为零！\r[ " + price + " ]不允许为空！");
    EXPECT_EQ(window.State(), TqxState::isInsert);

    TypeCell(2, 1, "5");
    TypeCell(3, 1, "12.5");
    // A line break, as a pasted text may bring one.
    window.Grid()->SetEditText(5, 1, "第一行\n换行");
    Key(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Button(), "审核F12");
    EXPECT_FALSE(window.imgChecked()->isVisible());
    Grab("saved");

    const QString key = BillKey();
    EXPECT_EQ(Stored("Select siNo From TstStockIn Where siID=%K%", {{"K", key}}), number);
    EXPECT_EQ(Stored("Select count(*) From TstStockInDetails Where siID=%K%", {{"K", key}}), "2");
    EXPECT_EQ(Stored("Select Sum(qtyIn) From TstStockInDetails Where siID=%K%", {{"K", key}}), "8");
    EXPECT_EQ(Stored("Select remark From TstStockInDetails Where siID=%K% And itemNo='0001'", {{"K", key}}),
              "第一行 换行");

    // Saved again after an edit, the bill is replaced whole: the removed line is gone, nothing doubles.
    Key(Qt::Key_F2);
    ASSERT_EQ(window.State(), TqxState::isEdit);
    window.Grid()->DeletedRow(2);
    Key(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Stored("Select count(*) From TstStockInDetails Where siID=%K%", {{"K", key}}), "1");
    EXPECT_EQ(Stored("Select count(*) From TstStockIn Where siID=%K%", {{"K", key}}), "1");

    // Audited: the server holds the status and the checker, and the bill is no longer to be changed.
    Key(Qt::Key_F12);
    EXPECT_EQ(Stored("Select status From TstStockIn Where siID=%K%", {{"K", key}}), "C");
    EXPECT_EQ(Stored("Select checker From TstStockIn Where siID=%K%", {{"K", key}}), m_cache->EmpID());
    EXPECT_EQ(Status(), "C");
    EXPECT_EQ(Button(), "反审核F12");
    EXPECT_TRUE(window.imgChecked()->isVisible());
    Grab("audited");
    const int shown = answerer.Texts().size();
    Key(Qt::Key_F2);
    Key(Qt::Key_F5);
    ASSERT_EQ(answerer.Texts().size(), shown + 2);
    EXPECT_EQ(answerer.Texts()[shown], "资料已审核，不允许修改或删除");
    EXPECT_EQ(answerer.Texts()[shown + 1], "资料已审核，不允许修改或删除");
    EXPECT_EQ(window.State(), TqxState::isBrowser);

    Key(Qt::Key_F12);
    EXPECT_EQ(Stored("Select status From TstStockIn Where siID=%K%", {{"K", key}}), "U");
    EXPECT_EQ(Button(), "审核F12");
    EXPECT_FALSE(window.imgChecked()->isVisible());

    // The next bill of the day follows; deleted, it leaves the server with its lines.
    Key(Qt::Key_F1);
    EXPECT_EQ(Field("siNo"), "II-001-" + today + "-0002");
    Key(Qt::Key_F4);
    Key(Qt::Key_F5);
    EXPECT_EQ(Stored("Select count(*) From TstStockIn Where siID=%K%", {{"K", key}}), "0");
    EXPECT_EQ(Stored("Select count(*) From TstStockInDetails Where siID=%K%", {{"K", key}}), "0");
    EXPECT_EQ(Button(), "") << answerer.Texts().join('\n').toStdString();
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST_P(BillLifeTest, AStockOutOfGoodsNotInStockIsNotAudited)
{
    TfrmBill& window = Open("E04", true);
    MessageBoxAnswerer answerer(AnswerYes);
    ASSERT_NO_FATAL_FAILURE(EnterOneLine(2));
    Key(Qt::Key_F12);
    const Row product = FirstProduct();
    EXPECT_EQ(Last(answerer), "货品\r" + product.Text("productNo").trimmed() + "    " +
                                  product.Text("productName").trimmed() + "\r库存量不足");
    EXPECT_EQ(Stored("Select status From TstStockOut Where soID=%K%", {{"K", BillKey()}}), "U");
    EXPECT_EQ(Button(), "审核F12");
    EXPECT_EQ(window.State(), TqxState::isBrowser);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, BillLifeTest, ::testing::Values(ChainDatabase::Sqlite, ChainDatabase::Postgres),
                         testing::ChainDatabaseName);

TEST_F(BillWindowTest, AStepThatTheServerDoesNotTakeLeavesTheStatusItHolds)
{
    Open("E03");
    MessageBoxAnswerer answerer(AnswerYes);
    ASSERT_NO_FATAL_FAILURE(EnterOneLine(4));
    const QString key = BillKey();
    Chain().Stop();
    Key(Qt::Key_F12);
    ASSERT_FALSE(answerer.Texts().isEmpty());
    EXPECT_NE(Last(answerer), "") << "the reason is shown";
    EXPECT_EQ(Status(), "U");
    EXPECT_EQ(Button(), "审核F12");
    EXPECT_FALSE(m_window->imgChecked()->isVisible());
    Chain().Serve();
    ASSERT_TRUE(m_cache->Connect(false));
    EXPECT_EQ(Stored("Select status From TstStockIn Where siID=%K%", {{"K", key}}), "U");

    // A stock-out whose stock cannot be checked is not audited either.
    m_window.reset();
    Open("E04", true);
    ASSERT_NO_FATAL_FAILURE(EnterOneLine(1));
    DataSet& configuration = *m_cache->DataSets("TssConfiguration");
    ASSERT_TRUE(configuration.Get("ZeroStock").Bool());
    Chain().Stop();
    Key(Qt::Key_F12);
    EXPECT_TRUE(Last(answerer).startsWith("无法检查库存，不允许审核！")) << Last(answerer).toStdString();
    EXPECT_EQ(Status(), "U");
    Chain().Serve();
}

TEST_F(BillWindowTest, BillsWaitUntilTheSystemIsEnabledButTheStockTake)
{
    MessageBoxAnswerer answerer(AnswerYes);
    SystemEnabled(false);
    TfrmBill& window = Open("E03");
    Key(Qt::Key_F1);
    EXPECT_EQ(Last(answerer), "系统还未启用，期初数据不完整，不能录入业务单据！");
    EXPECT_EQ(window.State(), TqxState::isBrowser);

    SystemEnabled(true);
    Key(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert);
    SystemEnabled(false);
    Key(Qt::Key_F3);
    EXPECT_EQ(Last(answerer), "系统还未启用，不允许做业务单据！");
    EXPECT_EQ(window.State(), TqxState::isInsert);
    Key(Qt::Key_F4);

    m_window.reset();
    Open("E06");
    ASSERT_NO_FATAL_FAILURE(EnterOneLine(7));
    EXPECT_EQ(Stored("Select count(*) From TstStockIn Where siID=%K%", {{"K", BillKey()}}), "1");
}

TEST_F(BillWindowTest, EachStepNeedsItsRightAnOpenPeriodAndTheServersConsent)
{
    MessageBoxAnswerer answerer(AnswerYes);
    Open("E03");
    // A bill dated in the closed month is not audited.
    Key(Qt::Key_F1);
    TypeField("dateIn", "2001-01-01");
    PickProduct(1);
    TypeCell(2, 1, "1");
    TypeCell(3, 1, "1");
    Key(Qt::Key_F3);
    ASSERT_EQ(m_window->State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    const QString old = BillKey();
    Key(Qt::Key_F12);
    EXPECT_EQ(Last(answerer), "单据日期不在当前的会计区间内，不允许审核！");
    EXPECT_EQ(Stored("Select status From TstStockIn Where siID=%K%", {{"K", old}}), "U");

    // Audited meanwhile by someone else: the server refuses the second audit, and the window shows its reason and
    // the status it holds.
    ASSERT_NO_FATAL_FAILURE(EnterOneLine(3));
    const QString key = BillKey();
    Chain().Sql(ComposeSql("Update TstStockIn Set status='C' Where siID=%K%", {{"K", key}}));
    EXPECT_EQ(Button(), "审核F12");
    const int shown = answerer.Texts().size();
    Key(Qt::Key_F12);
    ASSERT_EQ(answerer.Texts().size(), shown + 1);
    EXPECT_FALSE(Last(answerer).isEmpty());
    EXPECT_EQ(Status(), "C");
    EXPECT_EQ(Button(), "反审核F12");
    EXPECT_TRUE(m_window->imgChecked()->isVisible());
    Grab("refused");

    // A user without the right to audit the program is refused before anything is sent.
    m_window.reset();
    Open("E03", false, "huangli");
    m_window->OpenKey(key);
    m_window->FillText();
    EXPECT_EQ(Button(), "反审核F12");
    Key(Qt::Key_F12);
    EXPECT_EQ(Last(answerer), "你没有执行此项操作的权限");
    EXPECT_EQ(Stored("Select status From TstStockIn Where siID=%K%", {{"K", key}}), "C");
}

TEST_F(BillWindowTest, TheWarehouseOfTheUserStaysWhenTheFocusPassesThroughIt)
{
    MessageBoxAnswerer answerer(AnswerYes);
    Open("E03");
    const QString warehouse = m_cache->WareHouseID();
    ASSERT_FALSE(warehouse.isEmpty());
    auto* edit = m_window->findChild<QLineEdit*>("edtwarehouseID");
    ASSERT_NE(edit, nullptr);
    // The field has the focus, still empty, when the new bill fills it; then the user tabs on and back through it.
    edit->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_F1);
    ASSERT_EQ(m_window->State(), TqxState::isInsert);
    const QString shown = edit->text();
    EXPECT_FALSE(shown.isEmpty()) << "the user's warehouse is filled in";
    Key(Qt::Key_Tab);
    edit->setFocus(Qt::BacktabFocusReason);
    Key(Qt::Key_Tab);
    EXPECT_EQ(edit->text(), shown);
    PickProduct(1);
    TypeCell(2, 1, "2");
    TypeCell(3, 1, "3");
    Key(Qt::Key_F3);
    ASSERT_EQ(m_window->State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Stored("Select warehouseID From TstStockIn Where siID=%K%", {{"K", BillKey()}}), warehouse);
}

TEST_F(BillWindowTest, ABillSavedWhileTheServerIsDownArrivesOnceTheWindowIsShownAgain)
{
    MessageBoxAnswerer answerer(AnswerYes);
    Open("E03");
    const WaitingFolder folder(*m_cache);
    Key(Qt::Key_F1);
    const QString number = Field("siNo");
    PickProduct(1);
    TypeCell(2, 1, "6");
    TypeCell(3, 1, "7.5");
    Chain().Stop();
    Key(Qt::Key_F3);
    EXPECT_EQ(m_window->State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
    ASSERT_EQ(folder.Waiting("II").size(), 1);
    EXPECT_EQ(m_window->Grid()->Cells(1, 1), FirstProduct().Text("productID")) << "the lines stay as typed";
    EXPECT_EQ(m_window->Grid()->Cells(2, 1), "6");
    EXPECT_EQ(Button(), "审核F12");
    const QString key = BillKey();

    Chain().Serve();
    ASSERT_TRUE(m_cache->Connect(false));
    for (int shown = 0; shown < 2; ++shown) {
        m_window.reset();
        Open("E03");
        EXPECT_TRUE(folder.Waiting("II").isEmpty());
        EXPECT_EQ(Stored("Select count(*) From TstStockIn Where siID=%K%", {{"K", key}}), "1");
        EXPECT_EQ(Stored("Select siNo From TstStockIn Where siID=%K%", {{"K", key}}), number);
        EXPECT_EQ(Stored("Select count(*) From TstStockInDetails Where siID=%K%", {{"K", key}}), "1");
        EXPECT_EQ(Stored("Select Sum(qtyIn) From TstStockInDetails Where siID=%K%", {{"K", key}}), "6");
    }
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
}

TEST_F(BillWindowTest, ABillThatTheServerRefusesIsSetAsideAndEditedAgain)
{
    MessageBoxAnswerer answerer(AnswerYes);
    Open("E03");
    ASSERT_NO_FATAL_FAILURE(EnterOneLine(4));
    const QString key = BillKey();
    // Audited meanwhile elsewhere: the window still holds it open, and its changes are refused.
    Chain().Sql(ComposeSql("Update TstStockIn Set status='C' Where siID=%K%", {{"K", key}}));
    Key(Qt::Key_F2);
    ASSERT_EQ(m_window->State(), TqxState::isEdit);
    TypeField("remark", "改过");
    TypeCell(2, 1, "9");
    Key(Qt::Key_F3);
    EXPECT_EQ(m_window->State(), TqxState::isEdit);
    EXPECT_EQ(Field("remark"), "改过");
    EXPECT_EQ(m_window->Grid()->Cells(2, 1), "9");
    ASSERT_EQ(m_notices.size(), 1);
    EXPECT_TRUE(m_notices[0].startsWith("服务器没有接受单据文件 II")) << m_notices[0].toStdString();
    const WaitingFolder folder(*m_cache);
    EXPECT_TRUE(folder.Waiting("II").isEmpty());
    EXPECT_EQ(QDir(folder.RefusedPath()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(Stored("Select Sum(qtyIn) From TstStockInDetails Where siID=%K%", {{"K", key}}), "4");

    // Cancelled, the window shows the bill as stored.
    Key(Qt::Key_F4);
    EXPECT_EQ(m_window->State(), TqxState::isBrowser);
    EXPECT_EQ(Field("remark"), "");
    EXPECT_EQ(m_window->Grid()->Cells(2, 1), "4");
}

} // namespace
} // namespace pellora
