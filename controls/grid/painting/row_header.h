#pragma once

#include <QHeaderView>

namespace pellora {

class TqxGrid;

/// Column 0 of the grid, the row numbers, which stays in place while the other columns scroll.
class RowHeader : public QHeaderView {
    Q_OBJECT

public:
    explicit RowHeader(TqxGrid& grid);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    TqxGrid& m_grid;
};

/// The title of column 0, in the corner above the row numbers.
class TitleCorner : public QWidget {
    Q_OBJECT

public:
    TitleCorner(TqxGrid& grid, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TqxGrid& m_grid;
};

/// The totals row, pinned below the rows in view, so that it never hides a data row.
class TotalsBar : public QWidget {
    Q_OBJECT

public:
    TotalsBar(TqxGrid& grid, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TqxGrid& m_grid;
};

} // namespace pellora
