// The month's sale targets against the till's sales through the real windows against the real server with the sample
// chain: a plan saved in the planning window of the sale package is compared with what the shop's staff sold, worked
// out here from the till's own rows.
#include "tests/shell/bill/bill_chain.h"

#include "controls/grid/grid.h"

#include <QDate>
#include <QLibrary>
#include <QSpinBox>

#include <map>

namespace pellora {
namespace {

class TargetActualWindow : public testing::BillChainTest, public ::testing::WithParamInterface<testing::ChainDatabase> {
protected:
    static void SetUpTestSuite()
    {
        static QLibrary package(MODULE_PACKAGE);
        ASSERT_TRUE(package.isLoaded() || package.load()) << package.errorString().toStdString();
        // The plans are made in the sale package's window.
        static QLibrary sale(SALE_PACKAGE);
        ASSERT_TRUE(sale.isLoaded() || sale.load()) << sale.errorString().toStdString();
    }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Connect(GetParam(), true)); }
    void TearDown() override
    {
        m_window.reset();
        m_main.reset();
    }

    /// The program's window as the main window's factory opens it for the user, shown and active.
    void OpenWindow(const QString& program, const QString& user)
    {
        m_window.reset();
        m_cache->SetUserName(user);
        m_main = std::make_unique<TfrmMain>();
        m_main->SetCache(m_cache.get());
        m_main->FormCreate();
        m_window = m_main->CreateEditor(program);
        ASSERT_NE(m_window, nullptr) << program.toStdString();
        m_window->show();
        ASSERT_TRUE(testing::ActivateWindow(*m_window));
        QTest::qWait(20);
    }
    template <typename Widget>
    Widget& Child(const QString& name) const
    {
        auto* child = m_window->findChild<Widget*>(name);
        if (child == nullptr)
            throw std::runtime_error(("no " + name).toStdString());
        return *child;
    }
    void Press(Qt::Key key) { testing::PressKey(*m_window, *m_window, key); }
    QString OrgNo(const QString& name) const
    {
        const DataSet all = m_cache->DataSets("TbsOrganizations")->Unfiltered();
        return all.Find("orgName", name)->Text("orgNo").trimmed();
    }

    TqxGrid& Grid() const { return Child<TqxGrid>("Grid"); }
    void ChooseMonth(const QDate& month)
    {
        for (auto [spin, value] : {std::pair{"speYear", month.year()}, std::pair{"speMonth", month.month()}}) {
            auto& box = Child<QSpinBox>(spin);
            box.setFocus(Qt::MouseFocusReason);
            box.selectAll();
            QTest::keyClicks(&box, QString::number(value));
            QTest::keyClick(&box, Qt::Key_Enter);
        }
        QTest::qWait(30);
    }
    static int DayRow(const TqxGrid& grid, int day) { return grid.FindRow(0, QString::number(day)); }
    static int ColumnTitled(const TqxGrid& grid, const QString& title)
    {
        for (int col = 2; col < grid.ColCount(); ++col)
            if (grid.GetColumns(col)->Title() == title)
                return col;
        return -1;
    }

    /// What each employee of the organisation sold on each day of the month at the tills, by "employee|day".
    std::map<QString, Money> TillSales(const QString& orgID, const QDate& month)
    {
        DataSet rows;
        EXPECT_TRUE(m_cache->GetData(
            rows,
            ComposeSql(
                "Select A.seller, A.dateSelled, B.amount From TrtSale A, TrtSaleDetails B, TbsEmployees E "
                "Where A.slID=B.slID And A.seller=E.empID And E.OrgID=%O% And A.dateSelled>=%F% And "
                "A.dateSelled<%N%",
                {{"O", orgID}, {"F", month.toString("yyyy-MM-dd")}, {"N", month.addMonths(1).toString("yyyy-MM-dd")}})))
            << m_cache->LastError().toStdString();
        std::map<QString, Money> sold;
        for (const Row row : rows)
            sold[row.Text("seller").trimmed() + u'|' + QString::number(row.Get("dateSelled").Date().day())] +=
                row.Get("amount").Amount();
        return sold;
    }
    /// The stored targets of the month, by "employee|day".
    std::map<QString, Money> Targets(const QString& orgID, const QDate& month)
    {
        DataSet rows;
        EXPECT_TRUE(m_cache->GetData(rows, ComposeSql("Select T.empID, T.dateFrom, T.amountTarget From "
                                                      "TslPersonSaleTargets T, TbsEmployees E Where T.empID=E.empID "
                                                      "And E.OrgID=%O% And T.dateFrom>=%F% And T.dateFrom<%N%",
                                                      {{"O", orgID},
                                                       {"F", month.toString("yyyy-MM-dd")},
                                                       {"N", month.addMonths(1).toString("yyyy-MM-dd")}})));
        std::map<QString, Money> targets;
        for (const Row row : rows)
            targets[row.Text("empID").trimmed() + u'|' + QString::number(row.Get("dateFrom").Date().day())] +=
                row.Get("amountTarget").Amount();
        return targets;
    }

    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TfrmBasic> m_window;
};

/// "%14.2f" of an amount, as the window writes it.
QString Fixed(Money amount)
{
    return QString("%1").arg(amount.Fixed(2), 14);
}

TEST_P(TargetActualWindow, ComparesAPlanSavedInThePlanningWindowWithTheTillsSales)
{
    m_cache->SetUserName("huangli");
    const QString shop = m_cache->OrgID();
    const QDate month = QDate::currentDate().addMonths(-1).addDays(1 - QDate::currentDate().day());

    // The seller with the most sales at the shop last month, and two of her days with sales.
    const std::map<QString, Money> sold = TillSales(shop, month);
    ASSERT_FALSE(sold.empty());
    std::map<QString, int> days;
    for (const auto& [key, amount] : sold)
        ++days[key.section('|', 0, 0)];
    const QString seller = std::ranges::max_element(days, {}, [](const auto& entry) { return entry.second; })->first;
    QList<int> sellingDays;
    for (const auto& [key, amount] : sold)
        if (key.section('|', 0, 0) == seller && amount > Money())
            sellingDays << key.section('|', 1).toInt();
    std::ranges::sort(sellingDays);
    ASSERT_GE(sellingDays.size(), 2);
    const int first = sellingDays[0];
    const int second = sellingDays[1];
    const DataSet employees = m_cache->DataSets("TbsEmployees")->Unfiltered();
    const QString name = employees.Find("empID", seller)->Text("empName").trimmed();

    // The manager plans the two days of her seller anew.
    OpenWindow("D02", "huangli");
    ChooseMonth(month);
    TqxGrid& plan = Child<TqxGrid>("Grid");
    const int planCol = ColumnTitled(plan, name);
    ASSERT_GT(planCol, 1);
    Press(Qt::Key_F2);
    testing::TypeCell(*m_window, plan, planCol, DayRow(plan, first), "1000");
    testing::TypeCell(*m_window, plan, planCol, DayRow(plan, second), "400");
    Press(Qt::Key_F3);
    QTest::qWait(30);
    const std::map<QString, Money> targets = Targets(shop, month);
    ASSERT_EQ(targets.at(seller + "|" + QString::number(first)), Money(1000));
    ASSERT_EQ(targets.at(seller + "|" + QString::number(second)), Money(400));

    OpenWindow("J06", "huangli");
    ChooseMonth(month);
    EXPECT_TRUE(m_notices.isEmpty()) << m_notices.join('\n').toStdString();
    TqxGrid& grid = Grid();
    const int col = ColumnTitled(grid, name);
    ASSERT_GT(col, 1);
    EXPECT_EQ(grid.GetColumns(col)->Hint(), seller);
    EXPECT_EQ(grid.GetColumns(col + 1)->Title(), "每天达标");
    EXPECT_EQ(grid.GetColumns(col + 2)->Title(), "累计达标");
    const int totalCol = ColumnTitled(grid, "总计");
    ASSERT_EQ(totalCol, grid.ColCount() - 3);

    // By hand: the day's sales against its target, and the month's so far against its targets so far.
    const auto key = [&](const QString& who, int day) { return who + u'|' + QString::number(day); };
    const Money soldFirst = sold.at(key(seller, first));
    const Money soldSecond = sold.at(key(seller, second));
    EXPECT_EQ(grid.Cells(col, DayRow(grid, first)), Fixed(soldFirst));
    EXPECT_EQ(grid.Cells(col + 1, DayRow(grid, first)), Fixed(soldFirst.Scaled(100, 1000, 2)));
    EXPECT_EQ(grid.Cells(col, DayRow(grid, second)), Fixed(soldSecond));
    EXPECT_EQ(grid.Cells(col + 1, DayRow(grid, second)), Fixed(soldSecond.Scaled(100, 400, 2)));
    Money targetSoFar;
    Money soldSoFar;
    for (int day = 1; day <= second; ++day) {
        if (!targets.contains(key(seller, day)))
            continue;
        targetSoFar += targets.at(key(seller, day));
        if (sold.contains(key(seller, day)))
            soldSoFar += sold.at(key(seller, day));
    }
    EXPECT_EQ(grid.Cells(col + 2, DayRow(grid, second)),
              Fixed(soldSoFar.Scaled(100 * Money::kScale, targetSoFar.Units(), 2)));

    // All of the shop's staff together on the second day.
    Money daySold;
    Money dayTarget;
    for (const Row row : employees) {
        const QString emp = row.Text("empID").trimmed();
        if (row.Text("OrgID").trimmed() != shop)
            continue;
        if (sold.contains(key(emp, second)) && targets.contains(key(emp, second)))
            daySold += sold.at(key(emp, second));
        if (targets.contains(key(emp, second)))
            dayTarget += targets.at(key(emp, second));
    }
    EXPECT_EQ(Money::Parse(grid.Cells(totalCol, DayRow(grid, second))), daySold);
    EXPECT_EQ(grid.Cells(totalCol + 1, DayRow(grid, second)),
              Fixed(daySold.Scaled(100 * Money::kScale, dayTarget.Units(), 2)));

    // The month: every day's sales with a target, the average over its days, and the business days.
    Money monthSold;
    for (int day = 1; day <= month.daysInMonth(); ++day)
        if (targets.contains(key(seller, day)) && sold.contains(key(seller, day)))
            monthSold += sold.at(key(seller, day));
    const int totalRow = grid.RowCount() - 3;
    EXPECT_EQ(grid.Cells(1, totalRow), "总计");
    EXPECT_EQ(grid.Cells(col, totalRow), Fixed(monthSold));
    EXPECT_EQ(grid.Cells(col, totalRow + 1), Fixed(monthSold.Scaled(1, month.daysInMonth(), 2)));
    EXPECT_EQ(grid.Cells(col, totalRow + 2), QString::number(month.daysInMonth()));
    EXPECT_TRUE(grid.Cells(col + 1, totalRow + 2).isEmpty());
    const QString database = GetParam() == testing::ChainDatabase::Sqlite ? "sqlite" : "postgres";
    ASSERT_TRUE(m_window->grab().save(QString(MODULE_SCREENS "/target_actual_%1.png").arg(database)));

    // In a narrow window the staff scroll, and the day and its weekday stay beside whichever of them is in view.
    m_window->resize(560, m_window->height());
    QTest::qWait(20);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End);
    QTest::qWait(20);
    EXPECT_EQ(grid.Col(), grid.ColCount() - 1);
    EXPECT_GT(grid.LeftCol(), 2) << "the columns are wider than the window";
    const QModelIndex weekday = grid.model()->index(DayRow(grid, second) - 1, 0);
    EXPECT_EQ(grid.visualRect(weekday).left(), 0);
    EXPECT_EQ(grid.indexAt(grid.visualRect(weekday).center()), weekday);
    EXPECT_EQ(grid.visualRect(grid.model()->index(0, grid.LeftCol() - 1)).left(), grid.FixedWidth());
    EXPECT_EQ(grid.FixedWidth(), 60);
    ASSERT_TRUE(m_window->grab().save(QString(MODULE_SCREENS "/target_actual_scrolled_%1.png").arg(database)));
}

TEST_P(TargetActualWindow, AnalysesPerChildOrganisationForARegion)
{
    // The region's shops are compared, each with its three columns; a month without targets leaves them empty.
    OpenWindow("J06", "Public");
    testing::TypeField(*m_window, "orgID", OrgNo("华南区"));
    QTest::qWait(30);
    QStringList titles;
    for (int col = 2; col < Grid().ColCount(); ++col)
        titles << Grid().GetColumns(col)->Title();
    EXPECT_EQ(titles, (QStringList{"广州天河店", "每天达标", "累计达标", "广州北京路店", "每天达标", "累计达标",
                                   "深圳东门店", "每天达标", "累计达标", "总计", "每天达标", "累计达标"}));
    ChooseMonth(QDate(2031, 2, 1));
    // February 2031 starts on a Saturday: a week of two days first.
    EXPECT_EQ(Grid().Cells(1, 3), "合计");
    EXPECT_TRUE(Grid().Cells(2, 1).isEmpty());
    EXPECT_EQ(Grid().Cells(2, Grid().RowCount() - 1), "28");
    EXPECT_EQ(Money::Parse(Grid().Cells(11, Grid().RowCount() - 1)), Money(84));
}

INSTANTIATE_TEST_SUITE_P(Databases, TargetActualWindow,
                         ::testing::Values(testing::ChainDatabase::Sqlite, testing::ChainDatabase::Postgres),
                         testing::ChainDatabaseName);

} // namespace
} // namespace pellora
