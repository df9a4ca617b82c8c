/*
 * Keeps a bill's effect on stock in memory while its lines are worked out, then writes the stock
 * rows and their journal entries together. Rows are read in batches into m_read, move to m_rows
 * when first used, and carry two states: `before` as stored and `now` as the bill leaves it. An
 * audit asks Stock() for a row, works out a movement from it and hands that to Book(); an undo
 * passes Entries() to TakeOut(). BelowZero() compares the two states, so it has to come before
 * Save(), which makes them equal.
 */
#include "server/books/stock_ledger.h"

#include "platform/text/collation.h"
#include "server/store/ddl.h"

#include <QSet>

#include <algorithm>

namespace pellora::server::books {
namespace {

/// What Read() reads of a stock row.
const QList<Field> kStockFields{{.name = "key"},
                                {.name = "warehouseID"},
                                {.name = "productID"},
                                {.name = "qty", .type = FieldType::Integer},
                                {.name = "value", .type = FieldType::Money},
                                {.name = "price", .type = FieldType::Money}};

// The text is upper-cased so that keys which differ only in case share one row: "w1" and "p9" give
// "W1|P9", as do "W1" and "P9". m_rows, m_read, m_order and the totals of TakeOut() go by this id.
QString RowId(const Value& warehouse, const Value& product)
{
    return UpperText(warehouse.Text()) + u'|' + UpperText(product.Text());
}

} // namespace

StockLedger::StockLedger(Writer& server, const BillHeader& bill)
    : m_server(server), m_bill(bill), m_stock(server.TableNamed(u"TstInventory")),
      m_journal(server.TableNamed(u"TstStockJournal"))
{
}

// Reads ahead what the lines will ask Stock() for. Without it the result is the same, but Load()
// would query row by row.
void StockLedger::Read(const std::vector<BillLine>& lines)
{
    std::vector<Value> warehouses{m_bill.warehouse};
    if (m_bill.kind->stock == StockEffect::Transfer)
        warehouses.push_back(m_bill.warehouseIn);
    std::vector<Value> products;
    products.reserve(lines.size());
    for (const BillLine& line : lines)
        products.push_back(line.product);
    Read(warehouses, products);
}

// Stages the rows in m_read for Load() to pick up. A row already in m_rows is passed over, since
// its state there may hold movements that the database does not have yet.
void StockLedger::Read(const std::vector<Value>& warehouses, const std::vector<Value>& products)
{
    // Each row is asked for once, and a query names a bounded number of products, well within what either database
    // takes as parameters.
    constexpr size_t kProductsPerQuery = 500;
    QSet<QString> seen;
    std::vector<Value> wanted;
    for (const Value& product : products)
        for (const Value& warehouse : warehouses)
            if (const QString id = RowId(warehouse, product); !m_rows.contains(id) && !m_read.contains(id)) {
                // The empty entry notes that the row was asked for. If the query finds nothing it
                // stays empty, which tells Load() that there is no such row and saves a second
                // query.
                m_read.insert(id, std::nullopt);
                // A product missing from both warehouses of a transfer is still named once, as the
                // query pairs each product with each warehouse.
                if (!seen.contains(product.Text())) {
                    seen.insert(product.Text());
                    wanted.push_back(product);
                }
            }
    if (wanted.empty())
        return;

    Database& database = m_server.GetDatabase();
    // Every writer of a tenant waits for the others in the database; the row lock says so where it matters, should
    // that ever change.
    const QString lock = database.GetDialect() == Dialect::Postgres ? " FOR UPDATE" : "";
    // SQLite keeps no statistics here and goes by the warehouse's index, reading every product stocked there. For a
    // few products, as a till sale has, the unary plus leaves it the products' index, which reads each product's row
    // in every warehouse that stocks it: far fewer.
    constexpr size_t kFewProducts = 16;
    const bool byProduct = database.GetDialect() == Dialect::Sqlite && wanted.size() <= kFewProducts;
    const QString byWarehouse = byProduct ? "+" : "";
    const QStringList inWarehouses(static_cast<qsizetype>(warehouses.size()), QString("?"));
    // 1200 products go out as 500, 500 and 200; the warehouses are repeated in each query.
    for (size_t first = 0; first < wanted.size(); first += kProductsPerQuery) {
        const size_t count = std::min(kProductsPerQuery, wanted.size() - first);
        const auto from = wanted.begin() + static_cast<std::ptrdiff_t>(first);
        // Warehouses come first because their placeholders, %8, stand before those of the
        // products, %9.
        std::vector<Value> parameters(warehouses);
        parameters.insert(parameters.end(), from, from + static_cast<std::ptrdiff_t>(count));
        // The first arg() fills %1 to %9, the second the two left over, %10 and %11.
        const std::vector<std::vector<Value>> rows = database.Rows(
            QString("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE %10%2 IN (%8) AND %3 IN (%9) ORDER BY %1%11")
                .arg(QuoteName(u"InventoryID"), QuoteName(u"warehouseID"), QuoteName(u"productID"), QuoteName(u"qty"),
                     QuoteName(u"amountStocked"), QuoteName(u"stockPrice"), QuoteName(m_stock.name),
                     inWarehouses.join(", "), QStringList(static_cast<qsizetype>(count), QString("?")).join(", "))
                .arg(byWarehouse, lock),
            parameters, kStockFields);
        // The first row of a warehouse and product by key is the one that counts, as for a single read.
        for (const std::vector<Value>& row : rows)
            if (auto found = m_read.find(RowId(row[1], row[2])); found != m_read.end() && !*found) {
                // As stored, for Save() to write without reading it again.
                std::vector<Value> stored(m_stock.columns.size());
                stored[0] = row[0];
                // These are the columns that Save() changes. A figure added there must be filled
                // here too, because this row is what UpdateEach() is given as the stored one.
                for (const auto& [column, read] : {std::pair{u"qty", 3}, {u"amountStocked", 4}, {u"stockPrice", 5}})
                    stored[m_stock.FindColumn(column)] = row[read];
                *found = Stored{row[0], {row[3].Int(), row[4].Amount(), row[5].Amount()}, std::move(stored)};
            }
    }
}

// Returns the row, taking it from m_read or the database at its first use. `unit` and `startPrice`
// count only then: the unit for a row that Save() has to insert, the price for one without any
// figures. Loading another row inserts into m_rows, so copy what you need from the reference
// before that.
StockLedger::Row& StockLedger::Load(const Value& warehouse, const Value& product, const Value& unit, Money startPrice)
{
    const QString id = RowId(warehouse, product);
    if (const auto found = m_rows.find(id); found != m_rows.end())
        return *found;

    if (!m_read.contains(id))
        Read({warehouse}, {product});
    // Taken out of m_read, as from here on m_rows alone holds the row's state.
    const std::optional<Stored> stored = m_read.take(id);
    Row row{.warehouse = warehouse, .product = product, .unit = unit};
    if (stored) {
        row.key = stored->key;
        row.before = stored->state;
        row.stored = stored->row;
        // A row made for its limits brings the cost it starts from; before any, the style's.
        if (row.before.quantity == 0 && row.before.value.IsZero() && row.before.price.IsZero())
            row.before.price = startPrice;
    } else {
        row.before.price = startPrice;
    }
    // The start price goes into both states, so that it does not by itself make an existing row
    // look changed to Save().
    row.now = row.before;
    // Save() and BelowZero() follow the order of first use, which keeps inserts and messages in
    // the order of the lines.
    m_order << id;
    return *m_rows.insert(id, row);
}

// Gives the state after the lines booked so far: with 10 in stock and 4 taken by the first line, a
// second line of the same product finds 6.
const StockState& StockLedger::Stock(const Value& warehouse, const Value& product, const BillLine& line)
{
    return Load(warehouse, product, line.unit, line.styleCost).now;
}

void StockLedger::WriteEntry(const Row& row, const Value& line, qint64 quantity, Money cost)
{
    // A bill writes an entry for each of its lines: its names are shared.
    m_entries.push_back({{QStringLiteral("billTable"), m_bill.kind->header},
                         {QStringLiteral("billID"), m_bill.key},
                         {QStringLiteral("billNo"), m_bill.number},
                         {QStringLiteral("billDate"), m_bill.date},
                         {QStringLiteral("orgID"), m_bill.orgID},
                         {QStringLiteral("lineID"), line},
                         {QStringLiteral("warehouseID"), row.warehouse},
                         {QStringLiteral("productID"), row.product},
                         {QStringLiteral("qty"), quantity},
                         {QStringLiteral("cost"), cost}});
}

// The queue is emptied so that Save() after Entries() does not insert the same entries twice.
void StockLedger::WriteEntries()
{
    m_server.InsertEach(m_journal, m_entries);
    m_entries.clear();
}

// Stock() must have been called for the row first: an id that is not in m_rows would get a blank
// row here that is missing from m_order, and Save() would pass it over. `quantity` is signed,
// negative for goods going out.
void StockLedger::Book(const Value& warehouse, const Value& product, const Value& line, qint64 quantity,
                       const Movement& movement)
{
    Row& row = m_rows[RowId(warehouse, product)];
    row.now = movement.after;
    WriteEntry(row, line, quantity, movement.cost);
    // A correction is journalled under the same line with quantity 0, so that Entries() finds it
    // and an undo takes it out with the rest.
    if (!movement.correction.IsZero())
        WriteEntry(row, line, 0, movement.correction);
}

// Queued entries are written first so that the query sees them. Entries without a line are left
// out: those are the corrections of an earlier TakeOut(), which belong to no line of the bill.
std::vector<StockLedger::Entry> StockLedger::Entries()
{
    WriteEntries();
    const Table rows = m_server.GetDatabase().Query(
        QString("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ? AND %8 = ? AND %9 IS NOT NULL ORDER BY %10, %1")
            .arg(QuoteName(m_journal.Key().name), QuoteName(u"warehouseID"), QuoteName(u"productID"), QuoteName(u"qty"),
                 QuoteName(u"cost"), QuoteName(m_journal.name), QuoteName(u"billTable"), QuoteName(u"billID"),
                 QuoteName(u"lineID"))
            .arg(QuoteName(u"dateBooked")),
        {m_bill.kind->header, m_bill.key},
        {{.name = "key"},
         {.name = "warehouseID"},
         {.name = "productID"},
         {.name = "qty", .type = FieldType::Integer},
         {.name = "cost", .type = FieldType::Money}});
    std::vector<Entry> entries;
    entries.reserve(rows.RowCount());
    for (int row = 0; row < rows.RowCount(); ++row)
        entries.push_back(
            {rows.At(row, 0), rows.At(row, 1), rows.At(row, 2), rows.At(row, 3).Int(), rows.At(row, 4).Amount()});
    return entries;
}

// Deletes the entries at once, while the stock rows change only in memory, so Save() must follow
// to keep journal and stock in step. Entries of +10 at 50.00 and 0 at 0.02 are taken out as 10 at
// 50.02.
void StockLedger::TakeOut(const std::vector<Entry>& entries)
{
    // A row's entries are taken out together, so that only what is left at the end is corrected.
    QHash<QString, std::pair<qint64, Money>> totals;
    std::vector<Value> warehouses;
    std::vector<Value> products;
    for (const Entry& entry : entries) {
        if (std::ranges::find(warehouses, entry.warehouse) == warehouses.end())
            warehouses.push_back(entry.warehouse);
        products.push_back(entry.product);
    }
    Read(warehouses, products);
    for (const Entry& entry : entries) {
        Load(entry.warehouse, entry.product, {}, Money());
        auto& [quantity, cost] = totals[RowId(entry.warehouse, entry.product)];
        quantity += entry.quantity;
        cost += entry.cost;
        if (!m_server.Delete(m_journal, entry.key))
            throw Error("库存流水已被改动，不能反审核");
    }
    // Goes by m_order rather than the hash, whose order is arbitrary, and skips rows that were
    // loaded for something else.
    for (const QString& id : m_order) {
        if (!totals.contains(id))
            continue;
        Row& row = m_rows[id];
        const auto& [quantity, cost] = totals[id];
        // Qualified because the plain name would find this method instead of the function that
        // works out the movement.
        const Movement movement = books::TakeOut(row.now, quantity, cost);
        row.now = movement.after;
        if (!movement.correction.IsZero())
            WriteEntry(row, {}, 0, movement.correction);
    }
}

QStringList StockLedger::BelowZero()
{
    QStringList products;
    for (const QString& id : m_order) {
        const Row& row = m_rows[id];
        // A row is reported only when the bill itself pushed it down: from 5 to -3 is, from -5 to
        // -2 is not, though still below zero.
        if (row.now.quantity >= 0 || row.now.quantity >= row.before.quantity)
            continue;
        const Table named =
            m_server.GetDatabase().Query(QString("SELECT %1, %2 FROM %3 WHERE %4 = ?")
                                             .arg(QuoteName(u"productNo"), QuoteName(u"productName"),
                                                  QuoteName(u"TbsProducts"), QuoteName(u"productID")),
                                         {row.product}, {{.name = "productNo"}, {.name = "productName"}});
        const QString name =
            named.RowCount() > 0 ? named.At(0, 0).Text() + "    " + named.At(0, 1).Text() : row.product.Text();
        products << QString("%1（库存 %2，本单后 %3）").arg(name).arg(row.before.quantity).arg(row.now.quantity);
    }
    return products;
}

// Inserts new rows one at a time and gathers the changed ones into a single update. Each row's
// `before` then moves up to `now`, so a later call writes only what has changed since.
void StockLedger::Save()
{
    WriteEntries();
    std::vector<Writer::RowUpdate> updates;
    std::vector<std::vector<Value>> stored;
    for (const QString& id : m_order) {
        Row& row = m_rows[id];
        // A row without a key is inserted even when nothing changed, as when a count finds none of
        // a product that had no row.
        if (row.now == row.before && !row.key.IsNull())
            continue;
        ColumnValues figures{{QStringLiteral("qty"), row.now.quantity},
                             {QStringLiteral("amountStocked"), row.now.value},
                             {QStringLiteral("stockPrice"), row.now.price}};
        if (row.key.IsNull()) {
            ColumnValues values{{"warehouseID", row.warehouse}, {"productID", row.product}, {"unitID", row.unit}};
            values.insert(values.end(), figures.begin(), figures.end());
            // The inserted row comes back with its key first; keeping both lets a later Save()
            // update it.
            row.stored = m_server.Insert(m_stock, values);
            row.key = row.stored.front();
        } else {
            // Copied before the new figures go in, as UpdateEach() takes the row as it was, at the
            // same position as its update.
            stored.push_back(row.stored);
            for (const ColumnValue& figure : figures)
                row.stored[m_stock.FindColumn(figure.column)] = figure.value;
            updates.push_back({row.key, std::move(figures)});
        }
        row.before = row.now;
    }
    if (!m_server.UpdateEach(m_stock, updates, stored))
        throw Error("库存记录已被删除，请重试");
}

} // namespace pellora::server::books
