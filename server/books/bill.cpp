#include "server/books/bill.h"

#include "server/store/ddl.h"

#include <algorithm>

namespace pellora::server::books {
namespace {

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
    return "“" + (number.isEmpty() ? key.Text() : number) + "”";
}

QString StatusLetter(const Value& status)
{
    return status.Text().trimmed().toUpper();
}

BillHeader ReadHeader(const BillKind& kind, const TableSpec& table, const std::vector<Value>& row)
{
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

QString RowOf(const BillKind& kind, const BillLine& line)
{
    QStringList row{line.style.Text().toUpper(), line.colour.Text().toUpper(),  line.sourceBill.Text().toUpper(),
                    line.price.Text(),           QString::number(line.taxRate), line.discount.Text()};
    if (kind.enteredByLine)
        row << line.key.Text();
    return row.join(u'|');
}

std::vector<BillLine> ReadLines(Database& database, const BillKind& kind, const Value& billKey, const TableSpec* table,
                                const QStringList& kept)
{
    QStringList columns{"l." + QuoteName(kind.lineKey), "l." + QuoteName(u"itemNo"), "l." + QuoteName(u"productID"),
                        "l." + QuoteName(u"unitID")};
    QList<Field> fields{{.name = "key"}, {.name = "itemNo"}, {.name = "productID"}, {.name = "unitID"}};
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
    columns << "p." + QuoteName(u"styleID") << "p." + QuoteName(u"colorID") << "s." + QuoteName(u"costPrice")
            << "p." + QuoteName(u"productID") << "p." + QuoteName(u"unitID");
    fields << Field{.name = "styleID"} << Field{.name = "colorID"}
           << Field{.name = "costPrice", .type = FieldType::Money} << Field{.name = "known"}
           << Field{.name = "productUnit"};
    // The kept columns follow, in the types of the table.
    const qsizetype firstKept = fields.size();
    std::vector<int> keptColumns;
    if (table) {
        const QList<Field> all = table->Fields();
        for (const QString& column : kept)
            if (const int index = table->FindColumn(column);
                index > 0 && std::ranges::find(keptColumns, index) == keptColumns.end()) {
                keptColumns.push_back(index);
                columns << "l." + QuoteName(table->columns[index].name);
                fields << all[index];
            }
    }

    const Table rows = database.Query(
        QString("SELECT %1 FROM %2 l LEFT JOIN %3 p ON p.%4 = l.%4 LEFT JOIN %5 s ON s.%6 = p.%6 WHERE l.%7 = ? "
                "ORDER BY l.%8, l.%9")
            .arg(columns.join(", "), QuoteName(kind.lines), QuoteName(u"TbsProducts"), QuoteName(u"productID"),
                 QuoteName(u"TbsStyles"), QuoteName(u"styleID"), QuoteName(kind.key), QuoteName(u"itemNo"),
                 QuoteName(kind.lineKey)),
        {billKey}, fields);

    std::vector<BillLine> lines;
    lines.reserve(rows.RowCount());
    for (int row = 0; row < rows.RowCount(); ++row) {
        const Value discount = rows.At(row, 7);
        lines.push_back({
            .key = rows.At(row, 0),
            .itemNo = rows.At(row, 1).Text(),
            .product = rows.At(row, 2),
            .unit = rows.At(row, 3),
            .quantity = rows.At(row, 4).Int(),
            .price = rows.At(row, 5).Amount(),
            .taxRate = rows.At(row, 6).Int(),
            // A line that names no discount has none.
            .discount = discount.IsNull() ? Money(100) : discount.Amount(),
            .priceBefore = rows.At(row, 8).Amount(),
            .bookQuantity = rows.At(row, 9),
            .sourceBill = rows.At(row, 10).Text().trimmed().isEmpty() ? Value() : rows.At(row, 10),
            .sourceItem = rows.At(row, 11).Text().trimmed(),
            .style = rows.At(row, 12),
            .colour = rows.At(row, 13),
            .styleCost = rows.At(row, 14).Amount(),
            .productKnown = !rows.At(row, 15).IsNull(),
            .productUnit = rows.At(row, 16),
        });
        if (table) {
            std::vector<Value>& stored = lines.back().stored;
            stored.resize(table->columns.size());
            stored[0] = rows.At(row, 0);
            for (size_t i = 0; i < keptColumns.size(); ++i)
                stored[keptColumns[i]] = rows.At(row, static_cast<int>(firstKept + static_cast<qsizetype>(i)));
        }
    }
    return lines;
}

} // namespace pellora::server::books
