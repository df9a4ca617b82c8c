/*
 * Builds the rows that the product itself supplies (statuses, the program catalog, column
 * captions) and brings a database's copy of them into line, deleting, updating and inserting only
 * where the two differ. A SHA-256 fingerprint of the wanted rows is stored beside them, so a
 * database that is already current costs one comparison and no transaction. The function that does
 * the writing opens no transaction itself: its caller must hold one and commit it, so that the
 * rows and their fingerprint land together.
 */
#include "server/store/tables/tables.h"

#include "platform/values/timestamp.h"
#include "server/store/ddl.h"
#include "server/store/tables/catalog/catalog.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QSet>

namespace pellora::server::tables {
namespace {

// A change here alters the fingerprint, which is what makes existing databases take up the new row
// or name.
constexpr std::pair<const char*, const char*> kStatuses[] = {
    {"N", "正常"}, {"D", "已撤销"}, {"U", "未审核"}, {"C", "已审核"}, {"R", "执行中"}, {"A", "已完成"}, {"M", "已结案"},
};

/// The store's own record of the product rows that a database holds: the fingerprint of the last ones written.
const QString kRecord = QStringLiteral("store_product_rows");

// A missing table, or a row count other than one, gives an empty string, which never equals a
// 64-digit hash, so the rows then get written.
QString RecordedFingerprint(Database& database)
{
    if (!TableExists(database, kRecord))
        return {};
    const Table recorded = database.Query(QString("SELECT fingerprint FROM %1").arg(kRecord), {}, {{"fingerprint"}});
    return recorded.RowCount() == 1 ? recorded.At(0, 0).Text() : QString();
}

void RecordFingerprint(Database& database, const QString& fingerprint)
{
    if (!TableExists(database, kRecord))
        database.Execute(QString("CREATE TABLE %1 (fingerprint text NOT NULL, writtenAt text NOT NULL)").arg(kRecord));
    // Emptying the table first leaves exactly one row after the insert, as the reader above
    // requires.
    database.Execute(QString("DELETE FROM %1").arg(kRecord));
    database.Execute(QString("INSERT INTO %1 (fingerprint, writtenAt) VALUES (?, ?)").arg(kRecord),
                     {fingerprint, Timestamp::Now().Text()});
}

/// The whole row as the writer stores it, by column position: a column that the values do not name has its default.
std::vector<Value> AsStored(const TableSpec& table, const ColumnValues& values)
{
    std::vector<Value> row(table.columns.size());
    // Tracks which columns were named, so that a null given on purpose is not replaced by the
    // default.
    std::vector<bool> named(table.columns.size(), false);
    for (const auto& [column, value] : values) {
        const int at = table.FindColumn(column);
        if (at < 0)
            throw Error("列 " + column + " 不存在");
        row[at] = value;
        named[at] = true;
    }
    // Values and defaults both pass through the field's Accept, so that they compare like for like
    // with stored values read through the same fields.
    const QList<Field> fields = table.Fields();
    for (int column = 0; column < table.columns.size(); ++column)
        row[column] = fields[column].Accept(named[column] ? row[column] : table.columns[column].defaultValue);
    return row;
}

/// Every stored row of a table, by its key.
QHash<QString, std::vector<Value>> StoredRows(Database& database, const TableSpec& table)
{
    QStringList columns;
    for (const ColumnSpec& column : table.columns)
        columns << QuoteName(column.name);
    const Table stored =
        database.Query(QString("SELECT %1 FROM %2").arg(columns.join(", "), QuoteName(table.name)), {}, table.Fields());
    QHash<QString, std::vector<Value>> byKey;
    for (int row = 0; row < stored.RowCount(); ++row)
        byKey.insert(stored.At(row, 0).Text(), stored.RowValues(row));
    return byKey;
}

} // namespace

// The writer visits the tables in the order listed here. It ignores rows of a table that is not
// listed, and empties a listed table that has no rows.
ProductRows ProductRows::Shipped()
{
    ProductRows product{.tables = {"TscStatus"}};
    for (const auto& [status, name] : kStatuses)
        product.rows.push_back({"TscStatus", {{"status", status}, {"statusName", name}}});
    product.tables << CatalogTables();
    std::ranges::move(CatalogRows(ProductCatalog()), std::back_inserter(product.rows));
    product.tables << "TddColumns";
    std::ranges::move(ColumnCaptionRows(), std::back_inserter(product.rows));
    return product;
}

// The order of tables and rows counts too: merely reordering them gives a new fingerprint, and the
// pass that follows finds no row to change.
QString ProductRows::Fingerprint() const
{
    QByteArray text;
    QDataStream stream(&text, QIODevice::WriteOnly);
    stream << tables;
    for (const TableRow& row : rows) {
        stream << row.table << qint32(row.values.size());
        // The type goes in with the text, and -1 marks a null, so null, an empty text and a number
        // spelled like a text all hash differently.
        for (const auto& [column, value] : row.values)
            stream << column << qint32(value.IsNull() ? -1 : int(*value.Type())) << value.Text();
    }
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
}

// Makes each listed table hold exactly the wanted rows, matched by the first column. With N, D and
// X stored and N (renamed), D and U wanted, X is deleted, N updated, D left alone and U inserted:
// one of each is counted.
ProductRowChanges WriteProductRows(Writer& writer, const ProductRows& rows)
{
    Database& database = writer.GetDatabase();
    ProductRowChanges changes;
    for (const QString& name : rows.tables) {
        const TableSpec& table = writer.TableNamed(name);
        // Where the table has this column, it is left out of the comparison, since a stored
        // version unlike the default would make an unchanged row look changed.
        const int version = table.FindColumn(u"Version");
        std::vector<const TableRow*> wanted;
        QSet<QString> keys;
        for (const TableRow& row : rows.rows)
            if (row.table == name) {
                wanted.push_back(&row);
                keys.insert(AsStored(table, row.values).front().Text());
            }

        QHash<QString, std::vector<Value>> stored = StoredRows(database, table);
        // Rows go before rows come, so that a key whose case has changed is free again for its new spelling.
        for (auto row = stored.begin(); row != stored.end();) {
            if (keys.contains(row.key())) {
                ++row;
                continue;
            }
            if (!writer.Delete(table, row.value().front()))
                throw Error(QString("表 %1 的记录“%2”删除失败").arg(table.name, row.key()));
            ++changes.deleted;
            row = stored.erase(row);
        }
        std::vector<ColumnValues> added;
        for (const TableRow* row : wanted) {
            const std::vector<Value> after = AsStored(table, row->values);
            const auto before = stored.constFind(after.front().Text());
            if (before == stored.constEnd()) {
                added.push_back(row->values);
                continue;
            }
            ColumnValues changed;
            // Starts at 1 because column 0 is the key by which the two rows were paired.
            for (int column = 1; column < table.columns.size(); ++column)
                if (column != version && after[column] != (*before)[column])
                    changed.push_back({table.columns[column].name, after[column]});
            if (changed.empty())
                continue;
            if (!writer.Update(table, after.front(), changed))
                throw Error(QString("表 %1 的记录“%2”修改失败").arg(table.name, after.front().Text()));
            ++changes.updated;
        }
        writer.InsertEach(table, added);
        changes.inserted += static_cast<int>(added.size());
    }
    RecordFingerprint(database, rows.Fingerprint());
    return changes;
}

ProductRowChanges BringProductRowsUpToDate(Writer& writer, const ProductRows& rows)
{
    Database& database = writer.GetDatabase();
    const QString fingerprint = rows.Fingerprint();
    // Equality is judged by the record alone; the product tables are not read in that case.
    if (RecordedFingerprint(database) == fingerprint)
        return {};
    Transaction transaction(database);
    // Every transaction holds the database's writer's lock: read again under it, in case another has done the work
    // while this one waited.
    if (RecordedFingerprint(database) == fingerprint)
        return {};
    const ProductRowChanges changes = WriteProductRows(writer, rows);
    transaction.Commit();
    return changes;
}

} // namespace pellora::server::tables
