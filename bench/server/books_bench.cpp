// What the books cost: saving and auditing a delivery through the real server on a loopback port and the client's
// connection, against a floor of plain SQLite that writes the same rows with prepared statements; the same for ten
// times the lines; and the same delivery over a million earlier entries of the stock journal.

#include "platform/wire/connection.h"
#include "server/net/listener.h"
#include "server/service/product.h"
#include "server/service/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <map>

#include <time.h>

namespace pellora::server {
namespace {

using namespace std::chrono_literals;

const QString kToday = QDate::currentDate().toString(Qt::ISODate);

QString ProductKey(int product)
{
    return QString("{P%1}").arg(product + 1, 5, 10, QChar('0'));
}

/// A chain's server of its own, serving one tenant on a loopback port, with a client connected to it: a warehouse
/// that holds plenty of each of so many products, and a customer to deliver them to.
class ServedChain {
public:
    /// `earlierEntries` are written into the tenant's database before the server starts.
    ServedChain(int products, qint64 earlierEntries) : m_products(products)
    {
        m_folder = std::make_unique<ServerFolder>(QDir(m_directory.path()).filePath("server"));
        m_folder->Create(QString());
        m_store = Product::Get().OpenStore(*m_folder);
        CreateTenant(*m_store, kOperatorTenant, "运营中心", "zero-password");
        CreateTenant(*m_store, "Acme", "甲服饰", "acme-password");
        const auto [installation, secret] = [&] {
            std::unique_ptr<Database> operatorDatabase = m_store->Open(kOperatorTenant);
            return Installations(*operatorDatabase).Enrol({"Acme"});
        }();
        if (earlierEntries > 0)
            WriteEarlierEntries(earlierEntries);

        const Product& product = Product::Get();
        m_service = std::make_unique<TenantService>(*m_store, product.Schemas(), product.GetProcedures());
        m_listener = std::make_unique<Listener>(
            *m_service, ListenerOptions{.port = 0, .identity = m_folder->Identity(), .log = [](const QString&) {}});
        m_connection.Open({"127.0.0.1", m_listener->Port(), QSslCertificate(m_folder->Identity().certificate)},
                          {.clientNo = installation.clientNo, .secret = secret, .tenant = "Acme"}, 10s);

        Run({"Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W1}','Acme','01','总仓')",
             "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values ('{C1}','Acme','01','甲')",
             "Insert Into TprSuppliers (supplierID,aspID,supplierNo) Values ('{S1}','Acme','01')",
             "Insert Into TbsStyles (styleID,aspID,styleNo,costPrice) Values ('{ST}','Acme','T100',9)"});
        QStringList rows;
        for (int i = 0; i < products; ++i)
            rows << QString("Insert Into TbsProducts (productID,aspID,productNo,productName,styleID) Values "
                            "('%1','Acme','T100-%2','衬衫 %2','{ST}')")
                        .arg(ProductKey(i))
                        .arg(i + 1);
        Run(rows);
        // Stock received first, so that the deliveries can take it out.
        Save("TprReceival", "receivalID", "receivalNo", "receivalDate", "supplierID", "{S1}", "TprReceivalDetails",
             "{R1}", products, 1'000'000, "10");
        m_connection.Call<wire::Done>(wire::Execute{"Update TprReceival Set status='C' Where receivalID='{R1}'"}, 60s);
    }

    /// Saves a delivery of so many lines, its header and lines in one batch as a client does, and audits it.
    void Deliver(int lines)
    {
        const QString key = QString("{D%1}").arg(++m_deliveries);
        Save("TslDelivery", "deliveryID", "deliveryNo", "dateDelivered", "customerID", "{C1}", "TslDeliveryDetails",
             key, lines, 1, "20");
        m_connection.Call<wire::Done>(
            wire::Execute{QString("Update TslDelivery Set status='C' Where deliveryID='%1'").arg(key)}, 60s);
    }

private:
    void Run(const QStringList& statements) { m_connection.Call<wire::Done>(wire::Batch{statements}, 60s); }

    void Save(const QString& header, const QString& keyColumn, const QString& number, const QString& date,
              const QString& partner, const QString& partnerKey, const QString& details, const QString& key, int lines,
              int quantity, const QString& price)
    {
        QStringList batch{
            QString("Insert Into %1 (%2,aspID,%3,%4,%5,warehouseID,status) Values "
                    "('%6','Acme','%7','%8','%9','{W1}','U')")
                .arg(header, keyColumn, number, date, partner, key, key.mid(1, key.size() - 2), kToday, partnerKey)};
        for (int line = 0; line < lines; ++line)
            batch << QString("Insert Into %1 (%2,itemNo,productID,qty,unitPrice,taxRate) Values "
                             "('%3','%4','%5',%6,%7,13)")
                         .arg(details, keyColumn, key)
                         .arg(line + 1, 4, 10, QChar('0'))
                         .arg(ProductKey(line % m_products))
                         .arg(quantity)
                         .arg(price);
        Run(batch);
    }

    /// Entries of earlier stock-ins and stock-outs of the same products, a unit in and out of each in turn, so that
    /// they leave the stock as it was and the books still agree with them. Written in one statement, straight into
    /// the tenant's SQLite file.
    void WriteEarlierEntries(qint64 count)
    {
        std::unique_ptr<Database> database = m_store->Open(u"Acme");
        const qint64 written = database->Execute(
            QString("INSERT INTO TstStockJournal (stockJournalID, aspID, billTable, billID, billNo, billDate, lineID, "
                    "warehouseID, productID, qty, cost, dateBooked) "
                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?), "
                    "e(i, bill, out) AS (SELECT i, i / ?, (i / ?) % 2 FROM n) "
                    "SELECT printf('{J%09d}', i), 'Acme', CASE out WHEN 0 THEN 'TstStockIn' ELSE 'TstStockOut' END, "
                    "printf('{E%07d}', bill), printf('E%07d', bill), '2023-01-01', printf('{L%09d}', i), '{W1}', "
                    "printf('{P%05d}', i % ? + 1), 1 - 2 * out, (1 - 2 * out) * 100000, '2023-01-01 09:00:00' FROM e"),
            {count, qint64(m_products), qint64(m_products), qint64(m_products)});
        if (written != count)
            throw Error(QString("只写入了 %1 条库存流水").arg(written));
    }

    int m_products;
    int m_deliveries = 0;
    QTemporaryDir m_directory;
    std::unique_ptr<ServerFolder> m_folder;
    std::unique_ptr<TenantStore> m_store;
    std::unique_ptr<TenantService> m_service;
    std::unique_ptr<Listener> m_listener;
    wire::Connection m_connection;
};

/// One chain for each size, kept across the runs that the library makes to find how many iterations it needs, and
/// ended with the application, while Qt is still there.
std::map<std::pair<int, qint64>, std::unique_ptr<ServedChain>> chains;

ServedChain& Chain(int products, qint64 earlierEntries)
{
    if (chains.empty())
        qAddPostRoutine([] { chains.clear(); });
    std::unique_ptr<ServedChain>& chain = chains[{products, earlierEntries}];
    if (!chain)
        chain = std::make_unique<ServedChain>(products, earlierEntries);
    return *chain;
}

/// CPU time of a clock, in milliseconds.
double CpuMilliseconds(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

void Deliver(benchmark::State& state, qint64 earlierEntries)
{
    const int lines = static_cast<int>(state.range(0));
    try {
        ServedChain& chain = Chain(lines, earlierEntries);
        // What the server's threads spend on a delivery, apart from the client's: the process's CPU time less this
        // thread's.
        const double process = CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double client = CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        for (auto _ : state)
            chain.Deliver(lines);
        const double server =
            CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - process - (CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - client);
        state.counters["server_cpu_ms"] = server / static_cast<double>(state.iterations());
    } catch (const Error& error) {
        state.SkipWithError(error.Message().toStdString().c_str());
    }
}

/// A delivery saved and audited through the real server.
void SaveAndAuditDelivery(benchmark::State& state)
{
    Deliver(state, 0);
}
BENCHMARK(SaveAndAuditDelivery)->Arg(200)->Arg(2'000)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same over a million earlier entries of the stock journal.
void SaveAndAuditDeliveryAfterAMillionEntries(benchmark::State& state)
{
    Deliver(state, 1'000'000);
}
BENCHMARK(SaveAndAuditDeliveryAfterAMillionEntries)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The floor: plain SQLite, synchronised in full, with prepared statements, writing the rows that the server writes
/// into a tenant's own tables, with their columns and indexes as the store makes them. The header and its lines in one
/// transaction; then the status, an entry of the journal and a stock row for each line in another. What the server
/// adds to it is its own work: the client's statements, the rules, the books.
class PlainSqlite {
public:
    explicit PlainSqlite(int lines) : m_lines(lines)
    {
        ServerFolder folder(QDir(m_directory.path()).filePath("server"));
        folder.Create(QString());
        {
            const std::unique_ptr<TenantStore> store = Product::Get().OpenStore(folder);
            CreateTenant(*store, kOperatorTenant, "运营中心", "zero-password");
            CreateTenant(*store, "Floor", "底线", "floor-password");
        }
        const QString file = QDir(folder.Path()).filePath("tenants/Floor.db");
        if (!QFileInfo::exists(file))
            throw Error("租户的数据库文件不在：" + file);
        m_database = QSqlDatabase::addDatabase("QSQLITE", "floor");
        m_database.setDatabaseName(file);
        if (!m_database.open())
            throw Error(m_database.lastError().text());
        // As the store opens a tenant's file.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        for (int line = 0; line < lines; ++line)
            Exec(QString("INSERT INTO TstInventory (inventoryID, aspID, warehouseID, productID, unitID, qty, minQty, "
                         "maxQty, stockPrice, amountStocked) VALUES ('%1', 'Floor', '{W1}', '%2', '{U1}', 1000000, 0, "
                         "0, 100000, 100000000000)")
                     .arg(NewKey(), ProductKey(line)));
        Prepare(m_header, "INSERT INTO TslDelivery (deliveryID, aspID, deliveryNo, dateDelivered, customerID, orgID, "
                          "warehouseID, amountThisTime, gatheringLimit, remark, amountBilled, amountGathered, "
                          "amountRejected, amountReceivable, status, operator, creator, dateCreated) VALUES (?, "
                          "'Floor', ?, ?, '{C1}', '{O1}', '{W1}', 0, 30, '', 0, 0, 0, 0, 'U', '{E1}', '{E1}', ?)");
        Prepare(m_line, "INSERT INTO TslDeliveryDetails (slDeliveryDetailID, aspID, deliveryID, itemNo, productID, "
                        "unitID, qty, unitPrice, taxRate, discount, amount, Damount, Tamount, qtyRejected, cost, "
                        "remark) VALUES (?, 'Floor', ?, ?, ?, '{U1}', 1, 200000, 130000, 1000000, 0, 0, 0, 0, 0, '')");
        Prepare(m_status, "UPDATE TslDelivery SET status = 'C', checker = '{E1}' WHERE deliveryID = ?");
        Prepare(m_entry, "INSERT INTO TstStockJournal (stockJournalID, aspID, billTable, billID, billNo, billDate, "
                         "orgID, lineID, warehouseID, productID, qty, cost, dateBooked) VALUES (?, 'Floor', "
                         "'TslDelivery', ?, ?, ?, '{O1}', ?, '{W1}', ?, -1, -100000, ?)");
        Prepare(m_stock, "UPDATE TstInventory SET qty = qty - 1, amountStocked = amountStocked - 100000 WHERE "
                         "warehouseID = '{W1}' AND productID = ?");
    }
    ~PlainSqlite()
    {
        // The connection goes once nothing uses it.
        for (QSqlQuery* query : {&m_header, &m_line, &m_status, &m_entry, &m_stock})
            *query = QSqlQuery();
        m_database = QSqlDatabase();
        QSqlDatabase::removeDatabase("floor");
    }

    void Deliver()
    {
        const QString bill = NewKey();
        const QString number = QString("SD-001-%1-%2").arg(kToday).arg(++m_bills, 4, 10, QChar('0'));
        const QString now = kToday + " 09:00:00";
        std::vector<QString> lineKeys;
        Transaction([&] {
            Run(m_header, {bill, number, kToday, now});
            for (int line = 0; line < m_lines; ++line) {
                lineKeys.push_back(NewKey());
                Run(m_line, {lineKeys.back(), bill, QString("%1").arg(line + 1, 4, 10, QChar('0')), ProductKey(line)});
            }
        });
        Transaction([&] {
            Run(m_status, {bill});
            for (int line = 0; line < m_lines; ++line) {
                Run(m_entry, {NewKey(), bill, number, kToday, lineKeys[line], ProductKey(line), now});
                Run(m_stock, {ProductKey(line)});
            }
        });
    }

private:
    /// A key of the form the server gives its rows.
    static QString NewKey() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

    void Exec(const QString& sql)
    {
        QSqlQuery query(m_database);
        if (!query.exec(sql))
            throw Error(query.lastError().text());
    }
    void Prepare(QSqlQuery& query, const QString& sql)
    {
        query = QSqlQuery(m_database);
        if (!query.prepare(sql))
            throw Error(query.lastError().text());
    }
    static void Run(QSqlQuery& query, const QVariantList& values)
    {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values[i]);
        if (!query.exec())
            throw Error(query.lastError().text());
    }
    template <typename Writes>
    void Transaction(const Writes& writes)
    {
        if (!m_database.transaction())
            throw Error(m_database.lastError().text());
        writes();
        if (!m_database.commit())
            throw Error(m_database.lastError().text());
    }

    int m_lines;
    int m_bills = 0;
    QTemporaryDir m_directory;
    QSqlDatabase m_database;
    QSqlQuery m_header, m_line, m_status, m_entry, m_stock;
};

void PlainSqliteFloor(benchmark::State& state)
{
    try {
        PlainSqlite floor(static_cast<int>(state.range(0)));
        for (auto _ : state)
            floor.Deliver();
    } catch (const Error& error) {
        state.SkipWithError(error.Message().toStdString().c_str());
    }
}
BENCHMARK(PlainSqliteFloor)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace pellora::server
