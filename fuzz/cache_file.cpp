// A table's file in the client's cache, as it is read when the client starts offline: a deflated data packet,
// either read whole or refused with Error. What is read and written back reads the same.

#include "fuzz/fuzz_input.h"
#include "platform/data/bytes.h"
#include "platform/data/data_set.h"
#include "platform/error.h"
#include "runtime/cache/cache.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace pellora::fuzz {
namespace {

struct Client {
    Application application;
    QTemporaryDir folder;
    TfrmCache cache;
};

Client& TheClient()
{
    static Client client;
    return client;
}

} // namespace
} // namespace pellora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace pellora;
    using namespace pellora::fuzz;
    Client& client = TheClient();
    const QString file = client.folder.filePath("TbiStyles.dat");
    const QString again = client.folder.filePath("TbiStyles2.dat");
    QFile written(file);
    Require(written.open(QIODevice::WriteOnly) && written.write(Bytes(data, size).toByteArray()) == qint64(size),
            "the input is written to its file");
    written.close();
    DataSet rows;
    rows.SetTableName("TbiStyles");
    try {
        rows.Open(client.cache.DeCompress(file));
    } catch (const Error&) {
        return 0;
    }
    client.cache.Compress(rows, again);
    Require(client.cache.DeCompress(again).ToPacket() == rows.ToPacket(), "a cache file reads back as it was written");
    return 0;
}

#ifdef PELLORA_LIBFUZZER
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// Bytes changed at random would rarely inflate at all: most of the time the packet inside the file is changed, and
// deflated again. A file that does not inflate, and one time in eight any file, is changed as bytes.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    using namespace pellora;
    QByteArray packet;
    try {
        packet = Inflate(fuzz::Bytes(data, size), 1 << 20);
    } catch (const Error&) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    if (seed % 8 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    const qsizetype used = packet.size();
    packet.resize(2 * used + 64);
    packet.resize(
        qsizetype(LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(packet.data()), size_t(used), size_t(packet.size()))));
    const QByteArray file = Deflate(packet);
    if (size_t(file.size()) > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, file.constData(), size_t(file.size()));
    return size_t(file.size());
}
#endif
