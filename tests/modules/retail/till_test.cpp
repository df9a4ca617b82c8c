// The till as a cashier works it, with the scanner's keys in the bar-code box and clicks, the real window of the
// package against the sample chain served by the real server: products by bar code, number and style matrix, the
// line commands and discounts, VIP customers and their marks, the command codes, the grid's rows, checkout into the
// server, held sales online and offline, and closing with a sale on screen.

#include "controls/editors/date_time_edit.h"
#include "controls/editors/lookup_list.h"
#include "controls/grid/grid.h"
#include "controls/quantities/qty_edit.h"
#include "modules/retail/sale/pending_sales.h"
#include "modules/retail/sale/till_files.h"
#include "platform/data/data_set.h"
#include "platform/files/file_io.h"
#include "platform/files/ini_file.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "shell/bill/bill_number.h"
#include "shell/bill/sale_price.h"
#include "shell/main/main_window.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/shell/bill/bill_chain.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

#include <deque>
#include <functional>

namespace pellora {
namespace {

using testing::ActivateWindow;
using testing::ChainDatabase;
using testing::TypeKeys;

// The line grid's columns.
constexpr int kName = 1, kBrand = 2, kDiscount = 3, kAct = 4, kUnit = 5, kQty = 6, kAmount = 7, kRemark = 8,
              kProduct = 9;

/// While it lives, answers the modal windows that the till opens, in turn: each window is handed to the next action
/// queued for its object name. One that nothing was queued for is closed, so that the till goes on and the test fails
/// on what it then finds; so is one that does not become the active window within the patience given, and the test
/// fails, rather than waiting for ever.
class Dialogs {
public:
    using Action = std::function<void(QWidget& dialog)>;

    explicit Dialogs(std::chrono::milliseconds patience = std::chrono::seconds(5)) : m_patience(patience)
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    void Then(const QString& name, Action act) { m_queue.push_back({name, std::move(act)}); }
    const QStringList& Seen() const { return m_seen; }
    bool Done() const { return m_queue.empty(); }

private:
    void Poll()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || qobject_cast<QMessageBox*>(dialog) != nullptr || dialog->property("answered").toBool())
            return;
        // Its keys reach it once it is the active window, which it becomes a moment after it is shown.
        if (QApplication::activeWindow() != dialog) {
            if (m_waitingFor != dialog) {
                m_waitingFor = dialog;
                m_waiting.start();
            } else if (m_waiting.hasExpired(m_patience.count())) {
                dialog->setProperty("answered", true);
                ADD_FAILURE() << "the modal window \"" << dialog->objectName().toStdString()
                              << "\" did not become active in " << m_patience.count() << " ms, and was closed";
                if (auto* modal = qobject_cast<QDialog*>(dialog))
                    modal->reject();
                else
                    dialog->close();
            }
            return;
        }
        dialog->setProperty("answered", true);
        m_seen << dialog->objectName();
        if (!m_queue.empty() && m_queue.front().first == dialog->objectName()) {
            const Action act = m_queue.front().second;
            m_queue.pop_front();
            act(*dialog);
        }
        if (dialog->isVisible())
            dialog->close();
    }

    QTimer m_timer;
    std::chrono::milliseconds m_patience;
    QPointer<QWidget> m_waitingFor;
    QElapsedTimer m_waiting;
    std::deque<std::pair<QString, Action>> m_queue;
    QStringList m_seen;
};

/// Types the number into the number dialog, over its start value, and confirms it with Enter.
Dialogs::Action TypeNumber(const QString& number, QString* start = nullptr)
{
    return [number, start](QWidget& dialog) {
        auto* box = dialog.findChild<QLineEdit*>("Edit1");
        ASSERT_NE(box, nullptr);
        if (start != nullptr)
            *start = box->text();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, number);
        QTest::keyClick(box, Qt::Key_Return);
    };
}

/// Pays the cash at checkout and presses "确定(&Y)".
Dialogs::Action PayCash(const QString& cash, QString* due = nullptr)
{
    return [cash, due](QWidget& dialog) {
        if (due != nullptr)
            *due = dialog.findChild<QLineEdit*>("edtNeed")->text();
        auto* field = dialog.findChild<QLineEdit*>("edtCash");
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, cash);
        QTest::mouseClick(dialog.findChild<QToolButton*>("spbOK"), Qt::LeftButton);
    };
}

void Cancel(QWidget& dialog)
{
    dialog.close();
}

class TillTest : public testing::BillChainTest {
protected:
    static void SetUpTestSuite()
    {
        static QLibrary package(MODULE_PACKAGE);
        ASSERT_TRUE(package.isLoaded() || package.load()) << package.errorString().toStdString();
    }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Connect(ChainDatabase::Sqlite, true)); }
    void TearDown() override
    {
        m_window.reset();
        m_main.reset();
        // A test that broke off with the server stopped leaves it serving for the next.
        if (m_stopped)
            Chain().Serve();
    }

    /// The till as the factory makes it for the user, shown and active.
    QWidget& Open(const QString& user = "zhaomin")
    {
        m_window.reset();
        m_main.reset();
        m_cache->SetUserName(user);
        m_main = std::make_unique<TfrmMain>();
        m_main->SetCache(m_cache.get());
        m_main->FormCreate();
        m_window = m_main->CreateEditor("F02");
        if (!m_window)
            throw std::runtime_error("no till");
        m_window->show();
        EXPECT_TRUE(ActivateWindow(*m_window));
        return *m_window;
    }
    /// Starts the client again while the server does not answer: it works from its cache files.
    void RestartOffline()
    {
        m_window.reset();
        m_main.reset();
        Chain().Stop();
        m_stopped = true;
        m_cache = std::make_unique<TfrmCache>();
        m_cache->SetAppPath(m_client);
        m_cache->SetTimeLimit(std::chrono::seconds(2));
        m_cache->SetNotifier([this](const QString& notice) { m_notices << notice; });
        ASSERT_FALSE(m_cache->Connect(true));
    }

    template <typename Widget>
    Widget& Child(const QString& name) const
    {
        auto* child = m_window->findChild<Widget*>(name);
        if (child == nullptr)
            throw std::runtime_error(("no " + name).toStdString());
        return *child;
    }
    TqxGrid& Lines() const { return Child<TqxGrid>("sgdSale"); }
    QLineEdit& BarCode() const { return Child<QLineEdit>("edtBarCode"); }
    /// The value of a status panel: bar 0 at the bottom, 2 at the top.
    QString Panel(int bar, int panel) const
    {
        const QString text = Child<QLabel>(QString("StatusBar%1Panel%2").arg(bar).arg(panel)).text();
        return text.section(u'：', 1).trimmed();
    }
    QString Number() const { return Panel(0, 0); }
    /// The lines on screen: how many rows in a row hold a product.
    int LineCount() const
    {
        int lines = 0;
        while (lines < Lines().LastDataRow() && !Lines().Cells(kName, lines + 1).isEmpty())
            ++lines;
        return lines;
    }
    QString Total(int col) const { return Lines().Cells(col, Lines().SumRow()).trimmed(); }

    /// Typed into the bar-code box as a scanner types, ended with Enter.
    void Scan(const QString& text)
    {
        ASSERT_TRUE(ActivateWindow(*m_window));
        QLineEdit& box = BarCode();
        // A pop-up that has just gone gives the focus back once the events of its going have run.
        for (int wait = 0; wait < 20 && QApplication::focusWidget() != &box; ++wait)
            QTest::qWait(10);
        ASSERT_EQ(QApplication::focusWidget(), &box);
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Backspace);
        TypeKeys(box, text);
        QTest::keyClick(&box, Qt::Key_Return);
    }
    void Key(Qt::Key key)
    {
        ASSERT_TRUE(ActivateWindow(*m_window));
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    void Click(const QString& button)
    {
        ASSERT_TRUE(ActivateWindow(*m_window));
        QTest::mouseClick(&Child<QToolButton>(button), Qt::LeftButton);
        QApplication::processEvents();
    }
    void ClickPanel(int bar, int panel)
    {
        ASSERT_TRUE(ActivateWindow(*m_window));
        QTest::mouseClick(&Child<QLabel>(QString("StatusBar%1Panel%2").arg(bar).arg(panel)), Qt::LeftButton);
        QApplication::processEvents();
    }
    /// The pop-up open now, or null; those picked from before wait to be freed.
    template <typename Popup>
    Popup* Open() const
    {
        for (Popup* each : m_window->findChildren<Popup*>())
            if (!each->Released() && each->isVisible())
                return each;
        return nullptr;
    }
    /// Picks a record by its code or name from the list that is open.
    void Pick(const QString& text)
    {
        TqxLookUpList* list = Open<TqxLookUpList>();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->FindText(text)) << text.toStdString();
        QTest::keyClick(list->InnerGrid(), Qt::Key_Return);
        QApplication::processEvents();
    }

    // The sample chain, as the client's cache holds it

    DataSet Cached(const QString& table) const { return m_cache->DataSets(table)->Unfiltered(); }
    QString Field(const QString& table, const QString& keyField, const QString& key, const QString& field) const
    {
        const DataSet rows = Cached(table);
        const std::optional<Row> row = rows.Find(keyField, key);
        return row ? row->Text(field).trimmed() : QString();
    }
    QString StyleID(const QString& styleNo) const { return Field("TbsStyles", "styleNo", styleNo, "styleID"); }
    /// The style's products in their stored order.
    QStringList Products(const QString& styleNo) const
    {
        QStringList found;
        for (const Row product : Cached("TbsProducts").Where("styleID=" + QuotedStr(StyleID(styleNo))))
            found << product.Text("productID").trimmed();
        return found;
    }
    QString ProductNo(const QString& product) const { return Field("TbsProducts", "productID", product, "productNo"); }
    QString ProductName(const QString& product) const
    {
        return Field("TbsProducts", "productID", product, "productName");
    }
    QString Tag(const QString& styleNo) const
    {
        return Money::Parse(Field("TbsStyles", "styleNo", styleNo, "brandPrice"))->Fixed(2);
    }
    /// Changes a row of a cached table in this client's copy, as a refresh would bring it.
    void ChangeCached(const QString& table, const QString& keyField, const QString& key, const QString& field,
                      const Value& value)
    {
        DataSet& rows = *m_cache->DataSets(table);
        const ScopedFilter all(rows, {});
        ASSERT_TRUE(rows.Locate(keyField, key)) << key.toStdString();
        rows.Edit();
        rows.Set(field, value);
        rows.Post();
        rows.MergeChangeLog();
    }
    QString Stored(const QString& pattern, const std::vector<SqlArgument>& arguments)
    {
        return testing::StoredValue(*m_cache, pattern, arguments);
    }
    void Grab(QWidget& widget, const QString& name) const
    {
        widget.grab().save(QString(MODULE_SCREENS) + '/' + name + ".png");
    }

    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TfrmBasic> m_window;
    bool m_stopped = false;
};

/// Answers the till's questions: Yes to those listed, No to the others, and takes every notice.
class Answers {
public:
    explicit Answers(QStringList yes = {})
        : m_yes(std::move(yes)), m_boxes([this](QMessageBox& box) {
              QAbstractButton* yesButton = box.button(QMessageBox::Yes);
              QAbstractButton* noButton = box.button(QMessageBox::No);
              if (yesButton != nullptr && noButton != nullptr)
                  (m_yes.contains(box.text()) ? yesButton : noButton)->click();
              else
                  box.defaultButton()->click();
          })
    {
    }
    void SetYes(QStringList yes) { m_yes = std::move(yes); }
    QStringList Texts() const { return m_boxes.Texts(); }

private:
    QStringList m_yes;
    MessageBoxAnswerer m_boxes;
};

TEST_F(TillTest, ABarCodeOrProductNumberAddsALinePricedAsTheShopSellsAtTheTill)
{
    // The chain's bar codes are the product numbers; one product gets a scanner's code of its own.
    const QString listed = Products("MS1001").value(0);
    const QString unlisted = Products("TX0001").value(0);
    ASSERT_FALSE(listed.isEmpty());
    ASSERT_FALSE(unlisted.isEmpty());
    ChangeCached("TbsProducts", "productID", listed, "barcode", "6901234500017");
    Answers answers;
    Open();
    // The chain's winter list sells the one style at 70 percent; the shop's list of the other has run out.
    ASSERT_TRUE(LocateSalePrice(*m_cache, m_cache->OrgID(), StyleID("MS1001")));
    ASSERT_FALSE(LocateSalePrice(*m_cache, m_cache->OrgID(), StyleID("TX0001")));

    Scan("6901234500017");
    Scan(ProductNo(unlisted));
    Scan("NO-SUCH-CODE");
    EXPECT_EQ(BarCode().text(), "NO-SUCH-CODE");
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('\n').toStdString();
    ASSERT_EQ(LineCount(), 2);

    // The sweater's tag of 659.00 at 70 percent is 461.30, charged as listed; the T-shirt's tag is 99.00.
    const TqxGrid& grid = Lines();
    ASSERT_EQ(Tag("MS1001"), "659.00");
    ASSERT_EQ(Tag("TX0001"), "99.00");
    const QStringList first = {ProductName(listed), "659.00", "70", "461.30", "461.30", "1", "461.30", "", listed};
    const QStringList second = {ProductName(unlisted), "99.00", "100", "99.00", "99.00", "1", "99.00", "", unlisted};
    for (int col = kName; col <= kProduct; ++col) {
        EXPECT_EQ(grid.Cells(col, 1), first[col - 1]) << col;
        EXPECT_EQ(grid.Cells(col, 2), second[col - 1]) << col;
    }
    EXPECT_EQ(Total(kQty), "2");
    EXPECT_EQ(Total(kAmount), "560.30");
    EXPECT_EQ(grid.Row(), 2);
    Grab(*m_window, "till-lines");
}

TEST_F(TillTest, WithoutDefaultPricesTheLineWaitsForThePriceTheCashierTypes)
{
    testing::SetConfigurationSwitch(*m_cache, "defaultPrice", false);
    Answers answers;
    Dialogs dialogs;
    Open();
    const QString product = Products("MS1001").value(0);
    Scan(ProductNo(product));
    ASSERT_EQ(LineCount(), 1);
    for (const int col : {kBrand, kDiscount, kUnit})
        EXPECT_EQ(Lines().Cells(col, 1), "") << col;
    EXPECT_EQ(Lines().Cells(kAmount, 1), "0.00");

    // A line without a discount offers none to change: 100 percent.
    QString start = "none";
    dialogs.Then("frmNumeric", [&start](QWidget& dialog) {
        start = dialog.findChild<QLineEdit*>("Edit1")->text();
        dialog.close();
    });
    Click("spbDiscount");
    EXPECT_EQ(start, "100");
    dialogs.Then("frmNumeric", TypeNumber("88.5", &start));
    Click("spbPrice");
    EXPECT_EQ(start, "");
    EXPECT_EQ(Lines().Cells(kUnit, 1), "88.50");
    EXPECT_EQ(Lines().Cells(kAmount, 1), "88.50");
    EXPECT_EQ(Total(kAmount), "88.50");
    EXPECT_TRUE(dialogs.Done());
}

TEST_F(TillTest, LineCommandsActOnTheCurrentLineAndOnNothingWithoutOne)
{
    Answers answers;
    Dialogs dialogs;
    Open();
    const QStringList products = Products("TX0001");
    ASSERT_GE(products.size(), 3);
    for (int line = 0; line < 3; ++line)
        Scan(ProductNo(products[line]));
    ASSERT_EQ(Lines().Row(), 3);
    const Money tag = *Money::Parse(Tag("TX0001"));

    // Up to the second line: three of it, then given away by its command code.
    Key(Qt::Key_Up);
    ASSERT_EQ(Lines().Row(), 2);
    QString start;
    dialogs.Then("frmNumeric", TypeNumber("3", &start));
    Click("spbQty");
    EXPECT_EQ(start, "1");
    EXPECT_EQ(Lines().Cells(kQty, 2), "3");
    EXPECT_EQ(Lines().Cells(kAmount, 2), (tag * Money(3)).Fixed(2));
    Scan("10/");
    EXPECT_EQ(Lines().Cells(kUnit, 2), "0.00");
    EXPECT_EQ(Lines().Cells(kRemark, 2), "赠品");
    EXPECT_EQ(Lines().Cells(kAmount, 2), "0.00");

    // The first line at half its brand price: the actual price follows the receivable one.
    Key(Qt::Key_Up);
    dialogs.Then("frmNumeric", TypeNumber("50", &start));
    Click("spbDiscount");
    EXPECT_EQ(start, "100");
    EXPECT_EQ(Lines().Cells(kDiscount, 1), "50");
    EXPECT_EQ(Lines().Cells(kAct, 1), tag.Scaled(1, 2, 2).Fixed(2));
    EXPECT_EQ(Lines().Cells(kUnit, 1), tag.Scaled(1, 2, 2).Fixed(2));
    // A discount below 0 would pay the customer: refused, the line as it was.
    dialogs.Then("frmNumeric", TypeNumber("-10"));
    Click("spbDiscount");
    EXPECT_EQ(answers.Texts().value(0), "折扣不能小于零");
    EXPECT_EQ(Lines().Cells(kDiscount, 1), "50");

    // Deleted: the others move up.
    Click("spbDelete");
    ASSERT_EQ(LineCount(), 2);
    EXPECT_EQ(Lines().Cells(kProduct, 1), products[1]);
    EXPECT_EQ(Lines().Cells(kProduct, 2), products[2]);
    EXPECT_EQ(Total(kAmount).remove(','), tag.Fixed(2));

    // On the empty row below the lines, no command has a line to act on.
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    ASSERT_EQ(Lines().Row(), 3);
    for (const char* button : {"spbZeroPrice", "spbPrice", "spbQty", "spbDiscount", "spbDelete"})
        Click(button);
    EXPECT_EQ(LineCount(), 2);
    EXPECT_EQ(Lines().Cells(kUnit, 2), tag.Fixed(2));
    EXPECT_TRUE(dialogs.Done());
    EXPECT_EQ(dialogs.Seen().size(), 3);
}

TEST_F(TillTest, TheLineDiscountStartsAtTheNearestWholePercentWhichItTakesAsItStands)
{
    // The chain's winter list entered at 75.5 percent.
    const QString style = StyleID("MS1001");
    DataSet& prices = *m_cache->DataSets("TslSalePrice");
    {
        const ScopedFilter all(prices, {});
        for (prices.First(); !prices.Eof(); prices.Next()) {
            if (prices.Get("styleID").Text().trimmed() != style)
                continue;
            prices.Edit();
            prices.Set("retailDiscount", *Money::Parse(u"75.5"));
            prices.Post();
        }
        prices.MergeChangeLog();
    }
    Answers answers;
    Dialogs dialogs;
    Open();
    Scan(ProductNo(Products("MS1001").value(0)));
    ASSERT_EQ(Lines().Cells(kDiscount, 1), "75.5");
    EXPECT_EQ(Lines().Cells(kAct, 1), "497.55") << "659.00 at 75.5 percent";

    QString start;
    dialogs.Then("frmNumeric", [&start](QWidget& dialog) {
        auto* box = dialog.findChild<QLineEdit*>("Edit1");
        start = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    Click("spbDiscount");
    EXPECT_EQ(start, "76");
    EXPECT_EQ(Lines().Cells(kDiscount, 1), "76");
    EXPECT_EQ(Lines().Cells(kUnit, 1), "500.84") << "659.00 at 76 percent";
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('\n').toStdString();
    EXPECT_TRUE(dialogs.Done());
}

TEST_F(TillTest, TwoDiscountsOfTheWholeSaleCompoundToTheCent)
{
    Answers answers;
    Dialogs dialogs;
    Open();
    const QStringList products = Products("TX0001");
    Scan(ProductNo(products[0]));
    Scan(ProductNo(products[1]));
    dialogs.Then("frmNumeric", TypeNumber("99.99"));
    Click("spbPrice");
    Key(Qt::Key_Up);
    dialogs.Then("frmNumeric", TypeNumber("10.05"));
    Click("spbPrice");

    QString start;
    dialogs.Then("frmNumeric", TypeNumber("90", &start));
    Click("spbDiscountAll");
    EXPECT_EQ(start, "0");
    dialogs.Then("frmNumeric", TypeNumber("90"));
    Scan("14/");
    // 10.05 -> 9.045 -> 9.05 -> 8.145 -> 8.15; 99.99 -> 89.991 -> 89.99 -> 80.991 -> 80.99.
    EXPECT_EQ(Lines().Cells(kUnit, 1), "8.15");
    EXPECT_EQ(Lines().Cells(kUnit, 2), "80.99");
    EXPECT_EQ(Total(kAmount), "89.14");
    EXPECT_TRUE(dialogs.Done());
}

TEST_F(TillTest, AVipCustomerDiscountsTheLinesPresentAndOneWithoutADiscountPaysFullPrice)
{
    Answers answers({"确定要取消本次销售？"});
    Open();
    const QString product = Products("TX0001").value(0);
    const QString tag = Tag("TX0001");

    // Picked before any line: the lines entered afterwards keep their prices.
    Scan("3/");
    ASSERT_NO_FATAL_FAILURE(Pick("陈子豪"));
    EXPECT_EQ(Panel(2, 1), "陈子豪");
    Scan(ProductNo(product));
    EXPECT_EQ(Lines().Cells(kUnit, 1), tag);

    // Picked with a line on screen: the silver card's 90 percent.
    ClickPanel(2, 1);
    ASSERT_NO_FATAL_FAILURE(Pick("陈子豪"));
    EXPECT_EQ(Lines().Cells(kUnit, 1), Money::Parse(tag)->Scaled(90, 100, 2).Fixed(2));

    // A customer whose discount was never set pays the prices as they are, rather than nothing.
    Scan("2/");
    const QString diamond = Field("TbsVipCustomers", "name", "吴淑芬", "vipID");
    ChangeCached("TbsVipCustomers", "vipID", diamond, "discount", Value());
    Scan(ProductNo(product));
    Scan("3/");
    ASSERT_NO_FATAL_FAILURE(Pick("吴淑芬"));
    EXPECT_EQ(Panel(2, 1), "吴淑芬");
    EXPECT_EQ(Lines().Cells(kUnit, 1), tag);
    EXPECT_EQ(Total(kAmount), tag);
    EXPECT_EQ(answers.Texts(), QStringList({"确定要取消本次销售？"}));
}

TEST_F(TillTest, CommandCodesRunTheirCommandWithoutRegardToCaseAndUnknownOnesOnlyEmptyTheBox)
{
    Answers answers;
    Dialogs dialogs;
    QWidget& till = Open();
    // The cashier gives "删除货品" the code D in the shortcut dialog, which the command code 7 opens.
    dialogs.Then("frmShortCut", [](QWidget& dialog) {
        TqxGrid& grid = *dialog.findChild<TqxGrid*>("Grid");
        grid.FocusCellEdit(2, 9);
        ASSERT_EQ(QApplication::focusWidget(), grid.EditBox());
        grid.EditBox()->selectAll();
        QTest::keyClicks(grid.EditBox(), "D");
        QTest::keyClick(grid.EditBox(), Qt::Key_Escape);
    });
    Scan("7/");
    EXPECT_TRUE(dialogs.Done());
    EXPECT_EQ(IniFile(m_client + "Cache/ShortCut.ini").Read("ShortCut", "ShortCut"),
              "1,2,3,4,5,6,7,8,D,10,11,12,13,14,15,16,17,18");
    const QStringList products = Products("TX0001");
    Scan(ProductNo(products[0]));
    Scan(ProductNo(products[1]));

    for (const char* typed : {"15/", "16/", "17/ 1", "zz/abc", "9/"}) {
        Scan(typed);
        EXPECT_EQ(BarCode().text(), "") << typed;
        EXPECT_EQ(LineCount(), 2) << typed;
    }
    EXPECT_EQ(dialogs.Seen(), QStringList({"frmShortCut"}));
    Scan("d/");
    ASSERT_EQ(LineCount(), 1);
    EXPECT_EQ(Lines().Cells(kProduct, 1), products[0]);

    // Checkout opens on the amount due; cancelled, the sale stays.
    QString due;
    dialogs.Then("frmPay", [&due](QWidget& pay) {
        due = pay.findChild<QLineEdit*>("edtNeed")->text();
        pay.close();
    });
    Scan("1/");
    EXPECT_EQ(due, Tag("TX0001"));
    EXPECT_EQ(LineCount(), 1);

    // Cancelled at the question, and then given up.
    Scan("2/");
    EXPECT_EQ(LineCount(), 1);
    answers.SetYes({"确定要取消本次销售？"});
    Scan("2/");
    EXPECT_EQ(LineCount(), 0);
    EXPECT_EQ(answers.Texts(), QStringList({"确定要取消本次销售？", "确定要取消本次销售？"}));

    Scan("18/");
    EXPECT_FALSE(till.isVisible());
}

TEST_F(TillTest, TheRowsFillTheGridAndTwoEmptyOnesStayAboveItsTotals)
{
    Answers answers;
    Open();
    // As many rows as the grid's height holds: no blank band below them, and nothing to scroll.
    TqxGrid& grid = Lines();
    const int rows = grid.RowCount();
    EXPECT_GT(rows, 20) << "the till covers the screen";
    EXPECT_EQ(grid.LastDataRow(), grid.viewport()->height() / grid.DefaultRowHeight());
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), 0);

    const QString product = ProductNo(Products("TX0001").value(0));
    for (int line = 0; line < rows - 4; ++line)
        Scan(product);
    EXPECT_EQ(grid.RowCount(), rows);
    Scan(product);
    EXPECT_EQ(LineCount(), rows - 3);
    EXPECT_EQ(grid.RowCount(), rows + 1);
    EXPECT_EQ(grid.Row(), rows - 3);
    EXPECT_EQ(Total(kQty), QString::number(rows - 3));
    for (const int row : {rows - 2, rows - 1})
        EXPECT_EQ(grid.Cells(kName, row), "") << row;

    Click("spbDelete");
    EXPECT_EQ(LineCount(), rows - 4);
    EXPECT_EQ(grid.RowCount(), rows);
    EXPECT_EQ(Total(kQty), QString::number(rows - 4));
}

TEST_F(TillTest, AStyleNumberOpensItsMatrixWhoseQuantitiesBecomeLinesSizeFirstColourSecond)
{
    Answers answers;
    Open();
    const QString style = "TX0001";
    // Two of the style's colours under one name: the matrix tells them apart by key.
    const DataSet styleColors = Cached("TbsStyleColors").Where("styleID=" + QuotedStr(StyleID(style)));
    ASSERT_GE(styleColors.RecordCount(), 2);
    const QString firstColor = styleColors.At(0).Text("colorID").trimmed();
    const QString secondColor = styleColors.At(1).Text("colorID").trimmed();
    ChangeCached("TbsColors", "colorID", secondColor, "colorName",
                 Field("TbsColors", "colorID", firstColor, "colorName"));

    Scan(style);
    EXPECT_EQ(BarCode().text(), style);
    TqxQtyEdit* matrix = Open<TqxQtyEdit>();
    ASSERT_NE(matrix, nullptr);
    ASSERT_GE(matrix->Matrix().Sizes().size(), 2u);
    ASSERT_EQ(matrix->Matrix().Colors()[0].key.trimmed(), firstColor);
    ASSERT_EQ(matrix->Matrix().Colors()[1].key.trimmed(), secondColor);
    std::vector<QString> sizes;
    for (const QtyMatrix::Member& size : matrix->Matrix().Sizes())
        sizes.push_back(size.key);
    TqxGrid& cells = *matrix->MatrixGrid();
    const auto type = [&](int size, int color, const QString& qty) {
        cells.FocusCellEdit(matrix->SizeCol(size), matrix->ColorRow(color));
        ASSERT_EQ(QApplication::focusWidget(), cells.EditBox());
        // The next cell, or Enter, takes what was typed.
        QTest::keyClicks(cells.EditBox(), qty);
    };
    type(1, 0, "1");
    type(0, 1, "2");
    type(0, 0, "3");
    Grab(*m_window, "till-matrix");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();

    const auto product = [&](int size, int color) {
        const DataSet products = Cached("TbsProducts");
        const std::optional<Row> found = products.Find({{"styleID", StyleID(style)},
                                                        {"sizeID", sizes[static_cast<std::size_t>(size)]},
                                                        {"colorID", color == 0 ? firstColor : secondColor}},
                                                       loCaseInsensitive);
        return found ? found->Text("productID").trimmed() : QString();
    };
    const struct {
        QString product;
        QString qty;
    } expected[] = {{product(0, 0), "3"}, {product(0, 1), "2"}, {product(1, 0), "1"}};
    ASSERT_EQ(LineCount(), 3);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(Lines().Cells(kProduct, row), expected[row - 1].product) << row;
        EXPECT_EQ(Lines().Cells(kQty, row), expected[row - 1].qty) << row;
    }
    EXPECT_EQ(BarCode().text(), "");
    EXPECT_EQ(QApplication::focusWidget(), &BarCode());

    // "添加货品" offers the styles; the one picked opens its matrix.
    Click("spbProduct");
    ASSERT_NO_FATAL_FAILURE(Pick(style));
    EXPECT_NE(Open<TqxQtyEdit>(), nullptr);
}

TEST_F(TillTest, CheckoutKeepsTheSaleWithItsPanelsAndTheServerStoresIt)
{
    // The shop has been given another shop's warehouse to sell from as well.
    const QString shelf = Field("TstWarehouses", "warehouseName", "广州北京路店仓", "warehouseID");
    ASSERT_FALSE(shelf.isEmpty());
    DataSet& given = *m_cache->DataSets("TstWarehouseOrgs");
    given.AppendRecord(
        {{"orgID", Field("TbsOrganizations", "orgName", "广州天河店", "orgID")}, {"wareHouseID", shelf}});
    given.MergeChangeLog();
    Answers answers;
    Dialogs dialogs;
    QWidget& till = Open();
    ASSERT_EQ(m_cache->WareHouseName(), "广州天河店仓");
    const QStringList products = Products("TX0001");
    const QString tag = Tag("TX0001");
    Scan(ProductNo(products[0]));
    Scan(ProductNo(products[1]));

    // Another salesperson, and a remark with the file's separator.
    ClickPanel(2, 0);
    ASSERT_NO_FATAL_FAILURE(Pick("梁嘉欣"));
    ClickPanel(2, 2);
    QLineEdit& remark = Child<QLineEdit>("Edit1");
    ASSERT_TRUE(remark.isVisible());
    TypeKeys(remark, "A,B");
    QTest::keyClick(&remark, Qt::Key_Return);
    EXPECT_FALSE(remark.isVisible());
    EXPECT_EQ(Panel(2, 2), "A,B");
    // The goods go out of the warehouse that the cashier picks.
    Scan("4/");
    ASSERT_NO_FATAL_FAILURE(Pick("广州北京路店仓"));
    EXPECT_EQ(Panel(1, 1), "广州北京路店仓");
    const QString number = Number();
    const QString time = Panel(0, 1);
    EXPECT_TRUE(number.startsWith("RS-" + m_cache->ClientNo() + "-" + QDate::currentDate().toString("yyyyMMdd") + "-"))
        << number.toStdString();

    QString due;
    dialogs.Then("frmPay", PayCash("1000", &due));
    Click("spbCheckOut");
    const Money total = *Money::Parse(tag) * Money(2);
    EXPECT_EQ(due, total.Fixed(2));
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('\n').toStdString();

    // The screen is ready for the next customer, under the next number.
    EXPECT_EQ(LineCount(), 0);
    EXPECT_GT(Number(), number);
    EXPECT_EQ(Panel(2, 0), m_cache->EmpName());
    EXPECT_EQ(Panel(1, 1), m_cache->WareHouseName());
    EXPECT_EQ(Panel(2, 2), "A,B");

    const std::vector<SqlArgument> sale = {{"N", number}};
    EXPECT_EQ(Stored("Select actTotal From TrtSale Where slNo=%N%", sale), "1000");
    EXPECT_EQ(Stored("Select amountCash From TrtSale Where slNo=%N%", sale), "1000");
    EXPECT_EQ(Stored("Select qtyTotal From TrtSale Where slNo=%N%", sale), "2");
    EXPECT_EQ(Stored("Select seller From TrtSale Where slNo=%N%", sale),
              Field("TbsEmployees", "empName", "梁嘉欣", "empID"));
    EXPECT_EQ(Stored("Select operator From TrtSale Where slNo=%N%", sale), m_cache->EmpID());
    EXPECT_EQ(Stored("Select warehouseID From TrtSale Where slNo=%N%", sale), shelf);
    EXPECT_TRUE(Stored("Select vipID From TrtSale Where slNo=%N%", sale).isEmpty());
    EXPECT_EQ(Stored("Select remark From TrtSale Where slNo=%N%", sale), "A，B");
    EXPECT_EQ(Stored("Select dateSelled From TrtSale Where slNo=%N%", sale), time);
    EXPECT_EQ(
        Stored("Select Count(*) From TrtSaleDetails Where slID in (Select slID From TrtSale Where slNo=%N%)", sale),
        "2");
    EXPECT_EQ(Money::Parse(Stored("Select Sum(unitPrice) From TrtSaleDetails Where slID in (Select slID From TrtSale "
                                  "Where slNo=%N%)",
                                  sale)),
              total);

    // Today's sales of the shop, this one among them.
    QStringList listed;
    QString caption;
    dialogs.Then("frmRetailDetails", [&](QWidget& viewer) {
        caption = viewer.windowTitle();
        const TqxGrid& sales = *viewer.findChild<TqxGrid*>("UpperGrid");
        for (int row = 1; row <= sales.LastDataRow(); ++row)
            listed << sales.Cells(2, row).trimmed();
        viewer.close();
    });
    Click("spbFind");
    EXPECT_EQ(caption, "[ " + DateText(QDate::currentDate()) + " ] - 销售单明细");
    EXPECT_TRUE(listed.contains(number)) << listed.join(' ').toStdString();

    // The next sale is dated the day that the cashier picks.
    ClickPanel(0, 1);
    TqxDateTimeEdit* calendar = Open<TqxDateTimeEdit>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->GetDateTime(), QDate::currentDate());
    ASSERT_TRUE(calendar->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Panel(0, 1), DateText(QDate::currentDate().addDays(-1)));
    EXPECT_EQ(QApplication::focusWidget(), &BarCode());
    EXPECT_TRUE(till.isVisible());
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('\n').toStdString();
}

TEST_F(TillTest, ASaleThatCannotBeKeptStaysOnScreenUnderItsNumber)
{
    Answers answers;
    Dialogs dialogs;
    Open();
    Scan(ProductNo(Products("TX0001").value(0)));
    const QString number = Number();
    // The waiting folder cannot be made: a file stands where it should be.
    QDir().mkpath(m_client + "Cache");
    QFile blocker(m_client + "Cache/Update");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    dialogs.Then("frmPay", PayCash("500"));
    Scan("1/");
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts()[0].startsWith("本次销售没有保存")) << answers.Texts()[0].toStdString();
    EXPECT_EQ(LineCount(), 1);
    EXPECT_EQ(Number(), number);
    EXPECT_TRUE(Stored("Select Count(*) From TrtSale Where slNo=%N%", {{"N", number}}) == "0");
}

TEST_F(TillTest, ASaleCheckedOutAgainAfterItWasReportedUnsavedKeepsItsKeyAndArrivesOnce)
{
    // Offline, an installation that has given no number today begins at 0001, which the sales of the other tests'
    // installations, of the same client number, may hold already.
    const QString number = BillNumberPrefix("RS", m_cache->ClientNo(), QDate::currentDate()) + "-0001";
    const int before = Stored("Select Count(*) From TrtSale Where slNo=%N%", {{"N", number}}).toInt();
    ASSERT_NO_FATAL_FAILURE(RestartOffline());
    Answers answers;
    Dialogs dialogs;
    QWidget& till = Open();
    ASSERT_EQ(Number(), number);
    const QString product = Products("TX0001").value(0);
    Scan(ProductNo(product));
    EXPECT_EQ(till.property("saleKey").toString(), "");
    QDir().mkpath(m_client + "Cache");
    QFile blocker(m_client + "Cache/Update");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    dialogs.Then("frmPay", PayCash("100"));
    Scan("1/");
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts()[0].startsWith("本次销售没有保存")) << answers.Texts()[0].toStdString();
    const QString key = till.property("saleKey").toString();
    ASSERT_FALSE(QUuid::fromString(key).isNull()) << key.toStdString();

    // The sale had reached the disk all the same, as when only the flush of the folder fails after the file is in
    // place; the cashier checks it out again.
    ASSERT_TRUE(QFile::remove(m_client + "Cache/Update"));
    const retail::RetailSale reached{
        .slID = key,
        .slNo = number,
        .dateSelled = Panel(0, 1),
        .orgID = m_cache->OrgID(),
        .warehouseID = m_cache->WareHouseID(),
        .operatorID = m_cache->EmpID(),
        .seller = m_cache->EmpID(),
        .qtyTotal = 1,
        .actTotal = Money(100),
        .amountCash = Money(100),
        .lines = {
            {.productID = product, .brandPrice = Money(99), .actPrice = Money(99), .unitPrice = Money(99), .qty = 1}}};
    retail::SaveSale(*m_cache, reached);
    dialogs.Then("frmPay", PayCash("100"));
    Scan("1/");
    EXPECT_EQ(answers.Texts().size(), 1) << answers.Texts().join('\n').toStdString();
    EXPECT_EQ(LineCount(), 0);
    EXPECT_EQ(till.property("saleKey").toString(), "") << "the next sale gets a key of its own";
    const QString dayFile = m_client + "Cache/Update/" + retail::PendingSalesFileName(QDate::currentDate());
    const std::vector<retail::PendingBlock> blocks = retail::ReadPendingSales(ReadFile(dayFile));
    ASSERT_EQ(blocks.size(), 1u);
    ASSERT_TRUE(blocks[0].sale) << blocks[0].damage.toStdString();
    EXPECT_EQ(blocks[0].sale->slID, key);

    // Started again while the server answers, the till sends it as it opens, once.
    m_window.reset();
    m_main.reset();
    Chain().Serve();
    m_stopped = false;
    ASSERT_NO_FATAL_FAILURE(Connect(ChainDatabase::Sqlite, true));
    Open();
    EXPECT_EQ(Stored("Select Count(*) From TrtSale Where slNo=%N%", {{"N", number}}).toInt(), before + 1);
    EXPECT_EQ(Stored("Select Count(*) From TrtSale Where slID=%K%", {{"K", key}}), "1");
    EXPECT_FALSE(QFile::exists(dayFile));
    EXPECT_TRUE(dialogs.Done());
}

TEST_F(TillTest, WithoutANumberTheScreenKeepsNothingOfTheLastSaleAndRefusesToCheckOutOrHold)
{
    Answers answers({"确定要取消本次销售？"});
    Dialogs dialogs;
    // The installation's memory of the numbers it gave cannot be written: a folder stands in its place.
    const QString numbers = m_client + "Cache/BillNo.ini";
    const auto block = [&numbers] {
        QFile::remove(numbers);
        return QDir().mkpath(numbers);
    };
    ASSERT_TRUE(block());
    Open();
    EXPECT_EQ(Number(), "");
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts()[0].startsWith("不能取得新的销售单号")) << answers.Texts()[0].toStdString();
    const QString product = ProductNo(Products("TX0001").value(0));
    Scan(product);
    Scan("1/");
    Click("spbHook");
    EXPECT_EQ(answers.Texts().mid(1), QStringList({"本次销售没有销售单号，不能结帐：请取消本次销售，重新取号",
                                                   "本次销售没有销售单号，不能挂单：请取消本次销售，重新取号"}));
    EXPECT_EQ(LineCount(), 1);
    EXPECT_TRUE(dialogs.Seen().isEmpty()) << dialogs.Seen().join(' ').toStdString();

    // Once the file can be written again, the sale given up gives way to one with a number.
    ASSERT_TRUE(QDir(numbers).removeRecursively());
    Scan("2/");
    const QString number = Number();
    EXPECT_FALSE(number.isEmpty());
    EXPECT_EQ(LineCount(), 0);

    // A VIP customer's sale is paid, and then no number can be had for the next customer.
    Scan("3/");
    ASSERT_NO_FATAL_FAILURE(Pick("陈子豪"));
    Scan(product);
    dialogs.Then("frmPay", [&](QWidget& pay) {
        ASSERT_TRUE(block());
        PayCash("100")(pay);
    });
    Scan("1/");
    ASSERT_EQ(answers.Texts().size(), 5) << answers.Texts().join('\n').toStdString();
    EXPECT_TRUE(answers.Texts()[4].startsWith("不能取得新的销售单号")) << answers.Texts()[4].toStdString();
    EXPECT_EQ(LineCount(), 0);
    EXPECT_EQ(Number(), "");
    EXPECT_EQ(Panel(2, 1), "");
    Grab(*m_window, "till-no-number");
    EXPECT_EQ(Stored("Select Count(*) From TrtSale Where slNo=%N%", {{"N", number}}), "1");
    EXPECT_EQ(Stored("Select vipID From TrtSale Where slNo=%N%", {{"N", number}}),
              Field("TbsVipCustomers", "name", "陈子豪", "vipID"));

    // Nor can the next customer's sale go under the last one's number.
    Scan(product);
    Scan("1/");
    EXPECT_EQ(answers.Texts().last(), "本次销售没有销售单号，不能结帐：请取消本次销售，重新取号");
    EXPECT_EQ(LineCount(), 1);
    ASSERT_TRUE(QDir(numbers).removeRecursively());
    Scan("2/");
    EXPECT_GT(Number(), number);
    EXPECT_TRUE(dialogs.Done());
}

TEST_F(TillTest, HeldSalesAreRecalledOneByOneWhileTheServerIsAway)
{
    const QString clientNo = m_cache->ClientNo();
    ASSERT_NO_FATAL_FAILURE(RestartOffline());
    Answers answers;
    Dialogs dialogs;
    Open();
    ASSERT_FALSE(m_cache->IsOnline());
    // The terminal and the numbers are the installation's, also while the server is away.
    EXPECT_EQ(Panel(0, 2), clientNo);
    EXPECT_TRUE(Number().startsWith("RS-" + clientNo + "-" + QDate::currentDate().toString("yyyyMMdd") + "-"))
        << Number().toStdString();
    const QStringList products = Products("TX0001");
    const QString tag = Tag("TX0001");

    // Two customers step aside, one with one line and one with two.
    Scan(ProductNo(products[0]));
    const QString first = Number();
    Click("spbHook");
    EXPECT_EQ(LineCount(), 0);
    Scan(ProductNo(products[1]));
    Scan(ProductNo(products[2]));
    Scan("3/");
    ASSERT_NO_FATAL_FAILURE(Pick("陈子豪"));
    const QString second = Number();
    Click("spbHook");
    EXPECT_EQ(Panel(2, 1), "");
    const QString third = Number();
    EXPECT_NE(second, first);
    EXPECT_NE(third, second);

    // A third pays meanwhile; the sale waits in the day's file.
    Scan(ProductNo(products[0]));
    dialogs.Then("frmPay", PayCash("1000"));
    Scan("1/");
    EXPECT_EQ(LineCount(), 0);
    const QString fourth = Number();
    EXPECT_NE(fourth, third);
    EXPECT_FALSE(QDir(m_client + "Cache/Update").entryList({"RS*.txt"}, QDir::Files).isEmpty());

    // A recall over a sale on screen that the cashier keeps checks that sale out instead.
    Scan(ProductNo(products[0]));
    const QString kept = Number();
    dialogs.Then("frmPay", PayCash("100"));
    Click("spbGet");
    EXPECT_EQ(answers.Texts().last(), "是否取消本次销售？");
    EXPECT_EQ(dialogs.Seen().last(), "frmPay");
    EXPECT_EQ(LineCount(), 0);
    EXPECT_NE(Number(), kept);
    const std::vector<retail::PendingBlock> waiting = retail::ReadPendingSales(
        ReadFile(m_client + "Cache/Update/" + retail::PendingSalesFileName(QDate::currentDate())));
    ASSERT_FALSE(waiting.empty());
    ASSERT_TRUE(waiting.back().sale);
    EXPECT_EQ(waiting.back().sale->slNo, kept);
    EXPECT_EQ(waiting.back().sale->actTotal, Money(100));

    // The second is recalled over a sale on screen that the cashier gives up: its own lines, number and totals.
    Scan(ProductNo(products[0]));
    answers.SetYes({"是否取消本次销售？"});
    int held = 0;
    dialogs.Then("frmRetailDetails", [&](QWidget& viewer) {
        TqxGrid& sales = *viewer.findChild<TqxGrid*>("UpperGrid");
        while (held < sales.LastDataRow() && !sales.Cells(1, held + 1).isEmpty())
            ++held;
        sales.SetRow(2);
        Grab(viewer, "till-recall");
        QTest::mouseClick(viewer.findChild<QPushButton*>("spbOK"), Qt::LeftButton);
    });
    Click("spbGet");
    EXPECT_EQ(held, 2);
    EXPECT_EQ(Number(), second);
    ASSERT_EQ(LineCount(), 2);
    EXPECT_EQ(Lines().Cells(kProduct, 1), products[1]);
    EXPECT_EQ(Lines().Cells(kProduct, 2), products[2]);
    // The customer comes back with it, and the discount was given once.
    EXPECT_EQ(Panel(2, 1), "陈子豪");
    EXPECT_EQ(Total(kAmount).remove(','), (Money::Parse(tag)->Scaled(90, 100, 2) * Money(2)).Fixed(2));

    // The first, taken without a click on it.
    dialogs.Then("frmRetailDetails",
                 [](QWidget& viewer) { QTest::mouseClick(viewer.findChild<QPushButton*>("spbOK"), Qt::LeftButton); });
    Click("spbGet");
    EXPECT_EQ(Number(), first);
    ASSERT_EQ(LineCount(), 1);
    EXPECT_EQ(Lines().Cells(kProduct, 1), products[0]);

    Scan("2/");
    answers.SetYes({"确定要取消本次销售？"});
    Scan("2/");
    Click("spbGet");
    EXPECT_EQ(answers.Texts().last(), "没有任何挂单记录");

    // Marks cannot be redeemed while the server is away, and the till says so.
    const QString vip = Field("TbsVipCustomers", "name", "李嘉怡", "vipID");
    ChangeCached("TbsVipCustomers", "vipID", vip, "actMark", 50);
    Scan("3/");
    ASSERT_NO_FATAL_FAILURE(Pick("李嘉怡"));
    Click("spbSubMark");
    EXPECT_EQ(answers.Texts().last(), "系统在离线状态，不能兑换积分");
    EXPECT_TRUE(dialogs.Done());
}

TEST_F(TillTest, MarksAreRedeemedUpToWhatTheCustomerHas)
{
    Answers answers;
    Dialogs dialogs;
    Open();
    // The customer earns marks with a sale; the server keeps them.
    Scan("3/");
    ASSERT_NO_FATAL_FAILURE(Pick("吴淑芬"));
    Scan(ProductNo(Products("TX0001").value(0)));
    dialogs.Then("frmPay", PayCash("1000"));
    Scan("1/");
    ASSERT_EQ(LineCount(), 0);
    const QString vip = Field("TbsVipCustomers", "name", "吴淑芬", "vipID");
    ASSERT_TRUE(m_cache->UpdateCache({}, "TbsVipCustomers", false));
    const QString marks = Field("TbsVipCustomers", "vipID", vip, "actMark");
    ASSERT_GT(marks.toInt(), 0) << "the sale earned no marks";
    const std::vector<SqlArgument> customer = {{"V", vip}};
    const int redeemedBefore = Stored("Select totalSubMark From TbsVipCustomers Where vipID=%V%", customer).toInt();

    Scan("3/");
    ASSERT_NO_FATAL_FAILURE(Pick("吴淑芬"));
    QString start;
    dialogs.Then("frmNumeric", TypeNumber(QString::number(marks.toInt() + 1), &start));
    dialogs.Then("frmNumeric", TypeNumber("0"));
    dialogs.Then("frmNumeric", TypeNumber(marks));
    Click("spbSubMark");
    Click("spbSubMark");
    Click("spbSubMark");
    EXPECT_EQ(start, marks);
    EXPECT_EQ(answers.Texts(), QStringList({"不能超过该用户可兑换积分", "兑换积分至少为1"}));
    EXPECT_EQ(Stored("Select totalSubMark From TbsVipCustomers Where vipID=%V%", customer).toInt(),
              redeemedBefore + marks.toInt());
    EXPECT_EQ(Stored("Select actMark From TbsVipCustomers Where vipID=%V%", customer), "0");
    EXPECT_EQ(Stored("Select Convert(char(8),lastSubMark,112) From TbsVipCustomers Where vipID=%V%", customer),
              QDate::currentDate().toString("yyyyMMdd"));
    // The cached customer shows it at once.
    EXPECT_EQ(Field("TbsVipCustomers", "vipID", vip, "actMark"), "0");
    Click("spbSubMark");
    EXPECT_EQ(answers.Texts().last(), "该用户可兑换积分为零");
    EXPECT_TRUE(dialogs.Done());
}

TEST_F(TillTest, MarksThatAnotherTillSpentFirstAreRefusedAndTheTillShowsWhatIsLeft)
{
    Answers answers;
    Dialogs dialogs;
    Open();
    // The customer earns marks with a sale.
    Scan("3/");
    ASSERT_NO_FATAL_FAILURE(Pick("李嘉怡"));
    Scan(ProductNo(Products("TX0001").value(0)));
    dialogs.Then("frmPay", PayCash("100"));
    Scan("1/");
    ASSERT_EQ(LineCount(), 0);
    ASSERT_TRUE(m_cache->UpdateCache({}, "TbsVipCustomers", false));
    const QString vip = Field("TbsVipCustomers", "name", "李嘉怡", "vipID");
    const QString marks = Field("TbsVipCustomers", "vipID", vip, "actMark");
    ASSERT_GT(marks.toInt(), 0) << "the sale earned no marks";
    const std::vector<SqlArgument> customer = {{"V", vip}};
    const int redeemedBefore = Stored("Select totalSubMark From TbsVipCustomers Where vipID=%V%", customer).toInt();

    // At the shop's other till the customer spends them all first.
    testing::ChainInstallation other;
    ASSERT_NO_FATAL_FAILURE(other.Connect(Chain()));
    other.Cache().SetUserName("huangli");
    ASSERT_TRUE(other.Cache().ExeSql(
        ComposeSql("Update TbsVipCustomers Set totalSubMark=totalSubMark+%Marks%,actMark=actMark-%Marks%,"
                   "lastSubMark=getDate() Where vipID=%VipID%",
                   {{"Marks", SqlText::Number(marks)}, {"VipID", vip}})))
        << other.Cache().LastError().toStdString();

    // Here the cached customer still has them: the server refuses, and the till shows what is left.
    Scan("3/");
    ASSERT_NO_FATAL_FAILURE(Pick("李嘉怡"));
    dialogs.Then("frmNumeric", TypeNumber(marks));
    Click("spbSubMark");
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_TRUE(answers.Texts()[0].startsWith("积分兑换失败")) << answers.Texts()[0].toStdString();
    EXPECT_EQ(Stored("Select totalSubMark From TbsVipCustomers Where vipID=%V%", customer).toInt(),
              redeemedBefore + marks.toInt());
    EXPECT_EQ(Stored("Select actMark From TbsVipCustomers Where vipID=%V%", customer), "0");
    EXPECT_EQ(Field("TbsVipCustomers", "vipID", vip, "actMark"), "0");
    Click("spbSubMark");
    EXPECT_EQ(answers.Texts().last(), "该用户可兑换积分为零");
    EXPECT_TRUE(dialogs.Done());
}

TEST_F(TillTest, ClosingWithASaleOnScreenOrSalesHeldAsksFirst)
{
    Answers answers;
    Dialogs dialogs;
    QWidget& till = Open();
    const QString product = ProductNo(Products("TX0001").value(0));
    Scan(product);
    Click("spbHook");
    Scan(product);

    // Not given up: checkout comes instead, and the till stays.
    dialogs.Then("frmPay", Cancel);
    Key(Qt::Key_Escape);
    EXPECT_TRUE(till.isVisible());
    EXPECT_EQ(LineCount(), 1);
    EXPECT_EQ(answers.Texts(), QStringList({"是否取消本次销售？"}));

    // The sale given up, the held one not: the recall comes instead.
    answers.SetYes({"是否取消本次销售？"});
    dialogs.Then("frmRetailDetails", Cancel);
    Click("SpeedButton2");
    EXPECT_TRUE(till.isVisible());
    EXPECT_EQ(answers.Texts().last(), "是否要取消所有的挂单记录？");

    answers.SetYes({"是否取消本次销售？", "是否要取消所有的挂单记录？"});
    Click("SpeedButton2");
    EXPECT_FALSE(till.isVisible());
    EXPECT_TRUE(dialogs.Done());
}

TEST_F(TillTest, TheCalculatorIsTheDesktopsOrTheTillSaysThereIsNone)
{
    Answers answers;
    Open();
    const QByteArray path = qgetenv("PATH");
    const auto restore = qScopeGuard([&path] { qputenv("PATH", path); });
    QTemporaryDir programs;
    const QString started = programs.filePath("started");
    {
        QFile calculator(programs.filePath("galculator"));
        ASSERT_TRUE(calculator.open(QIODevice::WriteOnly));
        calculator.write(QString("#!/bin/sh\n: > '%1'\n").arg(started).toUtf8());
        calculator.close();
        calculator.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", programs.path().toLocal8Bit());
    Scan("6/");
    for (int wait = 0; wait < 50 && !QFile::exists(started); ++wait)
        QTest::qWait(100);
    EXPECT_TRUE(QFile::exists(started));
    EXPECT_TRUE(answers.Texts().isEmpty());

    QFile::remove(programs.filePath("galculator"));
    Click("spbCalc");
    EXPECT_EQ(answers.Texts(), QStringList({"没有找到计算器"}));
}

/// Calls back on each event of the object, for as long as it lives.
class EventFilter : public QObject {
public:
    EventFilter(QObject& watched, std::function<void(QEvent&)> seen) : m_seen(std::move(seen))
    {
        watched.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_seen(*event);
        return false;
    }

private:
    std::function<void(QEvent&)> m_seen;
};

TEST(TillDialogsTest, AModalWindowThatNeverBecomesActiveIsClosedAndFailsTheTest)
{
    QDialog stubborn;
    stubborn.setObjectName("frmStubborn");
    ::testing::TestPartResultArray failures;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        Dialogs dialogs(std::chrono::milliseconds(300));
        dialogs.Then("frmStubborn", [](QWidget&) { ADD_FAILURE() << "answered while another window was active"; });
        // Something takes the activation from it whenever it gets it.
        const EventFilter thief(stubborn, [](QEvent& event) {
            if (event.type() == QEvent::WindowActivate)
                QApplication::setActiveWindow(nullptr);
        });
        // Should the dialog stay, the test still ends.
        QTimer::singleShot(10'000, &stubborn, [&] { stubborn.done(QDialog::Accepted); });
        stubborn.exec();
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("frmStubborn"), std::string::npos)
        << failures.GetTestPartResult(0).message();
    EXPECT_EQ(stubborn.result(), QDialog::Rejected);
}

} // namespace
} // namespace pellora
