/*
 * Turns declarations into table specs. A kind function makes a Column around a ColumnSpec,
 * qualifiers such as Kept() or To() return altered copies of it, and the table functions unwrap
 * the columns and pass them through Finish(), which applies the options. FindReferences() comes
 * last, over the whole set of tables, because it can link a column only when it sees the keys of
 * all of them.
 */
#include "server/store/tables/builders.h"

#include "platform/text/collation.h"
#include "platform/values/money.h"

namespace pellora::server::tables {
namespace {

// A key in braces: 8-4-4-4-12 hexadecimal digits and four dashes.
constexpr int kGuidSize = 38;

// Size comes before default, so the two zeros in Whole() are no size and a default of 0. Without
// the last argument the default stays an empty Value, which is how Choice() stays null until
// something is chosen.
Column Typed(const QString& name, FieldType type, int size = 0, Value defaultValue = {})
{
    return Column({.name = name, .type = type, .size = size, .defaultValue = std::move(defaultValue)});
}

QList<ColumnSpec> Specs(std::initializer_list<Column> columns)
{
    QList<ColumnSpec> specs;
    specs.reserve(static_cast<qsizetype>(columns.size()));
    for (const Column& column : columns)
        specs.append(column.Spec());
    return specs;
}

// Makes a new spec from the name, columns and options alone, so anything else set on an earlier
// spec, such as indexes or `global`, does not carry over. Functions that finish a table twice pass
// empty options the first time, or a cached table would get two `Version` columns.
TableSpec Finish(const QString& name, QList<ColumnSpec> columns, const TableOptions& options)
{
    if (options.cached)
        columns.append(Version().Spec());
    return {.name = name,
            .columns = std::move(columns),
            .cached = options.cached,
            .readOnly = options.readOnly,
            .clientWritable = options.clientWritable,
            .master = options.master,
            .masterKey = options.masterKey,
            .registersTenants = options.registersTenants};
}

} // namespace

// Like the qualifiers after it, this leaves the column it is called on as it was and returns a
// changed copy. The calls can therefore be chained, but a result that is not used has no effect.
Column Column::Unique() const
{
    Column column = *this;
    column.m_spec.unique = true;
    return column;
}

Column Column::Kept() const
{
    Column column = *this;
    column.m_spec.serverKept = true;
    return column;
}

// The last call wins: Amount(name).Default(Money(100)) ends with 100, not with the zero that
// Amount() gave it.
Column Column::Default(Value value) const
{
    Column column = *this;
    column.m_spec.defaultValue = std::move(value);
    return column;
}

Column Column::Stamped() const
{
    Column stamped = *this;
    stamped.m_spec.stamped = true;
    return stamped;
}

Column Column::To(const QString& table) const
{
    Column column = *this;
    column.m_spec.references = table;
    return column;
}

Column Column::Password() const
{
    Column column = *this;
    column.m_spec.password = true;
    return column;
}

// Nothing in the column marks it as the key; its place as the first column does, so it has to be
// declared first.
Column Key(const QString& name)
{
    return Ref(name);
}

Column TextKey(const QString& name, int size)
{
    return Typed(name, FieldType::Text, size);
}

// Builds the spec directly because Typed() does not set `guid`, the mark by which FindReferences()
// knows the columns it may link.
Column Ref(const QString& name)
{
    return Column({.name = name, .type = FieldType::Text, .size = kGuidSize, .guid = true});
}

Column Code(const QString& name)
{
    return Typed(name, FieldType::Text, 20).Unique();
}

Column Name(const QString& name, int size)
{
    return Typed(name, FieldType::Text, size);
}

Column Text(const QString& name, int size)
{
    return Typed(name, FieldType::Text, size);
}

Column Phone(const QString& name)
{
    return Typed(name, FieldType::Text, 50);
}

Column Whole(const QString& name)
{
    return Typed(name, FieldType::Integer, 0, 0);
}

Column Choice(const QString& name)
{
    return Typed(name, FieldType::Integer);
}

Column Amount(const QString& name)
{
    return Typed(name, FieldType::Money, 0, Money());
}

Column Discount(const QString& name)
{
    return Typed(name, FieldType::Integer, 0, 100);
}

Column Flag(const QString& name)
{
    return Typed(name, FieldType::Boolean, 0, false);
}

Column Date(const QString& name)
{
    return Typed(name, FieldType::Date);
}

Column Moment(const QString& name)
{
    return Typed(name, FieldType::DateTime);
}

Column Bytes(const QString& name)
{
    return Typed(name, FieldType::Blob);
}

Column AspID()
{
    return Typed("aspID", FieldType::Text, 50);
}

Column Status()
{
    return Typed("status", FieldType::Text, 1, "N");
}

Column Creator()
{
    return Name("creator");
}

Column DateCreated()
{
    return Moment("dateCreated").Stamped();
}

Column Version()
{
    return Typed("Version", FieldType::Integer).Kept();
}

TableOptions Cached()
{
    return {.cached = true};
}

TableSpec Keyed(const QString& name, std::initializer_list<Column> columns, const TableOptions& options)
{
    return Finish(name, Specs(columns), options);
}

TableSpec Tenant(const QString& name, std::initializer_list<Column> columns, const TableOptions& options)
{
    QList<ColumnSpec> specs = Specs(columns);
    // Index 1 keeps the key in front: key, code, name becomes key, `aspID`, code, name. The
    // declaration needs at least its key, or there is no such position.
    specs.insert(1, AspID().Spec());
    return Finish(name, std::move(specs), options);
}

TableSpec MasterData(const QString& name, std::initializer_list<Column> columns, const TableOptions& options)
{
    // The options wait for the Finish() below, so that `Version` comes after `status` and is added
    // once.
    TableSpec table = Tenant(name, columns, {});
    table.columns << Creator().Spec() << DateCreated().Spec() << Status().Spec();
    return Finish(name, std::move(table.columns), options);
}

TableSpec CodeTable(const QString& name, const QString& key, const QString& code, const QString& codeName,
                    std::initializer_list<Column> columns)
{
    TableSpec table = MasterData(name, {Key(key), Code(code), Name(codeName)}, {});
    // Inserts before the closing `creator`, `dateCreated` and `status`. With seven columns the
    // first addition goes to index 4, right after the name, and the next to 8 - 3 = 5, so the
    // declared order holds. The count of three is right only because the table has no `Version`
    // column yet.
    for (const Column& column : columns)
        table.columns.insert(table.columns.size() - 3, column.Spec());
    return Finish(name, std::move(table.columns), Cached());
}

TableSpec Global(const QString& name, std::initializer_list<Column> columns)
{
    TableSpec table = Finish(name, Specs(columns), {.cached = true, .readOnly = true});
    // TableOptions has no field for this, so it is set on the finished spec. No `aspID` is added,
    // as the rows belong to no single tenant.
    table.global = true;
    return table;
}

void FindReferences(std::vector<TableSpec>& tables)
{
    for (TableSpec& table : tables) {
        if (table.registersTenants)
            continue;
        // Starts after the key, which is itself a GUID without a target and would otherwise match
        // its own table.
        for (qsizetype column = 1; column < table.columns.size(); ++column) {
            ColumnSpec& spec = table.columns[column];
            // A target given by To() stands, and columns that hold no GUID, such as `aspID`, are
            // never linked by name.
            if (!spec.guid || !spec.references.isEmpty())
                continue;
            const TableSpec* named = nullptr;
            int matches = 0;
            // A keyless table is passed over before its key is asked for. The pointer taken here
            // stays valid because the loops change columns but never the vector of tables.
            for (const TableSpec& other : tables)
                if (!other.keyless && SameText(other.Key().name, spec.name)) {
                    named = &other;
                    ++matches;
                }
            // With no match or several the column stays without a target: if two tables both have
            // a key called `orgID`, the name does not tell which one is meant.
            if (matches == 1)
                spec.references = named->name;
        }
    }
}

} // namespace pellora::server::tables
