#pragma once

#include "platform/values/value.h"

#include <vector>

namespace pellora {

class ByteReader;
class ByteWriter;

/// The values of one field in all rows of a Table: one word a row, with texts and bytes side by side in an arena.
class ColumnStore {
public:
    explicit ColumnStore(FieldType type) : m_type(type) {}

    int Size() const { return static_cast<int>(m_words.size()); }
    bool IsNull(int row) const { return m_nulls[row] != 0; }
    Value At(int row) const;

    // The value must be null or of the column's type.
    void Append(const Value& value);
    void Set(int row, const Value& value);

    /// The rows, ascending, that may equal the value without regard to case; null and empty text count as one.
    /// The hash index behind it is built on first use.
    std::vector<int> Candidates(const Value& value) const;
    /// How many Candidates() there are at the most, at no cost.
    int CandidateBound(const Value& value) const;

    void Write(ByteWriter& out, const std::vector<int>& rows) const;
    static ColumnStore Read(ByteReader& in, FieldType type, int rowCount);

private:
    struct Bucket {
        int lastRow = -1;
        int size = 0;
    };

    bool UsesArena() const { return m_type == FieldType::Text || m_type == FieldType::Blob; }
    QByteArrayView Span(int row) const;
    qint64 Store(const Value& value);
    qint64 StoreBytes(QByteArrayView bytes);
    size_t HashOfRow(int row) const;
    const Bucket& BucketOf(const Value& value) const;
    void Link(int row) const;

    FieldType m_type;
    /// A number, or where a text starts in the arena (high half) and its length (low half).
    std::vector<qint64> m_words;
    std::vector<char> m_nulls;
    QByteArray m_arena;

    mutable std::vector<Bucket> m_buckets;
    mutable std::vector<int> m_previousInBucket;
};

} // namespace pellora
