#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <concepts>

namespace pellora {

/// Builds a little-endian binary message or packet.
class ByteWriter {
public:
    template <std::integral Number>
    void Put(Number number)
    {
        const Number stored = qToLittleEndian(number);
        PutRaw({reinterpret_cast<const char*>(&stored), sizeof stored});
    }
    void PutRaw(QByteArrayView bytes) { m_bytes.append(bytes); }
    /// A 32-bit length, then the bytes.
    void PutBytes(QByteArrayView bytes);
    void PutText(QStringView text) { PutBytes(text.toUtf8()); }

    QByteArray Take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

/// Reads what ByteWriter wrote. It trusts no length: reading past the end throws Error.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes) : m_rest(bytes) {}

    template <std::integral Number>
    Number Get()
    {
        return qFromLittleEndian<Number>(GetRaw(sizeof(Number)).data());
    }
    QByteArrayView GetRaw(qint64 size);
    QByteArrayView GetBytes() { return GetRaw(Get<quint32>()); }
    QString GetText() { return QString::fromUtf8(GetBytes()); }
    /// A 32-bit count of items of at least `itemSize` bytes each, which is safe to allocate for.
    int GetCount(int itemSize = 1);

    bool AtEnd() const { return m_rest.isEmpty(); }

    /// Throws the Error that says the data is damaged, unless the condition holds.
    static void Expect(bool condition);

private:
    QByteArrayView m_rest;
};

/// The content's length as four little-endian bytes, then its zlib stream. `level` is zlib's; -1 is its default.
QByteArray Deflate(QByteArrayView content, int level = -1);

/// Undoes Deflate(). Throws Error when the data is damaged or would grow beyond `sizeLimit`.
QByteArray Inflate(QByteArrayView deflated, qint64 sizeLimit);

} // namespace pellora
