// The month's sale targets through their real window against the real server with the sample chain: the plan per
// child organisation and per employee, typed amounts with their sums, the trial calculation, and the plan's way to
// the server through its file, online, while the server is lost and offline.
#include "tests/modules/partners_fixture.h"
#include "tests/shell/bill/bill_chain.h"

#include "controls/grid/grid.h"
#include "platform/text/code_page.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QScopeGuard>
#include <QSpinBox>
#include <QToolButton>

namespace pellora {
namespace {

class SaleTargetsWindow : public PartnersTest {
protected:
    TfrmBasic& OpenTargets(const QString& user)
    {
        TfrmBasic& window = OpenWindow("D02", user);
        QTest::qWait(20);
        return window;
    }
    TqxGrid& Plan() const { return Child<TqxGrid>("Grid"); }
    TqxGrid& Trial() const { return Child<TqxGrid>("CalcGrid"); }

    /// A field of the cached organisation of that name.
    QString Organisation(const QString& name, const QString& field) const
    {
        const DataSet all = m_cache->DataSets("TbsOrganizations")->Unfiltered();
        const std::optional<Row> row = all.Find("orgName", name);
        if (!row)
            throw std::runtime_error("no organisation");
        return row->Text(field).trimmed();
    }
    QString OrgKey(const QString& name) const { return Organisation(name, "orgID"); }
    /// Types the organisation's code into its field and leaves it, as the user chooses one.
    void ChooseOrg(const QString& name)
    {
        Type("orgID", Organisation(name, "orgNo"));
        Key(Qt::Key_Tab);
        QTest::qWait(30);
    }
    void ChooseMonth(int year, int month)
    {
        for (auto [spin, value] : {std::pair{"speYear", year}, std::pair{"speMonth", month}}) {
            auto& box = Child<QSpinBox>(spin);
            box.setFocus(Qt::MouseFocusReason);
            box.selectAll();
            QTest::keyClicks(&box, QString::number(value));
            QTest::keyClick(&box, Qt::Key_Enter);
        }
        QTest::qWait(30);
    }
    static QStringList Titles(const TqxGrid& grid, int from = 2)
    {
        QStringList titles;
        for (int col = from; col < grid.ColCount(); ++col)
            titles << grid.GetColumns(col)->Title();
        return titles;
    }
    static QStringList Column(const TqxGrid& grid, int col, int from, int to)
    {
        QStringList cells;
        for (int row = from; row <= to; ++row)
            cells << grid.Cells(col, row);
        return cells;
    }
    static int DayRow(const TqxGrid& grid, int day) { return grid.FindRow(0, QString::number(day)); }

    /// Clicks a cell, scrolled into view, once the window is active again after any message.
    void Click(TqxGrid& grid, int col, int row)
    {
        if (QApplication::activeWindow() == nullptr) {
            m_window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        }
        grid.scrollTo(grid.model()->index(row - 1, col - 1));
        const QRect cell = grid.visualRect(grid.model()->index(row - 1, col - 1));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
    }
    /// Clicks the cell and types the text, which the cell takes once the user moves on.
    void TypeCell(TqxGrid& grid, int col, int row, const QString& text)
    {
        Click(grid, col, row);
        QWidget* box = QApplication::focusWidget();
        ASSERT_NE(box, nullptr);
        TypeInto(*box, text);
    }

    /// Clicks the cell and rubs out what it holds.
    void ClearCell(TqxGrid& grid, int col, int row)
    {
        Click(grid, col, row);
        QWidget* box = QApplication::focusWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, Qt::Key_End);
        for (qsizetype i = grid.Cells(col, row).size(); i > 0; --i)
            QTest::keyClick(box, Qt::Key_Backspace);
    }

    QString Folder() const { return m_client + "Cache/Update/"; }
    QStringList WaitingFiles() const { return QDir(Folder()).entryList({"OT*.txt"}, QDir::Files); }

    /// The month's stored targets of the organisation's employees, each "name|day|amount", in order.
    QStringList StoredPerEmployee(const QString& orgName, const QDate& month)
    {
        DataSet rows;
        EXPECT_TRUE(m_cache->GetData(
            rows, ComposeSql("Select E.empName, T.dateFrom, T.amountTarget From TslPersonSaleTargets T, TbsEmployees E "
                             "Where T.empID=E.empID And E.OrgID=%O% And T.dateFrom>=%F% And T.dateFrom<=%L% "
                             "Order By E.empName, T.dateFrom",
                             {{"O", OrgKey(orgName)},
                              {"F", month.toString("yyyy-MM-dd")},
                              {"L", month.addMonths(1).addDays(-1).toString("yyyy-MM-dd")}})))
            << m_cache->LastError().toStdString();
        QStringList stored;
        for (const Row row : rows)
            stored << QStringList{row.Text("empName").trimmed(), QString::number(row.Get("dateFrom").Date().day()),
                                  QString::number(row.Get("amountTarget").Amount().Whole())}
                          .join('|');
        return stored;
    }
    /// What the plan grid holds in its day rows, in the same form.
    static QStringList Planned(const TqxGrid& grid)
    {
        QStringList planned;
        for (int col = 2; col < grid.ColCount() - 1; ++col)
            for (int row = 1; row < grid.RowCount(); ++row)
                if (!grid.Cells(0, row).isEmpty() && !grid.Cells(col, row).isEmpty())
                    planned << QStringList{grid.GetColumns(col)->Title(), grid.Cells(0, row), grid.Cells(col, row)}
                                   .join('|');
        planned.sort();
        return planned;
    }
};

TEST_F(SaleTargetsWindow, PlansPerChildOrganisationOrPerEmployee)
{
    // The head office plans its three children.
    OpenTargets("Public");
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
    EXPECT_EQ(Child<QLabel>("Panel2").text(), "状态[ 浏览 ] ");
    EXPECT_EQ(Titles(Plan()), (QStringList{"华南配送中心", "华南区", "华东区", "总计"}));
    EXPECT_EQ(Plan().GetColumns(2)->Hint(), OrgKey("华南配送中心"));
    EXPECT_EQ(Plan().GetColumns(5)->Formula(), "[C2]+[C3]+[C4]");
    const int days = QDate::currentDate().daysInMonth();
    EXPECT_EQ(Plan().Cells(2, Plan().RowCount() - 1), QString::number(days));
    EXPECT_EQ(Column(Trial(), 5, 1, 4), (QStringList{"华南配送中心", "华南区", "华东区", ""}));
    EXPECT_EQ(Column(Trial(), 6, 1, 4), (QStringList{"33", "33", "33", "100"}));

    // A shop has no children: its employees are planned, without the one who has left.
    ChooseOrg("广州北京路店");
    EXPECT_EQ(Titles(Plan()), (QStringList{"罗晓燕", "谢婷", "冯志明", "总计"}));
    Child<QCheckBox>("CheckBox1").click();
    ChooseMonth(2031, 1);
    EXPECT_EQ(Titles(Plan()), (QStringList{"罗晓燕", "谢婷", "冯志明", "韩雪", "总计"}));
    EXPECT_EQ(Column(Trial(), 6, 1, 5), (QStringList{"25", "25", "25", "25", "100"}));
    // January 2031 starts on a Wednesday.
    EXPECT_EQ(Plan().Cells(1, 1), "三");
    EXPECT_EQ(Plan().Cells(2, Plan().RowCount() - 1), "31");

    // Beside the trial the plan scrolls, and both keep the day and its weekday in view.
    Child<QToolButton>("SpeedButton1").click();
    QTest::qWait(20);
    for (TqxGrid* grid : {&Plan(), &Trial()})
        EXPECT_EQ(grid->FixedCols(), 2) << grid->objectName().toStdString();
    Plan().SetLeftCol(Plan().ColCount() - 1);
    QTest::qWait(20);
    EXPECT_GT(Plan().LeftCol(), 2) << "the plan is wider than its part of the window";
    const QModelIndex weekday = Plan().model()->index(0, 0);
    EXPECT_EQ(Plan().visualRect(weekday).left(), 0);
    EXPECT_EQ(Plan().visualRect(Plan().model()->index(0, Plan().LeftCol() - 1)).left(), Plan().FixedWidth());
    Grab("sale_targets_scrolled");
    // The connection's glyph stands clear of the frame round the conditions.
    const QRect glyph = Child<QToolButton>("spbConnect").geometry();
    const QRect frame = Child<QFrame>("Shape1").geometry();
    EXPECT_GT(glyph.top(), frame.top());
    EXPECT_LT(glyph.bottom(), frame.bottom());
}

TEST_F(SaleTargetsWindow, ShowsTheStoredPlanOfTheMonth)
{
    // The chain's shop has its staff's targets of this month.
    OpenTargets("huangli");
    const QStringList stored =
        StoredPerEmployee("广州天河店", QDate::currentDate().addDays(1 - QDate::currentDate().day()));
    ASSERT_FALSE(stored.isEmpty());
    QStringList sorted = stored;
    sorted.sort();
    EXPECT_EQ(Planned(Plan()), sorted);

    // The week rows, the total and the average follow from the days.
    TqxGrid& plan = Plan();
    qint64 week = 0;
    qint64 month = 0;
    for (int row = 1; row < plan.RowCount() - 3; ++row) {
        if (plan.Cells(1, row) == u"合计") {
            EXPECT_EQ(plan.Cells(2, row), QString::number(week)) << row;
            month += week;
            week = 0;
        } else {
            week += plan.Cells(2, row).toLongLong();
        }
    }
    EXPECT_EQ(plan.Cells(2, plan.RowCount() - 3), QString::number(month));
    const int days = QDate::currentDate().daysInMonth();
    EXPECT_EQ(plan.Cells(2, plan.RowCount() - 2), QString::number(double(month) / days, 'g', 15));
}

TEST_F(SaleTargetsWindow, TypedAmountsAddUpByWeekAndMonth)
{
    OpenTargets("Public");
    ChooseOrg("广州北京路店");
    // May 2031: Thursday the 1st; its first week ends on Sunday the 4th.
    ChooseMonth(2031, 5);
    TqxGrid& plan = Plan();
    Press(Qt::Key_F1);
    EXPECT_EQ(Child<QLabel>("Panel2").text(), "状态[ 新增 ] ");
    EXPECT_FALSE(plan.ReadOnly());
    TypeCell(plan, 2, DayRow(plan, 1), "100");
    // Targets are whole amounts: the point is not taken.
    TypeCell(plan, 2, DayRow(plan, 4), "25.5");
    TypeCell(plan, 3, DayRow(plan, 5), "70");
    TypeCell(plan, 2, DayRow(plan, 31), "9");
    Click(plan, 3, DayRow(plan, 2));
    EXPECT_EQ(plan.Cells(2, DayRow(plan, 4)), "255");
    EXPECT_EQ(plan.Cells(2, DayRow(plan, 4) + 1), "355");
    EXPECT_EQ(plan.Cells(1, DayRow(plan, 4) + 1), "合计");
    EXPECT_EQ(plan.Cells(3, DayRow(plan, 11) + 1), "70");
    EXPECT_EQ(plan.Cells(2, DayRow(plan, 31) + 1), "9");
    const int total = plan.RowCount() - 3;
    EXPECT_EQ(plan.Cells(2, total), "364");
    EXPECT_EQ(plan.Cells(2, total + 1), QString::number(364.0 / 31, 'g', 15));
    // The total column adds the entities up, row by row.
    EXPECT_EQ(Money::Parse(plan.Cells(5, DayRow(plan, 4) + 1)), Money(355));
    EXPECT_EQ(Money::Parse(plan.Cells(5, total)), Money(434));
    EXPECT_EQ(Money::Parse(plan.Cells(5, plan.RowCount() - 1)), Money(93));
    // No week or summary row takes a typed amount, nor the total column.
    Click(plan, 2, DayRow(plan, 4) + 1);
    EXPECT_EQ(plan.Row(), DayRow(plan, 2));
    Click(plan, 5, DayRow(plan, 3));
    EXPECT_EQ(plan.Col(), 3);
    ASSERT_TRUE(plan.grab().save(MODULE_SCREENS "/sale_targets_plan.png"));
    ASSERT_TRUE(m_window->grab().save(MODULE_SCREENS "/sale_targets.png"));
}

TEST_F(SaleTargetsWindow, TrialSpreadsThePlannedAmountOverWeeksDaysAndEntities)
{
    OpenTargets("Public");
    ChooseOrg("广州北京路店");
    ChooseMonth(2031, 5);
    Press(Qt::Key_F2);
    Child<QToolButton>("SpeedButton1").click();
    TqxGrid& trial = Trial();
    ASSERT_TRUE(trial.isVisible());
    EXPECT_EQ(trial.ColCount(), 7);
    EXPECT_EQ(trial.RowCount(), Plan().RowCount() - 2);
    EXPECT_EQ(trial.Cells(1, trial.RowCount() - 1), "合计");
    const int firstWeek = DayRow(Plan(), 4) + 1;
    EXPECT_EQ(trial.Cells(1, firstWeek), "预计");

    {
        // Without a planned amount there is nothing to spread.
        MessageBoxAnswerer answer;
        Click(trial, 2, firstWeek);
        QTest::qWait(50);
        EXPECT_EQ(answer.Texts(), QStringList{"请先输入计划金额"});
        EXPECT_NE(trial.Row(), firstWeek);
    }
    {
        // The trial's current row follows the plan's, which is no trial input to be checked, and the plan keeps the
        // keyboard.
        MessageBoxAnswerer none;
        Click(Plan(), 3, DayRow(Plan(), 6));
        QTest::qWait(50);
        EXPECT_TRUE(none.Texts().isEmpty()) << none.Texts().join(' ').toStdString();
        EXPECT_EQ(Plan().Row(), DayRow(Plan(), 6));
        EXPECT_EQ(trial.Row(), DayRow(Plan(), 6));
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == &Plan() || Plan().isAncestorOf(focus));
    }
    Type("amountPlanned", "10000");
    TypeCell(trial, 2, firstWeek, "20");
    TypeCell(trial, 2, 1, "50");
    TypeCell(trial, 2, 2, "30");
    // Shares: the first takes half, the others a quarter each.
    for (auto [row, share] : {std::pair{1, "50"}, std::pair{2, "25"}, std::pair{3, "25"}}) {
        ClearCell(trial, 6, row);
        TypeInto(*QApplication::focusWidget(), share);
    }
    Click(trial, 2, DayRow(Plan(), 8));
    EXPECT_EQ(trial.Cells(3, firstWeek), "2000");
    EXPECT_EQ(trial.Cells(3, 1), "1000");
    EXPECT_EQ(trial.Cells(3, 2), "600");
    EXPECT_EQ(trial.Cells(4, 1), "80");
    EXPECT_EQ(trial.Cells(2, trial.RowCount() - 1), "20");
    EXPECT_EQ(trial.Cells(3, trial.RowCount() - 1), "2000");
    EXPECT_EQ(trial.Cells(6, 4), "100");
    ASSERT_TRUE(m_window->grab().save(MODULE_SCREENS "/sale_targets_trial.png"));

    // Hiding the trial asks whether to write it into the plan.
    MessageBoxAnswerer yes(AnswerYes);
    Child<QToolButton>("SpeedButton1").click();
    QTest::qWait(50);
    EXPECT_EQ(yes.Texts(), QStringList{"是否需要把试算数据写入到计划表中?"});
    EXPECT_FALSE(trial.isVisible());
    TqxGrid& plan = Plan();
    EXPECT_EQ(plan.Cells(2, 1), "500");
    EXPECT_EQ(plan.Cells(3, 1), "250");
    EXPECT_EQ(plan.Cells(4, 2), "150");
    EXPECT_EQ(plan.Cells(2, firstWeek), "1000");
    EXPECT_EQ(plan.Cells(2, plan.RowCount() - 3), "1000");
    EXPECT_EQ(plan.Cells(2, 3), "");
}

TEST_F(SaleTargetsWindow, SavedPlanReachesTheServerThroughItsFile)
{
    OpenTargets("Public");
    ChooseOrg("广州北京路店");
    ChooseMonth(2031, 9);
    TqxGrid& plan = Plan();
    Press(Qt::Key_F1);
    TypeCell(plan, 2, DayRow(plan, 7), "300");
    TypeCell(plan, 4, DayRow(plan, 12), "450");

    // The server is lost before the save: the file waits beside the program.
    s_server->Stop();
    // The suite's server serves again whatever this test finds.
    bool serving = false;
    const auto serve = [&] {
        s_server->Serve(s_port);
        testing::ServerProcess::WaitUntilServing(s_port);
        serving = true;
    };
    const auto restart = qScopeGuard([&] {
        if (!serving)
            serve();
    });
    {
        MessageBoxAnswerer answer;
        Press(Qt::Key_F3);
        QTest::qWait(50);
        EXPECT_TRUE(answer.Texts().isEmpty()) << answer.Texts().join(' ').toStdString();
    }
    const QString name = "OT3109" + OrgKey("广州北京路店") + ".txt";
    ASSERT_EQ(WaitingFiles(), QStringList{name});
    QFile file(Folder() + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = FromCodePage(file.readAll());
    file.close();
    const DataSet all = m_cache->DataSets("TbsEmployees")->Unfiltered();
    const auto emp = [&](const QString& who) { return all.Find("empName", who)->Text("empID").trimmed(); };
    EXPECT_EQ(text, QString("2031-09-01,%1,0\r\n2031-09-7,%2,300\r\n2031-09-12,%3,450\r\n")
                        .arg(OrgKey("广州北京路店"), emp("罗晓燕"), emp("冯志明")));
    EXPECT_TRUE(
        std::ranges::any_of(m_notices, [](const QString& n) { return n.contains("销售目标没有保存到服务器"); }));

    // The next opening online sends it, and it is gone.
    serve();
    ASSERT_TRUE(m_cache->Connect(false)) << m_cache->LastError().toStdString();
    OpenTargets("Public");
    EXPECT_TRUE(WaitingFiles().isEmpty());
    EXPECT_EQ(StoredPerEmployee("广州北京路店", QDate(2031, 9, 1)), (QStringList{"冯志明|12|450", "罗晓燕|7|300"}));
    EXPECT_EQ(Value("Select count(*) From TslPersonSaleTargets Where dateFrom='2031-09-07' And amountAct=0 And "
                    "status='N' And assigner='Public'",
                    {}),
              "1");

    // A plan saved again replaces the month as a whole, at once.
    ChooseOrg("广州北京路店");
    ChooseMonth(2031, 9);
    Press(Qt::Key_F2);
    ClearCell(Plan(), 2, DayRow(Plan(), 7));
    TypeCell(Plan(), 3, DayRow(Plan(), 20), "80");
    Press(Qt::Key_F3);
    EXPECT_TRUE(WaitingFiles().isEmpty());
    EXPECT_EQ(Child<QLabel>("Panel2").text(), "状态[ 浏览 ] ");
    EXPECT_EQ(StoredPerEmployee("广州北京路店", QDate(2031, 9, 1)), (QStringList{"冯志明|12|450", "谢婷|20|80"}));
}

TEST_F(SaleTargetsWindow, SavingTheMonthKeepsTheTargetsItShowsNoColumnFor)
{
    OpenTargets("Public");
    const DataSet all = m_cache->DataSets("TbsEmployees")->Unfiltered();
    const QString departed = all.Find("empName", "韩雪")->Text("empID").trimmed();
    const QDate first = QDate::fromString(
        Value("Select min(dateFrom) From TslPersonSaleTargets Where empID=%E%", {{"E", departed}}).left(10),
        "yyyy-MM-dd");
    ASSERT_TRUE(first.isValid());
    const QDate month(first.year(), first.month(), 1);
    const QStringList stored = StoredPerEmployee("广州北京路店", month);
    ASSERT_TRUE(std::ranges::any_of(stored, [](const QString& target) { return target.startsWith("韩雪|"); }));

    // The employee who has left gets no column, and her targets stay through the month's replacement.
    ChooseOrg("广州北京路店");
    ChooseMonth(month.year(), month.month());
    EXPECT_FALSE(Titles(Plan()).contains("韩雪"));
    Press(Qt::Key_F2);
    Press(Qt::Key_F3);
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
    EXPECT_TRUE(WaitingFiles().isEmpty());
    EXPECT_EQ(StoredPerEmployee("广州北京路店", month), stored);

    // A shop manager's login shows her only her own shop's staff: another shop's month offers none of its staff,
    // and saving it replaces none of their targets.
    OpenTargets("huangli");
    ChooseOrg("广州北京路店");
    ChooseMonth(month.year(), month.month());
    EXPECT_EQ(Titles(Plan()), QStringList{"总计"});
    Press(Qt::Key_F2);
    Press(Qt::Key_F3);
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
    EXPECT_EQ(StoredPerEmployee("广州北京路店", month), stored);
}

TEST_F(SaleTargetsWindow, PlanThatCannotBeWrittenStaysBeingTyped)
{
    OpenTargets("Public");
    ChooseOrg("广州北京路店");
    ChooseMonth(2031, 8);
    Press(Qt::Key_F1);
    TypeCell(Plan(), 2, DayRow(Plan(), 3), "120");
    // A file stands where the folder of the waiting files belongs.
    const QString folder = m_client + "Cache/Update";
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const auto restore = qScopeGuard([&] {
        QFile::remove(folder);
        QDir().mkpath(folder);
    });
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    MessageBoxAnswerer answer;
    Press(Qt::Key_F3);
    QTest::qWait(50);
    EXPECT_EQ(answer.Texts().size(), 1);
    EXPECT_EQ(Child<QLabel>("Panel2").text(), "状态[ 新增 ] ");
    EXPECT_FALSE(Plan().ReadOnly());
    EXPECT_EQ(Plan().Cells(2, DayRow(Plan(), 3)), "120");
    EXPECT_TRUE(StoredPerEmployee("广州北京路店", QDate(2031, 8, 1)).isEmpty());
}

TEST_F(SaleTargetsWindow, WaitingFileNamingAStrangerIsSetAsideUnsent)
{
    OpenTargets("Public");
    const QString shop = OrgKey("广州北京路店");
    const DataSet all = m_cache->DataSets("TbsEmployees")->Unfiltered();
    const QString own = all.Find("empName", "罗晓燕")->Text("empID").trimmed();
    const QString stranger = all.Find("OrgID", OrgKey("广州天河店"))->Text("empID").trimmed();
    // Another shop's employee: the month's replacement of this shop would never reach her row.
    const QString name = "OT3111" + shop + ".txt";
    ASSERT_TRUE(QDir().mkpath(Folder()));
    QFile file(Folder() + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        QString("2031-11-01,%1,0\r\n2031-11-3,%2,100\r\n2031-11-4,%3,200\r\n").arg(shop, own, stranger).toLatin1());
    file.close();

    m_notices.clear();
    OpenTargets("Public");
    EXPECT_TRUE(WaitingFiles().isEmpty());
    EXPECT_TRUE(QFile::exists(Folder() + "Refused/" + name));
    EXPECT_TRUE(std::ranges::any_of(m_notices, [&](const QString& notice) {
        return notice.contains(name) && notice.contains(stranger);
    })) << m_notices.join('\n').toStdString();
    EXPECT_EQ(Value("Select count(*) From TslPersonSaleTargets Where dateFrom>='2031-11-01' And "
                    "dateFrom<='2031-11-30'",
                    {}),
              "0");
}

TEST_F(SaleTargetsWindow, OfflineSaveKeepsThePlanBeingTyped)
{
    OpenTargets("Public");
    ChooseOrg("广州北京路店");
    ChooseMonth(2031, 6);
    Press(Qt::Key_F1);
    TypeCell(Plan(), 2, DayRow(Plan(), 3), "120");
    // Nothing answers at the new address: the client is offline.
    m_cache->SetHost(QString("127.0.0.1:%1").arg(testing::ServerProcess::FreePort()));
    ASSERT_FALSE(m_cache->IsOnline());
    MessageBoxAnswerer answer;
    Press(Qt::Key_F3);
    QTest::qWait(50);
    EXPECT_EQ(answer.Texts(), QStringList{"对不起，无法连接服务器，请检查网络！"});
    EXPECT_EQ(Child<QLabel>("Panel2").text(), "状态[ 新增 ] ");
    EXPECT_FALSE(Plan().ReadOnly());
    EXPECT_EQ(Plan().Cells(2, DayRow(Plan(), 3)), "120");
    EXPECT_TRUE(WaitingFiles().isEmpty());
}

TEST_F(SaleTargetsWindow, DeleteRemovesTheMonthAndItsWaitingFile)
{
    OpenTargets("Public");
    ChooseOrg("广州北京路店");
    ChooseMonth(2031, 7);
    Press(Qt::Key_F1);
    TypeCell(Plan(), 2, DayRow(Plan(), 1), "200");
    Press(Qt::Key_F3);
    ASSERT_EQ(StoredPerEmployee("广州北京路店", QDate(2031, 7, 1)), QStringList{"罗晓燕|1|200"});
    // A file of the month still waits, as one whose upload failed would.
    const QString name = "OT3107" + OrgKey("广州北京路店") + ".txt";
    QFile waiting(Folder() + name);
    ASSERT_TRUE(waiting.open(QIODevice::WriteOnly));
    waiting.write("2031-07-01," + OrgKey("广州北京路店").toLatin1() + ",0\r\n");
    waiting.close();

    {
        // The whole month goes only once the user says so: the question's default keeps it.
        MessageBoxAnswerer keep;
        Press(Qt::Key_F5);
        QTest::qWait(50);
        ASSERT_EQ(keep.Shown().size(), 1);
        EXPECT_EQ(keep.Shown().front().text, "确定要删除当前资料？");
        EXPECT_EQ(keep.Shown().front().buttons, (QStringList{"是(&Y)", "否(&N)"}));
        EXPECT_EQ(StoredPerEmployee("广州北京路店", QDate(2031, 7, 1)), QStringList{"罗晓燕|1|200"});
        EXPECT_EQ(WaitingFiles(), QStringList{name});
        EXPECT_EQ(Plan().Cells(2, DayRow(Plan(), 1)), "200");
    }
    {
        MessageBoxAnswerer yes(AnswerYes);
        Press(Qt::Key_F5);
        QTest::qWait(50);
        EXPECT_EQ(yes.Texts(), QStringList{"确定要删除当前资料？"});
    }
    EXPECT_TRUE(StoredPerEmployee("广州北京路店", QDate(2031, 7, 1)).isEmpty());
    EXPECT_TRUE(WaitingFiles().isEmpty());
    EXPECT_EQ(Plan().Cells(2, DayRow(Plan(), 1)), "");
    EXPECT_EQ(Plan().Cells(2, Plan().RowCount() - 1), "31");

    // Offline the server deletes nothing, and the user is told.
    m_cache->SetHost(QString("127.0.0.1:%1").arg(testing::ServerProcess::FreePort()));
    MessageBoxAnswerer answer(AnswerYes);
    Press(Qt::Key_F5);
    QTest::qWait(50);
    ASSERT_EQ(answer.Texts().size(), 2);
    EXPECT_TRUE(answer.Texts().back().startsWith("删除销售目标失败"));
}

TEST_F(SaleTargetsWindow, EveryChangeOfThePlanNeedsItsRight)
{
    // A shop clerk's role grants nothing of the targets.
    OpenTargets("zhaomin");
    ASSERT_GT(Plan().ColCount(), 3);
    const QString plan = Planned(Plan()).join(',');
    for (const Qt::Key key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F5}) {
        MessageBoxAnswerer answer(AnswerYes);
        Press(key);
        QTest::qWait(30);
        EXPECT_EQ(answer.Texts(), QStringList{"你没有执行此项操作的权限"}) << key;
        EXPECT_EQ(Child<QLabel>("Panel2").text(), "状态[ 浏览 ] ") << key;
        EXPECT_TRUE(Plan().ReadOnly()) << key;
    }
    EXPECT_EQ(Planned(Plan()).join(','), plan);
    EXPECT_TRUE(WaitingFiles().isEmpty()) << "no plan was written to be sent";
}

// The plan's statements on each database: the month written, read back, refused whole, and deleted.
class SaleTargetsBooks : public testing::BillChainTest, public ::testing::WithParamInterface<testing::ChainDatabase> {
protected:
    static void SetUpTestSuite()
    {
        static QLibrary package(MODULE_PACKAGE);
        ASSERT_TRUE(package.isLoaded() || package.load()) << package.errorString().toStdString();
    }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Connect(GetParam(), true)); }
    void TearDown() override
    {
        m_window.reset();
        m_main.reset();
    }

    /// The planning window as the factory opens it for the administrator, on the shop's month of October 2031.
    TqxGrid& OpenMonth()
    {
        m_window.reset();
        m_cache->SetUserName("Public");
        m_main = std::make_unique<TfrmMain>();
        m_main->SetCache(m_cache.get());
        m_main->FormCreate();
        m_window = m_main->CreateEditor("D02");
        if (!m_window)
            throw std::runtime_error("no planning window");
        m_window->show();
        EXPECT_TRUE(testing::ActivateWindow(*m_window));
        testing::TypeField(*m_window, "orgID", Shop("orgNo"));
        for (auto [spin, value] : {std::pair{"speYear", 2031}, std::pair{"speMonth", 10}}) {
            auto* box = m_window->findChild<QSpinBox*>(spin);
            box->setFocus(Qt::MouseFocusReason);
            box->selectAll();
            QTest::keyClicks(box, QString::number(value));
            QTest::keyClick(box, Qt::Key_Enter);
        }
        QTest::qWait(30);
        return *m_window->findChild<TqxGrid*>("Grid");
    }
    void Press(Qt::Key key) { testing::PressKey(*m_window, *m_window, key); }
    QString Shop(const QString& field) const
    {
        const DataSet all = m_cache->DataSets("TbsOrganizations")->Unfiltered();
        return all.Find("orgName", "广州北京路店")->Text(field).trimmed();
    }
    QString Stored()
    {
        return m_cache->GetValue(ComposeSql(
            "Select count(*) From TslPersonSaleTargets T, TbsEmployees E Where T.empID=E.empID And E.OrgID=%O% And "
            "T.dateFrom>='2031-10-01' And T.dateFrom<='2031-10-31'",
            {{"O", Shop("orgID")}}));
    }

    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TfrmBasic> m_window;
};

TEST_P(SaleTargetsBooks, WritesReadsAndDeletesTheMonthWhole)
{
    TqxGrid& plan = OpenMonth();
    Press(Qt::Key_F1);
    // 1 October 2031 is a Wednesday.
    testing::TypeCell(*m_window, plan, 2, 1, "500");
    testing::TypeCell(*m_window, plan, 3, 9, "60");
    Press(Qt::Key_F3);
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
    EXPECT_EQ(Stored(), "2");
    EXPECT_TRUE(QDir(m_client + "Cache/Update").entryList({"OT*.txt"}, QDir::Files).isEmpty());

    // Read back in a new window.
    TqxGrid& again = OpenMonth();
    EXPECT_EQ(again.Cells(2, 1), "500");
    EXPECT_EQ(again.Cells(3, 9), "60");
    EXPECT_EQ(again.Cells(2, 6), "500");

    // A waiting file with a line that is no amount is not sent at all: the stored month stays, and so does the file.
    const QString name = "OT3110" + Shop("orgID") + ".txt";
    const DataSet employees = m_cache->DataSets("TbsEmployees")->Unfiltered();
    const QString emp = employees.Find("empName", "谢婷")->Text("empID").trimmed();
    QFile file(m_client + "Cache/Update/" + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString("2031-10-01,%1,0\r\n2031-10-2,%2,70\r\n2031-10-3,%2,99999999999999999999999\r\n")
                   .arg(Shop("orgID"), emp)
                   .toLatin1());
    file.close();
    m_notices.clear();
    OpenMonth();
    EXPECT_EQ(Stored(), "2");
    EXPECT_TRUE(QFile::exists(m_client + "Cache/Update/" + name));
    EXPECT_FALSE(m_notices.isEmpty());

    // Deleting the month, once confirmed, takes the waiting file with it.
    {
        MessageBoxAnswerer yes(AnswerYes);
        Press(Qt::Key_F5);
        EXPECT_EQ(yes.Texts(), QStringList{"确定要删除当前资料？"});
    }
    EXPECT_EQ(Stored(), "0");
    EXPECT_FALSE(QFile::exists(m_client + "Cache/Update/" + name));
}

INSTANTIATE_TEST_SUITE_P(Databases, SaleTargetsBooks,
                         ::testing::Values(testing::ChainDatabase::Sqlite, testing::ChainDatabase::Postgres),
                         testing::ChainDatabaseName);

} // namespace
} // namespace pellora
