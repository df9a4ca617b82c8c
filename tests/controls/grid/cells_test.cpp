/*
 * Checks what a grid stores in its cells against what it shows for them, and how formulas, totals,
 * data set loads and title sorting change both. Cells gives the stored string and CellText the one
 * the user reads; they can differ by padding, separators, percent signs or looked-up names. The
 * bill tests write raw operands with SetCells, bring formulas and totals up to date with
 * RefreshSum or an edit, and then read the results. Row 0 is the title row, and with totals on the
 * last row holds the sums.
 */
#include "platform/data/data_set.h"
#include "tests/controls/grid/grid_fixture.h"

namespace pellora::testing {
namespace {

using GridCells = GridFixture;

/// A bill's lines: columns 1 style, 2 colour, 3 note, 4 quantity, 5 price, 6 amount = quantity x price.
class BillLines : public GridFixture {
protected:
    BillLines()
    {
        AddColumns(7);
        // While column 1 has a field name, a refresh stops computing formulas at the first empty
        // row.
        grid->GetColumns(1)->SetFieldName("styleID");
        grid->GetColumns(4)->SetIsInteger(true);
        grid->GetColumns(4)->SetSumOn(true);
        grid->GetColumns(5)->SetIsCurrency(true);
        grid->GetColumns(6)->SetIsCurrency(true);
        grid->GetColumns(6)->SetSumOn(true);
        grid->GetColumns(6)->SetFormula("[C4]*[C5]");
        grid->SetShowSum(true);
    }

    void Line(int row, const QString& style, const QString& quantity, const QString& price)
    {
        grid->SetCells(1, row, style);
        grid->SetCells(4, row, quantity);
        grid->SetCells(5, row, price);
    }
};

TEST_F(BillLines, FormulasAndTotalsFollowEveryEdit)
{
    Line(1, "S1", "4", "10");
    Line(2, "S2", "", "7.5");
    Line(3, "S3", "2", "1.5");
    // Nothing calls RefreshSum before the checks, so an edit in the unrelated note column has to
    // be enough for the formulas of all three rows and the totals: 4 x 10 = 40.00, nothing x 7.5 =
    // 0.00, 2 x 1.5 = 3.00.
    grid->SetEditText(3, 1, "note");
    EXPECT_EQ(grid->Cells(6, 1), "40.00");
    EXPECT_EQ(grid->Cells(6, 2), "0.00") << "an empty operand counts 0";
    EXPECT_EQ(grid->Cells(6, 3), "3.00");
    const int totals = grid->RowCount() - 1;
    EXPECT_EQ(grid->Cells(4, totals), "6");
    // The stored total is padded on the left, nine spaces and five characters making 14, while
    // CellText returns it trimmed. Code that reads totals through Cells has to expect the blanks.
    EXPECT_EQ(grid->Cells(6, totals), "         43.00") << "amount totals are 14 wide";
    EXPECT_EQ(grid->CellText(6, totals), "43.00");
    EXPECT_EQ(grid->CellText(0, totals), "合计");

    grid->GetColumns(6)->SetIsInteger(true);
    grid->RefreshSum();
    EXPECT_EQ(grid->Cells(6, 3), "3");
}

TEST_F(BillLines, AFormulaStopsAtTheFirstEmptyRowWhenColumnOneShowsAField)
{
    Line(1, "S1", "1", "1");
    // Row 2 stays empty, so the refresh ends there and row 3 gets no amount although both its
    // operands are present. Without the field name the gap no longer matters and row 3 becomes 5 x
    // 5 = 25.00.
    Line(3, "S3", "5", "5");
    grid->RefreshSum();
    EXPECT_EQ(grid->Cells(6, 1), "1.00");
    EXPECT_EQ(grid->Cells(6, 3), "");

    grid->GetColumns(1)->SetFieldName("");
    grid->RefreshSum();
    EXPECT_EQ(grid->Cells(6, 3), "25.00");
}

TEST_F(BillLines, AFormulaCanReadALedgerAmountAndFillOne)
{
    TqxColumn* ledger = grid->AddColumn();
    ledger->SetSumOn(true);
    ledger->SetIsMutiCurrency(true);
    // Column 6 is itself a formula, so it has to be computed before column 7 within the same
    // refresh: 3 x 12.25 = 36.75, doubled 73.50. Row 2 gives -1 x 3 x 2 = -6, and the total is
    // 67.50, or 675'000 units of a ten-thousandth.
    ledger->SetFormula("[C6]*2");
    Line(1, "S1", "3", "12.25");
    Line(2, "S2", "-1", "3");
    grid->RefreshSum();
    EXPECT_EQ(grid->MutiCurrencyToFloat(7, 1), Money::FromUnits(735'000));
    EXPECT_EQ(grid->MutiCurrencyToString(7, 1), "柒拾叁元伍角");
    EXPECT_EQ(grid->MutiCurrencyToFloat(7, grid->RowCount() - 1), Money::FromUnits(675'000));
    EXPECT_EQ(grid->MutiCurrencyToString(7, 2), "负陆元整");
}

TEST_F(BillLines, TotalsTooLongForTheLedgerKeepTheirValue)
{
    TqxColumn* ledger = grid->AddColumn();
    ledger->SetSumOn(true);
    ledger->SetIsMutiCurrency(true);
    grid->SetCells(1, 1, "S1");
    grid->SetCells(1, 2, "S2");
    // Nine whole digits and two decimals fill the eleven digit columns, so both amounts fit, but
    // their sum has ten whole digits. The digit cells then show # while the numeric and the
    // written-out value stay exact.
    grid->FillMutiCurrency(7, 1, Money(900'000'000));
    grid->FillMutiCurrency(7, 2, Money(300'000'000));
    grid->RefreshSum();
    const int totals = grid->RowCount() - 1;
    EXPECT_EQ(grid->MutiCurrencyToFloat(7, totals), Money(1'200'000'000));
    EXPECT_EQ(grid->MutiCurrencyToString(7, totals), "壹拾贰亿元整");
    EXPECT_EQ(grid->CellText(7, totals), "#");
    EXPECT_EQ(grid->CellText(15, totals), "#");
}

TEST_F(BillLines, WithoutTotalsTheLastRowIsData)
{
    grid->SetShowSum(false);
    const int last = grid->RowCount() - 1;
    Line(last, "S9", "2", "3");
    grid->RefreshSum();
    EXPECT_EQ(grid->Cells(4, last), "2");
    EXPECT_EQ(grid->Cells(6, last), "") << "stopped at the empty row 1";
    grid->GetColumns(1)->SetFieldName("");
    grid->RefreshSum();
    EXPECT_EQ(grid->Cells(6, last), "6.00");
}

TEST_F(BillLines, BadFormulasAndCellsEndInAMessageNotACrash)
{
    Show();
    Line(1, "S1", "2", "abc");
    // A price that is not a number makes the refresh throw, whereas the malformed formulas below
    // yield 0.00 and a message.
    EXPECT_THROW(grid->RefreshSum(), Error);

    Line(1, "S1", "2", "3");
    const std::pair<const char*, const char*> formulas[] = {
        {"[C4]*", "0.00"},
        {"[X4]*[C5]", "0.00"},
        {"[C40]*[C5]", "0.00"},
        {"2*-[C4]", "0.00"},
    };
    for (const auto& [formula, result] : formulas) {
        notices.clear();
        grid->GetColumns(6)->SetFormula(formula);
        grid->RefreshSum();
        // The second refresh meets the same bad formula again, and still only one notice may
        // result. The wait lets the event loop run before notices is read.
        grid->RefreshSum();
        QTest::qWait(30);
        EXPECT_EQ(grid->Cells(6, 1), result) << formula;
        EXPECT_EQ(notices, QStringList{"Error in formula."}) << formula << ": told once";
    }
    notices.clear();
    // The parentheses balance and the expression would be worth 2, so the 0.00 and the single
    // notice show that the nesting depth alone is refused.
    grid->GetColumns(6)->SetFormula(QString(5000, '(') + "[C4]" + QString(5000, ')'));
    grid->RefreshSum();
    QTest::qWait(30);
    EXPECT_EQ(grid->Cells(6, 1), "0.00");
    EXPECT_EQ(notices.size(), 1);

    // The price is 3, so the divisor is 3 - 3 = 0 and the refresh has to throw.
    grid->GetColumns(6)->SetFormula("[C4]/([C5]-3)");
    EXPECT_THROW(grid->RefreshSum(), Error);
}

TEST_F(GridCells, ShowsEachKindOfCellAsTheUserReadsIt)
{
    AddColumns(8);
    grid->GetColumns(1)->SetIsPercent(true);
    grid->GetColumns(2)->SetColumnType(ctList);
    // The cell holds an item's position counted from 0 and the items are trimmed, so 1 shows B. A
    // position past the end, or a cell that is not a number, shows nothing.
    grid->GetColumns(2)->SetValueList("A, B ,C");
    grid->GetColumns(3)->SetIsInteger(true);
    grid->GetColumns(4)->SetIsCurrency(true);
    Table colours({{"colorID"}, {"colorName"}});
    colours.AppendRow({"01", "红色 "});
    colours.AppendRow({"02", "蓝色"});
    DataSet lookup(colours);
    grid->GetColumns(5)->SetFieldName("colorID");
    grid->GetColumns(5)->SetDisplayFieldName("colorName");
    grid->GetColumns(5)->SetLookUpDataSet(&lookup);

    // 1.005 must become 1.01: as a binary double it lies slightly below the half and would round
    // to 1.00, so the rounding has to respect the decimal digits.
    const struct {
        int col;
        const char* cell;
        const char* shown;
    } cases[] = {
        {1, "15", "15%"},       {1, "", ""},           {2, "2", "C"},
        {2, "1", "B"},          {2, "7", ""},          {2, "x", ""},
        {3, "-1234", "-1,234"}, {3, "12", "12"},       {4, "1234.5", "1,234.50"},
        {4, "1.005", "1.01"},   {4, "", ""},           {5, "01", "红色"},
        {5, "03", ""},          {6, " text ", "text"},
    };
    for (const auto& c : cases) {
        grid->SetCells(c.col, 2, c.cell);
        EXPECT_EQ(grid->CellText(c.col, 2), QString::fromUtf8(c.shown)) << c.col << " " << c.cell;
    }
    EXPECT_EQ(grid->CellText(0, 7), "7");
    EXPECT_EQ(grid->CellText(3, 0), "C3");
}

TEST_F(GridCells, FillsFromTheDataSetAndDefaultsJoinAFilledRow)
{
    AddColumns(5);
    grid->GetColumns(1)->SetFieldName("styleNo");
    grid->GetColumns(2)->SetFieldName("active");
    grid->GetColumns(2)->SetColumnType(ctBoolean);
    grid->GetColumns(3)->SetFieldName("price");
    grid->GetColumns(3)->SetIsCurrency(true);
    grid->GetColumns(4)->SetDefaultValue("件");
    Table rows({{"styleNo"}, {"active", FieldType::Boolean}, {"price", FieldType::Money}});
    rows.AppendRow({" 007 ", true, 19.9_money});
    rows.AppendRow({"B2", false, Value()});
    rows.AppendRow({"C3", Value(), 5});
    DataSet styles(rows);
    grid->SetDataSet(&styles);
    grid->RefreshData();
    EXPECT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Cells(1, 1), "007");
    EXPECT_EQ(grid->Cells(2, 1), "1");
    EXPECT_EQ(grid->Cells(2, 3), "0");
    EXPECT_EQ(grid->CellText(3, 1), "19.90");
    // Qt's model leaves out the title row, so it counts 3 where RowCount gives 4.
    EXPECT_EQ(grid->model()->rowCount(), 3);

    grid->SetEditText(3, 2, "8");
    EXPECT_EQ(grid->Cells(4, 2), "件");
    EXPECT_EQ(grid->Cells(4, 1), "") << "only the edited row gets its defaults";

    // The load has to notice the missing field before it touches a cell, since the old contents
    // must survive the exception.
    grid->GetColumns(3)->SetFieldName("nothing");
    EXPECT_THROW(grid->RefreshData(), Error);
    EXPECT_EQ(grid->Cells(1, 1), "007") << "a missing field leaves the grid as it was";
}

TEST_F(GridCells, AGridWithTotalsGrowsAsItIsFilled)
{
    AddColumns(3);
    grid->GetColumns(1)->SetFieldName("n");
    grid->GetColumns(2)->SetCountOn(true);
    grid->SetShowSum(true);
    Table rows({{"n", FieldType::Integer}});
    for (int n = 1; n <= 40; ++n)
        rows.AppendRow({n});
    DataSet numbers(rows);
    grid->SetDataSet(&numbers);
    grid->RefreshData();
    // The 45 rows are the title, 40 records, three empty rows and the totals.
    EXPECT_EQ(grid->RowCount(), 45);
    EXPECT_EQ(grid->Cells(1, 40), "40");
    EXPECT_EQ(grid->Cells(1, 41), "");
    EXPECT_EQ(grid->CellText(2, grid->SumRow()), "  1/42") << "the count shows before the user moves";
    Show();
    Click(1, 3);
    EXPECT_EQ(grid->CellText(2, grid->SumRow()), "  3/42");
    grid->DeletedRow(3);
    EXPECT_EQ(grid->CellText(2, grid->SumRow()), QString("  %1/41").arg(grid->Row())) << "one row less";
}

TEST_F(GridCells, TitleSortAlternatesAndMarksTheTitle)
{
    AddColumns(3);
    grid->SetGridStyle(TGridStyles::FromBits(12));
    grid->GetColumns(1)->SetFieldName("code");
    grid->GetColumns(1)->SetTitle("编号");
    grid->GetColumns(2)->SetFieldName("name");
    grid->GetColumns(2)->SetTitle("名称");
    Table rows({{"code"}, {"name"}});
    rows.AppendRow({"B", "乙"});
    rows.AppendRow({"C", "丙"});
    rows.AppendRow({"A", "甲"});
    DataSet codes(rows);
    grid->SetDataSet(&codes);
    grid->RefreshData();
    Show();

    // GetTitleRect is in the grid's coordinates, so the point is mapped to the header's viewport.
    // Only a press is sent, with no release, so sorting has to start on the press.
    const auto pressTitle = [&](int col) {
        const QRect title = grid->GetColumns(col)->GetTitleRect();
        QTest::mousePress(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          grid->horizontalHeader()->viewport()->mapFrom(grid, title.center()));
    };
    // The mark is part of the string that Title returns. A second press on the same title reverses
    // the order; pressing another title takes the mark off the first and starts ascending again.
    pressTitle(1);
    EXPECT_EQ(grid->GetColumns(1)->Title(), "▲编号");
    EXPECT_EQ(grid->Cells(1, 1) + grid->Cells(1, 2) + grid->Cells(1, 3), "ABC");
    pressTitle(1);
    EXPECT_EQ(grid->GetColumns(1)->Title(), "▼编号");
    EXPECT_EQ(grid->Cells(1, 1) + grid->Cells(1, 2) + grid->Cells(1, 3), "CBA");
    pressTitle(2);
    EXPECT_EQ(grid->GetColumns(1)->Title(), "编号");
    EXPECT_EQ(grid->GetColumns(2)->Title(), "▲名称");
}

} // namespace
} // namespace pellora::testing
