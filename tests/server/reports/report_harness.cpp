#include "tests/server/reports/report_harness.h"

#include "server/service/product.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {

using namespace std::chrono_literals;

QString Join(std::initializer_list<QString> rows)
{
    return QStringList(rows).join("; ");
}

QStringList Statements(const QString& tenant, const StoredBill& bill)
{
    QStringList batch{QString("Insert Into %1 (%2,aspID,%3) Values ('%4','%5',%6)")
                          .arg(bill.header, bill.key, bill.columns, bill.id, tenant, bill.values)};
    for (int item = 0; item < bill.lines.size(); ++item)
        batch << QString("Insert Into %1 (%2,itemNo,%3) Values ('%4','%5',%6)")
                     .arg(bill.lineTable.isEmpty() ? bill.header + "Details" : bill.lineTable, bill.key,
                          bill.lineColumns, bill.id)
                     .arg(item + 1, 4, 10, QChar('0'))
                     .arg(bill.lines[item]);
    if (bill.audited)
        batch << QString("Update %1 Set status='C' Where %2='%3'").arg(bill.header, bill.key, bill.id);
    return batch;
}

void LogIn(wire::Connection& connection, const QString& user, const QString& userID)
{
    connection.Call<wire::Done>(
        wire::Batch{{QString("Update TscUsers Set lastSucceded=getDate() Where userID='%1'").arg(userID),
                     QString("Insert Into TscLog (logID,aspID,userName,computerName) Values (newid(),'Acme','%1','pc')")
                         .arg(user)}},
        kAnswerLimit);
}

void ReportHarness::SetUp()
{
    ServedTenants::SetUp();
    if (HasFatalFailure())
        return;
    m_admin = Connect(m_a, "Acme");
    m_clerk = Connect(m_a, "Acme");

    // Bills of 2024 may be audited.
    for (const QString tenant : {"Acme", "Other"})
        ServerWrites(tenant, [&](Writer& writer) {
            ASSERT_TRUE(writer.Update(writer.TableNamed(u"TssConfiguration"), tenant,
                                      {{"ClosingYear", qint64(20)}, {"ClosingMonth", qint64(1)}}));
        });
    ServerWrites("Acme", [](Writer& writer) {
        writer.Insert(writer.TableNamed(u"TscUsers"),
                      {{"userID", "{U-ADMIN}"}, {"userName", "admin"}, {"isAdmin", true}});
        writer.Insert(writer.TableNamed(u"TscUsers"),
                      {{"userID", "{U-CLERK}"}, {"userName", "clerk"}, {"empID", "{E1}"}});
    });
    LogIn(*m_admin, "admin", "{U-ADMIN}");
    LogIn(*m_clerk, "clerk", "{U-CLERK}");
}

QString ReportHarness::Call(const QString& procedure, const QStringList& arguments)
{
    QStringList quoted;
    for (const QString& argument : arguments)
        quoted << "'" + QString(argument).replace("'", "''") + "'";
    return procedure + " " + quoted.join(",");
}

QString ReportHarness::Report(wire::Connection& connection, const QString& procedure, const QStringList& arguments)
{
    return Select(connection, Call(procedure, arguments));
}

QString ReportHarness::Report(const QString& procedure, const QString& declared, const Given& given, bool clerk)
{
    return Report(clerk ? *m_clerk : *m_admin, procedure, Arguments(declared, given, clerk));
}

QString ReportHarness::Refusal(wire::Connection& connection, const QString& procedure, const QStringList& arguments)
{
    try {
        Select(connection, Call(procedure, arguments));
    } catch (const wire::RefusedError& error) {
        return error.Message();
    }
    return {};
}

QStringList ReportHarness::Arguments(const QString& declared, const Given& given, bool clerk) const
{
    Given values = m_defaults;
    if (clerk)
        for (const char* user : {"@userName", "@userID"})
            values[user] = "{U-CLERK}";
    for (const auto& [name, value] : given)
        values[name] = value;
    QStringList arguments;
    for (const QString& name : declared.split(','))
        arguments << (values.contains(name) ? values.at(name) : QString());
    return arguments;
}

void ReportHarness::Expect(const QString& procedure, const QString& declared, const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(Report(procedure, declared, c.given, c.clerk), c.rows) << procedure.toStdString() << ": " << c.what;
}

void ReportHarness::Run(wire::Connection& connection, const QStringList& statements)
{
    connection.Call<wire::Done>(wire::Batch{statements}, kAnswerLimit);
}

void ReportHarness::ServerWrites(const QString& tenant, const std::function<void(Writer&)>& work)
{
    std::unique_ptr<Database> database = m_store->Open(tenant);
    Writer writer(*database, Product::Get().Schemas().others, tenant, Writer::Author::Server);
    Transaction transaction(*database);
    work(writer);
    transaction.Commit();
}

} // namespace pellora::server::testing
