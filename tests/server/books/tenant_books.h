#pragma once

// What the books' tests share: a client of the tenant "Acme" of the real server, which saves bills, steps their
// status and reads what the books made of them.

#include "tests/server/service/served_tenants.h"

#include <chrono>

namespace pellora::server::testing {

class TenantBooks : public ServedTenants {
protected:
    /// Connects to "Acme" and puts in the rows that the bills name.
    void SetUpTenant(const QStringList& rows)
    {
        ServedTenants::SetUp();
        if (HasFatalFailure())
            return;
        m_acme = Connect(m_a, "Acme");
        Run(rows);
    }

    void Run(const QStringList& statements)
    {
        using namespace std::chrono_literals;
        m_acme->Call<wire::Done>(wire::Batch{statements}, kAnswerLimit);
    }
    QString Select(const QString& statement) { return ServedTenants::Select(*m_acme, statement); }

    /// The reason why the server refused a statement; empty when it took it.
    QString Refused(const QString& statement)
    {
        try {
            Execute(*m_acme, statement);
        } catch (const wire::RefusedError& error) {
            return error.Message();
        }
        return {};
    }

    /// A status step of a bill of the kind, whose `header` and `key` name its table and key column.
    template <typename Kind>
    static QString StepStatement(const Kind& kind, const QString& key, const QString& status)
    {
        return QString("Update %1 Set status='%2' Where %3='%4'").arg(kind.header, status, kind.key, key);
    }
    template <typename Kind>
    void Step(const Kind& kind, const QString& key, const QString& status)
    {
        Execute(*m_acme, StepStatement(kind, key, status));
    }
    template <typename Kind>
    QString RefusedStep(const Kind& kind, const QString& key, const QString& status)
    {
        return Refused(StepStatement(kind, key, status));
    }

    std::unique_ptr<wire::Connection> m_acme;
};

} // namespace pellora::server::testing
