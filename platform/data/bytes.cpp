#include "platform/data/bytes.h"

#include "platform/error.h"

#include <QScopeGuard>

#include <algorithm>
#include <limits>

#define ZLIB_CONST
#include <zlib.h>

namespace pellora {
namespace {

quint32 CheckedLength(qsizetype size)
{
    if (size > std::numeric_limits<qint32>::max())
        throw Error("数据量过大");
    return static_cast<quint32>(size);
}

} // namespace

void ByteWriter::PutBytes(QByteArrayView bytes)
{
    Put(CheckedLength(bytes.size()));
    PutRaw(bytes);
}

QByteArrayView ByteReader::GetRaw(qint64 size)
{
    Expect(size >= 0 && size <= m_rest.size());
    const QByteArrayView bytes = m_rest.first(size);
    m_rest = m_rest.sliced(size);
    return bytes;
}

int ByteReader::GetCount(int itemSize)
{
    const qint64 count = Get<quint32>();
    Expect(count <= std::numeric_limits<int>::max() && count * itemSize <= m_rest.size());
    return static_cast<int>(count);
}

void ByteReader::Expect(bool condition)
{
    if (!condition)
        throw Error("数据不完整或已损坏");
}

QByteArray Deflate(QByteArrayView content, int level)
{
    constexpr int kPrefix = sizeof(quint32);
    // A window and a hash no larger than the content needs: setting up the full ones costs a small message, such as
    // a request of the till's, more than compressing it. Any inflater reads the stream whatever its window.
    constexpr int kLargestWindowBits = 15;
    constexpr int kSmallestWindowBits = 9;
    int windowBits = kSmallestWindowBits;
    while (windowBits < kLargestWindowBits && (qsizetype(1) << windowBits) < content.size())
        ++windowBits;
    const int memoryLevel = std::max(1, windowBits - 7);

    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, windowBits, memoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Error("无法压缩数据");
    const auto finish = qScopeGuard([&] { deflateEnd(&stream); });
    const uLong bound = deflateBound(&stream, CheckedLength(content.size()));
    QByteArray deflated(kPrefix + qsizetype(bound), Qt::Uninitialized);
    qToLittleEndian(CheckedLength(content.size()), deflated.data());
    stream.next_in = reinterpret_cast<const Bytef*>(content.data());
    stream.avail_in = CheckedLength(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(deflated.data() + kPrefix);
    stream.avail_out = static_cast<uInt>(bound);
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        throw Error("无法压缩数据");
    deflated.truncate(kPrefix + qsizetype(stream.total_out));
    return deflated;
}

QByteArray Inflate(QByteArrayView deflated, qint64 sizeLimit)
{
    const qint64 claimed = ByteReader(deflated).Get<quint32>();
    ByteReader::Expect(claimed <= sizeLimit);
    deflated = deflated.sliced(sizeof(quint32));

    z_stream stream{};
    stream.next_in = reinterpret_cast<const Bytef*>(deflated.data());
    stream.avail_in = CheckedLength(deflated.size());
    ByteReader::Expect(inflateInit(&stream) == Z_OK);
    const auto finish = qScopeGuard([&] { inflateEnd(&stream); });

    // The buffer grows with what really comes out, so a false length allocates nothing.
    QByteArray content;
    int status = Z_OK;
    while (status == Z_OK && content.size() <= claimed) {
        const qsizetype filled = content.size();
        content.resize(std::min(claimed + 1, std::max<qint64>(2 * filled, 8 * deflated.size() + 1)));
        stream.next_out = reinterpret_cast<Bytef*>(content.data() + filled);
        stream.avail_out = static_cast<uInt>(content.size() - filled);
        status = inflate(&stream, Z_NO_FLUSH);
        content.truncate(content.size() - stream.avail_out);
    }
    ByteReader::Expect(status == Z_STREAM_END && content.size() == claimed && stream.avail_in == 0);
    return content;
}

} // namespace pellora
