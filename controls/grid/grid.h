#pragma once

#include "controls/grid/cells/cell_store.h"
#include "controls/grid/column.h"
#include "controls/grid/grid_style.h"
#include "platform/values/money.h"

#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QMenu;
class QToolButton;

namespace pellora {

class CellEditor;
class FormulaCache;
class GridModel;
class RowHeader;
class TitleCorner;
class TitleHeader;
class TotalsBar;

/// How one cell is about to be painted; the owner's OnDrawCell may change it.
struct TCellLook {
    QColor background;
    QColor text;
    Qt::Alignment alignment;
};

/// The hooks through which the owning window takes part. Each holds at most one handler, as the window's own.
struct TqxGridEvents {
    /// After an edit stored a cell's text, before defaults and recalculation.
    std::function<void(TqxGrid& grid, int col, int row, const QString& value)> OnSetEditText;
    /// When a cell is about to become current, after the previous one was committed; clear `canSelect` to refuse.
    std::function<void(TqxGrid& grid, int col, int row, bool& canSelect)> OnSelectCell;
    /// Before each cell is painted.
    std::function<void(TqxGrid& grid, int col, int row, TCellLook& look)> OnDrawCell;
    /// For every character typed in the edit box, after the grid's own filter; a null key is refused.
    std::function<void(QLineEdit& editBox, QChar& key)> OnCellKeyPress;
    /// For every key pressed in the edit box, after the grid's own handling; a key set to 0 goes no further.
    std::function<void(QLineEdit& editBox, int& key, Qt::KeyboardModifiers modifiers)> OnCellKeyDown;
    /// After a double-click, or the space bar on a check cell, and the toggle of a check cell.
    std::function<void(TqxGrid& grid)> OnDBlClick;
    /// After the delete-row menu item; DeletedCells() holds the removed row's cells.
    std::function<void(TqxGrid& grid)> OnDeleteClick;
    /// After every click of the pop-up button, whatever the column type.
    std::function<void(TqxGrid& grid)> OnEditButtonClick;
    /// Before a column-scroll button acts.
    std::function<void(TqxGrid& grid, bool toLeft)> OnScrollGrid;
    /// Handed to every pop-up editor the grid opens, which calls it after OK with itself.
    std::function<void(QObject& editor)> AfterSetData;
};

/// The data grid of every window: lists, bill lines, report results.
///
/// A QTableView over its own model of text cells, described column by column by TqxColumn. Its rows and columns are
/// numbered as windows address them: titles in row 0, column 0 the row-number column (both stay in place when the
/// rest scrolls, as do the columns before FixedCols()), and with ShowSum data rows 1 to RowCount - 3, an empty filler
/// row, and the totals in the last row, which is pinned below the rows in view. A row whose column-1 cell is empty
/// counts as empty.
///
/// Cells hold text whatever the column type (a list index, "1"/"0", a lookup key, "YYYY-MM-DD", plain amounts).
/// One edit box follows the current cell; what is typed reaches the cell when the user leaves it, through
/// ApplyEditText(), or through the owner. Formula columns and totals are recomputed after every commit.
class TqxGrid : public QTableView {
    Q_OBJECT

public:
    explicit TqxGrid(QWidget* parent = nullptr);
    ~TqxGrid() override;

    TqxGridEvents& Events() { return m_events; }

    // Columns

    /// A new column at the end.
    TqxColumn* AddColumn();
    /// Appends a column made elsewhere, which the grid then owns.
    TqxColumn* Add(std::unique_ptr<TqxColumn> column);
    /// A new column at this index; the columns after it move right with their widths, their cells stay.
    TqxColumn* InsertColumn(int col);
    TqxColumn* GetColumns(int col) const;
    TqxColumn* Columns(int col) const { return GetColumns(col); }
    /// The first column showing this field, without regard to case; -1 when there is none.
    int ColumnIndex(const QString& fieldName) const;
    int ColCount() const { return m_cells.ColCount(); }
    /// Adds or removes columns at the end, with their descriptions.
    void SetColCount(int count);

    int ColWidths(int col) const;
    /// -1 hides the column.
    void SetColWidths(int col, int width);
    int DefaultColWidth() const { return m_defaultColWidth; }
    /// The height given, or more where the grid's font would not fit in it.
    int DefaultRowHeight() const { return std::max(m_defaultRowHeight, fontMetrics().height() + 2); }
    void SetDefaultRowHeight(int height);
    /// The title row's height: a default row for each level of the deepest title.
    int TitleRowHeight() const;
    /// Raises the title row to this many levels, never lowers it.
    void RaiseTitleLevels(int levels);

    // Cells and rows

    int RowCount() const { return m_cells.RowCount(); }
    void SetRowCount(int count);
    const QString& Cells(int col, int row) const { return m_cells.At(col, row); }
    /// Stores the text as it stands, without recalculation: RefreshSum() does that.
    void SetCells(int col, int row, const QString& text);
    /// The last data row: RowCount - 3 with totals, else RowCount - 1.
    int LastDataRow() const { return m_showSum ? RowCount() - 3 : RowCount() - 1; }
    bool IsDataRow(int row) const { return row >= 1 && row <= LastDataRow(); }
    /// The row showing the totals: the last one, pinned below the rows in view; -1 without totals.
    int SumRow() const { return m_showSum ? RowCount() - 1 : -1; }

    /// The current cell.
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    /// These ask the cell selection, as a click would, and may be refused.
    void SetRow(int row) { FocusCellEdit(m_col, row); }
    void SetCol(int col) { FocusCellEdit(col, m_row); }
    void FocusCellEdit(int col, int row);
    /// The first data row in view, and the first scrolling column in view.
    int TopRow() const;
    void SetTopRow(int row);
    int LeftCol() const;
    void SetLeftCol(int col);
    /// How many data rows and scrolling columns are wholly in view.
    int VisibleRowCount() const;
    int VisibleColCount() const;
    /// Columns 0 to FixedCols() - 1 stay in place while the others scroll; column 0 always does, so 1 is the least.
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int count);
    /// The width of the columns after column 0 that stay in place, at the left of the scrolling ones.
    int FixedWidth() const;

    // The cells of the fixed columns are found, placed and scrolled to where they stand.
    QModelIndex indexAt(const QPoint& point) const override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    /// The text a cell shows, which is also what find, export and printing use.
    QString CellText(int col, int row) const;

    // Data

    DataSet* GetDataSet() const { return m_dataSet; }
    /// The rows the grid is filled from and that row deletion acts on; not owned.
    void SetDataSet(DataSet* rows) { m_dataSet = rows; }
    /// Fills the grid from the data set, a row for each record.
    void RefreshData();
    /// Empties every cell of columns 1 and up in rows 1 and up.
    void Clear();
    /// Applies the current cell's own text again, which recomputes formulas and totals.
    void RefreshSum();
    /// Puts a text into a cell as the user's edit does: stores it, tells the owner, fills defaults, recomputes.
    void SetEditText(int col, int row, const QString& text);
    /// Stores what the edit box holds in its cell as leaving the cell would (a code is looked up, a list cell is left
    /// to its list), and recomputes.
    void ApplyEditText();
    void HideEdit();
    /// Removes a data row; the rows below move up.
    void DeletedRow(int row);
    /// The cells of the row removed last, by column, kept until the next deletion.
    const std::vector<QString>& DeletedCells() const { return m_deletedCells; }
    /// Fills the default values of the row once its column 1 holds something. Column and text are not used.
    void SetDefaultValue(int col, int row, const QString& text);

    // Settings

    bool ShowSum() const { return m_showSum; }
    void SetShowSum(bool on);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    TGridStyles GridStyle() const { return m_gridStyle; }
    void SetGridStyle(TGridStyles styles);
    bool UseMutiTitle() const { return m_useMutiTitle; }
    void SetUseMutiTitle(bool on);
    bool HScoll() const { return m_hScoll; }
    /// Shows or hides the two column-scroll buttons.
    void SetHScoll(bool on);
    const QString& CurrentText() const { return m_currentText; }
    /// Also puts the text into the edit box.
    void SetCurrentText(const QString& text);

    // The edit box and the pop-up button, for the pop-up editors

    QLineEdit* EditBox() const;
    /// The cell the edit box edits; -1 when it edits none.
    int EditCol() const { return m_editCol; }
    int EditRow() const { return m_editRow; }
    QToolButton* PopupButton() const { return m_popupButton; }
    /// Where a pop-up may go: the bounds of the grid's parent, in the parent's coordinates.
    QRect PopupLimits() const;

    // Display

    /// The colour of a cell's right border.
    QColor GetPenColor(int col, int row) const;
    /// The background of a cell of this row.
    QColor GetBrushColor(int row) const;

    // Ledger amounts over eleven digit columns

    /// The first column of the ledger group that this column belongs to, or -1.
    int MutiCurrencyStart(int col) const;
    void FillMutiCurrency(int col, int row, Money amount);
    Money MutiCurrencyToFloat(int col, int row) const;
    QString MutiCurrencyToString(int col, int row) const;

    /// Sorts the data set by this column, ascending and descending by turns, and fills the grid again.
    void TitleSort(int col);
    /// Scrolls the columns by one, or by a whole ledger group.
    void ScrollGrid(bool toLeft);

    /// The first data row, from `fromRow` on, whose shown text in the column is exactly `text`; -1 when none.
    int FindRow(int col, const QString& text, int fromRow = 1) const;
    /// Asks for a text and makes the first row that shows it in the current column current.
    void FindInColumn();

protected:
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class GridSelectionModel;
    friend class TqxColumn;
    friend class CellEditor;

    // Whether Qt's request to move the current cell there is allowed; it runs the cell selection.
    bool AllowMove(const QModelIndex& index);
    // The cell selection: refusals, commit of the edited cell, the owner's say, and the edit box on the new cell.
    bool SelectCell(int col, int row);
    void CommitEdit();
    void PlaceEditor(int col, int row);
    void MoveCurrentTo(int col, int row);
    void PositionEditor();
    QString EditBoxText(int col, int row) const;
    void SetEditReadOnly(bool readOnly);
    void OnPopupClicked();
    void OnDeleteTriggered();
    void ToggleCheck();
    void Recalculate();
    void LayOutScrollButtons();
    // The grid's sections (columns 1 and up) that stay in place: the first FixedSections() of them.
    int FixedSections() const;
    // How many shown scrolling sections come before this one.
    int ScrollingBefore(int section) const;
    // The header's offset for this value of the scroll bar: the scrolling section it counts to stands right after the
    // fixed ones.
    int OffsetForScroll(int value) const;
    // The scroll bar's range over the scrolling sections, for a view of this width.
    void ScrollFixedColumns(int width);
    // Sets the header's offset from the scroll bar, and paints the grid again.
    void ApplyColumnOffset();
    // Writes "row/rows" into the totals of the first counting column.
    void WriteRowCount(int row);
    void SyncHeaderSizes();
    void RepaintAll();
    QModelIndex IndexOf(int col, int row) const;
    void InvalidateFormula(int col);
    void EditorKeyDown(QKeyEvent* event, bool& handled);
    void AddGridActions(QMenu& menu);
    void SyncCurrentIndex();
    // A letter typed on the grid goes to the edit box; it does not jump to a row.
    void keyboardSearch(const QString&) override {}

    TqxGridEvents m_events;
    std::vector<std::unique_ptr<TqxColumn>> m_columns;
    CellStore m_cells;
    /// Widths in logical pixels by column, -1 for a hidden one; column 0's is the row header's.
    std::vector<int> m_widths;
    std::unique_ptr<FormulaCache> m_formulas;

    GridModel* m_model = nullptr;
    TitleHeader* m_titleHeader = nullptr;
    RowHeader* m_rowHeader = nullptr;
    TitleCorner* m_corner = nullptr;
    TotalsBar* m_totals = nullptr;
    CellEditor* m_editor = nullptr;
    QToolButton* m_popupButton = nullptr;
    QToolButton* m_scrollLeft = nullptr;
    QToolButton* m_scrollRight = nullptr;
    QMenu* m_deleteMenu = nullptr;

    DataSet* m_dataSet = nullptr;
    bool m_showSum = false;
    bool m_readOnly = false;
    TGridStyles m_gridStyle = TGridStyles::FromBits(52);
    bool m_useMutiTitle = false;
    bool m_hScoll = false;
    QString m_currentText;
    int m_defaultRowHeight = 20;
    int m_defaultColWidth = 35;
    int m_titleLevels = 1;
    int m_fixedCols = 1;

    int m_row = 1;
    int m_col = 1;
    int m_editCol = -1;
    int m_editRow = -1;
    /// Whether the edit box and the pop-up button stand on their cell while it is in view.
    bool m_editorWanted = false;
    bool m_buttonWanted = false;
    std::vector<QString> m_deletedCells;
    bool m_movingProgrammatically = false;
    bool m_layingOut = false;
    /// While the owner hears of an edit, the edits it makes itself are not told to it again.
    bool m_tellingOwner = false;
};

} // namespace pellora
