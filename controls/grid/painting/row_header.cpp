/*
 * Draws the parts of the grid that stay in place while its cells scroll: the row number column,
 * its title in the corner and the totals row. All three widgets hold only a reference to the grid
 * and paint through PaintCell, so they look like ordinary cells. The totals bar also reads the
 * positions of the horizontal header's sections, so its cells stand under their titles.
 */
#include "controls/grid/painting/row_header.h"

#include "controls/grid/grid.h"
#include "controls/grid/painting/cell_painter.h"

#include <QPainter>

namespace pellora {

RowHeader::RowHeader(TqxGrid& grid) : QHeaderView(Qt::Vertical, &grid), m_grid(grid)
{
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
}

// Column 0 may have a negative width, which counts as none.
QSize RowHeader::sizeHint() const
{
    return {std::max(m_grid.ColWidths(0), 0), QHeaderView::sizeHint().height()};
}

void RowHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // Sections count data rows from 0, while grid row 0 is the title, hence the 1 added.
    PaintCell(*painter, m_grid, rect, 0, logicalIndex + 1);
}

TitleCorner::TitleCorner(TqxGrid& grid, QWidget* parent) : QWidget(parent), m_grid(grid) {}

void TitleCorner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintCell(painter, m_grid, rect(), 0, 0);
}

TotalsBar::TotalsBar(TqxGrid& grid, QWidget* parent) : QWidget(parent), m_grid(grid) {}

void TotalsBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int row = m_grid.SumRow();
    const int rowHeaderWidth = m_grid.verticalHeader()->isVisible() ? m_grid.verticalHeader()->width() : 0;
    painter.fillRect(rect(), m_grid.GetBrushColor(row));
    // Keeps cells that are partly scrolled out at the left from painting over the row number
    // column.
    painter.setClipRect(QRect(rowHeaderWidth, 0, width() - rowHeaderWidth, height()));
    const QHeaderView& titles = *m_grid.horizontalHeader();
    // Starts at the first section in view, so the cost follows the columns shown. With no section
    // there the index is -1 and the loop does not run.
    for (int visual = titles.visualIndexAt(0); visual >= 0 && visual < titles.count(); ++visual) {
        const int logical = titles.logicalIndex(visual);
        if (titles.isSectionHidden(logical))
            continue;
        const int left = titles.sectionViewportPosition(logical);
        if (left >= titles.width())
            break;
        PaintCell(painter, m_grid, QRect(rowHeaderWidth + left, 0, titles.sectionSize(logical), height()), logical + 1,
                  row);
    }
    painter.setClipping(false);
    // The fixed columns over those that scrolled under them.
    for (int section = 0; section < m_grid.FixedCols() - 1 && section < titles.count(); ++section) {
        // sectionPosition takes no account of scrolling, unlike sectionViewportPosition above, so
        // these cells stay where they are. The clip has to be off by now.
        if (!titles.isSectionHidden(section))
            PaintCell(painter, m_grid,
                      QRect(rowHeaderWidth + titles.sectionPosition(section), 0, titles.sectionSize(section), height()),
                      section + 1, row);
    }
    if (rowHeaderWidth > 0)
        PaintCell(painter, m_grid, QRect(0, 0, rowHeaderWidth, height()), 0, row);
}

} // namespace pellora
