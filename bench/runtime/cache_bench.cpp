// What the client's table cache costs with a chain's whole range of products: loading an unchanged cache file against
// inflating it with zlib alone, merging the rows that a refresh brings against one load and rewrite of the file, a
// look-up by bar code in a large range against a small one, and the memory that the loaded range holds.

#include "platform/files/file_io.h"
#include "platform/values/guid.h"
#include "runtime/cache/cache.h"

#include <QDebug>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <zlib.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace pellora {
namespace {

const QString kProducts = "TbsProducts";
/// The versions that the cache file was saved at; an unchanged table has the same on the server.
constexpr qint64 kSavedVersion = 500'000;
constexpr int kColoursPerStyle = 5;

/// The columns of the sample chain's products, as the server sends them.
QList<Field> ProductFields()
{
    return {
        {"productID", FieldType::Text, 38},    {"aspID", FieldType::Text, 50},    {"productNo", FieldType::Text, 100},
        {"productName", FieldType::Text, 200}, {"barcode", FieldType::Text, 100}, {"styleID", FieldType::Text, 38},
        {"colorID", FieldType::Text, 38},      {"sizeID", FieldType::Text, 38},   {"unitID", FieldType::Text, 38},
        {"unitName", FieldType::Text, 20},     {"creator", FieldType::Text, 50},  {"dateCreated", FieldType::DateTime},
        {"status", FieldType::Text, 1},        {"Version", FieldType::Integer}};
}

const QStringList kColours = {"白色", "黑色", "浅蓝", "藏青", "米白", "粉色", "灰色", "酒红", "卡其", "墨绿", "杏色"};
const QStringList kSizes = {"XS", "S", "M", "L", "XL", "XXL", "3XL", "4XL"};
const QStringList kStyleNames = {"男士牛津纺长袖衬衫", "男士免烫商务衬衫",   "女士真丝印花衬衫", "纯棉圆领T恤",
                                 "修身弹力牛仔裤",     "羊毛混纺双排扣大衣", "轻薄羽绒马甲",     "女士高腰阔腿裤",
                                 "休闲系带运动鞋",     "真皮商务正装皮鞋"};

/// The number and bar code of a product: the year, "R", the gender's letter, the style's number, colour and size.
QString ProductNumber(int product)
{
    const int style = product / int(kColoursPerStyle * kSizes.size());
    const QString styleNo = QString("%1%2").arg(QChar('A' + style % 26)).arg(style, 5, 10, QChar('0'));
    return "2024R" + QString(style % 3 == 0 ? "M" : "F") + styleNo +
           kColours[(style + product % kColoursPerStyle) % kColours.size()] +
           kSizes[product / kColoursPerStyle % kSizes.size()];
}

/// Products as the product window makes them, each style in five colours and eight sizes.
Table MakeProducts(int count)
{
    Table products(ProductFields());
    std::map<QString, QString> keys;
    const auto key = [&](const QString& of) {
        QString& found = keys[of];
        if (found.isEmpty())
            found = NewGuid();
        return found;
    };
    const Timestamp entered(QDate(2024, 3, 12), QTime(10, 30));
    for (int product = 0; product < count; ++product) {
        const int style = product / int(kColoursPerStyle * kSizes.size());
        const QString& colour = kColours[(style + product % kColoursPerStyle) % kColours.size()];
        const QString& size = kSizes[product / kColoursPerStyle % kSizes.size()];
        const QString number = ProductNumber(product);
        products.AppendRow({NewGuid(), "Zero", number, kStyleNames[style % kStyleNames.size()] + colour + size, number,
                            key(QString::number(style)), key(colour), key(size), key("件"), "件", "chenjing", entered,
                            "N", qint64(product + 1)});
    }
    return products;
}

/// A client folder whose "Cache" holds the file of so many products that a full load left, and the client's cache.
class ClientFolder {
public:
    explicit ClientFolder(int products)
    {
        m_cache.SetAppPath(m_folder.path());
        m_cache.SetNotifier([](const QString& notice) { qWarning() << notice; });
        static std::map<int, QByteArray> written;
        QByteArray& file = written[products];
        if (file.isEmpty()) {
            m_cache.Compress(DataSet(MakeProducts(products)), File());
            file = ReadFile(File());
        } else {
            WriteFileDurably(File(), file);
        }
    }

    QString File() const { return m_folder.filePath("Cache/TbsProducts.dat"); }
    TfrmCache& Cache() { return m_cache; }

    /// The table as the start-up refresh loads it when the server's versions are those saved.
    DataSet& LoadUnchanged()
    {
        m_cache.UpdateTable(kProducts, kSavedVersion, kSavedVersion, kSavedVersion, kSavedVersion);
        return *m_cache.DataSets(kProducts);
    }

private:
    QTemporaryDir m_folder;
    TfrmCache m_cache;
};

/// The cache file inflated by zlib alone, into a buffer of the length that the file states.
void InflateFile(benchmark::State& state)
{
    const ClientFolder folder(static_cast<int>(state.range(0)));
    const QByteArray file = ReadFile(folder.File());
    const uLong length = qFromLittleEndian<quint32>(file.constData());
    QByteArray packet(qsizetype(length), Qt::Uninitialized);
    for (auto _ : state) {
        uLongf inflated = length;
        if (uncompress(reinterpret_cast<Bytef*>(packet.data()), &inflated,
                       reinterpret_cast<const Bytef*>(file.constData()) + 4, uLong(file.size() - 4)) != Z_OK ||
            inflated != length)
            state.SkipWithError("the cache file does not inflate");
        benchmark::DoNotOptimize(packet.data());
    }
    state.counters["file_MB"] = double(file.size()) / (1 << 20);
    state.counters["packet_MB"] = double(length) / (1 << 20);
}
BENCHMARK(InflateFile)->Arg(200'000)->Unit(benchmark::kMillisecond);

/// The start-up refresh of a table whose versions have not moved: the file is read, inflated and opened.
void LoadUnchanged(benchmark::State& state)
{
    const int products = static_cast<int>(state.range(0));
    ClientFolder folder(products);
    for (auto _ : state) {
        if (folder.LoadUnchanged().RecordCount() != products)
            state.SkipWithError("the cache file lost rows");
    }
}
BENCHMARK(LoadUnchanged)->Arg(200'000)->Unit(benchmark::kMillisecond);

/// What a table costs that changed without a merge: the file loaded, and written again.
void LoadAndRewrite(benchmark::State& state)
{
    ClientFolder folder(static_cast<int>(state.range(0)));
    for (auto _ : state)
        folder.Cache().Compress(folder.LoadUnchanged(), folder.File());
}
BENCHMARK(LoadAndRewrite)->Arg(200'000)->Unit(benchmark::kMillisecond);

/// An incremental refresh that brings 100 rows: 90 changed products and 10 new ones, merged by key into the file.
void MergeChangedRows(benchmark::State& state)
{
    const int products = static_cast<int>(state.range(0));
    ClientFolder folder(products);
    const Table old = folder.Cache().DeCompress(folder.File());
    Table arrived(old.Fields());
    for (int changed = 0; changed < 90; ++changed) {
        std::vector<Value> values = old.RowValues(changed * (products / 90));
        values[3] = values[3].Text() + "（新款）";
        values[13] = kSavedVersion + 1 + changed;
        arrived.AppendRow(values);
    }
    for (int added = 0; added < 10; ++added) {
        std::vector<Value> values = old.RowValues(added);
        values[0] = NewGuid();
        values[2] = values[4] = ProductNumber(products + added);
        values[13] = kSavedVersion + 91 + added;
        arrived.AppendRow(values);
    }

    for (auto _ : state)
        folder.Cache().MergeTable(kProducts, folder.Cache().DeCompress(folder.File()), arrived, {});
    if (folder.Cache().DataSets(kProducts)->RecordCount() != products + 10)
        state.SkipWithError("the merge lost or doubled rows");
}
BENCHMARK(MergeChangedRows)->Arg(200'000)->Unit(benchmark::kMillisecond);

/// The till's look-up of a scanned bar code in the cached products, one random product after another.
void LocateBarcode(benchmark::State& state)
{
    const int products = static_cast<int>(state.range(0));
    ClientFolder folder(products);
    DataSet& rows = folder.LoadUnchanged();
    QRandomGenerator random(7);
    std::vector<QString> scanned(4096);
    for (QString& code : scanned)
        code = ProductNumber(int(random.bounded(products)));
    // The index is built by the first look-up after a load, once.
    rows.Locate("barcode", scanned.front());
    size_t next = 0;
    for (auto _ : state) {
        if (!rows.Locate("barcode", scanned[next]))
            state.SkipWithError("a bar code was not found");
        next = (next + 1) % scanned.size();
    }
}
// Random reads in a large table wait on memory, whose speed swings with the machine's other work: the median counts.
BENCHMARK(LocateBarcode)->Arg(1'000)->Arg(200'000)->Repetitions(5);

/// The resident set in megabytes; none where the system does not tell it.
std::optional<double> ResidentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6)) / 1024;
    }
    return std::nullopt;
}

/// What the client holds for the loaded products, with the bar-code index built: the growth of its resident set.
void ResidentAfterLoad(benchmark::State& state)
{
    ClientFolder folder(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // What earlier benchmarks freed is given back first, so that it cannot hide what the load takes.
        malloc_trim(0);
        const std::optional<double> before = ResidentMegabytes();
        DataSet& rows = folder.LoadUnchanged();
        rows.Locate("barcode", ProductNumber(0));
        const std::optional<double> after = ResidentMegabytes();
        if (!before || !after) {
            state.SkipWithError("the resident set cannot be read");
            break;
        }
        state.counters["MB"] = *after - *before;
        state.counters["VmRSS_MB"] = *after;
    }
}
BENCHMARK(ResidentAfterLoad)->Arg(200'000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace pellora
