// The till never loses a sale and never stores one twice, whatever befalls it on the way. A till program of the tests'
// own sells seeded sales to the real server through a relay of the test: three while the server is down, then online
// it sends them and sells two more. At each step of its saves and uploads in turn the till is killed, the server is
// killed, or the connection is cut, also while the server's answer to a question or a sale is on its way, or while a
// sale is held up in the network until the till, started again, is about to send it once more. Then the till is
// started again, once, and nothing may wait any more: every sale that it confirmed is on the server once and whole, a
// sale that was not confirmed yet is there whole or not at all, the sale that the server refuses is set aside once, no
// other is, no number is given twice, and at the end the server's books check out.

#include "modules/retail/sale/pending_sales.h"
#include "platform/data/data_set.h"
#include "platform/files/file_io.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "tests/support/server_process/server_process.h"
#include "tests/support/till_client/till_protocol.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace pellora::retail {
namespace {

namespace till = testing::till;
using testing::Ran;
using testing::ServerProcess;

enum class Database { Sqlite, Postgres };

/// What befalls the till at the step it stands still at.
enum class Fault {
    None,
    /// The till's process ends at once, as in a power cut.
    TillKilled,
    ServerKilled,
    /// Every connection between the till and its server breaks.
    ConnectionCut,
    /// The server answers the till's next request, and the answer is lost with the connection.
    AnswerLost,
    /// The till's process ends while the server's answer to its next request is on its way.
    TillKilledAwaitingAnswer,
    /// The server ends right after it has answered the till's next request, and the answer is lost.
    ServerKilledAnswering,
    /// The till's next sale stays in the network, and the till loses its connection. The server gets the sale only
    /// once the till, started again, has found that the server does not hold it and is about to send it again.
    SaleDelayed,
};

const char* FaultName(Fault fault)
{
    switch (fault) {
    case Fault::None:
        return "None";
    case Fault::TillKilled:
        return "TillKilled";
    case Fault::ServerKilled:
        return "ServerKilled";
    case Fault::ConnectionCut:
        return "ConnectionCut";
    case Fault::AnswerLost:
        return "AnswerLost";
    case Fault::TillKilledAwaitingAnswer:
        return "TillKilledAwaitingAnswer";
    case Fault::ServerKilledAnswering:
        return "ServerKilledAnswering";
    case Fault::SaleDelayed:
        return "SaleDelayed";
    }
    return "";
}

void PrintTo(Fault fault, std::ostream* out)
{
    *out << FaultName(fault);
}

void PrintTo(Database database, std::ostream* out)
{
    *out << (database == Database::Sqlite ? "SQLite" : "PostgreSQL");
}

/// Faults that strike at the answer to a request matter only at a step that a request follows.
bool StrikesAtAnswer(Fault fault)
{
    return fault == Fault::AnswerLost || fault == Fault::TillKilledAwaitingAnswer ||
           fault == Fault::ServerKilledAnswering;
}

/// The steps after which the till's next act is to send a sale.
bool SaleFollows(const QString& step)
{
    return step.startsWith(QString::fromUtf8("正在发送销售单"));
}

/// The steps after which the till's next act is a request to the server: its question about a file's sales, or a sale.
bool RequestFollows(const QString& step)
{
    return step.startsWith(QString::fromUtf8("正在询问服务器")) || SaleFollows(step);
}

/// The key of the sale that a step names.
QString KeyIn(const QString& step)
{
    static const QRegularExpression kKey(R"(\{[0-9A-Fa-f-]{36}\})");
    return kKey.match(step).captured();
}

class Link;

/// The network between the till and its server, on a loopback port of its own, which the test takes down, cuts, has
/// lose the server's next answer, or has hold the till's next request back. It moves bytes while the test's event loop
/// runs.
class Relay : public QObject {
public:
    explicit Relay(quint16 serverPort);

    quint16 Port() const { return m_listener.serverPort(); }

    /// While down, a connection is closed as soon as it is made; going down cuts those open.
    void SetDown(bool down);
    /// Closes every connection, both ways, at once.
    void Cut();
    /// The server's answer to the till's next request does not reach it: as it comes, the fault is done and every
    /// connection cut.
    void LoseNextAnswer(std::function<void()> fault);
    /// Whether an answer was lost since LoseNextAnswer().
    bool AnswerLost() const { return m_lose == Lose::Done; }
    /// The till's next request stays in the network: the till loses its connection, and the server gets the request
    /// only when ReleaseRequest() says so.
    void HoldNextRequest() { m_hold = Hold::Armed; }
    bool HoldsRequest() const { return m_hold == Hold::Held; }
    /// Hands the held request to the server at last; `answered` runs once the server has answered it, to nobody.
    void ReleaseRequest(std::function<void()> answered);
    bool RequestAnswered() const { return m_hold == Hold::Answered; }
    void Disarm();

    /// What goes on from the till to the server, and from the server to the till.
    bool ToServer(Link& link, const QByteArray& bytes);
    bool ToTill(Link& link, const QByteArray& bytes);

private:
    enum class Lose { No, AwaitingRequest, AwaitingAnswer, Done };
    enum class Hold { No, Armed, Holding, Held, Released, Answered };

    void Accept();

    QTcpServer m_listener;
    quint16 m_serverPort;
    bool m_down = false;
    QList<QPointer<Link>> m_links;
    Lose m_lose = Lose::No;
    std::function<void()> m_fault;
    Hold m_hold = Hold::No;
    QPointer<Link> m_holding;
    QByteArray m_held;
    std::function<void()> m_answered;
};

/// One connection through the relay: the till's side and the server's.
class Link : public QObject {
public:
    Link(QTcpSocket* tillSide, quint16 serverPort, Relay& relay) : QObject(&relay), m_till(tillSide), m_relay(relay)
    {
        m_till->setParent(this);
        m_server = new QTcpSocket(this);
        connect(m_till, &QTcpSocket::readyRead, this, [this] {
            const QByteArray bytes = m_till->readAll();
            if (m_closed || !m_relay.ToServer(*this, bytes))
                return;
            SendToServer(bytes);
        });
        connect(m_server, &QTcpSocket::connected, this, [this] {
            m_server->write(m_pending);
            m_pending.clear();
        });
        connect(m_server, &QTcpSocket::readyRead, this, [this] {
            const QByteArray bytes = m_server->readAll();
            if (!m_closed && m_relay.ToTill(*this, bytes) && !m_orphan)
                m_till->write(bytes);
        });
        const auto tillGone = [this] {
            if (!m_orphan)
                Close();
        };
        connect(m_till, &QTcpSocket::disconnected, this, tillGone);
        connect(m_till, &QTcpSocket::errorOccurred, this, tillGone);
        connect(m_server, &QTcpSocket::disconnected, this, &Link::Close);
        connect(m_server, &QTcpSocket::errorOccurred, this, &Link::Close);
        m_server->connectToHost(QHostAddress::LocalHost, serverPort);
    }

    void SendToServer(const QByteArray& bytes)
    {
        if (m_server->state() == QAbstractSocket::ConnectedState)
            m_server->write(bytes);
        else
            m_pending += bytes;
    }

    /// The till's side breaks, and the server's stays open.
    void Orphan()
    {
        m_orphan = true;
        m_till->abort();
    }

    /// Both sides at once, as a broken network leaves them.
    void Close()
    {
        if (m_closed)
            return;
        m_closed = true;
        m_till->abort();
        m_server->abort();
        deleteLater();
    }

private:
    QTcpSocket* m_till;
    QTcpSocket* m_server;
    Relay& m_relay;
    QByteArray m_pending;
    bool m_orphan = false;
    bool m_closed = false;
};

Relay::Relay(quint16 serverPort) : m_serverPort(serverPort)
{
    EXPECT_TRUE(m_listener.listen(QHostAddress::LocalHost)) << m_listener.errorString().toStdString();
    connect(&m_listener, &QTcpServer::newConnection, this, &Relay::Accept);
}

void Relay::SetDown(bool down)
{
    m_down = down;
    if (down)
        Cut();
}

void Relay::Cut()
{
    for (const QPointer<Link>& link : m_links)
        if (link)
            link->Close();
    m_links.clear();
}

void Relay::LoseNextAnswer(std::function<void()> fault)
{
    m_fault = std::move(fault);
    m_lose = Lose::AwaitingRequest;
}

void Relay::ReleaseRequest(std::function<void()> answered)
{
    EXPECT_TRUE(m_holding) << "the held request's connection is gone";
    m_answered = std::move(answered);
    m_hold = Hold::Released;
    if (m_holding)
        m_holding->SendToServer(m_held);
}

void Relay::Disarm()
{
    m_lose = Lose::No;
    m_hold = Hold::No;
    m_held.clear();
}

bool Relay::ToServer(Link& link, const QByteArray& bytes)
{
    if (m_hold == Hold::Armed) {
        m_hold = Hold::Holding;
        m_holding = &link;
        // A moment for the rest of the request, which the till writes at once; then the till's side breaks.
        QTimer::singleShot(std::chrono::milliseconds(200), this, [this] {
            if (m_holding)
                m_holding->Orphan();
            m_hold = Hold::Held;
        });
    }
    if (m_hold == Hold::Holding && m_holding == &link) {
        m_held += bytes;
        return false;
    }
    if (m_lose == Lose::AwaitingRequest)
        m_lose = Lose::AwaitingAnswer;
    return true;
}

bool Relay::ToTill(Link& link, const QByteArray&)
{
    if (m_holding == &link && m_hold == Hold::Released) {
        m_hold = Hold::Answered;
        link.Close();
        if (m_answered)
            m_answered();
        return false;
    }
    if (m_lose != Lose::AwaitingAnswer)
        return true;
    m_lose = Lose::Done;
    if (m_fault)
        m_fault();
    Cut();
    return false;
}

void Relay::Accept()
{
    while (QTcpSocket* tillSide = m_listener.nextPendingConnection()) {
        if (m_down) {
            tillSide->abort();
            tillSide->deleteLater();
            continue;
        }
        m_links << new Link(tillSide, m_serverPort, *this);
    }
}

/// A sale that the till made, as it told the test.
struct MadeSale {
    QString number;
    int lines = 0;
    int qty = 0;
    Money amount;
    /// Whether the server takes it.
    bool good = true;
    /// Whether its save returned.
    bool kept = false;
};

/// What one run of the till said, and how it ended.
struct TillRun {
    QStringList steps;
    bool startedOffline = false;
    /// The step it stood still at; 0 when none.
    int pausedAt = 0;
    QStringList notices;
    QString summary;
    bool crashed = false;
    int exitCode = -1;
    QString errors;
};

/// One case: a fault at a step of the till's run, and the seeded sales it befalls.
struct Case {
    Fault fault = Fault::None;
    /// From 1; 0 for a run without a fault.
    int step = 0;
    QString stepText;
    quint32 seed = 0;
    QDate day;
    /// The remark of the case's sales, which tells them apart on the server.
    QString tag;
};

std::string Describe(const Case& c)
{
    return QString("%1 at step %2 (%3), seed %4, day %5")
        .arg(FaultName(c.fault))
        .arg(c.step)
        .arg(c.stepText)
        .arg(c.seed)
        .arg(c.day.toString("yyyy-MM-dd"))
        .toStdString();
}

constexpr const char* kPassword = "Chain-pass-1";
/// The cases' days, two for each, begin here: far from the sample chain's bills, and each case's sales its own.
const QDate kFirstDay(2031, 1, 1);

class TillFaultsTest : public ::testing::TestWithParam<std::tuple<Database, Fault>> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_server = std::make_unique<ServerProcess>(m_folder.filePath("data"), kPassword);
        QStringList options{"--sample"};
        if (std::get<0>(GetParam()) == Database::Postgres) {
            const QString url = QProcessEnvironment::systemEnvironment().value("PELLORA_TEST_POSTGRES");
            ASSERT_FALSE(url.isEmpty()) << "PELLORA_TEST_POSTGRES is not set: run the tests through scripts/test";
            options << "--database" << url << "--prefix"
                    << QString("pellora_till%1_%2_")
                           .arg(QCoreApplication::applicationPid())
                           .arg(int(std::get<1>(GetParam())));
        }
        const Ran made = m_server->RunOnData({"init"}, options);
        ASSERT_EQ(made.code, 0) << made.err.toStdString();
        m_port = ServerProcess::FreePort();
        ASSERT_NO_FATAL_FAILURE(Serve());
        m_relay = std::make_unique<Relay>(m_port);

        m_till = m_folder.filePath("till") + '/';
        const QString checker = m_folder.filePath("checker") + '/';
        ASSERT_TRUE(QDir().mkpath(m_till) && QDir().mkpath(checker));
        m_server->Enrol(m_relay->Port(), m_till + "Installation.ini");
        m_server->Enrol(m_port, checker + "Installation.ini");
        m_checker = std::make_unique<TfrmCache>();
        m_checker->SetAppPath(checker);
        m_checker->SetTimeLimit(std::chrono::seconds(10));
        m_checker->SetNotifier([](const QString&) {});
        ASSERT_TRUE(m_checker->Connect(true)) << m_checker->LastError().toStdString();
        ASSERT_NO_FATAL_FAILURE(WriteCatalogue());
    }

    void Serve()
    {
        m_server->Serve(m_port);
        ServerProcess::WaitUntilServing(m_port);
        m_serving = true;
    }
    void KillServer()
    {
        m_server->Kill();
        m_serving = false;
    }

    /// Rows from the server, through a connection of the test's own that comes back after the server did.
    DataSet Query(const QString& statement)
    {
        DataSet rows;
        for (int attempt = 0; attempt < 50 && !m_checker->GetData(rows, statement); ++attempt) {
            m_checker->Connect(false);
            QThread::msleep(100);
        }
        EXPECT_TRUE(rows.IsOpen()) << m_checker->LastError().toStdString() << "\n" << statement.toStdString();
        return rows;
    }

    /// The shop that the till sells in: its warehouse, its staff and its VIP customers, and products with their
    /// brand prices.
    void WriteCatalogue()
    {
        const DataSet shops =
            Query("Select Top 1 A.orgID, A.warehouseID From TbsOrganizations A, TbsOrganizationTypes B Where "
                  "A.orgTypeID=B.orgTypeID And B.orgTypeNo='0003' Order By A.orgID");
        ASSERT_FALSE(shops.IsEmpty());
        const QString shop = shops.At(0).Text("orgID").trimmed();
        QJsonObject catalogue{{"user", "Public"}, {"org", shop}, {"warehouse", shops.At(0).Text("warehouseID")}};
        QJsonArray staff;
        for (const Row row :
             Query(ComposeSql("Select empID From TbsEmployees Where orgID=%Org% Order By empID", {{"Org", shop}})))
            staff << row.Text("empID").trimmed();
        ASSERT_GE(staff.size(), 2);
        catalogue["cashier"] = staff.takeAt(0);
        catalogue["sellers"] = staff;
        QJsonArray vips;
        for (const Row row : Query(ComposeSql(
                 "Select vipID, discount From TbsVipCustomers Where orgID=%Org% Order By vipID", {{"Org", shop}})))
            vips << QJsonObject{{"id", row.Text("vipID").trimmed()}, {"discount", row.Text("discount")}};
        ASSERT_FALSE(vips.isEmpty());
        catalogue["vips"] = vips;
        QJsonArray products;
        for (const Row row : Query("Select Top 60 A.productID, B.brandPrice From TbsProducts A, TbsStyles B Where "
                                   "A.styleID=B.styleID Order By A.productID"))
            products << QJsonObject{{"id", row.Text("productID").trimmed()}, {"price", row.Text("brandPrice")}};
        ASSERT_GE(products.size(), 20);
        catalogue["products"] = products;
        m_catalogue = m_folder.filePath("catalogue.json");
        WriteFileDurably(m_catalogue, QJsonDocument(catalogue).toJson());
    }

    /// Runs the till to its end. At the step it stands still at, `pause` does the fault and says whether the till
    /// goes on; the sales that it makes are added to `sales`.
    TillRun RunTill(const QStringList& arguments, std::map<QString, MadeSale>& sales,
                    const std::function<bool(QProcess&)>& pause = {})
    {
        TillRun run;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        const auto go = [&process] { process.write(QByteArray(till::kGo) + '\n'); };
        const auto hear = [&](const QString& line) {
            const QString word = line.section(' ', 0, 0);
            const QString rest = line.section(' ', 1);
            const QStringList fields = rest.split(' ');
            if (word == till::kStep) {
                run.steps << line.section(' ', 2);
            } else if (word == till::kPause) {
                run.pausedAt = fields[0].toInt();
                if (!pause || pause(process))
                    go();
            } else if (word == till::kOffline) {
                run.startedOffline = true;
            } else if (word == till::kWaitOnline) {
                m_relay->SetDown(false);
                go();
            } else if (word == till::kMade && fields.size() == 6) {
                sales[fields[0]] = {.number = fields[1],
                                    .lines = fields[2].toInt(),
                                    .qty = fields[3].toInt(),
                                    .amount = Money::Parse(fields[4]).value_or(Money()),
                                    .good = fields[5] == till::kGood};
            } else if (word == till::kKept) {
                EXPECT_TRUE(sales.contains(rest)) << line.toStdString();
                sales[rest].kept = true;
            } else if (word == till::kNotice) {
                run.notices << rest;
            } else if (word == till::kSummary) {
                run.summary = rest;
            } else {
                ADD_FAILURE() << "the till said: " << line.toStdString();
            }
        };
        const auto readLines = [&] {
            while (process.canReadLine())
                hear(QString::fromUtf8(process.readLine()).trimmed());
        };
        QEventLoop loop;
        QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, readLines);
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
            ADD_FAILURE() << "the till did not finish: " << arguments.join(' ').toStdString();
            process.kill();
        });
        process.start(TILL_CLIENT, arguments);
        if (!process.waitForStarted()) {
            ADD_FAILURE() << process.errorString().toStdString();
            return run;
        }
        limit.start(std::chrono::seconds(60));
        loop.exec();
        process.waitForFinished();
        readLines();
        run.crashed = process.exitStatus() == QProcess::CrashExit;
        run.exitCode = process.exitCode();
        run.errors = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    /// Does the fault at the step that the till stands still at; says whether the till goes on.
    bool Strike(Fault fault, QProcess& tillProcess)
    {
        switch (fault) {
        case Fault::None:
            break;
        case Fault::TillKilled:
            tillProcess.kill();
            return false;
        case Fault::ServerKilled:
            KillServer();
            break;
        case Fault::ConnectionCut:
            m_relay->Cut();
            break;
        case Fault::AnswerLost:
            m_relay->LoseNextAnswer({});
            break;
        case Fault::TillKilledAwaitingAnswer:
            m_relay->LoseNextAnswer([&tillProcess] { tillProcess.kill(); });
            break;
        case Fault::ServerKilledAnswering:
            m_relay->LoseNextAnswer([this] { KillServer(); });
            break;
        case Fault::SaleDelayed:
            m_relay->HoldNextRequest();
            break;
        }
        return true;
    }

    /// Runs the case and checks what it left; returns the steps of its selling run.
    QStringList RunCase(const Case& c)
    {
        SCOPED_TRACE(Describe(c));
        std::map<QString, MadeSale> sales;
        m_relay->SetDown(true);
        QStringList arguments{"sell",
                              "--folder",
                              m_till,
                              "--catalogue",
                              m_catalogue,
                              "--day",
                              c.day.toString("yyyy-MM-dd"),
                              "--seed",
                              QString::number(c.seed),
                              "--tag",
                              c.tag};
        if (c.step > 0)
            arguments << "--pause-at" << QString::number(c.step);
        const TillRun selling = RunTill(arguments, sales, [&](QProcess& process) { return Strike(c.fault, process); });
        m_relay->SetDown(false);
        EXPECT_TRUE(selling.startedOffline);
        EXPECT_EQ(selling.pausedAt, c.step) << "the fault never came";
        if (StrikesAtAnswer(c.fault)) {
            EXPECT_TRUE(m_relay->AnswerLost()) << "no request followed the step";
        }
        const bool delayed = c.fault == Fault::SaleDelayed;
        if (delayed) {
            EXPECT_TRUE(m_relay->HoldsRequest()) << "no sale followed the step";
        }
        const bool tillKilled = c.fault == Fault::TillKilled || c.fault == Fault::TillKilledAwaitingAnswer;
        EXPECT_EQ(selling.crashed, tillKilled) << selling.errors.toStdString();
        if (!tillKilled) {
            EXPECT_EQ(selling.exitCode, 0) << selling.errors.toStdString();
        }
        if (c.fault == Fault::None) {
            EXPECT_EQ(sales.size(), 5u);
            EXPECT_EQ(selling.summary, "1 0 0") << "the last sale goes at once";
        }

        // The program starts again, with its server back: whatever waits goes now.
        if (!m_serving)
            Serve();
        QStringList again{"send", "--folder", m_till, "--catalogue", m_catalogue};
        std::function<bool(QProcess&)> release;
        if (delayed) {
            // The delayed sale reaches the server just as the till is about to send it again.
            again << "--pause-on" << KeyIn(selling.steps.value(c.step - 1));
            release = [this](QProcess& process) {
                m_relay->ReleaseRequest([&process] { process.write(QByteArray(till::kGo) + '\n'); });
                return false;
            };
        }
        const TillRun sending = RunTill(again, sales, release);
        if (delayed) {
            EXPECT_GT(sending.pausedAt, 0) << "the till did not send the delayed sale again";
            EXPECT_TRUE(m_relay->RequestAnswered()) << "the server did not answer the delayed sale";
        }
        m_relay->Disarm();
        EXPECT_EQ(sending.exitCode, 0) << sending.errors.toStdString();
        EXPECT_FALSE(sending.summary.isEmpty());
        EXPECT_EQ(sending.summary.section(' ', 1, 1), "0")
            << "waiting after a start online: " << sending.summary.toStdString();
        EXPECT_TRUE(WaitingFiles().isEmpty()) << WaitingFiles().join(' ').toStdString();

        CheckServer(c, sales);
        CheckSetAside(sales);
        if (::testing::Test::HasFailure()) {
            std::cerr << "selling run:\n  " << selling.steps.join("\n  ").toStdString() << "\n"
                      << selling.notices.join("\n").toStdString() << "\n"
                      << selling.errors.toStdString() << "\nsending run:\n  "
                      << sending.steps.join("\n  ").toStdString() << "\n"
                      << sending.notices.join("\n").toStdString() << "\n"
                      << sending.errors.toStdString() << "\n";
        }
        return selling.steps;
    }

    QStringList WaitingFiles() const
    {
        QStringList waiting;
        for (const QString& name : QDir(m_till + "Cache/Update").entryList(QDir::Files))
            if (PendingSalesDay(name).isValid())
                waiting << name;
        return waiting;
    }

    /// Each sale that the server holds is one that the till made, whole; each that the till confirmed is there.
    void CheckServer(const Case& c, const std::map<QString, MadeSale>& sales)
    {
        const DataSet stored = Query(
            ComposeSql("Select A.slID, A.slNo, A.qtyTotal, A.total, Count(B.slDetailID) As lines, Sum(B.qty) As qty, "
                       "Sum(B.amount) As amount From TrtSale A Left Join TrtSaleDetails B On B.slID=A.slID Where "
                       "A.remark=%Tag% Group By A.slID, A.slNo, A.qtyTotal, A.total",
                       {{"Tag", c.tag}}));
        std::set<QString> numbers;
        std::set<QString> found;
        for (const Row row : stored) {
            const QString key = row.Text("slID").trimmed();
            found.insert(key);
            const auto made = sales.find(key);
            if (made == sales.end()) {
                ADD_FAILURE() << "the server holds a sale that the till never made: " << key.toStdString();
                continue;
            }
            const MadeSale& sale = made->second;
            EXPECT_TRUE(sale.good) << "a refused sale is stored: " << key.toStdString();
            EXPECT_TRUE(numbers.insert(row.Text("slNo").trimmed()).second) << "a number twice: " << key.toStdString();
            EXPECT_EQ(row.Text("slNo").trimmed(), sale.number) << key.toStdString();
            EXPECT_EQ(row.Int("lines"), sale.lines) << "lines of " << key.toStdString();
            EXPECT_EQ(row.Int("qty"), sale.qty) << "quantity of " << key.toStdString();
            EXPECT_EQ(row.Int("qtyTotal"), sale.qty) << "total quantity of " << key.toStdString();
            EXPECT_EQ(row.Amount("amount").Text(), sale.amount.Text()) << "amount of " << key.toStdString();
            EXPECT_EQ(row.Amount("total").Text(), sale.amount.Text()) << "total of " << key.toStdString();
        }
        std::set<QString> given;
        for (const auto& [key, sale] : sales) {
            EXPECT_TRUE(given.insert(sale.number).second) << "the number " << sale.number.toStdString() << " twice";
            if (sale.good && sale.kept) {
                EXPECT_TRUE(found.contains(key)) << "a confirmed sale is lost: " << key.toStdString();
            }
        }
    }

    /// The refused sale is set aside once when it was kept, and never a good one.
    void CheckSetAside(const std::map<QString, MadeSale>& sales)
    {
        std::map<QString, int> aside;
        const QDir refused(m_till + "Cache/Update/Refused");
        for (const QString& name : refused.entryList(QDir::Files))
            for (const PendingBlock& block : ReadPendingSales(ReadFile(refused.filePath(name)))) {
                EXPECT_TRUE(block.sale) << block.damage.toStdString();
                if (block.sale)
                    ++aside[block.sale->slID];
            }
        for (const auto& [key, sale] : sales) {
            const int times = aside.contains(key) ? aside.at(key) : 0;
            if (sale.good) {
                EXPECT_EQ(times, 0) << "a good sale is set aside: " << key.toStdString();
            } else if (sale.kept) {
                EXPECT_EQ(times, 1) << "the refused sale, set aside once: " << key.toStdString();
            } else {
                EXPECT_LE(times, 1) << "the refused sale, set aside once at most: " << key.toStdString();
            }
        }
    }

    Case NextCase(Fault fault, int step, const QString& stepText)
    {
        const int n = m_cases++;
        return {.fault = fault,
                .step = step,
                .stepText = stepText,
                .seed = quint32(1000 * int(fault) + step),
                .day = kFirstDay.addDays(2 * n + 1),
                .tag = QString("%1/%2").arg(FaultName(fault)).arg(step)};
    }

    QTemporaryDir m_folder;
    std::unique_ptr<ServerProcess> m_server;
    quint16 m_port = 0;
    bool m_serving = false;
    std::unique_ptr<Relay> m_relay;
    QString m_till;
    QString m_catalogue;
    std::unique_ptr<TfrmCache> m_checker;
    int m_cases = 0;
};

TEST_P(TillFaultsTest, EveryConfirmedSaleArrivesOnceWhateverBefallsTheTill)
{
    const Fault fault = std::get<1>(GetParam());
    // A run without a fault shows the steps to walk, and must itself end well.
    const QStringList steps = RunCase(NextCase(Fault::None, 0, {}));
    ASSERT_FALSE(HasFailure());
    ASSERT_GE(steps.size(), 30) << steps.join('\n').toStdString();
    int cases = 0;
    for (int step = 1; step <= steps.size(); ++step) {
        if ((StrikesAtAnswer(fault) && !RequestFollows(steps[step - 1])) ||
            (fault == Fault::SaleDelayed && !SaleFollows(steps[step - 1])))
            continue;
        RunCase(NextCase(fault, step, steps[step - 1]));
        ++cases;
        if (HasFailure())
            break;
    }
    // The requests: a question about each of the two files kept offline and the sends of their three sales, then the
    // sends of the two sales sold online, which need no question.
    EXPECT_GE(cases, fault == Fault::SaleDelayed ? 5 : StrikesAtAnswer(fault) ? 7 : 30);

    const Ran verified = m_server->RunOnData({"verify"}, {"--tenant", "Zero"});
    EXPECT_EQ(verified.code, 0) << verified.out.toStdString() << verified.err.toStdString();
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Database, Fault>>& info)
{
    return std::string(std::get<0>(info.param) == Database::Sqlite ? "Sqlite" : "Postgres") + "_" +
           FaultName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EachFault, TillFaultsTest,
                         ::testing::Combine(::testing::Values(Database::Sqlite),
                                            ::testing::Values(Fault::TillKilled, Fault::ServerKilled,
                                                              Fault::ConnectionCut, Fault::AnswerLost,
                                                              Fault::TillKilledAwaitingAnswer,
                                                              Fault::ServerKilledAnswering, Fault::SaleDelayed)),
                         CaseName);
// What the till's files do is the same on either database; what the server does when it dies, or when a second
// copy of a sale meets the first, is the database's.
INSTANTIATE_TEST_SUITE_P(ServerFaults, TillFaultsTest,
                         ::testing::Combine(::testing::Values(Database::Postgres),
                                            ::testing::Values(Fault::ServerKilled, Fault::ServerKilledAnswering,
                                                              Fault::SaleDelayed)),
                         CaseName);

} // namespace
} // namespace pellora::retail
