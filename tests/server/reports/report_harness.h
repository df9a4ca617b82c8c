#pragma once

// What every report test does around its books: a real server on the test's database with Acme's administrator and
// a shop's clerk logged in, the reports called with their arguments quoted as the client quotes them, and the cases
// that a report is checked against.

#include "tests/server/service/served_tenants.h"

#include <functional>
#include <map>

namespace pellora::server::testing {

/// A report's arguments by parameter name.
using Given = std::map<QString, QString>;

/// One case of a report: what it shows, the arguments that it gives beside the books' defaults, the rows that it
/// expects, and whether the clerk asks.
struct Case {
    const char* what;
    Given given;
    QString rows;
    bool clerk = false;
};

/// Rows joined as a report's rows are.
QString Join(std::initializer_list<QString> rows);

/// A bill as a client saves it: its header's further columns and values, then its lines' columns and each line's
/// values, and at last its audit, unless it is left open.
struct StoredBill {
    QString header;
    QString key;
    QString id;
    QString columns;
    QString values;
    QString lineColumns;
    QStringList lines;
    bool audited = true;
    /// The lines' table, where it is not the header's name with "Details".
    QString lineTable = {};
};

/// Records the user's login on the connection to Acme, as the login window does, so that reports may name the user.
void LogIn(wire::Connection& connection, const QString& user, const QString& userID);

/// The statements that save the bill in the tenant, as one batch: its header, its lines numbered from "0001", and
/// its audit.
QStringList Statements(const QString& tenant, const StoredBill& bill);

class ReportHarness : public ServedTenants {
protected:
    /// Makes the administrator "admin" ({U-ADMIN}) and the clerk "clerk" ({U-CLERK}, employee {E1}) of Acme, lets the
    /// bills of 2024 be audited in Acme and Other, and connects both users to Acme, logged in.
    void SetUp() override;

    /// The procedure's call with its arguments, each quoted as the client quotes it.
    static QString Call(const QString& procedure, const QStringList& arguments);
    /// The rows of a report, as ServedTenants::Rows() writes them.
    QString Report(wire::Connection& connection, const QString& procedure, const QStringList& arguments);
    /// The same, called with the arguments of its declared list, by the administrator or the clerk.
    QString Report(const QString& procedure, const QString& declared, const Given& given, bool clerk = false);
    /// The reason why the server refused the call; empty when it answered.
    QString Refusal(wire::Connection& connection, const QString& procedure, const QStringList& arguments);

    /// The arguments of a declared list: the books' defaults, then what `given` sets, every other parameter empty.
    /// As the clerk, the clerk is the user ("@userName", "@userID") unless `given` names another.
    QStringList Arguments(const QString& declared, const Given& given, bool clerk = false) const;
    /// Checks each case's rows, called by Report() with the declared list.
    void Expect(const QString& procedure, const QString& declared, const std::vector<Case>& cases);

    /// Sends the statements as one batch, as a client saves a bill; by the administrator unless a connection is given.
    static void Run(wire::Connection& connection, const QStringList& statements);
    void Run(const QStringList& statements) { Run(*m_admin, statements); }
    /// Writes in the tenant's database as the server does, in one transaction.
    void ServerWrites(const QString& tenant, const std::function<void(Writer&)>& work);

    /// Connected to Acme: as the administrator, and as the clerk.
    std::unique_ptr<wire::Connection> m_admin;
    std::unique_ptr<wire::Connection> m_clerk;
    /// The arguments that every call of the books' reports gives unless a case says otherwise: the administrator as
    /// the user and "0000" as the message number, and what the books add, such as their days.
    Given m_defaults{{"@userName", "{U-ADMIN}"}, {"@userID", "{U-ADMIN}"}, {"@messageNo", "0000"}};
};

} // namespace pellora::server::testing
