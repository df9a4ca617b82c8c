#pragma once

#include "platform/data/table.h"
#include "server/sql/compiler.h"
#include "server/store/writer.h"

#include <QDate>

#include <functional>
#include <map>
#include <optional>

namespace pellora::server {

class TenantStore;

/// What a procedure is given: the tenant's database through its writer, and its arguments by position.
struct ProcedureCall {
    Writer& writer;
    /// The server's tenants, for the procedures of the operator's tenant.
    TenantStore& tenants;
    std::vector<Value> arguments;
    /// The user whose login the connection recorded, by `userID`; none before a login.
    std::optional<Value> user = {};
    /// The server's date when the call came, from which what is due is counted.
    QDate today = QDate::currentDate();

    /// The argument at a position, or null when the call gave fewer.
    Value Argument(size_t position) const { return position < arguments.size() ? arguments[position] : Value(); }
};

/// The procedures that clients call by name: the server runs them itself, not the database.
class Procedures {
public:
    using Body = std::function<Table(ProcedureCall& call)>;

    /// Whether a procedure only reads, which needs no transaction, or also writes.
    enum class Access { Reads, Writes };

    /// Names ignore case.
    void Register(const QString& name, Access access, Body body);
    /// Throws Error when there is no procedure of that name.
    Table Run(const QString& name, ProcedureCall& call) const;
    /// False also for a procedure that does not exist, which is refused when run.
    bool Writes(const QString& name) const;

    /// The procedures of the product: the reference guard of every table window, the purge of a deleted tenant, the
    /// monthly and daily closings, and the reports.
    static Procedures Standard();

private:
    struct Procedure {
        Access access;
        Body body;
    };
    std::map<QString, Procedure> m_procedures;
};

/// The one-field, one-row result by which a procedure answers with a text.
Table TextResult(const QString& field, const QString& text);

} // namespace pellora::server
