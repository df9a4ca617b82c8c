#pragma once

#include "platform/data/field.h"

#include <QList>

#include <memory>
#include <vector>

namespace pellora {

class ColumnStore;

/// Rows of typed fields, stored by column. A copy shares the columns until one side changes them, so it is cheap.
/// Look-ups build indexes inside shared columns: a table and its copies belong to one thread at a time.
class Table {
public:
    Table() = default;
    explicit Table(QList<Field> fields);

    const QList<Field>& Fields() const { return m_fields; }
    /// -1 when there is no such field.
    int FindField(FieldRef field) const;
    /// Throws Error when there is no such field.
    int FieldIndex(FieldRef field) const;
    void SetLabel(FieldRef field, const QString& label) { m_fields[FieldIndex(field)].label = label; }
    void SetVisible(FieldRef field, bool visible) { m_fields[FieldIndex(field)].visible = visible; }

    int RowCount() const { return m_rowCount; }
    Value At(int row, FieldRef field) const;
    std::vector<Value> RowValues(int row) const;

    /// Adds a row and returns its number; values missing at the end are null. See Field::Accept() for what throws.
    int AppendRow(const std::vector<Value>& values);
    void Set(int row, FieldRef field, const Value& value);

    /// The field's hash index: see ColumnStore.
    const ColumnStore& Store(int field) const { return *m_columns[field]; }

    /// The binary data packet, which is what travels on the wire and lies in the cache files.
    QByteArray ToPacket() const;
    QByteArray ToPacket(const std::vector<int>& rows) const;
    /// Throws Error when the packet is damaged.
    static Table FromPacket(QByteArrayView packet);

private:
    ColumnStore& OwnColumn(int field);

    QList<Field> m_fields;
    std::vector<std::shared_ptr<ColumnStore>> m_columns;
    int m_rowCount = 0;
};

/// The typed readers of anything that has `Value Get(FieldRef) const`. Null reads as empty, zero or false.
template <typename Source>
class FieldReaders {
public:
    bool IsNull(FieldRef field) const { return Read(field).IsNull(); }
    QString Text(FieldRef field) const { return Read(field).Text(); }
    qint64 Int(FieldRef field) const { return Read(field).Int(); }
    Money Amount(FieldRef field) const { return Read(field).Amount(); }
    bool Bool(FieldRef field) const { return Read(field).Bool(); }
    QDate Date(FieldRef field) const { return Read(field).Date(); }

private:
    Value Read(FieldRef field) const { return static_cast<const Source&>(*this).Get(field); }
};

/// One row of a table or data set. It is a reference: it must not outlive them.
class Row : public FieldReaders<Row> {
public:
    Row(const Table& table, int id) : m_table(&table), m_id(id) {}

    Value Get(FieldRef field) const { return m_table->At(m_id, field); }
    /// Stays the same while other rows come and go.
    int Id() const { return m_id; }

private:
    const Table* m_table;
    int m_id;
};

} // namespace pellora
