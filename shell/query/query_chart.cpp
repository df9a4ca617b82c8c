// The report's charts: a pie or bars of one column of the result over another, laid over the grid. Labels stay
// readable however many rows there are: a slice too thin to hold its label shows it only when pointed at, and bar
// labels turn aslant, then thin out, while every bar's label and value stay in its tooltip.
#include "shell/query/query.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "platform/values/money.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QToolTip>
#include <QValueAxis>

namespace pellora {
namespace {

/// A slice below this share of the pie shows its label only when pointed at.
constexpr double kSmallSlice = 0.03;
/// Bars beyond this many have their labels aslant.
constexpr int kUprightBars = 8;
/// Bars beyond this many show every n-th label on the axis and no values over the bars.
constexpr int kLabelledBars = 24;

struct ChartPoint {
    double x = 0;
    double y = 0;
    QString label;
};

/// The charted rows of the grid: from row 1 to the one before the first whose key column is empty, so that neither
/// the empty row before the totals nor the totals are charted.
std::vector<ChartPoint> ChartPoints(const TqxGrid& grid, const QString& xField, const QString& yField)
{
    const int labelCol = xField.isEmpty() ? -1 : grid.ColumnIndex(xField);
    const int valueCol = yField.isEmpty() ? -1 : grid.ColumnIndex(yField);
    std::vector<ChartPoint> points;
    if (labelCol < 0 || valueCol < 0)
        return points;
    const TqxColumn& valueColumn = *grid.Columns(valueCol);
    for (int row = 1; row < grid.RowCount() && !grid.Cells(1, row).trimmed().isEmpty(); ++row) {
        // What is no number counts as nothing.
        const Money value = valueColumn.IsMutiCurrency()
                                ? grid.MutiCurrencyToFloat(valueCol, row)
                                : Money::Parse(grid.Cells(valueCol, row).trimmed()).value_or(Money());
        points.push_back({row * 10.0, double(value.Real()), grid.Cells(labelCol, row).trimmed()});
    }
    return points;
}

QString ValueText(double value)
{
    return QLocale(QLocale::Chinese, QLocale::China).toString(value, 'f', 2);
}

/// The labels of the axis under the bars: every `step`-th shown, the others blank. The axis takes each text once
/// only, so repeated and blank ones are told apart by invisible marks.
QStringList AxisLabels(const std::vector<ChartPoint>& points, int step)
{
    QStringList labels;
    QSet<QString> taken;
    for (qsizetype i = 0; i < qsizetype(points.size()); ++i) {
        QString label = i % step == 0 ? points[i].label : QString();
        while (taken.contains(label))
            label += QChar(0x200B);
        taken.insert(label);
        labels << label;
    }
    return labels;
}

/// The chart's own view: its double-click is the window's.
class ChartView : public QChartView {
public:
    ChartView(QChart* chart, TfrmQuery* window) : QChartView(chart, window), m_window(window) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        event->accept();
        Guarded([&] { m_window->OnDBClick(*this); });
    }

private:
    TfrmQuery* m_window;
};

} // namespace

QChartView& TfrmQuery::NewChart()
{
    auto* chart = new QChart();
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->legend()->hide();
    chart->setFont(font());
    auto* view = new ChartView(chart, this);
    view->setObjectName("Chart");
    view->setFrameShape(QFrame::NoFrame);
    view->setRenderHint(QPainter::Antialiasing);
    return *view;
}

void TfrmQuery::CreateLineChart()
{
    SetChart(nullptr);
    QChartView& view = NewChart();
    view.chart()->addSeries(new QLineSeries(view.chart()));
    SetChart(&view);
    FormResize();
}

void TfrmQuery::CreatePieChart()
{
    SetChart(nullptr);
    QChartView& view = NewChart();
    auto* series = new QPieSeries(view.chart());
    view.chart()->addSeries(series);
    FillChart(*series);
    SetChart(&view);
    FormResize();
}

void TfrmQuery::CreateBarChart()
{
    SetChart(nullptr);
    QChartView& view = NewChart();
    auto* series = new QBarSeries(view.chart());
    view.chart()->addSeries(series);
    FillChart(*series);
    SetChart(&view);
    FormResize();
}

void TfrmQuery::FillChart(QAbstractSeries& series)
{
    const std::vector<ChartPoint> points = ChartPoints(*Grid(), XField(), YField());
    if (auto* pie = qobject_cast<QPieSeries*>(&series)) {
        pie->clear();
        for (const ChartPoint& point : points) {
            QPieSlice* slice = pie->append(point.label, std::max(0.0, point.y));
            slice->setProperty("caption", point.label);
            slice->setProperty("value", point.y);
        }
        for (QPieSlice* slice : pie->slices()) {
            const QString text = QString("%1 %2%").arg(slice->property("caption").toString(),
                                                       QString::number(slice->percentage() * 100, 'f', 1));
            slice->setLabel(text);
            const bool small = slice->percentage() < kSmallSlice;
            slice->setLabelVisible(!small);
            QObject::connect(slice, &QPieSlice::hovered, slice, [slice, small](bool on) {
                if (small)
                    slice->setLabelVisible(on);
                if (on)
                    QToolTip::showText(QCursor::pos(),
                                       slice->label() + "\n" + ValueText(slice->property("value").toDouble()));
            });
        }
        return;
    }
    auto* bars = qobject_cast<QBarSeries*>(&series);
    if (bars == nullptr)
        return;
    bars->clear();
    QChart* chart = bars->chart();
    if (chart != nullptr) {
        for (QAbstractAxis* axis : chart->axes())
            chart->removeAxis(axis);
    }
    if (points.empty())
        return;
    auto* set = new QBarSet(YField());
    // The values stand above the bars, on the white of the chart.
    set->setLabelColor(Qt::black);
    for (const ChartPoint& point : points)
        set->append(point.y);
    const int count = int(points.size());
    const bool labelled = count <= kLabelledBars;
    bars->append(set);
    bars->setLabelsVisible(labelled);
    bars->setLabelsFormat("@value");
    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    QObject::connect(set, &QBarSet::hovered, set, [points](bool on, int index) {
        if (on && index >= 0 && index < int(points.size()))
            QToolTip::showText(QCursor::pos(), points[index].label + "\n" + ValueText(points[index].y));
    });
    if (chart == nullptr)
        return;
    auto* categories = new QBarCategoryAxis(chart);
    categories->append(AxisLabels(points, labelled ? 1 : (count + kLabelledBars - 1) / kLabelledBars));
    categories->setLabelsAngle(count > kUprightBars ? -45 : 0);
    categories->setLabelsFont(font());
    chart->addAxis(categories, Qt::AlignBottom);
    bars->attachAxis(categories);
    auto* values = new QValueAxis(chart);
    values->setLabelFormat("%.0f");
    // Room above the highest bar for its value, and the axis through zero.
    const auto [lowest, highest] = std::ranges::minmax(points, {}, &ChartPoint::y);
    values->setRange(std::min(0.0, lowest.y * 1.1), std::max(1.0, highest.y * 1.1));
    values->applyNiceNumbers();
    chart->addAxis(values, Qt::AlignLeft);
    bars->attachAxis(values);
}

} // namespace pellora
