// The alert settings and the alert list through the windows of the alert package, as the program loads it, against the
// real server with the sample chain: what a user's settings load and store, the texts refused before anything is sent,
// the columns and totals of each kind, and the bills that a row opens.
#include "controls/grid/grid.h"
#include "runtime/forms/editor.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/shell/bill/bill_chain.h"
#include "tests/support/chain_fixture.h"

#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLibrary>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <vector>

namespace pellora {
namespace {

const QString kUser = QStringLiteral("huangli");
/// The kinds of the list, which number its buttons "SpeedButton1" to "SpeedButton8".
constexpr int kKinds = 8;
/// The tabs of the settings, in their order.
const QString kAllTabs = QStringLiteral(
    "采购到货逾期、销售交货逾期、应收帐款逾期、配送收货逾期、低于安全库存、负库存销售、货品断码、生日提醒");

/// The settings tables in the order of the dialog's tabs, with the kinds' suffixes.
const std::pair<const char*, const char*> kTables[] = {
    {"TalProcurement", "PR"},  {"TalSale", "SL"},         {"TalGathering", "G"},
    {"TalDistribution", "DS"}, {"TalLowInventory", "IA"}, {"TalNegativeInventory", "NA"},
    {"TalDiscreteSizes", "Z"}, {"TalBirthdays", "BD"},
};

bool HasChinese(const QString& text)
{
    static const QRegularExpression han(R"(\p{Han})");
    return text.contains(han);
}

class AlertWindows : public ::testing::TestWithParam<testing::ChainDatabase>, protected testing::ProgramWindows {
protected:
    static void SetUpTestSuite()
    {
        // The list opens purchase and sale bills, distribution deliveries and VIP customers of their own packages,
        // which the program loads with this one.
        for (const char* package :
             {"qxAlert30.bpl", "qxProcurement.bpl", "qxSale.bpl", "qxDistribution.bpl", "qxBasis.bpl"}) {
            // The packages stay loaded when their objects go at the program's end, as QLibrary leaves them.
            static std::vector<std::unique_ptr<QLibrary>> packages;
            QLibrary* library =
                packages.emplace_back(std::make_unique<QLibrary>(QFileInfo(MODULE_PACKAGE).dir().filePath(package)))
                    .get();
            ASSERT_TRUE(library->isLoaded() || library->load()) << library->errorString().toStdString();
        }
    }
    static void TearDownTestSuite() { s_chains.clear(); }

    /// The chain on the test's database, served from its first use until the suite ends.
    static testing::ServedChain& Chain()
    {
        std::unique_ptr<testing::ServedChain>& chain = s_chains[GetParam()];
        if (!chain)
            chain = std::make_unique<testing::ServedChain>(GetParam());
        return *chain;
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_NO_FATAL_FAILURE(testing::ConnectClient(Chain(), m_folder.path() + '/', m_cache, m_notices, true));
        m_cache->SetUserName(kUser);
        m_userID = m_cache->UserID();
        ASSERT_FALSE(m_userID.isEmpty());
        ASSERT_NO_FATAL_FAILURE(LogIn());
        ClearSettings();
    }
    /// The login as the login window records it on the connection: the server answers reports and takes settings
    /// only from a user who has logged in.
    void LogIn()
    {
        ASSERT_TRUE(m_cache->ExeSql(ComposeSql(
            "Insert Into TscLog (logID,aspID,userName,computerName) Values (newid(),%AspID%,%UserName%,'pc')",
            {{"AspID", m_cache->AspID()}, {"UserName", kUser}})))
            << m_cache->LastError().toStdString();
    }
    void TearDown() override
    {
        m_window.reset();
        m_main.reset();
    }

    /// A picture of the window, under the database's name too.
    void Grab(const QString& name) const
    {
        m_window->grab().save(QString(MODULE_SCREENS) + '/' + name + '-' +
                              (GetParam() == testing::ChainDatabase::Sqlite ? "sqlite" : "postgres") + ".png");
    }
    /// Types as the user does, the Chinese through the input method.
    static void TypeInto(QWidget& widget, const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(&widget, c.toLatin1());
            } else {
                QInputMethodEvent composed;
                composed.setCommitString(QString(c));
                QApplication::sendEvent(&widget, &composed);
            }
        }
    }

    void ClearSettings()
    {
        for (const auto& [table, suffix] : kTables)
            ASSERT_TRUE(m_cache->ExeSql(
                ComposeSql("Delete From %T% Where UserID=%U%", {{"T", SqlText::Name(table)}, {"U", m_userID}})))
                << m_cache->LastError().toStdString();
    }
    /// The user's row of a settings table; none when it has none.
    std::optional<Row> Stored(const char* table)
    {
        m_stored = DataSet();
        EXPECT_TRUE(m_cache->GetData(
            m_stored, ComposeSql("Select * From %T% Where UserID=%U%", {{"T", SqlText::Name(table)}, {"U", m_userID}})))
            << m_cache->LastError().toStdString();
        EXPECT_LE(m_stored.RecordCount(), 1) << table;
        if (m_stored.IsEmpty())
            return std::nullopt;
        return m_stored.At(0);
    }
    int StoredRows()
    {
        int rows = 0;
        for (const auto& [table, suffix] : kTables)
            rows += Stored(table) ? 1 : 0;
        return rows;
    }

    TfrmBasic& OpenSettings() { return OpenWindow("H01", kUser); }
    TfrmBasic& OpenList() { return OpenWindow("H02", kUser); }

    /// The list's grid: a kind's grid stands in place of the last.
    TqxGrid& ListGrid() const { return Child<TqxGrid>("Grid"); }
    /// The kind whose button is down, 0 for none.
    int ShownKind() const
    {
        for (int kind = 1; kind <= kKinds; ++kind)
            if (Child<QToolButton>(QString("SpeedButton%1").arg(kind)).isChecked())
                return kind;
        return 0;
    }
    QString KindCaption(int kind) const { return Child<QToolButton>(QString("SpeedButton%1").arg(kind)).text(); }
    /// The call with which the list asks the server for a kind's rows.
    QString CallText(int kind) const
    {
        QString call;
        EXPECT_TRUE(
            QMetaObject::invokeMethod(m_window.get(), "CallText", Q_RETURN_ARG(QString, call), Q_ARG(int, kind)));
        return call;
    }
    /// Rows in the list's grid as though the server had given them for the kind shown.
    void ShowRows(Table rows)
    {
        m_rows.Open(std::move(rows));
        TqxGrid& grid = ListGrid();
        grid.SetDataSet(&m_rows);
        grid.RefreshData();
        grid.RefreshSum();
    }

    QRadioButton& RadioButton(const QString& name) const { return Child<QRadioButton>(name); }
    /// The button above the pages that shows a kind's page.
    QPushButton& PageButton(int index) const { return Child<QPushButton>(QString("btnPage") + kTables[index].second); }
    /// Shows a tab of the dialog as the user does, by clicking it.
    void ShowTab(int index)
    {
        QTest::mouseClick(&PageButton(index), Qt::LeftButton);
        ASSERT_EQ(Child<QTabWidget>("PageControl1").currentIndex(), index);
    }
    void Click(const QString& name)
    {
        auto& widget = Child<QWidget>(name);
        ASSERT_TRUE(widget.isVisible()) << name.toStdString();
        QTest::mouseClick(&widget, Qt::LeftButton, {}, QPoint(8, widget.height() / 2));
    }
    QLineEdit& Box(const QString& name) const { return Child<QLineEdit>(name); }
    void TypeBox(const QString& name, const QString& text)
    {
        QLineEdit& box = Box(name);
        QTest::mouseClick(&box, Qt::LeftButton);
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_Delete);
        TypeInto(box, text);
    }
    void ClickOk() { QTest::mouseClick(&Child<QPushButton>("btbOk"), Qt::LeftButton); }

    /// The kind's columns as the grid has them: the field and width of each, a ledger amount once as "ledger", and
    /// what the column is besides.
    static QStringList Columns(const TqxGrid& grid)
    {
        QStringList columns;
        for (int col = 1; col < grid.ColCount(); ++col) {
            const TqxColumn& column = *grid.Columns(col);
            if (grid.MutiCurrencyStart(col) >= 0 && grid.MutiCurrencyStart(col) != col)
                continue;
            QString text = column.FieldName() + ' ';
            text += column.IsMutiCurrency() ? QString("ledger") : QString::number(grid.ColWidths(col));
            if (column.IsCurrency())
                text += " money";
            if (column.IsInteger())
                text += " whole";
            if (column.SumOn())
                text += " sum";
            columns << text;
        }
        return columns;
    }

    /// Rows of a kind's result as its procedure gives them: a text, a whole number or an amount in each field.
    static Table ResultRows(const QStringList& columns, const std::vector<std::vector<pellora::Value>>& rows)
    {
        QList<Field> fields;
        for (const QString& column : columns) {
            const QString name = column.section(' ', 0, 0);
            const FieldType type = column.contains("ledger") || column.contains("money") ? FieldType::Money
                                   : column.contains("whole")                            ? FieldType::Integer
                                                                                         : FieldType::Text;
            fields << Field{.name = name, .type = type};
        }
        Table table(fields);
        for (const std::vector<pellora::Value>& row : rows)
            table.AppendRow(row);
        return table;
    }

    /// Double-clicks the grid's first data row in the column, and returns what opened, modally: the program and the
    /// key of the record it stands on.
    enum class By { DoubleClick, Enter };
    QStringList OpenFirstRow(TqxGrid& grid, int col, By by = By::DoubleClick)
    {
        QStringList opened;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* shown = qobject_cast<TfrmBasic*>(QApplication::activeModalWidget());
            if (shown == nullptr || shown == m_window.get() || !shown->isVisible())
                return;
            auto* editor = qobject_cast<TfrmEditor*>(shown);
            const DataSet* rows = editor != nullptr ? editor->GetDataSet() : nullptr;
            opened << shown->ProgramName() + ' ' + (rows != nullptr ? rows->Get(editor->KeyField()).Text() : QString());
            shown->reject();
        });
        watch.start();
        // The model leaves out the row numbers' column: its columns are the grid's less one.
        const QPoint at = grid.visualRect(grid.model()->index(0, col - 1)).center();
        // A bill that was open before leaves the list to be activated again, as the desktop would.
        m_window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
        if (by == By::DoubleClick) {
            QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
        } else {
            QWidget* focused = QApplication::focusWidget();
            EXPECT_TRUE(focused == &grid || grid.isAncestorOf(focused));
            QTest::keyClick(focused != nullptr ? focused : &grid, Qt::Key_Return);
        }
        QTest::qWait(100);
        watch.stop();
        return opened;
    }

    inline static std::map<testing::ChainDatabase, std::unique_ptr<testing::ServedChain>> s_chains;
    QTemporaryDir m_folder;
    QStringList m_notices;
    QString m_userID;
    DataSet m_stored;
    /// The rows shown by ShowRows(), kept as long as the window.
    DataSet m_rows;
};

// The settings

TEST_P(AlertWindows, EveryTabOfTheSettingsIsSeenWholeWithinTheDialogAndShowsItsPage)
{
    TfrmBasic& dialog = OpenSettings();
    const QStringList captions = kAllTabs.split("、");
    auto& pages = Child<QTabWidget>("PageControl1");
    ASSERT_EQ(pages.count(), kKinds);
    for (int index = 0; index < kKinds; ++index) {
        SCOPED_TRACE(index);
        QPushButton& tab = PageButton(index);
        EXPECT_EQ(tab.text(), captions[index]);
        EXPECT_TRUE(tab.isVisible());
        EXPECT_GE(tab.width(), tab.sizeHint().width()) << "the caption is cut";
        EXPECT_TRUE(dialog.rect().contains(QRect(tab.mapTo(&dialog, QPoint()), tab.size())));
        ShowTab(index);
        for (int other = 0; other < kKinds; ++other)
            EXPECT_EQ(PageButton(other).isChecked(), other == index);
    }
    Grab("alert-settings-tabs");

    // From the keyboard the pages turn as the page control turns them, and the tabs follow.
    ShowTab(2);
    RadioButton("radStopG").setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages.currentIndex(), 3);
    EXPECT_TRUE(PageButton(3).isChecked());
}

TEST_P(AlertWindows, SettingsOfAUserWithoutRowsStartStoppedAndStoreAllEightKindsAsTyped)
{
    OpenSettings();
    for (const auto& [table, suffix] : kTables) {
        SCOPED_TRACE(table);
        const QString kind = suffix;
        EXPECT_TRUE(RadioButton("radStop" + kind).isChecked());
        EXPECT_TRUE(RadioButton("radOrg" + kind).isChecked());
        if (auto* current = m_window->findChild<QRadioButton*>("radCurrent" + kind)) {
            EXPECT_TRUE(current->isChecked());
        }
        for (const char* box : {"edtBefore", "edtAfter", "edtOver"}) {
            if (auto* edit = m_window->findChild<QLineEdit*>(box + kind)) {
                EXPECT_EQ(edit->text(), "");
            }
        }
    }
    Grab("alert-settings");

    // Purchases three days before the required date, any amount; sales three days after, above 2500, over the
    // subtree; receivables on the day above 1200.50; birthdays a week ahead; the rest as they were.
    ShowTab(0);
    Click("radStartPR");
    Click("radBeforePR");
    TypeBox("edtBeforePR", "3");
    ShowTab(1);
    Click("radStartSL");
    Click("radAfterSL");
    TypeBox("edtAfterSL", "3");
    Click("radOrgAllSL");
    TypeBox("edtOverSL", "2500");
    ShowTab(2);
    Click("radStartG");
    TypeBox("edtOverG", "1200.50");
    ShowTab(7);
    Click("radStartBD");
    Click("radBeforeBD");
    TypeBox("edtBeforeBD", "7");
    Grab("alert-settings-birthdays");
    {
        MessageBoxAnswerer answerer;
        ClickOk();
        QTest::qWait(20);
        EXPECT_EQ(answerer.Texts(), QStringList());
    }
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_window->result(), QDialog::Accepted);

    struct Expected {
        const char* table;
        bool enabled;
        bool onlyThisOrg;
        qint64 days;
        const char* amount;
    };
    for (const Expected& expected :
         {Expected{"TalProcurement", true, true, -3, "0"}, Expected{"TalSale", true, false, 3, "2500"},
          Expected{"TalGathering", true, true, 0, "1200.5"}, Expected{"TalDistribution", false, true, 0, nullptr},
          Expected{"TalLowInventory", false, true, 0, nullptr},
          Expected{"TalNegativeInventory", false, true, 0, nullptr},
          Expected{"TalDiscreteSizes", false, true, 0, nullptr}, Expected{"TalBirthdays", true, true, 7, nullptr}}) {
        SCOPED_TRACE(expected.table);
        const std::optional<Row> row = Stored(expected.table);
        ASSERT_TRUE(row.has_value()) << "every kind has its row, touched or not";
        EXPECT_EQ(row->Text("AspID"), m_cache->AspID());
        EXPECT_EQ(row->Bool("isEnabled"), expected.enabled);
        EXPECT_EQ(row->Bool("isOnlyThisOrg"), expected.onlyThisOrg);
        if (m_stored.HasField("days")) {
            EXPECT_EQ(row->Int("days"), expected.days);
        }
        if (expected.amount != nullptr) {
            EXPECT_EQ(row->Amount("amount"), *Money::Parse(QString(expected.amount)));
        }
    }

    // Opened again, the dialog shows what it stored.
    OpenSettings();
    EXPECT_TRUE(RadioButton("radStartPR").isChecked());
    EXPECT_TRUE(RadioButton("radBeforePR").isChecked());
    EXPECT_EQ(Box("edtBeforePR").text(), "3");
    EXPECT_EQ(Box("edtOverPR").text(), "0");
    EXPECT_TRUE(RadioButton("radAfterSL").isChecked());
    EXPECT_EQ(Box("edtAfterSL").text(), "3");
    EXPECT_TRUE(RadioButton("radOrgAllSL").isChecked());
    EXPECT_EQ(Box("edtOverSL").text(), "2500");
    EXPECT_TRUE(RadioButton("radCurrentG").isChecked());
    EXPECT_EQ(Box("edtOverG").text(), "1200.5");
    EXPECT_TRUE(RadioButton("radStopDS").isChecked());
    EXPECT_TRUE(RadioButton("radBeforeBD").isChecked());
    EXPECT_EQ(Box("edtBeforeBD").text(), "7");
}

TEST_P(AlertWindows, ATextThatIsNoNumberIsRefusedNamingItsTabAndNothingIsStored)
{
    struct Case {
        int tab;
        const char* radio;
        const char* box;
        const char* text;
        const char* said;
    };
    for (const Case& c : {
             Case{0, "radBeforePR", "edtBeforePR", "abc", "[ 采购到货逾期 ] “采购到货逾期前”的天数“abc”不是有效的整数"},
             Case{1, "radAfterSL", "edtAfterSL", "1.5", "[ 销售交货逾期 ] “销售交货逾期后”的天数“1.5”不是有效的整数"},
             Case{3, "radBeforeDS", "edtBeforeDS", "", "[ 配送收货逾期 ] 请输入“配送收货逾期前”的天数"},
             Case{7, "radBeforeBD", "edtBeforeBD", "-2", "[ 生日提醒 ] “生日提前”的天数“-2”不是有效的整数"},
             Case{2, nullptr, "edtOverG", "12元", "[ 应收帐款逾期 ] 金额“12元”不是有效的金额"},
             Case{0, nullptr, "edtOverPR", "-5", "[ 采购到货逾期 ] 金额“-5”不是有效的金额"},
         }) {
        SCOPED_TRACE(c.box);
        OpenSettings();
        // A kind put right on another tab is not stored either.
        ShowTab(4);
        Click("radStartIA");
        ShowTab(c.tab);
        if (c.radio != nullptr)
            Click(c.radio);
        TypeBox(c.box, c.text);
        ShowTab(5);
        MessageBoxAnswerer answerer;
        ClickOk();
        QTest::qWait(20);
        EXPECT_EQ(answerer.Texts(), QStringList{c.said});
        EXPECT_TRUE(m_window->isVisible()) << "the dialog stays to be put right";
        EXPECT_EQ(Child<QTabWidget>("PageControl1").currentIndex(), c.tab) << "on the tab that it names";
        EXPECT_EQ(StoredRows(), 0);
    }
}

TEST_P(AlertWindows, EnterMovesOnThroughTheSettingsAndEscapeLeavesWithoutSaving)
{
    OpenSettings();
    ShowTab(0);
    Click("radBeforePR");
    ASSERT_EQ(QApplication::focusWidget(), &RadioButton("radBeforePR"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), &Box("edtBeforePR"));
    QTest::keyClicks(QApplication::focusWidget(), "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), &Box("edtBeforePR"));
    EXPECT_EQ(Box("edtBeforePR").text(), "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_window->result(), QDialog::Rejected);
    EXPECT_EQ(StoredRows(), 0);
}

TEST_P(AlertWindows, SettingsSavedWithoutTheServerSaySoAndStayTyped)
{
    OpenSettings();
    ShowTab(0);
    Click("radStartPR");
    Chain().Stop();
    const auto serve = qScopeGuard([] { Chain().Serve(); });
    {
        MessageBoxAnswerer answerer;
        ClickOk();
        QTest::qWait(20);
        EXPECT_EQ(answerer.Texts(), QStringList{"对不起，无法连接服务器，请检查网络！"});
    }
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(RadioButton("radStartPR").isChecked());
}

TEST_P(AlertWindows, KindsThatCouldNotBeReadAreNotSavedOverWithTheInitialSettings)
{
    // The user watches late sales deliveries over the subtree, three days after, above 2500.
    ASSERT_TRUE(
        m_cache->ExeSql(ComposeSql("Insert Into TalSale (UserID,AspID,isEnabled,isOnlyThisOrg,days,amount) Values "
                                   "(%U%,%A%,'1','0','3','2500')",
                                   {{"U", m_userID}, {"A", m_cache->AspID()}})))
        << m_cache->LastError().toStdString();
    const auto expectStoredSale = [&] {
        const std::optional<Row> sale = Stored("TalSale");
        ASSERT_TRUE(sale.has_value());
        EXPECT_TRUE(sale->Bool("isEnabled"));
        EXPECT_FALSE(sale->Bool("isOnlyThisOrg"));
        EXPECT_EQ(sale->Int("days"), 3);
        EXPECT_EQ(sale->Amount("amount"), *Money::Parse(u"2500"));
    };

    // The server goes away as the dialog opens: no kind is read, and one notice says so for all of them.
    Chain().Stop();
    auto serve = qScopeGuard([] { Chain().Serve(); });
    {
        MessageBoxAnswerer answerer;
        OpenSettings();
        QTest::qWait(20);
        EXPECT_EQ(answerer.Texts().size(), 1) << answerer.Texts().join('\n').toStdString();
    }
    Chain().Serve();
    serve.dismiss();
    ASSERT_TRUE(m_cache->Connect(false)) << m_cache->LastError().toStdString();
    ASSERT_NO_FATAL_FAILURE(LogIn());

    // Back online, the initial settings that the tabs show are not saved over the stored ones.
    ShowTab(3);
    Click("radStartDS");
    {
        MessageBoxAnswerer answerer;
        ClickOk();
        QTest::qWait(20);
        EXPECT_EQ(answerer.Texts(), QStringList{"[ " + kAllTabs + " ] 报警设置没有读出，不能保存，请关闭后重新打开"});
    }
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(Child<QTabWidget>("PageControl1").currentIndex(), 0) << "on the first tab that it names";
    EXPECT_EQ(StoredRows(), 1);
    expectStoredSale();

    // Opened again, the dialog reads every kind and saves them all.
    OpenSettings();
    EXPECT_TRUE(RadioButton("radStartSL").isChecked());
    EXPECT_TRUE(RadioButton("radAfterSL").isChecked());
    EXPECT_EQ(Box("edtAfterSL").text(), "3");
    {
        MessageBoxAnswerer answerer;
        ClickOk();
        QTest::qWait(20);
        EXPECT_EQ(answerer.Texts(), QStringList());
    }
    EXPECT_EQ(m_window->result(), QDialog::Accepted);
    EXPECT_EQ(StoredRows(), 8);
    expectStoredSale();
}

TEST_P(AlertWindows, TheSettingsOpenTheListOverThemselves)
{
    OpenSettings();
    QString shown;
    QTimer::singleShot(50, [&] {
        auto* list = qobject_cast<TfrmBasic*>(QApplication::activeModalWidget());
        if (list == nullptr || !list->inherits("pellora::TfrmAlertReport"))
            return;
        shown = list->ProgramName() + ' ' + list->windowTitle();
        EXPECT_EQ(list->Data(), m_main.get()) << "its rows open through the dialog's opener";
        EXPECT_EQ(list->parent(), m_window.get());
        list->grab().save(QString(MODULE_SCREENS) + "/alert-list-from-settings.png");
        list->reject();
    });
    QTest::mouseClick(&Child<QToolButton>("spbViewReport"), Qt::LeftButton);
    EXPECT_TRUE(shown.startsWith("H02 报警提醒")) << shown.toStdString();
}

// The list

/// Each kind's columns from column 1 on: field and width (-1 hidden), a ledger amount as "ledger", and what else the
/// column is.
const std::vector<std::pair<int, QStringList>> kKindColumns = {
    {1,
     {"prOrderID -1", "prOrderNo 125", "supplierNameBrief 80", "dateOrdered 105", "requiredDate 105", "orgName 80",
      "total ledger sum", "deposit 60 money sum", "diffDays 60 whole"}},
    {2,
     {"slOrderID -1", "slOrderNo 125", "customerNameBrief 80", "dateOrdered 105", "deliveryDate 105", "orgName 80",
      "total ledger sum", "deposit 60 money sum", "diffDays 60 whole"}},
    {3,
     {"deliveryID -1", "deliveryNo 125", "customerNameBrief 80", "dateDelivered 105", "orgName 80",
      "amountBilled ledger sum", "amountGathered 60 money sum", "amountReceivable 60 money sum",
      "amountRejected 60 money sum", "gatheringLimit 60 whole", "diffDays 60 whole"}},
    {4,
     {"deliveryID -1", "deliveryNo 130", "dateDelivered 120", "orgNameFrom 100", "orgNameTo 100",
      "totalDelivered ledger sum", "underwayDays 80 whole", "diffDays 80 whole"}},
    {5,
     {"warehouseName 140", "productNo 120", "productName 180", "qty 90 whole sum", "minQty 90 whole sum",
      "subQty 90 whole sum"}},
    {6, {"warehouseName 140", "productNo 140", "productName 230", "qty 100 whole sum", "minQty 100 whole sum"}},
    {7, {"warehouseName 140", "productNo 140", "productName 230", "qty 100 whole sum", "minQty 100 whole sum"}},
    {8,
     {"vipID -1", "vipNo 130", "name 80", "totalConsumed 80", "sex 30", "dob 80", "diffDays 30 whole",
      "dateLastConsumed 80", "orgName 80", "title 80"}},
};

TEST_P(AlertWindows, EachKindHasItsOwnColumnsTitledFromTheDictionary)
{
    OpenList();
    EXPECT_EQ(ShownKind(), 1);
    EXPECT_EQ(Child<QLabel>("lblProgramDesc").text(), "采购到货逾期");
    for (const auto& [kind, columns] : kKindColumns) {
        SCOPED_TRACE(kind);
        Click(QString("SpeedButton%1").arg(kind));
        ASSERT_EQ(ShownKind(), kind);
        EXPECT_EQ(Child<QLabel>("lblProgramDesc").text(), KindCaption(kind));
        TqxGrid& grid = ListGrid();
        EXPECT_EQ(m_window->findChildren<TqxGrid*>().size(), 1) << "a kind's grid stands in place of the last";
        EXPECT_EQ(Columns(grid), columns);
        EXPECT_EQ(grid.Columns(0)->Title(), "序号");
        EXPECT_TRUE(grid.Columns(0)->RowNo());
        for (int col = 1; col < grid.ColCount(); ++col) {
            const QString title = grid.Columns(col)->Title();
            EXPECT_TRUE(HasChinese(title)) << grid.Columns(col)->FieldName().toStdString();
            EXPECT_EQ(title, m_cache->GetFieldDesc(grid.Columns(col)->FieldName()));
        }
        grid.grab().save(QString(MODULE_SCREENS) + QString("/alert-list-kind-%1.png").arg(kind));
    }
    const auto title = [&](int kind, const char* field) {
        Click(QString("SpeedButton%1").arg(kind));
        return ListGrid().Columns(ListGrid().ColumnIndex(field))->Title();
    };
    EXPECT_EQ(title(1, "diffDays"), "逾期天数");
    EXPECT_EQ(title(5, "subQty"), "低于安全存量");
    EXPECT_EQ(title(4, "orgNameFrom"), "发货机构");
    EXPECT_EQ(title(4, "orgNameTo"), "收货机构");
}

TEST_P(AlertWindows, TheCallAsksForTheKindAsTheUser)
{
    OpenList();
    EXPECT_EQ(CallText(1), "SPalProcurement  '" + m_userID + "','0000'");
    EXPECT_EQ(CallText(8), "SPalBirthdays  '" + m_userID + "','0000'");
}

TEST_P(AlertWindows, OverdueReceivablesTotalTheirFourAmountsButNotTheirDays)
{
    OpenList();
    Click("SpeedButton3");
    const QStringList& columns = kKindColumns[2].second;
    ShowRows(ResultRows(columns, {
                                     {"{A}", "SD-1", "甲", "2026-01-05", "天河店", *Money::Parse(u"1000.50"),
                                      *Money::Parse(u"200"), *Money::Parse(u"800.50"), Money(), 30, 12},
                                     {"{B}", "SD-2", "乙", "2026-02-01", "天河店", *Money::Parse(u"99.99"), Money(),
                                      *Money::Parse(u"89.99"), *Money::Parse(u"10"), 15, 3},
                                 }));
    TqxGrid& grid = ListGrid();
    const int sum = grid.SumRow();
    EXPECT_EQ(grid.Cells(2, 1), "SD-1");
    EXPECT_EQ(grid.Cells(2, 2), "SD-2");
    EXPECT_EQ(grid.MutiCurrencyToFloat(grid.ColumnIndex("amountBilled"), sum), *Money::Parse(u"1100.49"));
    const auto total = [&](const char* field) { return Money::Parse(grid.Cells(grid.ColumnIndex(field), sum)); };
    EXPECT_EQ(total("amountGathered"), Money::Parse(u"200"));
    EXPECT_EQ(total("amountReceivable"), Money::Parse(u"890.49"));
    EXPECT_EQ(total("amountRejected"), Money::Parse(u"10"));
    EXPECT_EQ(grid.Cells(grid.ColumnIndex("gatheringLimit"), sum), "");
    EXPECT_EQ(grid.Cells(grid.ColumnIndex("diffDays"), sum), "");
    Grab("alert-list-receivables");

    // Another kind and back: the grid is made anew, so a width that the user changed does not carry over.
    grid.SetColWidths(2, 300);
    Click("SpeedButton2");
    Click("SpeedButton3");
    EXPECT_EQ(ListGrid().ColWidths(2), 125);
}

TEST_P(AlertWindows, ARowOpensItsBillOrCustomerWithinTheUsersRightsAndAStockRowNothing)
{
    struct Case {
        int kind;
        const char* program;
        const char* table;
        const char* key;
    };
    const Case cases[] = {{1, "C03", "TprOrders", "prOrderID"},
                          {2, "D05", "TslOrders", "slOrderID"},
                          {3, "D06", "TslDelivery", "deliveryID"},
                          {4, "G04", "TdsDelivery", "deliveryID"},
                          {8, "A10", "TbsVipCustomers", "vipID"}};
    // The administrator holds every right; the shop manager keeps the VIP customers and none of the bills.
    for (const QString& user : {QStringLiteral("Public"), kUser}) {
        SCOPED_TRACE(user.toStdString());
        m_window.reset();
        m_main.reset();
        OpenWindow("H02", user);
        MessageBoxAnswerer answerer;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.program);
            const bool may = user == "Public" || c.kind == 8;
            ASSERT_EQ(m_cache->ProgramCanUsed(c.program), may) << "the sample chain's rights";
            const QString key = Value("Select Top 1 %K% From %T% Order By %K%",
                                      {{"K", SqlText::Name(c.key)}, {"T", SqlText::Name(c.table)}});
            ASSERT_FALSE(key.isEmpty());
            Click(QString("SpeedButton%1").arg(c.kind));
            const QStringList& columns = kKindColumns[static_cast<size_t>(c.kind - 1)].second;
            std::vector<pellora::Value> row{key};
            for (qsizetype i = 1; i < columns.size(); ++i)
                row.push_back(columns[i].contains("ledger") || columns[i].contains("money") ? pellora::Value(Money())
                              : columns[i].contains("whole")                                ? pellora::Value(qint64(1))
                                                                                            : pellora::Value("x"));
            ShowRows(ResultRows(columns, {row}));
            const qsizetype told = answerer.Texts().size();
            const QStringList opened = may ? QStringList{QString(c.program) + ' ' + key} : QStringList();
            EXPECT_EQ(OpenFirstRow(ListGrid(), 2), opened);
            EXPECT_EQ(answerer.Texts().mid(told),
                      may ? QStringList() : QStringList{QStringLiteral("你没有执行此项操作的权限")});
            if (c.kind == 8) {
                EXPECT_EQ(OpenFirstRow(ListGrid(), 2, By::Enter), opened) << "Enter on a row opens it too";
            }
        }
    }

    Click("SpeedButton5");
    ShowRows(ResultRows(kKindColumns[4].second, {{"总仓", "P-1", "衬衫", 1, 5, 4}}));
    ASSERT_EQ(ListGrid().Cells(1, 1), "总仓");
    EXPECT_EQ(OpenFirstRow(ListGrid(), 1), QStringList()) << "stock opens nothing";
}

TEST_P(AlertWindows, SwitchedOnTheListShowsTheSampleChainsAlertsAsTheServerGivesThem)
{
    // Every kind on for the shop: the chain's shop has run low on a style that it watches, and sold into negative
    // stock.
    OpenSettings();
    for (int tab = 0; tab < 8; ++tab) {
        ShowTab(tab);
        Click(QString("radStart") + kTables[tab].second);
    }
    ClickOk();
    ASSERT_FALSE(m_window->isVisible());

    OpenList();
    QList<int> withRows;
    for (int kind = 1; kind <= kKinds; ++kind) {
        SCOPED_TRACE(kind);
        Click(QString("SpeedButton%1").arg(kind));
        DataSet expected;
        ASSERT_TRUE(m_cache->GetData(expected, CallText(kind))) << m_cache->LastError().toStdString();
        const TqxGrid& grid = ListGrid();
        if (!expected.IsEmpty())
            withRows << kind;
        int row = 1;
        for (const Row alert : expected) {
            ASSERT_TRUE(grid.IsDataRow(row));
            EXPECT_FALSE(grid.Cells(1, row).isEmpty());
            EXPECT_EQ(grid.Cells(1, row), alert.Text(grid.Columns(1)->FieldName()).trimmed());
            ++row;
        }
        EXPECT_TRUE(grid.Cells(1, row).isEmpty()) << "no more rows than the server gave";
        for (int col = 1; col < grid.ColCount(); ++col) {
            const TqxColumn& column = *grid.Columns(col);
            if (!column.SumOn() || (grid.MutiCurrencyStart(col) >= 0 && grid.MutiCurrencyStart(col) != col))
                continue;
            Money sum;
            for (const Row alert : expected)
                sum += alert.Amount(column.FieldName());
            const Money shown = column.IsMutiCurrency()
                                    ? grid.MutiCurrencyToFloat(col, grid.SumRow())
                                    : Money::Parse(grid.Cells(col, grid.SumRow())).value_or(Money());
            EXPECT_EQ(shown, sum) << column.FieldName().toStdString();
        }
    }
    EXPECT_TRUE(withRows.contains(5) && withRows.contains(6)) << "the shop's low and negative stock";
    Click("SpeedButton6");
    Grab("alert-list-negative-stock");
}

INSTANTIATE_TEST_SUITE_P(Databases, AlertWindows,
                         ::testing::Values(testing::ChainDatabase::Sqlite, testing::ChainDatabase::Postgres),
                         testing::ChainDatabaseName);

} // namespace
} // namespace pellora
