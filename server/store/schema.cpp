#include "server/store/schema.h"

#include "platform/error.h"
#include "platform/text/collation.h"

#include <algorithm>

namespace pellora::server {

int TableSpec::FindColumn(QStringView column) const
{
    // Names that are the same without regard to case are as long as each other, which is cheaper to compare: a write
    // looks up every column that it is given.
    const auto found = std::ranges::find_if(
        columns, [&](const ColumnSpec& c) { return c.name.size() == column.size() && SameText(c.name, column); });
    return found == columns.end() ? -1 : static_cast<int>(found - columns.begin());
}

QList<Field> TableSpec::Fields() const
{
    QList<Field> fields;
    fields.reserve(columns.size());
    for (const ColumnSpec& column : columns)
        fields.append({.name = column.name, .type = column.type, .size = column.password ? 0 : column.size});
    return fields;
}

Schema::Schema(std::vector<TableSpec> tables)
{
    for (TableSpec& table : tables)
        Add(std::move(table));
}

const TableSpec* Schema::Find(QStringView table) const
{
    const auto found = m_byName.constFind(table.toString().toCaseFolded());
    return found == m_byName.cend() ? nullptr : &m_tables[*found];
}

std::vector<const TableSpec*> Schema::Details(const TableSpec& master) const
{
    std::vector<const TableSpec*> details;
    for (const TableSpec& table : m_tables)
        if (!table.master.isEmpty() && SameText(table.master, master.name))
            details.push_back(&table);
    return details;
}

std::vector<Schema::Reference> Schema::ReferencesTo(const TableSpec& table) const
{
    std::vector<Reference> references;
    for (const TableSpec& other : m_tables) {
        const bool detail = !other.master.isEmpty() && SameText(other.master, table.name);
        for (int column = 0; column < other.columns.size(); ++column) {
            const ColumnSpec& spec = other.columns[column];
            if (SameText(spec.references, table.name) && !(detail && SameText(spec.name, other.masterKey)))
                references.push_back({&other, column});
        }
    }
    return references;
}

void Schema::Add(TableSpec table)
{
    if (Find(table.name))
        throw Error("表 " + table.name + " 已经定义");
    m_byName.insert(table.name.toCaseFolded(), m_tables.size());
    m_tables.push_back(std::move(table));
}

} // namespace pellora::server
