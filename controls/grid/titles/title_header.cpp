/*
 * Draws the title row and turns mouse presses on it into column resizing or sorting. Painting goes
 * in layers: the background, the plain titles, the bands of multi-level titles, and last the fixed
 * columns over whatever scrolled beneath them. Sections here count from 0 and grid columns from 1,
 * since column 0 is the row header, so section is column minus one throughout. SectionLeft and
 * SectionAt are the pair that account for fixed columns, one from section to position and the
 * other back.
 */
#include "controls/grid/titles/title_header.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/grid/ledger/ledger_digits.h"
#include "controls/grid/painting/cell_painter.h"
#include "controls/grid/titles/title_bands.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace pellora {

TitleHeader::TitleHeader(TqxGrid& grid) : QHeaderView(Qt::Horizontal, &grid), m_grid(grid)
{
    // Qt's own click handling is off because mousePressEvent sorts by itself.
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionsMovable(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setMinimumSectionSize(1);
}

QSize TitleHeader::sizeHint() const
{
    return {QHeaderView::sizeHint().width(), m_grid.TitleRowHeight()};
}

// Any column of a ledger group gives the rectangle of the whole group: for one starting at column
// 5 it runs from the left of section 4 to the right of section 14.
QRect TitleHeader::TitleRect(int col) const
{
    int last = col;
    if (const int start = m_grid.MutiCurrencyStart(col); start >= 0) {
        col = start;
        last = std::min(start + ledger::kDigits, m_grid.ColCount()) - 1;
    }
    const int left = SectionLeft(col - 1);
    const int right = SectionLeft(last - 1) + sectionSize(last - 1);
    return {left, 0, right - left, height()};
}

// Fixed columns take their position without the scroll offset, the others with it.
int TitleHeader::SectionLeft(int section) const
{
    return section < m_grid.FixedCols() - 1 ? sectionPosition(section) : sectionViewportPosition(section);
}

// Within the fixed width only fixed sections are searched, since logicalIndexAt would find a
// column scrolled under them. The result is -1 where no section lies.
int TitleHeader::SectionAt(int x) const
{
    if (x >= 0 && x < m_grid.FixedWidth()) {
        for (int section = 0; section < m_grid.FixedCols() - 1 && section < count(); ++section) {
            if (!isSectionHidden(section) && x >= sectionPosition(section) &&
                x < sectionPosition(section) + sectionSize(section))
                return section;
        }
        return -1;
    }
    return logicalIndexAt(x);
}

void TitleHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), grid_colors::kTitleBackground);
    const int firstVisual = visualIndexAt(0);
    // A header without sections gets its background only.
    if (firstVisual < 0)
        return;
    // There is no section at the right edge when the columns end before it, so the last one is
    // taken.
    int lastVisual = visualIndexAt(viewport()->width() - 1);
    if (lastVisual < 0)
        lastVisual = count() - 1;
    const int firstCol = logicalIndex(firstVisual) + 1;
    const int lastCol = logicalIndex(lastVisual) + 1;
    const bool levels = m_grid.UseMutiTitle();
    // The titles that scroll under the fixed columns do not show; theirs are painted last, where they stand.
    const int fixedWidth = m_grid.FixedWidth();
    const auto paintFixed = [&] {
        painter.setClipping(false);
        for (int col = 1; col < m_grid.FixedCols() && col < m_grid.ColCount(); ++col) {
            if (!isSectionHidden(col - 1))
                PaintCell(painter, m_grid, TitleRect(col), col, 0);
        }
    };
    // Both the plain titles and the bands below are drawn under this clip; paintFixed lifts it.
    if (fixedWidth > 0)
        painter.setClipRect(fixedWidth, 0, viewport()->width() - fixedWidth, height());

    // Plain titles fill their cell; a ledger amount's fills its group once.
    int drawnGroup = -1;
    for (int col = firstCol; col <= lastCol; ++col) {
        if (isSectionHidden(col - 1))
            continue;
        const QString title = m_grid.CellText(col, 0);
        // Titles with levels are left to the bands further down.
        if (levels && title.contains(u'|'))
            continue;
        const int group = m_grid.MutiCurrencyStart(col);
        // The columns of a group share one rectangle and would otherwise paint the same title up
        // to eleven times. Since drawnGroup holds the group's first column, two groups side by
        // side are still told apart.
        if (group >= 0 && group == drawnGroup)
            continue;
        drawnGroup = group;
        PaintCell(painter, m_grid, TitleRect(col), group >= 0 ? group : col, 0);
    }
    if (!levels) {
        paintFixed();
        return;
    }

    const int bandHeight = m_grid.DefaultRowHeight();
    const auto titleOf = [this](int col) { return m_grid.CellText(col, 0); };
    const auto shown = [this](int col) { return col >= 1 && !isSectionHidden(col - 1) && sectionSize(col - 1) > 0; };
    // TitleBands returns the bands by level, so drawing them in this order lets deeper ones cover
    // shallower ones.
    for (const TitleBand& band : TitleBands(firstCol, lastCol, m_grid.ColCount(), titleOf, shown)) {
        const int top = band.level * bandHeight;
        if (top >= height())
            continue;
        const int left = SectionLeft(band.firstCol - 1);
        const int right = SectionLeft(band.lastCol - 1) + sectionSize(band.lastCol - 1);
        // With rows of 20 in a title row of 60, a level 1 band runs from 20 to 40, or down to 60
        // when it is the deepest of its title.
        const int bottom = band.deepest ? height() : std::min(top + bandHeight, height());
        PaintTitleBand(painter, QRect(left, top, right - left, bottom - top), band.text,
                       m_grid.GetColumns(band.firstCol)->TitleAlignment(), true);
    }
    paintFixed();
}

// Tells whether a press at this position would take hold of a column border. mousePressEvent uses
// it to choose between resizing and sorting.
bool TitleHeader::OnSectionEdge(int x) const
{
    // The fixed columns keep their widths: what would be dragged there is a column scrolled under them.
    if (x < m_grid.FixedWidth())
        return false;
    const int margin = std::max(style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this), 3);
    // Different sections on the two sides mean a border in between: with a margin of 4 and a
    // border at 100, a press at 98 looks at 94 and 102. Past the last section the index is -1, so
    // its right border counts as well.
    return logicalIndexAt(x - margin) != logicalIndexAt(x + margin);
}

void TitleHeader::mouseMoveEvent(QMouseEvent* event)
{
    // Over the fixed columns there is no edge to drag, whatever has scrolled under them.
    if (event->buttons() == Qt::NoButton && event->position().x() < m_grid.FixedWidth()) {
        unsetCursor();
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

// A press on a border goes to QHeaderView, which starts the resizing; elsewhere it sorts by the
// column hit, and a press beyond all columns does nothing.
void TitleHeader::mousePressEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    if (OnSectionEdge(x)) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    if (const int logical = SectionAt(x); logical >= 0)
        Guarded([&] { m_grid.TitleSort(logical + 1); });
}

} // namespace pellora
