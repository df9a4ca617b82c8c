#include "platform/data/column_store.h"

#include "platform/data/bytes.h"
#include "platform/error.h"

#include <QHashFunctions>

#include <algorithm>
#include <bit>
#include <limits>

namespace pellora {
namespace {

/// FNV-1a over the case-folded characters.
class FoldingHash {
public:
    void Add(char16_t c)
    {
        const char16_t folded = c < 0x80 ? (c >= u'A' && c <= u'Z' ? c + 32 : c) : QChar(c).toCaseFolded().unicode();
        m_hash = (m_hash ^ folded) * 1'099'511'628'211ULL;
    }
    size_t Result() const { return m_hash ^ (m_hash >> 32); }

private:
    quint64 m_hash = 14'695'981'039'346'656'037ULL;
};

size_t HashOfText(QStringView text)
{
    FoldingHash hash;
    for (const QChar c : text)
        hash.Add(c.unicode());
    return hash.Result();
}

size_t HashOfUtf8(QByteArrayView text)
{
    FoldingHash hash;
    for (const char c : text) {
        if (static_cast<quint8>(c) >= 0x80)
            return HashOfText(QString::fromUtf8(text));
        hash.Add(c);
    }
    return hash.Result();
}

qint64 NumberWord(const Value& value)
{
    switch (value.Type().value_or(FieldType::Integer)) {
    case FieldType::Money:
        return value.Amount().Units();
    case FieldType::Boolean:
        return value.Bool();
    case FieldType::Date:
        return value.Date().toJulianDay();
    case FieldType::DateTime:
        return value.Moment().Seconds();
    default:
        return value.Int();
    }
}

/// Whether a word read from a packet is the one form in which the column stores its value, which look-ups hash: a
/// null as 0, a Boolean as 0 or 1, a date as a day that QDate knows.
bool IsStoredForm(FieldType type, bool null, qint64 word)
{
    if (null)
        return word == 0;
    switch (type) {
    case FieldType::Boolean:
        return word == 0 || word == 1;
    case FieldType::Date:
        return QDate::fromJulianDay(word).isValid();
    default:
        return true;
    }
}

qint64 SpanWord(qint64 start, qint64 length)
{
    return start << 32 | length;
}

} // namespace

Value ColumnStore::At(int row) const
{
    if (IsNull(row))
        return {};
    const qint64 word = m_words[row];
    switch (m_type) {
    case FieldType::Text:
        return QString::fromUtf8(Span(row));
    case FieldType::Integer:
        return word;
    case FieldType::Money:
        return Money::FromUnits(word);
    case FieldType::Boolean:
        return word != 0;
    case FieldType::Date:
        return QDate::fromJulianDay(word);
    case FieldType::DateTime:
        return Timestamp::FromSeconds(word);
    case FieldType::Blob:
        return Value::FromBytes(Span(row).toByteArray());
    }
    Q_UNREACHABLE();
}

void ColumnStore::Append(const Value& value)
{
    m_words.push_back(Store(value));
    m_nulls.push_back(value.IsNull());
    if (m_words.size() > m_buckets.size())
        m_buckets.clear();
    else
        Link(Size() - 1);
}

void ColumnStore::Set(int row, const Value& value)
{
    m_words[row] = Store(value);
    m_nulls[row] = value.IsNull();
    m_buckets.clear();
}

std::vector<int> ColumnStore::Candidates(const Value& value) const
{
    const Bucket& bucket = BucketOf(value);
    std::vector<int> rows(bucket.size);
    // The bucket knows how many rows it chains: the link of its first row, which would say that none comes before
    // it, is not read. In a large table every link read is a trip to memory.
    int row = bucket.lastRow;
    for (int slot = bucket.size - 1; slot >= 0; --slot) {
        rows[slot] = row;
        if (slot > 0)
            row = m_previousInBucket[row];
    }
    return rows;
}

int ColumnStore::CandidateBound(const Value& value) const
{
    return BucketOf(value).size;
}

void ColumnStore::Write(ByteWriter& out, const std::vector<int>& rows) const
{
    for (const int row : rows)
        out.Put<quint8>(m_nulls[row]);
    if (!UsesArena()) {
        for (const int row : rows)
            out.Put(m_words[row]);
        return;
    }
    for (const int row : rows)
        out.Put(static_cast<quint32>(Span(row).size()));
    for (const int row : rows)
        out.PutRaw(Span(row));
}

ColumnStore ColumnStore::Read(ByteReader& in, FieldType type, int rowCount)
{
    ColumnStore column(type);
    const QByteArrayView nulls = in.GetRaw(rowCount);
    column.m_nulls.assign(nulls.begin(), nulls.end());
    const QByteArrayView words = in.GetRaw(qint64(rowCount) * (column.UsesArena() ? sizeof(quint32) : sizeof(qint64)));
    column.m_words.resize(rowCount);
    if (!column.UsesArena()) {
        if (rowCount > 0)
            qFromLittleEndian<qint64>(words.data(), rowCount, column.m_words.data());
        for (int row = 0; row < rowCount; ++row)
            ByteReader::Expect(IsStoredForm(type, column.IsNull(row), column.m_words[row]));
        return column;
    }

    qint64 total = 0;
    for (int row = 0; row < rowCount; ++row) {
        const qint64 length = qFromLittleEndian<quint32>(words.data() + row * sizeof(quint32));
        column.m_words[row] = SpanWord(total, length);
        total += length;
        ByteReader::Expect(total <= std::numeric_limits<qint32>::max());
    }
    column.m_arena = in.GetRaw(total).toByteArray();
    return column;
}

QByteArrayView ColumnStore::Span(int row) const
{
    return QByteArrayView(m_arena).sliced(m_words[row] >> 32, m_words[row] & 0xFFFF'FFFF);
}

qint64 ColumnStore::Store(const Value& value)
{
    if (!UsesArena())
        return NumberWord(value);
    return StoreBytes(m_type == FieldType::Text ? value.Text().toUtf8() : value.Bytes());
}

qint64 ColumnStore::StoreBytes(QByteArrayView bytes)
{
    const qsizetype start = m_arena.size();
    if (start + bytes.size() > std::numeric_limits<qint32>::max())
        throw Error("数据量过大");
    m_arena.append(bytes);
    return SpanWord(start, bytes.size());
}

size_t ColumnStore::HashOfRow(int row) const
{
    if (m_type == FieldType::Blob)
        return 0;
    return m_type == FieldType::Text ? HashOfUtf8(Span(row)) : qHash(m_words[row]);
}

const ColumnStore::Bucket& ColumnStore::BucketOf(const Value& value) const
{
    if (m_buckets.empty()) {
        m_buckets.resize(std::bit_ceil(m_words.size() + m_words.size() / 2 + 1));
        m_previousInBucket.clear();
        for (int row = 0; row < Size(); ++row)
            Link(row);
    }
    size_t hash = 0;
    if (m_type != FieldType::Blob)
        hash = m_type == FieldType::Text ? HashOfText(value.Text()) : qHash(NumberWord(value));
    return m_buckets[hash & (m_buckets.size() - 1)];
}

void ColumnStore::Link(int row) const
{
    Bucket& bucket = m_buckets[HashOfRow(row) & (m_buckets.size() - 1)];
    m_previousInBucket.push_back(std::exchange(bucket.lastRow, row));
    ++bucket.size;
}

} // namespace pellora
