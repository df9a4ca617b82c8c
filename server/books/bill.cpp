/*
 * Turns stored bills into plain values, with each kind's BillKind saying which tables and columns
 * to read. A header comes from FindHeader(), which loads the stored row and passes it to
 * ReadHeader(). Lines come from ReadLines(), which takes a query composed from the kind, adds the
 * columns to be kept, and unpacks each result row by fixed position. RowOf() then gives the key
 * that groups lines for rounding. The positions in the query and in ReadLines() must change
 * together.
 */
#include "server/books/bill.h"

#include "platform/text/collation.h"
#include "server/store/ddl.h"

#include <algorithm>

namespace pellora::server::books {
namespace {

// Gives null both when the kind names no such column and when the table lacks it, so one header
// layout serves kinds with and without partners or warehouses. The row must hold the table's
// columns in order.
Value Column(const TableSpec& table, const std::vector<Value>& row, const QString& column)
{
    if (column.isEmpty())
        return {};
    const int index = table.FindColumn(column);
    return index < 0 ? Value() : row[index];
}

} // namespace

QString BillHeader::Named() const
{
    // A bill that has no number yet is named by its key, so a message still points at one bill.
    return "“" + (number.isEmpty() ? key.Text() : number) + "”";
}

QString StatusLetter(const Value& status)
{
    return UpperText(status.Text().trimmed());
}

BillHeader ReadHeader(const BillKind& kind, const TableSpec& table, const std::vector<Value>& row)
{
    // The header keeps a pointer to the kind, so the kind must outlive it; the elements of
    // BillKinds() do. The key is taken from the first position, while the others are looked up by
    // name.
    return {
        .kind = &kind,
        .key = row[0],
        .number = Column(table, row, kind.number).Text(),
        .date = Column(table, row, kind.date).Date(),
        .status = StatusLetter(Column(table, row, "status")),
        .orgID = Column(table, row, kind.organisation),
        .partner = Column(table, row, kind.partner),
        .warehouse = Column(table, row, kind.warehouse),
        .warehouseIn = Column(table, row, kind.warehouseIn),
    };
}

std::optional<BillHeader> FindHeader(Writer& writer, const BillKind& kind, const Value& key)
{
    const TableSpec& table = writer.TableNamed(kind.header);
    const std::optional<std::vector<Value>> row = writer.Find(table, key);
    if (!row)
        return std::nullopt;
    return ReadHeader(kind, table, *row);
}

// Neither the product nor the source line's number is in the key, so the sizes of one style and
// colour fall together. Three such lines of 0.335 are rounded by PriceLines() as one row of 1.01:
// 0.34, 0.34 and 0.33 for the last.
QString RowOf(const BillKind& kind, const BillLine& line)
{
    QStringList row{UpperText(line.style.Text()),      UpperText(line.colour.Text()),
                    UpperText(line.sourceBill.Text()), line.price.Text(),
                    QString::number(line.taxRate),     line.discount.Text()};
    // The line's own key makes the row unique, so each line is rounded by itself.
    if (kind.enteredByLine)
        row << line.key.Text();
    return row.join(u'|');
}

namespace {

/// The part of the query of ReadLines() that the kind alone decides: the columns before the kept ones, their fields,
/// and what follows them.
struct LinesQuery {
    QString columns;
    // One field for each entry of the columns, in the same order.
    QList<Field> fields;
    QString from;
};

// Every kind gets the same 17 columns, at positions 0 to 16, whatever its table lacks. ReadLines()
// counts on those positions.
LinesQuery ComposeLinesQuery(const BillKind& kind)
{
    QStringList columns{"l." + QuoteName(kind.lineKey), "l." + QuoteName(u"itemNo"), "l." + QuoteName(u"productID"),
                        "l." + QuoteName(u"unitID")};
    QList<Field> fields{{.name = "key"}, {.name = "itemNo"}, {.name = "productID"}, {.name = "unitID"}};
    // A column that the kind lacks is selected as NULL to hold its position. Its field name
    // carries the position, such as none8 for a missing earlier price, so that two missing columns
    // don't share a name.
    const auto add = [&](const QString& column, FieldType type) {
        columns << (column.isEmpty() ? QString("NULL") : "l." + QuoteName(column));
        fields << Field{.name = column.isEmpty() ? QString("none%1").arg(fields.size()) : column, .type = type};
    };
    const bool taxed = kind.pricing == Pricing::Taxed;
    add(kind.quantity, FieldType::Integer);
    add(kind.price, FieldType::Money);
    add(taxed ? QString("taxRate") : QString(), FieldType::Integer);
    add(taxed ? QString("discount") : QString(), FieldType::Money);
    add(kind.priceBefore, FieldType::Money);
    add(kind.bookQuantity, FieldType::Integer);
    add(kind.source.billColumn, FieldType::Text);
    add(kind.source.itemColumn, FieldType::Text);
    // The product's key is selected again, from the joined table: it is null when the join found
    // no product, which is how ReadLines() sets productKnown.
    columns << "p." + QuoteName(u"styleID") << "p." + QuoteName(u"colorID") << "s." + QuoteName(u"costPrice")
            << "p." + QuoteName(u"productID") << "p." + QuoteName(u"unitID");
    fields << Field{.name = "styleID"} << Field{.name = "colorID"}
           << Field{.name = "costPrice", .type = FieldType::Money} << Field{.name = "known"}
           << Field{.name = "productUnit"};
    // Left joins keep a line whose product or style is gone. The line's key settles the order
    // among equal item numbers, so the last line of a row, which takes the rounding remainder,
    // stays the same from one read to the next.
    const QString from =
        QString(
            " FROM %1 l LEFT JOIN %2 p ON p.%3 = l.%3 LEFT JOIN %4 s ON s.%5 = p.%5 WHERE l.%6 = ? ORDER BY l.%7, l.%8")
            .arg(QuoteName(kind.lines), QuoteName(u"TbsProducts"), QuoteName(u"productID"), QuoteName(u"TbsStyles"),
                 QuoteName(u"styleID"), QuoteName(kind.key), QuoteName(u"itemNo"), QuoteName(kind.lineKey));
    return {.columns = columns.join(", "), .fields = std::move(fields), .from = from};
}

/// Composed once for each of the kinds, since every audit reads its lines; another kind, or one whose names a query
/// may not hold, each time.
LinesQuery LinesQueryOf(const BillKind& kind)
{
    static const std::vector<std::optional<LinesQuery>> composed = [] {
        std::vector<std::optional<LinesQuery>> queries;
        for (const BillKind& each : BillKinds())
            try {
                queries.push_back(ComposeLinesQuery(each));
            } catch (const Error&) {
                // An empty entry keeps the positions in step with BillKinds(). ReadLines() then
                // meets the error only for the kind that causes it.
                queries.emplace_back();
            }
        return queries;
    }();
    const std::vector<BillKind>& kinds = BillKinds();
    // The kind is recognised by its address, not its contents: the third element of BillKinds()
    // takes composed[2], while a copy of it is composed anew.
    if (&kind >= kinds.data() && &kind < kinds.data() + kinds.size())
        if (const std::optional<LinesQuery>& query = composed[static_cast<size_t>(&kind - kinds.data())])
            return *query;
    return ComposeLinesQuery(kind);
}

} // namespace

std::vector<BillLine> ReadLines(Database& database, const BillKind& kind, const Value& billKey, const TableSpec* table,
                                const QStringList& kept)
{
    // A copy, since the kept columns are appended to it and the shared query must stay as it was.
    LinesQuery query = LinesQueryOf(kind);
    QString& columns = query.columns;
    QList<Field>& fields = query.fields;
    // The kept columns follow, in the types of the table.
    const qsizetype firstKept = fields.size();
    std::vector<int> keptColumns;
    if (table) {
        const QList<Field> all = table->Fields();
        // Skips names that the table lacks, repeated names, and the key at position 0, which the
        // query already reads.
        for (const QString& column : kept)
            if (const int index = table->FindColumn(column);
                index > 0 && std::ranges::find(keptColumns, index) == keptColumns.end()) {
                keptColumns.push_back(index);
                columns += ", l." + QuoteName(table->columns[index].name);
                fields << all[index];
            }
    }

    const std::vector<std::vector<Value>> rows = database.Rows("SELECT " + columns + query.from, {billKey}, fields);

    std::vector<BillLine> lines;
    lines.reserve(rows.size());
    for (const std::vector<Value>& row : rows) {
        const Value& discount = row[7];
        lines.push_back({
            .key = row[0],
            .itemNo = row[1].Text(),
            .product = row[2],
            .unit = row[3],
            .quantity = row[4].Int(),
            .price = row[5].Amount(),
            .taxRate = row[6].Int(),
            // A line that names no discount has none.
            .discount = discount.IsNull() ? Money(100) : discount.Amount(),
            .priceBefore = row[8].Amount(),
            .bookQuantity = row[9],
            .sourceBill = row[10].Text().trimmed().isEmpty() ? Value() : row[10],
            .sourceItem = row[11].Text().trimmed(),
            .style = row[12],
            .colour = row[13],
            .styleCost = row[14].Amount(),
            .productKnown = !row[15].IsNull(),
            .productUnit = row[16],
        });
        if (table) {
            std::vector<Value>& stored = lines.back().stored;
            stored.resize(table->columns.size());
            stored[0] = row[0];
            // The first kept column stands at position 17 of the result. If the kept ones are
            // columns 5 and 9 of the table, results 17 and 18 go to stored[5] and stored[9].
            for (size_t i = 0; i < keptColumns.size(); ++i)
                stored[keptColumns[i]] = row[static_cast<size_t>(firstKept) + i];
        }
    }
    return lines;
}

} // namespace pellora::server::books
