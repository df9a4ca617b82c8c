/*
 * Writes a filled grid to an .xlsx file and reads it back with a separate Python script, so that
 * an error in the writing library cannot hide itself. WriteWorkbook returns no value on success
 * and a message on failure; GridToExcel asks for the path in a dialog first and shows the message
 * as a notice. A grid row lands one sheet row lower, since the grid counts from 0 and the sheet
 * from 1. The checks cover cell types, hidden and ledger columns, failures and the limits of a
 * sheet.
 */
#include "controls/grid/export/grid_export.h"
#include "tests/controls/grid/grid_fixture.h"

#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace pellora::testing {
namespace {

/// Reads a workbook's first sheet with Python's own zip and XML readers, apart from the library that wrote it: each
/// cell as [row, column, kind, value], where kind is "s" for text, "n" for a number and "f" for a formula.
QJsonArray ReadSheet(const QString& path)
{
    // Column letters are read as base 26 with A = 1, so AB is 1 x 26 + 2 = 28. A formula is tested
    // for before anything else, so one that also carries a computed value is still reported as
    // "f".
    static const char* kReader = R"(
import json, sys, zipfile, xml.etree.ElementTree as tree
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
book = zipfile.ZipFile(sys.argv[1])
strings = [''.join(t.text or '' for t in si.iter('{%s}t' % ns['m']))
           for si in tree.fromstring(book.read('xl/sharedStrings.xml')).findall('m:si', ns)] \
          if 'xl/sharedStrings.xml' in book.namelist() else []
cells = []
for c in tree.fromstring(book.read('xl/worksheets/sheet1.xml')).iter('{%s}c' % ns['m']):
    ref = c.get('r'); letters = ''.join(ch for ch in ref if ch.isalpha()); row = int(ref[len(letters):])
    col = 0
    for ch in letters: col = col * 26 + ord(ch) - 64
    v = c.find('m:v', ns)
    if c.find('m:f', ns) is not None: cells.append([row, col, 'f', ''])
    elif c.get('t') == 's': cells.append([row, col, 's', strings[int(v.text)]])
    elif c.get('t') == 'inlineStr': cells.append([row, col, 's', c.find('m:is/m:t', ns).text])
    elif v is not None: cells.append([row, col, 'n', v.text])
print(json.dumps(cells, ensure_ascii=False))
)";
    QProcess python;
    python.start("python3", {"-c", kReader, path});
    // Python gets 30 seconds. ADD_FAILURE marks the test as failed without ending it, so the
    // caller goes on with an empty array and its own checks fail as well.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << "the workbook could not be read: " << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

/// The cell at a sheet row and column (both from 1), as "kind:value"; empty when there is none.
QString At(const QJsonArray& cells, int row, int col)
{
    for (const QJsonValue cell : cells) {
        const QJsonArray c = cell.toArray();
        if (c[0].toInt() == row && c[1].toInt() == col)
            return c[2].toString() + ":" + c[3].toString();
    }
    return {};
}

// Fills 40 rows with text codes, integers, amounts, a hidden column and a ledger group, which
// between them call for different handling on export. Two notes look like formulas, and the folder
// for the files is removed with the fixture.
class GridExport : public GridFixture {
protected:
    GridExport()
    {
        AddColumns(6);
        grid->GetColumns(1)->SetTitle("款号");
        grid->GetColumns(2)->SetTitle("数量");
        grid->GetColumns(2)->SetIsInteger(true);
        grid->GetColumns(2)->SetSumOn(true);
        grid->GetColumns(3)->SetTitle("金额");
        grid->GetColumns(3)->SetIsCurrency(true);
        grid->GetColumns(3)->SetSumOn(true);
        grid->GetColumns(4)->SetTitle("隐藏");
        grid->GetColumns(4)->SetWidth(-1);
        grid->GetColumns(5)->SetTitle("备注");
        TqxColumn* ledger = grid->AddColumn();
        ledger->SetTitle("借方");
        ledger->SetSumOn(true);
        ledger->SetIsMutiCurrency(true);
        grid->SetShowSum(true);
        // Row 0 is the title, rows 1 to 40 are data, row 41 stays empty and row 42 holds the
        // totals.
        grid->SetRowCount(43);
        for (int row = 1; row <= 40; ++row) {
            grid->SetCells(1, row, QString("%1").arg(row, 4, 10, QChar('0')));
            grid->SetCells(2, row, QString::number(row));
            grid->SetCells(3, row, QString::number(row * 1000 + 0.25, 'f', 2));
            grid->SetCells(4, row, "secret");
            // 10'000 units are 1.00, so the ledger amount equals the row number.
            grid->FillMutiCurrency(6, row, Money::FromUnits(qint64{row} * 10'000));
        }
        grid->SetCells(5, 3, "=1+2");
        grid->SetCells(5, 4, "@SUM(A1)");
        grid->RefreshSum();
    }

    QTemporaryDir folder;
};

TEST_F(GridExport, WritesEveryRowWhereverTheGridIsScrolledWithNumbersAsNumbers)
{
    // The small window forces the grid to scroll, so an export that took only the visible rows
    // would lose the first ones; the assertion below makes sure that it did scroll.
    window.resize(500, 200);
    Show();
    grid->SetTopRow(15);
    ASSERT_GT(grid->TopRow(), 1);
    const QString path = folder.filePath("明细.xlsx");
    ASSERT_EQ(WriteWorkbook(*grid, path), std::nullopt);
    const QJsonArray cells = ReadSheet(path);

    EXPECT_EQ(At(cells, 1, 1), "") << "column 0 keeps its sheet column empty";
    EXPECT_EQ(At(cells, 1, 2), "s:款号");
    EXPECT_EQ(At(cells, 1, 5), "s:备注") << "the hidden column takes no sheet column";
    // The hidden column 4 is skipped, which puts grid column 5 in sheet column 5, and the eleven
    // ledger columns share sheet column 6.
    EXPECT_EQ(At(cells, 1, 6), "s:借方");
    for (int row = 1; row <= 40; ++row) {
        EXPECT_EQ(At(cells, row + 1, 2), QString("s:%1").arg(row, 4, 10, QChar('0')));
        EXPECT_EQ(At(cells, row + 1, 3), QString("n:%1").arg(row));
        EXPECT_EQ(At(cells, row + 1, 4), QString("n:%1.25").arg(row * 1000));
        EXPECT_EQ(At(cells, row + 1, 6), QString("n:%1").arg(row));
    }
    EXPECT_EQ(At(cells, 4, 5), "s:=1+2") << "text is never a formula";
    EXPECT_EQ(At(cells, 5, 5), "s:@SUM(A1)");
    for (const QJsonValue cell : cells)
        EXPECT_NE(cell.toArray()[2].toString(), "f");
    // The last grid row is RowCount - 1, which is sheet row RowCount. The sums are 1 + ... + 40 =
    // 820 and 820 x 1000 + 40 x 0.25 = 820010.
    const int totals = grid->RowCount();
    EXPECT_EQ(At(cells, totals, 3), "n:820");
    EXPECT_EQ(At(cells, totals, 4), "n:820010");
    EXPECT_EQ(At(cells, totals, 6), "n:820");
    EXPECT_EQ(At(cells, totals - 1, 3), "") << "the filler row stays empty";
}

TEST_F(GridExport, AFailureSaysThatTheFileCouldNotBeWrittenAndWhy)
{
    const std::optional<QString> noFolder = WriteWorkbook(*grid, folder.filePath("nowhere/明细.xlsx"));
    ASSERT_TRUE(noFolder);
    EXPECT_TRUE(noFolder->startsWith("文件夹不存在")) << noFolder->toStdString();

    // A folder that already bears the target's name blocks the last step, and the temporary file
    // must not be left behind.
    QDir(folder.path()).mkdir("taken.xlsx");
    const std::optional<QString> aFolder = WriteWorkbook(*grid, folder.filePath("taken.xlsx"));
    ASSERT_TRUE(aFolder);
    EXPECT_FALSE(QFile::exists(folder.filePath("taken.xlsx.part")));

    // The workbook is made beside its target first; here something else stands in that place.
    QDir(folder.path()).mkdir("blocked.xlsx.part");
    Show();
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.nameFilters().join(";"), "Excel 工作簿 (*.xlsx)");
        dialog.selectFile(folder.filePath("blocked.xlsx"));
        // QFileDialog declares accept as protected, so it is called through QDialog, where it is
        // public; being virtual, the file dialog's own version still runs.
        static_cast<QDialog&>(dialog).accept();
    });
    GridToExcel(*grid);
    QTest::qWait(50);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("未能写入")) << notices[0].toStdString();
    EXPECT_FALSE(notices[0].contains("Excel没有安装"));
}

TEST_F(GridExport, ALimitOfTheSheetIsNamedInChineseWithItsCell)
{
    // One character over the limit refuses the whole workbook, and neither the target nor its
    // temporary file may exist afterwards. The message counts rows as the grid does, so row 7 here
    // is sheet row 8 in the check below.
    grid->SetCells(5, 7, QString(32'768, u'长'));
    const QString path = folder.filePath("明细.xlsx");
    EXPECT_EQ(WriteWorkbook(*grid, path), "第 7 行“备注”列：文字超过 32767 个字符，工作表的单元格放不下");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + ".part"));

    // A cell at the sheet's limit still goes in whole.
    grid->SetCells(5, 7, QString(32'767, u'长'));
    ASSERT_EQ(WriteWorkbook(*grid, path), std::nullopt);
    EXPECT_EQ(At(ReadSheet(path), 8, 5), "s:" + QString(32'767, u'长'));
}

TEST(GridExportLimits, ARowPastTheSheetIsNamed)
{
    TqxGrid grid;
    grid.SetColCount(2);
    grid.GetColumns(1)->SetTitle("款号");
    // The last grid row is 1'048'576, which would need sheet row 1'048'577, one more than a sheet
    // has.
    grid.SetRowCount(1'048'577);
    grid.SetCells(1, 1'048'576, "A01");
    QTemporaryDir folder;
    EXPECT_EQ(WriteWorkbook(grid, folder.filePath("明细.xlsx")),
              "第 1048576 行“款号”列：超出工作表的范围（一张工作表最多 1048576 行、16384 列）");
}

TEST_F(GridExport, TheSaveDialogIsPresetForAWorkbook)
{
    Show();
    const QString path = folder.filePath("单据.xlsx");
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.defaultSuffix(), "xlsx");
        dialog.selectFile(path);
        static_cast<QDialog&>(dialog).accept();
    });
    GridToExcel(*grid);
    EXPECT_TRUE(notices.isEmpty());
    // Sheet cell B2 is column 1 of the first data row; the leading zeros survive because the code
    // is written as text.
    EXPECT_EQ(At(ReadSheet(path), 2, 2), "s:0001");
}

} // namespace
} // namespace pellora::testing
