// What the reports cost on a chain's books of three years, a million audited sale lines: one month's customer summary
// against the same month on books that hold only that month; the product summary of the whole range against a
// GROUP BY written by hand over the same rows; and a till's three-line uploads while a long report runs on another
// connection, against the same uploads alone.
//
// The reports are called as a client calls them: through the real service on a loopback port, over the client's
// connection, logged in. That is what a user waits for, and a till's upload waits behind nothing but what the server's
// threads and the database make it wait for. The hand-written GROUP BY runs on a connection of its own to the same
// database file, which is the least that any server could spend on those sums.
//
// The books are written once, straight into the tenants' files in large transactions, and kept beside the program:
// a later run finds them, and its server serves a copy of them. What the reports read is what audits would have left:
// audited headers with their totals, lines priced as the books price them, a stock journal entry for each audited line,
// and the stock that the journal sums to.

#include "bench/reports/served_books.h"
#include "modules/retail/sale/pending_sales.h"
#include "platform/text/sql_text.h"
#include "platform/values/guid.h"
#include "platform/wire/connection.h"
#include "server/net/listener.h"
#include "server/service/product.h"
#include "server/service/registry.h"
#include "server/store/tables/tables.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

namespace pellora::server {
namespace {

using namespace std::chrono_literals;

// The chain: a head office, four regions of five shops each, a warehouse for each shop; customers; styles in five
// colours and eight sizes.
constexpr int kRegions = 4;
constexpr int kShopsPerRegion = 5;
constexpr int kShops = kRegions * kShopsPerRegion;
constexpr int kCustomers = 600;
constexpr int kStyles = 100;
constexpr int kColours = 5;
constexpr int kSizes = 8;
constexpr int kProducts = kStyles * kColours * kSizes;
constexpr int kClasses = 10;
constexpr int kBrands = 5;

// The bills: deliveries of twenty lines over three years, every fortieth still open, and a return of one of each line
// for every nineteenth delivery that was audited, on the same day. About a million lines in all.
constexpr int kLinesPerBill = 20;
constexpr int kDeliveries = 47'600;
constexpr int kDeliveriesPerReturn = 19;
constexpr int kOpenEvery = 40;
const QDate kFirstDay(2024, 1, 1);
const QDate kLastDay(2026, 12, 31);
/// The month that both tenants hold.
const QDate kMonthBegins(2025, 6, 1);
const QDate kMonthEnds(2025, 6, 30);

const QString kAllBooks = QStringLiteral("Books");
const QString kOneMonth = QStringLiteral("Month");

/// Written beside the books once they are whole; books of another shape are written again.
const QByteArray kShape = "report books 2: 20 shops, 600 customers, 4000 products, 47600 deliveries of 20 lines, "
                          "2024-01-01 to 2026-12-31";

/// A key of the form that the server gives its rows, made of a letter and a number, so that the statements that
/// write the bills can make it too.
QString Key(char kind, int number)
{
    return QString("{%1%2-0000-0000-0000-000000000000}").arg(QChar(kind)).arg(number, 7, 10, QChar('0'));
}

/// The same key in SQLite's printf, of the number in the expression.
QString KeySql(char kind, const QString& number)
{
    return QString("printf('{%1%07d-0000-0000-0000-000000000000}', %2)").arg(QChar(kind)).arg(number);
}

QString Shop(int shop)
{
    return Key('S', shop);
}

QString Warehouse(int shop)
{
    return Key('W', shop);
}

QString Cashier(int shop)
{
    return Key('E', shop);
}

QString ProductKey(int product)
{
    return Key('P', product);
}

/// A tenant's books as a client's statements would have left them, over the period: master rows through the writer,
/// then the bills dated in the period, which are those of the whole range on the same days.
class BooksWriter {
public:
    BooksWriter(TenantStore& store, const QString& tenant)
        : m_database(store.Open(tenant)), m_writer(*m_database, store.GetSchema(), tenant, Writer::Author::Server),
          m_tenant(tenant)
    {
    }

    void Write(QDate from, QDate to)
    {
        Transaction transaction(*m_database);
        const Writer::Transaction writing(m_writer);
        WriteMasterRows();
        WriteBills(from, to);
        // No ANALYZE: the server runs none, so the plans are those that a chain's own books get.
        transaction.Commit();
    }

private:
    /// The key of a row of a table of codes that every new tenant has.
    QString CodeKey(const QString& table, const QString& key, const QString& number, const QString& value)
    {
        const Table found = m_database->Query(QString("SELECT %1 FROM %2 WHERE %3 = ?").arg(key, table, number),
                                              {value}, {{.name = key}});
        if (found.RowCount() != 1)
            throw Error(QString("%1 中没有编号 %2").arg(table, value));
        return found.At(0, 0).Text();
    }

    void Insert(const QString& table, const std::vector<ColumnValues>& rows)
    {
        m_writer.InsertEach(m_writer.TableNamed(table), rows);
    }

    void WriteMasterRows()
    {
        const QString top = CodeKey("TbsOrganizations", "orgID", "orgNo", "0001");
        const QString regionType = CodeKey("TbsOrganizationTypes", "orgTypeID", "orgTypeNo", "0002");
        const QString shopType = CodeKey("TbsOrganizationTypes", "orgTypeID", "orgTypeNo", "0003");

        std::vector<ColumnValues> warehouses, regions, shops, employees;
        for (int region = 0; region < kRegions; ++region)
            regions.push_back({{"orgID", Key('R', region)},
                               {"orgNo", QString("01%1").arg(region + 1, 2, 10, QChar('0'))},
                               {"orgName", QString("第%1大区").arg(region + 1)},
                               {"parentOrgID", top},
                               {"orgTypeID", regionType}});
        for (int shop = 0; shop < kShops; ++shop) {
            const QString number = QString("%1").arg(shop + 1, 2, 10, QChar('0'));
            warehouses.push_back({{"warehouseID", Warehouse(shop)},
                                  {"warehouseNo", "W" + number},
                                  {"warehouseName", number + "号店仓"}});
            shops.push_back(
                {{"orgID", Shop(shop)},
                 {"orgNo", QString("01%1%2").arg(shop / kShopsPerRegion + 1, 2, 10, QChar('0')).arg(number)},
                 {"orgName", number + "号店"},
                 {"parentOrgID", Key('R', shop / kShopsPerRegion)},
                 {"orgTypeID", shopType},
                 {"warehouseID", Warehouse(shop)}});
            employees.push_back({{"empID", Cashier(shop)},
                                 {"empNo", "E" + number},
                                 {"empName", number + "号店收银员"},
                                 {"orgID", Shop(shop)}});
        }
        Insert("TstWarehouses", warehouses);
        Insert("TbsOrganizations", regions);
        Insert("TbsOrganizations", shops);
        Insert("TbsEmployees", employees);

        std::vector<ColumnValues> customers;
        customers.reserve(kCustomers);
        for (int customer = 0; customer < kCustomers; ++customer)
            customers.push_back({{"customerID", Key('C', customer)},
                                 {"customerNo", QString("K%1").arg(customer + 1, 4, 10, QChar('0'))},
                                 {"customerNameBrief", QString("客户%1").arg(customer + 1)}});
        Insert("TslCustomers", customers);

        const auto codes = [&](const QString& table, const QString& prefix, char kind, int count, const QString& name) {
            std::vector<ColumnValues> rows;
            rows.reserve(count);
            for (int code = 0; code < count; ++code)
                rows.push_back({{prefix + "ID", Key(kind, code)},
                                {prefix + "No", QString("%1").arg(code + 1, 2, 10, QChar('0'))},
                                {prefix + "Name", name + QString::number(code + 1)}});
            Insert(table, rows);
        };
        codes("TbsClasses", "class", 'A', kClasses, "类别");
        codes("TbsBrands", "brand", 'N', kBrands, "品牌");
        codes("TbsColors", "color", 'H', kColours, "颜色");
        codes("TbsSizes", "Size", 'Z', kSizes, "尺码");
        codes("TbsUnits", "Unit", 'U', 1, "件");

        std::vector<ColumnValues> styles, products;
        for (int style = 0; style < kStyles; ++style)
            styles.push_back({{"styleID", Key('Y', style)},
                              {"styleNo", QString("T%1").arg(style + 1, 4, 10, QChar('0'))},
                              {"styleName", QString("款式%1").arg(style + 1)},
                              {"classID", Key('A', style % kClasses)},
                              {"brandID", Key('N', style % kBrands)},
                              {"unitID", Key('U', 0)},
                              {"year", "2024"},
                              {"costPrice", Money(CostPrice(style))},
                              {"brandPrice", Money(Price(style))},
                              {"wholesalePrice", Money(Price(style))},
                              {"retailPrice", Money(Price(style))}});
        for (int product = 0; product < kProducts; ++product) {
            const int style = product / (kColours * kSizes);
            const int colour = product / kSizes % kColours;
            const int size = product % kSizes;
            const QString number = QString("T%1-%2%3").arg(style + 1, 4, 10, QChar('0')).arg(colour + 1).arg(size + 1);
            products.push_back(
                {{"productID", ProductKey(product)},
                 {"productNo", number},
                 {"productName", QString("款式%1 颜色%2 尺码%3").arg(style + 1).arg(colour + 1).arg(size + 1)},
                 {"barcode", number},
                 {"styleID", Key('Y', style)},
                 {"colorID", Key('H', colour)},
                 {"sizeID", Key('Z', size)},
                 {"unitID", Key('U', 0)},
                 {"unitName", "件"}});
        }
        Insert("TbsStyles", styles);
        Insert("TbsProducts", products);
    }

    /// A style's price and cost, in whole units of money: the statements below work them out the same way.
    static qint64 Price(int style) { return 60 + style; }
    static qint64 CostPrice(int style) { return (60 + style) * 6 / 10; }

    void Run(const QString& sql, const std::vector<Value>& parameters) { m_database->Execute(sql, parameters); }

    /// Deliveries and returns, their lines priced as the books price them (quantity x price, 13% tax on top, no
    /// discount; whole units, so that nothing is rounded), the stock journal of the audited ones, and the stock that
    /// it sums to. Amounts are kept in ten-thousandths.
    void WriteBills(QDate from, QDate to)
    {
        const std::vector<Value> period{kFirstDay.toString(Qt::ISODate), qint64(kFirstDay.daysTo(kLastDay) + 1),
                                        qint64(kDeliveries), from.toString(Qt::ISODate), to.toString(Qt::ISODate)};
        // Each delivery's day, shop, customer and status, from its number.
        const QString deliveries =
            QString("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1), "
                    "bill AS (SELECT i, date(?, '+' || (i * ? / ?) || ' days') AS day, i % %2 AS shop, "
                    "i * 13 % %3 AS customer, CASE WHEN i % %4 = %4 - 1 THEN 'U' ELSE 'C' END AS status FROM n), "
                    "dated AS (SELECT * FROM bill WHERE day BETWEEN ? AND ?) ")
                .arg(kDeliveries)
                .arg(kShops)
                .arg(kCustomers)
                .arg(kOpenEvery);
        // Each line's product and quantity; the price and cost follow from the product's style.
        const QString lines =
            QString("item(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM item WHERE j + 1 < %1), "
                    "line AS (SELECT dated.*, j, (i * 7 + j * 199) % %2 AS product, 1 + (i + j) % 4 AS qty, "
                    "60 + (i * 7 + j * 199) % %2 / %3 AS price FROM dated, item) ")
                .arg(kLinesPerBill)
                .arg(kProducts)
                .arg(kColours * kSizes);
        const QString returned = QString("(i % %1 = 0 AND status = 'C')").arg(kDeliveriesPerReturn);

        Run("INSERT INTO TslDeliveryDetails (slDeliveryDetailID, aspID, deliveryID, itemNo, productID, unitID, qty, "
            "unitPrice, taxRate, discount, amount, Damount, Tamount, qtyRejected, cost, remark) " +
                deliveries + ", " + lines + "SELECT " + KeySql('L', QString("i * %1 + j").arg(kLinesPerBill)) +
                ", ?, " + KeySql('D', "i") + ", printf('%04d', j + 1), " + KeySql('P', "product") + ", ?, qty, " +
                "price * 10000, 13, 1000000, qty * price * 11300, qty * price * 10000, qty * price * 1300, " +
                "CASE WHEN " + returned + " THEN 1 ELSE 0 END, " +
                "CASE status WHEN 'C' THEN qty * (price * 6 / 10) * 10000 ELSE 0 END, '' FROM line",
            Concat(period, {m_tenant, Key('U', 0)}));
        Run("INSERT INTO TslDelivery (deliveryID, aspID, deliveryNo, dateDelivered, customerID, orgID, warehouseID, "
            "amountThisTime, gatheringLimit, remark, amountBilled, amountGathered, amountRejected, amountReceivable, "
            "status, operator, checker, creator, dateCreated) " +
                deliveries + ", totals AS (SELECT deliveryID, SUM(amount) AS total FROM TslDeliveryDetails GROUP BY " +
                "deliveryID) SELECT " + KeySql('D', "i") + ", ?, printf('SD-%03d-%07d', shop + 1, i + 1), day, " +
                KeySql('C', "customer") + ", " + KeySql('S', "shop") + ", " + KeySql('W', "shop") + ", 0, 30, '', " +
                "CASE status WHEN 'C' THEN total ELSE 0 END, 0, 0, CASE status WHEN 'C' THEN total ELSE 0 END, status, " +
                KeySql('E', "shop") + ", CASE status WHEN 'C' THEN " + KeySql('E', "shop") +
                " END, ?, day || ' 09:00:00' FROM dated JOIN totals ON deliveryID = " + KeySql('D', "i"),
            Concat(period, {m_tenant, tables::kAdministrator}));

        // A return of one of each line, at the delivery's price, paid back in cash.
        const QString cashBack = CodeKey("TbsRejectTypes", "RejectTypeID", "RejectTypeNo", "0001");
        const QString returns =
            deliveries + ", " + lines + ", rejected AS (SELECT * FROM line WHERE " + returned + ") ";
        Run("INSERT INTO TslRejectDetails (slRejectDetailID, aspID, rejectID, itemNo, productID, unitID, qty, "
            "unitPrice, taxRate, discount, amount, Damount, Tamount, deliveryID, deliveryNo, sdItemNo, cost, remark) " +
                returns + "SELECT " + KeySql('K', QString("i * %1 + j").arg(kLinesPerBill)) + ", ?, " +
                KeySql('B', "i") + ", printf('%04d', j + 1), " + KeySql('P', "product") +
                ", ?, 1, price * 10000, 13, 1000000, price * 11300, price * 10000, price * 1300, " + KeySql('D', "i") +
                ", printf('SD-%03d-%07d', shop + 1, i + 1), printf('%04d', j + 1), (price * 6 / 10) * 10000, '' " +
                "FROM rejected",
            Concat(period, {m_tenant, Key('U', 0)}));
        Run("INSERT INTO TslRejects (rejectID, aspID, rejectNo, dateRejected, customerID, orgID, warehouseID, "
            "amountHasRejected, rejectTypeID, remark, amountBilled, status, operator, checker, creator, dateCreated) " +
                deliveries + ", totals AS (SELECT rejectID, SUM(amount) AS total FROM TslRejectDetails GROUP BY " +
                "rejectID) SELECT " + KeySql('B', "i") + ", ?, printf('SR-%03d-%07d', shop + 1, i + 1), day, " +
                KeySql('C', "customer") + ", " + KeySql('S', "shop") + ", " + KeySql('W', "shop") +
                ", total, ?, '', total, 'C', " + KeySql('E', "shop") + ", " + KeySql('E', "shop") +
                ", ?, day || ' 17:00:00' FROM dated JOIN totals ON rejectID = " + KeySql('B', "i"),
            Concat(period, {m_tenant, cashBack, tables::kAdministrator}));

        // Goods out with each audited delivery line and back in with each return line, at the cost they left at.
        // An entry's key is its line's, under a letter of its own.
        for (const auto& [header, details, key, number, date, line, entry, sign] :
             {std::tuple{"TslDelivery", "TslDeliveryDetails", "deliveryID", "deliveryNo", "dateDelivered",
                         "slDeliveryDetailID", "J", "-"},
              std::tuple{"TslRejects", "TslRejectDetails", "rejectID", "rejectNo", "dateRejected", "slRejectDetailID",
                         "Q", ""}})
            Run(QString(
                    "INSERT INTO TstStockJournal (stockJournalID, aspID, billTable, billID, billNo, billDate, orgID, "
                    "lineID, warehouseID, productID, qty, cost, dateBooked) SELECT '{%7' || substr(l.%6, 3), "
                    "h.aspID, '%1', h.%3, h.%4, h.%5, h.orgID, l.%6, h.warehouseID, l.productID, %8l.qty, "
                    "%8l.cost, h.dateCreated FROM %1 h JOIN %2 l ON l.%3 = h.%3 WHERE h.status = 'C'")
                    .arg(header, details, key, number, date, line, entry, sign),
                {});
        Run("INSERT INTO TstInventory (InventoryID, aspID, warehouseID, productID, unitID, qty, minQty, maxQty, "
            "stockPrice, amountStocked) SELECT " +
                KeySql('I', "row_number() OVER (ORDER BY warehouseID, productID)") +
                ", ?, warehouseID, productID, ?, SUM(qty), 0, 0, CASE WHEN SUM(qty) <> 0 THEN SUM(cost) / SUM(qty) "
                "ELSE 0 END, SUM(cost) FROM TstStockJournal GROUP BY warehouseID, productID",
            {m_tenant, Key('U', 0)});
    }

    static std::vector<Value> Concat(std::vector<Value> first, const std::vector<Value>& second)
    {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }

    std::unique_ptr<Database> m_database;
    Writer m_writer;
    QString m_tenant;
};

/// The server's folder of the two tenants, written at the first run and found by the later ones.
void WriteBooks(const QString& path)
{
    const QString stamp = QDir(path).filePath("shape.txt");
    {
        QFile written(stamp);
        if (written.open(QIODevice::ReadOnly) && written.readAll() == kShape)
            return;
    }
    QDir(path).removeRecursively();
    ServerFolder folder(path);
    folder.Create(QString());
    const std::unique_ptr<TenantStore> store = Product::Get().OpenStore(folder);
    CreateTenant(*store, kOperatorTenant, "运营中心", "zero-password", kFirstDay);
    for (const auto& [tenant, from, to] :
         {std::tuple{kAllBooks, kFirstDay, kLastDay}, std::tuple{kOneMonth, kMonthBegins, kMonthEnds}}) {
        CreateTenant(*store, tenant, "乙服饰", "books-password", kFirstDay);
        BooksWriter(*store, tenant).Write(from, to);
    }
    QFile written(stamp);
    if (!written.open(QIODevice::WriteOnly) || written.write(kShape) != kShape.size())
        throw Error("无法写入 " + stamp);
}

/// A copy of the written books for the server of this run, so that what its tills upload is gone by the next.
void CopyBooks(const QString& written, const QString& served)
{
    QDir(served).removeRecursively();
    QDirIterator files(written, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString copy = QDir(served).filePath(QDir(written).relativeFilePath(file));
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(file, copy))
            throw Error("无法复制 " + file);
    }
}

/// A report's call as its window composes it from the call text: each parameter once, its value quoted; what the
/// window leaves empty is empty, and "@messageNo" is "0000".
QString Call(const QString& callText, const std::map<QString, QString>& values)
{
    std::vector<SqlArgument> arguments;
    for (const QString& parameter : callText.section(u' ', 1).split(u',')) {
        const QString name = parameter.trimmed().mid(1);
        const auto given = values.find(name);
        arguments.push_back({name, name == "messageNo"     ? QString("0000")
                                   : given != values.end() ? given->second
                                                           : QString()});
    }
    return ComposeCall(callText, arguments);
}

/// The customer summary of a month over the whole chain, by the user logged in.
QString CustomerSaleOfTheMonth(const QString& user)
{
    return Call("SPslCustomerSale @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@customerID,@messageNo",
                {{"userName", user},
                 {"dateBegin", kMonthBegins.toString(Qt::ISODate)},
                 {"dateEnd", kMonthEnds.toString(Qt::ISODate)}});
}

/// The product summary of the whole range, with none of the product filters.
QString ProductSaleOfAllTime(const QString& user)
{
    return Call("SPslProductSale @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@styleID,@classID,"
                "@groupID,@ingredientID,@brandID,@yearFrom,@yearTo,@gender,@season,@sizeID,@colorID,@messageNo",
                {{"userName", user},
                 {"dateBegin", kFirstDay.toString(Qt::ISODate)},
                 {"dateEnd", kLastDay.toString(Qt::ISODate)}});
}

/// The same sums per product written by hand: the audited delivery lines less the audited return lines.
const QString kHandWrittenGroupBy = QStringLiteral(
    "SELECT p.productID, p.productNo, p.productName, SUM(s.Damount), SUM(s.Tamount), SUM(s.amount) FROM ("
    "SELECT l.productID, l.Damount, l.Tamount, l.amount FROM TslDelivery h JOIN TslDeliveryDetails l ON "
    "l.deliveryID = h.deliveryID WHERE h.status IN ('C', 'R', 'A', 'M') AND h.dateDelivered BETWEEN ? AND ? "
    "UNION ALL SELECT l.productID, -l.Damount, -l.Tamount, -l.amount FROM TslRejects h JOIN TslRejectDetails l ON "
    "l.rejectID = h.rejectID WHERE h.status IN ('C', 'R', 'A', 'M') AND h.dateRejected BETWEEN ? AND ?) s "
    "JOIN TbsProducts p ON p.productID = s.productID GROUP BY p.productID, p.productNo, p.productName "
    "ORDER BY p.productNo");

/// A client's connection to a tenant, logged in, with the key of its user, which a report call names.
struct Client {
    std::unique_ptr<wire::Connection> connection;
    QString user;
};

/// The two tenants served on a loopback port by the service in this process, with an installation enrolled for
/// both, as a chain's server serves them.
class ServedBooks {
public:
    ServedBooks()
    {
        const QString written = QDir(kBooksFolder).filePath("written");
        const QString served = QDir(kBooksFolder).filePath("served");
        WriteBooks(written);
        CopyBooks(written, served);
        m_folder = std::make_unique<ServerFolder>(served);
        m_store = Product::Get().OpenStore(*m_folder);
        std::tie(m_installation, m_secret) = [&] {
            std::unique_ptr<Database> operatorDatabase = m_store->Open(kOperatorTenant);
            return Installations(*operatorDatabase).Enrol({kAllBooks, kOneMonth});
        }();
        const Product& product = Product::Get();
        m_service = std::make_unique<TenantService>(*m_store, product.Schemas(), product.GetProcedures());
        m_listener = std::make_unique<Listener>(
            *m_service, ListenerOptions{.port = 0, .identity = m_folder->Identity(), .log = [](const QString&) {}});
    }

    /// A client's connection to a tenant, logged in as its administrator. It belongs to the thread that opens it.
    Client Connect(const QString& tenant) const
    {
        auto connection = std::make_unique<wire::Connection>();
        connection->Open({"127.0.0.1", m_listener->Port(), QSslCertificate(m_folder->Identity().certificate)},
                         {.clientNo = m_installation.clientNo, .secret = m_secret, .tenant = tenant}, 10s);
        // As the login window records a login: the connection works as that user from then on.
        connection->Call<wire::Done>(wire::Execute{QString("Insert Into TscLog (logID,aspID,userName,computerName) "
                                                           "Values (newid(),'%1','%2','报表测速')")
                                                       .arg(tenant, tables::kAdministrator)},
                                     10s);
        const Table user =
            connection
                ->Call<wire::Rows>(
                    wire::Query{QString("Select userID From TscUsers Where userName='%1'").arg(tables::kAdministrator)},
                    10s)
                .table;
        if (user.RowCount() != 1)
            throw Error("没有系统管理员");
        return {std::move(connection), user.At(0, 0).Text()};
    }

    /// A connection of its own to a tenant's database, past the service.
    std::unique_ptr<Database> OpenDatabase(const QString& tenant) const { return m_store->Open(tenant); }

private:
    const QString kBooksFolder = QStringLiteral(PELLORA_REPORT_BOOKS);
    std::unique_ptr<ServerFolder> m_folder;
    std::unique_ptr<TenantStore> m_store;
    EnrolledInstallation m_installation;
    QString m_secret;
    std::unique_ptr<TenantService> m_service;
    std::unique_ptr<Listener> m_listener;
};

/// Kept across the benchmarks, and ended with the application while Qt is still there.
std::unique_ptr<ServedBooks> served;

ServedBooks& Served()
{
    if (!served) {
        served = std::make_unique<ServedBooks>();
        qAddPostRoutine([] { served.reset(); });
    }
    return *served;
}

/// A report's rows through the connection: long reports get long enough.
Table Report(wire::Connection& connection, const QString& call)
{
    return connection.Call<wire::Rows>(wire::Query{call}, 600s).table;
}

/// The rows as text, to compare two results.
QStringList RowTexts(const Table& table)
{
    QStringList rows;
    for (int row = 0; row < table.RowCount(); ++row) {
        QStringList values;
        for (int column = 0; column < table.Fields().size(); ++column)
            values << table.At(row, column).Text();
        rows << values.join(u'|');
    }
    return rows;
}

/// One month's customer summary, on books of three years or of that month alone, each on a connection of its own.
/// Both give the same rows, or the benchmarks stop.
class MonthSums {
public:
    MonthSums() : m_allBooks(Served().Connect(kAllBooks)), m_oneMonth(Served().Connect(kOneMonth))
    {
        const Table rows = OnAllBooks();
        if (rows.RowCount() == 0)
            throw Error("本月的客户销售汇总没有数据");
        if (RowTexts(rows) != RowTexts(OnOneMonth()))
            throw Error("两套帐的本月客户销售汇总不同");
        m_rows = rows.RowCount();
    }

    Table OnAllBooks() { return Report(*m_allBooks.connection, CustomerSaleOfTheMonth(m_allBooks.user)); }
    Table OnOneMonth() { return Report(*m_oneMonth.connection, CustomerSaleOfTheMonth(m_oneMonth.user)); }
    int Rows() const { return m_rows; }

private:
    Client m_allBooks;
    Client m_oneMonth;
    int m_rows = 0;
};

/// Times the month on one set of books, after the same report on the other, untimed: both then meet the same load of
/// a machine whose other work comes and goes.
void CustomerSaleOfAMonth(benchmark::State& state, bool onAllBooks)
{
    try {
        MonthSums sums;
        for (auto _ : state) {
            state.PauseTiming();
            benchmark::DoNotOptimize(onAllBooks ? sums.OnOneMonth() : sums.OnAllBooks());
            state.ResumeTiming();
            benchmark::DoNotOptimize(onAllBooks ? sums.OnAllBooks() : sums.OnOneMonth());
        }
        state.counters["rows"] = sums.Rows();
    } catch (const Error& error) {
        state.SkipWithError(error.Message().toStdString().c_str());
    }
}
BENCHMARK_CAPTURE(CustomerSaleOfAMonth, OneMonth, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK_CAPTURE(CustomerSaleOfAMonth, ThreeYears, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

/// The product summary of the three years through the server, and the same sums by hand on a connection of their
/// own to the same file. The report's figures are the hand-written ones, or the benchmarks stop.
class ProductSums {
public:
    ProductSums()
        : m_client(Served().Connect(kAllBooks)), m_call(ProductSaleOfAllTime(m_client.user)),
          m_database(Served().OpenDatabase(kAllBooks))
    {
        const Table rows = Report();
        QStringList got;
        for (int row = 0; row < rows.RowCount(); ++row) {
            QStringList values;
            for (const Field& field : Fields()) {
                const int column = rows.FindField(field.name);
                values << (column < 0 ? QString() : rows.At(row, column).Text());
            }
            got << values.join(u'|');
        }
        if (got.isEmpty() || got != RowTexts(ByHand()))
            throw Error("货品销售汇总的金额与直接分组求和的不同");
        m_rows = rows.RowCount();
    }

    Table Report() { return server::Report(*m_client.connection, m_call); }
    Table ByHand()
    {
        const QString first = kFirstDay.toString(Qt::ISODate);
        const QString last = kLastDay.toString(Qt::ISODate);
        return m_database->Query(kHandWrittenGroupBy, {first, last, first, last}, Fields());
    }
    int Rows() const { return m_rows; }

private:
    static QList<Field> Fields()
    {
        return {{.name = "productID"},
                {.name = "productNo"},
                {.name = "productName"},
                {.name = "Damount", .type = FieldType::Money},
                {.name = "Tamount", .type = FieldType::Money},
                {.name = "DTamount", .type = FieldType::Money}};
    }

    Client m_client;
    QString m_call;
    std::unique_ptr<Database> m_database;
    int m_rows = 0;
};

// Each of the two runs the other's query too, untimed, before its own, as the month's reports do.

/// The product summary of the three years.
void ProductSaleOfAllTime(benchmark::State& state)
{
    try {
        ProductSums sums;
        for (auto _ : state) {
            state.PauseTiming();
            benchmark::DoNotOptimize(sums.ByHand());
            state.ResumeTiming();
            benchmark::DoNotOptimize(sums.Report());
        }
        state.counters["rows"] = sums.Rows();
    } catch (const Error& error) {
        state.SkipWithError(error.Message().toStdString().c_str());
    }
}
BENCHMARK(ProductSaleOfAllTime)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The floor of that summary: the same sums written by hand in one GROUP BY.
void HandWrittenGroupBy(benchmark::State& state)
{
    try {
        ProductSums sums;
        for (auto _ : state) {
            state.PauseTiming();
            benchmark::DoNotOptimize(sums.Report());
            state.ResumeTiming();
            benchmark::DoNotOptimize(sums.ByHand());
        }
    } catch (const Error& error) {
        state.SkipWithError(error.Message().toStdString().c_str());
    }
}
BENCHMARK(HandWrittenGroupBy)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A till of one shop, uploading paid sales of three lines as checkout hands them over.
class Till {
public:
    explicit Till(int shop) : m_shop(shop), m_client(Served().Connect(kAllBooks)) {}

    void UploadSale()
    {
        // Numbered across the tills of the run, as each shop's till numbers its own.
        static int sales = 0;
        const int number = ++sales;
        retail::RetailSale sale{.slID = NewGuid(),
                                .slNo = QString("RS-%1-%2-%3")
                                            .arg(m_shop + 1, 3, 10, QChar('0'))
                                            .arg(QDateTime::currentDateTime().toString("yyyyMMddhhmmss"))
                                            .arg(number, 5, 10, QChar('0')),
                                .dateSelled = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"),
                                .orgID = Shop(m_shop),
                                .warehouseID = Warehouse(m_shop),
                                .operatorID = Cashier(m_shop)};
        for (int line = 0; line < 3; ++line) {
            const int product = (number * 3 + line) * 37 % kProducts;
            const Money price(60 + product / (kColours * kSizes));
            sale.lines.push_back({.productID = ProductKey(product),
                                  .brandPrice = price,
                                  .actPrice = price,
                                  .unitPrice = price,
                                  .qty = 1});
            sale.qtyTotal += 1;
            sale.actTotal += price;
        }
        sale.amountCash = sale.actTotal;
        const auto begun = std::chrono::steady_clock::now();
        m_client.connection->Call<wire::Done>(
            wire::Batch{retail::SaleStatements(sale, kAllBooks, tables::kAdministrator)}, 60s);
        m_slowest = std::max(m_slowest, std::chrono::steady_clock::now() - begun);
    }

    /// The longest that an upload has taken.
    double SlowestMilliseconds() const { return std::chrono::duration<double, std::milli>(m_slowest).count(); }

private:
    int m_shop;
    Client m_client;
    std::chrono::steady_clock::duration m_slowest{};
};

/// A long report, the product summary of three years, run again and again on a connection of its own until told to
/// stop.
class LongReports {
public:
    LongReports()
    {
        m_thread = std::thread([this] {
            try {
                const Client client = Served().Connect(kAllBooks);
                const QString call = ProductSaleOfAllTime(client.user);
                m_connected = true;
                while (!m_stop) {
                    const auto begun = std::chrono::steady_clock::now();
                    Report(*client.connection, call);
                    m_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
                    ++m_reports;
                }
            } catch (const Error& error) {
                m_failure = error.Message().toStdString();
                m_connected = true;
            }
        });
        while (!m_connected)
            std::this_thread::sleep_for(10ms);
        // Well into its first report.
        std::this_thread::sleep_for(200ms);
    }
    ~LongReports() { Stop(); }

    /// Waits for the report under way; returns why the reports failed, or nothing.
    std::string Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_failure;
    }
    int Reports() const { return m_reports; }
    double SecondsEach() const { return m_reports ? m_seconds / m_reports : 0; }

private:
    std::thread m_thread;
    std::atomic<bool> m_connected = false;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_reports = 0;
    double m_seconds = 0;
    std::string m_failure;
};

/// Three-line sales uploaded by a till, with nothing else under way.
void TillUploadAlone(benchmark::State& state)
{
    try {
        Till till(3);
        till.UploadSale();
        for (auto _ : state)
            till.UploadSale();
        state.counters["slowest_ms"] = till.SlowestMilliseconds();
    } catch (const Error& error) {
        state.SkipWithError(error.Message().toStdString().c_str());
    }
}
BENCHMARK(TillUploadAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The same while the product summary of three years runs on another connection, one report after another.
void TillUploadDuringLongReport(benchmark::State& state)
{
    try {
        Till till(3);
        till.UploadSale();
        LongReports reports;
        for (auto _ : state)
            till.UploadSale();
        const int finished = reports.Reports();
        if (const std::string failure = reports.Stop(); !failure.empty())
            return state.SkipWithError(failure.c_str());
        state.counters["reports"] = finished;
        state.counters["report_s"] = reports.SecondsEach();
        // An upload that waited for the report would take about as long as the report.
        state.counters["slowest_ms"] = till.SlowestMilliseconds();
    } catch (const Error& error) {
        state.SkipWithError(error.Message().toStdString().c_str());
    }
}
// Long enough for several reports to run beside the uploads.
BENCHMARK(TillUploadDuringLongReport)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(10.0);

} // namespace

namespace bench {

QDate BooksFirstDay()
{
    return kFirstDay;
}

QDate BooksLastDay()
{
    return kLastDay;
}

BooksClient ConnectToBooks()
{
    Client client = Served().Connect(kAllBooks);
    return {std::move(client.connection), client.user};
}

std::unique_ptr<Database> OpenBooks()
{
    return Served().OpenDatabase(kAllBooks);
}

QString ComposeReportCall(const QString& callText, const std::map<QString, QString>& values)
{
    return Call(callText, values);
}

Table RunReport(wire::Connection& connection, const QString& call)
{
    return Report(connection, call);
}

} // namespace bench
} // namespace pellora::server
