// What a grid costs as it grows: scrolling and painting, lookups, a commit against a repaint, and filling.

#include "controls/grid/grid.h"
#include "platform/data/data_set.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace pellora {
namespace {

/// A bill's lines as a window shows them: code, colour, quantity, price, amount and a note, with totals.
std::unique_ptr<TqxGrid> BillGrid(int rows)
{
    auto grid = std::make_unique<TqxGrid>();
    grid->resize(900, 600);
    grid->SetGridStyle(TGridStyles::FromBits(53));
    grid->SetColCount(8);
    grid->GetColumns(0)->SetRowNo(true);
    for (int col = 1; col < 8; ++col)
        grid->GetColumns(col)->SetWidth(90);
    grid->GetColumns(1)->SetFieldName("styleNo");
    grid->GetColumns(3)->SetFieldName("qty");
    grid->GetColumns(3)->SetIsInteger(true);
    grid->GetColumns(3)->SetSumOn(true);
    grid->GetColumns(4)->SetFieldName("price");
    grid->GetColumns(4)->SetIsCurrency(true);
    grid->GetColumns(5)->SetIsCurrency(true);
    grid->GetColumns(5)->SetSumOn(true);
    grid->GetColumns(5)->SetFormula("[C3]*[C4]");
    grid->GetColumns(6)->SetIsCurrency(true);
    grid->GetColumns(6)->SetFormula("[C5]*0.13");
    grid->SetShowSum(true);
    grid->SetRowCount(rows + 3);
    for (int row = 1; row <= rows; ++row) {
        grid->SetCells(1, row, QString("S%1").arg(row, 6, 10, QChar('0')));
        grid->SetCells(2, row, "红色");
        grid->SetCells(3, row, QString::number(row % 17 + 1));
        grid->SetCells(4, row, QString::number(row % 300 + 0.5, 'f', 2));
        grid->SetCells(7, row, "备注");
    }
    grid->show();
    QApplication::processEvents();
    return grid;
}

void Paint(TqxGrid& grid, QImage& canvas)
{
    QPainter painter(&canvas);
    grid.render(&painter);
}

/// Scrolls by a page and paints the grid; what it costs should follow the rows in view, not the rows held.
void ScrollAndPaint(benchmark::State& state)
{
    const auto grid = BillGrid(static_cast<int>(state.range(0)));
    QImage canvas(grid->size(), QImage::Format_ARGB32_Premultiplied);
    const int pages = std::max(grid->LastDataRow() - grid->VisibleRowCount(), 1);
    int top = 1;
    for (auto _ : state) {
        top = top + 17 > pages ? 1 : top + 17;
        grid->SetTopRow(top);
        Paint(*grid, canvas);
    }
}
BENCHMARK(ScrollAndPaint)->Arg(100)->Arg(100'000)->Unit(benchmark::kMicrosecond);

/// The text of a lookup cell, in a table of so many records.
void LookupCellText(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    Table table({{"colorID"}, {"colorName"}});
    for (int record = 0; record < records; ++record)
        table.AppendRow({QString("{%1}").arg(record), QString("颜色%1").arg(record)});
    DataSet colours(table);
    TqxGrid grid;
    grid.SetColCount(3);
    grid.GetColumns(1)->SetFieldName("colorID");
    grid.GetColumns(1)->SetDisplayFieldName("colorName");
    grid.GetColumns(1)->SetLookUpDataSet(&colours);
    grid.SetRowCount(101);
    for (int row = 1; row <= 100; ++row)
        grid.SetCells(1, row, QString("{%1}").arg(row * 7919 % records));
    int row = 0;
    for (auto _ : state) {
        row = row % 100 + 1;
        benchmark::DoNotOptimize(grid.CellText(1, row));
    }
}
BENCHMARK(LookupCellText)->Arg(100)->Arg(100'000);

/// A quantity typed into a grid of 500 lines with two formula columns, against one repaint of that grid.
void CommitCell(benchmark::State& state)
{
    const auto grid = BillGrid(500);
    int quantity = 0;
    for (auto _ : state)
        grid->SetEditText(3, 250, QString::number(++quantity % 50));
}
BENCHMARK(CommitCell)->Unit(benchmark::kMicrosecond);

void RepaintGrid(benchmark::State& state)
{
    const auto grid = BillGrid(500);
    QImage canvas(grid->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        Paint(*grid, canvas);
}
BENCHMARK(RepaintGrid)->Unit(benchmark::kMicrosecond);

/// Filling the grid from a data set of so many records.
void FillFromDataSet(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    Table table({{"styleNo"}, {"qty", FieldType::Integer}, {"price", FieldType::Money}});
    for (int record = 0; record < records; ++record)
        table.AppendRow({QString("S%1").arg(record), record % 17, Money::FromUnits(qint64{record} * 125)});
    DataSet lines(table);
    const auto grid = BillGrid(10);
    grid->SetDataSet(&lines);
    for (auto _ : state)
        grid->RefreshData();
}
BENCHMARK(FillFromDataSet)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pellora
