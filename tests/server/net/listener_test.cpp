#include "platform/error.h"
#include "platform/wire/connection.h"
#include "server/net/listener.h"
#include "server/net/tls_channel.h"
#include "tests/support/printers.h"

#include <QElapsedTimer>
#include <QSslSocket>

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace pellora::server {
namespace {

using namespace std::chrono_literals;
using namespace wire;

const QString kSecret = "the-installations-secret-9f2c";
const QString kWrongSecret = "a-guess-that-must-not-be-logged";

const ServerIdentity& Identity()
{
    static const ServerIdentity identity = ServerIdentity::Generate();
    return identity;
}

/// A place where requests wait until the test lets them go on.
class Gate {
public:
    void Pass()
    {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait_for(lock, 20s, [&] { return m_open; });
    }
    void WaitForSomeone()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, 10s, [&] { return m_waiting > 0; });
    }
    void Open()
    {
        const std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_waiting = 0;
    bool m_open = false;
};

struct FakeSession : Session {
    QString tenant;
};

/// The product table of a large chain.
Table Products()
{
    Table products({{"productID"}, {"styleNo"}, {"colorNo"}, {"sizeNo"}, {"price", FieldType::Money}});
    for (int i = 0; i < 200'000; ++i) {
        products.AppendRow({QString("{%1-0000-0000-0000-000000000000}").arg(i, 8, 16, QChar(u'0')),
                            QString("S%1").arg(i / 60, 5, 10, QChar(u'0')), QString::number(i % 12),
                            QString::number(i % 5 + 36), Money::FromUnits(qint64{i} * 100)});
    }
    return products;
}

/// Answers every request from what it asked, and keeps what it was asked.
class FakeService : public Service {
public:
    Admission Authenticate(const Hello& hello, const Peer& peer) override
    {
        EXPECT_EQ(peer.address, QHostAddress::LocalHost);
        if (hello.clientNo != "001" || hello.secret != kSecret)
            throw Error("客户端编号或密钥不符");
        auto session = std::make_unique<FakeSession>();
        session->tenant = hello.tenant;
        const QString versions = hello.tenant == "Shop_1" ? "TbsUnits=4,1" : "";
        return {std::move(session), Welcome{hello.clientNo, {"Zero", "Shop_1"}, versions}};
    }

    Result Handle(Session& session, const Request& request) override
    {
        auto& tenant = static_cast<FakeSession&>(session).tenant;
        {
            const std::lock_guard lock(m_mutex);
            m_requests.push_back(EncodeRequest({0, request}));
        }
        if (const auto* use = std::get_if<UseTenant>(&request)) {
            tenant = use->tenant;
            return Versions{"TbsStyles=9,0"};
        }
        if (const auto* query = std::get_if<Query>(&request)) {
            if (query->statement == "slow")
                gate.Pass();
            if (query->statement == "refused")
                throw Error("列 foo 不存在");
            if (query->statement == "busy")
                throw PassingFailure("数据库正忙");
            if (query->statement == "broken")
                throw std::runtime_error("out of luck");
            if (query->statement == "wrong kind")
                return Done{};
            if (query->statement == "products")
                return Rows{Products()};
            Table rows({{"tenant"}, {"statement"}});
            rows.AppendRow({tenant, query->statement});
            return Rows{rows};
        }
        if (std::holds_alternative<GetVersion>(request))
            return Versions{tenant + "=1,2"};
        if (const auto* get = std::get_if<GetFileVersions>(&request))
            return FileVersions{QString(get->names).replace("bpl", "3.0")};
        if (const auto* download = std::get_if<DownLoad>(&request))
            return Chunk{2500, QByteArray(std::min<qint64>(download->chunkSize, 2500 - download->start), 'x')};
        return Done{};
    }

    /// What it was asked, encoded.
    QList<QByteArray> Requests()
    {
        const std::lock_guard lock(m_mutex);
        return m_requests;
    }

    Gate gate;

private:
    std::mutex m_mutex;
    QList<QByteArray> m_requests;
};

/// Lines logged from any thread.
class Log {
public:
    std::function<void(const QString&)> Sink()
    {
        return [this](const QString& line) {
            const std::lock_guard lock(m_mutex);
            m_lines << line;
        };
    }
    QStringList Lines()
    {
        const std::lock_guard lock(m_mutex);
        return m_lines;
    }
    /// Lines are written as their connection ends, which may be just after the client has noticed.
    QStringList WaitForLines(qsizetype count)
    {
        QElapsedTimer timer;
        timer.start();
        while (Lines().size() < count && timer.elapsed() < 5000)
            std::this_thread::sleep_for(10ms);
        return Lines();
    }

private:
    std::mutex m_mutex;
    QStringList m_lines;
};

Hello Greeting(const QString& tenant = {}, const QString& secret = kSecret)
{
    return {.clientNo = "001", .secret = secret, .tenant = tenant};
}

/// Speaks TLS to the listener, but writes and reads frames as raw bytes.
class RawClient {
public:
    explicit RawClient(quint16 port)
    {
        m_socket.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_socket.connectToHostEncrypted("127.0.0.1", port);
        EXPECT_TRUE(m_socket.waitForEncrypted(5000)) << m_socket.errorString().toStdString();
    }

    void Send(const QByteArray& bytes)
    {
        m_socket.write(bytes);
        while (m_socket.bytesToWrite() > 0 && m_socket.waitForBytesWritten(5000)) {
        }
    }

    /// The next reply, or none when the connection ended first.
    std::optional<Reply> Receive()
    {
        for (;;) {
            m_frames.Append(m_socket.readAll());
            if (const auto message = m_frames.Next())
                return DecodeReply(*message);
            if (!m_socket.waitForReadyRead(5000))
                return std::nullopt;
        }
    }

    /// Whether the server has closed the connection.
    bool Ended()
    {
        while (m_socket.waitForReadyRead(5000))
            m_socket.readAll();
        return m_socket.state() != QAbstractSocket::ConnectedState;
    }

private:
    QSslSocket m_socket;
    FrameReader m_frames;
};

/// A port that takes connections and never says a word: the system accepts them, nobody reads them.
class SilentPort {
public:
    SilentPort()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        EXPECT_EQ(::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size), 0);
        EXPECT_EQ(::listen(m_socket, 8), 0);
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
    }
    ~SilentPort() { ::close(m_socket); }
    int Socket() const { return m_socket; }
    quint16 Port() const { return m_port; }

private:
    int m_socket = -1;
    quint16 m_port = 0;
};

class ListenerTest : public testing::Test {
protected:
    ListenerTest()
        : m_listener(std::make_unique<Listener>(
              service, ListenerOptions{.port = 0, .identity = Identity(), .greetingTime = 2s, .log = log.Sink()}))
    {
    }

    ~ListenerTest() override
    {
        service.gate.Open();
        m_listener->Stop();
        for (const QString& line : log.Lines()) {
            EXPECT_FALSE(line.contains(kSecret)) << line.toStdString();
            EXPECT_FALSE(line.contains(kWrongSecret)) << line.toStdString();
        }
    }

    ServerAddress Address() const { return {"127.0.0.1", m_listener->Port(), QSslCertificate(Identity().certificate)}; }

    /// An open connection to the listener.
    std::unique_ptr<Connection> Connect(const QString& tenant = {})
    {
        auto connection = std::make_unique<Connection>();
        connection->Open(Address(), Greeting(tenant), 5s);
        return connection;
    }

    FakeService service;
    Log log;
    std::unique_ptr<Listener> m_listener;
};

TEST_F(ListenerTest, EveryOperationMakesTheRoundTrip)
{
    Connection connection;
    const Welcome welcome = connection.Open(Address(), Greeting("Shop_1"), 5s);
    EXPECT_EQ(welcome.clientNo, "001");
    EXPECT_EQ(welcome.tenants, QStringList({"Zero", "Shop_1"}));
    EXPECT_EQ(welcome.versions, "TbsUnits=4,1");
    EXPECT_TRUE(connection.IsOpen());
    EXPECT_EQ(connection.Open(Address(), Greeting(), 5s).versions, "");

    EXPECT_EQ(connection.Call<Versions>(UseTenant{"Shop_1"}, 5s).list, "TbsStyles=9,0");
    const Table rows = connection.Call<Rows>(Query{"select '衬衫'"}, 5s).table;
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.At(0, "tenant"), Value("Shop_1"));
    EXPECT_EQ(rows.At(0, "statement"), Value("select '衬衫'"));
    EXPECT_EQ(connection.Call<Versions>(GetVersion{}, 5s).list, "Shop_1=1,2");
    EXPECT_EQ(connection.Call<FileVersions>(GetFileVersions{"a.bpl,b.bpl"}, 5s).list, "a.3.0,b.3.0");
    const Chunk chunk = connection.Call<Chunk>(DownLoad{.file = "qxSale.bpl", .start = 2000, .chunkSize = 1000}, 5s);
    EXPECT_EQ(chunk.total, 2500);
    EXPECT_EQ(chunk.bytes, QByteArray(500, 'x'));

    Delta delta{.fields = {{"unitID"}, {"unitName"}}};
    delta.changes.push_back({.kind = RowChange::Kind::Update, .before = {"{1}", "件"}, .after = {"{1}", "双"}});
    const std::vector<Request> writes = {Execute{"update TbsUnits set unitName='件'"},
                                         Batch{{"delete from TbsUnits", "insert into TbsUnits values (1)"}},
                                         Apply{"TbsUnits", delta}};
    for (const Request& write : writes)
        EXPECT_TRUE(std::holds_alternative<Done>(connection.Call(write, 5s)));

    const QList<QByteArray> asked = service.Requests();
    ASSERT_EQ(asked.size(), 8);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(asked[5 + i], EncodeRequest({0, writes[i]})) << i;
    EXPECT_EQ(log.Lines(), QStringList());
}

TEST_F(ListenerTest, AWholeProductTableArrivesInOneReply)
{
    const Table products = Connect()->Call<Rows>(Query{"products"}, 60s).table;
    EXPECT_EQ(products.ToPacket(), Products().ToPacket());
}

TEST_F(ListenerTest, ARefusedRequestLeavesTheConnectionOpen)
{
    const auto connection = Connect();
    struct Case {
        const char* statement;
        QString reason;
        /// Whether the client may send it again: no rule refused it.
        bool passing;
    };
    const Case refusals[] = {
        {"refused", "列 foo 不存在", false},
        {"busy", "数据库正忙", true},
        {"broken", "服务器内部错误", true},
        {"wrong kind", "服务器内部错误", true},
    };
    for (const auto& [statement, reason, passing] : refusals) {
        try {
            connection->Call(Query{statement}, 5s);
            ADD_FAILURE() << statement;
        } catch (const RefusedError& error) {
            EXPECT_EQ(error.Message(), reason) << statement;
            EXPECT_EQ(error.IsPassing(), passing) << statement;
        }
        EXPECT_TRUE(connection->IsOpen());
        EXPECT_EQ(connection->Call<Rows>(Query{"select 1"}, 5s).table.RowCount(), 1);
    }
    EXPECT_THROW(connection->Call(Greeting(), 5s), Error);

    const QStringList lines = log.Lines();
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith("127.0.0.1:") && lines[0].contains("Query") && lines[0].contains("列 foo 不存在"));
    EXPECT_TRUE(lines[1].contains("数据库正忙"));
    EXPECT_TRUE(lines[2].contains("out of luck"));
}

TEST_F(ListenerTest, AWrongSecretIsRefusedAndTheNextClientServed)
{
    Connection connection;
    try {
        connection.Open(Address(), Greeting("Shop_1", kWrongSecret), 5s);
        ADD_FAILURE();
    } catch (const RefusedError& error) {
        EXPECT_EQ(error.Message(), "客户端编号或密钥不符");
    }
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_THROW(connection.Call(GetVersion{}, 5s), ConnectionError);

    EXPECT_EQ(connection.Open(Address(), Greeting("Shop_1"), 5s).versions, "TbsUnits=4,1");
    EXPECT_EQ(connection.Call<Versions>(GetVersion{}, 5s).list, "Shop_1=1,2");
    const QStringList lines = log.WaitForLines(1);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("001") && lines[0].contains("客户端编号或密钥不符")) << lines[0].toStdString();
    EXPECT_TRUE(service.Requests().size() == 1);
}

TEST_F(ListenerTest, OnlyThePinnedCertificateIsAccepted)
{
    FakeService otherService;
    Listener impostor(otherService, {.port = 0, .identity = ServerIdentity::Generate(), .log = log.Sink()});
    ServerAddress address = Address();
    address.port = impostor.Port();
    Connection connection;
    try {
        connection.Open(address, Greeting(), 5s);
        ADD_FAILURE();
    } catch (const ConnectionError& error) {
        EXPECT_EQ(error.Message(), "服务器 127.0.0.1 的证书与登记的不符");
    }
    EXPECT_FALSE(connection.IsOpen());

    address = Address();
    address.certificate = QSslCertificate(ServerIdentity::Generate().certificate);
    EXPECT_THROW(connection.Open(address, Greeting(), 5s), ConnectionError);
    address.certificate = QSslCertificate();
    EXPECT_THROW(connection.Open(address, Greeting(), 5s), ConnectionError);

    address = Address();
    address.host = "localhost";
    EXPECT_EQ(connection.Open(address, Greeting(), 5s).clientNo, "001");
    EXPECT_TRUE(otherService.Requests().isEmpty());
    EXPECT_TRUE(service.Requests().isEmpty());
}

TEST_F(ListenerTest, BadFramesEndOnlyTheirConnection)
{
    Hello otherVersion = Greeting();
    otherVersion.protocol = kProtocolVersion + 1;
    const QByteArray hello = PackFrame(EncodeRequest({1, Greeting()}));
    struct Case {
        const char* what;
        QByteArray bytes;
        /// The id of the refusal; none when no reply can come.
        std::optional<quint32> refusal;
    };
    const Case cases[] = {
        {"not compressed", QByteArray("\x05\0\0\0hello", 9), 0},
        {"too large", QByteArray("\xFF\xFF\xFF\x7F", 4) + QByteArray(1000, 'x'), 0},
        {"too large before Hello", PackFrame(EncodeRequest({2, Query{QString(100'000, 'x')}})), 0},
        {"unknown operation", PackFrame(QByteArray("\x07\0\0\0\x63", 5)), 7},
        {"damaged Hello", PackFrame(EncodeRequest({8, Greeting()}).chopped(1)), 8},
        {"not a Hello first", PackFrame(EncodeRequest({9, GetVersion{}})), 9},
        {"another protocol", PackFrame(EncodeRequest({10, otherVersion})), 10},
        {"truncated", hello.left(hello.size() / 2), std::nullopt},
    };
    for (qsizetype i = 0; i < std::ssize(cases); ++i) {
        const Case& test = cases[i];
        RawClient client(m_listener->Port());
        client.Send(test.bytes);
        if (test.refusal) {
            const std::optional<Reply> reply = client.Receive();
            ASSERT_TRUE(reply.has_value()) << test.what;
            EXPECT_EQ(reply->id, *test.refusal) << test.what;
            EXPECT_TRUE(std::holds_alternative<Refusal>(reply->outcome)) << test.what;
            EXPECT_TRUE(client.Ended()) << test.what;
        }
        // A truncated frame is noticed once the client gives up on it.
    }
    const QStringList lines = log.WaitForLines(std::ssize(cases));
    EXPECT_EQ(lines.size(), std::ssize(cases)) << lines.join('\n').toStdString();

    EXPECT_EQ(Connect()->Call<Versions>(GetVersion{}, 5s).list, "=1,2");
    EXPECT_EQ(service.Requests().size(), 1);
}

TEST_F(ListenerTest, ADoubleHelloIsRefusedAndTheConnectionGoesOn)
{
    RawClient client(m_listener->Port());
    client.Send(PackFrame(EncodeRequest({1, Greeting()})) + PackFrame(EncodeRequest({2, Greeting()})) +
                PackFrame(EncodeRequest({3, GetVersion{}})));
    EXPECT_TRUE(std::holds_alternative<Result>(client.Receive().value().outcome));
    const Reply refused = client.Receive().value();
    EXPECT_EQ(refused.id, 2u);
    EXPECT_TRUE(std::holds_alternative<Refusal>(refused.outcome));
    EXPECT_EQ(client.Receive().value().id, 3u);
}

TEST_F(ListenerTest, AConnectionThatSaysNoHelloInTimeIsClosed)
{
    Listener impatient(service, {.port = 0, .identity = Identity(), .greetingTime = 300ms, .log = log.Sink()});
    RawClient client(impatient.Port());
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(client.Ended());
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(log.WaitForLines(1).size(), 1);
}

TEST_F(ListenerTest, TheClientsTimeLimitHoldsAgainstAServerThatSaysNothing)
{
    const auto timed = [](const std::function<void()>& action) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_THROW(action(), ConnectionError);
        return std::chrono::milliseconds(timer.elapsed());
    };

    const SilentPort silent;
    Connection connection;
    const ServerAddress nowhere{"127.0.0.1", silent.Port(), QSslCertificate(Identity().certificate)};
    const auto connecting = timed([&] { connection.Open(nowhere, Greeting(), 300ms); });
    EXPECT_GE(connecting, 250ms);
    EXPECT_LT(connecting, 2000ms);
    EXPECT_FALSE(connection.IsOpen());

    connection.Open(Address(), Greeting(), 5s);
    const auto asking = timed([&] { connection.Call(Query{"slow"}, 300ms); });
    EXPECT_GE(asking, 250ms);
    EXPECT_LT(asking, 2000ms);
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_LT(timed([&] { connection.Call(GetVersion{}, 5s); }), 100ms);
}

TEST_F(ListenerTest, TheClientsTimeLimitHoldsAgainstAServerThatVanishesMidReply)
{
    const SilentPort port;
    std::thread server([&] {
        const int socket = ::accept4(port.Socket(), nullptr, nullptr, SOCK_NONBLOCK);
        const TlsContext context(Identity());
        TlsChannel channel(socket, context, -1);
        const QDeadlineTimer deadline(5s);
        channel.Handshake(deadline);
        FrameReader frames;
        while (!frames.Next()) {
            const QByteArray bytes = channel.Read(deadline);
            ASSERT_FALSE(bytes.isEmpty());
            frames.Append(bytes);
        }
        const QByteArray welcome = PackFrame(EncodeReply({1, Result(Welcome{"001", {"Zero"}, QString(500, 'v')})}));
        channel.Write(welcome.left(welcome.size() / 2), deadline);
        channel.Close();
    });

    Connection connection;
    QElapsedTimer timer;
    timer.start();
    try {
        connection.Open({"127.0.0.1", port.Port(), QSslCertificate(Identity().certificate)}, Greeting(), 10s);
        ADD_FAILURE();
    } catch (const ConnectionError& error) {
        EXPECT_EQ(error.Message(), "与服务器的连接已断开");
    }
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_FALSE(connection.IsOpen());
    server.join();
}

TEST_F(ListenerTest, ConnectionsAreServedSideBySide)
{
    auto slow = std::async(std::launch::async, [&] {
        Connection connection;
        connection.Open(Address(), Greeting(), 5s);
        return connection.Call<Rows>(Query{"slow"}, 20s).table.RowCount();
    });
    service.gate.WaitForSomeone();

    // The slow request waits at the gate until the quick one is answered.
    EXPECT_EQ(Connect()->Call<Rows>(Query{"quick"}, 5s).table.RowCount(), 1);
    EXPECT_EQ(slow.wait_for(0s), std::future_status::timeout);

    service.gate.Open();
    EXPECT_EQ(slow.get(), 1);
}

TEST_F(ListenerTest, StoppingEndsConnectionsOnceTheirRepliesAreOut)
{
    const auto idle = Connect();
    auto busy = std::async(std::launch::async, [&] {
        Connection connection;
        connection.Open(Address(), Greeting(), 5s);
        const int rows = connection.Call<Rows>(Query{"slow"}, 20s).table.RowCount();
        std::this_thread::sleep_for(200ms);
        EXPECT_THROW(connection.Call(GetVersion{}, 5s), ConnectionError);
        return rows;
    });
    service.gate.WaitForSomeone();

    auto stopping = std::async(std::launch::async, [&] { m_listener->Stop(); });
    EXPECT_EQ(stopping.wait_for(300ms), std::future_status::timeout);
    service.gate.Open();
    EXPECT_EQ(stopping.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(busy.get(), 1);

    QElapsedTimer timer;
    timer.start();
    try {
        idle->Call(GetVersion{}, 5s);
        ADD_FAILURE();
    } catch (const ConnectionError& error) {
        EXPECT_EQ(error.Message(), "与服务器的连接已断开");
    }
    EXPECT_THROW(Connect(), ConnectionError);
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(log.Lines(), QStringList());
}

} // namespace
} // namespace pellora::server
