#pragma once

#include "controls/grid/column.h"
#include "controls/quantities/qty_matrix.h"
#include "platform/values/option_set.h"
#include "shell/bill/bill_file.h"
#include "shell/document/document.h"

#include <QHash>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLabel;

namespace pellora {

class StatusButton;
class TqxGrid;

/// What a bill does besides being stored. The numbers are part of every bill window's configuration.
enum TBillOption : quint8 {
    /// The bill moves stock: the stock checks run before its audit.
    boInventory = 0,
    /// With boInventory: goods leave the warehouse that the header's warehouse field names.
    boOut = 1,
    /// With boInventory: goods enter that warehouse.
    boIn = 2,
    /// Stored through its header alone, without lines; an empty detail grid is allowed.
    boSingle = 3,
};

/// A set of bill options, as a window writes it.
using TBillOptions = OptionSet<TBillOption>;

/// How the detail grid lays out a bill's lines.
enum TBillGridType : quint8 {
    /// Plain lines, one record each: money bills, and any bill entered by product.
    btNormal = 0,
    /// One row per style; its quantities through the colour-by-size editor.
    btSizeHide = 1,
    /// One row per style and colour; one column per size position, the sizes of all groups stacked in the titles.
    btSizeExtend = 2,
    /// One row per style and colour; one column per size, showing the sizes in use.
    btSizeFullExtend = 3,
};

/// A column of a source bill's lines, after the style and its quantity.
struct SourceLineColumn {
    QString fieldName;
    int width = 80;
    /// An amount of money, shown with two decimals.
    bool money = false;
    /// Totalled in the last row.
    bool summed = false;
};

/// A source bill that has no bill window of its own, such as a sale at the till, described by its tables: the bill
/// that continues it picks through a bill window made from the description, which lists the headers that
/// MasterCommand finds and shows the lines of the one chosen, by style and colour, through DetailCommand.
///
///     SetSourceBill({.tableName = "TrtSale", .keyField = "slID", .codeField = "slNo",
///                    .detailTableName = "TrtSaleDetails", .columns = {{"dateSelled", 130}},
///                    .lineColumns = {{.fieldName = "unitPrice", .money = true}}});
struct SourceBillSpec {
    QString tableName;
    QString keyField;
    /// The number, which the list shows first and the copied lines take.
    QString codeField;
    QString detailTableName;
    /// The list's columns after the number.
    std::vector<ListColumn> columns;
    /// The key columns of the list that show the record they name: the field, and "table:key field:code
    /// field:name field".
    std::vector<std::pair<QString, QString>> lookups;
    /// The quantity of the lines that DetailCommand brings.
    QString qtyField = QStringLiteral("qty");
    std::vector<SourceLineColumn> lineColumns;
};

/// The base window of every business document, a bill: one header row in a master table and numbered lines in a
/// detail table, typed into the detail grid below the header. To the table window it adds the bill's configuration,
/// which a module sets in Init(); the status life cycle, open "U", audited "C" and closed "M", with the status button
/// and its two stamps; the bill number and header defaults of a new bill; the rule that business bills wait until the
/// tenant's system is enabled; and the detail grid with its checks before a save.
///
/// A module's Init() calls this one first, then configures the window:
///
///     void TfrmTstStockIn::Init()
///     {
///         TfrmBill::Init();
///         SetTableName("TstStockIn");
///         SetKeyField("siID");
///         SetDetailTableName("TstStockInDetails");
///         SetCodeField("siNo");
///         SetDateField("dateIn");
///         SetWareHouseField("warehouseID");
///         SetBillCode("II");
///         SetOptions({boInventory, boIn});
///         SetQtyField("qtyIn");
///         SetBillGridType(btNormal);
///         // ... the header's fields and the detail grid's columns
///     }
///
/// The status steps, audit, undo audit and close, are one table of rows, shown on `spbConfirm` and run by Confirm():
/// the window shows the status the server holds, and a step the server refuses shows its reason and leaves the bill
/// as it was.
class TfrmBill : public TfrmDocument, private TQtyRowRecords {
    Q_OBJECT

public:
    explicit TfrmBill(QWidget* owner = nullptr);
    ~TfrmBill() override;

    /// The stacked layout is the default; then Init() and the header's editors.
    void FormCreate() override;
    /// After the inherited one: the detail grid, its events and its first two columns.
    void Init() override;
    /// After the inherited one: the titles of the detail columns from the column dictionary.
    void RefreshCaption() override;

    /// Refused while the system is not enabled, but for the stock-take; the new bill's lines are empty and editable.
    void Insert() override;
    /// Refused for a bill that is not open.
    void Edit() override;
    /// Refused while the system is not enabled. The header and its lines are written to the bill's file, which the
    /// server stores whole or not at all: a bill saved offline waits in the file and arrives later, and one that the
    /// server refuses is edited again with what was typed.
    void Save() override;
    void Cancle() override;
    /// Refused for a bill that is not open; only the header's deletion is sent, its lines go with it.
    void Delete() override;
    /// The header's checks, then the lines': a bill without lines, an empty cell that must be filled, a zero where
    /// none is allowed.
    void CheckError(QString& message) override;
    /// The bill number, today's date, status "U" and the operator, after the inherited fields.
    void InsertSystemField(DataSet& dataSet, const QString& keyField) override;
    /// The detail grid's lookups too.
    void RefreshLookupDataSet() override;
    void First() override;
    void Previous() override;
    void Next() override;
    void Last() override;
    void Search() override;
    /// After the inherited one: the status button and the stamps.
    void FillText() override;
    /// Loads the current bill's lines into the detail grid; a new bill's are empty.
    void FillGrid() override;
    /// Only while browsing, and never in a picker.
    void ShowHide() override;
    /// The column settings of the detail grid.
    void ShowSetting() override;

    // The operations that a bill adds

    /// Audit, undo audit or close of the current bill, by its status. Refused while editing; does nothing without a
    /// bill or a server.
    virtual void Confirm();
    /// Reacts to a cell of the detail grid that the user has set. Sale bills fill default prices here and call
    /// this one. A style cell is entered (its unit, its colours) only when StyleChanged().
    virtual void OnSetDetailGridCell(TqxGrid& grid, int col, int row, const QString& value);
    /// The current cell of the detail grid is about to move; the plain layout lets it.
    virtual void OnSelectDetailGridCell(TqxGrid& grid, int col, int row, bool& canSelect);

    /// Whether the bill may be audited: the creator rule and the stock checks that the options call for. Shows the
    /// reason and throws SilentAbort when not; a check that cannot be run refuses too.
    void CheckParams();

    // Configuration, for Init()

    const QString& DetailTableName() const { return m_detailTableName; }
    /// The detail table carries the header's key field under its name, and the line number "itemNo".
    void SetDetailTableName(const QString& name) { m_detailTableName = name; }
    /// The two letters that bill numbers begin with, "SO".
    const QString& BillCode() const { return m_billCode; }
    void SetBillCode(const QString& code) { m_billCode = code; }
    TBillOptions Options() const { return m_options; }
    void SetOptions(TBillOptions options) { m_options = options; }
    /// The lines' quantity field; "qty" once the window is shown when a module sets none.
    const QString& QtyField() const { return m_qtyField; }
    void SetQtyField(const QString& field) { m_qtyField = field; }
    TBillGridType BillGridType() const { return m_billGridType; }
    void SetBillGridType(TBillGridType type) { m_billGridType = type; }
    /// Whether a product's line that is set to 0 or emptied stays, with the quantity 0: goods counted as none are
    /// a count too. Off, the default, such a line goes.
    void SetKeepZeroLines(bool on) { m_keepZeroLines = on; }
    /// The fields of the lines that are written as NULL where a line's record holds none, rather than as 0: a
    /// quantity that the server fills in when it books the bill.
    void SetNullableDetailFields(const QStringList& fields) { m_nullableDetailFields = fields; }
    /// The header band's height; 0, the default, lets it grow with the window.
    void SetHeaderHeight(int height) { m_headerHeight = height; }

    // The source bill that a bill may be made from: kept here for the picker, which uses them.

    const QString& SelectBillClassName() const { return m_selectBillClassName; }
    void SetSelectBillClassName(const QString& name) { m_selectBillClassName = name; }
    /// The source bill described by its tables, which the picker is made from in place of a window of
    /// SelectBillClassName(); none for a source that has a bill window.
    const std::optional<SourceBillSpec>& SourceBill() const { return m_sourceBill; }
    void SetSourceBill(SourceBillSpec spec) { m_sourceBill = std::move(spec); }
    const QString& MasterCommand() const { return m_masterCommand; }
    void SetMasterCommand(const QString& command) { m_masterCommand = command; }
    const QString& DetailCommand() const { return m_detailCommand; }
    void SetDetailCommand(const QString& command) { m_detailCommand = command; }
    const QString& SourceFieldList() const { return m_sourceFieldList; }
    void SetSourceFieldList(const QString& fields) { m_sourceFieldList = fields; }
    const QString& DestFieldList() const { return m_destFieldList; }
    void SetDestFieldList(const QString& fields) { m_destFieldList = fields; }
    bool HasBillSelected() const { return m_hasBillSelected; }
    /// Also shows or hides the select-bill button.
    void SetHasBillSelected(bool on);
    /// The window serves another as a picker of source bills.
    bool AsBillSelected() const { return m_asBillSelected; }
    /// Set by the picker's OK and cancel buttons.
    bool SelectConfirmed() const { return m_selectConfirmed; }
    /// True but while a picked source bill is being copied: style entry expands a style's colours only then.
    bool ExpandColors() const { return m_expandColors; }
    void SetExpandColors(bool on) { m_expandColors = on; }

    /// The detail grid; owned by the window.
    TqxGrid* Grid() const { return m_grid; }
    /// Replaces the detail grid, which the window then owns as its parent.
    void SetGrid(TqxGrid* grid);
    /// The bill's lines: one record per line in the plain layout.
    DataSet& Details() { return m_details; }
    /// Replaces the lines, and hands them to the grid.
    void SetDetails(const DataSet& details);
    /// The tables that the quantity editors of the detail grid read: a module's Init() hands it to its quantity
    /// columns, and the window fills it as it is shown.
    TQtyEditData* AData() { return &m_qtyEditData; }
    /// One line per size group of the stacked layout: the group's key, then its sizes' keys, comma-separated.
    QStringList& GroupSizeLines() { return m_groupSizeLines; }

    // The lines as rows of the size layouts, for the picker and the modules

    /// Puts `qty` of a product into row `row` of the detail grid in the current layout, and ties the product's record
    /// to that row: its size cell in the stacked and expanded layouts, or the quantity-editor columns in the
    /// two-dimensional one, adds the quantity to what it holds. An empty row first takes the product's style (and
    /// colour); the record of the product already tied to the row adds the quantity too, else a new record is
    /// appended with the product's keys, `qty` in QtyField() and `fields` (detail field and value, such as the
    /// source item and the price). A record of the product tied to the row adds the quantity only when it has the
    /// same source (the source item and the source bill's key, as `fields` give them): the lines of one product
    /// picked from several source lines share the row's cell, which shows their sum, and keep their records apart.
    /// The row's other cells are the caller's to fill. Throws Error when the product is not in the cached products,
    /// or belongs to another style or colour than the row's.
    void AddProductToRow(int row, const QString& productID, qint64 qty,
                         const std::vector<std::pair<QString, Value>>& fields = {});
    /// Ties the current record of Details to a row of the detail grid in the plain layout, as the lines that the
    /// picker copies are: the row's line in the bill file takes the record's source item, and deleting the row
    /// deletes the record.
    void TieRecordToRow(int row);
    /// The first data row whose column 1 is empty, the grid growing by one when none is left.
    int FirstEmptyRow();
    /// Loads the lines from a query that brings the product's styleID, colorID, sizeID and groupID with each detail
    /// record, and fills the grid from them: rows per style and colour in the stacked and expanded layouts, rows per
    /// style in the two-dimensional one.
    void FillGridByStyle(const QString& statement);
    /// Rebuilds the detail grid for the layout just set, through the module's Init(), which runs again: each named
    /// object that it makes again (a header's placeholder, a menu item) replaces the one that its first run made
    /// under that name and parent, so a module's Init() need not guard against a second run.
    void ChangeGridType();
    /// The layout items of the settings menu, after its grid properties: the two-dimensional, the stacked and the
    /// expanded layout.
    void N4Click();
    void B1Click();
    void C1Click();
    /// The detail grid's column scroll, `value` its to-left flag: the size columns show while the view goes back left
    /// to them, and hide while it goes right past them.
    void OnScrollGrid(bool value);
    /// The detail grid has deleted a row: the records tied to it go too.
    void OnDeleteRow(TqxGrid& grid);

    QToolButton* spbConfirm() const { return m_confirm; }
    QToolButton* spbSelectBill() const { return m_selectBill; }
    QToolButton* spbGo() const { return m_go; }
    /// The related programs that a module offers under `spbGo`.
    QMenu* popTopicGroup() const { return m_popTopicGroup; }
    QLabel* imgChecked() const { return m_checked; }
    QLabel* imgFinished() const { return m_finished; }

    // Picking a source bill: the lines of an open bill that this one continues

    /// The select-bill button, while inserting or editing: a window of the source bill's class, or one made from its
    /// description, lists the bills that MasterCommand finds for this header, and the lines of the one chosen are
    /// added below the lines typed. A module's handler of the same name checks its header first and calls this one.
    virtual void spbSelectBillClick();
    /// Makes the window a picker of source bills for the one that owns it: the list, the lines of the bill chosen in
    /// it through DetailCommand, and OK and cancel. It stays one for its one pick.
    void SetAsBillSelected();
    /// Lists the candidate bills in the picker, shows it modally, and copies the chosen bill's lines: with its key
    /// and number, each line's quantity and the source line's number, every product into its own cell.
    void PopupSelect(TfrmBill& picker);
    /// The field of the lines that names the source bill's line: the first whose name holds "itemNo" and is not
    /// "itemNo" itself; empty when the lines have none.
    QString GetSourceItemField() const;

private:
    /// In a picker: the lines of the bill on which the list stands, through DetailCommand.
    void FillPickerGrid();
    /// In a picker, the function keys of the bill's operations do nothing: it only chooses.
    bool PickerKeyDown(QKeyEvent& key);
    /// OK and cancel in a band along the picker's bottom.
    void PlacePickerPanel();
    /// The key of the bill whose lines the picker shows.
    QString m_pickerLinesKey;

protected:
    using TfrmEditor::Confirm;

    /// Whether the style in row `row` of the detail grid is another than the one that the row has entered. The grid
    /// tells of its current cell again whenever it recomputes (after a commit, a deleted row, a sort, a pick or a
    /// load), so a reaction to a typed style, such as a default price, asks this first. True for a style typed into
    /// the row until OnSetDetailGridCell() of this class has entered it; false for an empty style cell, and for the
    /// rows as they were loaded or picked.
    bool StyleChanged(int row) const;
    /// The default price of the purchase and stock bills, for their OnSetDetailGridCell() before the inherited one:
    /// while the configuration's `defaultPrice` is on and the window inserts or edits, a style cell of the detail grid
    /// whose style the row has not entered (StyleChanged()) writes the style's DefaultPurchasePrice() into the row's
    /// cell of `priceField`. A style without a purchase price, and a row told of again, keep the price they have.
    void FillPurchasePrice(TqxGrid& grid, int col, int row, const QString& priceField);

    /// The code and date editors, the tables of the quantity editors, the base's columns, then the inherited show.
    void FormShow() override;
    void FormResize() override;
    /// F12 presses the status button while it shows; Alt+1 puts the grid's editor into the first column; Alt+2 shows
    /// the stock of the current row's style in the user's warehouse.
    void FormKeyDown(QKeyEvent& key) override;

    /// The bill of the current header and the detail grid's rows, as its file holds it. Throws Error when a cell
    /// holds no number where one is written.
    BillFile ToBillFile();
    /// Sends the waiting files of the bill code to the server, when online: the reason of each that it refuses is
    /// shown, and the file set aside.
    void SendWaiting();
    /// The columns that the base adds to the module's for the layout, and the module's formulas renumbered after
    /// them: the ingredient column after a style column when the configuration shows ingredients.
    void AddSizeColumn();
    /// Hides the unit, tax-rate and ingredient columns that the configuration does not show.
    void AdjustGridWidth();

private:
    void DetailGridEditable(bool on);
    /// After a save the server did not take: the bill is edited again with what was typed.
    void EditAgain(TqxState state, const std::vector<Value>& typed);
    /// After a save that the server took or keeps waiting: the installation remembers the bill's number, so that a
    /// silent server's next number comes after it, whether the bill went with its lines or alone.
    void RememberNumber(const DataSet& rows);
    /// The header's fields that hold a record's key, written as Null when empty.
    QSet<QString> HeaderKeyFields();
    /// The rows of the detail grid down to the first empty one, in the columns that the file writes.
    BillLines DetailLines() const;
    /// Runs one stock check; true when it found lines that it has shown.
    bool RunStockCheck(const QString& pattern, const QString& message);
    void PlaceBillButtons();
    void MoveIntoBottomBand();

    // The size layouts' rows and records
    /// The client-only field of Details that names the grid row a record belongs to; the bill file never writes it.
    inline static const QString kRowTagField = QStringLiteral("rowTag");
    /// The base's columns of the size layouts: the colour column, the first and the last size column, the hidden
    /// column holding each row's tag; -1 for one that the grid lacks.
    int ColorCol() const;
    std::pair<int, int> SizeCols() const;
    int RowTagCol() const;
    /// Appends the row-tag column, once.
    void AddRowTagColumn();
    /// The row's tag, given it one when it has none.
    int RowTag(int row);
    /// The size column that shows a size of a group in the current layout; -1 when none does.
    int SizeColOf(const QString& groupID, const QString& sizeID) const;
    /// Details with the fields that typed records fill and the row tag, keeping its records.
    void PrepareDetails();
    /// The records of `all` (Details unfiltered) that a row of the grid stands for: those tied to it, and those of
    /// its style (and colour) tied to no row when it is their first row.
    std::vector<Row> RecordsOfRow(const DataSet& all, int row) const;
    /// Moves the rows below `row` down by `count`, the grid growing as needed.
    void InsertGridRows(int row, int count);
    /// Grows the grid until `row` is a data row with an empty row below it.
    void GrowGridTo(int row);
    /// Runs Init() again, each named object of the first run giving way to the one made in its place.
    void ReplayInit();
    /// Brings Details in step with one size cell that the user has set.
    void FindProductOfCell(int col, int row);
    /// The records of `all` (Details unfiltered) of one product that a row stands for, by colour and size.
    std::vector<Row> RecordsOfCell(const DataSet& all, int row, const QString& colorID, const QString& sizeID) const;
    /// Brings the records of one product in a row, which its cell shows the sum of, to what the cell holds now, none
    /// when it was emptied. More goes to the last record; less is taken from the last records first, and a record
    /// brought to 0 goes. Emptied or set to 0, the product leaves the row, unless zero lines are kept: then the first
    /// record stays, with 0.
    void SetCellRecords(const std::vector<Row>& records, std::optional<qint64> wanted);
    /// The quantity editor of the two-dimensional layout reads and writes a row's cells by the rules of the size
    /// cells: a cell shows the sum of the row's records of its product, and SetCellRecords() spreads what is typed.
    QString CellQuantity(int row, const QString& colorID, const QString& sizeID) override;
    void SetCellQuantity(int row, const TQtyCell& cell, std::optional<qint64> qty) override;
    /// Notes the style of each row that has not entered one as its own: the rows that a load or a pick has filled.
    void NoteRowStyles();
    /// The fields of Details that tell a line's source apart: the source item field and the field that receives the
    /// source bill's key, as far as Details has them.
    QStringList SourceFields() const;
    /// In the plain layout: gives every row loaded from Details its tag, and its record the same.
    void TagLoadedRows();
    /// In the plain layout: the record of Details tied to the row, if any.
    std::optional<Row> RecordOfRow(const DataSet& all, int row) const;
    /// How a field of the lines is written, with the window's nullable fields.
    BillFileColumn DetailColumnOf(const TqxColumn& column) const;
    /// The lines of a size layout for the bill file.
    BillLines SizeDetailLines() const;

    QString m_detailTableName;
    QString m_billCode;
    TBillOptions m_options;
    QString m_qtyField;
    TBillGridType m_billGridType = btSizeExtend;
    int m_headerHeight = 0;
    QString m_selectBillClassName;
    std::optional<SourceBillSpec> m_sourceBill;
    QString m_masterCommand;
    QString m_detailCommand;
    QString m_sourceFieldList;
    QString m_destFieldList;
    bool m_hasBillSelected = false;
    bool m_asBillSelected = false;
    bool m_selectConfirmed = false;
    bool m_expandColors = true;
    bool m_keepZeroLines = false;
    QStringList m_nullableDetailFields;
    QStringList m_groupSizeLines;
    TQtyEditData m_qtyEditData;
    DataSet m_details;
    /// The status button and the stamps, as every document audited as a bill has them.
    std::unique_ptr<StatusButton> m_status;

    /// A tag for a grid row that has none yet.
    int NewRowTag() { return ++m_lastRowTag; }
    int m_lastRowTag = 0;
    /// The style that each row has entered, by the row's tag.
    QHash<int, QString> m_enteredStyles;
    TqxGrid* m_grid = nullptr;
    QFrame* m_shapeGrid = nullptr;
    QFrame* m_shapeBottom = nullptr;
    QToolButton* m_confirm = nullptr;
    QToolButton* m_spare7 = nullptr;
    QToolButton* m_spare8 = nullptr;
    QToolButton* m_spare1 = nullptr;
    QLabel* m_checked = nullptr;
    QLabel* m_finished = nullptr;
    QToolButton* m_selectBill = nullptr;
    QFrame* m_pickerPanel = nullptr;
    QToolButton* m_pickerOk = nullptr;
    QToolButton* m_pickerCancel = nullptr;
    QToolButton* m_go = nullptr;
    QMenu* m_popTopicGroup = nullptr;
};

} // namespace pellora
