// TqxGrid: the current cell, the commit of what was typed when the user leaves a cell, the edit box and the pop-up
// button on the new cell, and the keys, clicks and menus of editing.

#include "controls/grid/cells/grid_model.h"
#include "controls/grid/editing/cell_editor.h"
#include "controls/grid/editing/grid_popups.h"
#include "controls/grid/editing/key_filter.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/grid/painting/row_header.h"
#include "platform/data/data_set.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QInputDialog>
#include <QMenu>
#include <QToolButton>

namespace pellora {
namespace {

// FindInColumn leaves a match in rows 1 to 8 to FocusCellEdit's own scrolling; from row 9 on it
// first makes the match the top row.
constexpr int kFindKeepsRowsAbove = 8;

bool HasPopup(TColumnType type)
{
    switch (type) {
    case ctList:
    case ctQty:
    case ctLookUp:
    case ctGetData:
    case ctButtom:
        return true;
    default:
        return false;
    }
}

/// The edit box shows a stored text that is not what the user types: the box holds only what can be edited.
bool BoxIsReadOnly(TColumnType type)
{
    return type == ctQty || type == ctGetData || type == ctButtom;
}

} // namespace

// Answers whether the view may move its current index, and moves the edit with it. Model indexes
// count from 0 and leave out the grid's column 0 and row 0, so index (0, 0) is cell (1, 1). Moves
// flagged as programmatic pass without a commit.
bool TqxGrid::AllowMove(const QModelIndex& index)
{
    if (m_movingProgrammatically)
        return true;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    if (col == m_col && row == m_row) {
        // Coming back to the current cell puts the edit box on it again, without a commit.
        if (m_editCol < 0)
            Guarded([&] { PlaceEditor(col, row); });
        return true;
    }
    // Starts as false, so the move is refused unless SelectCell runs to its end and agrees.
    bool allowed = false;
    Guarded([&] { allowed = SelectCell(col, row); });
    if (allowed) {
        // SelectCell compares the target with the old m_row, so the current cell changes only
        // after it has agreed.
        m_col = col;
        m_row = row;
        Guarded([&] { PlaceEditor(col, row); });
        viewport()->update();
    }
    return allowed;
}

// Decides whether the current cell may move here, and commits the old cell on the way. That commit
// stands even if the owner or the gsAutoIncRow rule then refuses the move. The caller sets m_col
// and m_row and places the edit box.
bool TqxGrid::SelectCell(int col, int row)
{
    if (m_gridStyle.Contains(gsLockRow) && !m_readOnly && row == m_row)
        return false;
    // Refused before the commit, so what was typed stays pending in the edit box.
    if (!IsDataRow(row) || col < 1 || col >= ColCount())
        return false;
    WriteRowCount(row);
    // Committed before the owner is asked, so that OnSelectCell and the test of the row above see
    // the cell just typed.
    CommitEdit();
    bool canSelect = true;
    if (m_events.OnSelectCell)
        m_events.OnSelectCell(*this, col, row, canSelect);
    if (!canSelect)
        return false;
    // With gsAutoIncRow, rows are filled from the top: row 4 can be entered once column 1 of row 3
    // holds something, which may be the text committed just above.
    return !(m_gridStyle.Contains(gsAutoIncRow) && row > 1 && Cells(1, row - 1).isEmpty());
}

// Writes the position into the totals row, under the first column with CountOn. In a grid with a
// RowCount of 13, moving to row 3 puts "  3/10" into row 12.
void TqxGrid::WriteRowCount(int row)
{
    if (!m_showSum)
        return;
    for (const auto& column : m_columns) {
        if (column->CountOn()) {
            SetCells(column->Col(), RowCount() - 1, QStringLiteral("  %1/%2").arg(row).arg(RowCount() - 3));
            return;
        }
    }
}

// Stores the edit box's text in the cell it was placed on, which m_editCol and m_editRow name, not
// m_col and m_row. The box stays where it is; placing or hiding it is up to the caller.
void TqxGrid::CommitEdit()
{
    if (m_editCol < 0 || m_editRow < 0 || !GetColumns(m_editCol))
        return;
    const int col = m_editCol;
    const int row = m_editRow;
    const QString typed = m_editor->text();
    // Unchanged text ends here without refreshing the totals. A lookup box shows a code while its
    // cell holds a key, so the two normally differ and the code is looked up again.
    if (typed == Cells(col, row))
        return;
    const TqxColumn& column = *m_columns[col];
    // A number that is still half typed, or one its cell cannot hold, leaves the cell as it was.
    if (!HoldsNumber(KeyRuleOf(column), typed, false))
        return;
    if (!m_readOnly && !(column.InsertOnly() && !Cells(col, row).isEmpty())) {
        // A code field makes this a lookup, whatever the column type. While the looked-up data set
        // is missing or closed, nothing is stored.
        if (!column.CodeFieldName().isEmpty()) {
            if (const DataSet* rows = column.LookUpDataSet(); rows && rows->IsOpen()) {
                // A style is typed by the field the list shows as its code; other records by code or else by name.
                const bool style = column.LookUpKeyField().compare(u"styleID", Qt::CaseInsensitive) == 0;
                std::optional<pellora::Row> found;
                if (!style)
                    found = rows->Find(column.CodeFieldName(), typed);
                if (!found && !column.DisplayFieldName().isEmpty())
                    found = rows->Find(column.DisplayFieldName(), typed);
                // Without a match the cell keeps its former key, and the typed text is not stored.
                if (found)
                    m_cells.Set(col, row, found->Text(column.LookUpKeyField()));
            }
        } else if (column.ColumnType() != ctList) {
            // List cells are left out because they hold the index of an item, while the box shows
            // its text.
            m_cells.Set(col, row, typed);
        }
        // With a RowCount of 13, an edit in row 9 adds a row. The totals in row 12 are cleared
        // first, because the totals row is row 13 afterwards and the old figures would stay
        // behind.
        if (m_gridStyle.Contains(gsAutoIncRow) && m_showSum && row == RowCount() - 4) {
            m_cells.Clear(1, ColCount() - 1, RowCount() - 1, RowCount() - 1);
            SetRowCount(RowCount() + 1);
            SetTopRow(TopRow() + 1);
        }
    }
    // Runs even when nothing was stored, as for a code without a record.
    m_model->CellsChanged(col, col, row, row);
    RefreshSum();
}

// The grid's own way to move the edit, where AllowMove answers the view. A new cell goes through
// the same SelectCell, so the old one is committed and the move can be refused. On the current
// cell nothing is committed.
void TqxGrid::FocusCellEdit(int col, int row)
{
    if (col == m_col && row == m_row && IsDataRow(row)) {
        if (m_editCol < 0)
            PlaceEditor(col, row);
        else if (hasFocus() && m_editor->isVisible())
            // The grid took the focus back from its box: what is typed next goes into the box, and leaves with it.
            m_editor->setFocus();
        return;
    }
    if (!SelectCell(col, row))
        return;
    MoveCurrentTo(col, row);
    PlaceEditor(col, row);
    scrollTo(IndexOf(col, row));
    viewport()->update();
}

// Asks nobody, commits nothing and leaves the edit box alone, so FocusCellEdit calls SelectCell
// before it and PlaceEditor after it.
void TqxGrid::MoveCurrentTo(int col, int row)
{
    m_col = col;
    m_row = row;
    SyncCurrentIndex();
}

// Makes the cell the edited one and loads its text into the box, overwriting what is there, so a
// pending edit must be committed first. m_editCol and m_editRow are set even without gsShowEditor,
// since the pop-up button works from them.
void TqxGrid::PlaceEditor(int col, int row)
{
    m_popupButton->hide();
    const TqxColumn* column = GetColumns(col);
    if (!column || !IsDataRow(row) || column->ColumnType() == ctBoolean) {
        HideEdit();
        return;
    }
    const TColumnType type = column->ColumnType();
    m_editCol = col;
    m_editRow = row;
    SetEditReadOnly(m_readOnly || column->ReadOnly() || BoxIsReadOnly(type));
    m_editor->setText(EditBoxText(col, row));
    m_editor->setAlignment(column->Alignment() | Qt::AlignVCenter);

    const bool shown = m_gridStyle.Contains(gsShowEditor);
    // A quantity cell has its button even without gsShowEditor or in a read-only column, since its
    // pop-up also opens read-only. The other types need a shown edit box and a writable column.
    const bool button = HasPopup(type) && (type == ctQty || (shown && !column->ReadOnly()));
    // What the cell calls for is kept apart from what is visible, so PositionEditor can hide both
    // while the cell is out of view and bring them back later.
    m_buttonWanted = button;
    m_editorWanted = shown;
    PositionEditor();
    if (shown && m_editor->isVisible())
        m_editor->setFocus();
}

// The column must exist. A lookup cell gives an empty text when it is empty, its column has no
// code field or its data set is missing or closed. CommitEdit turns the code back into the key.
QString TqxGrid::EditBoxText(int col, int row) const
{
    const TqxColumn& column = *m_columns[col];
    const QString& cell = Cells(col, row);
    switch (column.ColumnType()) {
    case ctLookUp: {
        // The user types a code, so the box shows the code of the key the cell holds.
        const DataSet* rows = column.LookUpDataSet();
        return rows && rows->IsOpen() && !cell.isEmpty() && !column.CodeFieldName().isEmpty()
                   ? rows->Lookup(column.LookUpKeyField(), cell, column.CodeFieldName()).Text()
                   : QString();
    }
    case ctList:
        return CellText(col, row);
    default:
        return cell;
    }
}

// Fits the box and button to the cell's present place without touching the text or the edited
// cell, so it can be repeated after the layout moves.
void TqxGrid::PositionEditor()
{
    if (m_editCol < 0 || m_editRow < 0 || !m_editor)
        return;
    const QRect cell = visualRect(IndexOf(m_editCol, m_editRow));
    // A scrolling cell is in view only beside the fixed columns, never under them.
    const QRect area = viewport()->rect().adjusted(m_editCol >= m_fixedCols ? FixedWidth() : 0, 0, 0, 0);
    const bool inView = cell.isValid() && area.intersects(cell);
    const bool button = m_buttonWanted && inView;
    const bool editor = m_editorWanted && inView;
    if (button) {
        m_popupButton->move(cell.right() - m_popupButton->width(), cell.top() + 1);
        m_popupButton->show();
    } else {
        m_popupButton->hide();
    }
    // For a cell from x 100 to 179, the box spans 101 to 178 without a button. A button 20 wide
    // stands at 159, and the box then ends at 155. The minimum width of 1 covers cells too narrow
    // for both.
    const int right = button ? m_popupButton->x() - 4 : cell.right() - 1;
    m_editor->setGeometry(cell.left() + 1, cell.top() + 1, std::max(right - cell.left(), 1), cell.height() - 2);
    // The grid takes the focus before the box is hidden, since Qt would otherwise pass it on to
    // the next widget.
    if (!editor && m_editor->hasFocus())
        setFocus();
    m_editor->setVisible(editor);
}

// Ends the edit without a commit, dropping what was typed. The -1 in m_editCol makes CommitEdit
// and PositionEditor do nothing, and tells AllowMove, FocusCellEdit and focusInEvent to place the
// box afresh.
void TqxGrid::HideEdit()
{
    // Read before hide(), which takes the focus away from the box.
    const bool hadFocus = m_editor->hasFocus();
    m_editor->hide();
    m_popupButton->hide();
    m_editorWanted = false;
    m_buttonWanted = false;
    m_editCol = -1;
    m_editRow = -1;
    if (hadFocus)
        setFocus();
}

void TqxGrid::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // Arriving by Tab or by click, the user can type straight away. The focus moves on once this change of focus is
    // over, since Qt finishes it after this handler.
    if (!m_gridStyle.Contains(gsShowEditor) || !IsDataRow(m_row))
        return;
    if (m_editCol < 0)
        Guarded([&] { PlaceEditor(m_col, m_row); });
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested again when the queued call runs, because the focus may have gone elsewhere by
            // then.
            if (hasFocus() && m_editor->isVisible())
                m_editor->setFocus();
        },
        Qt::QueuedConnection);
}

// Gets the edit box's keys before the box does; what is left unhandled goes on to the box's own
// handling. The keypad flag is masked out so that arrows on the keypad count as plain arrows.
void TqxGrid::EditorKeyDown(QKeyEvent* event, bool& handled)
{
    int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Tested before the arrow keys, so Down opens the pop-up where a button shows instead of
    // changing the row.
    if (key == Qt::Key_Down && modifiers == Qt::NoModifier && m_popupButton->isVisible()) {
        OnPopupClicked();
        handled = true;
    } else if (key == Qt::Key_F && modifiers == Qt::AltModifier) {
        FindInColumn();
        handled = true;
    } else if (m_gridStyle.Contains(gsShowEditor) && modifiers == Qt::NoModifier) {
        const TqxColumn* column = GetColumns(m_col);
        switch (key) {
        // Goes to the nearest column that is not hidden, and uses up the key even if that cell
        // refuses the move. With no such column left, the key stays with the box and moves its
        // cursor. Left does the same.
        case Qt::Key_Right:
            for (int col = m_col + 1; col < ColCount(); ++col) {
                if (ColWidths(col) != -1) {
                    FocusCellEdit(col, m_row);
                    handled = true;
                    break;
                }
            }
            break;
        case Qt::Key_Left:
            for (int col = m_col - 1; col >= 1; --col) {
                if (ColWidths(col) != -1) {
                    FocusCellEdit(col, m_row);
                    handled = true;
                    break;
                }
            }
            break;
        case Qt::Key_Up:
            if (m_row > 1)
                FocusCellEdit(m_col, m_row - 1);
            handled = true;
            break;
        case Qt::Key_Down:
            // Down leaves the row from plain text columns alone, but is used up in the others too.
            if (column && column->ColumnType() == ctNormal && m_row < LastDataRow())
                FocusCellEdit(m_col, m_row + 1);
            handled = true;
            break;
        default:
            break;
        }
    }
    // The owner is told after the grid has acted, even of keys already handled, and can swallow a
    // key by setting it to 0.
    if (m_events.OnCellKeyDown) {
        m_events.OnCellKeyDown(*m_editor, key, event->modifiers());
        handled = handled || key == 0;
    }
}

void TqxGrid::keyPressEvent(QKeyEvent* event)
{
    const TqxColumn* column = GetColumns(m_col);
    // A check box cell has no edit box, so its space bar arrives here and not in EditorKeyDown.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && column &&
        column->ColumnType() == ctBoolean) {
        Guarded([&] { ToggleCheck(); });
        return;
    }
    if (event->key() == Qt::Key_F && event->modifiers() == Qt::AltModifier) {
        Guarded([&] { FindInColumn(); });
        return;
    }
    // What is typed while the grid itself has the focus goes to the edit box of the current cell.
    if (!event->text().isEmpty() && event->text()[0].isPrint() && m_editor->isVisible() && !m_editor->isReadOnly() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // The focus brings the following keys to the box; sending this event as well keeps the
        // first character, which passes the column's filter like the rest.
        m_editor->setFocus();
        QCoreApplication::sendEvent(m_editor, event);
        return;
    }
    QTableView::keyPressEvent(event);
}

void TqxGrid::mousePressEvent(QMouseEvent* event)
{
    QTableView::mousePressEvent(event);
    // The click gave the grid the focus; the edit box on the cell clicked takes it over.
    if (hasFocus() && m_editor->isVisible())
        m_editor->setFocus(Qt::MouseFocusReason);
}

// Anything but "1", an empty cell included, becomes "1". OnDBlClick follows for all column types,
// whether or not a value changed, and after the space bar too.
void TqxGrid::ToggleCheck()
{
    const TqxColumn* column = GetColumns(m_col);
    if (column && column->ColumnType() == ctBoolean && IsDataRow(m_row) && !m_readOnly && !column->ReadOnly())
        SetCells(m_col, m_row, Cells(m_col, m_row) == u"1" ? QStringLiteral("0") : QStringLiteral("1"));
    if (m_events.OnDBlClick)
        m_events.OnDBlClick(*this);
}

void TqxGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    Guarded([&] {
        // A double-click away from the current cell, as on one that refused the move, changes no
        // value and is only reported.
        if (index.isValid() && index.column() + 1 == m_col && index.row() + 1 == m_row) {
            ToggleCheck();
        } else if (m_events.OnDBlClick) {
            m_events.OnDBlClick(*this);
        }
    });
}

// The actions stay owned by m_deleteMenu, as QMenu::addActions does not take them over, so the
// edit box can destroy its temporary menu.
void TqxGrid::AddGridActions(QMenu& menu)
{
    if (!m_gridStyle.Contains(gsAllowDelete) || m_readOnly)
        return;
    menu.addSeparator();
    menu.addActions(m_deleteMenu->actions());
}

void TqxGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_gridStyle.Contains(gsAllowDelete) || m_readOnly) {
        QTableView::contextMenuEvent(event);
        return;
    }
    m_deleteMenu->exec(event->globalPos());
}

// The owner hears of it after the row has gone, and in a read-only grid without any deletion.
void TqxGrid::OnDeleteTriggered()
{
    if (!m_readOnly)
        DeletedRow(m_row);
    if (m_events.OnDeleteClick)
        m_events.OnDeleteClick(*this);
}

// Works on the edited cell. The owner's OnEditButtonClick follows whether or not an editor opened,
// and is all that a ctButtom column gets.
void TqxGrid::OnPopupClicked()
{
    const int col = m_editCol;
    const int row = m_editRow;
    TqxColumn* column = GetColumns(col);
    if (!column || !IsDataRow(row))
        return;
    const TColumnType type = column->ColumnType();
    const bool readOnly = m_readOnly || column->ReadOnly();
    bool opens = false;
    switch (type) {
    // A list opens even when read-only and learns that from the request; lookups and record
    // pickers stay shut.
    case ctList:
        opens = true;
        break;
    case ctQty:
        // Quantities need a row whose column 1 is filled.
        opens = !Cells(1, row).isEmpty();
        break;
    case ctLookUp:
    case ctGetData:
        opens = !readOnly;
        break;
    default:
        break;
    }
    if (const TGridPopupOpener* opener = GridPopupFor(type); opener && opens) {
        QWidget* owner = window();
        const QRect anchor(m_popupButton->mapTo(owner, QPoint(0, 0)), m_popupButton->size());
        (*opener)({*this, *column, col, row, owner, anchor, PopupLimits(), readOnly});
    }
    if (m_events.OnEditButtonClick)
        m_events.OnEditButtonClick(*this);
}

// Compares the whole text as CellText gives it, with case, and returns the first match or -1. A
// fromRow below 1 starts at row 1.
int TqxGrid::FindRow(int col, const QString& text, int fromRow) const
{
    for (int row = std::max(fromRow, 1); row <= LastDataRow(); ++row) {
        if (CellText(col, row) == text)
            return row;
    }
    return -1;
}

void TqxGrid::FindInColumn()
{
    QInputDialog ask(this);
    ask.setWindowTitle("请输入要查询的文字");
    ask.setLabelText("请输入要查询的文字");
    ask.setOkButtonText("确定");
    ask.setCancelButtonText("取消");
    if (ask.exec() != QDialog::Accepted || ask.textValue().isEmpty())
        return;
    const int row = FindRow(m_col, ask.textValue());
    if (row < 0)
        return;
    if (row > kFindKeepsRowsAbove)
        SetTopRow(row);
    FocusCellEdit(m_col, row);
}

} // namespace pellora
