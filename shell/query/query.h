#pragma once

#include "platform/data/data_set.h"
#include "runtime/forms/basic.h"

#include <QDate>
#include <QPointer>

#include <utility>
#include <vector>

class QAbstractSeries;
class QChartView;
class QFrame;
class QLineEdit;
class QMenu;
class QToolButton;

namespace pellora {

class TqxGrid;

/// The spans of days that the period menu offers. Weeks start on Monday.
enum class TReportPeriod { Today, Yesterday, ThisWeek, LastWeek, ThisMonth, LastMonth, ThisYear, LastYear, All };

/// The first and the last day of a period, both taken whole, as seen on `today`. "Today" runs to tomorrow, so that a
/// day's report also holds what is booked after midnight before anyone looks.
std::pair<QDate, QDate> PeriodDates(TReportPeriod period, QDate today);

/// A grid as every list of results shows them: totals, no border, read-only, a vertical scroll bar and no horizontal
/// one, banded rows, and the row number titled "序号" in column 0. What a double-click does is the window's.
TqxGrid* NewResultGrid(QWidget* parent);
/// Takes a result grid that a new one replaces out of its window: the grid may be the one whose event runs this, so it
/// goes once the event is over, and it is no child of the window from now on, so that nobody finds it there.
void RetireResultGrid(TqxGrid& grid);

/// The base of every report window: one call of a server procedure, whose "@" parameters the user fills through the
/// condition editors of the window (made from placeholder labels, as every field editor is), shown in a read-only grid
/// with totals, as a pie or bar chart of two of its columns, printed or exported to a workbook. A double-click on a
/// row leads on to what the row stands for.
///
/// A report is modeless and stays above the other windows; it frees itself when it closes. A derived report sets its
/// call text in Init(), composes and runs the call in Query() and defines its columns in FillGrid(), each before the
/// base's part.
class TfrmQuery : public TfrmBasic {
    Q_OBJECT

public:
    /// The keys chosen for an edit box through a pop-up that checks several rows, one entry per edit box.
    using KeyEntries = std::vector<std::pair<QPointer<QLineEdit>, QString>>;

    explicit TfrmQuery(QWidget* owner = nullptr);
    ~TfrmQuery() override;

    /// The base's create, the first result grid, the editors of the condition placeholders placed on the window, then
    /// Init(); the condition frame's height as it then is is the one that showing the conditions restores.
    void FormCreate() override;

    // The operations a report overrides, in the order they were added.

    /// Replaces the result grid and has FillGrid() define it; a report composes its call and fills GetDataSet() first.
    virtual void Query();
    /// Empties every condition.
    virtual void Clear();
    /// The print preview of the result; offline it tells the user and does nothing else.
    virtual void Print();
    /// Writes the result grid into a workbook that the user names.
    virtual void ToExcel();
    /// Hides the conditions, or shows them again.
    virtual void ShowHide();
    /// What a double-click on a row leads to; the base leads nowhere.
    virtual void TopicGroup();
    /// The report's configuration: the call text and the chart's columns. The base sets nothing.
    virtual void Init();
    /// Binds the result to the grid, whose columns a report has defined first, and titles them.
    virtual void FillGrid();
    /// An empty line chart, which a report that uses it fills itself.
    virtual void CreateLineChart();
    /// A pie of the chart's value column over its label column, each slice with its label and percent.
    virtual void CreatePieChart();
    /// Bars of the chart's value column over its label column, each with its label and value.
    virtual void CreateBarChart();
    /// Fills a pie or bar series from the grid's rows, from the first to the one before the first without a key; a
    /// value that is empty or no number counts as 0.
    virtual void FillChart(QAbstractSeries& series);

    /// Remembers the keys that a pop-up checking several rows chose for its edit box.
    void AfterSetData(QObject& sender) override;
    /// The conditions' captions, then every result column's from the column dictionary.
    void RefreshCaption() override;

    // The handlers, by the names the window's controls are bound to.

    /// Shows the program's caption, titles the grid and puts today and tomorrow into the date conditions. A report
    /// that presets conditions calls it first.
    virtual void FormShow();
    void FormResize();
    /// Gives back to each edit box the keys checked for it, then runs Query().
    void spbQueryClick();
    void spbClearClick() { Clear(); }
    void spbPrintClick() { Print(); }
    void spbExcelClick() { ToExcel(); }
    void spbHideClick() { ShowHide(); }
    /// TopicGroup(); a report that leads on from a row calls it first.
    virtual void spbGoClick();
    void spbTimeClick();
    void spbGrphicClick();
    /// Puts a period into the date conditions "edtdateStarted" and "edtdateTo"; a window without them is left alone.
    void SetPeriod(TReportPeriod period, QDate today = QDate::currentDate());
    void N2Click();
    void N3Click();
    /// A double-click on the chart brings the grid back; one on the grid leads on from the row while "相关主题" shows,
    /// and otherwise brings the chart back, if there is one.
    void OnDBClick(QObject& sender);

    // What the window holds

    TqxGrid* Grid() const { return m_grid; }
    void SetGrid(TqxGrid* grid);
    DataSet& GetDataSet() { return m_dataSet; }
    const QString& CommandText() const { return m_commandText; }
    void SetCommandText(const QString& text) { m_commandText = text; }
    QChartView* Chart() const { return m_chart; }
    void SetChart(QChartView* chart);
    const QString& XField() const { return m_xField; }
    void SetXField(const QString& field) { m_xField = field; }
    const QString& YField() const { return m_yField; }
    void SetYField(const QString& field) { m_yField = field; }
    int ConditionHeight() const { return m_conditionHeight; }
    const KeyEntries& KeyList() const { return m_keyList; }
    /// Whether the chart, rather than the grid, is in front.
    bool ChartInFront() const;

    /// The frames of the conditions and of the result, and the title over the conditions.
    QFrame& ShapeBK() const { return *m_shapeBK; }
    QFrame& ShapeGrid() const { return *m_shapeGrid; }
    QToolButton& Button(const char* name) const;
    QMenu& PopTime() const { return *m_popTime; }
    QMenu& PopChart() const { return *m_popChart; }

protected:
    /// Closes without asking: a report holds nothing to save. Empties the chosen keys.
    virtual void FormClose();
    /// Shows the grid or the chart over the other, which steps back out of sight.
    void BringToFront(QWidget& widget);

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    /// A result grid whose double-click leads on from the row.
    TqxGrid* NewGrid();
    /// The chart's view with the chart's look, in place of the one before.
    QChartView& NewChart();
    /// The field controls placed directly on the window that hiding the conditions hides.
    QList<QWidget*> ConditionControls() const;

    QFrame* m_shapeBK = nullptr;
    QFrame* m_shapeGrid = nullptr;
    QFrame* m_bevel = nullptr;
    QWidget* m_top = nullptr;
    QLabel* m_programDescLabel = nullptr;
    QMenu* m_popTime = nullptr;
    QMenu* m_popChart = nullptr;
    TqxGrid* m_grid = nullptr;
    QChartView* m_chart = nullptr;
    DataSet m_dataSet;
    KeyEntries m_keyList;
    QString m_commandText;
    QString m_xField;
    QString m_yField;
    int m_conditionHeight = 38;
    bool m_shown = false;
};

} // namespace pellora
