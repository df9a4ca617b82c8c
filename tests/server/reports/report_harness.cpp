/*
 * Prepares users and connections for report tests, turns bills into SQL batches, and calls reports
 * to compare their rows as text. ReportHarness::SetUp() opens the bills' period and stores the
 * users before it logs them in, because a login updates the user's row. A case then passes from
 * Expect() through Arguments(), which lays its values over the defaults, to Call(), which quotes
 * them, and Report(), which returns the rows. SampleChainHarness works on a seeded chain instead
 * and leaves the login to the test.
 */
#include "tests/server/reports/report_harness.h"

#include "server/seed/sample_chain.h"
#include "server/service/product.h"
#include "server/store/tables/tables.h"

#include <gtest/gtest.h>

namespace pellora::server::testing {

using namespace std::chrono_literals;

// Uses the separator that Sums() splits at: "a|1" and "b|2" become "a|1; b|2", and an empty list
// gives an empty text.
QString Join(std::initializer_list<QString> rows)
{
    return QStringList(rows).join("; ");
}

// Counts columns from the right, so leading text columns may vary in number. Each row needs at
// least `count` fields, and the last `count` of them must be readable as amounts, since the parsed
// result is used unchecked.
QString Sums(const QString& rows, int count)
{
    std::vector<Money> sums(count);
    // Skipping empty parts matters for a report without rows: its empty text would otherwise count
    // as a row with one empty field, and the index below would turn negative.
    for (const QString& row : rows.split("; ", Qt::SkipEmptyParts)) {
        const QStringList fields = row.split('|');
        // With 5 fields and a count of 3, i runs over fields 2, 3 and 4.
        for (int i = 0; i < count; ++i)
            sums[i] += *Money::Parse(fields[fields.size() - count + i]);
    }
    QStringList texts;
    for (const Money& sum : sums)
        texts << sum.Text();
    return texts.join('|');
}

QString NumberOf(const QString& key)
{
    // Works on a copy, as remove() and insert() change the string in place. The dash goes after
    // the second character, so keys need a prefix of two letters: "{SD1}" becomes "SD1", then
    // "SD-1".
    return QString(key).remove('{').remove('}').insert(2, '-');
}

QStringList Statements(const QString& tenant, const StoredBill& bill)
{
    QStringList batch{QString("Insert Into %1 (%2,aspID,%3) Values ('%4','%5',%6)")
                          .arg(bill.header, bill.key, bill.columns, bill.id, tenant, bill.values)};
    // "TslRejects" loses its last letter and gives "TslRejectDetails", while "TslDelivery" keeps
    // its name and gives "TslDeliveryDetails".
    const QString lineTable = (bill.header.endsWith('s') ? bill.header.chopped(1) : bill.header) + "Details";
    // The item number is padded to four digits, so index 0 is stored as "0001". The line's values
    // are filled in last, so a percent sign in them cannot be taken for a placeholder.
    for (int item = 0; item < bill.lines.size(); ++item)
        batch << QString("Insert Into %1 (%2,itemNo,%3) Values ('%4','%5',%6)")
                     .arg(lineTable, bill.key, bill.lineColumns, bill.id)
                     .arg(item + 1, 4, 10, QChar('0'))
                     .arg(bill.lines[item]);
    // The audit comes after the lines, so that it meets a complete bill.
    if (bill.audited)
        batch << QString("Update %1 Set status='C' Where %2='%3'").arg(bill.header, bill.key, bill.id);
    return batch;
}

QStringList Statements(const QString& tenant, const PricedKind& kind, const QString& id, const QString& date,
                       const QString& columns, const QString& values, const std::vector<PricedLine>& lines,
                       bool audited)
{
    // The first call fills %1 to %9 in one pass, and the further values then take %10. They go in
    // unquoted, so the caller must quote the texts among them.
    QStringList batch{QString("Insert Into %1 (%2,aspID,%3,%4,%5) Values ('%6','%7','%8','%9',%10)")
                          .arg(kind.header, kind.key, kind.number, kind.date, columns, id, tenant, NumberOf(id), date)
                          .arg(values)};
    int item = 0;
    for (const PricedLine& line : lines) {
        QString lineColumns = kind.key + ",itemNo,productID,unitID,qty,unitPrice,taxRate,discount";
        // The second line of SD1, {"{P3}", 1, 300, 10}, becomes
        // '{SD1}','0002','{P3}','{UJ}',1,300,10,100. The unit is fixed, whatever the product.
        QString lineValues = QString("'%1','%2','%3','{UJ}',%4,%5,%6,%7")
                                 .arg(id)
                                 .arg(++item, 4, 10, QChar('0'))
                                 .arg(line.product)
                                 .arg(line.qty)
                                 .arg(line.price)
                                 .arg(line.taxRate)
                                 .arg(line.discount);
        // Columns and values must grow in step. For the return of SD1's first line they gain
        // ",deliveryID,sdItemNo" and ",'{SD1}','0001'", with the number skipped because that kind
        // has no column for it.
        if (!line.source.isEmpty()) {
            lineColumns += "," + kind.sourceKey;
            lineValues += ",'" + line.source + "'";
            if (!kind.sourceNumber.isEmpty()) {
                lineColumns += "," + kind.sourceNumber;
                lineValues += ",'" + NumberOf(line.source) + "'";
            }
            lineColumns += "," + kind.sourceItem;
            lineValues += ",'" + line.sourceItem + "'";
        }
        batch << QString("Insert Into %1 (%2) Values (%3)").arg(kind.lines, lineColumns, lineValues);
    }
    if (audited)
        batch << QString("Update %1 Set status='C' Where %2='%3'").arg(kind.header, kind.key, id);
    return batch;
}

// Takes the kind by value, so one template can serve many bills without being changed by them.
StoredBill BillOf(StoredBill kind, const QString& id, const QString& values, const QStringList& lines, bool audited)
{
    kind.id = id;
    kind.values = values;
    kind.lines = lines;
    kind.audited = audited;
    return kind;
}

QStringList Statements(const TillSale& sale)
{
    // The header carries the total quantity of its lines: lines of 2 and 1 give 3.
    int quantity = 0;
    for (const TillLine& line : sale.lines)
        quantity += line.qty;
    // No columns are named, so the number and order of values must match the table exactly. The
    // customer's placeholder has no quotes of its own, because an empty `vip` must arrive as Null
    // and not as an empty text. The cashier fills two places. The 'C' is written with the insert,
    // so no update follows as for the other bills.
    QStringList batch{QString("Insert Into TrtSale Values ('%1','Acme','%2',%3,'%4','%5','%6','%6','%7','%8','',%9,"
                              "0,0,0,0,0,0,0,0,0,0,0,0,Null,'','admin',GetDate(),'C')")
                          .arg(sale.key, NumberOf(sale.key), sale.vip.isEmpty() ? "Null" : "'" + sale.vip + "'",
                               sale.seller, sale.moment, sale.cashier, sale.organisation, sale.warehouse)
                          .arg(quantity)};
    int item = 0;
    // The brand price goes before the price paid, the reverse of their order in TillLine, and the
    // price paid is written twice. A quantity of 2 at 90 with a brand price of 100 gives
    // 2,0,0,100,90,90,100 after the product and an empty text.
    for (const TillLine& line : sale.lines)
        batch << QString("Insert Into TrtSaleDetails Values ('%1','%2','%3','',%4,0,0,%5,%6,%6,100,'','N')")
                     .arg(sale.key)
                     .arg(++item, 4, 10, QChar('0'))
                     .arg(line.product)
                     .arg(line.qty)
                     .arg(line.brandPrice)
                     .arg(line.price);
    return batch;
}

QStringList AcmeChain()
{
    // Parents precede their children, and the employee's key must stay {E1}, which
    // ReportHarness::SetUp() writes into the clerk's user row.
    return {
        "Insert Into TbsOrganizationTypes (orgTypeID,aspID,orgTypeNo,orgTypeName) Values ('{TH}','Acme','H','总部级')",
        "Insert Into TbsOrganizationTypes (orgTypeID,aspID,orgTypeNo,orgTypeName) Values ('{TR}','Acme','R','区域级')",
        "Insert Into TbsOrganizationTypes (orgTypeID,aspID,orgTypeNo,orgTypeName) Values ('{TS}','Acme','S','门店级')",
        "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W0}','Acme','W0','总仓')",
        "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W1}','Acme','W1','一店仓')",
        "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W2}','Acme','W2','二店仓')",
        "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,orgTypeID,warehouseID) Values "
        "('{H}','Acme','H','总部','{TH}','{W0}')",
        "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID,orgTypeID,warehouseID) Values "
        "('{S1}','Acme','S1','一店','{H}','{TS}','{W1}')",
        "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID,orgTypeID) Values "
        "('{R}','Acme','R','华南区','{H}','{TR}')",
        "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,parentOrgID,orgTypeID,warehouseID) Values "
        "('{S2}','Acme','S2','二店','{R}','{TS}','{W2}')",
        "Insert Into TbsEmployees (empID,aspID,empNo,empName,orgID) Values ('{E1}','Acme','E1','店员甲','{S1}')",
    };
}

QSet<QString> Captioned()
{
    QSet<QString> captioned;
    // A field name captioned more than once ends up as one entry.
    for (const tables::TableRow& caption : tables::ColumnCaptionRows())
        captioned.insert(caption.Get(u"columnName").Text().toLower());
    return captioned;
}

void LogIn(wire::Connection& connection, const QString& user, const QString& userID)
{
    // The user's row must already exist, since the update would otherwise touch nothing. The
    // tenant is fixed to Acme, so this does not suit a connection to another one.
    connection.Call<wire::Done>(
        wire::Batch{{QString("Update TscUsers Set lastSucceded=getDate() Where userID='%1'").arg(userID),
                     QString("Insert Into TscLog (logID,aspID,userName,computerName) Values (newid(),'Acme','%1','pc')")
                         .arg(user)}},
        kAnswerLimit);
}

void ReportHarness::SetUp()
{
    ServedTenants::SetUp();
    // Without the served tenants there is nothing to connect to, so a fatal failure in the base
    // ends the setup here.
    if (HasFatalFailure())
        return;
    // Two connections, because a login is recorded per connection and a test may ask as either
    // user.
    m_admin = Connect(m_a, "Acme");
    m_clerk = Connect(m_a, "Acme");

    // Bills of 2024 may be audited.
    for (const QString tenant : {"Acme", "Other"})
        ServerWrites(tenant, [&](Writer& writer) {
            // Other needs the setting as well, because books may audit bills there too, as
            // ReportBooks does.
            ASSERT_TRUE(writer.Update(writer.TableNamed(u"TssConfiguration"), tenant,
                                      {{"ClosingYear", qint64(20)}, {"ClosingMonth", qint64(1)}}));
        });
    ServerWrites("Acme", [](Writer& writer) {
        writer.Insert(writer.TableNamed(u"TscUsers"),
                      {{"userID", "{U-ADMIN}"}, {"userName", "admin"}, {"isAdmin", true}});
        // Only the employee's key is stored here; the employee's own row, and with it the shop,
        // comes from the books that a test adds later.
        writer.Insert(writer.TableNamed(u"TscUsers"),
                      {{"userID", "{U-CLERK}"}, {"userName", "clerk"}, {"empID", "{E1}"}});
    });
    LogIn(*m_admin, "admin", "{U-ADMIN}");
    LogIn(*m_clerk, "clerk", "{U-CLERK}");
}

QString ReportHarness::Call(const QString& procedure, const QStringList& arguments)
{
    // Quotes inside an argument are doubled, so O'Neil is sent as 'O''Neil'. Numbers are quoted
    // like texts, and an empty argument is sent as ''.
    QStringList quoted;
    for (const QString& argument : arguments)
        quoted << "'" + QString(argument).replace("'", "''") + "'";
    return procedure + " " + quoted.join(",");
}

QString ReportHarness::Report(wire::Connection& connection, const QString& procedure, const QStringList& arguments)
{
    return Rows(ReportTable(connection, procedure, arguments));
}

Table ReportHarness::ReportTable(wire::Connection& connection, const QString& procedure, const QStringList& arguments)
{
    return connection.Call<wire::Rows>(wire::Query{Call(procedure, arguments)}, kAnswerLimit).table;
}

QString ReportHarness::Report(const QString& procedure, const QString& declared, const Given& given, bool clerk)
{
    return Report(clerk ? *m_clerk : *m_admin, procedure, Arguments(declared, given, clerk));
}

QString ReportHarness::Refusal(wire::Connection& connection, const QString& procedure, const QStringList& arguments)
{
    // Only a refusal by the server is turned into text. Other exceptions pass through and fail the
    // test, so a broken connection is not mistaken for a refusal.
    try {
        Select(connection, Call(procedure, arguments));
    } catch (const wire::RefusedError& error) {
        return error.Message();
    }
    return {};
}

QStringList ReportHarness::Arguments(const QString& declared, const Given& given, bool clerk) const
{
    // Later layers win: the defaults, then the clerk as user, then the case's own values. A case
    // can therefore name the administrator even when the clerk asks.
    Given values = m_defaults;
    if (clerk)
        for (const char* user : {"@userName", "@userID"})
            values[user] = "{U-CLERK}";
    for (const auto& [name, value] : given)
        values[name] = value;
    QStringList arguments;
    // The declared list sets the order, as the call passes its arguments by position. Names are
    // not trimmed, so the list must hold no spaces. For "@userID,@orgID,@messageNo" with @orgID
    // given as {S1}, the clerk sends {U-CLERK}, {S1} and 0000. A given name that the list lacks
    // has no effect.
    for (const QString& name : declared.split(','))
        arguments << (values.contains(name) ? values.at(name) : QString());
    return arguments;
}

void ReportHarness::Expect(const QString& procedure, const QString& declared, const std::vector<Case>& cases)
{
    // EXPECT_EQ lets the remaining cases run after a mismatch, and the message tells which case it
    // was. Rows are compared as one text, so their order counts.
    for (const Case& c : cases)
        EXPECT_EQ(Report(procedure, declared, c.given, c.clerk), c.rows) << procedure.toStdString() << ": " << c.what;
}

void ReportHarness::Run(wire::Connection& connection, const QStringList& statements)
{
    connection.Call<wire::Done>(wire::Batch{statements}, kAnswerLimit);
}

void ReportHarness::ServerWrites(const QString& tenant, const std::function<void(Writer&)>& work)
{
    // Opens the database through the store instead of a client connection. It is declared first so
    // that it outlives the writer and the transaction that refer to it.
    std::unique_ptr<Database> database = m_store->Open(tenant);
    Writer writer(*database, Product::Get().Schemas().others, tenant, Writer::Author::Server);
    Transaction transaction(*database);
    work(writer);
    // Reached only when the work returns normally; an exception from it skips the commit.
    transaction.Commit();
}

void SampleChainHarness::SetUp()
{
    ServedTenants::SetUp();
    if (HasFatalFailure())
        return;
    // The chain is seeded before the connection is made, so LogIn() finds its users.
    seed::AddSampleChain(*m_store, "Acme", "Secret-1");
    m_connection = Connect(m_a, "Acme");
}

QString SampleChainHarness::LogIn(const QString& user)
{
    // The key is looked up by name, because the seeding chooses it and the test knows only the
    // user's name.
    QString userID = Select(*m_connection, "select userID from TscUsers where userName='" + user + "'");
    // The namespace must be spelled out, since the member of the same name hides the free
    // function.
    testing::LogIn(*m_connection, user, userID);
    return userID;
}

} // namespace pellora::server::testing
