#pragma once

// What every report test does around its books: a real server on the test's database with Acme's administrator and
// a shop's clerk logged in, the reports called with their arguments quoted as the client quotes them, and the cases
// that a report is checked against.

#include "tests/server/service/served_tenants.h"

#include <QSet>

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
/// The sums of the amounts in the last `count` columns of a report's rows, joined by "|".
QString Sums(const QString& rows, int count = 3);

/// A bill as a client saves it: its header's further columns and values, then its lines' columns and each line's
/// values, and at last its audit, unless it is left open. Its lines are in the header's table named in the singular
/// with "Details": those of "TprOrders" in "TprOrderDetails".
struct StoredBill {
    QString header;
    QString key;
    QString id;
    QString columns;
    QString values;
    QString lineColumns;
    QStringList lines;
    bool audited = true;
};

/// A bill of the kind, whose header, key and columns it takes, with its own key, header's values and lines.
StoredBill BillOf(StoredBill kind, const QString& id, const QString& values, const QStringList& lines,
                  bool audited = true);

/// How a priced bill is stored: its header's table, key, number and date, its lines' table, and the columns of a
/// line that name the line of the bill it draws on; a source without a number column names the key and item alone.
struct PricedKind {
    QString header;
    QString lines;
    QString key;
    QString number;
    QString date;
    QString sourceKey = {};
    QString sourceNumber = {};
    QString sourceItem = {};
};

/// A priced line in 件: its product, quantity, price, tax rate and discount, and the line of the bill it draws on
/// ("{PO1}", "0001").
struct PricedLine {
    QString product;
    int qty;
    int price;
    int taxRate = 0;
    int discount = 100;
    QString source = {};
    QString sourceItem = {};
};

/// The statements that save a priced bill as a bill file replays them, numbered after its key: its header with its
/// further columns and their values, its lines, and its audit unless it is left open.
QStringList Statements(const QString& tenant, const PricedKind& kind, const QString& id, const QString& date,
                       const QString& columns, const QString& values, const std::vector<PricedLine>& lines,
                       bool audited = true);

/// A line of a till sale: its product and quantity, the price paid and the brand price.
struct TillLine {
    QString product;
    int qty;
    int price;
    int brandPrice;
};

/// A sale of Acme's till, by the cashier and sold by the seller, to the VIP customer unless `vip` is empty.
struct TillSale {
    QString key;
    QString moment;
    QString organisation;
    QString warehouse;
    QString cashier;
    QString seller;
    QString vip;
    std::vector<TillLine> lines;
};

/// A bill's number, as its key without the braces, with a dash: "{PO1}" is "PO-1".
QString NumberOf(const QString& key);

/// The field names that the column dictionary titles, in lower case: the client titles a report's columns by field
/// name without regard to case.
QSet<QString> Captioned();

/// Records the user's login on the connection to Acme, as the login window does, so that reports may name the user.
void LogIn(wire::Connection& connection, const QString& user, const QString& userID);

/// The statements that save the bill in the tenant, as one batch: its header, its lines numbered from "0001", and
/// its audit.
QStringList Statements(const QString& tenant, const StoredBill& bill);
/// The statements that the till uploads the sale with, as one batch: the header by position, then its lines. It is
/// numbered after its key.
QStringList Statements(const TillSale& sale);

/// The chain of Acme that most books are kept in: 总部 H (type TH, warehouse W0 总仓) over 一店 S1 (type TS, warehouse
/// W1 一店仓) and 华南区 R (type TR), which holds 二店 S2 (type TS, warehouse W2 二店仓); the employee E1 店员甲 of S1,
/// whom the clerk is. The statements that make it, as one batch.
QStringList AcmeChain();

class ReportHarness : public ServedTenants {
protected:
    /// Makes the administrator "admin" ({U-ADMIN}) and the clerk "clerk" ({U-CLERK}, employee {E1}) of Acme, lets the
    /// bills of 2024 be audited in Acme and Other, and connects both users to Acme, logged in.
    void SetUp() override;

    /// The procedure's call with its arguments, each quoted as the client quotes it.
    static QString Call(const QString& procedure, const QStringList& arguments);
    /// The rows of a report, as ServedTenants::Rows() writes them.
    QString Report(wire::Connection& connection, const QString& procedure, const QStringList& arguments);
    /// The same rows, as the report's table.
    Table ReportTable(wire::Connection& connection, const QString& procedure, const QStringList& arguments);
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

/// The sample chain made in Acme, served, and a connection of installation A to it.
class SampleChainHarness : public ServedTenants {
protected:
    void SetUp() override;

    /// Logs the connection in as the user, and returns the user's key.
    QString LogIn(const QString& user);

    std::unique_ptr<wire::Connection> m_connection;
};

} // namespace pellora::server::testing
