// Laying out a window's grid over pages: header, rows, totals and footer, drawn and recorded at once.
#include "controls/editors/inplace_edit.h"
#include "controls/grid/grid.h"
#include "controls/library/texts.h"
#include "platform/text/sql_text.h"
#include "platform/values/money.h"
#include "runtime/cache/cache.h"
#include "runtime/forms/field_names.h"
#include "shell/bill/bill.h"
#include "shell/document/document.h"
#include "shell/print/print_engine.h"
#include "shell/query/query.h"

#include <QAbstractButton>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <unistd.h>

namespace pellora {

namespace {

/// A rectangle by its edges, the right and bottom ones outside it.
QRect Edges(int left, int top, int right, int bottom)
{
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

int RightOf(QRect rect)
{
    return rect.x() + rect.width();
}

int BottomOf(QRect rect)
{
    return rect.y() + rect.height();
}

/// The font sized in pixels, as large as it shows on the screen, so that a page measures it as it draws it.
QFont InPixels(QFont font)
{
    if (font.pixelSize() <= 0)
        font.setPixelSize(std::max(1, QFontInfo(font).pixelSize()));
    return font;
}

/// A font of the canvas's family in points as the screen shows them.
QFont Sized(const QFont& base, int points, bool bold)
{
    QFont font = base;
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

/// The text that a control of the window shows, found by its name without regard to case; empty when there is none.
QString ControlText(const QObject& window, const QString& name)
{
    const QWidget* control = FindControl<QWidget*>(window, name);
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    return {};
}

bool HasControl(const QObject& window, const QString& name)
{
    return FindControl<QWidget*>(window, name) != nullptr;
}

/// An amount as bills print it: two decimals and thousands separators.
QString AmountText(const Money& amount)
{
    return AddThousandSeperator(amount.Fixed(2));
}

/// The trimmed text of a field of the cached record whose key field holds the key.
QString CachedField(TfrmCache& cache, const QString& table, const QString& keyField, const QString& key,
                    const QString& field)
{
    DataSet* rows = cache.DataSets(table);
    if (rows == nullptr || key.isEmpty())
        return {};
    const DataSet all = rows->Unfiltered();
    const std::optional<Row> found = all.Find(keyField, key);
    return found && all.HasField(field) ? found->Text(field).trimmed() : QString();
}

} // namespace

/// A column as it prints: its grid column, or the first of a ledger group, and where it stands on the page.
struct TqxPageController::PrintedColumn {
    int col = 0;
    int left = 0;
    int right = 0;
    bool ledger = false;
};

TqxPageController::TqxPageController(QWidget* owner, QPrinter& printer)
    : QObject(owner), m_owner(owner), m_printer(printer)
{
}

TqxPageController::~TqxPageController()
{
    Clear();
}

void TqxPageController::Clear()
{
    for (const QPointer<TqxPage>& page : m_pages)
        delete page.data();
    m_pages.clear();
    m_pageIndex = 0;
}

void TqxPageController::Prepare()
{
    m_grid = nullptr;
    if (auto* report = qobject_cast<TfrmQuery*>(m_dataSource.data()))
        m_grid = report->Grid();
    else if (auto* bill = qobject_cast<TfrmBill*>(m_dataSource.data()))
        m_grid = bill->Grid();
    else if (auto* document = qobject_cast<TfrmDocument*>(m_dataSource.data()))
        m_grid = document->MasterGrid();
    ObjectToPage();
}

bool TqxPageController::Print()
{
    if (m_pages.empty())
        return false;
    const auto print = [&] {
        QPainter painter;
        if (!painter.begin(&m_printer))
            return false;
        const QSizeF target = m_printer.pageRect(QPrinter::DevicePixel).size();
        for (std::size_t i = 0; i < m_pages.size(); ++i) {
            if (i > 0)
                m_printer.newPage();
            m_pages[i]->ObjectToPrinter(painter, target);
        }
        return painter.end();
    };
    const QString file = m_printer.outputFileName();
    if (file.isEmpty())
        return print();

    // Qt's PDF output says nothing of a write that failed, as on a full disk. The PDF goes to a draft beside its
    // file, and takes the file's place only once it is whole, ending as every PDF does, and on disk.
    const QString draft = file + ".part";
    m_printer.setOutputFileName(draft);
    const bool printed = print();
    m_printer.setOutputFileName(file);
    const auto whole = [&] {
        QFile written(draft);
        if (!printed || !written.open(QIODevice::ReadWrite) || written.size() < 6 || !written.seek(written.size() - 6))
            return false;
        return written.read(6).trimmed().endsWith("%%EOF") && ::fsync(written.handle()) == 0;
    };
    if (!whole() || std::rename(QFile::encodeName(draft).constData(), QFile::encodeName(file).constData()) != 0) {
        QFile::remove(draft);
        return false;
    }
    return true;
}

TqxPage& TqxPageController::NewPage()
{
    auto* page = new TqxPage(m_owner);
    const int design = m_dataSource && m_dataSource->DesignWidth() > 0 ? m_dataSource->DesignWidth() : 632;
    const QSizeF printed = m_printer.pageRect(QPrinter::DevicePixel).size();
    const double longSide = std::max(printed.width(), printed.height());
    const double shortSide = std::max(1.0, std::min(printed.width(), printed.height()));
    if (m_orientation == QPageLayout::Landscape) {
        page->SetPageHeight(design);
        page->SetPageWidth(static_cast<int>(std::trunc(longSide * design / shortSide)));
    } else {
        page->SetPageWidth(design);
        page->SetPageHeight(static_cast<int>(std::trunc(longSide * design / shortSide)));
    }
    if (!m_pages.empty()) {
        const TqxPage& previous = *m_pages.back();
        page->move(previous.x(), previous.y() + previous.height() + 10);
    }
    page->show();
    m_pages.push_back(page);
    m_pageIndex = GetPageCount() - 1;
    return *page;
}

void TqxPageController::ObjectToPage()
{
    Clear();
    m_row = 1;
    if (m_grid == nullptr)
        return;
    TqxGrid& grid = *m_grid;
    while (m_row <= grid.LastDataRow() && !grid.Cells(1, m_row).trimmed().isEmpty()) {
        TqxPage& page = NewPage();
        const int width = page.PageWidth();
        const int height = page.PageHeight();
        QPainter canvas(&page.GetICanvas());
        canvas.setFont(InPixels(m_dataSource ? m_dataSource->font() : QFont()));
        canvas.setPen(QPen(Qt::black, 1));
        PrintHeader(canvas, Edges(10, 10, width - 10, 110));
        PrintGrid(canvas, grid, Edges(10, 110, width - 10, height - 75));
        PrintFooter(canvas, Edges(10, height - 75, width - 10, height));
    }
}

void TqxPageController::PrintHeader(QPainter& canvas, QRect rect)
{
    TfrmBasic* source = m_dataSource.data();
    TfrmCache* cache = source != nullptr ? source->Cache() : nullptr;
    const QFont base = canvas.font();
    const int left = rect.x();
    const int right = RightOf(rect);
    if (cache != nullptr) {
        const QString company = cache->CompanyName();
        const QString organization = cache->OrgName();
        canvas.setFont(Sized(base, 18, true));
        DrawText(canvas, Qt::AlignHCenter, Edges(left, rect.y(), right, rect.y() + 42),
                 organization.isEmpty() || organization == company ? company : company + "(" + organization + ")");
    }
    if (source != nullptr) {
        canvas.setFont(Sized(base, 12, true));
        DrawText(canvas, Qt::AlignHCenter, Edges(left, rect.y() + 42, right, rect.y() + 68), source->ProgramDesc());
    }
    auto* bill = qobject_cast<TfrmBill*>(source);
    if (bill != nullptr) {
        canvas.setFont(Sized(base, 9, false));
        const QString code = bill->CodeField();
        const QString date = bill->DateField();
        QString line = ControlText(*bill, kPanelPrefix + code) + ": " + ControlText(*bill, kEditPrefix + code) +
                       "    " + ControlText(*bill, kPanelPrefix + date) + ": " + ControlText(*bill, kEditPrefix + date);
        QString balance;
        if (auto* customer = FindControl<QLineEdit*>(*bill, kEditPrefix + "CustomerID")) {
            const QString key = KeyHint(*customer).trimmed();
            line += "    " + ControlText(*bill, kCaptionPrefix + "CustomerID") + ": ";
            if (cache != nullptr) {
                line += CachedField(*cache, "TslCustomers", "customerID", key, "customerNameFull");
                const QString answer = cache->GetValue(
                    ComposeSql("Select depositSL From TslCustomers Where CustomerID=%Key%", {{"Key", key}}));
                balance = "销售预收款余额：" + AmountText(Money::Parse(answer).value_or(Money()));
            }
        }
        if (auto* supplier = FindControl<QLineEdit*>(*bill, kEditPrefix + "SupplierID")) {
            line += "    " + ControlText(*bill, kCaptionPrefix + "SupplierID") + ": ";
            if (cache != nullptr)
                line +=
                    CachedField(*cache, "TprSuppliers", "supplierID", KeyHint(*supplier).trimmed(), "supplierNameFull");
        }
        const QRect band = Edges(left, rect.y() + 72, right, BottomOf(rect));
        // The balance keeps its room at the right; the line gives way to it.
        const int balanceWidth = balance.isEmpty() ? 0 : canvas.fontMetrics().horizontalAdvance(balance) + 12;
        DrawText(canvas, Qt::AlignLeft, Edges(left, band.y(), right - balanceWidth, BottomOf(band)), line);
        if (!balance.isEmpty())
            DrawText(canvas, Qt::AlignRight, Edges(right - balanceWidth, band.y(), right, BottomOf(band)), balance);
    }
    canvas.setFont(base);
}

std::vector<TqxPageController::PrintedColumn> TqxPageController::Columns(const TqxGrid& grid, QRect rect) const
{
    // Hidden columns take no room: the others share the width in proportion to their widths on the screen, but
    // none is narrower than its title, which the paper, wider in its fonts than the screen, would cut.
    struct Shown {
        int col;
        int width;
        bool ledger;
        /// The room its title takes, in the page's pixels.
        double title = 0;
    };
    const QFontMetricsF metrics(InPixels(grid.font()));
    std::vector<Shown> shown;
    for (int col = 0; col < grid.ColCount(); ++col) {
        const int width = grid.ColWidths(col);
        if (width <= 0)
            continue;
        const int start = grid.MutiCurrencyStart(col);
        if (start >= 0 && start != col) {
            shown.back().width += width;
            continue;
        }
        shown.push_back({col, width, start == col});
        const TqxColumn* column = grid.Columns(col);
        if (column == nullptr || start == col)
            continue;
        double title = 0;
        for (const QString& level : column->Title().split(u'|'))
            title = std::max(title, metrics.horizontalAdvance(level));
        // The text's inset on either side, and a pixel each for the lines.
        shown.back().title = title > 0 ? title + 6 : 0;
    }
    // The columns whose share would cut their title keep the title's room; the rest share what is left, until no
    // other one falls short. Titles that cannot all fit leave the shares as the screen has them.
    std::vector<double> shares(shown.size());
    std::vector<bool> kept(shown.size(), false);
    for (bool settled = false; !settled;) {
        settled = true;
        double room = rect.width();
        int sharing = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (kept[i])
                room -= shown[i].title;
            else
                sharing += shown[i].width;
        }
        if (room <= 0 || sharing <= 0) {
            std::fill(kept.begin(), kept.end(), false);
            int sum = 0;
            for (const Shown& each : shown)
                sum += each.width;
            for (std::size_t i = 0; i < shown.size(); ++i)
                shares[i] = double(shown[i].width) * rect.width() / std::max(1, sum);
            break;
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            shares[i] = kept[i] ? shown[i].title : double(shown[i].width) * room / sharing;
            if (!kept[i] && shares[i] < shown[i].title) {
                kept[i] = true;
                settled = false;
            }
        }
    }
    std::vector<PrintedColumn> columns;
    int left = rect.x();
    double covered = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        covered += shares[i];
        const bool last = i + 1 == shown.size();
        // Each edge from the shares before it, so that rounding adds up to no drift.
        const int right = last ? RightOf(rect) : rect.x() + static_cast<int>(std::lround(covered));
        columns.push_back({shown[i].col, left, right, shown[i].ledger});
        left = right;
    }
    return columns;
}

void TqxPageController::PrintGrid(QPainter& canvas, TqxGrid& grid, QRect rect)
{
    canvas.setFont(InPixels(grid.font()));
    int levels = 1;
    for (int col = 0; col < grid.ColCount(); ++col) {
        if (const TqxColumn* column = grid.Columns(col); column != nullptr && column->IsMutiTitle()) {
            levels = 1 + static_cast<int>(column->Title().count(u'|'));
            break;
        }
    }
    // Bands as high as the grid's rows, unless the page cannot hold the titles, a row and the totals so: then they
    // share what it has, and a row taller than the page still leaves its totals on it.
    const int d = std::max(1, std::min(grid.DefaultRowHeight(), rect.height() / (levels + 2)));
    const bool shrunk = d < grid.DefaultRowHeight();
    const int top = rect.y();
    const int bottom = BottomOf(rect);
    const int left = rect.x();
    const int right = RightOf(rect);
    DrawLine(canvas, {left, top}, {right, top});
    DrawLine(canvas, {left, bottom}, {right, bottom});
    DrawLine(canvas, {left, top}, {left, bottom});
    DrawLine(canvas, {right, top}, {right, bottom});

    const std::vector<PrintedColumn> columns = Columns(grid, rect);
    const int titleBottom = top + d * levels;
    DrawLine(canvas, {left, titleBottom}, {right, titleBottom});
    for (const PrintedColumn& printed : columns) {
        const TqxColumn& column = *grid.Columns(printed.col);
        // Lines run through the totals for the columns that show a total; the others stop above them.
        const bool throughTotals = column.SumOn() || printed.ledger;
        if (printed.right < right)
            DrawLine(canvas, {printed.right, top}, {printed.right, throughTotals ? bottom : bottom - d});
        if (column.IsMutiTitle() && !printed.ledger) {
            const QStringList titles = column.Title().split(u'|');
            for (int level = 0; level < titles.size() && level < levels; ++level) {
                const int bandTop = top + level * d;
                DrawText(canvas, column.TitleAlignment(), Edges(printed.left, bandTop, printed.right, bandTop + d),
                         titles[level]);
                if (level + 1 < levels)
                    DrawLine(canvas, {printed.left, bandTop + d}, {printed.right, bandTop + d});
            }
        } else {
            DrawText(canvas, printed.ledger ? Qt::AlignHCenter : column.TitleAlignment(),
                     Edges(printed.left, top, printed.right, titleBottom), column.Title());
        }
    }

    int y = titleBottom;
    int rows = 0;
    for (; m_row <= grid.LastDataRow(); ++m_row) {
        if (grid.Cells(1, m_row).trimmed().isEmpty())
            break;
        // A full page leaves the row to the next; a page takes one row at least, so that every page moves on.
        if (rows > 0 && y + d + d + 5 >= bottom)
            break;
        // The one row of a page that it could not hold whole stands down to the totals.
        const int rowBottom = shrunk ? bottom - d : y + d;
        for (const PrintedColumn& printed : columns) {
            const TqxColumn& column = *grid.Columns(printed.col);
            const QRect cell = Edges(printed.left, y, printed.right, rowBottom);
            if (printed.ledger)
                DrawText(canvas, Qt::AlignRight, cell, AmountText(grid.MutiCurrencyToFloat(printed.col, m_row)));
            else
                DrawText(canvas, column.Alignment(), cell, grid.CellText(printed.col, m_row));
        }
        if (rowBottom < bottom - d)
            DrawLine(canvas, {left, rowBottom}, {right, rowBottom});
        y += d;
        ++rows;
    }
    PrintTotals(canvas, grid, columns, rect, d);
}

void TqxPageController::PrintTotals(QPainter& canvas, const TqxGrid& grid, const std::vector<PrintedColumn>& columns,
                                    QRect rect, int d)
{
    const int bandTop = BottomOf(rect) - d;
    const int bottom = BottomOf(rect);
    const int left = rect.x();
    DrawLine(canvas, {left, bandTop}, {RightOf(rect), bandTop});
    const int sumRow = grid.SumRow();
    // The caption and the amount in words stand in the free room left of the first total.
    int free = RightOf(rect);
    for (const PrintedColumn& printed : columns) {
        if (printed.ledger || grid.Columns(printed.col)->SumOn()) {
            free = printed.left;
            break;
        }
    }
    const QString caption = QStringLiteral("合计");
    const int captionRight = std::min(free, left + canvas.fontMetrics().horizontalAdvance(caption) + 10);
    DrawText(canvas, Qt::AlignLeft, Edges(left, bandTop, std::max(captionRight, left + 30), bottom), caption);
    if (sumRow < 0)
        return;
    for (const PrintedColumn& printed : columns) {
        const TqxColumn& column = *grid.Columns(printed.col);
        const QRect cell = Edges(printed.left, bandTop, printed.right, bottom);
        if (printed.ledger) {
            DrawText(canvas, Qt::AlignLeft, Edges(captionRight, bandTop, std::max(captionRight, free), bottom),
                     "(大写) " + grid.MutiCurrencyToString(printed.col, sumRow));
            DrawText(canvas, Qt::AlignRight, cell, AmountText(grid.MutiCurrencyToFloat(printed.col, sumRow)));
        } else if (column.SumOn()) {
            QString total = grid.CellText(printed.col, sumRow);
            if (!column.IsInteger() && !column.IsCurrency() && !total.isEmpty())
                total = AddThousandSeperator(total);
            DrawText(canvas, column.Alignment() | Qt::AlignRight, cell, total);
        }
    }
}

void TqxPageController::PrintFooter(QPainter& canvas, QRect rect)
{
    if (m_dataSource == nullptr)
        return;
    const TfrmBasic& source = *m_dataSource;
    const int top = rect.y() + 5;
    const int left = rect.x();
    const int right = RightOf(rect);
    const int line = canvas.fontMetrics().height() + 4;
    if (HasControl(source, kCaptionPrefix + "operator") && HasControl(source, kEditPrefix + "operator"))
        DrawText(canvas, Qt::AlignLeft, Edges(left, top, right - 200, top + line),
                 ControlText(source, kCaptionPrefix + "operator") + ": " +
                     ControlText(source, kEditPrefix + "operator"));
    if (HasControl(source, kCaptionPrefix + "checker") && HasControl(source, kEditPrefix + "checker"))
        DrawText(canvas, Qt::AlignRight, Edges(right - 300, top, right - 100, top + line),
                 ControlText(source, kCaptionPrefix + "checker") + ": " + ControlText(source, kEditPrefix + "checker"));
}

void TqxPageController::DrawText(QPainter& canvas, Qt::Alignment alignment, QRect rect, const QString& text)
{
    auto memo = std::make_unique<TqxMemoView>();
    memo->Text = text;
    memo->Font = InPixels(canvas.font());
    memo->Bounds = rect;
    memo->Alignment = alignment;
    const QFontMetrics metrics(memo->Font);
    const QString first = text.section(u'\r', 0, 0);
    memo->Left = alignment & Qt::AlignRight     ? RightOf(rect) - metrics.horizontalAdvance(first) - 2
                 : alignment & Qt::AlignHCenter ? rect.x() + (rect.width() - metrics.horizontalAdvance(first)) / 2
                                                : rect.x() + 2;
    memo->Top = alignment & Qt::AlignHCenter ? rect.y() + (rect.height() - metrics.height()) / 2 : rect.y() + 4;
    memo->Paint(canvas);
    CurrentPage().AddObject(std::move(memo));
}

void TqxPageController::DrawLine(QPainter& canvas, QPoint from, QPoint to)
{
    canvas.drawLine(from, to);
    auto line = std::make_unique<TqxLineView>();
    line->Left = from.x();
    line->Top = from.y();
    line->Right = to.x();
    line->Bottom = to.y();
    line->Pen = canvas.pen();
    CurrentPage().AddObject(std::move(line));
}

void TqxPageController::DrawPicture(QPainter& canvas, QRect rect, const QImage& image)
{
    canvas.drawImage(rect, image);
    auto picture = std::make_unique<TqxPictureView>();
    picture->Left = rect.x();
    picture->Top = rect.y();
    picture->Right = RightOf(rect);
    picture->Bottom = BottomOf(rect);
    picture->Image = image;
    CurrentPage().AddObject(std::move(picture));
}

} // namespace pellora
