// TqxGrid: its columns, rows and settings, and how its parts are laid out around the rows in view.

#include "controls/grid/grid.h"

#include "controls/grid/cells/formula_cache.h"
#include "controls/grid/cells/grid_model.h"
#include "controls/grid/editing/cell_editor.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/ledger/ledger_digits.h"
#include "controls/grid/painting/glyphs.h"
#include "controls/grid/painting/grid_delegate.h"
#include "controls/grid/painting/row_header.h"
#include "controls/grid/titles/title_header.h"

#include <QEvent>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolButton>

namespace pellora {
namespace {

constexpr int kButtonSide = 18;

// Makes a small icon button that starts hidden and is owned by its parent. It takes no focus, so a
// click leaves the focus on the grid or its edit box.
QToolButton* FlatButton(QWidget* parent, const char* glyph)
{
    auto* button = new QToolButton(parent);
    button->setIcon(Glyph(glyph));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(kButtonSide, kButtonSide);
    button->setIconSize(QSize(kButtonSide - 6, kButtonSide - 6));
    button->hide();
    return button;
}

} // namespace

/// Asks the grid's cell selection before Qt moves the current cell, by mouse or by key.
class GridSelectionModel : public QItemSelectionModel {
public:
    GridSelectionModel(QAbstractItemModel* model, TqxGrid& grid) : QItemSelectionModel(model, &grid), m_grid(grid) {}

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        // An invalid index is passed on without asking: that is how Qt clears the current cell,
        // for instance on a model reset.
        if (index.isValid() && !m_grid.AllowMove(index))
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    TqxGrid& m_grid;
};

// Builds the grid in an order that matters: headers and model first, then the selection model that
// wraps moves, then the parts laid over the table. Qt may ask for a layout in the middle of this,
// which is why updateGeometries() and LayOutScrollButtons() test for parts not made yet. The
// starting columns and rows come last, when everything they touch exists.
TqxGrid::TqxGrid(QWidget* parent) : QTableView(parent), m_formulas(std::make_unique<FormulaCache>())
{
    m_model = new GridModel(*this);
    m_titleHeader = new TitleHeader(*this);
    m_rowHeader = new RowHeader(*this);
    setHorizontalHeader(m_titleHeader);
    setVerticalHeader(m_rowHeader);
    setModel(m_model);
    // setModel() has made a selection model of its own, and setSelectionModel() does not delete
    // the one it replaces, so it is deleted here.
    QItemSelectionModel* given = selectionModel();
    setSelectionModel(new GridSelectionModel(m_model, *this));
    delete given;
    setItemDelegate(new GridDelegate(*this));

    setShowGrid(false);
    // Qt's own cell editors stay closed; editing goes through m_editor.
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setHorizontalScrollMode(ScrollPerItem);
    setVerticalScrollMode(ScrollPerItem);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // A header holds its sections to its minimum size, so this is lowered first to let small row
    // heights through.
    m_rowHeader->setMinimumSectionSize(1);
    m_rowHeader->setDefaultSectionSize(DefaultRowHeight());

    m_corner = new TitleCorner(*this, this);
    m_totals = new TotalsBar(*this, this);
    m_totals->hide();
    m_editor = new CellEditor(*this);
    // A child of the viewport, so it is placed in the same coordinates as the cells; the scroll
    // buttons below belong to the grid itself.
    m_popupButton = FlatButton(viewport(), "Popup");
    m_popupButton->setObjectName("PopupButton");
    // Guarded() keeps exceptions from passing through Qt's signal delivery, which does not support
    // them.
    connect(m_popupButton, &QToolButton::clicked, this, [this] { Guarded([&] { OnPopupClicked(); }); });
    m_scrollLeft = FlatButton(this, "Left");
    m_scrollLeft->setObjectName("ScrollLeft");
    m_scrollRight = FlatButton(this, "Right");
    m_scrollRight->setObjectName("ScrollRight");
    connect(m_scrollLeft, &QToolButton::clicked, this, [this] { Guarded([&] { ScrollGrid(true); }); });
    connect(m_scrollRight, &QToolButton::clicked, this, [this] { Guarded([&] { ScrollGrid(false); }); });

    m_deleteMenu = new QMenu(this);
    QAction* deleteRow = m_deleteMenu->addAction("删除当前行&D");
    deleteRow->setObjectName("DeleteRow");
    connect(deleteRow, &QAction::triggered, this, [this] { Guarded([&] { OnDeleteTriggered(); }); });

    // Header section n is grid column n + 1, as column 0 is the row header. A width is stored only
    // when the resize came from outside the grid's own layout: m_layingOut marks the grid's own
    // calls, which apply m_widths and must not write back to it.
    connect(m_titleHeader, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (!m_layingOut && logical + 1 < static_cast<int>(m_widths.size()) && !m_titleHeader->isSectionHidden(logical))
            m_widths[logical + 1] = size;
        m_totals->update();
        PositionEditor();
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_totals, qOverload<>(&QWidget::update));
    // A model reset makes the view forget section sizes and the current cell, so both are put back
    // from m_widths, m_col and m_row. This is connected after setModel(), so the view has handled
    // the reset by the time it runs.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        SyncHeaderSizes();
        SyncCurrentIndex();
    });

    SetColCount(2);
    SetRowCount(20);
}

// Defined here because deleting through the unique_ptr needs the full FormulaCache type.
TqxGrid::~TqxGrid() = default;

// Columns

TqxColumn* TqxGrid::AddColumn()
{
    return InsertColumn(ColCount());
}

// Appends a column made by the caller and takes ownership of it. The returned pointer is for use
// only and lasts as long as the column stays in the grid.
TqxColumn* TqxGrid::Add(std::unique_ptr<TqxColumn> column)
{
    m_model->BeginReset();
    column->SetGrid(this);
    // Done before the cells grow, while ColCount() is still the index the new column will have.
    column->SetCol(ColCount());
    m_cells.SetColCount(ColCount() + 1);
    m_widths.push_back(m_defaultColWidth);
    m_columns.push_back(std::move(column));
    m_model->EndReset();
    return m_columns.back().get();
}

// Inserts a column at `col`, held to the range from 0 to the end. The new column copies the width
// found at its index, and the old widths move right with their columns: 20, 60, 80 with an insert
// at 1 becomes 20, 60, 60, 80.
TqxColumn* TqxGrid::InsertColumn(int col)
{
    col = std::clamp(col, 0, ColCount());
    m_model->BeginReset();
    m_cells.SetColCount(ColCount() + 1);
    // The widths move one place right from the end down to the new column + 1: the new column keeps its index's.
    m_widths.insert(m_widths.begin() + col,
                    col < static_cast<int>(m_widths.size()) ? m_widths[col] : m_defaultColWidth);
    m_columns.insert(m_columns.begin() + col, std::make_unique<TqxColumn>(this, col));
    // Each column keeps its own index, so those after the new one are moved up by one to match
    // their place in m_columns.
    for (int later = col + 1; later < ColCount(); ++later)
        m_columns[later]->SetCol(m_columns[later]->Col() + 1);
    // Columns have changed places, so formulas worked out for the old order are dropped.
    m_formulas->Forget();
    m_model->EndReset();
    return m_columns[col].get();
}

// Sets the number of columns, the row header's column 0 included, and keeps at least that one.
// Growing appends default columns; shrinking destroys the last ones, so pointers to them from
// GetColumns() or AddColumn() become invalid.
void TqxGrid::SetColCount(int count)
{
    count = std::max(count, 1);
    if (count == ColCount())
        return;
    if (count > ColCount()) {
        m_model->BeginReset();
        while (ColCount() < count) {
            m_cells.SetColCount(ColCount() + 1);
            m_widths.push_back(m_defaultColWidth);
            m_columns.push_back(std::make_unique<TqxColumn>(this, ColCount() - 1));
        }
        m_model->EndReset();
        return;
    }
    // Editing ends before the columns go, as the edited cell may be in one of them.
    HideEdit();
    m_model->BeginReset();
    m_cells.SetColCount(count);
    m_widths.resize(count);
    m_columns.resize(count);
    m_formulas->Forget();
    // Set before EndReset(), because the reset handler puts the current cell back from m_col. With
    // 3 columns left, a current column of 5 becomes 2; it does not fall below 1, since column 0 is
    // not a cell column.
    m_col = std::min(m_col, std::max(count - 1, 1));
    m_model->EndReset();
}

TqxColumn* TqxGrid::GetColumns(int col) const
{
    return col >= 0 && col < static_cast<int>(m_columns.size()) ? m_columns[col].get() : nullptr;
}

// Finds the first column with the field name, letter case ignored, or gives -1.
int TqxGrid::ColumnIndex(const QString& fieldName) const
{
    for (int col = 0; col < static_cast<int>(m_columns.size()); ++col) {
        if (m_columns[col]->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return col;
    }
    return -1;
}

int TqxGrid::ColWidths(int col) const
{
    return col >= 0 && col < static_cast<int>(m_widths.size()) ? m_widths[col] : 0;
}

// Stores a column's width and applies it to the header. Any negative width is kept as -1. Both 0
// and -1 hide the column on screen, but the export tells them apart and leaves out only -1.
void TqxGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= static_cast<int>(m_widths.size()))
        return;
    // A ledger digit is never cut, whatever width it was given.
    if (width > 0 && GetColumns(col)->IsMutiCurrency())
        width = std::max(width, fontMetrics().horizontalAdvance(u'0') + 5);
    m_widths[col] = width < 0 ? -1 : width;
    // Column 0 has no section in the title header: it is the row header, whose width becomes the
    // left margin in updateGeometries().
    if (col == 0) {
        m_rowHeader->setVisible(width > 0);
        updateGeometries();
        return;
    }
    // While the flag is up, the resize handler does not store sizes and updateGeometries() returns
    // at once. The former value is put back rather than false, so a call made during a layout does
    // not end that layout's guard.
    const bool layingOut = std::exchange(m_layingOut, true);
    m_titleHeader->setSectionHidden(col - 1, width <= 0);
    if (width > 0)
        m_titleHeader->resizeSection(col - 1, width);
    m_layingOut = layingOut;
    m_totals->update();
    PositionEditor();
}

void TqxGrid::SetDefaultRowHeight(int height)
{
    m_defaultRowHeight = std::max(height, 1);
    m_rowHeader->setDefaultSectionSize(DefaultRowHeight());
    updateGeometries();
}

int TqxGrid::TitleRowHeight() const
{
    return DefaultRowHeight() * m_titleLevels;
}

// Only ever raises the number of title levels; the title row is that many default rows high.
void TqxGrid::RaiseTitleLevels(int levels)
{
    if (levels <= m_titleLevels)
        return;
    m_titleLevels = levels;
    updateGeometries();
    m_titleHeader->viewport()->update();
}

// Applies all stored widths to the headers again, which a model reset makes necessary.
void TqxGrid::SyncHeaderSizes()
{
    const bool layingOut = std::exchange(m_layingOut, true);
    for (int col = 1; col < ColCount(); ++col) {
        const int width = m_widths[col];
        m_titleHeader->setSectionHidden(col - 1, width <= 0);
        if (width > 0)
            m_titleHeader->resizeSection(col - 1, width);
    }
    m_rowHeader->setVisible(ColWidths(0) > 0);
    // Put back before updateGeometries(), which does nothing while the flag is up.
    m_layingOut = layingOut;
    updateGeometries();
}

// Rows

void TqxGrid::SetRowCount(int count)
{
    // The count takes in the title row and, when totals are shown, two rows more. So 20 rows hold
    // 19 data rows without totals and 17 with them.
    count = std::max(count, 2);
    const int oldRows = std::max(LastDataRow(), 0);
    const int newRows = std::max(m_showSum ? count - 3 : count - 1, 0);
    if (newRows > oldRows) {
        // The model holds data rows alone, counted from 0: going from 10 to 13 of them inserts
        // model rows 10 to 12. The cells must change between the begin and end calls, as Qt's
        // views rely on the count changing there.
        m_model->BeginInsertRows(oldRows, newRows - 1);
        m_cells.SetRowCount(count);
        m_model->EndInsertRows();
    } else if (newRows < oldRows) {
        // The edited row is about to go, so the edit box is closed while its cell still exists.
        if (m_editRow > newRows)
            HideEdit();
        m_model->BeginRemoveRows(newRows, oldRows - 1);
        m_cells.SetRowCount(count);
        m_model->EndRemoveRows();
    } else {
        // The total can change while the data rows do not: with totals shown, counts of 2 and 3
        // both leave none. The cells still have to follow.
        m_cells.SetRowCount(count);
    }
    m_row = std::clamp(m_row, 1, std::max(LastDataRow(), 1));
    m_totals->update();
}

void TqxGrid::SetCells(int col, int row, const QString& text)
{
    m_cells.Set(col, row, text);
    // What has to be repainted depends on the row: data rows belong to the model, row 0 to the
    // title header, and the rest to the totals bar. Column 0 of a data row is drawn by the row
    // header, which is therefore updated as well.
    if (IsDataRow(row)) {
        m_model->CellsChanged(col, col, row, row);
        if (col == 0)
            m_rowHeader->viewport()->update();
        // The edit box shows what the cell holds now.
        if (col == m_editCol && row == m_editRow)
            m_editor->setText(EditBoxText(col, row));
    } else if (row == 0) {
        m_titleHeader->viewport()->update();
    } else {
        m_totals->update();
    }
}

void TqxGrid::RepaintAll()
{
    viewport()->update();
    m_titleHeader->viewport()->update();
    m_rowHeader->viewport()->update();
    m_corner->update();
    m_totals->update();
}

QModelIndex TqxGrid::IndexOf(int col, int row) const
{
    // Model indexes leave out the title row and column 0, so grid cell (1, 1) is index (0, 0).
    return m_model->index(row - 1, col - 1);
}

// Makes the view's current cell follow m_col and m_row. The call goes through GridSelectionModel,
// which asks AllowMove(), so the flag marks the move as the grid's own. The former flag is put
// back to keep nested calls right.
void TqxGrid::SyncCurrentIndex()
{
    const bool moving = std::exchange(m_movingProgrammatically, true);
    const QModelIndex index = IndexOf(m_col, m_row);
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_movingProgrammatically = moving;
}

// Scrolling

int TqxGrid::TopRow() const
{
    // rowAt() gives -1 when there is no row at the top, which then counts as row 1.
    return std::max(rowAt(0), 0) + 1;
}

void TqxGrid::SetTopRow(int row)
{
    verticalScrollBar()->setValue(row - 1);
}

int TqxGrid::LeftCol() const
{
    // Looks just right of the fixed columns, so this is the first scrolling column in view, not a
    // fixed one.
    return std::max(columnAt(FixedWidth()), 0) + 1;
}

void TqxGrid::SetLeftCol(int col)
{
    // The scroll bar counts shown scrolling columns, so hidden and fixed ones are left out of its
    // value.
    horizontalScrollBar()->setValue(ScrollingBefore(std::clamp(col, 1, ColCount()) - 1));
}

int TqxGrid::VisibleRowCount() const
{
    return std::min(viewport()->height() / DefaultRowHeight(), std::max(LastDataRow() - TopRow() + 1, 0));
}

int TqxGrid::VisibleColCount() const
{
    int count = 0;
    for (int col = LeftCol(); col < ColCount(); ++col) {
        if (m_titleHeader->isSectionHidden(col - 1))
            continue;
        // A column cut off at the right edge is not counted, and nothing after it can be in full
        // view.
        if (columnViewportPosition(col - 1) + columnWidth(col - 1) > viewport()->width())
            break;
        ++count;
    }
    return count;
}

void TqxGrid::scrollContentsBy(int dx, int dy)
{
    if (FixedSections() > 0 && dx != 0) {
        // The table would scroll the fixed columns with the rest: the columns move by the grid's own offset, and
        // everything is painted again rather than moved.
        QTableView::scrollContentsBy(0, dy);
        ApplyColumnOffset();
    } else {
        QTableView::scrollContentsBy(dx, dy);
    }
    // The edit box is a separate widget and has to be moved along with its cell.
    PositionEditor();
    if (dx != 0)
        m_totals->update();
}

// Fixed columns
//
// They are the table's first sections, kept where they stand at offset 0: the header's offset puts the first
// scrolling section in view right after them, the cells and titles that scroll under them are painted over, and
// finding, placing and scrolling to a cell know of them.

void TqxGrid::SetFixedCols(int count)
{
    // The count includes column 0, so 1 means that no section of the title header is fixed.
    count = std::max(count, 1);
    if (count == m_fixedCols)
        return;
    m_fixedCols = count;
    // Scrolling starts again from the left, as the old value counted from a different first
    // scrolling column.
    horizontalScrollBar()->setValue(0);
    updateGeometries();
    ApplyColumnOffset();
    PositionEditor();
}

int TqxGrid::FixedSections() const
{
    return std::clamp(m_fixedCols - 1, 0, m_titleHeader->count());
}

int TqxGrid::FixedWidth() const
{
    int width = 0;
    for (int section = 0; section < FixedSections(); ++section)
        width += m_titleHeader->isSectionHidden(section) ? 0 : m_titleHeader->sectionSize(section);
    return width;
}

// Counts the shown scrolling sections before `section`, which is the scroll bar value that puts it
// first after the fixed ones. With 2 fixed sections and section 3 hidden, section 5 gives 2, for
// sections 2 and 4.
int TqxGrid::ScrollingBefore(int section) const
{
    int shown = 0;
    for (int before = FixedSections(); before < section && before < m_titleHeader->count(); ++before)
        shown += m_titleHeader->isSectionHidden(before) ? 0 : 1;
    return shown;
}

// The reverse of ScrollingBefore(): the header offset that puts the shown scrolling section number
// `value` right after the fixed ones. With 100 pixels fixed and scrolling sections 50 wide at 100,
// 150 and 200, value 2 gives 200 - 100 = 100. A value past the last section gives 0.
int TqxGrid::OffsetForScroll(int value) const
{
    for (int section = FixedSections(); section < m_titleHeader->count(); ++section) {
        if (m_titleHeader->isSectionHidden(section))
            continue;
        if (value-- == 0)
            return std::max(m_titleHeader->sectionPosition(section) - FixedWidth(), 0);
    }
    return 0;
}

void TqxGrid::ApplyColumnOffset()
{
    if (FixedSections() == 0)
        return;
    m_titleHeader->setOffset(OffsetForScroll(horizontalScrollBar()->value()));
    viewport()->update();
    m_titleHeader->viewport()->update();
    m_totals->update();
}

QModelIndex TqxGrid::indexAt(const QPoint& point) const
{
    // Fixed cells are found by their position at offset 0. The table's own search would give the
    // scrolled cell that lies underneath.
    if (point.x() >= 0 && point.x() < FixedWidth()) {
        const int row = rowAt(point.y());
        for (int section = 0; section < FixedSections() && row >= 0; ++section) {
            const int left = m_titleHeader->sectionPosition(section);
            if (!m_titleHeader->isSectionHidden(section) && point.x() >= left &&
                point.x() < left + m_titleHeader->sectionSize(section))
                return m_model->index(row, section);
        }
        return {};
    }
    return QTableView::indexAt(point);
}

QRect TqxGrid::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.column() >= FixedSections())
        return QTableView::visualRect(index);
    if (m_titleHeader->isSectionHidden(index.column()) || isRowHidden(index.row()))
        return {};
    return {m_titleHeader->sectionPosition(index.column()), rowViewportPosition(index.row()),
            m_titleHeader->sectionSize(index.column()), rowHeight(index.row())};
}

void TqxGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (FixedSections() == 0 || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // The table brings the row into view; the columns it would scroll by its own count, which knows nothing of the
    // fixed ones, so the scroll bar is set here.
    QScrollBar& bar = *horizontalScrollBar();
    // Kept before the table scrolls, since that call may move the bar by its own count.
    int value = bar.value();
    QTableView::scrollTo(index, hint);
    const int section = index.column();
    if (section >= FixedSections() && !m_titleHeader->isSectionHidden(section)) {
        const int before = ScrollingBefore(section);
        const int right = m_titleHeader->sectionPosition(section) + m_titleHeader->sectionSize(section);
        // A column to the left of the view becomes the first scrolling one; one already in view
        // leaves the value alone.
        if (before < value)
            value = before;
        // A column beyond the right edge is brought in step by step until it fits or stands first.
        // With a viewport of 300, 100 pixels fixed and scrolling sections 50 wide, a section
        // ending at 450 needs value 3: 450 - 150 = 300.
        while (value < before && right - OffsetForScroll(value) > viewport()->width())
            ++value;
    }
    bar.setValue(value);
    // Setting a value the bar already has signals nothing, yet the table may have moved the
    // header, so the offset is applied in any case.
    ApplyColumnOffset();
}

void TqxGrid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (FixedSections() == 0 || m_model->rowCount() == 0)
        return;
    // The fixed cells over whatever scrolled under them, painted as the table paints its own.
    QPainter painter(viewport());
    const int first = std::max(rowAt(0), 0);
    int last = rowAt(viewport()->height() - 1);
    // The rows end above the bottom of the viewport, so painting goes down to the last one.
    if (last < 0)
        last = m_model->rowCount() - 1;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int section = 0; section < FixedSections(); ++section) {
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = m_model->index(row, section);
            option.rect = visualRect(index);
            // Hidden sections and rows have an empty rectangle and are passed over.
            if (option.rect.isValid())
                itemDelegate()->paint(&painter, option, index);
        }
    }
}

// Layout: the title corner, and the totals between the rows in view and the horizontal scroll bar.
//
// The whole layout is done here rather than after the table's own: that one sets the margins without the totals and
// counts the rows that fit down to the bottom of the viewport, so the vertical scroll bar's range would change twice in
// every layout, and each change queues a layout of the scroll bars that resizes the viewport and lays out again. Every
// size used here comes from the grid's settings, never from the layout it is making.

namespace {

/// How many sections fit wholly in `length`, counted from the last one down to `first`; at least one.
int SectionsFitting(const QHeaderView& header, int length, int first = 0)
{
    // Counting from the end tells how many sections the last scroll position can show. Sizes 50,
    // 80, 60 and 40 in a length of 150 give 2: 40 + 60 fits, and 80 more does not. At least one is
    // returned, so a section larger than the view can still be scrolled to.
    int fitting = 0;
    for (int visual = header.count() - 1, used = 0; visual >= first; --visual) {
        const int logical = header.logicalIndex(visual);
        if (header.isSectionHidden(logical))
            continue;
        used += header.sectionSize(logical);
        if (used > length)
            break;
        ++fitting;
    }
    return std::max(fitting, 1);
}

/// Sets a scroll bar stepping by whole sections, and the header's offset to match its value.
void ScrollBySections(QScrollBar& bar, QHeaderView& header, int inView)
{
    const int shown = header.count() - header.hiddenSectionCount();
    // With 10 sections shown and 4 fitting, the bar runs from 0 to 6.
    bar.setRange(0, std::max(shown - inView, 0));
    bar.setPageStep(inView);
    bar.setSingleStep(1);
    // At the end of its range the header lines up its last section with the far edge, so that one
    // is seen whole. Elsewhere the section at the bar's value starts the view; that position
    // counts shown sections only, as the bar does.
    if (inView >= shown)
        header.setOffset(0);
    else if (bar.maximum() > 0 && bar.value() == bar.maximum())
        header.setOffsetToLastSection();
    else
        header.setOffsetToSectionPosition(bar.value());
}

} // namespace

// Lays out the grid in one pass: margins first, then the headers, corner and totals around the
// viewport, then the scroll bar ranges, and last the widgets that float above. Later steps use
// sizes set by earlier ones, so the order has to stay.
void TqxGrid::updateGeometries()
{
    if (!m_totals) {
        // Still being made.
        QTableView::updateGeometries();
        return;
    }
    // Setting margins and resizing headers call back into this method; the flag stops the nested
    // calls, and the rollback clears it on leaving.
    if (m_layingOut)
        return;
    const QScopedValueRollback layingOut(m_layingOut, true);

    const int left = m_rowHeader->isHidden() ? 0 : std::max(ColWidths(0), 0);
    const int top = m_titleHeader->isHidden() ? 0 : TitleRowHeight();
    const int totalsHeight = m_showSum ? DefaultRowHeight() + 1 : 0;
    const QMargins margins(left, top, 0, totalsHeight);
    if (viewportMargins() != margins)
        setViewportMargins(margins);

    // Read after the margins are set, since they decide where the viewport lies.
    const QRect area = viewport()->geometry();
    m_rowHeader->setGeometry(area.left() - left, area.top(), left, area.height());
    m_titleHeader->setGeometry(area.left(), area.top() - top, area.width(), top);
    // A hidden header gets no resize, so it lays out its sections when told.
    if (m_rowHeader->isHidden())
        QMetaObject::invokeMethod(m_rowHeader, "updateGeometries");
    if (m_titleHeader->isHidden())
        QMetaObject::invokeMethod(m_titleHeader, "updateGeometries");
    m_corner->setGeometry(area.left() - left, area.top() - top, left, top);
    m_corner->setVisible(left > 0 && top > 0);
    m_totals->setGeometry(area.left() - left, area.bottom() + 1, area.width() + left, totalsHeight);
    m_totals->setVisible(m_showSum);

    // Where everything fits without scroll bars, none is needed, whichever are shown now.
    QSize inView = area.size();
    // This is the viewport's size without scroll bars. Measuring against the present size could
    // keep both bars alive, each taking the room whose lack calls for the other.
    const QSize most = maximumViewportSize();
    if (most.width() >= m_titleHeader->length() && most.height() >= m_rowHeader->length())
        inView = most;
    if (FixedSections() > 0)
        ScrollFixedColumns(inView.width());
    else
        ScrollBySections(*horizontalScrollBar(), *m_titleHeader, SectionsFitting(*m_titleHeader, inView.width()));
    // The rows that fit are those above the totals.
    ScrollBySections(*verticalScrollBar(), *m_rowHeader, std::max(inView.height() / DefaultRowHeight(), 1));

    // NOLINTNEXTLINE(bugprone-parent-virtual-call): QTableView's own would lay its headers out again over the grid's.
    QAbstractItemView::updateGeometries();
    LayOutScrollButtons();
    PositionEditor();
}

void TqxGrid::ScrollFixedColumns(int width)
{
    // The scroll bar steps over the scrolling sections alone, as many as fit beside the fixed ones.
    QScrollBar& bar = *horizontalScrollBar();
    const int fixed = FixedSections();
    const int shown = ScrollingBefore(m_titleHeader->count());
    // The fixed width is taken off and counting stops at the first scrolling section, so fixed
    // columns do not add to the page.
    const int inView = SectionsFitting(*m_titleHeader, width - FixedWidth(), fixed);
    // When all sections fit there is nothing to scroll, and the range shrinks to 0.
    bar.setRange(0, m_titleHeader->length() <= width ? 0 : std::max(shown - inView, 0));
    bar.setPageStep(inView);
    bar.setSingleStep(1);
    ApplyColumnOffset();
}

void TqxGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    LayOutScrollButtons();
}

void TqxGrid::LayOutScrollButtons()
{
    // Qt can resize the grid before the constructor has made the buttons.
    if (!m_scrollRight)
        return;
    const int top = height() - kButtonSide - 1;
    m_scrollRight->move(width() - 20 - kButtonSide, top);
    m_scrollLeft->move(m_scrollRight->x() - kButtonSide, top);
    m_scrollLeft->setVisible(m_hScoll);
    m_scrollRight->setVisible(m_hScoll);
    // Raised because they overlap the grid's other children along the bottom edge.
    m_scrollLeft->raise();
    m_scrollRight->raise();
}

void TqxGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The default row height is read again, since the rows, titles and totals are all sized
        // from it.
        m_rowHeader->setDefaultSectionSize(DefaultRowHeight());
        updateGeometries();
        RepaintAll();
    }
}

// Settings

void TqxGrid::SetShowSum(bool on)
{
    if (on == m_showSum)
        return;
    // Switching totals changes how many rows are data rows while the row count stays: 20 rows go
    // from 19 data rows to 17. Hence editing is closed first and the switch is made inside a model
    // reset.
    HideEdit();
    m_model->BeginReset();
    m_showSum = on;
    m_model->EndReset();
    m_row = std::clamp(m_row, 1, std::max(LastDataRow(), 1));
    updateGeometries();
}

void TqxGrid::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    SetEditReadOnly(readOnly);
    // Relies on the delete action being the first in the menu.
    m_deleteMenu->actions().front()->setVisible(!readOnly);
}

void TqxGrid::SetGridStyle(TGridStyles styles)
{
    m_gridStyle = styles;
    // Losing the style hides the edit box at once; gaining it does not open the box here.
    if (!styles.Contains(gsShowEditor))
        m_editor->hide();
    viewport()->update();
}

void TqxGrid::SetUseMutiTitle(bool on)
{
    m_useMutiTitle = on;
    if (on) {
        // A title has one level more than it has bars: "A|B|C" needs three. The highest title of
        // all columns sets the height.
        for (const auto& column : m_columns)
            RaiseTitleLevels(static_cast<int>(column->Title().count(u'|')) + 1);
    }
    m_titleHeader->viewport()->update();
}

void TqxGrid::SetHScoll(bool on)
{
    m_hScoll = on;
    LayOutScrollButtons();
}

void TqxGrid::SetCurrentText(const QString& text)
{
    // Set before the box, because setText() signals a change and whatever answers it should find
    // the new text here. The cell itself is not written.
    m_currentText = text;
    m_editor->setText(text);
}

QLineEdit* TqxGrid::EditBox() const
{
    return m_editor;
}

// The area of the grid's parent, or of the grid when it has none, in the coordinates of the
// window.
QRect TqxGrid::PopupLimits() const
{
    const QWidget* owner = window();
    const QWidget* parent = parentWidget() ? parentWidget() : this;
    return QRect(parent->mapTo(owner, QPoint(0, 0)), parent->size());
}

// Sets the box alone and leaves m_readOnly as it is, so the box can be locked while the grid stays
// editable. The colours show the state: black on white when locked, blue on pale yellow when open.
void TqxGrid::SetEditReadOnly(bool readOnly)
{
    m_editor->setReadOnly(readOnly);
    QPalette colours = m_editor->palette();
    colours.setColor(QPalette::Base, readOnly ? QColor(Qt::white) : QColor(0xFF, 0xFF, 0xE1));
    colours.setColor(QPalette::Text, readOnly ? QColor(Qt::black) : QColor(Qt::blue));
    m_editor->setPalette(colours);
}

} // namespace pellora
