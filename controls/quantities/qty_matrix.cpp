/*
 * Lays out one style's colours and sizes with the product of each cell, and carries quantities
 * between those cells and a bill's detail records. The constructor reads the shared tables once
 * into lists of its own; later calls work on these, so a change in the tables needs a new matrix.
 * Cells are addressed by position outside and matched by folded keys inside. Both write paths run
 * in two passes, first reading and checking every cell and then writing, so that a bad cell stops
 * the work before the first write.
 */
#include "controls/quantities/qty_matrix.h"

#include "controls/grid/column.h"
#include "platform/data/data_set.h"
#include "platform/error.h"
#include "platform/text/sql_text.h"

#include <QSet>

namespace pellora {
namespace {

// Keys are compared without outer blanks or case, so " A1" and "a1" are the same key.
QString Folded(const QString& key)
{
    return key.trimmed().toCaseFolded();
}

bool Usable(const DataSet* rows)
{
    return rows && rows->IsOpen();
}

} // namespace

QString QtyMatrix::CellKey(const QString& colorID, const QString& sizeID)
{
    // The line break keeps the two parts apart: without it, ab with c and a with bc would give the
    // same key.
    return Folded(colorID) + u'\n' + Folded(sizeID);
}

QtyMatrix::QtyMatrix(const TQtyEditData& data, const QString& styleID, const QString& colorID)
    : m_styleID(styleID.trimmed()), m_colorID(colorID.trimmed())
{
    // The tables are shared by every window: the matrix reads them whole, through views of its own, whatever another
    // reader has narrowed them to.
    if (m_styleID.isEmpty() || !Usable(data.styles))
        return;
    // A row refers into its data set, so the view it is found in must outlive it.
    const DataSet styles = data.styles->Unfiltered();
    const std::optional<Row> style = styles.Find("styleID", m_styleID, loCaseInsensitive);
    if (!style)
        return;
    // From here the style counts as found even if the tables below are not open; the lists they
    // would fill then stay empty.
    m_hasStyle = true;
    m_groupID = style->Text("GroupID");

    if (Usable(data.groupSizes) && Usable(data.sizes)) {
        // The group says which sizes belong and the size table gives their order and names, so a
        // size the group lists but the table lacks is left out.
        QSet<QString> members;
        for (const Row member : data.groupSizes->Where("GroupID=" + QuotedStr(m_groupID)))
            members.insert(Folded(member.Text("sizeID")));
        for (const Row size : data.sizes->Unfiltered().OrderedBy({{"OrderBy"}})) {
            // Each size once, however often the group lists it.
            if (members.remove(Folded(size.Text("sizeID"))))
                m_sizes.push_back({size.Text("sizeID"), size.Text("sizeName")});
        }
    }

    if (Usable(data.styleColors) && Usable(data.colors)) {
        QString filter = "StyleID=" + QuotedStr(m_styleID);
        if (!m_colorID.isEmpty())
            filter += " And ColorID=" + QuotedStr(m_colorID);
        const DataSet colors = data.colors->Unfiltered();
        // Colours keep the order of the style's colour records. One that the colour table does not
        // know is skipped, and a repeated one is shown once.
        QSet<QString> shown;
        for (const Row styleColor : data.styleColors->Where(filter)) {
            const QString key = styleColor.Text("colorID");
            if (shown.contains(Folded(key)))
                continue;
            if (const std::optional<Row> color = colors.Find("colorID", key, loCaseInsensitive)) {
                shown.insert(Folded(key));
                m_colors.push_back({key, color->Text("colorName")});
            }
        }
    }

    if (Usable(data.products)) {
        for (const Row product : data.products->Where("styleID=" + QuotedStr(m_styleID))) {
            const QString cell = CellKey(product.Text("colorID"), product.Text("sizeID"));
            // When two products share a colour and size, the first one read is kept.
            if (!m_products.contains(cell))
                m_products.insert(cell, product.Text("productID"));
        }
    }
}

QString QtyMatrix::Product(int color, int size) const
{
    if (color < 0 || color >= static_cast<int>(m_colors.size()) || size < 0 || size >= static_cast<int>(m_sizes.size()))
        return {};
    return m_products.value(CellKey(m_colors[color].key, m_sizes[size].key));
}

QString QtyMatrix::DetailFilter() const
{
    QString filter = "StyleID=" + QuotedStr(m_styleID);
    if (!m_colorID.isEmpty())
        filter += " And ColorID=" + QuotedStr(m_colorID);
    return filter;
}

std::vector<std::vector<QString>> QtyMatrix::Quantities(const DataSet& details, const QString& qtyField) const
{
    // The result has the matrix's shape even when the details are closed, so a caller can index it
    // by colour and size.
    std::vector<std::vector<QString>> cells(m_colors.size(), std::vector<QString>(m_sizes.size()));
    if (!m_hasStyle || !details.IsOpen())
        return cells;
    // One pass over the records builds the lookup, instead of a search for each cell. When several
    // records fall on one cell, the first one's quantity is shown.
    QHash<QString, QString> quantities;
    for (const Row detail : details.Where(DetailFilter())) {
        const QString cell = CellKey(detail.Text("colorID"), detail.Text("sizeID"));
        if (!quantities.contains(cell))
            quantities.insert(cell, detail.Text(qtyField));
    }
    for (size_t color = 0; color < m_colors.size(); ++color) {
        for (size_t size = 0; size < m_sizes.size(); ++size)
            cells[color][size] = quantities.value(CellKey(m_colors[color].key, m_sizes[size].key));
    }
    return cells;
}

std::optional<qint64> QtyMatrix::Parsed(int color, int size, const QString& text) const
{
    if (text.isEmpty())
        return std::nullopt;
    bool whole = false;
    // The conversion fails on 1.5 or abc, and also on a whole number too large for 64 bits; each
    // ends in the same error.
    const qint64 qty = text.toLongLong(&whole);
    if (!whole)
        throw Error(
            QString("[ %1 / %2 ]的数量“%3”不是整数").arg(m_colors[color].name, m_sizes[size].name, text.left(20)));
    return qty;
}

void QtyMatrix::WriteCells(const std::function<QString(int color, int size)>& cell,
                           const std::function<void(const TQtyCell& cell, std::optional<qint64> qty)>& write) const
{
    if (!m_hasStyle)
        return;
    // The cells are collected first, because the callback may change records and must not run
    // before the last cell has passed.
    std::vector<std::pair<TQtyCell, std::optional<qint64>>> cells;
    for (int color = 0; color < static_cast<int>(m_colors.size()); ++color) {
        for (int size = 0; size < static_cast<int>(m_sizes.size()); ++size) {
            const QString text = cell(color, size).trimmed();
            const std::optional<qint64> qty = Parsed(color, size, text);
            TQtyCell each{m_colors[color].key, m_sizes[size].key, Product(color, size), text};
            if (each.productID.isEmpty()) {
                // An empty cell without a product is passed over, but any number there is refused,
                // 0 included.
                if (qty)
                    throw Error("货品未定义");
                continue;
            }
            cells.emplace_back(std::move(each), qty);
        }
    }
    // An emptied cell arrives as none and a typed 0 as 0, so the receiver can tell them apart.
    for (const auto& [each, qty] : cells)
        write(each, qty);
}

void QtyMatrix::WriteBack(DataSet& details, const QString& qtyField,
                          const std::function<QString(int color, int size)>& cell) const
{
    if (!m_hasStyle)
        return;
    // The fields a new record needs are there, or nothing is written.
    for (const char* field : {"productID", "styleID", "colorID", "sizeID"})
        details.FieldIndex(field);
    details.FieldIndex(qtyField);
    // The group is optional: details without that field get new records that leave it out.
    const bool hasGroup = details.HasField("groupID");

    // One planned step: a record with a quantity is changed, a record without one is deleted, and
    // a quantity without a record adds one. The record is held by bookmark, as earlier steps may
    // delete or add records before this one's turn.
    struct Change {
        std::optional<DataSet::Bookmark> record;
        std::optional<qint64> qty;
        QString colorID;
        QString sizeID;
        QString productID;
    };
    std::vector<Change> changes;

    // The filter holds for both loops, so the searches and the writes stay within this style, and
    // within the colour when one was given.
    ScopedFilter mine(details, DetailFilter());
    for (int color = 0; color < static_cast<int>(m_colors.size()); ++color) {
        for (int size = 0; size < static_cast<int>(m_sizes.size()); ++size) {
            const QString text = cell(color, size).trimmed();
            const QString& colorID = m_colors[color].key;
            const QString& sizeID = m_sizes[size].key;
            const std::optional<Row> record =
                details.Find({{"styleID", m_styleID}, {"sizeID", sizeID}, {"colorID", colorID}}, loCaseInsensitive);
            Change change{record ? std::optional(DataSet::Bookmark{record->Id()}) : std::nullopt, std::nullopt, colorID,
                          sizeID, Product(color, size)};
            change.qty = Parsed(color, size, text);
            // The product is required here just for a cell that would add a record; an existing
            // record's quantity can change without one.
            if (change.qty && !record && change.productID.isEmpty())
                throw Error("货品未定义");
            // A zero on a record takes it away; a zero without one is kept, as the user typed it.
            if (record && (!change.qty || *change.qty == 0))
                change.qty.reset();
            else if (!change.qty)
                continue;
            changes.push_back(std::move(change));
        }
    }

    for (const Change& change : changes) {
        if (change.record) {
            // A record that can no longer be reached is passed over, and the remaining changes
            // still go ahead.
            if (!details.GotoBookmark(*change.record))
                continue;
            if (!change.qty) {
                details.Delete();
                continue;
            }
            details.Edit();
            details.Set(qtyField, *change.qty);
            details.Post();
            continue;
        }
        // The quantity is present here: the first loop drops a cell that has neither a record nor
        // a quantity.
        FieldValues values{{"productID", change.productID},
                           {"styleID", m_styleID},
                           {"colorID", change.colorID},
                           {"sizeID", change.sizeID},
                           {qtyField, *change.qty}};
        if (hasGroup)
            values.push_back({"groupID", m_groupID});
        details.AppendRecord(values);
    }
}

} // namespace pellora
