#include "server/service/tenant_work.h"

#include "server/store/versions.h"

#include <QRandomGenerator>
#include <QThread>

namespace pellora::server {

TenantWork::TenantWork(TenantStore& tenants, const QString& tenant, const Schema& schema, const Procedures& procedures)
    : m_tenant(tenant), m_schema(schema), m_database(tenants.Open(tenant)), m_writer(*m_database, schema, tenant),
      m_register(tenants), m_runner(m_writer, tenants, procedures, schema, &m_rights)
{
    m_writer.AddObserver(m_rules);
    // A step that the user may not take is refused before the books do its work.
    m_writer.AddObserver(m_rights);
    m_writer.AddObserver(m_books);
    m_writer.AddObserver(m_register);
}

template <typename Work>
void TenantWork::Transact(Work work)
{
    // Two writers that wait for each other's rows are parted by the database, which rolls one of them back: that
    // one is tried again, from the start, since nothing of it was kept.
    constexpr int kTries = 5;
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(*m_database);
            const Writer::Transaction writing(m_writer);
            books::Books::Transaction books(m_books);
            work();
            books.Finish();
            transaction.Commit();
            break;
        } catch (const StoreError& error) {
            m_register.RolledBack();
            m_rights.RolledBack();
            if (error.GetKind() != StoreError::Kind::Busy || attempt == kTries)
                throw;
            QThread::msleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(10, 50)) * attempt);
        } catch (...) {
            m_register.RolledBack();
            m_rights.RolledBack();
            throw;
        }
    }
    m_register.Committed();
    m_rights.Committed();
}

Table TenantWork::Run(const QString& text)
{
    const sql::Statement statement = m_runner.Compile(text);
    if (!m_runner.Writes(statement))
        return m_runner.Run(statement);
    Table rows;
    Transact([&] { rows = m_runner.Run(statement); });
    return rows;
}

void TenantWork::Batch(const QStringList& statements)
{
    Transact([&] {
        for (const QString& statement : statements)
            m_runner.Run(statement);
    });
}

void TenantWork::Apply(const QString& table, const Delta& delta)
{
    const TableSpec* spec = m_schema.Find(table);
    if (!spec)
        throw Error("表 " + table + " 不存在");
    Transact([&] { ApplyUpdates(m_writer, *spec, delta); });
}

QString TenantWork::Versions()
{
    return VersionList(*m_database, m_schema);
}

} // namespace pellora::server
