/*
 * Builds a complete running server for a test and takes it down again afterwards. The folder comes
 * first, then a store with its tenants and enrolments, then a service over the store and a
 * listener over the service; they are released in the opposite order. Serve is shared by the first
 * start and by Restart, so both run with the same settings. The remaining helpers open client
 * connections with the kept credentials and turn tables into text that a test can compare with one
 * string.
 */
#include "tests/server/service/served_tenants.h"

#include <gtest/gtest.h>

#include <QDir>

namespace pellora::server::testing {

using namespace std::chrono_literals;

void ServedTenants::SetUp()
{
    DatabaseTest::SetUp();
    // A fatal assertion leaves only the function it stands in, so the base's failure has to be
    // asked for here before anything is built on its database.
    if (HasFatalFailure())
        return;
    m_folder = std::make_unique<ServerFolder>(QDir(Folder()).filePath("server"));
    m_folder->Create(GetDialect() == Dialect::Postgres ? TestPostgresUrl() : QString(), UniquePrefix());
    m_store = Product::Get().OpenStore(*m_folder);
    CreateTenant(*m_store, kOperatorTenant, "运营中心", "zero-password");
    CreateTenant(*m_store, "Acme", "甲服饰", "acme-password");
    CreateTenant(*m_store, "Other", "乙鞋业", "other-password");
    {
        // The block closes the operator's database again before serving starts.
        std::unique_ptr<Database> operatorDatabase = m_store->Open(kOperatorTenant);
        Installations installations(*operatorDatabase);
        const auto [a, secretA] = installations.Enrol({kOperatorTenant, "Acme"});
        const auto [b, secretB] = installations.Enrol({"Other"});
        m_a = {a.clientNo, secretA};
        m_b = {b.clientNo, secretB};
    }
    Serve();
}

void ServedTenants::Restart(std::unique_ptr<TenantStore> store)
{
    // The listener was given the service and the service the store, so both must be gone before
    // the assignment destroys the old store. The folder stays, and with it the server's identity.
    m_listener.reset();
    m_service.reset();
    m_store = std::move(store);
    Serve();
}

void ServedTenants::Serve()
{
    const Product& product = Product::Get();
    m_service = std::make_unique<TenantService>(*m_store, product.Schemas(), product.GetProcedures());
    // Port 0 lets the system pick a free port, so a new listener may get another one.
    m_listener = std::make_unique<Listener>(*m_service, ListenerOptions{
                                                            .port = 0,
                                                            .identity = m_folder->Identity(),
                                                            .log =
                                                                [this](const QString& line) {
                                                                    // A test that reads m_log while the listener runs
                                                                    // must hold this mutex too.
                                                                    const QMutexLocker lock(&m_logMutex);
                                                                    // The analyser takes the captured this for null.
                                                                    // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage)
                                                                    m_log << line;
                                                                },
                                                        });
}

void ServedTenants::TearDown()
{
    // This also runs after SetUp gave up early, when resetting the empty pointers does nothing.
    m_listener.reset();
    m_service.reset();
    m_store.reset();
    DatabaseTest::TearDown();
}

wire::ServerAddress ServedTenants::Address() const
{
    return {"127.0.0.1", m_listener->Port(), QSslCertificate(m_folder->Identity().certificate)};
}

std::unique_ptr<wire::Connection> ServedTenants::Connect(const Enrolled& installation, const QString& tenant)
{
    auto connection = std::make_unique<wire::Connection>();
    // Wrong credentials throw here, but a tenant the installation may not use does not: the
    // connection then opens with no tenant in use.
    connection->Open(Address(), {.clientNo = installation.clientNo, .secret = installation.secret, .tenant = tenant},
                     kAnswerLimit);
    return connection;
}

QString ServedTenants::Rows(const Table& table)
{
    QStringList rows;
    for (int row = 0; row < table.RowCount(); ++row) {
        QStringList fields;
        // For example, the rows (02, it's) and (01, null) give "02|it's; 01|null"; a table without
        // rows gives an empty string.
        for (const Value& value : table.RowValues(row))
            fields << (value.IsNull() ? "null" : value.Text());
        rows << fields.join(u'|');
    }
    return rows.join("; ");
}

QString ServedTenants::Select(wire::Connection& connection, const QString& statement)
{
    return Rows(connection.Call<wire::Rows>(wire::Query{statement}, kAnswerLimit).table);
}

void ServedTenants::Execute(wire::Connection& connection, const QString& statement)
{
    connection.Call<wire::Done>(wire::Execute{statement}, kAnswerLimit);
}

} // namespace pellora::server::testing
