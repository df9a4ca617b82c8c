// What the till costs a cashier with a queue waiting: from a scanned bar code to a line of the sale, over the cached
// range of a large chain against a small one; and a paid sale of three lines kept in the day's file and stored by the
// real server, against a floor of plain SQLite that writes a header and three lines in one durable transaction.

#include "modules/retail/sale/till_files.h"
#include "modules/retail/sale/till_sale.h"

#include "platform/error.h"
#include "platform/values/guid.h"
#include "runtime/cache/cache.h"

#include <QDebug>
#include <QDir>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>

#include <unistd.h>

namespace pellora::retail {
namespace {

// A chain's range: styles in five colours and eight sizes, a tree of organisations, and price rows for some styles at
// some of them.
constexpr int kColoursPerStyle = 5;
constexpr int kSizesPerStyle = 8;
constexpr int kProductsPerStyle = kColoursPerStyle * kSizesPerStyle;
/// A price row for every tenth product: 20,000 for 200,000 products.
constexpr int kProductsPerPriceRow = 10;
constexpr int kRegions = 4;
constexpr int kShopsPerRegion = 10;

const Timestamp kNow(QDate(2024, 5, 7), QTime(15, 20));

QString Key(char kind, int number)
{
    return QString("{%1%2-0000-0000-0000-000000000000}").arg(QChar(kind)).arg(number, 7, 10, QChar('0'));
}

QString BarCode(int product)
{
    return QString("2024RM%1%2")
        .arg(product / kProductsPerStyle, 6, 10, QChar('0'))
        .arg(product % kProductsPerStyle, 2, 10, QChar('0'));
}

QString Region(int region)
{
    return Key('R', region);
}

QString Shop(int region, int shop)
{
    return Key('S', region * kShopsPerRegion + shop);
}

/// The cached tables that the till reads to turn a bar code into a line, in a client folder that has never reached
/// the server: the till sells offline from what its last start left.
class CachedRange {
public:
    explicit CachedRange(int products)
    {
        m_cache.SetAppPath(m_folder.path() + '/');
        m_cache.SetNotifier([](const QString& notice) { qWarning() << notice; });
        QDir(m_folder.path()).mkpath("Cache");
        const int styles = (products + kProductsPerStyle - 1) / kProductsPerStyle;

        Table organisations(
            {{"orgID", FieldType::Text, 38}, {"orgNo"}, {"orgName"}, {"parentOrgID", FieldType::Text, 38}});
        organisations.AppendRow({Key('T', 0), "0001", "总部", Value()});
        for (int region = 0; region < kRegions; ++region) {
            organisations.AppendRow({Region(region), QString("R%1").arg(region), "大区", Key('T', 0)});
            for (int shop = 0; shop < kShopsPerRegion; ++shop)
                organisations.AppendRow(
                    {Shop(region, shop), QString("S%1%2").arg(region).arg(shop), "店铺", Region(region)});
        }
        Save("TbsOrganizations", organisations);

        Table styleRows({{"styleID", FieldType::Text, 38},
                         {"styleNo"},
                         {"styleName"},
                         {"brandPrice", FieldType::Money},
                         {"retailPrice", FieldType::Money}});
        for (int style = 0; style < styles; ++style)
            styleRows.AppendRow({Key('Y', style), QString("ST%1").arg(style, 6, 10, QChar('0')), "纯棉圆领T恤",
                                 Money(99 + style % 400), Money(99 + style % 400)});
        Save("TbsStyles", styleRows);

        Table productRows({{"productID", FieldType::Text, 38},
                           {"productNo"},
                           {"productName"},
                           {"barcode"},
                           {"styleID", FieldType::Text, 38},
                           {"colorID", FieldType::Text, 38},
                           {"sizeID", FieldType::Text, 38}});
        for (int product = 0; product < products; ++product)
            productRows.AppendRow({Key('P', product), BarCode(product), "纯棉圆领T恤白色M", BarCode(product),
                                   Key('Y', product / kProductsPerStyle), Key('C', product % kColoursPerStyle),
                                   Key('Z', product / kColoursPerStyle % kSizesPerStyle)});
        Save("TbsProducts", productRows);

        // Rows of the head office's lists, of a region's promotions and of shops' own, in turn, some of them over: the
        // price rule climbs from the shop through its region to the top for many styles.
        Table prices({{"priceID", FieldType::Text, 38},
                      {"orgID", FieldType::Text, 38},
                      {"styleID", FieldType::Text, 38},
                      {"dateBegin", FieldType::Date},
                      {"dateEnd", FieldType::Date},
                      {"brandPrice", FieldType::Money},
                      {"wholesalePrice", FieldType::Money},
                      {"retailPrice", FieldType::Money},
                      {"vipPrice", FieldType::Money},
                      {"wholesaleDiscount", FieldType::Money},
                      {"retailDiscount", FieldType::Money},
                      {"vipDiscount", FieldType::Money}});
        const int rows = std::max(1, products / kProductsPerPriceRow);
        for (int row = 0; row < rows; ++row) {
            const int style = row % styles;
            const int region = row / styles % kRegions;
            const QString org = row % 3 == 0   ? Key('T', 0)
                                : row % 3 == 1 ? Region(region)
                                               : Shop(region, row / styles % kShopsPerRegion);
            const bool over = row % 4 == 3;
            const Money tag(99 + style % 400);
            prices.AppendRow({Key('L', row), org, Key('Y', style), QDate(2024, over ? 3 : 5, 1),
                              QDate(2024, over ? 4 : 6, 30), tag, tag.Scaled(6, 10), tag, tag, Money(100), Money(88),
                              Money(85)});
        }
        Save("TslSalePrice", prices);

        QRandomGenerator random(7);
        m_scanned.resize(4096);
        for (QString& code : m_scanned)
            code = BarCode(int(random.bounded(products)));
    }

    /// One scan at the shop's till: the cached product found by its bar code, priced by the rule and added to the
    /// sale. A sale holds a handful of lines: it is paid, and the next begins.
    bool Scan()
    {
        const DataSet* products = m_cache.DataSets("TbsProducts");
        const std::optional<Row> product = products->Find("barCode", m_scanned[m_next]);
        m_next = (m_next + 1) % m_scanned.size();
        if (!product)
            return false;
        const TillLine line = ProductLine(m_cache, *product, 1, Shop(1, 3), true, kNow);
        if (!line.brandPrice)
            return false;
        if (m_sale.LineCount() == 8)
            m_sale.Clear();
        m_sale.Add(line);
        return true;
    }

private:
    void Save(const QString& table, const Table& rows)
    {
        m_cache.Compress(DataSet(rows), m_folder.filePath("Cache/" + table + ".dat"));
    }

    QTemporaryDir m_folder;
    TfrmCache m_cache;
    std::vector<QString> m_scanned;
    size_t m_next = 0;
    TillSale m_sale;
};

/// From a scanned bar code to a line of the sale, over a range of so many products.
void ScanToLine(benchmark::State& state)
{
    CachedRange range(static_cast<int>(state.range(0)));
    // The tables are read from their files, and the indexes built, by the first scan after a start.
    if (!range.Scan())
        state.SkipWithError("a scanned bar code gave no priced line");
    for (auto _ : state) {
        if (!range.Scan()) {
            state.SkipWithError("a scanned bar code gave no priced line");
            break;
        }
    }
}
// Random reads in a large range wait on memory, whose speed swings with the machine's other work: the median counts.
BENCHMARK(ScanToLine)->Arg(1'000)->Arg(200'000)->Repetitions(5);
/// The real server program over the sample chain, serving a loopback port, and a till of its shop 广州天河店 logged in
/// online.
class ServedTill {
public:
    ServedTill()
    {
        const QString data = m_folder.filePath("data");
        const QString till = m_folder.filePath("till") + '/';
        QDir().mkpath(till);
        Run({"init", "--data", data, "--sample"});
        m_port = FreePort();
        Run({"enrol", "--data", data, "--tenant", "Zero", "--host", "127.0.0.1", "--port", QString::number(m_port),
             "--out", till + "Installation.ini"});
        m_server.setProcessEnvironment(Environment());
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(PELLORA_SERVER, {"serve", "--data", data, "--port", QString::number(m_port)});
        if (!m_server.waitForStarted())
            throw Error("服务器没有启动");
        WaitUntilServing();

        // The till tells each step of its files and upload: not here, a sale at a time.
        QLoggingCategory::setFilterRules("pellora.retail.*.debug=false");
        m_cache.SetAppPath(till);
        m_cache.SetNotifier([](const QString& notice) { qWarning() << notice; });
        if (!m_cache.Connect(true) || !m_cache.UpdateCache({}, {}, false))
            throw Error("收银台连不上服务器：" + m_cache.LastError());
        m_cache.SetUserName("zhaomin");
        const DataSet* products = m_cache.DataSets("TbsProducts");
        if (m_cache.OrgID().isEmpty() || !products || products->RecordCount() < 3)
            throw Error("示例连锁的收银员或货品不全");
        for (const Row row : *products)
            if (m_products.size() < 3)
                m_products.push_back(row.Text("productID").trimmed());
    }
    ~ServedTill()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(10'000))
            m_server.kill();
        m_server.waitForFinished();
    }

    /// The CPU time that the server program has spent, in milliseconds; none where the system does not tell it.
    std::optional<double> ServerCpuMilliseconds() const
    {
        QFile stat(QString("/proc/%1/stat").arg(m_server.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return std::nullopt;
        // The fields after the program's name, which is in brackets: user and system time are the 12th and 13th.
        const QList<QByteArray> fields = stat.readAll().split(')').last().trimmed().split(' ');
        if (fields.size() < 13)
            return std::nullopt;
        return (fields[11].toDouble() + fields[12].toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    }

    /// A paid sale of three lines, as checkout hands it over.
    UploadSummary Checkout()
    {
        RetailSale sale{.slNo = QString("RS-%1-%2-%3")
                                    .arg(m_cache.ClientNo(), QDate::currentDate().toString("yyyyMMdd"))
                                    .arg(++m_sales, 4, 10, QChar('0')),
                        .dateSelled = Timestamp::Now().Text(),
                        .orgID = m_cache.OrgID(),
                        .warehouseID = m_cache.WareHouseID(),
                        .operatorID = m_cache.EmpID()};
        for (const QString& product : m_products) {
            sale.lines.push_back(
                {.productID = product, .brandPrice = 199, .actPrice = 199, .unitPrice = 179.1_money, .qty = 1});
            sale.qtyTotal += 1;
        }
        sale.actTotal = sale.amountCash = Money(600);
        return SaveSale(m_cache, sale);
    }

private:
    static QProcessEnvironment Environment()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PELLORA_PASSWORD", "Till-bench-1");
        return environment;
    }
    static void Run(const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(Environment());
        process.start(PELLORA_SERVER, arguments);
        if (!process.waitForFinished(120'000) || process.exitCode() != 0)
            throw Error(arguments.front() + "：" + QString::fromUtf8(process.readAllStandardError()));
    }
    static quint16 FreePort()
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost))
            throw Error("没有空闲的端口");
        return probe.serverPort();
    }
    void WaitUntilServing() const
    {
        for (int attempt = 0; attempt < 200; ++attempt) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, m_port);
            if (probe.waitForConnected(100))
                return;
            QThread::msleep(50);
        }
        throw Error("服务器没有开始服务");
    }

    QTemporaryDir m_folder;
    QProcess m_server;
    quint16 m_port = 0;
    TfrmCache m_cache;
    std::vector<QString> m_products;
    int m_sales = 0;
};

/// A three-line sale through checkout's road: the day's file written durably, the upload, the server's commit.
void CheckoutThreeLines(benchmark::State& state)
{
    try {
        ServedTill till;
        const std::optional<double> before = till.ServerCpuMilliseconds();
        for (auto _ : state) {
            const UploadSummary summary = till.Checkout();
            if (summary.stored != 1 || summary.waiting != 0 || summary.setAside != 0) {
                state.SkipWithError("a sale did not arrive");
                break;
            }
        }
        // What the server spends on a sale, besides the wait for its disk.
        if (const std::optional<double> after = till.ServerCpuMilliseconds(); before && after)
            state.counters["server_cpu_ms"] = (*after - *before) / double(state.iterations());
    } catch (const Error& error) {
        state.SkipWithError(error.Message().toStdString().c_str());
    }
}
BENCHMARK(CheckoutThreeLines)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The floor: plain SQLite in its own file, synchronised in full as the server keeps its files, writing a sale's
/// header and three lines in one transaction with prepared statements.
void PlainSqliteSale(benchmark::State& state)
{
    QTemporaryDir folder;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "floor");
        database.setDatabaseName(folder.filePath("floor.db"));
        const auto run = [&](QSqlQuery& query) {
            if (!query.exec())
                throw Error(query.lastError().text());
        };
        try {
            if (!database.open())
                throw Error(database.lastError().text());
            for (const char* statement :
                 {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                  "CREATE TABLE sale (slID TEXT PRIMARY KEY, slNo TEXT, dateSelled TEXT, orgID TEXT, warehouseID TEXT, "
                  "operator TEXT, qtyTotal INTEGER, actTotal INTEGER, amountCash INTEGER, remark TEXT)",
                  "CREATE TABLE line (lineID INTEGER PRIMARY KEY, slID TEXT, itemNo TEXT, productID TEXT, qty INTEGER, "
                  "brandPrice INTEGER, unitPrice INTEGER, amount INTEGER)"}) {
                QSqlQuery query(database);
                if (!query.exec(statement))
                    throw Error(query.lastError().text());
            }
            QSqlQuery header(database);
            QSqlQuery line(database);
            header.prepare("INSERT INTO sale VALUES (?, ?, ?, '{O1}', '{W1}', '{E1}', 3, 6000000, 6000000, '')");
            line.prepare("INSERT INTO line (slID, itemNo, productID, qty, brandPrice, unitPrice, amount) VALUES (?, ?, "
                         "?, 1, 1990000, 1791000, 1791000)");
            int sales = 0;
            for (auto _ : state) {
                const QString key = NewGuid();
                if (!database.transaction())
                    throw Error(database.lastError().text());
                header.bindValue(0, key);
                header.bindValue(1, QString("RS-001-20240507-%1").arg(++sales, 4, 10, QChar('0')));
                header.bindValue(2, Timestamp::Now().Text());
                run(header);
                for (int item = 1; item <= 3; ++item) {
                    line.bindValue(0, key);
                    line.bindValue(1, QString("%1").arg(item, 4, 10, QChar('0')));
                    line.bindValue(2, Key('P', item));
                    run(line);
                }
                if (!database.commit())
                    throw Error(database.lastError().text());
            }
        } catch (const Error& error) {
            state.SkipWithError(error.Message().toStdString().c_str());
        }
    }
    QSqlDatabase::removeDatabase("floor");
}
BENCHMARK(PlainSqliteSale)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pellora::retail
