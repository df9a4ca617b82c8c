#include "server/books/stock_ledger.h"

#include "server/store/ddl.h"

namespace pellora::server::books {
namespace {

QString RowId(const Value& warehouse, const Value& product)
{
    return warehouse.Text().toUpper() + u'|' + product.Text().toUpper();
}

} // namespace

StockLedger::StockLedger(Writer& server, const BillHeader& bill)
    : m_server(server), m_bill(bill), m_stock(server.TableNamed(u"TstInventory")),
      m_journal(server.TableNamed(u"TstStockJournal"))
{
}

StockLedger::Row& StockLedger::Load(const Value& warehouse, const Value& product, const Value& unit, Money startPrice)
{
    const QString id = RowId(warehouse, product);
    if (const auto found = m_rows.find(id); found != m_rows.end())
        return *found;

    Database& database = m_server.GetDatabase();
    // Every writer of a tenant waits for the others in the database; the row lock says so where it matters, should
    // that ever change.
    const QString lock = database.GetDialect() == Dialect::Postgres ? " FOR UPDATE" : "";
    const Table rows = database.Query(
        QString("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ? AND %7 = ? ORDER BY %1 LIMIT 1%8")
            .arg(QuoteName(u"InventoryID"), QuoteName(u"qty"), QuoteName(u"amountStocked"), QuoteName(u"stockPrice"),
                 QuoteName(m_stock.name), QuoteName(u"warehouseID"), QuoteName(u"productID"), lock),
        {warehouse, product},
        {{.name = "key"},
         {.name = "qty", .type = FieldType::Integer},
         {.name = "value", .type = FieldType::Money},
         {.name = "price", .type = FieldType::Money}});
    Row row{.warehouse = warehouse, .product = product, .unit = unit};
    if (rows.RowCount() > 0) {
        row.key = rows.At(0, 0);
        row.before = {rows.At(0, 1).Int(), rows.At(0, 2).Amount(), rows.At(0, 3).Amount()};
        // A row made for its limits brings the cost it starts from; before any, the style's.
        if (row.before.quantity == 0 && row.before.value.IsZero() && row.before.price.IsZero())
            row.before.price = startPrice;
    } else {
        row.before.price = startPrice;
    }
    row.now = row.before;
    m_order << id;
    return *m_rows.insert(id, row);
}

const StockState& StockLedger::Stock(const Value& warehouse, const Value& product, const BillLine& line)
{
    return Load(warehouse, product, line.unit, line.styleCost).now;
}

void StockLedger::WriteEntry(const Row& row, const Value& line, qint64 quantity, Money cost)
{
    m_server.Insert(m_journal, {{"billTable", m_bill.kind->header},
                                {"billID", m_bill.key},
                                {"billNo", m_bill.number},
                                {"billDate", m_bill.date},
                                {"orgID", m_bill.orgID},
                                {"lineID", line},
                                {"warehouseID", row.warehouse},
                                {"productID", row.product},
                                {"qty", quantity},
                                {"cost", cost}});
}

void StockLedger::Book(const Value& warehouse, const Value& product, const Value& line, qint64 quantity,
                       const Movement& movement)
{
    Row& row = m_rows[RowId(warehouse, product)];
    row.now = movement.after;
    WriteEntry(row, line, quantity, movement.cost);
    if (!movement.correction.IsZero())
        WriteEntry(row, line, 0, movement.correction);
}

std::vector<StockLedger::Entry> StockLedger::Entries()
{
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
    for (int row = 0; row < rows.RowCount(); ++row)
        entries.push_back(
            {rows.At(row, 0), rows.At(row, 1), rows.At(row, 2), rows.At(row, 3).Int(), rows.At(row, 4).Amount()});
    return entries;
}

void StockLedger::TakeOut(const std::vector<Entry>& entries)
{
    // A row's entries are taken out together, so that only what is left at the end is corrected.
    QHash<QString, std::pair<qint64, Money>> totals;
    for (const Entry& entry : entries) {
        Load(entry.warehouse, entry.product, {}, Money());
        auto& [quantity, cost] = totals[RowId(entry.warehouse, entry.product)];
        quantity += entry.quantity;
        cost += entry.cost;
        if (!m_server.Delete(m_journal, entry.key))
            throw Error("库存流水已被改动，不能反审核");
    }
    for (const QString& id : m_order) {
        if (!totals.contains(id))
            continue;
        Row& row = m_rows[id];
        const auto& [quantity, cost] = totals[id];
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

void StockLedger::Save()
{
    for (const QString& id : m_order) {
        Row& row = m_rows[id];
        if (row.now == row.before && !row.key.IsNull())
            continue;
        const ColumnValues figures{
            {"qty", row.now.quantity}, {"amountStocked", row.now.value}, {"stockPrice", row.now.price}};
        if (row.key.IsNull()) {
            ColumnValues values{{"warehouseID", row.warehouse}, {"productID", row.product}, {"unitID", row.unit}};
            values.insert(values.end(), figures.begin(), figures.end());
            row.key = m_server.Insert(m_stock, values).front();
        } else if (!m_server.Update(m_stock, row.key, figures)) {
            throw Error("库存记录已被删除，请重试");
        }
        row.before = row.now;
    }
}

} // namespace pellora::server::books
