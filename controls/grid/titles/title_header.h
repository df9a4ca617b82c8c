#pragma once

#include <QHeaderView>

namespace pellora {

class TqxGrid;

/// The title row of a grid: titles of one or several levels, a ledger amount's title across its eleven digit columns,
/// column widths changed by dragging a title's edge, and a press on a title to sort by that column.
class TitleHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit TitleHeader(TqxGrid& grid);

    QSize sizeHint() const override;
    /// The rectangle of a column's title in this header's coordinates, across the group for a ledger amount.
    QRect TitleRect(int col) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool OnSectionEdge(int x) const;
    // Where a section starts in the viewport: a fixed one where it stands, the others as they scroll.
    int SectionLeft(int section) const;
    // The section under a point of the viewport, fixed ones first; -1 for none.
    int SectionAt(int x) const;

    TqxGrid& m_grid;
};

} // namespace pellora
