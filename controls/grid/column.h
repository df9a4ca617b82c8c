#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <variant>

namespace pellora {

class DataSet;
class TqxGrid;

/// How the cells of a column are typed and edited. The numbers are part of the column descriptions of every window.
enum TColumnType : quint8 {
    /// Typed into the edit box.
    ctNormal = 0,
    /// The index, from 0, of an item of the column's value list, chosen from a pop-up list.
    ctList = 1,
    /// "1" or "0", drawn as a check box and toggled by a double-click or the space bar.
    ctBoolean = 2,
    /// "YYYY-MM-DD HH:MM:SS", "YYYY-MM-DD" and "HH:MM:SS", typed through the date and time key filter.
    ctDateTime = 3,
    ctDate = 4,
    ctTime = 5,
    /// The whole-number total of a colour-by-size matrix, edited in its pop-up.
    ctQty = 6,
    /// The key of a looked-up record; the user types its code or picks it from a pop-up list.
    ctLookUp = 7,
    /// A value copied from a record picked in a pop-up, which fills several columns of the row.
    ctGetData = 8,
    /// Any text; its pop-up button only tells the grid's owner.
    ctButtom = 9,
    ctNone = 10,
};

/// What a record-picker column copies: the n-th source field of the picked record goes into the column whose field
/// is the n-th destination field.
struct TGetDataConfig {
    /// Comma-separated field names.
    QString sourceList;
    QString destList;
    DataSet* dataSet = nullptr;
};

class TQtyRowRecords;

/// The data sets of one bill that its colour-by-size quantity editors work on. The window owns it and them.
struct TQtyEditData {
    DataSet* styles = nullptr;
    DataSet* products = nullptr;
    /// The bill's detail records, which the editor writes.
    DataSet* details = nullptr;
    DataSet* styleColors = nullptr;
    DataSet* groupSizes = nullptr;
    DataSet* colors = nullptr;
    DataSet* sizes = nullptr;
    /// How the bill keeps the records of a grid row, when it keeps them by row: the editor then reads and writes the
    /// row's cells through it instead of the details by style.
    TQtyRowRecords* rowRecords = nullptr;
};

/// The caller's configuration that a column carries for its pop-up, not owned.
using TColumnData = std::variant<std::monostate, TQtyEditData*, TGetDataConfig*>;

/// The description of one column of a TqxGrid: the field it shows, how its cells are typed, checked, edited, looked
/// up, computed and totalled, and how its title reads. It holds settings only: the cells live in the grid.
///
/// Every window configures its grids through these setters, so their defaults and side effects are a contract. Each
/// setter stores the value first and then applies its side effect.
class TqxColumn {
public:
    TqxColumn(TqxGrid* grid, int col);
    Q_DISABLE_COPY_MOVE(TqxColumn)

    TqxGrid* Grid() const { return m_grid; }
    void SetGrid(TqxGrid* grid) { m_grid = grid; }
    /// The grid column it describes. The ten digit columns of a ledger amount carry the first one's.
    int Col() const { return m_col; }
    void SetCol(int col) { m_col = col; }

    const QString& FieldName() const { return m_fieldName; }
    /// Also makes it the lookup key field.
    void SetFieldName(const QString& name);
    /// Levels of a multi-level title are separated by "|".
    const QString& Title() const { return m_title; }
    /// In a grid with multi-level titles, raises the title row to fit the title's levels.
    void SetTitle(const QString& title);
    /// The grid's width of column Col(), in logical pixels; -1 hides the column.
    int Width() const;
    int GetWidth() const { return Width(); }
    void SetWidth(int width);
    /// The title cell, across all eleven columns for a ledger amount, in the grid's coordinates.
    QRect GetTitleRect() const;

    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    Qt::Alignment TitleAlignment() const { return m_titleAlignment; }
    void SetTitleAlignment(Qt::Alignment alignment) { m_titleAlignment = alignment; }

    TColumnType ColumnType() const { return m_columnType; }
    /// ctQty also makes the column whole numbers.
    void SetColumnType(TColumnType type);
    bool ReadOnly() const { return m_readOnly; }
    /// Also sets the grid's edit box read-only or writable.
    void SetReadOnly(bool readOnly);

    /// Whole numbers: right-aligned, with thousands separators, summed as whole numbers.
    bool IsInteger() const { return m_isInteger; }
    void SetIsInteger(bool on);
    /// Amounts with two decimals and thousands separators.
    bool IsCurrency() const { return m_isCurrency; }
    void SetIsCurrency(bool on);
    /// Whole percents 0 to 100, shown with "%".
    bool IsPercent() const { return m_isPercent; }
    void SetIsPercent(bool on);
    /// A ledger amount over eleven one-digit columns: switching it on narrows this column and appends ten copies.
    bool IsMutiCurrency() const { return m_isMutiCurrency; }
    void SetIsMutiCurrency(bool on);

    bool SumOn() const { return m_sumOn; }
    void SetSumOn(bool on) { m_sumOn = on; }
    /// The totals cell shows the current row against the number of data rows.
    bool CountOn() const { return m_countOn; }
    void SetCountOn(bool on) { m_countOn = on; }
    /// The column shows the row number instead of its cell.
    bool RowNo() const { return m_rowNo; }
    void SetRowNo(bool on) { m_rowNo = on; }

    /// Over the other columns of the row, such as [C5]*[C6]. A formula makes the column read-only.
    const QString& Formula() const { return m_formula; }
    void SetFormula(const QString& formula);
    /// Put into this column's empty cell as soon as the row's column 1 is filled.
    const QString& DefaultValue() const { return m_defaultValue; }
    void SetDefaultValue(const QString& value) { m_defaultValue = value; }
    /// The comma-separated items of a list column.
    const QString& ValueList() const { return m_valueList; }
    void SetValueList(const QString& items) { m_valueList = items; }

    /// The table looked up; a name makes the column a lookup column. The window sets LookUpDataSet from it.
    const QString& LookupTable() const { return m_lookupTable; }
    void SetLookupTable(const QString& table);
    DataSet* LookUpDataSet() const { return m_lookUpDataSet; }
    void SetLookUpDataSet(DataSet* rows) { m_lookUpDataSet = rows; }
    /// The looked-up field whose value the cell stores.
    const QString& LookUpKeyField() const { return m_lookUpKeyField; }
    void SetLookUpKeyField(const QString& field) { m_lookUpKeyField = field; }
    /// The looked-up field that the user types and the pop-up list shows as the code.
    const QString& CodeFieldName() const { return m_codeFieldName; }
    void SetCodeFieldName(const QString& field) { m_codeFieldName = field; }
    /// The looked-up field that the cell shows.
    const QString& DisplayFieldName() const { return m_displayFieldName; }
    void SetDisplayFieldName(const QString& field) { m_displayFieldName = field; }

    /// A typed value is taken only while the cell is empty.
    bool InsertOnly() const { return m_insertOnly; }
    void SetInsertOnly(bool on) { m_insertOnly = on; }
    /// Checked by the bill before it saves, not by the grid.
    bool AllowNull() const { return m_allowNull; }
    void SetAllowNull(bool on) { m_allowNull = on; }
    bool AllowZero() const { return m_allowZero; }
    void SetAllowZero(bool on) { m_allowZero = on; }
    /// An identifier column, which the bill writes into its detail rows.
    bool IsGuid() const { return m_isGuid; }
    void SetIsGuid(bool on) { m_isGuid = on; }
    /// Printed as a title of several levels; the grid itself goes by its UseMutiTitle.
    bool IsMutiTitle() const { return m_isMutiTitle; }
    void SetIsMutiTitle(bool on) { m_isMutiTitle = on; }

    const TColumnData& Data() const { return m_data; }
    void SetData(TColumnData data) { m_data = data; }

    // Kept for the caller; the grid's drawing does not use them.
    const QString& Hint() const { return m_hint; }
    void SetHint(const QString& hint) { m_hint = hint; }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    QColor Color() const { return m_color; }
    void SetColor(QColor color) { m_color = color; }
    QColor TitleColor() const { return m_titleColor; }
    void SetTitleColor(QColor color) { m_titleColor = color; }
    const QFont& Font() const { return m_font; }
    void SetFont(const QFont& font) { m_font = font; }
    const QFont& TitleFont() const { return m_titleFont; }
    void SetTitleFont(const QFont& font) { m_titleFont = font; }

    /// Copies every setting into another column through its setters, the ledger flag without its side effect.
    void CopyTo(TqxColumn& target) const;

private:
    TqxGrid* m_grid;
    int m_col;
    QString m_fieldName;
    QString m_title;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    Qt::Alignment m_titleAlignment = Qt::AlignHCenter;
    TColumnType m_columnType = ctNormal;
    bool m_readOnly = false;
    bool m_isInteger = false;
    bool m_isCurrency = false;
    bool m_isPercent = false;
    bool m_isMutiCurrency = false;
    bool m_sumOn = false;
    bool m_countOn = false;
    bool m_rowNo = false;
    QString m_formula;
    QString m_defaultValue;
    QString m_valueList;
    QString m_lookupTable;
    DataSet* m_lookUpDataSet = nullptr;
    QString m_lookUpKeyField;
    QString m_codeFieldName;
    QString m_displayFieldName;
    bool m_insertOnly = false;
    bool m_allowNull = true;
    bool m_allowZero = true;
    bool m_isGuid = false;
    bool m_isMutiTitle = false;
    TColumnData m_data;
    QString m_hint;
    int m_tag = 0;
    QColor m_color = Qt::black;
    QColor m_titleColor = Qt::blue;
    QFont m_font;
    QFont m_titleFont;
};

} // namespace pellora
