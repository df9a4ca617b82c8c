// The report window: the call composed from its conditions as the user fills them, the periods, hiding the
// conditions, the result grid with its totals, and the charts, against the sample chain's cached tables.

#include "controls/editors/inplace_edit.h"
#include "controls/editors/list_edit.h"
#include "controls/editors/lookup_list.h"
#include "controls/editors/radio_group.h"
#include "controls/grid/grid.h"
#include "platform/error.h"
#include "shell/document/document.h"
#include "shell/query/report_spec.h"
#include "tests/support/chain_fixture.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace pellora {
namespace {

// Drives a report window with real clicks and keys, then reads back the call it composed, its grid
// or its chart. The fixture creates and serves the chain once for the suite and loads a cache for
// each test; Show then builds the window from a specification. The window takes its result either
// from the server or, once LocalRows has been called, from rows that the test supplies, which it
// opens as its data set before the normal display runs. So a test calls Show first, then LocalRows
// if it needs rows, and only then clicks the query button.
const QString kCustomers = QStringLiteral("TslCustomers:customerID:customerNo:customerNameBrief");

/// A report over a procedure of no module, with a condition of every kind and parameters that begin alike.
const ReportSpec& SampleSpec()
{
    // Static, so that the specification outlives each window built from it. Not every parameter
    // bears the name of its condition: @nameOrder takes the billType text itself, while @status
    // takes the position of the isStatus item. @billNo is also the beginning of @billNoFrom, so a
    // plain text replacement of the first would damage the second.
    static const ReportSpec spec{
        .className = "TfrmSPtsSample",
        .call = "SPtsSample @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@billNo,@billNoFrom,"
                "@nameOrder,@status,@isCheck,@brandID,@messageNo",
        .conditions = {DateEdit("dateStarted"), DateEdit("dateTo"),
                       Lookup("orgTypeID", "TbsOrganizationTypes:orgTypeID:orgTypeNo:orgTypeName"),
                       Lookup("orgID", "TbsOrganizations:orgID:orgNo:orgName"), Lookup("customerID", kCustomers),
                       Text("billNo"), Text("billNoFrom"), ValueList("billType", "所有单据,销售发货单,销售退货单"),
                       ValueList("isStatus", "全部显示,已完成,未完成"), Radio("isCheck", "全显,是,否")},
        .parameters = {{"@nameOrder", "billType", true}, {"@status", "isStatus"}},
        .columns = {{"customerID", -1, ReportColumnFlag::Key},
                    {"customerNo", 150, ReportColumnFlag::Count},
                    {"customerNameBrief", 180, {}},
                    {"DTamount", 100, ReportColumnFlag::Money | ReportColumnFlag::Sum}},
        .chartLabel = "customerNameBrief",
        .chartValue = "DTamount",
    };
    return spec;
}

/// The same columns without a chart.
const ReportSpec& UnchartedSpec()
{
    // Built once by a lambda that is called on the spot. It clears the two chart fields in a copy,
    // so the sample specification keeps its own.
    static const ReportSpec spec = [] {
        ReportSpec uncharted = SampleSpec();
        uncharted.chartLabel.clear();
        uncharted.chartValue.clear();
        return uncharted;
    }();
    return spec;
}

/// A report whose result is given it rather than asked of the server.
class TfrmLocalReport : public TfrmReport {
public:
    using TfrmReport::TfrmReport;

    // With local unset this is the ordinary query. Otherwise it fills a table from the given rows,
    // hands it to the data set and calls the query of TfrmQuery directly, passing over
    // TfrmReport's, which would ask the server.
    void Query() override
    {
        if (!local) {
            TfrmReport::Query();
            return;
        }
        // The fields bear the names of the specification's columns, and the amount is typed as
        // money so that it can be summed.
        Table table({{.name = "customerID"},
                     {.name = "customerNo"},
                     {.name = "customerNameBrief"},
                     {.name = "DTamount", .type = FieldType::Money}});
        // An empty amount becomes an empty value and not zero. Any other amount must parse, since
        // the result is dereferenced unchecked.
        for (const auto& [key, no, name, amount] : rows)
            table.AppendRow({key, no, name, amount.isEmpty() ? Value() : Value(*Money::Parse(amount))});
        // The data set is opened before the inherited query runs, so that the rows are there when
        // it shows the result.
        GetDataSet().Open(std::move(table));
        TfrmQuery::Query(); // NOLINT(bugprone-parent-virtual-call): the rows are given, not asked of the server
    }

    // Off by default, so a test that does not call LocalRows asks the server.
    bool local = false;
    std::vector<std::tuple<QString, QString, QString, QString>> rows;
};

// Holds the cache and the report window of one test, with helpers that work the window through its
// widgets as a user would.
class QueryTest : public testing::ChainTest {
protected:
    // Runs once for all the tests of the suite. If the chain cannot be created, the assertion
    // returns before anything is served.
    static void SetUpTestSuite()
    {
        ASSERT_NO_FATAL_FAILURE(CreateChain("Chain-pass-1"));
        ServeChain();
    }
    // Each test loads a cache of its own from the served chain. A failed load ends the set-up, and
    // the test body is then not run.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ChainTest::SetUp());
        Prepare(m_cache);
        ASSERT_NO_FATAL_FAILURE(LoadOnline(m_cache));
        m_cache.SetUserName("Public");
    }

    /// The report as the factory makes it, shown and active.
    TfrmLocalReport& Show(const ReportSpec& spec)
    {
        m_window = std::make_unique<TfrmLocalReport>(spec);
        // The unique_ptr owns the window. If closing deleted it too, it would be destroyed twice.
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_window->FormCreate();
        m_window->SetCache(&m_cache);
        m_window->SetProgramDesc("样例报表");
        m_window->show();
        m_window->activateWindow();
        // Keyboard input needs an active window. An ASSERT cannot be used here, because it returns
        // without a value and this method returns a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        return *m_window;
    }
    // Finds the field's editor by its name with "edt" in front. It throws when there is none, as
    // it has no reference to return, and the test framework reports the exception as a failure.
    QLineEdit& Edit(const QString& field) const
    {
        auto* edit = m_window->findChild<QLineEdit*>("edt" + field);
        if (edit == nullptr)
            throw std::runtime_error(("no editor " + field).toStdString());
        return *edit;
    }
    void Click(const char* button) const { QTest::mouseClick(&m_window->Button(button), Qt::LeftButton); }
    /// Clicks into a field, and types over what it shows.
    void Type(const QString& field, const QString& text) const
    {
        QLineEdit& edit = Edit(field);
        QTest::mouseClick(&edit, Qt::LeftButton);
        edit.selectAll();
        // Deleting is a step of its own, so that typing an empty text still leaves the field
        // empty.
        QTest::keyClick(&edit, Qt::Key_Delete);
        QTest::keyClicks(&edit, text);
    }
    void Grab(const QString& name) const { m_window->grab().save(QString(SHELL_SCREENS) + "/query-" + name + ".png"); }
    // Needs a window from Show, and has to come before the query that is to show the rows.
    void LocalRows(std::vector<std::tuple<QString, QString, QString, QString>> rows) const
    {
        m_window->local = true;
        m_window->rows = std::move(rows);
    }

    // Declared before the window, which is given a pointer to it, so that the window is destroyed
    // first.
    TfrmCache m_cache;
    std::unique_ptr<TfrmLocalReport> m_window;
};

// Fills conditions of different kinds by mouse and keyboard, then compares the whole call with the
// expected text, parameter by parameter.
TEST_F(QueryTest, TheCallTakesEachConditionOnceAndQuotedAsTheUserFilledIt)
{
    TfrmLocalReport& report = Show(SampleSpec());
    const DataSet& customers = *m_cache.DataSets("TslCustomers");
    // Three rows are checked below, so the sample data must hold at least that many customers.
    ASSERT_GE(customers.RecordCount(), 3);

    // Three customers checked in the pop-up; leaving the field keeps the one whose code it shows.
    QLineEdit& customer = Edit("customerID");
    QTest::mouseClick(&customer, Qt::LeftButton);
    QTest::keyClick(&customer, Qt::Key_Down);
    auto* list = report.findChild<TqxLookUpList*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->MultiSelect());
    TqxGrid& inner = *list->InnerGrid();
    QStringList chosen;
    for (int row = 1; row <= 3; ++row) {
        // The grid counts its data rows from 1 and the model from 0, so row 1 is model index 0.
        const QRect check = inner.visualRect(inner.model()->index(row - 1, 0));
        QTest::mouseDClick(inner.viewport(), Qt::LeftButton, {}, check.center());
        // The key is collected from the pop-up's own key column, in the order of checking, which
        // is also the order expected in the call.
        chosen << inner.Cells(list->KeyCol(), row);
    }
    Grab("customers");
    // The pop-up has taken the focus, so the key goes to whichever widget holds it now and not to
    // the customer field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    QTest::keyClick(&customer, Qt::Key_Tab);
    // A comma would separate several keys, so its absence shows that the field is down to one
    // after the Tab.
    EXPECT_FALSE(KeyHint(customer).contains(','));

    // The apostrophe must come out doubled in the call, or it would end the quoted value early.
    Type("billNo", "O'Brien");
    Type("billNoFrom", "7");
    QLineEdit& billType = Edit("billType");
    QTest::mouseClick(&billType, Qt::LeftButton);
    QTest::keyClick(&billType, Qt::Key_Down);
    ASSERT_NE(report.findChild<TqxListEdit*>(), nullptr);
    // One step down from 所有单据, the first item, reaches 销售发货单.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(billType.text(), "销售发货单");
    auto& isCheck = *report.findChild<TqxRadioGroup*>("radisCheck");
    EXPECT_EQ(isCheck.GetItemIndex(), 0) << "a radio group opens on its first item";
    // The buttons count from 0, so this is 否, and the call sends its position, '2'.
    QTest::mouseClick(isCheck.Button(2), Qt::LeftButton);
    Grab("conditions");

    Click("spbQuery");
    // The query has used up the key list and put all three checked customers back into the field's
    // hint, in place of the single one left by the Tab.
    EXPECT_TRUE(report.KeyList().empty());
    EXPECT_EQ(KeyHint(customer), chosen.join(','));
    // The dates were not touched, so the call holds what the window opened with: today as the
    // start and tomorrow as the end.
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QString tomorrow = QDate::currentDate().addDays(1).toString("yyyy-MM-dd");
    // The empty texts belong to @orgTypeID, which was left blank, and to @brandID, which has no
    // condition at all. The '0' is the first item of isStatus, and '0000' is sent for @messageNo.
    EXPECT_EQ(report.ComposedCall(),
              QString("SPtsSample '%1','','%2','%3','%4','%5','O''Brien','7','销售发货单','0','2','','0000'")
                  .arg(m_cache.UserID(), m_cache.OrgID(), today, tomorrow, chosen.join(',')));
    // The server knows no such procedure: the grid shows its columns alone.
    EXPECT_FALSE(report.GetDataSet().IsOpen());
    // The four columns of the specification and the row number column in front of them.
    EXPECT_EQ(report.Grid()->ColCount(), 5);
    EXPECT_EQ(report.Grid()->Columns(2)->Title(), m_cache.GetFieldDesc("customerNo"));

    // A value that holds a parameter's name is never filled in again.
    Type("billNo", "@billNoFrom");
    // Filling in the names one after another over the whole text would find @billNoFrom inside the
    // typed value and give '7','7'.
    EXPECT_TRUE(report.ComposedCall().contains("'@billNoFrom','7'"));
    // Emptied, every condition sends ''.
    Click("spbClear");
    // Eleven empty texts stand between the user and the message number. The organization, the
    // dates, the list and the radio group are emptied along with the typed fields.
    EXPECT_EQ(report.ComposedCall(),
              QString("SPtsSample '%1','','','','','','','','','','','','0000'").arg(m_cache.UserID()));
}

// @supplierID has no condition to take its value from, so composing the call throws instead of
// sending a gap. @brandID in the sample specification is also without one, yet goes out as an
// empty text.
TEST_F(QueryTest, AParameterWithoutAConditionIsNoCall)
{
    static const ReportSpec spec{.className = "TfrmSPtsMissing",
                                 .call = "SPtsMissing @userName,@supplierID,@messageNo"};
    TfrmLocalReport& report = Show(spec);
    EXPECT_THROW(report.ComposedCall(), Error);
}

// Checks the dates of each period against fixed days, then runs one period from the menu to see
// that the dates reach the fields.
TEST_F(QueryTest, PeriodsRunFromMondayAndTakeWholeMonthsAndYears)
{
    using enum TReportPeriod;
    // The ends differ by period. Today ends tomorrow, this month runs to its last day, such as
    // February 29 in 2024, but this week and this year stop at the given day. A Monday starts its
    // own week, and a Sunday still belongs to the week before it. All starts 3650 days back, which
    // three leap days turn from January 15 into January 18, 2015.
    const struct {
        TReportPeriod period;
        QDate today, from, to;
    } cases[] = {
        {Today, {2024, 12, 31}, {2024, 12, 31}, {2025, 1, 1}},
        {Yesterday, {2025, 1, 1}, {2024, 12, 31}, {2024, 12, 31}},
        {ThisWeek, {2025, 1, 15}, {2025, 1, 13}, {2025, 1, 15}},
        {ThisWeek, {2025, 1, 13}, {2025, 1, 13}, {2025, 1, 13}},
        {ThisWeek, {2025, 1, 19}, {2025, 1, 13}, {2025, 1, 19}},
        {LastWeek, {2025, 1, 15}, {2025, 1, 6}, {2025, 1, 12}},
        {LastWeek, {2025, 1, 1}, {2024, 12, 23}, {2024, 12, 29}},
        {ThisMonth, {2024, 2, 10}, {2024, 2, 1}, {2024, 2, 29}},
        {ThisMonth, {2025, 12, 31}, {2025, 12, 1}, {2025, 12, 31}},
        {LastMonth, {2025, 1, 15}, {2024, 12, 1}, {2024, 12, 31}},
        {LastMonth, {2025, 3, 31}, {2025, 2, 1}, {2025, 2, 28}},
        {ThisYear, {2025, 6, 30}, {2025, 1, 1}, {2025, 6, 30}},
        {LastYear, {2025, 1, 1}, {2024, 1, 1}, {2024, 12, 31}},
        {All, {2025, 1, 15}, {2015, 1, 18}, {2025, 1, 15}},
    };
    for (const auto& each : cases) {
        // Adds the day and the period number to a failure, since all the cases share the same two
        // checks.
        SCOPED_TRACE(each.today.toString("yyyy-MM-dd ddd").toStdString() + " period " +
                     std::to_string(int(each.period)));
        // The day is passed in and not read from the clock, so the fixed cases give the same
        // result on any date.
        const auto [from, to] = PeriodDates(each.period, each.today);
        EXPECT_EQ(from, each.from);
        EXPECT_EQ(to, each.to);
    }

    // From the menu, into the date conditions.
    Show(SampleSpec());
    // The action named A4 stands for last week. The window works from the current date, so the
    // expectation is computed from that too.
    m_window->PopTime().findChild<QAction*>("A4")->trigger();
    const auto [from, to] = PeriodDates(LastWeek, QDate::currentDate());
    EXPECT_EQ(Edit("dateStarted").text(), from.toString("yyyy-MM-dd"));
    EXPECT_EQ(Edit("dateTo").text(), to.toString("yyyy-MM-dd"));
    EXPECT_EQ(from.dayOfWeek(), Qt::Monday);
    // From Monday to Sunday are six days, as the first day itself is not counted.
    EXPECT_EQ(from.daysTo(to), 6);
}

TEST_F(QueryTest, HidingTheConditionsShrinksTheirFrameAndRaisesTheGrid)
{
    TfrmLocalReport& report = Show(SampleSpec());
    const int designed = report.ConditionHeight();
    // The frame shrinks to 38 when hidden, so it must be taller than that to begin with or the
    // test would show nothing.
    ASSERT_GT(designed, 38);
    EXPECT_EQ(report.ShapeBK().height(), designed);
    const int gridTop = report.Grid()->y();
    // bottom() + 1 is the edge below the conditions' frame; then come a gap of 5 pixels and one
    // more pixel before the grid.
    EXPECT_EQ(gridTop, report.ShapeBK().geometry().bottom() + 1 + 5 + 1);
    // Without a drill-down "相关主题" is hidden, and the buttons after "隐藏条件" close up.
    EXPECT_TRUE(report.Button("spbGo").isHidden());
    EXPECT_EQ(report.Button("spbGrphic").x(), report.Button("spbHide").geometry().right() + 1);
    EXPECT_EQ(report.Button("spbTime").x(), report.Button("spbGrphic").geometry().right() + 1);

    Click("spbHide");
    EXPECT_EQ(report.ShapeBK().height(), 38);
    // The frame starts at 32 and is now 38 high, so with the same 5 + 1 pixels the grid begins at
    // 76.
    EXPECT_EQ(report.Grid()->y(), 32 + 38 + 5 + 1);
    // The grid gains in height what it moved up, as its foot stays 41 pixels above that of the
    // window.
    EXPECT_EQ(report.Grid()->height(), report.height() - report.Grid()->y() - 40 - 1);
    EXPECT_FALSE(Edit("customerID").isVisible());
    // The button beside a lookup field has to go with its editor, while the report's title,
    // checked next, stays.
    EXPECT_FALSE(report.findChild<QWidget*>("spbcustomerID")->isVisible());
    EXPECT_TRUE(report.findChild<QLabel*>("lblProgramDesc")->isVisible());
    EXPECT_EQ(report.Button("spbHide").text(), "显示条件&S");
    Grab("hidden");

    // The same button now shows the conditions again, and everything must return to the sizes
    // measured at the start.
    Click("spbHide");
    EXPECT_EQ(report.ShapeBK().height(), designed);
    EXPECT_EQ(report.Grid()->y(), gridTop);
    EXPECT_TRUE(Edit("customerID").isVisible());
    EXPECT_TRUE(report.findChild<TqxRadioGroup*>("radisCheck")->isVisible());
    EXPECT_EQ(report.Button("spbHide").text(), "隐藏条件&H");
}

TEST_F(QueryTest, TheResultShowsItsTotalsAndCountsItsRows)
{
    TfrmLocalReport& report = Show(SampleSpec());
    LocalRows({{"{C1}", "C001", "东方百货", "1200.50"},
               {"{C2}", "C002", "华联商厦", "-200"},
               {"{C3}", "C003", "王府井", "1000000"}});
    // Kept only to compare addresses. It must not be read through after the query, which puts
    // another grid in its place.
    const TqxGrid* first = report.Grid();
    Click("spbQuery");
    TqxGrid& grid = *report.Grid();
    EXPECT_NE(&grid, first) << "every query has a grid of its own";
    ASSERT_GE(grid.LastDataRow(), 3);
    // There are three rows, so the fourth has no key.
    EXPECT_TRUE(grid.Cells(1, 4).isEmpty());
    // The key column has a width of -1 and is not shown, but its cells can still be read, as the
    // next check does.
    EXPECT_EQ(grid.Columns(1)->Width(), -1);
    EXPECT_EQ(grid.Cells(1, 2), "{C2}");
    EXPECT_EQ(grid.Cells(3, 3), "王府井");
    EXPECT_EQ(grid.Columns(0)->Title(), "序号");
    EXPECT_EQ(grid.Columns(4)->Title(), m_cache.GetFieldDesc("DTamount"));
    // 1200.50 - 200 + 1000000 = 1001000.50. The separators are removed and both sides parsed, so
    // the amounts are compared and not their format.
    EXPECT_EQ(Money::Parse(QString(grid.Cells(4, grid.SumRow())).remove(',')), Money::Parse(u"1001000.50"));
    // The counter follows the current row.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(2, 2)).center());
    EXPECT_TRUE(grid.Cells(2, grid.SumRow()).trimmed().startsWith("3/")) << grid.Cells(2, grid.SumRow()).toStdString();
    EXPECT_TRUE(grid.isVisible());
    Grab("result");
}

// Opens a pie, replaces it with bars, then changes between chart and grid by double-clicks.
TEST_F(QueryTest, ChartsShowTheRowsInOrderAndGiveTheGridBack)
{
    TfrmLocalReport& report = Show(SampleSpec());
    LocalRows({{"{C1}", "C001", "东方", "400"},
               {"{C2}", "C002", "华联", "300"},
               {"{C3}", "C003", "王府井", "200"},
               {"{C4}", "C004", "新世界", "100"},
               {"{C5}", "C005", "赛特", ""}});
    Click("spbQuery");

    report.PopChart().findChild<QAction*>("N2")->trigger();
    QChartView* pie = report.Chart();
    ASSERT_NE(pie, nullptr);
    EXPECT_TRUE(report.ChartInFront());
    EXPECT_EQ(pie->geometry(), report.ShapeGrid().geometry().adjusted(1, 1, -1, -1));
    // Taking value(0) gives null when there is no series, and the cast gives null for a series of
    // another kind; the assertion catches both.
    auto* slices = qobject_cast<QPieSeries*>(pie->chart()->series().value(0));
    ASSERT_NE(slices, nullptr);
    QStringList labels;
    for (const QPieSlice* slice : slices->slices())
        labels << slice->label();
    // The amounts add up to 1000, so 400 is 40.0%. The row without an amount keeps its place with
    // 0.0%, so that the slices match the rows one to one.
    EXPECT_EQ(labels, QStringList({"东方 40.0%", "华联 30.0%", "王府井 20.0%", "新世界 10.0%", "赛特 0.0%"}));
    EXPECT_FALSE(slices->slices().last()->isLabelVisible()) << "a slice too thin for its label";
    Grab("pie");

    // A second chart takes the place of the first.
    report.PopChart().findChild<QAction*>("N3")->trigger();
    ASSERT_NE(report.Chart(), nullptr);
    // Lets the events left over from the exchange run before the charts are counted.
    QApplication::processEvents();
    EXPECT_EQ(report.findChildren<QChartView*>().size(), 1);
    auto* bars = qobject_cast<QBarSeries*>(report.Chart()->chart()->series().value(0));
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 1);
    const QBarSet& values = *bars->barSets().first();
    ASSERT_EQ(values.count(), 5);
    EXPECT_EQ(values.at(0), 400);
    EXPECT_EQ(values.at(4), 0) << "an empty value counts as nothing";
    Grab("bars");

    QTest::mouseDClick(report.Chart()->viewport(), Qt::LeftButton);
    EXPECT_FALSE(report.ChartInFront());
    EXPECT_TRUE(report.Grid()->isVisible());
    // Without "相关主题" a double-click on the grid brings the chart back.
    TqxGrid& grid = *report.Grid();
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(1, 2)).center());
    EXPECT_TRUE(report.ChartInFront());
}

// The chart button is hidden for such a report, so the chart is made by a direct call. It must
// come out as a pie without slices, even though a row was found.
TEST_F(QueryTest, AReportWithoutChartColumnsChartsNothing)
{
    TfrmLocalReport& report = Show(UnchartedSpec());
    EXPECT_TRUE(report.Button("spbGrphic").isHidden());
    LocalRows({{"{C1}", "C001", "东方", "400"}});
    Click("spbQuery");
    report.CreatePieChart();
    ASSERT_NE(report.Chart(), nullptr);
    auto* slices = qobject_cast<QPieSeries*>(report.Chart()->chart()->series().value(0));
    ASSERT_NE(slices, nullptr);
    EXPECT_EQ(slices->count(), 0);
}

} // namespace
} // namespace pellora
