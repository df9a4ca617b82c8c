#pragma once

#include <QColor>
#include <QRect>
#include <QSize>

class QFont;
class QPainter;
class QString;

namespace pellora {

class TqxGrid;

/// The grid's palette, one for every grid of the product.
namespace grid_colors {
inline const QColor kTitleBackground{0x80, 0x80, 0x80};
inline const QColor kTitleText{Qt::white};
inline const QColor kText{Qt::black};
inline const QColor kCurrentRow{0xFF, 0xFF, 0xE1};
inline const QColor kTotalsRow{0xF0, 0xF0, 0xF0};
inline const QColor kOddRow{Qt::white};
inline const QColor kEvenRow{0xC1, 0xDB, 0xD2};
inline const QColor kTitleLine{Qt::black};
inline const QColor kLine{0x80, 0x80, 0x80};
inline const QColor kLedgerUnits{Qt::red};
inline const QColor kLedgerThousands{0x00, 0x80, 0x00};
inline const QColor kLedgerDigit{0xC0, 0xC0, 0xC0};
} // namespace grid_colors

/// Paints one cell of the grid in its rectangle: background, check image or shown text, and its right and bottom
/// borders. The owner's OnDrawCell may change the colours and the alignment first. `focusFrame` outlines the cell as
/// the current one.
void PaintCell(QPainter& painter, TqxGrid& grid, const QRect& rect, int col, int row, bool focusFrame = false);

/// What a cell of `width` pixels shows of `text` in `font`: text wider than the cell shrinks the font, down to seven
/// tenths of its size, and what still does not fit ends in "…". It never loses its beginning, since a figure cut at
/// its left edge would read as another figure.
QString FitCellText(QFont& font, const QString& text, int width);

/// Whether a title runs on in lines in an `area` of its title row rather than shrinking on one: when it is too wide for
/// the area even in a slightly smaller font, and its lines at full size fit the area, as a bill's title over its rows
/// of sizes does.
bool TitleRunsOnInLines(const QFont& font, const QString& text, QSize area);

/// Paints a title text in a band of the title row, with its borders.
void PaintTitleBand(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment alignment, bool lineBelow);

} // namespace pellora
