#pragma once

// The bill file: a saved bill as a small text, which waits in "Cache\Update\" until the server has stored it.
//
//     TslOrders                                   the header's table
//     slOrderID                                   its key field
//     {0A00...01}                                 the key, unquoted
//     slOrderID,aspID,slOrderNo,...,deposit       every field of the window's header
//     '{0A00...01}','Zero','SO-001-...',...,0     their values, as literals
//     TslOrderDetails                             the lines' table
//     productID,qty,unitPrice,discount,remark     the lines' fields, without the key and "itemNo"
//     '{0D00...01}',10,100,100,'次品'             one line a row, as literals
//
// In the code page, each line ended by CR LF. A value never holds a line break: one becomes a blank.

#include "platform/values/value.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace pellora {

class DataSet;
class TqxColumn;

/// How a line's cell is written.
enum class BillCell {
    /// Quoted.
    Text,
    /// Bare, as the cell reads: a price, a rate, a discount, an amount.
    Number,
    /// Bare, as a whole number: a quantity.
    Whole,
    /// Quoted, or NULL when empty: a product, a unit, a source bill.
    Key,
};

/// A field of the lines and how its cells are written.
struct BillFileColumn {
    QString field;
    BillCell form = BillCell::Text;
    /// What an empty Number or Whole cell is written as: the column's default, such as 100 for a discount.
    QString whenEmpty = QStringLiteral("0");
    /// An empty Number or Whole cell is written NULL instead: a value that the server works out, where 0 would be a
    /// value of its own.
    bool nullWhenEmpty = false;
};

/// How a detail grid's column is written: quantities whole, percents, whole numbers and currency bare, identifiers
/// as keys, all else quoted. An empty number takes the column's default value, or 0; an empty "discount" is 100, none,
/// whatever default the window gives new lines.
BillFileColumn BillFileColumnOf(const TqxColumn& column);

/// The lines that a bill window hands to its file: the fields in the file's order and one row of cell texts for each
/// line, in that order. A field "ingredientID" is never written, since the lines take the ingredient from the style.
struct BillLines {
    QString table;
    std::vector<BillFileColumn> columns;
    std::vector<QStringList> rows;
};

/// A bill as its file holds it, every value a literal of the file's forms.
struct BillFile {
    QString masterTable;
    QString keyField;
    QString keyValue;
    QStringList masterFields;
    QStringList masterValues;
    QString detailTable;
    QStringList detailFields;
    QList<QStringList> lines;

    friend bool operator==(const BillFile&, const BillFile&) = default;
};

/// The bill of the header's current record and the lines. The header gives every field in its order: numbers bare
/// (0 when empty), Booleans 1 or 0, the identifier fields named in `keyFields` as keys (Null when empty), all else
/// quoted. Throws Error when the key is empty, or a Number or Whole cell holds no number.
BillFile MakeBillFile(const QString& masterTable, const QString& keyField, const DataSet& header,
                      const QSet<QString>& keyFields, const BillLines& lines);

/// The file's bytes.
QByteArray EncodeBillFile(const BillFile& file);
/// A file as EncodeBillFile() wrote it; a last line without its line end counts. Throws Error when it is too short,
/// the header has no fields, or a value list does not match its fields.
BillFile DecodeBillFile(QByteArrayView bytes);

/// The statements that store the bill, to be taken together: the header deleted (its old lines go with it) and
/// inserted, then each line with the header's key and its number from "0001" in the file's order. Every name and
/// literal of the file is checked as it is composed. Throws Error when one is no name, or no literal of the file's
/// forms.
QStringList BillStatements(const BillFile& file);

} // namespace pellora
