#pragma once

// A real server on a loopback port, over a data folder of its own with three tenants on the test's database.

#include "platform/wire/connection.h"
#include "server/net/listener.h"
#include "server/service/product.h"
#include "server/service/registry.h"
#include "tests/support/printers.h"
#include "tests/support/server/test_databases.h"

#include <QMutex>

namespace pellora::server::testing {

/// How long a test waits for an answer: making a tenant's database takes seconds on a busy machine.
inline constexpr std::chrono::seconds kAnswerLimit{60};

/// The operator "Zero" and two chains, "Acme" and "Other"; installation A may use Zero and Acme, B only Other.
class ServedTenants : public DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    struct Enrolled {
        QString clientNo;
        QString secret;
    };

    /// Stops serving, and serves again from another store of the same data folder, as a server does that is started
    /// anew. Connections made before are cut.
    void Restart(std::unique_ptr<TenantStore> store);

    /// A connection of an installation, working in the tenant (none for an empty one).
    std::unique_ptr<wire::Connection> Connect(const Enrolled& installation, const QString& tenant);
    wire::ServerAddress Address() const;

    /// A statement's rows, each as its fields' texts joined by "|", rows joined by "; ".
    static QString Rows(const Table& table);
    QString Select(wire::Connection& connection, const QString& statement);
    void Execute(wire::Connection& connection, const QString& statement);

    std::unique_ptr<ServerFolder> m_folder;
    std::unique_ptr<TenantStore> m_store;
    std::unique_ptr<TenantService> m_service;
    std::unique_ptr<Listener> m_listener;
    Enrolled m_a;
    Enrolled m_b;

    QMutex m_logMutex;
    QStringList m_log;

private:
    void Serve();
};

} // namespace pellora::server::testing
