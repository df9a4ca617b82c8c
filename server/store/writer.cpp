/*
 * Turns inserts, updates and deletions, given as column names and values, into checked SQL for one
 * tenant. NewRow() completes and checks a new row, Change() compares new values with the stored
 * row and writes the differences, and Delete() takes the detail rows along. Statement() supplies
 * the SQL texts, and FoundRows keeps rows that were read until their table is written. The batch
 * methods save queries and fall back to the single-row ones where a row needs individual
 * treatment. No method here begins a transaction: checks, versions and writes hold together only
 * inside the caller's.
 */
#include "server/store/writer.h"

#include "platform/text/collation.h"
#include "platform/values/timestamp.h"
#include "server/store/ddl.h"
#include "server/store/passwords.h"
#include "server/store/versions.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSet>
#include <QUuid>

#include <numeric>
#include <ranges>

namespace pellora::server {
namespace {

// The key is a table's first column, so it is the first value of every full row. In a keyless
// table the same place holds an ordinary column, which is why the unique checks ask for `keyless`
// as well.
constexpr int kKey = 0;

// Throws for an unknown name instead of returning -1, so that callers can use the result as an
// index at once.
int ColumnIndex(const TableSpec& table, const QString& column)
{
    const int index = table.FindColumn(column);
    if (index < 0)
        throw Error("列 " + column + " 不存在");
    return index;
}

/// The column that names the row's tenant; -1 in a global table.
int TenantColumn(const TableSpec& table)
{
    // A table that registers tenants counts as having no tenant column: an `aspID` there is data,
    // to be stored as given rather than replaced by the writer's own.
    return table.global || table.registersTenants ? -1 : table.FindColumn(u"aspID");
}

bool ClientMayWrite(const TableSpec& table, const ColumnSpec& column)
{
    // For a client's update this list overrides both `readOnly` and `serverKept`. An insert into a
    // read-only table is refused before the list is looked at.
    return table.clientWritable.contains(column.name, Qt::CaseInsensitive);
}

// Follows the schema's column order, so that a full row can serve as the parameters of an INSERT
// and a SELECT gives rows in the same order.
QString ColumnList(const TableSpec& table)
{
    QStringList names;
    for (const ColumnSpec& column : table.columns)
        names.append(QuoteName(column.name));
    return names.join(", ");
}

/// A column's value as a message quotes it.
QString Shown(const Value& value)
{
    return "“" + value.Text().left(40) + "”";
}

/// A row as a message names it: by its code where the table has one, else by its key.
QString RowName(const TableSpec& table, const std::vector<Value>& row)
{
    for (int column = 1; column < table.columns.size(); ++column)
        if (table.columns[column].unique && !row[column].IsNull())
            return Shown(row[column]);
    return Shown(row[kKey]);
}

/// Whether the column names a row of its own table, so that the table is a tree.
bool NamesItsOwnTable(const TableSpec& table, int column)
{
    const QString& references = table.columns[column].references;
    // The lengths are compared first, which settles many names without the dearer text comparison.
    return column != kKey && references.size() == table.name.size() && SameText(references, table.name);
}

/// A key that the writer makes: a GUID whose first twelve digits are the time in milliseconds and the rest random
/// (save its version and variant), so that the rows that a bill adds, its lines and its journal entries, go to the
/// last page of the key's index together rather than each to a page of its own anywhere in it.
QString NewOrderedKey()
{
    const auto now = static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
    QRandomGenerator* random = QRandomGenerator::global();
    const quint64 low = random->generate64();
    const quint32 high = random->generate();
    const auto byte = [&](int at) { return static_cast<uchar>(low >> (8 * at)); };
    // The 48 bits of the time fill the first two fields, 32 and 16 bits. Then come the version
    // digit 7 with 12 random bits, and the variant with 6 more before the last seven random bytes,
    // 74 random bits in all. Keys made within the same millisecond have no order among themselves.
    const QUuid key(static_cast<uint>(now >> 16), static_cast<ushort>(now),
                    static_cast<ushort>(0x7000 | (high & 0x0FFF)), static_cast<uchar>(0x80 | (byte(0) & 0x3F)), byte(1),
                    byte(2), byte(3), byte(4), byte(5), byte(6), byte(7));
    // As QUuid writes it, in braces, and in capitals, straight into the text: a bill's lines and entries each take one.
    QString text(38, Qt::Uninitialized);
    // The length is 32 digits, 4 hyphens and 2 braces. The text starts uninitialized, so the steps
    // below must write each of the 38 characters.
    QChar* out = text.data();
    // Fills the digits from the right and then moves `out` past them: 0x1A in four digits becomes
    // 001A.
    const auto hex = [&](quint64 number, int digits) {
        for (int at = digits - 1; at >= 0; --at, number >>= 4)
            out[at] = QChar(u"0123456789ABCDEF"[number & 0xF]);
        out += digits;
    };
    *out++ = u'{';
    hex(key.data1, 8);
    *out++ = u'-';
    hex(key.data2, 4);
    *out++ = u'-';
    hex(key.data3, 4);
    *out++ = u'-';
    // The first two bytes of `data4` make the fourth group, and the other six make the last group
    // of twelve digits.
    hex(quint64(key.data4[0]) << 8 | key.data4[1], 4);
    *out++ = u'-';
    for (int at = 2; at < 8; ++at)
        hex(key.data4[at], 2);
    *out++ = u'}';
    return text;
}

void RequireKey(const TableSpec& table)
{
    // The first column of such a table may repeat, so a condition on it could reach several rows.
    if (table.keyless)
        throw Error("表 " + table.name + " 的记录没有关键字，不能逐条修改或删除");
}

} // namespace

Writer::Writer(Database& database, const Schema& schema, QString aspID, Author author)
    : m_database(database), m_schema(schema), m_aspID(std::move(aspID)), m_author(author)
{
}

// Gives a writer for the same tenant without the limits on clients. Both share the composed
// statements and the found rows, so a write through either one also forgets the rows that the
// other has read. The observers are not handed over.
Writer Writer::ForServer() const
{
    Writer server(m_database, m_schema, m_aspID, Author::Server);
    server.m_statements = m_statements;
    server.m_found = m_found;
    return server;
}

// Pairs of Begin() and End() may nest, and only the outermost pair clears the rows. Outside a pair
// the depth is 0, and then Row() finds nothing and Keep() stores nothing, so each Begin() needs
// its End().
void Writer::FoundRows::Begin()
{
    if (m_depth++ == 0)
        m_rows.clear();
}

void Writer::FoundRows::End()
{
    if (--m_depth == 0)
        m_rows.clear();
}

const std::vector<Value>* Writer::FoundRows::Row(const TableSpec& table, const Value& key) const
{
    if (m_depth == 0)
        return nullptr;
    const auto rows = m_rows.constFind(&table);
    if (rows == m_rows.cend())
        return nullptr;
    const auto found = rows->constFind(key.Text());
    // Rows are hashed by the text of the key, and the key itself is compared as well, because
    // unequal values can have the same text.
    return found == rows->cend() || found->first != key ? nullptr : &found->second;
}

void Writer::FoundRows::Keep(const TableSpec& table, const Value& key, const std::vector<Value>& row)
{
    if (m_depth > 0)
        m_rows[&table].insert(key.Text(), {key, row});
}

// Drops all the rows found of the table, not just the one written, since a row is kept under the
// key as it was asked for and may be there in several spellings.
void Writer::FoundRows::Forget(const TableSpec& table)
{
    m_rows.remove(&table);
}

// Found rows are filed under the address of their table's spec. That identifies a table only while
// the spec lies in the schema's own list; another spec may be a passing object whose address is
// used again.
bool Writer::KeepsFound(const TableSpec& table) const
{
    const std::vector<TableSpec>& tables = m_schema.Tables();
    return !table.keyless && !tables.empty() && &table >= &tables.front() && &table <= &tables.back();
}

const TableSpec& Writer::TableNamed(QStringView name) const
{
    const TableSpec* table = m_schema.Find(name);
    if (!table)
        throw Error("表 " + name.toString() + " 不存在");
    return *table;
}

// Fits a value to the column's type and size. Blank text in a GUID column becomes null, so that it
// counts as not given: NewRow() then makes a key for it, and a blank parent is not looked up.
Value Writer::Accept(const TableSpec& table, int column, const Value& value) const
{
    const ColumnSpec& spec = table.columns[column];
    // A password's size limits what is typed; its hash may be longer.
    const Field field{.name = spec.name, .type = spec.type, .size = spec.size};
    Value accepted = field.Accept(value);
    if (spec.guid && accepted.Type() == FieldType::Text && accepted.Text().trimmed().isEmpty())
        return {};
    return accepted;
}

void Writer::CheckTenant(const TableSpec& table, int column, const Value& value) const
{
    // Null passes, and so does the tenant's id in another case: the callers put `m_aspID` in place
    // of either.
    if (!value.IsNull() && !SameText(value.Text().trimmed(), m_aspID))
        throw Error(QString("不能写入其他租户的资料：表 %1 的 %2 为%3")
                        .arg(table.name, table.columns[column].name, Shown(value)));
}

// Looks among the rows kept since the outermost Begin() first, then in the database. A key without
// a row is not remembered, so it is queried again each time.
std::optional<std::vector<Value>> Writer::Find(const TableSpec& table, const Value& key)
{
    const QString& sql = Statement(Purpose::Find, table, {}, [&] {
        return QString("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(ColumnList(table), QuoteName(table.name), QuoteName(table.Key().name));
    });
    const bool keeps = KeepsFound(table);
    if (keeps)
        if (const std::vector<Value>* found = m_found->Row(table, key))
            return *found;
    std::vector<std::vector<Value>> rows = m_database.Rows(sql, {key}, table.Fields());
    if (rows.empty())
        return std::nullopt;
    if (keeps)
        m_found->Keep(table, key, rows.front());
    return std::move(rows.front());
}

// Looks for a stored row with the same value in each unique column of `columns`, the key included.
// `ownKey` is null for a new row; for an update it is the row's key, so that the row does not
// clash with itself.
void Writer::CheckUnique(const TableSpec& table, const std::vector<Value>& row, const std::vector<int>& columns,
                         const Value& ownKey)
{
    for (const int column : columns) {
        const ColumnSpec& spec = table.columns[column];
        const bool isKey = column == kKey && !table.keyless;
        // Null is not compared, so any number of rows may leave a unique column empty.
        if (row[column].IsNull() || !(spec.unique || isKey))
            continue;
        const bool ofOther = !ownKey.IsNull();
        const QString& sql = Statement(ofOther ? Purpose::UniqueOfOther : Purpose::Unique, table, {column}, [&] {
            QString sql = QString("SELECT %1 FROM %2 WHERE %3 = ?")
                              .arg(QuoteName(table.Key().name), QuoteName(table.name), QuoteName(spec.name));
            if (ofOther)
                sql += QString(" AND %1 <> ?").arg(QuoteName(table.Key().name));
            return sql + " LIMIT 1";
        });
        std::vector<Value> parameters{row[column]};
        if (ofOther)
            parameters.push_back(ownKey);
        const pellora::Table twins = m_database.Query(
            sql, parameters, {{.name = table.Key().name, .type = table.Key().type, .size = table.Key().size}});
        if (twins.RowCount() > 0)
            throw UniqueRefusal(table, column, row[column]);
    }
}

// Does for a batch what CheckUnique() does for one new row. It takes `columns` to be unique ones
// already, and compares the rows with the stored ones only: InsertEach() has compared them with
// each other.
void Writer::CheckUniqueEach(const TableSpec& table, const std::vector<std::vector<Value>>& rows,
                             const std::vector<int>& columns)
{
    constexpr size_t kValuesPerQuery = 256;
    for (const int column : columns) {
        std::vector<Value> values;
        for (const std::vector<Value>& row : rows)
            if (!row[column].IsNull())
                values.push_back(row[column]);
        // 300 values make two queries, one of 256 and one of 44. The second lists 64, with the
        // last value added 20 times; a repeated value does not change what IN finds.
        for (size_t first = 0; first < values.size(); first += kValuesPerQuery) {
            const size_t count = std::min(kValuesPerQuery, values.size() - first);
            // Lists of a power of two values, the last value repeated, so that few texts are prepared.
            size_t listed = 1;
            while (listed < count)
                listed *= 2;
            const QString& sql = Statement(Purpose::UniqueEach, table, {column, static_cast<int>(listed)}, [&] {
                const QString& name = table.columns[column].name;
                return QString("SELECT %1 FROM %2 WHERE %1 IN (%3) LIMIT 1")
                    .arg(QuoteName(name), QuoteName(table.name),
                         QStringList(static_cast<qsizetype>(listed), QString("?")).join(", "));
            });
            std::vector<Value> parameters(values.begin() + static_cast<std::ptrdiff_t>(first),
                                          values.begin() + static_cast<std::ptrdiff_t>(first + count));
            parameters.resize(listed, parameters.back());
            const ColumnSpec& spec = table.columns[column];
            const pellora::Table twins =
                m_database.Query(sql, parameters, {{.name = spec.name, .type = spec.type, .size = spec.size}});
            // The query returns the stored value, so the refusal can name which of the listed
            // values is taken.
            if (twins.RowCount() > 0)
                throw UniqueRefusal(table, column, twins.At(0, 0));
        }
    }
}

Error Writer::UniqueRefusal(const TableSpec& table, int column, const Value& value) const
{
    return column == kKey && !table.keyless
               ? Error(QString("表 %1 中关键字%2已经存在").arg(table.name, Shown(value)))
               : Error(QString("%1%2已经存在").arg(table.columns[column].name, Shown(value)));
}

void Writer::Duplicate(const TableSpec& table, const std::vector<Value>& row) const
{
    // Another connection stored the same value after the check above.
    QStringList values;
    // The handler knows only that something was duplicate, not which column, so the message lists
    // each unique value that the row has, and its key.
    for (int column = 0; column < table.columns.size(); ++column)
        if ((table.columns[column].unique || column == kKey) && !row[column].IsNull())
            values.append(table.columns[column].name + Shown(row[column]));
    throw Error(QString("表 %1 中已有相同的记录：%2").arg(table.name, values.join("，")));
}

// Follows the parents upwards from the row's new one and refuses if it meets the row itself. If A
// is to go under C, while C is under B and B under A, the walk passes C and B and stops at A. It
// must run before the write, since the new parent is taken from `row` and the others from the
// database.
void Writer::CheckAncestry(const TableSpec& table, const std::vector<Value>& row, int column)
{
    // Deeper than any chain of shops: a walk this long has found a loop that is in the data already.
    constexpr int kDeepestTree = 100;
    const ColumnSpec& spec = table.columns[column];
    const QString parentOf = Statement(Purpose::Parent, table, {column}, [&] {
        return QString("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(QuoteName(spec.name), QuoteName(table.name), QuoteName(table.Key().name));
    });
    const Field parent = table.Fields()[column];
    Value ancestor = row[column];
    for (int depth = 0; !ancestor.IsNull(); ++depth) {
        // Comes before the query, so a row that names itself as its parent is refused at depth 0.
        if (SameText(ancestor.Text(), row[kKey].Text()))
            throw Error(
                QString("表 %1 中%2的 %3 不能是它自己或它的下级").arg(table.name, RowName(table, row), spec.name));
        // Up to 100 ancestors are followed; a 101st is refused. Without the limit, a stored loop
        // that does not contain this row would keep the walk going forever.
        if (depth == kDeepestTree)
            throw Error(QString("表 %1 中%2的上级超过 %3 层，其中可能有循环")
                            .arg(table.name, RowName(table, row))
                            .arg(kDeepestTree));
        const pellora::Table found = m_database.Query(parentOf, {ancestor}, {parent});
        // A parent that is not stored ends the walk like a root does; it is not refused here.
        ancestor = found.RowCount() > 0 ? found.At(0, 0) : Value();
    }
}

// Asks each column that refers to this table for one row with the key, and refuses the deletion at
// the first hit. Delete() calls it before it removes anything, so a refusal leaves the detail rows
// in place.
void Writer::CheckUnreferenced(const TableSpec& table, const std::vector<Value>& row)
{
    for (const auto& [other, column] : m_schema.ReferencesTo(table)) {
        // A row of a tree does not keep itself.
        const bool tree = SameText(other->name, table.name);
        const QString& sql = Statement(Purpose::Referenced, *other, {column}, [&, other = other, column = column] {
            QString sql = QString("SELECT 1 FROM %1 WHERE %2 = ?")
                              .arg(QuoteName(other->name), QuoteName(other->columns[column].name));
            if (tree)
                sql += QString(" AND %1 <> ?").arg(QuoteName(table.Key().name));
            return sql + " LIMIT 1";
        });
        std::vector<Value> parameters{row[kKey]};
        if (tree)
            parameters.push_back(row[kKey]);
        if (m_database.Query(sql, parameters, {{.name = "found", .type = FieldType::Integer}}).RowCount() > 0)
            throw Error(
                QString("表 %1 中%2仍被表 %3 引用，不能删除").arg(table.name, RowName(table, row), other->name));
    }
}

// Refuses a detail row whose master key is null or names no stored row. The text is filed under
// the master table, so all its detail tables share it. Where `m_masters` is in use, a hundred
// lines of one master cost a single query.
void Writer::CheckMaster(const TableSpec& table, const std::vector<Value>& row)
{
    const TableSpec& master = TableNamed(table.master);
    const Value& key = row[table.FindColumn(table.masterKey)];
    const QString& sql = Statement(Purpose::Master, master, {}, [&] {
        // The share lock holds off another transaction that would delete the master row before this one commits.
        const QString lock = m_database.GetDialect() == Dialect::Postgres ? " FOR SHARE" : "";
        return QString("SELECT 1 FROM %1 WHERE %2 = ?%3")
            .arg(QuoteName(master.name), QuoteName(master.Key().name), lock);
    });
    // Found once in this transaction, the row is locked where the database locks it, and only a deletion by this
    // writer takes it away: such a deletion forgets every row found.
    const QString found = master.name + u'|' + key.Text();
    if (!key.IsNull() && m_masters && m_masters->contains(found))
        return;
    if (key.IsNull() || m_database.Query(sql, {key}, {{.name = "found", .type = FieldType::Integer}}).RowCount() == 0)
        throw Error(QString("表 %1 的明细%2所属的 %3 %4在表 %5 中不存在")
                        .arg(table.name, Shown(row[kKey]), table.masterKey, Shown(key), master.name));
    if (m_masters)
        m_masters->insert(found);
}

// Composes a text on first use and returns the same one afterwards. Whatever alters the text must
// be part of the purpose, table or numbers, or a call would get a text made for another: hence
// callers pass the column, the length of a list or the changed columns. For a table outside the
// schema's list the text is composed each time into `m_composed`, and the reference holds only
// until the next such call.
template <typename Compose>
const QString& Writer::Statement(Purpose purpose, const TableSpec& table, std::vector<int> columns, Compose compose)
{
    const std::vector<TableSpec>& tables = m_schema.Tables();
    if (tables.empty() || &table < &tables.front() || &table > &tables.back()) {
        m_composed = compose();
        return m_composed;
    }
    auto [at, added] = m_statements->try_emplace({purpose, &table, std::move(columns)});
    if (added)
        at->second = compose();
    return at->second;
}

// Runs after the statement has succeeded, so an observer that queries the database finds the
// change already made.
void Writer::Tell(const TableSpec& table, const RowChange& change)
{
    for (WriteObserver* observer : m_observers)
        observer->RowWritten(*this, table, change);
}

// Builds the full row in the schema's order: given values, defaults, key, tenant, time stamps and
// password hashes, and then the checks that read the database. With Alone::InBatch the version and
// the unique checks are left to InsertEach(), which does them for all rows together.
std::vector<Value> Writer::NewRow(const TableSpec& table, const ColumnValues& values, Alone alone)
{
    if (ByClient() && table.readOnly)
        throw Error("表 " + table.name + " 是只读的，不能新增");

    const int count = static_cast<int>(table.columns.size());
    std::vector<Value> row(count);
    std::vector<bool> named(count, false);
    for (const ColumnValue& given : values) {
        const int column = ColumnIndex(table, given.column);
        if (named[column])
            throw Error("列 " + given.column + " 重复");
        named[column] = true;
        const ColumnSpec& spec = table.columns[column];
        if (ByClient() && spec.serverKept && !ClientMayWrite(table, spec)) {
            // The server's own figures start from their default, whatever the client sent.
            named[column] = false;
            continue;
        }
        row[column] = Accept(table, column, given.value);
    }
    // Only columns that were not named get their default. One that was given as null stays null at
    // this step.
    for (int column = 0; column < count; ++column)
        if (!named[column])
            row[column] = Accept(table, column, table.columns[column].defaultValue);

    // A key that the writer makes itself is new: only a given one is looked for among the stored rows.
    const bool newKey = row[kKey].IsNull();
    if (newKey) {
        // The writer can make up only GUID keys; a key of another kind must come from the caller.
        if (!table.Key().guid)
            throw Error(QString("表 %1 的关键字 %2 不能为空").arg(table.name, table.Key().name));
        row[kKey] = NewOrderedKey();
    }
    if (const int tenant = TenantColumn(table); tenant >= 0) {
        CheckTenant(table, tenant, row[tenant]);
        row[tenant] = m_aspID;
    }
    for (int column = 0; column < count; ++column) {
        const ColumnSpec& spec = table.columns[column];
        // A time that was given is kept; the current one fills in only for null.
        if (spec.stamped && row[column].IsNull())
            row[column] = Accept(table, column, Timestamp::Now());
        // The server may copy a stored hash, as when a registered tenant's password becomes its administrator's.
        if (spec.password && !row[column].IsNull() && !(!ByClient() && IsPasswordHash(row[column].Text())))
            row[column] = HashPassword(row[column].Text());
    }
    // The version is drawn before the unique check. A second writer of a cached table therefore
    // waits at the counter before it looks for twins, not between looking and inserting.
    if (alone == Alone::Yes) {
        if (table.cached)
            row[table.FindColumn(u"Version")] = NextRowVersion(m_database, table);
        std::vector<int> all(count);
        std::iota(all.begin(), all.end(), 0);
        if (newKey)
            all.erase(all.begin());
        CheckUnique(table, row, all, Value());
    }
    if (!table.master.isEmpty())
        CheckMaster(table, row);
    // Comes after the key has been settled, because CheckAncestry() recognises the row by it.
    for (int column = 0; column < count; ++column)
        if (NamesItsOwnTable(table, column))
            CheckAncestry(table, row, column);
    return row;
}

// Takes its parameters row after row, each in the schema's column order. The number of rows is
// part of what the text is filed under, since it sets the number of placeholders.
const QString& Writer::InsertStatement(const TableSpec& table, int rows)
{
    return Statement(rows == 1 ? Purpose::Insert : Purpose::InsertRows, table, {rows == 1 ? 0 : rows}, [&] {
        const QString values = "(" + QStringList(table.columns.size(), QString("?")).join(", ") + ")";
        return QString("INSERT INTO %1 (%2) VALUES %3")
            .arg(QuoteName(table.name), ColumnList(table), QStringList(rows, values).join(", "));
    });
}

// Returns the row as stored, with the defaults, version and hash filled in, so that the caller can
// learn a key that was made for it.
std::vector<Value> Writer::Insert(const TableSpec& table, const ColumnValues& values)
{
    std::vector<Value> row = NewRow(table, values);
    Forget(table);
    try {
        m_database.Execute(InsertStatement(table, 1), row);
    } catch (const StoreError& error) {
        if (error.GetKind() == StoreError::Kind::Duplicate)
            Duplicate(table, row);
        throw;
    }
    // By now the row is stored and the table's found rows are forgotten, so an observer does not
    // read an outdated one.
    Tell(table, {.kind = RowChange::Kind::Insert, .after = row});
    return row;
}

void Writer::InsertEach(const TableSpec& table, const std::vector<ColumnValues>& rows)
{
    bool tree = false;
    for (int column = 0; column < int(table.columns.size()) && !tree; ++column)
        tree = NamesItsOwnTable(table, column);
    // Observers are told of each row as it is written, and in a tree the parent may be an earlier
    // row of the same list, which CheckAncestry() finds only once it is stored. These tables, and
    // detail tables, therefore go row by row.
    if (!m_observers.empty() || !table.master.isEmpty() || tree) {
        for (const ColumnValues& values : rows)
            Insert(table, values);
        return;
    }
    // Each row is checked against the stored ones, and against the rows before it as the database compares them.
    std::vector<std::vector<Value>> checked;
    checked.reserve(rows.size());
    std::vector<int> unique;
    for (int column = 0; column < std::ssize(table.columns); ++column)
        if (table.columns[column].unique || (column == kKey && !table.keyless))
            unique.push_back(column);
    // Holds one set of folded values for each entry of `unique`, at the same index. Two new rows
    // that clash are refused here, with the value named, before any row is inserted.
    std::vector<QSet<QString>> taken(unique.size());
    for (const ColumnValues& values : rows) {
        checked.push_back(NewRow(table, values, Alone::InBatch));
        for (size_t i = 0; i < unique.size(); ++i)
            if (const Value& value = checked.back()[unique[i]]; !value.IsNull()) {
                const QString folded = FoldedText(value.Text());
                if (taken[i].contains(folded))
                    throw UniqueRefusal(table, unique[i], value);
                taken[i].insert(folded);
            }
    }
    CheckUniqueEach(table, checked, unique);
    // The rows take their versions in one step, in their order, as one at a time would give them.
    if (table.cached && !checked.empty()) {
        const int version = table.FindColumn(u"Version");
        qint64 next = NextRowVersions(m_database, table, std::ssize(checked));
        for (std::vector<Value>& row : checked)
            row[version] = next++;
    }

    // A statement holds at most 64 rows, and fewer of a wide table, well within what either database takes as
    // parameters; the rest go in statements of a power of two rows each, so that few texts are prepared.
    constexpr size_t kMostParameters = 30'000;
    // A table of 500 columns would need 32,000 parameters for 64 rows, which is over the limit, so
    // its statements hold 32. The count never falls below one row.
    size_t most = 64;
    while (most > 1 && most * static_cast<size_t>(table.columns.size()) > kMostParameters)
        most /= 2;
    std::vector<Value> parameters;
    Forget(table);
    // With 64 as the most, 100 rows go in statements of 64, 32 and 4. Halving from a power of two
    // always reaches a count that fits, at the latest 1, so the loop moves on each time.
    for (size_t first = 0; first < checked.size();) {
        size_t count = most;
        while (count > checked.size() - first)
            count /= 2;
        parameters.clear();
        for (size_t row = first; row < first + count; ++row)
            parameters.insert(parameters.end(), checked[row].begin(), checked[row].end());
        try {
            m_database.Execute(InsertStatement(table, static_cast<int>(count)), parameters);
        } catch (const StoreError& error) {
            // Which of the rows it was, the database does not say; each was checked against the stored ones.
            if (error.GetKind() == StoreError::Kind::Duplicate)
                throw Error(QString("表 %1 中已有相同的记录，或新增的记录彼此相同").arg(table.name));
            throw;
        }
        first += count;
    }
}

// False means that there is no row with this key. A row that already holds the values gives true,
// though nothing is written.
bool Writer::Update(const TableSpec& table, const Value& key, const ColumnValues& values)
{
    RequireKey(table);
    const std::optional<std::vector<Value>> stored = Find(table, Accept(table, kKey, key));
    if (!stored)
        return false;
    Change(table, *stored, values);
    return true;
}

// Reads the given columns of many rows and files them under the key as stored, not as asked for: a
// caller whose key differs in case does not find its row in the result. `columns` must include the
// key, or the rows would all land under one text. Keys without a row are simply absent.
QHash<QString, std::vector<Value>> Writer::FindEach(const TableSpec& table, const std::vector<Value>& keys,
                                                    const std::vector<int>& columns)
{
    // A query names a bounded number of keys. Its list is padded to a power of two with the last key again, so that
    // few texts of it are prepared.
    constexpr size_t kKeysPerQuery = 256;
    const QList<Field> all = table.Fields();
    QList<Field> fields;
    QStringList names;
    for (const int column : columns) {
        fields.append(all[column]);
        names.append(QuoteName(table.columns[column].name));
    }
    QHash<QString, std::vector<Value>> rows;
    rows.reserve(static_cast<qsizetype>(keys.size()));
    for (size_t first = 0; first < keys.size(); first += kKeysPerQuery) {
        const size_t count = std::min(kKeysPerQuery, keys.size() - first);
        size_t listed = 1;
        while (listed < count)
            listed *= 2;
        std::vector<int> shape{static_cast<int>(listed)};
        // The text depends on the length of the list and on the columns, so both are part of what
        // it is filed under.
        shape.insert(shape.end(), columns.begin(), columns.end());
        const QString& sql = Statement(Purpose::FindEach, table, std::move(shape), [&] {
            return QString("SELECT %1 FROM %2 WHERE %3 IN (%4)")
                .arg(names.join(", "), QuoteName(table.name), QuoteName(table.Key().name),
                     QStringList(static_cast<qsizetype>(listed), QString("?")).join(", "));
        });
        std::vector<Value> parameters(keys.begin() + static_cast<std::ptrdiff_t>(first),
                                      keys.begin() + static_cast<std::ptrdiff_t>(first + count));
        parameters.resize(listed, parameters.back());
        const pellora::Table found = m_database.Query(sql, parameters, fields);
        for (int row = 0; row < found.RowCount(); ++row) {
            // The row has its full width, so that column indexes stay valid; columns that were not
            // read are null.
            std::vector<Value> values(table.columns.size());
            for (int i = 0; i < std::ssize(columns); ++i)
                values[columns[i]] = found.At(row, i);
            rows.emplace(values[kKey].Text(), std::move(values));
        }
    }
    return rows;
}

// Stops with false at the first row that is missing. The rows before it are already written by
// then, and only the caller's transaction can undo them.
bool Writer::UpdateEach(const TableSpec& table, const std::vector<RowUpdate>& updates)
{
    RequireKey(table);
    // Observers receive the row before and after the change, while the rows read below are
    // incomplete, so with observers each row goes through Update(). A single update gains nothing
    // from a batch.
    if (!m_observers.empty() || updates.size() < 2) {
        for (const RowUpdate& update : updates)
            if (!Update(table, update.key, update.values))
                return false;
        return true;
    }
    std::vector<Value> keys;
    keys.reserve(updates.size());
    for (const RowUpdate& update : updates)
        keys.push_back(Accept(table, kKey, update.key));
    // Of the stored rows, Change() reads only the key, the columns that it is given, those that a refusal names or
    // checks (the unique ones and the master's key) and the version: the others are not read.
    std::vector<bool> read(table.columns.size(), false);
    // A column not marked here is null in the rows from FindEach(). If Change() comes to read a
    // further column of the stored row, it has to be marked as well, or it would be taken for
    // empty.
    read[kKey] = true;
    for (int column = 0; column < std::ssize(table.columns); ++column)
        read[column] = read[column] || table.columns[column].unique;
    if (!table.master.isEmpty())
        read[ColumnIndex(table, table.masterKey)] = true;
    if (table.cached)
        read[ColumnIndex(table, QStringLiteral("Version"))] = true;
    // An unknown column in any of the updates throws here, before the first row is written.
    for (const RowUpdate& update : updates)
        for (const ColumnValue& given : update.values)
            read[ColumnIndex(table, given.column)] = true;
    std::vector<int> columns;
    for (int column = 0; column < std::ssize(read); ++column)
        if (read[column])
            columns.push_back(column);
    const QHash<QString, std::vector<Value>> stored = FindEach(table, keys, columns);
    QSet<QString> written;
    for (size_t i = 0; i < updates.size(); ++i) {
        const QString id = keys[i].Text();
        const auto found = stored.constFind(id);
        // A row written already, or one whose key the database matches without regard to case but the list spells
        // otherwise, is read again by itself.
        if (found == stored.cend() || written.contains(id)) {
            if (!Update(table, keys[i], updates[i].values))
                return false;
            continue;
        }
        written.insert(id);
        // Each id gets here once, so the row read for it still matches the database as far as this
        // batch has changed it.
        Change(table, *found, updates[i].values);
    }
    return true;
}

// Takes rows that the caller has read already, in the order of `updates`, and saves reading them
// again. Change() then compares against these rows, so a value that equals the one in `read` is
// not written, even if the database has another by now.
bool Writer::UpdateEach(const TableSpec& table, const std::vector<RowUpdate>& updates,
                        const std::vector<std::vector<Value>>& read)
{
    if (read.size() != updates.size())
        throw Error(
            QString("表 %1 的 %2 条修改只给出了 %3 条记录").arg(table.name).arg(updates.size()).arg(read.size()));
    const int tenant = TenantColumn(table);
    const int master = table.master.isEmpty() ? -1 : ColumnIndex(table, table.masterKey);
    // The caller's rows are used only when there are no observers and the updates set plain
    // columns. A key, tenant, master key, unique value, password or parent has checks of its own,
    // and one such column in any update sends the whole batch the way that reads the stored rows.
    const bool fromRead = m_observers.empty() && std::ranges::all_of(updates, [&](const RowUpdate& update) {
                              return std::ranges::all_of(update.values, [&](const ColumnValue& given) {
                                  const int column = ColumnIndex(table, given.column);
                                  const ColumnSpec& spec = table.columns[column];
                                  return column != kKey && column != tenant && column != master && !spec.unique &&
                                         !spec.password && !NamesItsOwnTable(table, column);
                              });
                          });
    if (!fromRead)
        return UpdateEach(table, updates);
    RequireKey(table);
    QSet<QString> written;
    for (size_t i = 0; i < updates.size(); ++i) {
        // Change() indexes the row by the schema's columns and finds it by its key, so a partial
        // row or a null key cannot be used.
        if (std::ssize(read[i]) != std::ssize(table.columns) || read[i][kKey].IsNull())
            throw Error(QString("表 %1 中要修改的记录不完整").arg(table.name));
        // A row that this changes again is no longer as it was read.
        const QString id = FoldedText(read[i][kKey].Text());
        // The id is folded, so a second change of the row is recognised even where its key is
        // spelled in another case. Update() then reads the row afresh.
        if (written.contains(id)) {
            if (!Update(table, updates[i].key, updates[i].values))
                return false;
            continue;
        }
        written.insert(id);
        // A row that is gone since it was read is not changed.
        if (Change(table, read[i], updates[i].values) == 0)
            return false;
    }
    return true;
}

// Writes the columns of `values` that differ from `stored`. Returns the number of rows updated,
// which is 0 when the row is gone, or -1 when nothing differed and no statement was run; callers
// must keep these two apart.
qint64 Writer::Change(const TableSpec& table, const std::vector<Value>& stored, const ColumnValues& values)
{
    std::vector<Value> after = stored;
    std::vector<int> changed;
    std::vector<bool> named(table.columns.size(), false);
    const int tenant = TenantColumn(table);
    for (const ColumnValue& given : values) {
        const int column = ColumnIndex(table, given.column);
        if (named[column])
            throw Error("列 " + given.column + " 重复");
        named[column] = true;
        const ColumnSpec& spec = table.columns[column];
        // A row read and written back holds the hash, not the password.
        if (spec.password && given.value == stored[column])
            continue;
        Value value = Accept(table, column, given.value);
        // The key may be given in another case but not changed; the stored spelling stays.
        if (column == kKey) {
            if (!SameText(value.Text(), stored[kKey].Text()))
                throw Error(QString("表 %1 的关键字 %2 不能修改").arg(table.name, spec.name));
            continue;
        }
        if (column == tenant) {
            CheckTenant(table, column, value);
            value = m_aspID;
        }
        // This comes before the permission checks, so a client may send back a whole row with
        // read-only or server-kept columns in it as long as their values are unchanged.
        if (value == stored[column])
            continue;
        if (ByClient() && !ClientMayWrite(table, spec)) {
            if (table.readOnly)
                throw Error("表 " + table.name + " 是只读的，不能修改");
            if (spec.serverKept)
                throw Error(QString("列 %1 由服务器维护，不能修改").arg(spec.name));
        }
        if (spec.password && !value.IsNull())
            value = HashPassword(value.Text());
        after[column] = value;
        changed.push_back(column);
    }
    // Leaves before a version is drawn, so that a write without effect does not make the clients
    // fetch the row again.
    if (changed.empty())
        return -1;

    if (table.cached) {
        const int version = table.FindColumn(u"Version");
        after[version] = NextRowVersion(m_database, table);
        // The caller may have set `Version` itself. Its value has been replaced above, and the
        // column must not appear twice in the statement.
        if (std::ranges::find(changed, version) == changed.end())
            changed.push_back(version);
    }
    // Only changed columns are checked: a twin in an untouched column does not block the update.
    CheckUnique(table, after, changed, stored[kKey]);
    if (!table.master.isEmpty() && std::ranges::find(changed, table.FindColumn(table.masterKey)) != changed.end())
        CheckMaster(table, after);
    for (const int column : changed)
        if (NamesItsOwnTable(table, column))
            CheckAncestry(table, after, column);

    // `changed` sets the order of the assignments and of the parameters alike. It is also what the
    // text is filed under, so the same columns in another order get a text of their own.
    const QString& sql = Statement(Purpose::Update, table, changed, [&] {
        QStringList assignments;
        for (const int column : changed)
            assignments.append(QuoteName(table.columns[column].name) + " = ?");
        return QString("UPDATE %1 SET %2 WHERE %3 = ?")
            .arg(QuoteName(table.name), assignments.join(", "), QuoteName(table.Key().name));
    });
    std::vector<Value> parameters;
    parameters.reserve(changed.size() + 1);
    for (const int column : changed)
        parameters.push_back(after[column]);
    // The key fills the last placeholder, the one in the WHERE clause.
    parameters.push_back(stored[kKey]);
    qint64 updated = 0;
    // Done before the statement, so that the observers called below, and any later Find(), read
    // the row as it is after the change.
    Forget(table);
    try {
        updated = m_database.Execute(sql, parameters);
    } catch (const StoreError& error) {
        if (error.GetKind() == StoreError::Kind::Duplicate)
            Duplicate(table, after);
        throw;
    }
    Tell(table, {.kind = RowChange::Kind::Update, .before = stored, .after = after});
    return updated;
}

// Deletes a row in a fixed order: the check for references, the detail rows, the row itself, its
// entry in the log, and last the observers. False means that there was no such row. A refusal
// among the details throws after some may be gone, so the caller has to roll back.
bool Writer::Delete(const TableSpec& table, const Value& key)
{
    if (ByClient() && table.readOnly)
        throw Error("表 " + table.name + " 是只读的，不能删除");
    RequireKey(table);
    const std::optional<std::vector<Value>> stored = Find(table, Accept(table, kKey, key));
    if (!stored)
        return false;
    // The key as the table spells it, which may differ in case from the one given; the queries and
    // the log below use this spelling.
    const Value& storedKey = (*stored)[kKey];
    CheckUnreferenced(table, *stored);
    // The row may be noted as a master that exists. With the notes gone, a detail row added later
    // is checked against the database again.
    if (m_masters)
        m_masters->clear();

    // Each detail row goes through Delete() too, so its own details, log entry and observers are
    // taken care of. The checks apply to it as well: a client cannot delete a master that has rows
    // in a read-only detail table.
    for (const TableSpec* detail : m_schema.Details(table)) {
        const QString& sql = Statement(Purpose::DetailKeys, *detail, {}, [&] {
            return QString("SELECT %1 FROM %2 WHERE %3 = ?")
                .arg(QuoteName(detail->Key().name), QuoteName(detail->name), QuoteName(detail->masterKey));
        });
        // Reads all the keys before the first line is deleted, so the deletions do not disturb the
        // list being walked.
        const pellora::Table lines = m_database.Query(sql, {storedKey}, {detail->Fields().front()});
        for (int line = 0; line < lines.RowCount(); ++line)
            if (!Delete(*detail, lines.At(line, kKey)))
                throw Error(QString("表 %1 的明细%2删除失败").arg(detail->name, Shown(lines.At(line, kKey))));
    }

    Forget(table);
    m_database.Execute(
        Statement(
            Purpose::Delete, table, {},
            [&] {
                return QString("DELETE FROM %1 WHERE %2 = ?").arg(QuoteName(table.name), QuoteName(table.Key().name));
            }),
        {storedKey});
    // The entry lets the clients drop the row from their copies; a table that is not cached has no
    // versions, and NextDeleteVersion() would refuse it.
    if (table.cached)
        LogDeletedRow(m_database, table, storedKey, m_aspID);
    Tell(table, {.kind = RowChange::Kind::Delete, .before = *stored});
    return true;
}

// Replays the changes of a delta in their order through the writer, so that each passes the same
// checks as a single write. An exception leaves the earlier changes written, for the caller's
// transaction to undo.
void ApplyUpdates(Writer& writer, const TableSpec& table, const Delta& delta)
{
    if (delta.changes.empty())
        return;
    // The changes are found by the value at `kKey` of their rows, so the first field has to be the
    // key. An empty delta has returned already and needs no fields.
    if (delta.fields.isEmpty() || table.FindColumn(delta.fields.front().name) != kKey)
        throw Error(QString("表 %1 的更新应以关键字 %2 开头").arg(table.name, table.Key().name));
    // Called for its exception: a field that the table lacks is refused before any row is written.
    for (const Field& field : delta.fields)
        ColumnIndex(table, field.name);

    // A row shorter than the list of fields counts as null in the rest.
    const auto at = [](const std::vector<Value>& row, int field) {
        return field < std::ssize(row) ? row[field] : Value();
    };
    const auto missing = [&](const Value& key) {
        return Error(QString("表 %1 中关键字为%2的记录已不存在，可能已被他人删除").arg(table.name, Shown(key)));
    };
    for (const RowChange& change : delta.changes) {
        ColumnValues values;
        switch (change.kind) {
        case RowChange::Kind::Insert:
            // Null values are left out, so that NewRow() puts in the column's default, or makes
            // the key.
            for (int field = 0; field < delta.fields.size(); ++field)
                if (const Value value = at(change.after, field); !value.IsNull())
                    values.push_back({delta.fields[field].name, value});
            writer.Insert(table, values);
            break;
        case RowChange::Kind::Update:
            // Only the differences are passed on. If before is (7, A, 3) and after is (7, B, 3),
            // just the second field is written, and what someone else has stored in the third
            // meanwhile stays.
            for (int field = 0; field < delta.fields.size(); ++field)
                if (const Value value = at(change.after, field); value != at(change.before, field))
                    values.push_back({delta.fields[field].name, value});
            // The row is sought by its key before the change. A new key in `after` reaches
            // Change() among the values and is refused there.
            if (!writer.Update(table, at(change.before, kKey), values))
                throw missing(at(change.before, kKey));
            break;
        case RowChange::Kind::Delete:
            // A row that is already gone is an error here, not a success, so that the user learns
            // that someone else was faster.
            if (!writer.Delete(table, at(change.before, kKey)))
                throw missing(at(change.before, kKey));
            break;
        }
    }
}

} // namespace pellora::server
