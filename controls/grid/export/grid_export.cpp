/*
 * Turns a grid into an .xlsx workbook through libxlsxwriter. GridToExcel() asks for a path and
 * shows any failure; WriteWorkbook() does the work and returns the reason as text. It first
 * settles the kind of each grid column with KindOf(), then writes row by row, titles first,
 * stopping at the first error. The book goes to a ".part" file, which is flushed and renamed over
 * the target, and is removed when a step fails.
 */
#include "controls/grid/export/grid_export.h"

#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace pellora {
namespace {

/// How a grid column goes into the sheet.
enum class Kind { Skipped, Empty, Text, Whole, Amount, Percent, Ledger };

// Picks the sheet kind of a column; the tests run from the strongest claim to the weakest. `col`
// must be a column of the grid, as GetColumns() gives null for others.
Kind KindOf(const TqxGrid& grid, int col)
{
    const TqxColumn& column = *grid.GetColumns(col);
    // Column 0 is kept as a blank sheet column even when its width is -1, because this test comes
    // before the one for hidden columns.
    if (col == 0)
        return Kind::Empty;
    if (grid.ColWidths(col) == -1)
        return Kind::Skipped;
    // A ledger amount is spread over neighbouring columns, one digit in each. The first stands for
    // the whole amount and the rest are skipped, so the sheet gets a single number.
    if (column.IsMutiCurrency())
        return grid.MutiCurrencyStart(col) == col ? Kind::Ledger : Kind::Skipped;
    // What such a column shows is not its own stored value, so it goes in as text even when the
    // column is also of a number kind.
    if (!column.DisplayFieldName().isEmpty() || !column.ValueList().isEmpty() || column.RowNo())
        return Kind::Text;
    if (column.IsInteger())
        return Kind::Whole;
    if (column.IsCurrency())
        return Kind::Amount;
    if (column.IsPercent())
        return Kind::Percent;
    return Kind::Text;
}

/// The most characters a sheet cell holds.
constexpr int kLongestText = 32'767;

/// Why the library could not write the workbook, in the user's words.
QString Reason(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
        return "无法创建文件：" + QString::fromLocal8Bit(std::strerror(errno));
    case LXW_ERROR_CREATING_TMPFILE:
        return "无法创建临时文件";
    case LXW_ERROR_READING_TMPFILE:
        return "无法读取临时文件";
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return "内存不足";
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return "写入文件时出错，磁盘可能已满";
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
        return "工作簿超过 4 GB，无法压缩";
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
        return "压缩工作簿时出错";
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("文字超过 %1 个字符，工作表的单元格放不下").arg(kLongestText);
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QStringLiteral("超出工作表的范围（一张工作表最多 %1 行、%2 列）").arg(LXW_ROW_MAX).arg(LXW_COL_MAX);
    default:
        return QStringLiteral("生成工作簿时出错（错误号 %1）").arg(static_cast<int>(error));
    }
}

/// The grid cell that a write failed on, as the user finds it: its row and its column's title.
QString Place(const TqxGrid& grid, int col, int row)
{
    const QString title = grid.CellText(col, 0).trimmed();
    const QString column = title.isEmpty() ? QStringLiteral("第 %1 列").arg(col) : QStringLiteral("“%1”列").arg(title);
    return row == 0 ? column + "的标题" : QStringLiteral("第 %1 行%2").arg(row).arg(column);
}

/// Writes one cell; a number column's cell that holds no number goes in as the text it shows.
lxw_error WriteCell(lxw_worksheet* sheet, int row, int sheetCol, Kind kind, const TqxGrid& grid, int col, int gridRow,
                    lxw_format* whole, lxw_format* amount, lxw_format* percent)
{
    const QString shown = grid.CellText(col, gridRow);
    const auto text = [&]() -> lxw_error {
        if (shown.isEmpty())
            return LXW_NO_ERROR;
        return worksheet_write_string(sheet, row, sheetCol, shown.toUtf8().constData(), nullptr);
    };
    const auto number = [&](lxw_format* format) -> lxw_error {
        // The number is read from the stored cell, not from the shown text, which may carry
        // formatting. When the stored text does not parse, the shown text is written instead.
        const QString cell = grid.Cells(col, gridRow).trimmed();
        if (cell.isEmpty())
            return LXW_NO_ERROR;
        const std::optional<Money> value = Money::Parse(cell);
        if (!value)
            return text();
        return worksheet_write_number(sheet, row, sheetCol, static_cast<double>(value->Real()), format);
    };
    switch (kind) {
    case Kind::Whole:
        return number(whole);
    case Kind::Amount:
        return number(amount);
    case Kind::Percent:
        return number(percent);
    case Kind::Ledger: {
        // A ledger with all 11 digit cells blank leaves the sheet cell empty rather than writing a
        // zero.
        bool any = false;
        for (int offset = 0; offset < 11; ++offset)
            any = any || !grid.Cells(col + offset, gridRow).trimmed().isEmpty();
        if (!any)
            return LXW_NO_ERROR;
        try {
            const double value = static_cast<double>(grid.MutiCurrencyToFloat(col, gridRow).Real());
            return worksheet_write_number(sheet, row, sheetCol, value, amount);
        } catch (const std::exception&) {
            // Digits that make no amount end up as the text of the first digit's cell, and the
            // export goes on.
            return text();
        }
    }
    default:
        return text();
    }
}

/// Pushes the written file to the disk, so that putting it in place cannot leave an empty one after a power cut.
bool Flush(const QString& path)
{
    // ReadWrite opens the existing file without truncating it, and gives fsync() a descriptor for
    // the data already written.
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && ::fsync(file.handle()) == 0;
}

} // namespace

std::optional<QString> WriteWorkbook(const TqxGrid& grid, const QString& path)
{
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        return "文件夹不存在：" + QDir::toNativeSeparators(target.absolutePath());
    // The workbook is made beside its target and takes its place only when it is whole.
    const QString partial = target.absoluteFilePath() + ".part";
    lxw_workbook* book = workbook_new(QFile::encodeName(partial).constData());
    if (!book)
        return "无法创建文件：" + QString::fromLocal8Bit(std::strerror(errno));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* title = workbook_add_format(book);
    format_set_bold(title);
    lxw_format* whole = workbook_add_format(book);
    format_set_num_format(whole, "#,##0");
    lxw_format* amount = workbook_add_format(book);
    format_set_num_format(amount, "#,##0.00");
    lxw_format* percent = workbook_add_format(book);
    // The quoted sign is plain text in the format, so 45 shows as 45%. An unquoted one would make
    // the sheet multiply by 100 and show 4500%.
    format_set_num_format(percent, "0\"%\"");

    // The place of a pair in this list is its sheet column, so skipped grid columns leave no gap:
    // with grid column 2 skipped, columns 0, 1 and 3 go to sheet columns 0, 1 and 2.
    std::vector<std::pair<int, Kind>> columns;
    int sheetCol = 0;
    for (int col = 0; col < grid.ColCount(); ++col) {
        const Kind kind = KindOf(grid, col);
        if (kind == Kind::Skipped)
            continue;
        columns.emplace_back(col, kind);
        // A ledger gets a fixed width, because its first grid column is only one digit wide.
        const int width = kind == Kind::Ledger ? 120 : std::max(grid.ColWidths(col), 0);
        // The library takes widths in characters, not pixels: 70 pixels become 10, and a column of
        // width 0 still gets 2.
        worksheet_set_column(sheet, sheetCol, sheetCol, std::max(width / 7.0, 2.0), nullptr);
        ++sheetCol;
    }

    lxw_error error = LXW_NO_ERROR;
    QString place;
    for (int row = 0; row < grid.RowCount() && error == LXW_NO_ERROR; ++row) {
        for (int at = 0; at < static_cast<int>(columns.size()) && error == LXW_NO_ERROR; ++at) {
            const auto [col, kind] = columns[at];
            // The sheet column is kept but gets neither title nor cells.
            if (kind == Kind::Empty)
                continue;
            if (row == 0) {
                const QString text = grid.CellText(col, 0);
                if (!text.isEmpty())
                    error = worksheet_write_string(sheet, 0, at, text.toUtf8().constData(), title);
            } else {
                error = WriteCell(sheet, row, at, kind, grid, col, row, whole, amount, percent);
            }
            if (error != LXW_NO_ERROR)
                place = Place(grid, col, row);
        }
    }
    // workbook_close() writes the file and frees the book with its sheet and formats, so it is
    // called after a failed cell as well, and none of those pointers may be used after it.
    const lxw_error closed = workbook_close(book);
    // An error from a cell came first and is the one to tell; the result of closing counts only
    // when the cells went well.
    if (error == LXW_NO_ERROR)
        error = closed;
    if (error != LXW_NO_ERROR) {
        QFile::remove(partial);
        // The place is empty when closing failed, since no single cell is to blame.
        return place.isEmpty() ? Reason(error) : place + "：" + Reason(error);
    }
    // The flush has to come before the rename: otherwise the new name could reach the disk ahead
    // of the data. As both names are in one folder, the rename replaces an old file in one step.
    if (!Flush(partial) || std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData())) {
        // Read before the partial file is removed, as that call may change errno.
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(partial);
        return "无法替换文件：" + why;
    }
    return std::nullopt;
}

void GridToExcel(TqxGrid& grid)
{
    QFileDialog dialog(&grid, "导出到 Excel");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter("Excel 工作簿 (*.xlsx)");
    dialog.setDefaultSuffix("xlsx");
    dialog.selectFile("*.xlsx");
    dialog.setLabelText(QFileDialog::Accept, "保存");
    dialog.setLabelText(QFileDialog::Reject, "取消");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().front();
    // The wait cursor's scope is this lambda, so it has ended before a failure message is shown.
    const std::optional<QString> failure = [&] {
        const WaitCursor wait;
        return WriteWorkbook(grid, path);
    }();
    if (failure)
        ShowHintMessage(QStringLiteral("文件 %1 未能写入：%2").arg(QDir::toNativeSeparators(path), *failure));
}

} // namespace pellora
