/*
 * Holds the descriptions of a database's tables and finds tables and columns by name without
 * regard to case. Add() indexes a table's columns and notes its position under its folded name;
 * Schema::Find() goes by that position, and TableSpec::FindColumn() by the column index where
 * there is one. Copying a table drops its column index, so copying a schema builds them anew. The
 * pointers that Find(), Details() and ReferencesTo() give lead into m_tables, and hold only until
 * Add() makes that vector grow.
 */
#include "server/store/schema.h"

#include "platform/error.h"
#include "platform/text/collation.h"

#include <algorithm>

namespace pellora::server {

quint32 ColumnsByName::Hash(QStringView name)
{
    // The length and a few characters, folded as a comparison without regard to case folds each one; a surrogate,
    // which only ever matches another, counts the same whatever it is. Names that share them are told apart by
    // comparing them.
    const auto folded = [&](qsizetype at) -> quint32 {
        const char16_t unit = name[at].unicode();
        if (unit < 0x80)
            return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit;
        return name[at].isSurrogate() ? 0xFFFF : QChar::toCaseFolded(unit);
    };
    const qsizetype size = name.size();
    quint32 hash = static_cast<quint32>(size) * 2'654'435'761U;
    // An empty name has no character at 0 to read below.
    if (size == 0)
        return hash;
    // A name of ten characters gives places 0, 5, 8 and 9. A name of one gives 0, 0, -1 and 0, and
    // the -1 is skipped.
    for (const qsizetype at : {qsizetype(0), size / 2, size - 2, size - 1})
        if (at >= 0)
            hash = (hash ^ folded(at)) * 16'777'619U;
    return hash;
}

void ColumnsByName::Build(const QList<ColumnSpec>& columns)
{
    m_hashes.clear();
    m_hashes.reserve(columns.size());
    // A power of two, so that the mask can stand in for a remainder, and at least twice the number
    // of columns: 5 columns get 16 slots. At least half the slots thus stay free, which is what
    // ends the search in Find().
    size_t size = 4;
    while (size < 2 * static_cast<size_t>(columns.size()))
        size *= 2;
    m_slots.assign(size, -1);
    const size_t mask = size - 1;
    for (int column = 0; column < columns.size(); ++column) {
        const QString& name = columns[column].name;
        // Kept for a repeated name too, so that m_hashes stays in step with the columns'
        // positions.
        m_hashes.push_back(Hash(name));
        // Searches the slots filled so far. A repeated name gets no slot, which is how the first
        // one wins.
        if (Find(columns, name) >= 0)
            continue;
        size_t slot = m_hashes.back() & mask;
        while (m_slots[slot] >= 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = column;
    }
}

// Needs an index already built, and from these same columns: without slots the mask would wrap
// round and the first look would be out of range.
int ColumnsByName::Find(const QList<ColumnSpec>& columns, QStringView name) const
{
    const quint32 hash = Hash(name);
    const size_t mask = m_slots.size() - 1;
    // Goes on from slot to slot as Build() did when it placed the name, so the first free slot
    // proves that the name is absent.
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const int column = m_slots[slot];
        if (column < 0)
            return -1;
        const QString& candidate = columns[column].name;
        if (m_hashes[column] == hash && candidate.size() == name.size() &&
            (candidate == name || SameText(candidate, name)))
            return column;
    }
}

int TableSpec::FindColumn(QStringView column) const
{
    if (columnsByName.IsBuilt())
        return columnsByName.Find(columns, column);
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

Schema::Schema(const Schema& other) : m_tables(other.m_tables), m_byName(other.m_byName)
{
    // The positions in m_byName hold for the copy as they are; only the column indexes were left
    // behind.
    for (TableSpec& table : m_tables)
        table.columnsByName.Build(table.columns);
}

Schema& Schema::operator=(const Schema& other)
{
    // The temporary is moved in, which keeps the column indexes that its constructor built.
    if (this != &other)
        *this = Schema(other);
    return *this;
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
            // Only the detail's masterKey column is left out; another column of the same detail
            // table that refers to the master still counts.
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
    table.columnsByName.Build(table.columns);
    // The size before the table is appended is the position that it will have.
    m_byName.insert(table.name.toCaseFolded(), m_tables.size());
    // A growing vector moves its tables, which keeps their column indexes. If moving a TableSpec
    // could throw, the vector would copy them instead and the indexes would be lost.
    m_tables.push_back(std::move(table));
}

} // namespace pellora::server
