#pragma once

// One enrolled installation under load: a shop's till that sells and a back office that enters and audits receipts
// of goods, each sale and bill sent as the programs send them, and sent again after a lost answer as they do. It
// keeps what the server answered as stored, so that the books can be checked against it afterwards.

#include "platform/wire/connection.h"
#include "platform/wire/installation.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace pellora::load {

/// What one tenant holds for the load: its warehouse, shop, cashier, supplier and products.
struct TenantRows {
    QString tenant;
    QString warehouse;
    QString organisation;
    QString cashier;
    QString supplier;
    QStringList products;

    /// The statements that put the rows into the tenant, as one batch.
    QStringList Statements() const;
    /// The rows of the tenant named `tenant`.
    static TenantRows For(const QString& tenant);
};

/// A sale or a bill as it was sent: its key and how many lines it has.
struct SentBill {
    QString key;
    int lines = 0;
    /// None for a sale whose lines come to nothing, which the cashier does not owe.
    int partnerEntries = 1;
};

/// What an installation's work came to. A write is answered when the server said it was done, or when, asked
/// after a lost answer, it said it holds it; in doubt when an attempt went unanswered and no later one was.
struct TillRecord {
    QString tenant;
    std::vector<SentBill> salesStored;
    std::vector<SentBill> salesInDoubt;
    std::vector<SentBill> billsWritten;
    std::vector<SentBill> billsInDoubt;
    /// Keys of written bills whose audit was answered; those whose audit was sent and not answered.
    QStringList billsAudited;
    QStringList auditsInDoubt;
    /// Writes whose answer was lost, and of those the ones that the server, asked afterwards, said it held.
    int answersLost = 0;
    int foundStored = 0;
    /// Connections lost or refused, and refusals that said the server could not do it this time.
    int connectionsLost = 0;
    int passingRefusals = 0;
    /// What should not have happened: a refusal of a sound write, and why.
    QStringList faults;
};

/// One installation, in a thread of its own.
class TillLoad {
public:
    /// `clientNo` and `secret` are its enrolment; `server` is where it connects, `user` the creator of its sales.
    TillLoad(wire::ServerAddress server, QString clientNo, QString secret, TenantRows rows, QString user,
             std::uint32_t seed);

    /// Sells and enters bills until the moment has passed. A write in flight then is left as it is, in doubt.
    void Run(std::chrono::steady_clock::time_point until);

    const TillRecord& Record() const { return m_record; }

private:
    enum class Sent { Answered, Unanswered, NotSent, Refused };

    void Sell();
    void EnterReceipt();
    /// Sends the batch until it is answered or the time is up. `stored` asks the server whether an earlier attempt
    /// took effect: true or false, or nothing when it could not be asked. A refusal that the server does not take
    /// back by holding the write is a fault.
    template <typename Asked>
    Sent Deliver(const QStringList& statements, Asked stored, const QString& what);
    /// Whether the installation is connected, connecting when it is not; waits a little after a failure.
    bool Connected();
    void Lost();
    /// The rows of a query, or nothing when the connection was lost on the way.
    std::optional<QStringList> Keys(const QString& statement);
    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }

    wire::ServerAddress m_server;
    QString m_clientNo;
    QString m_secret;
    TenantRows m_rows;
    QString m_user;
    std::mt19937 m_random;
    std::chrono::steady_clock::time_point m_until;
    wire::Connection m_connection;
    bool m_open = false;
    int m_sales = 0;
    int m_bills = 0;
    TillRecord m_record;
};

} // namespace pellora::load
