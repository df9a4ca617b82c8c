/*
 * Plays one installation: Run draws sales and receipts from a seeded generator until its time is
 * up, and files each write in m_record by how it ended. Sell and EnterReceipt compose a batch
 * once, with its key inside, and hand it to Deliver together with a question that tells whether
 * the server already holds it. Deliver connects, sends, asks after a lost answer and sends again,
 * so one write ends as answered, unanswered, unsent or refused. All calls share one connection,
 * which Connected opens and Lost gives up.
 */
#include "tests/load/driver/till_load.h"

#include "modules/retail/sale/pending_sales.h"
#include "platform/text/sql_text.h"

#include <QDate>
#include <QDateTime>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <optional>

namespace pellora::load {

using namespace std::chrono_literals;

namespace {

/// What an answer may take while 200 installations write at once, and the server may have just started again.
constexpr std::chrono::seconds kAnswerLimit{30};
constexpr std::chrono::seconds kConnectLimit{10};
// Must be at least 3, since a receipt takes up to three different products from this list.
constexpr int kProducts = 12;

QString NewKey()
{
    return QUuid::createUuid().toString().toUpper();
}

// The number is padded to seven digits, so ('P', 3) gives {P0000003-0000-4000-8000-000000000000}.
QString FixedKey(char kind, int number)
{
    return QString("{%1%2-0000-4000-8000-000000000000}").arg(QChar(kind)).arg(number, 7, 10, QChar('0'));
}

QString Today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

} // namespace

// The keys do not depend on the tenant or on chance, so separate calls for one tenant agree, and
// installations can name rows that were put in elsewhere.
TenantRows TenantRows::For(const QString& tenant)
{
    TenantRows rows{.tenant = tenant,
                    .warehouse = FixedKey('W', 1),
                    .organisation = FixedKey('O', 1),
                    .cashier = FixedKey('E', 1),
                    .supplier = FixedKey('S', 1)};
    for (int product = 1; product <= kProducts; ++product)
        rows.products << FixedKey('P', product);
    return rows;
}

// The order matters where a row names another: the warehouse comes before the shop, the shop
// before its cashier, and the style before the products.
QStringList TenantRows::Statements() const
{
    const SqlText asp(tenant);
    QStringList statements{
        ComposeSql(
            "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values (%w%,%a%,'01','一店')",
            {{"w", warehouse}, {"a", asp}}),
        ComposeSql(
            "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,warehouseID) Values (%o%,%a%,'01','一店',%w%)",
            {{"o", organisation}, {"a", asp}, {"w", warehouse}}),
        ComposeSql("Insert Into TbsEmployees (empID,aspID,empNo,empName,orgID) Values (%e%,%a%,'01','收银甲',%o%)",
                   {{"e", cashier}, {"a", asp}, {"o", organisation}}),
        ComposeSql(
            "Insert Into TprSuppliers (supplierID,aspID,supplierNo,supplierNameBrief) Values (%s%,%a%,'01','甲厂')",
            {{"s", supplier}, {"a", asp}}),
        ComposeSql("Insert Into TbsStyles (styleID,aspID,styleNo,costPrice) Values (%y%,%a%,'T100',40)",
                   {{"y", FixedKey('Y', 1)}, {"a", asp}}),
    };
    for (int product = 0; product < products.size(); ++product)
        statements << ComposeSql("Insert Into TbsProducts (productID,aspID,productNo,productName,styleID) Values "
                                 "(%p%,%a%,%no%,'衬衫',%y%)",
                                 {{"p", products[product]},
                                  {"a", asp},
                                  {"no", QString("T100-%1").arg(product + 1, 2, 10, QChar('0'))},
                                  {"y", FixedKey('Y', 1)}});
    return statements;
}

TillLoad::TillLoad(wire::ServerAddress server, QString clientNo, QString secret, TenantRows rows, QString user,
                   std::uint32_t seed)
    : m_server(std::move(server)), m_clientNo(std::move(clientNo)), m_secret(std::move(secret)),
      m_rows(std::move(rows)), m_user(std::move(user)), m_random(seed)
{
    // The constructor has moved its rows away by now, so the name comes from the member.
    // CheckAnswered picks an installation's record by it.
    m_record.tenant = m_rows.tenant;
}

void TillLoad::Run(std::chrono::steady_clock::time_point until)
{
    // Deliver reads this limit too, so it must be set before the first write.
    m_until = until;
    while (std::chrono::steady_clock::now() < m_until) {
        // A shop sells far more often than its office enters a receipt.
        if (Below(5) == 0)
            EnterReceipt();
        else
            Sell();
    }
    m_connection.Close();
}

// Both flags must hold: after Lost the connection is opened anew even if it still reports itself
// open. A false return has already waited, so callers may loop on it at once.
bool TillLoad::Connected()
{
    if (m_open && m_connection.IsOpen())
        return true;
    try {
        m_connection.Open(m_server, {.clientNo = m_clientNo, .secret = m_secret, .tenant = m_rows.tenant},
                          kConnectLimit);
        m_open = true;
        return true;
    } catch (const wire::ConnectionError&) {
    } catch (const wire::RefusedError&) {
        // A server that has just started may not reach its databases yet.
    }
    Lost();
    return false;
}

void TillLoad::Lost()
{
    m_open = false;
    // The pause is 100 to 499 milliseconds, drawn from the installation's own generator, so that
    // many of them do not all come back at the same instant after a restart.
    ++m_record.connectionsLost;
    // As the till waits before it tries its server again, each at its own pace.
    QThread::msleep(100 + Below(400));
}

// An empty list means that the server answered and has no such row; nullopt means that it gave no
// usable answer. Callers must keep the two apart, or a lost connection would be read as a write
// that was not stored. Only the first column is read.
std::optional<QStringList> TillLoad::Keys(const QString& statement)
{
    try {
        const Table rows = m_connection.Call<wire::Rows>(wire::Query{statement}, kAnswerLimit).table;
        QStringList keys;
        for (int row = 0; row < rows.RowCount(); ++row)
            keys << rows.At(row, 0).Text().trimmed();
        return keys;
    } catch (const wire::ConnectionError&) {
        Lost();
    } catch (const wire::RefusedError& refusal) {
        if (refusal.IsPassing())
            ++m_record.passingRefusals;
        else
            m_record.faults << QString("%1 的查询被拒绝：%2").arg(m_clientNo, refusal.Message());
        QThread::msleep(50);
    }
    return std::nullopt;
}

template <typename Asked>
TillLoad::Sent TillLoad::Deliver(const QStringList& statements, Asked stored, const QString& what)
{
    // Once true it stays true: a later attempt that is turned away does not settle what became of
    // the earlier one.
    bool mayHaveArrived = false;
    while (std::chrono::steady_clock::now() < m_until) {
        if (!Connected())
            continue;
        // After a lost answer the server is asked before the batch goes out again, as the first
        // copy may have been stored. Without an answer nothing is sent, and the loop connects and
        // asks once more.
        if (mayHaveArrived) {
            const std::optional<bool> held = stored();
            if (!held)
                continue;
            if (*held) {
                ++m_record.foundStored;
                return Sent::Answered;
            }
        }
        try {
            m_connection.Call<wire::Done>(wire::Batch{statements}, kAnswerLimit);
            return Sent::Answered;
        } catch (const wire::ConnectionError&) {
            // Counts writes, not attempts: a batch that loses its answer twice and is then found
            // adds 1 here, 1 to foundStored and 2 to connectionsLost.
            if (!mayHaveArrived)
                ++m_record.answersLost;
            mayHaveArrived = true;
            Lost();
        } catch (const wire::RefusedError& refusal) {
            // A passing refusal leaves mayHaveArrived alone, so a write that met only such
            // refusals ends as NotSent.
            if (refusal.IsPassing()) {
                ++m_record.passingRefusals;
                QThread::msleep(50 + Below(100));
                continue;
            }
            // A copy sent before, whose answer was lost, is refused as a second one: the server holds it.
            while (mayHaveArrived) {
                // With the time gone and the question still open, the write is in doubt, not
                // refused, and the check then accepts it whole or absent.
                if (std::chrono::steady_clock::now() >= m_until)
                    return Sent::Unanswered;
                if (!Connected())
                    continue;
                if (const std::optional<bool> held = stored()) {
                    if (*held) {
                        ++m_record.foundStored;
                        return Sent::Answered;
                    }
                    // The server does not hold the write, so the refusal stands. This leaves the
                    // inner loop only and goes on to the fault below.
                    break;
                }
            }
            m_record.faults << QString("%1 %2 被拒绝：%3").arg(m_clientNo, what, refusal.Message());
            return Sent::Refused;
        }
    }
    // Reached when the time is up. The difference matters to the check: an unanswered write may be
    // in the database, one that was not sent must not be.
    return mayHaveArrived ? Sent::Unanswered : Sent::NotSent;
}

void TillLoad::Sell()
{
    retail::RetailSale sale{.slID = NewKey(),
                            .slNo = QString("RS-%1-%2-%3")
                                        .arg(m_clientNo, QDate::currentDate().toString("yyyyMMdd"))
                                        .arg(++m_sales, 4, 10, QChar('0')),
                            .dateSelled = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss"),
                            .orgID = m_rows.organisation,
                            .warehouseID = m_rows.warehouse,
                            .operatorID = m_rows.cashier};
    const int lines = 1 + Below(4);
    for (int line = 0; line < lines; ++line) {
        // About one line in ten brings a piece back, with -1; the others sell 1 to 3. Products are
        // drawn line by line, so one sale may name the same product twice.
        const int qty = Below(10) == 0 ? -1 : 1 + Below(3);
        const Money price(99 + Below(100));
        sale.lines.push_back({.productID = m_rows.products[Below(int(m_rows.products.size()))],
                              .brandPrice = price,
                              .actPrice = price,
                              .unitPrice = price,
                              .qty = qty});
        sale.qtyTotal += qty;
        sale.actTotal += price * Money(qty);
    }
    sale.amountCash = sale.actTotal;

    // Returned goods can cancel what was sold: lines of 1 and -1 at 120 each owe 0, so no partner
    // entry is expected, though both lines still count in the stock.
    Money owed;
    for (const retail::RetailSaleLine& line : sale.lines)
        owed += line.unitPrice * Money(line.qty);
    const SentBill sent{sale.slID, lines, owed.IsZero() ? 0 : 1};
    const QString question = ComposeSql("Select slID From TrtSale Where slID in (%Keys%)",
                                        {{"Keys", SqlText::List({SqlText(Value(sale.slID))})}});
    // Passes on the three outcomes of Keys: held, not held, or could not ask.
    const auto held = [&]() -> std::optional<bool> {
        const std::optional<QStringList> keys = Keys(question);
        return keys ? std::optional<bool>(keys->contains(sale.slID, Qt::CaseInsensitive)) : std::nullopt;
    };
    // The statements are composed once, before the first attempt, so each repeat carries the same
    // key and the question finds whichever copy was stored.
    switch (Deliver(retail::SaleStatements(sale, m_rows.tenant, m_user), held, "销售单 " + sale.slNo)) {
    case Sent::Answered:
        m_record.salesStored.push_back(sent);
        break;
    case Sent::Unanswered:
        m_record.salesInDoubt.push_back(sent);
        break;
    // Neither is kept as a sale: the first left nothing to look for, and Deliver has already noted
    // the second as a fault.
    case Sent::NotSent:
    case Sent::Refused:
        break;
    }
}

void TillLoad::EnterReceipt()
{
    const QString key = NewKey();
    const QString number = QString("PA-%1-%2").arg(m_clientNo).arg(++m_bills, 5, 10, QChar('0'));
    QStringList statements{ComposeSql(
        "Insert Into TprReceival (receivalID,aspID,receivalNo,receivalDate,supplierID,orgID,warehouseID,status) "
        "Values (%k%,%a%,%no%,%d%,%s%,%o%,%w%,'U')",
        {{"k", key},
         {"a", m_rows.tenant},
         {"no", number},
         {"d", Today()},
         {"s", m_rows.supplier},
         {"o", m_rows.organisation},
         {"w", m_rows.warehouse}})};
    // Each line a product of its own, as a receipt lists them.
    QStringList products = m_rows.products;
    // Shuffling a copy and taking its first 1 to 3 entries gives each line a different product,
    // which separate draws would not.
    std::shuffle(products.begin(), products.end(), m_random);
    const int lines = 1 + Below(3);
    for (int line = 0; line < lines; ++line)
        statements << ComposeSql("Insert Into TprReceivalDetails (receivalID,itemNo,productID,qty,unitPrice) Values "
                                 "(%k%,%item%,%p%,%q%,%u%)",
                                 {{"k", key},
                                  {"item", QString("%1").arg(line + 1, 4, 10, QChar('0'))},
                                  {"p", products[line]},
                                  {"q", 5 + Below(20)},
                                  {"u", SqlText::Number(QString::number(30 + Below(20)))}});

    // The number of partner entries keeps its default of 1, but for receipts the check goes by the
    // audit instead.
    const SentBill sent{key, lines};
    // One query serves both questions below: a row at all means that the receipt was written, and
    // its value tells whether it was audited.
    const QString status = ComposeSql("Select status From TprReceival Where receivalID=%k%", {{"k", key}});
    const auto written = [&]() -> std::optional<bool> {
        const std::optional<QStringList> found = Keys(status);
        return found ? std::optional<bool>(!found->isEmpty()) : std::nullopt;
    };
    switch (Deliver(statements, written, "进货单 " + number)) {
    case Sent::Answered:
        m_record.billsWritten.push_back(sent);
        break;
    case Sent::Unanswered:
        m_record.billsInDoubt.push_back(sent);
        // No audit follows a receipt in doubt, and CheckAnswered relies on this when it demands
        // status "U" for one that was stored.
        return;
    case Sent::NotSent:
    case Sent::Refused:
        return;
    }

    // A missing row gives an empty value, which counts as not audited.
    const auto audited = [&]() -> std::optional<bool> {
        const std::optional<QStringList> found = Keys(status);
        return found ? std::optional<bool>(found->value(0) == "C") : std::nullopt;
    };
    // The audit is a batch of its own, with only the change of status; no journal entries are sent
    // from here, yet the check expects them once the status is "C".
    switch (Deliver({ComposeSql("Update TprReceival Set status='C' Where receivalID=%k%", {{"k", key}})}, audited,
                    "进货单 " + number + " 的审核")) {
    case Sent::Answered:
        m_record.billsAudited << key;
        break;
    // The receipt stays in billsWritten as well; being in this list only makes the check accept
    // either status.
    case Sent::Unanswered:
        m_record.auditsInDoubt << key;
        break;
    // The receipt is then in neither audit list, so the check expects it unaudited, with no
    // journal entries.
    case Sent::NotSent:
    case Sent::Refused:
        break;
    }
}

} // namespace pellora::load
