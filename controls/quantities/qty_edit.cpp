/*
 * Shows one style's quantities in a grid built afresh by Popup() and writes them back in
 * DoEvent(). Popup() makes the QtyMatrix from the data, style and colour set beforehand, then
 * fills the cells from the row records or, without them, from the details. DoEvent() passes the
 * cell texts back to the matrix, which checks them and writes through the same source, and then
 * puts the total into the receiving grid. SizeCol(), ColorRow() and TotalCol() are the one mapping
 * between matrix positions and grid cells, so filling, checking and writing must all go through
 * it.
 */
#include "controls/quantities/qty_edit.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "platform/error.h"

#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

namespace pellora {
namespace {

constexpr int kColorWidth = 60;
constexpr int kSizeWidth = 30;
constexpr int kTotalWidth = 60;
/// The rows a matrix shows before it scrolls.
constexpr int kRowsInView = 12;

} // namespace

TqxQtyEdit::TqxQtyEdit(QWidget* owner) : TqxInplaceEdit(owner)
{
    // A starting size; Popup() replaces it once the matrix is known.
    resize(200, 150);
}

void TqxQtyEdit::SetReadOnly(bool readOnly)
{
    // The flag is kept as well as passed on, because the grid does not exist before Popup(), which
    // applies it then.
    m_readOnly = readOnly;
    if (m_grid)
        m_grid->SetReadOnly(readOnly);
}

void TqxQtyEdit::Popup()
{
    m_matrix = QtyMatrix(m_data, m_styleID, m_colorID);
    const auto& sizes = m_matrix.Sizes();
    const auto& colors = m_matrix.Colors();

    m_grid = new TqxGrid;
    m_grid->setObjectName("QtyMatrix");
    SetContent(m_grid);
    // An entry matrix: the edit box on the current cell, and no row of it to delete.
    m_grid->SetGridStyle({gsColorRow, gsShowEditor});
    m_grid->SetShowSum(true);
    m_grid->SetReadOnly(m_readOnly);
    // With 3 sizes and 2 colours there are 5 columns and 5 rows: column 0 holds the colour names,
    // 1 to 3 the sizes and 4 the total; row 0 is the title, rows 1 and 2 are the colours, and
    // Total() reads the last row, 4.
    m_grid->SetColCount(static_cast<int>(sizes.size()) + 2);
    m_grid->SetRowCount(static_cast<int>(colors.size()) + 3);

    TqxColumn& colorColumn = *m_grid->GetColumns(0);
    colorColumn.SetTitle("颜色\\尺码");
    colorColumn.SetAlignment(Qt::AlignHCenter);
    m_grid->SetColWidths(0, std::max(kColorWidth, m_grid->fontMetrics().horizontalAdvance("颜色\\尺码") + 8));

    const auto setUp = [&](TqxColumn& column, const QString& title, int width) {
        column.SetTitle(title);
        column.SetIsInteger(true);
        column.SetSumOn(true);
        column.SetAlignment(Qt::AlignRight);
        column.SetWidth(std::max(width, m_grid->fontMetrics().horizontalAdvance(title) + 8));
    };
    // For 3 sizes the total column's formula becomes [C1]+[C2]+[C3]; without sizes it stays empty
    // and is not set.
    QString formula;
    for (int size = 0; size < static_cast<int>(sizes.size()); ++size) {
        setUp(*m_grid->GetColumns(SizeCol(size)), sizes[size].name, kSizeWidth);
        formula += QString(size == 0 ? "[C%1]" : "+[C%1]").arg(SizeCol(size));
    }
    TqxColumn& total = *m_grid->GetColumns(TotalCol());
    setUp(total, "合计", kTotalWidth);
    if (!formula.isEmpty())
        total.SetFormula(formula);

    // Row records take precedence over the details. With neither source the list stays empty, and
    // the rows below show just their colour names.
    std::vector<std::vector<QString>> quantities;
    if (m_data.rowRecords != nullptr) {
        for (const QtyMatrix::Member& color : colors) {
            std::vector<QString>& cells = quantities.emplace_back();
            for (const QtyMatrix::Member& size : sizes)
                cells.push_back(m_data.rowRecords->CellQuantity(m_row, color.key, size.key));
        }
    } else if (m_data.details && !m_qtyField.isEmpty()) {
        quantities = m_matrix.Quantities(*m_data.details, m_qtyField);
    }
    for (int color = 0; color < static_cast<int>(colors.size()); ++color) {
        m_grid->SetCells(0, ColorRow(color), colors[color].name);
        if (quantities.empty())
            continue;
        for (int size = 0; size < static_cast<int>(sizes.size()); ++size)
            m_grid->SetCells(SizeCol(size), ColorRow(color), quantities[color][size]);
    }
    m_grid->Events().OnCellKeyPress = [this](QLineEdit&, QChar& key) { CheckProduct(key); };
    // Without a colour or a size there is no quantity cell to put the edit box on.
    if (!colors.empty() && !sizes.empty())
        m_grid->FocusCellEdit(SizeCol(0), ColorRow(0));
    m_grid->RefreshSum();

    int gridWidth = 0;
    for (int col = 0; col < m_grid->ColCount(); ++col)
        gridWidth += m_grid->ColWidths(col) + 1;
    // The width is that of the columns with a pixel between them plus the scroll bar, but at least
    // 31 a column plus 80: 5 columns give no less than 235.
    gridWidth = std::max(m_grid->ColCount() * 31 + 80, gridWidth + m_grid->verticalScrollBar()->sizeHint().width());
    // An empty matrix is still given the height of one row, and 20 colours that of 12, with the
    // rest reached by scrolling.
    const int rows = std::clamp(static_cast<int>(colors.size()), 1, kRowsInView);
    const int gridHeight = m_grid->TitleRowHeight() + (rows + 1) * m_grid->DefaultRowHeight() + 6;
    resize(gridWidth + 2, gridHeight + BarHeight() + 3);
    TqxInplaceEdit::Popup();
}

void TqxQtyEdit::CheckProduct(QChar& key)
{
    // This undoes SizeCol() and ColorRow(), which add 1. Keys typed outside the colour and size
    // cells, as in the total column, pass unchecked.
    const int size = m_grid->EditCol() - 1;
    const int color = m_grid->EditRow() - 1;
    if (size < 0 || size >= static_cast<int>(m_matrix.Sizes().size()) || color < 0 ||
        color >= static_cast<int>(m_matrix.Colors().size()))
        return;
    if (m_matrix.Product(color, size).isEmpty()) {
        ShowHintMessage("货品未定义");
        // The key comes by reference, so clearing it here is what refuses it.
        key = QChar();
    }
}

std::vector<TQtyCell> TqxQtyEdit::Quantities() const
{
    std::vector<TQtyCell> cells;
    if (!m_grid)
        return cells;
    for (int color = 0; color < static_cast<int>(m_matrix.Colors().size()); ++color) {
        for (int size = 0; size < static_cast<int>(m_matrix.Sizes().size()); ++size) {
            // The text is taken as it stands, without a check that it is a number; that happens in
            // QtyMatrix when OK writes.
            const QString qty = m_grid->Cells(SizeCol(size), ColorRow(color)).trimmed();
            if (!qty.isEmpty())
                cells.push_back(
                    {m_matrix.Colors()[color].key, m_matrix.Sizes()[size].key, m_matrix.Product(color, size), qty});
        }
    }
    return cells;
}

QString TqxQtyEdit::Total() const
{
    // Before the first Popup() there is no grid, and the total is empty.
    return m_grid ? m_grid->Cells(TotalCol(), m_grid->RowCount() - 1).trimmed() : QString();
}

void TqxQtyEdit::DoEvent()
{
    // Read-only, OK only closes the matrix.
    if (m_readOnly || !m_grid)
        return;
    // This must come before the cells are read, so that text still in the edit box counts too.
    m_grid->ApplyEditText();
    // The pointer turns null when the receiving grid is destroyed; then nothing is written, but
    // the base class still handles the OK.
    if (m_target) {
        const auto cellText = [this](int color, int size) { return m_grid->Cells(SizeCol(size), ColorRow(color)); };
        try {
            if (m_data.rowRecords != nullptr) {
                m_matrix.WriteCells(cellText, [this](const TQtyCell& cell, std::optional<qint64> qty) {
                    m_data.rowRecords->SetCellQuantity(m_row, cell, qty);
                });
            } else if (m_data.details && !m_qtyField.isEmpty()) {
                m_matrix.WriteBack(*m_data.details, m_qtyField, cellText);
            }
        } catch (const Error& error) {
            // The matrix stays open for the user to mend the cell.
            ShowHintMessage(error.Message());
            // Throwing skips both the total and the base class's DoEvent(), with the message
            // already shown.
            throw SilentAbort();
        }
        const QString total = Total();
        const int col = m_target->Col();
        const int row = m_target->Row();
        // When the edit box stands on the grid's current cell the total goes into the box itself;
        // otherwise it is set as that cell's edit text.
        if (QLineEdit* box = m_target->EditBox(); box && m_target->EditCol() == col && m_target->EditRow() == row)
            box->setText(total);
        else
            m_target->SetEditText(col, row, total);
    }
    TqxInplaceEdit::DoEvent();
}

} // namespace pellora
