/*
 * Draws one grid cell at a time: PaintCell settles the colours and alignment, lets the owner's
 * handler change them, then lays down background, content, borders and focus frame in that order.
 * Text goes through DrawFitted, which either wraps a title or shrinks the text on one line. Cell
 * content and border colours are asked of the grid at each call, so no state is kept here between
 * cells. PaintTitleBand is the counterpart for one level of a multi-level title and leaves the
 * text at full size.
 */
#include "controls/grid/painting/cell_painter.h"

#include "controls/grid/grid.h"
#include "controls/grid/painting/glyphs.h"

#include <QFontMetrics>
#include <QPainter>
#include <QToolButton>
#include <QtDebug>

#include <algorithm>

namespace pellora {
namespace {

constexpr int kTextMargin = 2;

/// Draws a cell's text within its area, as FitCellText() fits it, or a title in lines, as TitleRunsOnInLines() has it.
void DrawFitted(QPainter& painter, const QRect& area, int flags, const QString& text, bool title)
{
    // FitCellText changes the font it is given, so it works on a copy. The painter takes the
    // shrunk font only for this text, and PaintCell's restore() undoes it.
    QFont font = painter.font();
    if (title && TitleRunsOnInLines(font, text, area.size())) {
        // Qt::TextSingleLine has to go before wrapping is asked for, since it keeps all text on
        // one line.
        painter.drawText(area, (flags & ~Qt::TextSingleLine) | Qt::TextWordWrap, text);
        return;
    }
    const QString shown = FitCellText(font, text, area.width());
    painter.setFont(font);
    painter.drawText(area, flags, shown);
}

// Each cell draws only its right and bottom lines, because the neighbours to the left and above
// supply the other two. The lines lie on the last pixels inside the rectangle. The painter's pen
// is left changed.
void DrawBorders(QPainter& painter, const QRect& rect, QColor right, QColor bottom)
{
    painter.setPen(right);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.setPen(bottom);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

} // namespace

// On return the caller's font has the size at which the returned text is to be drawn, so both must
// be used together. A width of zero or less returns the text whole and the font untouched.
QString FitCellText(QFont& font, const QString& text, int width)
{
    if (width <= 0 || QFontMetrics(font).horizontalAdvance(text) <= width)
        return text;
    // Sizes go in steps of a font's own, so the text is tried smaller until it fits or reaches the least size.
    const bool points = font.pointSizeF() > 0;
    // A font set in pixels reports a point size of -1, so its pixel size is scaled instead, and
    // never below one pixel.
    const qreal full = points ? font.pointSizeF() : font.pixelSize();
    // The scale runs from 19/20 down to 14/20: a 10-point font is tried at 9.5, 9, 8.5, 8, 7.5 and
    // 7 points.
    for (int step = 19; step >= 14; --step) {
        const qreal scale = step / 20.0;
        if (points)
            font.setPointSizeF(full * scale);
        else
            font.setPixelSize(std::max(1, int(full * scale)));
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            return text;
    }
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

bool TitleRunsOnInLines(const QFont& font, const QString& text, QSize area)
{
    // A font smaller by as much as this is hardly noticed, and keeps the title on one line.
    constexpr qreal kSlightly = 0.85;
    QFont smaller = font;
    if (smaller.pointSizeF() > 0)
        smaller.setPointSizeF(font.pointSizeF() * kSlightly);
    else
        smaller.setPixelSize(std::max(1, int(font.pixelSize() * kSlightly)));
    if (QFontMetrics(smaller).horizontalAdvance(text) <= area.width())
        return false;
    // A single word wider than the area cannot be broken, so the needed width exceeds the area and
    // the title shrinks on one line instead.
    const QRect needed = QFontMetrics(font).boundingRect(QRect(QPoint(), area), Qt::TextWordWrap, text);
    return needed.width() <= area.width() && needed.height() <= area.height();
}

void PaintCell(QPainter& painter, TqxGrid& grid, const QRect& rect, int col, int row, bool focusFrame)
{
    const TqxColumn* column = grid.GetColumns(col);
    if (!column || rect.isEmpty())
        return;
    const bool title = row == 0;
    TCellLook look{grid.GetBrushColor(row), title ? grid_colors::kTitleText : grid_colors::kText,
                   title ? column->TitleAlignment() : column->Alignment()};
    if (grid.Events().OnDrawCell) {
        // Painting goes on whatever the owner's handler does: no notice can be shown in the middle of it.
        try {
            grid.Events().OnDrawCell(grid, col, row, look);
        } catch (const std::exception& error) {
            qWarning() << "A cell was painted without its owner's colours:" << error.what();
        }
    }

    painter.fillRect(rect, look.background);
    // Leaves out the last pixel column and row, where the borders go, so that text never runs over
    // them.
    const QRect inner = rect.adjusted(0, 0, -1, -1);
    if (!title && column->ColumnType() == ctBoolean && grid.IsDataRow(row)) {
        // The box keeps two pixels free above and below in a low row and stops growing at 16: a
        // row 18 high gets a box of 14, one 30 high a box of 16.
        const int side = std::min(16, rect.height() - 4);
        const QRect box(rect.left() + (rect.width() - side) / 2, rect.top() + 2, side, side);
        // Only the exact text "1" counts as checked; an empty cell shows an unchecked box.
        Glyph(grid.Cells(col, row) == u"1" ? "checked" : "unchecked").paint(&painter, box);
    } else if (const QString text = grid.CellText(col, row); !text.isEmpty()) {
        // A ledger digit stands in the middle of its narrow column.
        const bool digit = grid.MutiCurrencyStart(col) >= 0 && !title;
        QRect area = digit ? inner : inner.adjusted(kTextMargin, 0, -kTextMargin, 0);
        // This comes after OnDrawCell, so the handler cannot move a ledger digit off the centre.
        if (digit)
            look.alignment = Qt::AlignHCenter;
        const QToolButton* button = grid.PopupButton();
        // The popup button stands over the right of the cell being edited, so the text ends four
        // pixels before it.
        if (button->isVisible() && grid.EditCol() == col && grid.EditRow() == row)
            area.setRight(inner.right() - button->width() - 4);
        // The clip, pen and font set for the text must not outlast it: the borders lie outside
        // this clip and would not be drawn.
        painter.save();
        painter.setClipRect(inner);
        painter.setPen(look.text);
        DrawFitted(painter, area, static_cast<int>(look.alignment | Qt::AlignVCenter | Qt::TextSingleLine), text,
                   title);
        painter.restore();
    }
    DrawBorders(painter, rect, grid.GetPenColor(col, row), title ? grid_colors::kTitleLine : grid_colors::kLine);
    if (focusFrame) {
        QPen pen(grid_colors::kText, 1, Qt::DotLine);
        painter.setPen(pen);
        // drawRect reaches one pixel past the rectangle's width, hence the extra inset: in a cell
        // 20 pixels wide the dotted lines fall on pixels 1 and 18, clear of the border on 19.
        painter.drawRect(inner.adjusted(1, 1, -1, -1));
    }
}

void PaintTitleBand(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment alignment, bool lineBelow)
{
    painter.fillRect(rect, grid_colors::kTitleBackground);
    painter.save();
    painter.setClipRect(rect);
    painter.setPen(grid_colors::kTitleText);
    // The additional pixel taken off at the right and bottom is the one the border lines use.
    painter.drawText(rect.adjusted(kTextMargin, 0, -kTextMargin - 1, -1),
                     static_cast<int>(alignment | Qt::AlignVCenter | Qt::TextSingleLine), text);
    painter.restore();
    painter.setPen(grid_colors::kTitleLine);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    if (lineBelow)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
}

} // namespace pellora
