// The size layouts: a grid row is a style, or a style's colour, and Details holds a record per product, each tied to
// its row by the row's tag.
#include "shell/bill/bill.h"
#include "shell/bill/bill_parts.h"
#include "shell/bill/sale_price.h"
#include "shell/bill/waiting_folder.h"
#include "shell/document/document_parts.h"

#include "controls/grid/grid.h"
#include "controls/library/wait_cursor.h"
#include "platform/error.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace pellora {

using namespace bill;
using namespace document;

namespace {

const QString kUndefinedProduct = QStringLiteral("货品未定义");

// Codes are compared and written without surrounding blanks throughout, since grid cells are
// trimmed too: a padded "A1 " in a record must match "A1" in a row.
QString Trimmed(const Row& row, const QString& field)
{
    return row.Text(field).trimmed();
}

} // namespace

// Makes sure that the details have every field the layout works with, and leaves them untouched
// when they do. Otherwise a wider table is built, the records are copied into it and it replaces
// m_details. Callers therefore run this before they take Unfiltered() or pick records out of it.
void TfrmBill::PrepareDetails()
{
    // A closed data set starts with no fields, so each name is missing and the result is an open,
    // empty table that can take records.
    QList<Field> fields = m_details.IsOpen() ? m_details.Fields() : QList<Field>();
    bool missing = false;
    // The plain layout's records are the detail table's own; only the row they belong to is added.
    const QStringList names = m_billGridType == btNormal ? QStringList{kRowTagField}
                                                         : QStringList{"productID", "styleID",  "colorID",   "sizeID",
                                                                       "groupID",   m_qtyField, kRowTagField};
    for (const QString& name : names) {
        // An empty name, such as an unset quantity field, asks for nothing. Case is ignored, so
        // "ProductID" from a query counts as "productID".
        if (name.isEmpty() || std::ranges::any_of(fields, [&](const Field& field) {
                return field.name.compare(name, Qt::CaseInsensitive) == 0;
            }))
            continue;
        // The quantity and the tag are added up or compared as numbers; the codes stay text.
        const bool whole = name == m_qtyField || name == kRowTagField;
        fields.push_back(Field{.name = name, .type = whole ? FieldType::Integer : FieldType::Text});
        missing = true;
    }
    if (!missing)
        return;
    DataSet widened{Table(fields)};
    if (m_details.IsOpen()) {
        // The unfiltered records are copied, or those hidden by a filter would be lost with the
        // old table.
        const DataSet all = m_details.Unfiltered();
        for (const Row record : all) {
            // New fields were added behind the old ones, so an old field has the same index in
            // both tables.
            FieldValues values;
            for (int field = 0; field < all.Fields().size(); ++field)
                values.push_back({field, record.Get(field)});
            widened.AppendRecord(values);
        }
    }
    // The copied records were appended, and merging the log makes them the starting state instead
    // of additions to the bill.
    widened.MergeChangeLog();
    widened.SetTableName(m_detailTableName);
    m_details = std::move(widened);
    // The grid is bound again after the swap, so that it works with the widened details.
    if (m_grid != nullptr)
        m_grid->SetDataSet(&m_details);
}

// Gives the tag that ties the row to its records, and hands out a new one when the cell holds
// none. Asking can thus write to the grid. A layout without a tag column yields 0, which the
// record searches take as no owner.
int TfrmBill::RowTag(int row)
{
    const int col = RowTagCol();
    if (col < 0)
        return 0;
    // An empty or unreadable cell converts to 0 and counts as untagged.
    if (const int tag = m_grid->Cells(col, row).toInt(); tag > 0)
        return tag;
    const int tag = NewRowTag();
    m_grid->SetCells(col, row, QString::number(tag));
    return tag;
}

void TfrmBill::GrowGridTo(int row)
{
    // An empty row and the totals stay below the data.
    while (row >= m_grid->LastDataRow())
        m_grid->SetRowCount(m_grid->RowCount() + 1);
}

// Opens count empty rows below the given one by moving cells in the grid alone. The tags move with
// their rows, so no record has to be changed. With row 2, data down to row 5 and count 2, rows 3
// to 5 go to 5 to 7, and rows 3 and 4 are emptied. A count of 0 moves nothing.
void TfrmBill::InsertGridRows(int row, int count)
{
    // The data end at the first row with a blank first column; rows behind such a gap are not
    // moved.
    int last = row;
    while (last + 1 <= m_grid->LastDataRow() && !m_grid->Cells(1, last + 1).trimmed().isEmpty())
        ++last;
    GrowGridTo(last + count);
    // Rows are moved from the bottom up, so that none is written over before it has been copied.
    for (int from = last; from > row; --from) {
        for (int col = 1; col < m_grid->ColCount(); ++col)
            m_grid->SetCells(col, from + count, m_grid->Cells(col, from));
    }
    // The tag column is emptied as well: the inserted rows must get tags of their own from RowTag,
    // not share one with a row that moved.
    for (int cleared = row + 1; cleared <= row + count; ++cleared) {
        for (int col = 1; col < m_grid->ColCount(); ++col)
            m_grid->SetCells(col, cleared, {});
    }
}

// Finds the records shown by a row. A record whose tag is held by some row goes to that row alone,
// even if style and colour fit another. Say rows 1 and 3 are both style A, colour 01, with tags 5
// and 7: a record tagged 7 is row 3's, and one tagged 0 is row 1's.
std::vector<Row> TfrmBill::RecordsOfRow(const DataSet& all, int row) const
{
    std::vector<Row> records;
    if (m_grid == nullptr || !all.IsOpen() || !all.HasField(kRowTagField))
        return records;
    const int tagCol = RowTagCol();
    const int colorCol = ColorCol();
    const auto styleOf = [&](int r) { return m_grid->Cells(1, r).trimmed(); };
    const auto colorOf = [&](int r) { return colorCol > 0 ? m_grid->Cells(colorCol, r).trimmed() : QString(); };
    const int tag = tagCol > 0 ? m_grid->Cells(tagCol, row).toInt() : 0;
    // The tags of the rows, and whether this row is the first of its style and colour: a record that no row owns,
    // such as one that the quantity editor wrote, is that row's.
    QSet<int> tags;
    bool first = true;
    for (int r = 1; r <= m_grid->LastDataRow() && !styleOf(r).isEmpty(); ++r) {
        if (tagCol > 0)
            tags.insert(m_grid->Cells(tagCol, r).toInt());
        // An earlier row of the same style and colour takes the ownerless records; without this
        // test they would be counted in both rows.
        if (r < row && styleOf(r) == styleOf(row) && colorOf(r) == colorOf(row))
            first = false;
    }
    for (const Row record : all) {
        // A tag of 0 or less, or one that has left the grid, makes the record ownerless, and it is
        // matched by style and colour below.
        const int owner = static_cast<int>(record.Int(kRowTagField));
        if (owner > 0 && tags.contains(owner)) {
            if (owner == tag)
                records.push_back(record);
        } else if (first && Trimmed(record, "styleID") == styleOf(row) &&
                   (colorCol < 0 || Trimmed(record, "colorID") == colorOf(row))) {
            records.push_back(record);
        }
    }
    return records;
}

// Loads the details and rebuilds the grid from them in one pass: each record either joins the
// current row or opens the next, its quantity is added there, and the row's tag is written back to
// it. Those tags are what RecordsOfRow later goes by.
void TfrmBill::FillGridByStyle(const QString& statement)
{
    if (m_grid == nullptr || Cache() == nullptr)
        return;
    m_grid->Clear();
    if (!Cache()->GetData(m_details, statement)) {
        // After a failed load an empty table with the needed fields is put in place before the
        // refusal, so the window is not left with closed details.
        m_details.Close();
        PrepareDetails();
        Refuse("无法读取单据明细：" + Cache()->LastError());
    }
    m_details.SetTableName(m_detailTableName);
    // The order decides the rows, as a record is compared with the latest row only: two like
    // records with a different one between them end up in separate rows.
    InNumberOrder(m_details);
    PrepareDetails();
    m_grid->SetDataSet(&m_details);

    const bool sized = m_billGridType == btSizeExtend || m_billGridType == btSizeFullExtend;
    const int tagCol = RowTagCol();
    // The cells that a row takes from its first record, and the quantity-editor columns that add its records up.
    std::vector<int> plain;
    std::vector<int> editors;
    // Left out are size columns, which are filled with quantities below, columns that have a
    // formula or no field, currency columns, and fields the query did not bring.
    for (int col = 1; col < m_grid->ColCount(); ++col) {
        const TqxColumn& column = *m_grid->Columns(col);
        if (IsSizeColumn(column) || !column.Formula().isEmpty() || column.FieldName().isEmpty() ||
            column.IsMutiCurrency() || !m_details.HasField(column.FieldName()))
            continue;
        (column.ColumnType() == ctQty ? editors : plain).push_back(col);
    }
    int row = 0;
    std::vector<qint64> sums;
    // Writes the finished row's sums. It has to run before the row number moves on and once more
    // after the last record; with row still 0 it does nothing.
    const auto closeRow = [&] {
        for (std::size_t at = 0; row > 0 && at < editors.size(); ++at)
            m_grid->SetCells(editors[at], row, QString::number(sums[at]));
    };
    for (int position = 0; position < m_details.RecordCount(); ++position) {
        const Row record = m_details.At(position);
        const QString style = Trimmed(record, "styleID");
        const QString color = Trimmed(record, "colorID");
        // Without a matching size column the quantity gets no cell, yet the record is still tagged
        // and belongs to its row.
        const int cell = sized ? SizeColOf(Trimmed(record, "groupID"), Trimmed(record, "sizeID")) : -1;
        // A row is a style (and colour) whose cells agree: a record that differs in one opens a row of its own. The
        // records of one product with different source lines share the row, their cell showing their sum.
        bool opens = row == 0 || style != m_grid->Cells(1, row).trimmed() ||
                     (sized && color != m_grid->Cells(ColorCol(), row).trimmed());
        // The cells were filled with trimmed text from these same fields, so plain equality is
        // enough. Two records of one style and colour with remarks "a" and "b" give two rows.
        for (std::size_t at = 0; !opens && at < plain.size(); ++at)
            opens = m_grid->Cells(plain[at], row) != Trimmed(record, m_grid->Columns(plain[at])->FieldName());
        if (opens) {
            closeRow();
            GrowGridTo(++row);
            for (const int col : plain)
                m_grid->SetCells(col, row, Trimmed(record, m_grid->Columns(col)->FieldName()));
            if (tagCol > 0)
                m_grid->SetCells(tagCol, row, QString::number(NewRowTag()));
            // Each row starts its sums at zero, or it would carry over those of the row above.
            sums.assign(editors.size(), 0);
        }
        if (cell > 0) {
            // An empty cell counts as 0. Records of 3 and 4 for one size, from two source lines,
            // leave "3" and then "7".
            const QString held = m_grid->Cells(cell, row).trimmed();
            m_grid->SetCells(cell, row,
                             QString::number((held.isEmpty() ? 0 : held.toLongLong()) + record.Int(m_qtyField)));
        }
        for (std::size_t at = 0; at < editors.size(); ++at)
            sums[at] += record.Int(m_grid->Columns(editors[at])->FieldName());
        // The tag is written through the details' own cursor, which has to stand on this record
        // first.
        m_details.MoveTo(position);
        m_details.Edit();
        m_details.Set(kRowTagField, tagCol > 0 ? m_grid->Cells(tagCol, row).toInt() : 0);
        m_details.Post();
    }
    closeRow();
    // The tags are the window's own: nothing of them is a change to the bill.
    m_details.MergeChangeLog();
    m_details.First();
    // This layout has a column for each size, so those with no quantity in any row get width -1.
    // AddProductToRow sets 25 again once a size is first used.
    if (m_billGridType == btSizeFullExtend) {
        const auto [first, last] = SizeCols();
        for (int col = first; first > 0 && col <= last; ++col) {
            bool used = false;
            for (int r = 1; r <= row && !used; ++r)
                used = !m_grid->Cells(col, r).isEmpty();
            m_grid->Columns(col)->SetWidth(used ? 25 : -1);
        }
    }
}

// Finds the first row without a style, counting from 1, and extends the grid so that the row can
// be filled with space left below it.
int TfrmBill::FirstEmptyRow()
{
    int row = 1;
    while (row <= m_grid->LastDataRow() && !m_grid->Cells(1, row).trimmed().isEmpty())
        ++row;
    GrowGridTo(row);
    return row;
}

// Handles a changed cell. A new style is looked up, checked against the rows above, noted under
// the row's tag and, if wanted, spread over its colours; a size cell is passed on to
// FindProductOfCell. Other grids and a bill that is merely being viewed are ignored, so filling
// the grid for viewing changes no records.
void TfrmBill::OnSetDetailGridCell(TqxGrid& grid, int col, int row, const QString& value)
{
    if (&grid != m_grid || Cache() == nullptr || State() == TqxState::isBrowser)
        return;
    const TqxColumn& column = *grid.Columns(col);
    const bool sized = m_billGridType == btSizeExtend || m_billGridType == btSizeFullExtend;
    const int colorCol = ColorCol();
    const QString style = value.trimmed();
    const bool styleCell = column.FieldName().compare(u"styleID", Qt::CaseInsensitive) == 0;
    // An emptied style cell has no style entered: a style typed into it again is entered again.
    if (styleCell && style.isEmpty() && RowTagCol() > 0)
        m_enteredStyles.remove(grid.Cells(RowTagCol(), row).toInt());
    // StyleChanged compares with the noted style, so a cell reported again with the same style
    // does not repeat the checks or the colour expansion.
    if (styleCell && !style.isEmpty() && StyleChanged(row)) {
        const DataSet& styles = *Cache()->DataSets("TbsStyles");
        const std::optional<Row> found = styles.Find("styleID", style);
        // The lines below read the found style, so they count on the refusal leaving the method.
        if (!found)
            Refuse("编号不存在！");
        for (int above = 1; above < row && !grid.Cells(1, above).trimmed().isEmpty(); ++above) {
            // In the sized layouts a row above that has a colour is no conflict, as a style may
            // fill one row per colour; one with its colour still blank is. In the other layouts
            // any earlier row of the style is a repeat.
            if (grid.Cells(1, above).trimmed() != style ||
                (sized && colorCol > 0 && !grid.Cells(colorCol, above).trimmed().isEmpty()))
                continue;
            // The editor and the cell are emptied before the refusal, and the note is dropped, so
            // that the next style typed here is checked afresh.
            grid.SetCurrentText({});
            grid.SetCells(col, row, {});
            if (RowTagCol() > 0)
                m_enteredStyles.remove(grid.Cells(RowTagCol(), row).toInt());
            Refuse("单据中不允许重复输入同一款式");
        }
        if (const int unit = grid.ColumnIndex("unitID"); unit > 0)
            grid.SetCells(unit, row, found->Text("unitID").trimmed());
        // Noted before the expansion writes further cells: from here on StyleChanged is false for
        // this row.
        m_enteredStyles.insert(RowTag(row), style);
        // A colour already in the row is the user's choice and is not expanded.
        if (sized && colorCol > 0 && grid.Cells(colorCol, row).trimmed().isEmpty() && m_expandColors) {
            const DataSet& styleColors = *Cache()->DataSets("TbsStyleColors");
            const std::vector<Row> colors = styleColors.FindAll({{"styleID", style}});
            if (!colors.empty()) {
                grid.SetCells(colorCol, row, Trimmed(colors.front(), "colorID"));
                // The first colour goes into the row itself: a style with three colours needs two
                // more rows.
                const int more = static_cast<int>(colors.size()) - 1;
                // The further colours go in below the row, and the rows that were there move down.
                InsertGridRows(row, more);
                for (int at = 1; at <= more; ++at) {
                    const int next = row + at;
                    grid.SetCells(1, next, style);
                    grid.SetCells(colorCol, next, Trimmed(colors[at], "colorID"));
                    // Each new row copies from the one just above it, so the entered row's values
                    // are handed down. Quantities and the tag stay out: a copied tag would give
                    // two rows the same records.
                    for (int copied = colorCol + 1; copied < grid.ColCount(); ++copied) {
                        const TqxColumn& other = *grid.Columns(copied);
                        if (!IsSizeColumn(other) && other.Formula().isEmpty() && copied != RowTagCol())
                            grid.SetCells(copied, next, grid.Cells(copied, next - 1));
                    }
                    m_enteredStyles.insert(RowTag(next), style);
                }
            }
        }
    }
    if (sized && IsSizeColumn(column))
        FindProductOfCell(col, row);
}

// Turns what a size cell shows into records. The column gives the size, the row gives style and
// colour; records already there are brought to the new sum, and otherwise a product is looked up
// and a record added. A cell that has no product is emptied and the entry broken off.
void TfrmBill::FindProductOfCell(int col, int row)
{
    TqxGrid& grid = *m_grid;
    const QString text = grid.Cells(col, row).trimmed();
    // The cell is emptied first so that no quantity stays without a record. Typed text earns a
    // message; an already empty cell is left silently. Neither way returns to the caller, which
    // goes on to use the found style.
    const auto undefined = [&] {
        grid.SetCurrentText({});
        grid.SetCells(col, row, {});
        if (!text.isEmpty())
            Refuse(kUndefinedProduct);
        throw SilentAbort();
    };
    const int colorCol = ColorCol();
    const QString style = grid.Cells(1, row).trimmed();
    const QString color = colorCol > 0 ? grid.Cells(colorCol, row).trimmed() : QString();
    const std::optional<Row> found = Cache()->DataSets("TbsStyles")->Find("styleID", style);
    if (style.isEmpty() || !found)
        undefined();
    const QString groupID = found->Text("groupID").trimmed();
    QString sizeID;
    // Here one column stands for different sizes depending on the style's group. A line holds the
    // group and then its sizes, in column order from the one right of the colour. With line
    // "G,S,M,L", colour column 3 and column 5, the index is 2 and the size "M".
    if (m_billGridType == btSizeExtend) {
        for (const QString& line : m_groupSizeLines) {
            const QStringList keys = line.split(',');
            if (keys.value(0) == groupID) {
                // An index past the end of the line gives an empty size, which is refused below as
                // undefined.
                sizeID = keys.value(col - colorCol);
                break;
            }
        }
    } else {
        // In the full layout a column has one fixed size, kept in its hint.
        sizeID = grid.Columns(col)->Hint();
    }
    if (sizeID.isEmpty())
        undefined();
    // Any swap of the details has to be over before the unfiltered records are taken from them.
    PrepareDetails();
    if (!m_details.FilterText().isEmpty())
        m_details.SetFilter({});
    // The row needs its tag before the search, which reads the tag from the grid, and a record
    // added below is tied to the row by it.
    const int tag = RowTag(row);
    const DataSet all = m_details.Unfiltered();
    // The cell shows the sum of the product's records in the row, one for each source line.
    const std::vector<Row> records = RecordsOfCell(all, row, color, sizeID);
    if (!records.empty()) {
        // An emptied cell is kept apart from a typed 0, since the two differ where zero lines are
        // kept. Text that is no number converts to 0.
        const std::optional<qint64> wanted = text.isEmpty() ? std::nullopt : std::optional(text.toLongLong());
        qint64 held = 0;
        for (const Row& record : records)
            held += record.Int(m_qtyField);
        // The grid tells of a cell again when it recomputes: a cell that shows what its records hold, a 0 record's
        // "0" too, is left as it is.
        if (wanted && *wanted == held)
            return;
        SetCellRecords(records, wanted);
        if (m_keepZeroLines && text.isEmpty()) {
            // An emptied cell of a line that stays shows what it counts.
            grid.SetCells(col, row, QStringLiteral("0"));
        } else if (!m_keepZeroLines && wanted.value_or(0) == 0) {
            // The product has left the row, and its cell is empty with it: told of again, the cell adds nothing.
            if (grid.Col() == col && grid.Row() == row)
                grid.SetCurrentText({});
            grid.SetCells(col, row, {});
        }
        return;
    }
    if (text.isEmpty())
        return;
    // The product is needed for a new record only; the existing ones already carry theirs.
    const std::optional<Row> product =
        Cache()->DataSets("TbsProducts")->Find({{"styleID", style}, {"colorID", color}, {"sizeID", sizeID}});
    if (!product)
        undefined();
    m_details.AppendRecord({{"productID", Trimmed(*product, "productID")},
                            {"styleID", style},
                            {"colorID", color},
                            {"sizeID", sizeID},
                            {"groupID", groupID},
                            {m_qtyField, text.toLongLong()},
                            {kRowTagField, tag}});
}

// Narrows the row's records to one colour and size. The colour is tested as well because a row in
// a layout without a colour column can hold several. The results refer to the data set passed in.
std::vector<Row> TfrmBill::RecordsOfCell(const DataSet& all, int row, const QString& colorID,
                                         const QString& sizeID) const
{
    std::vector<Row> records;
    for (const Row candidate : RecordsOfRow(all, row)) {
        if (Trimmed(candidate, "sizeID").compare(sizeID.trimmed(), Qt::CaseInsensitive) == 0 &&
            Trimmed(candidate, "colorID").compare(colorID.trimmed(), Qt::CaseInsensitive) == 0)
            records.push_back(candidate);
    }
    return records;
}

// Brings the records of one cell to a wanted sum, working from the last to the first. A rise goes
// wholly to the last. With 5 and 3, a wanted 6 turns the 3 into 1; a wanted 2 deletes the 3 and
// turns the 5 into 2. No value stands for an emptied cell.
void TfrmBill::SetCellRecords(const std::vector<Row>& records, std::optional<qint64> wanted)
{
    qint64 held = 0;
    for (const Row& record : records)
        held += record.Int(m_qtyField);
    // Goods counted as none are a line of their own where zero lines are kept.
    const bool gone = !m_keepZeroLines && wanted.value_or(0) == 0;
    qint64 change = wanted.value_or(0) - held;
    // Where all records go, the difference is not looked at: records that already sum to 0 are
    // deleted too.
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (!gone && change == 0)
            break;
        m_details.MoveTo(*record);
        const qint64 qty = m_details.Get(m_qtyField).Int();
        const qint64 left = gone ? 0 : std::max<qint64>(qty + change, 0);
        // What this record took up is subtracted, and the rest passes to the record before it. In
        // the example with 2 wanted, -6 becomes -3 after the 3 is gone.
        if (!gone)
            change -= left - qty;
        // A record used up is deleted, except the first one, reached last: it stays with 0 and so
        // keeps the line where zero lines are kept.
        if (left == 0 && (gone || std::next(record) != records.rend())) {
            m_details.Delete();
        } else {
            m_details.Edit();
            m_details.Set(m_qtyField, left);
            m_details.Post();
        }
    }
}

// Gives the sum of a cell's records as text. An empty result means that there is no record, while
// "0" means that there are some and they add up to nothing.
QString TfrmBill::CellQuantity(int row, const QString& colorID, const QString& sizeID)
{
    if (m_grid == nullptr || !m_details.IsOpen())
        return {};
    // The records refer to the data set, which must outlive them.
    const DataSet all = m_details.Unfiltered();
    const std::vector<Row> records = RecordsOfCell(all, row, colorID, sizeID);
    if (records.empty())
        return {};
    qint64 held = 0;
    for (const Row& record : records)
        held += record.Int(m_qtyField);
    return QString::number(held);
}

// Sets the quantity of one colour and size of a row in the details, without writing the quantity
// to the grid. Unlike FindProductOfCell it gets the product from the caller. No quantity removes
// or zeroes what is there, as SetCellRecords decides, and adds nothing where there was no record.
void TfrmBill::SetCellQuantity(int row, const TQtyCell& cell, std::optional<qint64> qty)
{
    if (m_grid == nullptr || Cache() == nullptr || State() == TqxState::isBrowser)
        return;
    PrepareDetails();
    if (!m_details.FilterText().isEmpty())
        m_details.SetFilter({});
    const DataSet all = m_details.Unfiltered();
    const std::vector<Row> records = RecordsOfCell(all, row, cell.colorID, cell.sizeID);
    if (!records.empty()) {
        SetCellRecords(records, qty);
        return;
    }
    if (!qty)
        return;
    const QString style = m_grid->Cells(1, row).trimmed();
    // A style that is not found still gets its record, with an empty group.
    const std::optional<Row> found = Cache()->DataSets("TbsStyles")->Find("styleID", style);
    m_details.AppendRecord({{"productID", cell.productID.trimmed()},
                            {"styleID", style},
                            {"colorID", cell.colorID.trimmed()},
                            {"sizeID", cell.sizeID.trimmed()},
                            {"groupID", found ? found->Text("groupID").trimmed() : QString()},
                            {m_qtyField, *qty},
                            {kRowTagField, RowTag(row)}});
}

// Tells whether the row's style differs from the one noted under its tag. With "A1" noted, "A2" is
// a change until it is noted in turn. A row with no tag or no note counts as changed, an empty
// style does not.
bool TfrmBill::StyleChanged(int row) const
{
    const int styleCol = m_grid != nullptr ? m_grid->ColumnIndex("styleID") : -1;
    if (styleCol <= 0 || row < 1 || row > m_grid->LastDataRow())
        return false;
    const QString style = m_grid->Cells(styleCol, row).trimmed();
    if (style.isEmpty())
        return false;
    const int tagCol = RowTagCol();
    const int tag = tagCol > 0 ? m_grid->Cells(tagCol, row).toInt() : 0;
    const auto entered = m_enteredStyles.constFind(tag);
    return tag <= 0 || entered == m_enteredStyles.cend() || *entered != style;
}

// Puts the default purchase price into a row whose style was just entered. It must run before
// OnSetDetailGridCell notes the style, after which StyleChanged is false and no price is filled. A
// price already in the row is replaced; without a default it stays.
void TfrmBill::FillPurchasePrice(TqxGrid& grid, int col, int row, const QString& priceField)
{
    const bool typing = State() == TqxState::isInsert || State() == TqxState::isEdit;
    if (&grid != m_grid || Cache() == nullptr || !typing || col <= 0 || col >= grid.ColCount() ||
        grid.Columns(col)->FieldName().compare(u"styleID", Qt::CaseInsensitive) != 0 || !StyleChanged(row) ||
        !Cache()->GetConfig().defaultPrice)
        return;
    if (const int priceCol = grid.ColumnIndex(priceField); priceCol > 0)
        if (const std::optional<QString> price = DefaultPurchasePrice(*Cache(), grid.Cells(col, row).trimmed()))
            grid.SetCells(priceCol, row, *price);
}

// Notes the styles of rows already in the grid, so that they do not pass for newly typed ones and
// go through the entry checks or get a default price.
void TfrmBill::NoteRowStyles()
{
    const int styleCol = m_grid != nullptr ? m_grid->ColumnIndex("styleID") : -1;
    if (styleCol <= 0 || RowTagCol() <= 0)
        return;
    for (int row = 1; row <= m_grid->LastDataRow(); ++row) {
        const QString style = m_grid->Cells(styleCol, row).trimmed();
        if (style.isEmpty())
            continue;
        const int tag = RowTag(row);
        // An existing note is kept, so a style that was changed since still counts as changed.
        if (!m_enteredStyles.contains(tag))
            m_enteredStyles.insert(tag, style);
    }
}

// Removes the records of a row that has left the grid. The row's values come from the cells the
// grid kept of it, while the rows still in the grid decide who owns the remaining records.
void TfrmBill::OnDeleteRow(TqxGrid& grid)
{
    if (&grid != m_grid || !m_details.IsOpen())
        return;
    const std::vector<QString>& cells = grid.DeletedCells();
    // A column the layout lacks has an index below 1 and reads as empty text, so a missing tag
    // becomes 0.
    const auto cellOf = [&](int col) { return col > 0 && col < int(cells.size()) ? cells[col].trimmed() : QString(); };
    const int tag = cellOf(RowTagCol()).toInt();
    if (m_billGridType == btNormal) {
        // A plain line typed by hand has no record; one loaded or picked has its own.
        m_details.SetFilter({});
        const DataSet all = m_details.Unfiltered();
        const std::optional<Row> record =
            tag > 0 && all.HasField(kRowTagField) ? all.Find(kRowTagField, Value(qint64(tag))) : std::nullopt;
        if (record && m_details.MoveTo(*record))
            m_details.Delete();
        return;
    }
    const QString style = cellOf(1);
    const QString color = cellOf(ColorCol());
    if (style.isEmpty())
        return;
    m_details.SetFilter({});
    // The row's own records, and those of its style and colour that no row owns when no row of them is left.
    QSet<int> tags;
    // Set when a remaining row has the same style and colour. Ownerless records then show in that
    // row and must stay. With rows tagged 5 and 7 of one style and colour, deleting the first
    // removes the records tagged 5 but not one tagged 0.
    bool kin = false;
    const int tagCol = RowTagCol();
    for (int r = 1; r <= grid.LastDataRow() && !grid.Cells(1, r).trimmed().isEmpty(); ++r) {
        if (tagCol > 0)
            tags.insert(grid.Cells(tagCol, r).toInt());
        kin = kin ||
              (grid.Cells(1, r).trimmed() == style && (ColorCol() < 0 || grid.Cells(ColorCol(), r).trimmed() == color));
    }
    const DataSet all = m_details.Unfiltered();
    // The records are gathered first and deleted afterwards, so that the walk over them is not
    // disturbed.
    std::vector<Row> gone;
    for (const Row record : all) {
        const int owner = m_details.HasField(kRowTagField) ? static_cast<int>(record.Int(kRowTagField)) : 0;
        const bool mine = owner > 0 && owner == tag;
        const bool orphan = (owner <= 0 || !tags.contains(owner)) && !kin && Trimmed(record, "styleID") == style &&
                            (ColorCol() < 0 || Trimmed(record, "colorID") == color);
        if (mine || orphan)
            gone.push_back(record);
    }
    for (const Row& record : gone) {
        if (m_details.MoveTo(record))
            m_details.Delete();
    }
    m_details.SetFilter({});
}

// Adds a quantity of a product to a row, filling the row's style and colour if it is empty. The
// quantity joins a record of the same product and source or becomes a new one, and the grid is
// then raised by the same amount. An unknown product, a row of another style or colour, or the
// plain layout throws before any record is changed.
void TfrmBill::AddProductToRow(int row, const QString& productID, qint64 qty,
                               const std::vector<std::pair<QString, Value>>& fields)
{
    if (m_grid == nullptr || Cache() == nullptr || m_billGridType == btNormal)
        throw Error("单据明细不按款式录入");
    const std::optional<Row> product = Cache()->DataSets("TbsProducts")->Find("productID", productID.trimmed());
    if (!product)
        throw Error(kUndefinedProduct);
    const QString style = Trimmed(*product, "styleID");
    const QString color = Trimmed(*product, "colorID");
    const QString sizeID = Trimmed(*product, "sizeID");
    const std::optional<Row> styleRow = Cache()->DataSets("TbsStyles")->Find("styleID", style);
    const QString groupID = styleRow ? styleRow->Text("groupID").trimmed() : QString();
    const int colorCol = ColorCol();
    GrowGridTo(row);
    if (m_grid->Cells(1, row).trimmed().isEmpty()) {
        m_grid->SetCells(1, row, style);
        if (colorCol > 0)
            m_grid->SetCells(colorCol, row, color);
    } else if (m_grid->Cells(1, row).trimmed() != style ||
               (colorCol > 0 && m_grid->Cells(colorCol, row).trimmed() != color)) {
        throw Error(QString("货品不属于第 %1 行的款式和颜色").arg(row));
    }
    const int tag = RowTag(row);
    PrepareDetails();
    m_details.SetFilter({});
    const DataSet all = m_details.Unfiltered();
    // A record of another source line keeps its own quantity: the audit takes from each source line what it holds.
    const QStringList sources = SourceFields();
    const auto sameSource = [&](const Row& candidate) {
        return std::ranges::all_of(sources, [&](const QString& source) {
            const auto given = std::ranges::find_if(
                fields, [&](const auto& field) { return field.first.compare(source, Qt::CaseInsensitive) == 0; });
            return Trimmed(candidate, source) == (given != fields.end() ? given->second.Text().trimmed() : QString());
        });
    };
    std::optional<Row> record;
    for (const Row candidate : RecordsOfRow(all, row)) {
        if (Trimmed(candidate, "productID") == Trimmed(*product, "productID") && sameSource(candidate)) {
            record = candidate;
            break;
        }
    }
    if (record) {
        m_details.MoveTo(*record);
        m_details.Edit();
        m_details.Set(m_qtyField, m_details.Get(m_qtyField).Int() + qty);
        m_details.Post();
    } else {
        m_details.Append();
        for (const auto& [field, value] :
             std::initializer_list<std::pair<QString, Value>>{{"productID", Trimmed(*product, "productID")},
                                                              {"styleID", style},
                                                              {"colorID", color},
                                                              {"sizeID", sizeID},
                                                              {"groupID", groupID},
                                                              {m_qtyField, qty},
                                                              {kRowTagField, tag}})
            m_details.Set(field, value);
        // The caller's fields are set after the fixed ones, so a value given for the same field
        // wins.
        for (const auto& [field, value] : fields)
            m_details.Set(field, value);
        m_details.Post();
    }
    // The cell follows the record: if the grid reports the change, FindProductOfCell finds the new
    // sum already held and leaves the records alone. An empty cell counts as 0.
    const auto addTo = [&](int col) {
        m_grid->SetCells(col, row, QString::number(m_grid->Cells(col, row).trimmed().toLongLong() + qty));
    };
    if (const int cell = SizeColOf(groupID, sizeID); cell > 0) {
        addTo(cell);
        if (m_billGridType == btSizeFullExtend)
            m_grid->Columns(cell)->SetWidth(25);
    } else if (m_billGridType == btSizeHide) {
        for (int col = 1; col < m_grid->ColCount(); ++col) {
            const TqxColumn& column = *m_grid->Columns(col);
            if (column.ColumnType() == ctQty && column.FieldName().compare(m_qtyField, Qt::CaseInsensitive) == 0)
                addTo(col);
        }
    }
}

// Names the fields that tell one source line from another, for AddProductToRow. They are the item
// field, if there is one, and the last but one entry of the destination list: "a,b,k,n" gives k.
// The key is skipped when the details lack it or it is already named.
QStringList TfrmBill::SourceFields() const
{
    QStringList fields;
    if (const QString item = GetSourceItemField(); !item.isEmpty())
        fields << item;
    // The destination list ends with the fields of the source bill's key and number.
    const QStringList dest = m_destFieldList.split(',', Qt::SkipEmptyParts);
    if (dest.size() >= 2) {
        const QString key = dest[dest.size() - 2].trimmed();
        if (m_details.HasField(key) && !fields.contains(key, Qt::CaseInsensitive))
            fields << key;
    }
    return fields;
}

// Collects the lines to be written, one per record, in the order of the grid's rows. The columns
// are settled first, then each record is read through them. A record that belongs to no row in the
// grid is not included, and closed details give columns without lines.
BillLines TfrmBill::SizeDetailLines() const
{
    BillLines lines{.table = m_detailTableName};
    const DataSet all = m_details.IsOpen() ? m_details.Unfiltered() : DataSet();
    const bool sized = m_billGridType == btSizeExtend || m_billGridType == btSizeFullExtend;
    const QString source = all.IsOpen() ? GetSourceItemField() : QString();
    // Each written field: from the record, or from the row's cell.
    struct Written {
        int col = -1;
        QString recordField;
    };
    // Runs parallel to lines.columns: an entry added to one needs its partner in the other, or
    // values land under the wrong field.
    std::vector<Written> written;
    const auto taken = [&](const QString& field) {
        return std::ranges::any_of(lines.columns, [&](const BillFileColumn& column) {
            return column.field.compare(field, Qt::CaseInsensitive) == 0;
        });
    };
    lines.columns.push_back({.field = "productID", .form = BillCell::Key});
    written.push_back({.recordField = "productID"});
    if (!source.isEmpty()) {
        lines.columns.push_back({.field = source, .form = BillCell::Text});
        written.push_back({.recordField = source});
    }
    if (sized) {
        lines.columns.push_back({.field = m_qtyField, .form = BillCell::Whole});
        written.push_back({.recordField = m_qtyField});
    }
    // The first column holds the style, so the unsized layouts start at 2. The sized ones start
    // one column before the quantity: with that at 12 the walk begins at 11. Without a quantity
    // column it begins right after the sizes.
    int first = 2;
    if (sized) {
        const int qty = m_grid->ColumnIndex(m_qtyField);
        first = qty > 0 ? qty - 1 : SizeCols().second + 1;
    }
    for (int col = std::max(first, 1); col < m_grid->ColCount(); ++col) {
        const TqxColumn* column = m_grid->Columns(col);
        if (column == nullptr || column->FieldName().isEmpty() || !column->Formula().isEmpty() ||
            column->IsMutiCurrency() || IsSizeColumn(*column) || taken(column->FieldName()))
            continue;
        lines.columns.push_back(DetailColumnOf(*column));
        // A quantity cell shows the sum of the row's records, so it is read from each record
        // instead. With records of 3 and 4 the cell shows 7, and writing that on both lines would
        // make 14.
        written.push_back(column->ColumnType() == ctQty ? Written{.recordField = column->FieldName()}
                                                        : Written{.col = col});
    }
    for (int row = 1; row <= m_grid->LastDataRow() && !m_grid->Cells(1, row).trimmed().isEmpty(); ++row) {
        for (const Row record : RecordsOfRow(all, row)) {
            QStringList& cells = lines.rows.emplace_back();
            for (std::size_t at = 0; at < written.size(); ++at) {
                const Written& each = written[at];
                // Values typed in the grid apply to the whole row and are repeated on each of its
                // records.
                if (each.col > 0)
                    cells << m_grid->Cells(each.col, row);
                else if (lines.columns[at].nullWhenEmpty && record.Get(each.recordField).IsNull())
                    cells << QString();
                else if (lines.columns[at].form == BillCell::Whole)
                    cells << QString::number(record.Int(each.recordField));
                else
                    cells << record.Text(each.recordField);
            }
        }
    }
    return lines;
}

} // namespace pellora
