#include "server/books/partner_ledger.h"

#include "platform/text/collation.h"
#include "server/books/sources.h"
#include "server/books/vip_marks.h"
#include "server/store/ddl.h"

#include <algorithm>

namespace pellora::server::books {
namespace {

const QString kPartnerJournal = "TacPartnerJournal";
const QString kAccountJournal = "TacAccountJournal";
const QString kAccounts = "TbsBankAccounts";

Value Column(const TableSpec& table, const std::vector<Value>& row, const QString& column)
{
    const int index = column.isEmpty() ? -1 : table.FindColumn(column);
    return index < 0 ? Value() : row[index];
}

/// The row lock of the database, where it has one: every writer of a tenant already waits for the others.
QString Lock(Database& database)
{
    return database.GetDialect() == Dialect::Postgres ? " FOR UPDATE" : "";
}

/// One entry of the partner journal. Its amounts are those of the partner's bills: what a delivery bills a customer,
/// or a receipt of goods bills us for; money paid on them settles them, returned goods offset them, and money beyond
/// them is the partner's advance.
struct PartnerEntry {
    Value key;
    QString sourceTable;
    Value source;
    Money billed;
    Money settled;
    Money offset;
    Money advance;
};

/// How much the entry moves the balance that the partner's row keeps.
Money BalanceMove(const PartnerKind& partner, const PartnerEntry& entry)
{
    return partner.balanceIsAdvance ? entry.advance : entry.billed - entry.settled - entry.offset - entry.advance;
}

const QList<Field> kEntryFields{{.name = "key"},
                                {.name = "sourceTable"},
                                {.name = "sourceID"},
                                {.name = "billed", .type = FieldType::Money},
                                {.name = "settled", .type = FieldType::Money},
                                {.name = "offset", .type = FieldType::Money},
                                {.name = "advance", .type = FieldType::Money}};

QString EntryColumns(const TableSpec& journal)
{
    return QStringList{QuoteName(journal.Key().name), QuoteName(u"sourceTable"),   QuoteName(u"sourceID"),
                       QuoteName(u"amountBilled"),    QuoteName(u"amountSettled"), QuoteName(u"amountOffset"),
                       QuoteName(u"amountAdvance")}
        .join(", ");
}

std::vector<PartnerEntry> ReadEntries(const Table& rows)
{
    std::vector<PartnerEntry> entries;
    entries.reserve(rows.RowCount());
    for (int row = 0; row < rows.RowCount(); ++row)
        entries.push_back({rows.At(row, 0), rows.At(row, 1).Text().trimmed(), rows.At(row, 2), rows.At(row, 3).Amount(),
                           rows.At(row, 4).Amount(), rows.At(row, 5).Amount(), rows.At(row, 6).Amount()});
    return entries;
}

/// What is left of a supplier's opening debt: what its opening entry billed, less what has cleared it since.
Money OpeningLeft(Database& database, const PartnerKind& partner, const Value& key)
{
    const Table rows =
        database.Query(QString("SELECT SUM(%1 - %2 - %3) FROM %4 WHERE %5 = ? AND %6 = ?")
                           .arg(QuoteName(u"amountBilled"), QuoteName(u"amountSettled"), QuoteName(u"amountOffset"),
                                QuoteName(kPartnerJournal), QuoteName(u"sourceTable"), QuoteName(u"sourceID")),
                       {partner.table, key}, {{.name = "left", .type = FieldType::Money}});
    return rows.RowCount() > 0 ? rows.At(0, 0).Amount() : Money();
}

/// The money side of one bill's audit or undo: its header, its partner and the accounts that it moves.
class MoneyLedger {
public:
    /// `deleted` is the header of a bill that is being deleted, as it was stored; null for a stored bill.
    MoneyLedger(Writer& server, const BillHeader& bill, const std::vector<Value>* deleted = nullptr)
        : m_server(server), m_bill(bill), m_kind(*bill.kind), m_settlement(bill.kind->settlement),
          m_partner(m_settlement.partner), m_headers(server.TableNamed(m_kind.header)),
          m_journal(server.TableNamed(kPartnerJournal)), m_accountJournal(server.TableNamed(kAccountJournal)),
          m_deleted(deleted != nullptr)
    {
        if (deleted) {
            m_header = *deleted;
            return;
        }
        const std::optional<std::vector<Value>> row = server.Find(m_headers, bill.key);
        if (!row)
            throw Error(QString("单据%1已被删除").arg(bill.Named()));
        m_header = *row;
    }

    const BillKind& Kind() const { return m_kind; }
    const Settlement& Rules() const { return m_settlement; }
    Value Header(const QString& column) const { return Column(m_headers, m_header, column); }
    Database& GetDatabase() const { return m_server.GetDatabase(); }
    Writer& Server() const { return m_server; }

    /// The partner that the bill names, whose row is read and locked the first time; refuses a bill that names none,
    /// or one that no longer exists.
    Money Balance()
    {
        if (m_balance)
            return *m_balance;
        if (!PartnerThere()) {
            if (m_bill.partner.IsNull() || m_bill.partner.Text().trimmed().isEmpty())
                throw Error(QString("单据%1没有指明%2，不能记账").arg(m_bill.Named(), PartnerName()));
            throw Error(QString("单据%1的%2“%3”不存在").arg(m_bill.Named(), PartnerName(), m_bill.partner.Text()));
        }
        return *m_balance;
    }

    /// Whether the bill names a partner who is there, whose row is then read and locked.
    bool PartnerThere()
    {
        if (m_balance)
            return true;
        if (m_bill.partner.IsNull() || m_bill.partner.Text().trimmed().isEmpty())
            return false;
        // A partner whose balance the journal alone keeps has none in its row.
        const QString column = m_partner->balance.isEmpty() ? QString("0") : QuoteName(m_partner->balance);
        const Table rows = GetDatabase().Query(
            QString("SELECT %1 FROM %2 WHERE %3 = ?%4")
                .arg(column, QuoteName(m_partner->table), QuoteName(m_partner->key), Lock(GetDatabase())),
            {m_bill.partner}, {{.name = "balance", .type = FieldType::Money}});
        if (rows.RowCount() == 0)
            return false;
        m_balance = m_partner->balance.isEmpty() ? Money() : rows.At(0, 0).Amount();
        return true;
    }

    /// The advance that the partner has now, with what this bill has booked so far.
    Money Advance()
    {
        const Money balance = Balance() + m_balanceMove;
        if (m_partner->balanceIsAdvance)
            return balance;
        const Table rows = GetDatabase().Query(
            QString("SELECT SUM(%1) FROM %2 WHERE %3 = ?")
                .arg(QuoteName(u"amountAdvance"), QuoteName(kPartnerJournal), QuoteName(m_partner->JournalColumn())),
            {m_bill.partner}, {{.name = "advance", .type = FieldType::Money}});
        return rows.RowCount() > 0 ? rows.At(0, 0).Amount() : Money();
    }

    const QString& PartnerName() const { return m_partner->title; }

    /// Writes an entry of the partner journal, unless all its amounts are zero.
    void Entry(const PartnerEntry& entry)
    {
        if (entry.billed.IsZero() && entry.settled.IsZero() && entry.offset.IsZero() && entry.advance.IsZero())
            return;
        Balance();
        // Each audit writes entries: the names of their columns are shared.
        m_server.Insert(m_journal, {{QStringLiteral("billTable"), m_kind.header},
                                    {QStringLiteral("billID"), m_bill.key},
                                    {QStringLiteral("billNo"), m_bill.number},
                                    {QStringLiteral("billDate"), m_bill.date},
                                    {QStringLiteral("orgID"), m_bill.orgID},
                                    {m_partner->JournalColumn(), m_bill.partner},
                                    {QStringLiteral("sourceTable"),
                                     entry.sourceTable.isEmpty() ? Value() : Value(entry.sourceTable)},
                                    {QStringLiteral("sourceID"), entry.source},
                                    {QStringLiteral("amountBilled"), entry.billed},
                                    {QStringLiteral("amountSettled"), entry.settled},
                                    {QStringLiteral("amountOffset"), entry.offset},
                                    {QStringLiteral("amountAdvance"), entry.advance}});
        m_balanceMove += BalanceMove(*m_partner, entry);
    }

    /// Money that joins the partner's advance, settled in money or offset by goods. A supplier's clears what is left
    /// of its opening debt first.
    void JoinAdvance(Money amount, bool byGoods)
    {
        if (amount <= Money())
            return;
        if (!m_partner->balanceIsAdvance) {
            Balance();
            const Money cleared = std::min(amount, OpeningLeft(GetDatabase(), *m_partner, m_bill.partner));
            if (cleared > Money()) {
                Entry({.sourceTable = m_partner->table,
                       .source = m_bill.partner,
                       .settled = byGoods ? Money() : cleared,
                       .offset = byGoods ? cleared : Money()});
                amount -= cleared;
            }
        }
        Entry({.advance = amount});
    }

    /// Money into (positive) or out of the account that the header names, in the settlement's column unless another
    /// is given; money on a bill that names none is cash outside the accounts, and moves none.
    void Account(Money amount) { Account(amount, m_settlement.account); }
    void Account(Money amount, const QString& column)
    {
        const Value account = Header(column);
        if (amount.IsZero() || account.IsNull() || account.Text().trimmed().isEmpty())
            return;
        m_server.Insert(m_accountJournal, {{QStringLiteral("billTable"), m_kind.header},
                                           {QStringLiteral("billID"), m_bill.key},
                                           {QStringLiteral("billNo"), m_bill.number},
                                           {QStringLiteral("billDate"), m_bill.date},
                                           {QStringLiteral("orgID"), m_bill.orgID},
                                           {QStringLiteral("accountID"), account},
                                           {QStringLiteral("amount"), amount}});
        MoveAccount(account, amount);
    }

    /// Moves a source bill's settled or offset amount, and its outstanding rest with it.
    void MoveSource(const BillKind& source, const Value& key, const QString& column, Money amount)
    {
        const TableSpec& table = m_server.TableNamed(source.header);
        const std::optional<std::vector<Value>> row = m_server.Find(table, key);
        if (!row)
            throw Error(QString("单据%1所冲的源单“%2”不存在").arg(m_bill.Named(), key.Text()));
        const Money outstanding = Column(table, *row, source.outstanding).Amount();
        if (!m_server.Update(
                table, key,
                {{column, Column(table, *row, column).Amount() + amount}, {source.outstanding, outstanding - amount}}))
            throw Error(QString("单据%1所冲的源单“%2”已被删除").arg(m_bill.Named(), key.Text()));
    }

    /// The entries that this bill's audit wrote.
    std::vector<PartnerEntry> Entries()
    {
        return ReadEntries(GetDatabase().Query(QString("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY %5, %6")
                                                   .arg(EntryColumns(m_journal), QuoteName(kPartnerJournal),
                                                        QuoteName(u"billTable"), QuoteName(u"billID"),
                                                        QuoteName(u"dateBooked"), QuoteName(m_journal.Key().name)),
                                               {m_kind.header, m_bill.key}, kEntryFields));
    }

    /// Takes out the entries, and what they moved on the partner.
    void TakeOut(const std::vector<PartnerEntry>& entries)
    {
        for (const PartnerEntry& entry : entries) {
            Balance();
            if (!m_server.Delete(m_journal, entry.key))
                throw Error("往来流水已被改动，不能反审核");
            m_balanceMove -= BalanceMove(*m_partner, entry);
        }
    }

    /// Takes out the bill's entries in the account journal, and what they moved.
    void TakeOutAccounts()
    {
        const Table rows = GetDatabase().Query(
            QString("SELECT %1, %2, %3 FROM %4 WHERE %5 = ? AND %6 = ? ORDER BY %1")
                .arg(QuoteName(m_accountJournal.Key().name), QuoteName(u"accountID"), QuoteName(u"amount"),
                     QuoteName(kAccountJournal), QuoteName(u"billTable"), QuoteName(u"billID")),
            {m_kind.header, m_bill.key},
            {{.name = "key"}, {.name = "accountID"}, {.name = "amount", .type = FieldType::Money}});
        for (int row = 0; row < rows.RowCount(); ++row) {
            if (!m_server.Delete(m_accountJournal, rows.At(row, 0)))
                throw Error("账户流水已被改动，不能反审核");
            MoveAccount(rows.At(row, 1), -rows.At(row, 2).Amount());
        }
    }

    /// Writes the header's amounts, the partner's balance and the accounts' balances.
    void Save(const ColumnValues& header)
    {
        ColumnValues changed;
        for (const ColumnValue& value : header)
            if (!value.column.isEmpty())
                changed.push_back(value);
        if (!m_deleted && !changed.empty() && !m_server.Update(m_headers, m_bill.key, changed))
            throw Error(QString("单据%1已被删除").arg(m_bill.Named()));
        if (m_balance && !m_balanceMove.IsZero() && !m_partner->balance.isEmpty() &&
            !m_server.Update(m_server.TableNamed(m_partner->table), m_bill.partner,
                             {{m_partner->balance, *m_balance + m_balanceMove}}))
            throw Error(QString("单据%1的%2已被删除").arg(m_bill.Named(), PartnerName()));
        const TableSpec& accounts = m_server.TableNamed(kAccounts);
        for (const auto& [account, amount] : m_accountMoves) {
            const std::optional<std::vector<Value>> row = m_server.Find(accounts, account);
            if (!row)
                throw Error(QString("单据%1的银行账户“%2”不存在").arg(m_bill.Named(), account.Text()));
            if (!amount.IsZero() &&
                !m_server.Update(accounts, account, {{"balance", Column(accounts, *row, "balance").Amount() + amount}}))
                throw Error(QString("单据%1的银行账户已被删除").arg(m_bill.Named()));
        }
    }

private:
    void MoveAccount(const Value& account, Money amount)
    {
        for (auto& [known, moved] : m_accountMoves)
            if (SameText(known.Text().trimmed(), account.Text().trimmed())) {
                moved += amount;
                return;
            }
        m_accountMoves.emplace_back(account, amount);
    }

    Writer& m_server;
    const BillHeader& m_bill;
    const BillKind& m_kind;
    const Settlement& m_settlement;
    /// None for a bill that moves money between accounts alone.
    const PartnerKind* m_partner;
    const TableSpec& m_headers;
    const TableSpec& m_journal;
    const TableSpec& m_accountJournal;
    std::vector<Value> m_header;
    bool m_deleted;
    std::optional<Money> m_balance;
    Money m_balanceMove;
    std::vector<std::pair<Value, Money>> m_accountMoves;
};

/// A code's number from its table, trimmed; empty when the key names no row.
QString CodeOf(Database& database, const QString& table, const QString& key, const QString& column, const Value& id)
{
    if (id.IsNull() || id.Text().trimmed().isEmpty())
        return {};
    const Table rows = database.Query(
        QString("SELECT %1 FROM %2 WHERE %3 = ?").arg(QuoteName(column), QuoteName(table), QuoteName(key)), {id},
        {{.name = "code"}});
    return rows.RowCount() > 0 ? rows.At(0, 0).Text().trimmed() : QString();
}

void Refuse(const BillHeader& bill, const QString& reason)
{
    throw Error(QString("单据%1%2，不能审核").arg(bill.Named(), reason));
}

/// Bills the partner the bill's total, and settles it with the money paid this time, out of the advance when the
/// settle method says so.
void BookBilled(MoneyLedger& ledger, const BillHeader& bill, Money total, Money money, ColumnValues& header)
{
    const Settlement& rules = ledger.Rules();
    const Money settled = std::min(money, total);
    const bool fromAdvance =
        !rules.advanceMethod.isEmpty() && CodeOf(ledger.GetDatabase(), "TbsSettleMethods", "methodID", "methodName",
                                                 ledger.Header("methodID")) == rules.advanceMethod;
    ledger.Entry({.sourceTable = bill.kind->header, .source = bill.key, .billed = total, .settled = settled});
    if (fromAdvance) {
        if (const Money advance = ledger.Advance(); advance < settled)
            Refuse(bill, QString("要从%1的预收款中付 %2，而预收款余额只有 %3")
                             .arg(ledger.PartnerName(), settled.Fixed(2), advance.Fixed(2)));
        ledger.Entry({.advance = -settled});
    } else {
        ledger.JoinAdvance(money - settled, false);
        ledger.Account(rules.accountSign * money);
    }
    header.insert(header.end(),
                  {{rules.settled, settled}, {rules.offset, Money()}, {bill.kind->outstanding, total - settled}});
}

/// Pays back or keeps ahead the part of a return that its type says, and offsets the rest against the outstanding
/// amounts of the source bills, each up to what its lines returned; what is left joins the advance.
void BookReturn(MoneyLedger& ledger, const BillHeader& bill, const std::vector<BilledLine>& lines, Money total,
                Money money)
{
    const Settlement& rules = ledger.Rules();
    const QString type =
        CodeOf(ledger.GetDatabase(), "TbsRejectTypes", "RejectTypeID", "RejectTypeNo", ledger.Header("rejectTypeID"));
    const bool refund = rules.refundTypes.contains(type);
    const bool ahead = rules.advanceTypes.contains(type);
    const Money back = refund || ahead ? money : Money();
    if (back > total)
        Refuse(bill, QString("退回的 %1 超过了退货金额 %2").arg(back.Fixed(2), total.Fixed(2)));

    // The lines' amounts by source bill, in the order of the lines.
    std::vector<std::pair<Value, Money>> bySource;
    for (const BilledLine& line : lines) {
        if (line.source.IsNull())
            continue;
        const auto found = std::ranges::find_if(bySource, [&](const auto& known) {
            return SameText(known.first.Text().trimmed(), line.source.Text().trimmed());
        });
        if (found == bySource.end())
            bySource.emplace_back(line.source, line.amount);
        else
            found->second += line.amount;
    }
    const BillKind& source = *KindOfHeader(bill.kind->source.header);
    Money rest = total - back;
    for (const auto& [key, returned] : bySource) {
        if (rest <= Money())
            break;
        const Table rows = ledger.GetDatabase().Query(
            QString("SELECT %1 FROM %2 WHERE %3 = ?")
                .arg(QuoteName(source.outstanding), QuoteName(source.header), QuoteName(source.key)),
            {key}, {{.name = "outstanding", .type = FieldType::Money}});
        const Money outstanding = rows.RowCount() > 0 ? rows.At(0, 0).Amount() : Money();
        const Money offset = std::min({rest, returned, outstanding});
        if (offset <= Money())
            continue;
        ledger.Entry({.sourceTable = source.header, .source = key, .offset = offset});
        ledger.MoveSource(source, key, source.settlement.offset, offset);
        rest -= offset;
    }
    ledger.JoinAdvance(rest, true);
    if (ahead)
        ledger.JoinAdvance(back, false);
    if (refund)
        ledger.Account(rules.accountSign * back);
}

/// What the cashier owes moves by the bill's money, or by its lines' total where it names none or 0: he is billed
/// what he sold or was handed, the money that he hands in settles it, and goods that come back offset it. A VIP
/// customer earns a mark for each whole unit of what he owes more, and loses one for each of what he owes less.
void BookOwed(MoneyLedger& ledger, const BillHeader& bill, Money total, ColumnValues& header)
{
    const Settlement& rules = ledger.Rules();
    const BillKind& kind = *bill.kind;
    const Money named = rules.money.isEmpty() ? Money() : ledger.Header(rules.money).Amount();
    const Money amount = named.IsZero() ? total : named;
    // A till sale may name a cashier who has gone since: what it took is then owed by no one whom the books know.
    if (!kind.arrivesBooked || ledger.PartnerThere()) {
        PartnerEntry entry;
        if (rules.oweSign > 0)
            entry.billed = amount;
        else if (kind.MovesStock())
            entry.offset = amount;
        else
            entry.settled = amount;
        ledger.Entry(entry);
    }
    ledger.Account(rules.accountSign * amount);
    if (rules.vip.isEmpty())
        return;
    const Value vip = ledger.Header(rules.vip);
    const qint64 marks = rules.oweSign * MarksOf(amount);
    if (MoveMarks(ledger.Server(), kind, vip, marks, amount, bill.key))
        header.push_back({"marks", marks});
    else if (!kind.arrivesBooked && !vip.Text().trimmed().isEmpty())
        Refuse(bill, QString("的VIP“%1”不存在").arg(vip.Text()));
}

bool SameKey(const Value& a, const Value& b)
{
    return SameText(a.Text().trimmed(), b.Text().trimmed());
}

bool Blank(const Value& key)
{
    return key.IsNull() || key.Text().trimmed().isEmpty();
}

/// A bill whose money the lines of another settle, as it stands.
struct SettledBill {
    BillHeader header;
    Money outstanding;
};

std::optional<SettledBill> FindSettled(Writer& server, const BillKind& kind, const Value& key)
{
    const TableSpec& table = server.TableNamed(kind.header);
    const std::optional<std::vector<Value>> row = server.Find(table, key);
    if (!row)
        return std::nullopt;
    return SettledBill{ReadHeader(kind, table, *row), Column(table, *row, kind.outstanding).Amount()};
}

/// Settles what the bills that the lines name have outstanding, as the bill's type says: with the money and the
/// discount, the surplus of the money joining the advance; or out of the advance. A type whose money joins the
/// advance whole books no lines. Each settled bill must be audited, of the same partner, and have at least as much
/// outstanding as the lines settle on it.
void BookSettles(MoneyLedger& ledger, const BillHeader& bill, const std::vector<BilledLine>& lines, Money money)
{
    const Settlement& rules = ledger.Rules();
    const Value typeKey = ledger.Header(rules.type.key);
    const QString type = CodeOf(ledger.GetDatabase(), rules.type.table, rules.type.key, rules.type.number, typeKey);
    if (type.isEmpty())
        Refuse(bill, Blank(typeKey) ? QString("没有指明%1").arg(rules.type.title)
                                    : QString("的%1“%2”不存在").arg(rules.type.title, typeKey.Text()));
    // The header's money and discount are booked only where the type says how: money that settles out of the advance
    // moves none of its own, and a type whose money joins the advance whole has no lines to give a discount on.
    const bool fromAdvance = rules.settleFromAdvance.contains(type);
    const Money discount = ledger.Header(rules.discount).Amount();
    if (fromAdvance && !money.IsZero())
        Refuse(bill,
               QString("的金额 %1 不为零，而%2“%3”只从%4中冲销")
                   .arg(money.Fixed(2), rules.type.title, type, rules.partner->balanceIsAdvance ? "预收款" : "预付款"));
    if ((fromAdvance || rules.advanceTypes.contains(type)) && !discount.IsZero())
        Refuse(bill, QString("的折让金额 %1 不为零，而%2“%3”没有折让").arg(discount.Fixed(2), rules.type.title, type));
    ledger.Balance();
    if (rules.advanceTypes.contains(type)) {
        ledger.JoinAdvance(money, false);
        if (!rules.withoutAccount.contains(type))
            ledger.Account(rules.accountSign * money);
        return;
    }

    // What the lines settle, by bill, in the order of the lines.
    std::vector<std::pair<Value, Money>> bySource;
    Money total;
    for (const BilledLine& line : lines) {
        if (line.amount < Money())
            Refuse(bill, QString("第 %1 行的结算金额 %2 为负数").arg(line.itemNo, line.amount.Fixed(2)));
        if (line.amount.IsZero())
            continue;
        if (Blank(line.source))
            Refuse(bill, QString("第 %1 行没有指明所结算的单据").arg(line.itemNo));
        const auto found =
            std::ranges::find_if(bySource, [&](const auto& known) { return SameKey(known.first, line.source); });
        if (found == bySource.end())
            bySource.emplace_back(line.source, line.amount);
        else
            found->second += line.amount;
        total += line.amount;
    }
    if (bySource.empty())
        Refuse(bill, "没有结算金额不为零的明细");

    if (fromAdvance) {
        if (const Money advance = ledger.Advance(); advance < total)
            Refuse(bill, QString("要从%1的%2中冲销 %3，而余额只有 %4")
                             .arg(ledger.PartnerName(), rules.partner->balanceIsAdvance ? "预收款" : "预付款",
                                  total.Fixed(2), advance.Fixed(2)));
    } else {
        if (discount < Money())
            Refuse(bill, QString("的折让金额 %1 为负数").arg(discount.Fixed(2)));
        if (discount > total)
            Refuse(bill, QString("的折让金额 %1 超过了明细的结算合计 %2").arg(discount.Fixed(2), total.Fixed(2)));
        if (money + discount < total)
            Refuse(bill, QString("的金额 %1 加折让 %2 少于明细的结算合计 %3")
                             .arg(money.Fixed(2), discount.Fixed(2), total.Fixed(2)));
    }

    Writer& server = ledger.Server();
    const BillKind& source = *KindOfHeader(rules.settles.header);
    for (const auto& [key, amount] : bySource) {
        const std::optional<SettledBill> settled = FindSettled(server, source, key);
        if (!settled)
            throw Error(QString("单据%1所结算的单据“%2”不存在").arg(bill.Named(), key.Text()));
        const BillHeader& header = settled->header;
        if (header.status != "C" && header.status != "R")
            throw Error(QString("源单%1的状态为“%2”，只能结算已审核的单据").arg(header.Named(), header.status));
        if (!SameKey(header.partner, bill.partner))
            throw Error(QString("源单%1与单据%2不是同一个%3").arg(header.Named(), bill.Named(), ledger.PartnerName()));
        if (amount > settled->outstanding)
            throw Error(QString("源单%1尚未结清的只有 %2，单据%3要结算 %4")
                            .arg(header.Named(), settled->outstanding.Fixed(2), bill.Named(), amount.Fixed(2)));
        ledger.Entry({.sourceTable = source.header, .source = key, .settled = amount});
        ledger.MoveSource(source, key, source.settlement.settled, amount);
        RestoreStatus(server, header);
    }
    if (fromAdvance) {
        ledger.Entry({.advance = -total});
    } else {
        ledger.JoinAdvance(money + discount - total, false);
        ledger.Account(rules.accountSign * money);
    }
}

/// Moves the money of a transfer out of one account and into the other, both of which it must name.
void BookTransfer(MoneyLedger& ledger, const BillHeader& bill, Money money)
{
    const Settlement& rules = ledger.Rules();
    const Value out = ledger.Header(rules.account);
    const Value in = ledger.Header(rules.accountIn);
    if (Blank(out) || Blank(in))
        Refuse(bill, Blank(out) ? "没有指明转出帐户" : "没有指明转入帐户");
    if (SameKey(out, in))
        Refuse(bill, "的转出帐户与转入帐户相同");
    ledger.Account(-money, rules.account);
    ledger.Account(money, rules.accountIn);
}

} // namespace

void BookMoney(Writer& server, const BillHeader& bill, const std::vector<BilledLine>& lines, ColumnValues header)
{
    const BillKind& kind = *bill.kind;
    if (!kind.MovesMoney()) {
        if (!header.empty() && !server.Update(server.TableNamed(kind.header), bill.key, header))
            throw Error(QString("单据%1已被删除").arg(bill.Named()));
        return;
    }
    MoneyLedger ledger(server, bill);
    const Settlement& rules = kind.settlement;
    Money total;
    for (const BilledLine& line : lines)
        total += line.amount;
    const Money money = rules.money.isEmpty() ? Money() : ledger.Header(rules.money).Amount();
    // A till sale has already happened, whatever its money.
    if (money < Money() && !kind.arrivesBooked)
        Refuse(bill, QString("的金额 %1 为负数").arg(money.Fixed(2)));
    if (total < Money() && rules.effect != PartnerEffect::Deposit && !kind.arrivesBooked)
        Refuse(bill, QString("的金额合计 %1 为负数").arg(total.Fixed(2)));

    header.push_back({rules.billed, total});
    switch (rules.effect) {
    case PartnerEffect::None:
        return;
    case PartnerEffect::Deposit:
        ledger.JoinAdvance(money, false);
        ledger.Account(rules.accountSign * money);
        break;
    case PartnerEffect::Billed:
        BookBilled(ledger, bill, total, money, header);
        break;
    case PartnerEffect::Return:
        BookReturn(ledger, bill, lines, total, money);
        break;
    case PartnerEffect::Owed:
        BookOwed(ledger, bill, total, header);
        break;
    case PartnerEffect::Settles:
        BookSettles(ledger, bill, lines, money);
        break;
    case PartnerEffect::Account:
        if (lines.empty())
            Refuse(bill, "没有明细");
        ledger.Account(rules.accountSign * total);
        break;
    case PartnerEffect::Transfer:
        BookTransfer(ledger, bill, money);
        break;
    }
    ledger.Save(header);
}

void TakeOutMoney(Writer& server, const BillHeader& bill, const std::vector<Value>* deleted)
{
    const BillKind& kind = *bill.kind;
    if (!kind.MovesMoney())
        return;
    MoneyLedger ledger(server, bill, deleted);
    const std::vector<PartnerEntry> entries = ledger.Entries();
    Money advance;
    for (const PartnerEntry& entry : entries)
        advance += entry.advance;
    if (advance > Money()) {
        if (const Money left = ledger.Advance(); left < advance)
            throw Error(QString("单据%1存入%2预收款的 %3 已被使用（余额 %4），不能反审核")
                            .arg(bill.Named(), ledger.PartnerName(), advance.Fixed(2), left.Fixed(2)));
    }
    // What the audit settled or offset on other bills goes back onto them; its own amounts are cleared below.
    std::vector<std::pair<const BillKind*, Value>> settled;
    for (const PartnerEntry& entry : entries) {
        const BillKind* source = KindOfHeader(entry.sourceTable);
        if (!source || source == &kind)
            continue;
        if (!entry.offset.IsZero())
            ledger.MoveSource(*source, entry.source, source->settlement.offset, -entry.offset);
        if (entry.settled.IsZero())
            continue;
        // A closed bill has nothing outstanding, and keeps it so.
        if (const std::optional<BillHeader> header = FindHeader(server, *source, entry.source);
            header && header->status == "M")
            throw Error(QString("源单%1已结案，单据%2不能反审核").arg(header->Named(), bill.Named()));
        ledger.MoveSource(*source, entry.source, source->settlement.settled, -entry.settled);
        settled.emplace_back(source, entry.source);
    }
    ledger.TakeOut(entries);
    for (const auto& [source, key] : settled)
        if (const std::optional<BillHeader> header = FindHeader(server, *source, key))
            RestoreStatus(server, *header);
    ledger.TakeOutAccounts();
    const Settlement& rules = kind.settlement;
    ColumnValues cleared{
        {rules.billed, Money()}, {rules.settled, Money()}, {rules.offset, Money()}, {kind.outstanding, Money()}};
    if (!rules.vip.isEmpty()) {
        // The marks that the audit recorded go, and what the customer spent by it, worked out as the audit did.
        const Money named = rules.money.isEmpty() ? Money() : ledger.Header(rules.money).Amount();
        const Money amount = named.IsZero() ? ledger.Header(rules.billed).Amount() : named;
        MoveMarks(server, kind, ledger.Header(rules.vip), -ledger.Header("marks").Int(), -amount);
        cleared.push_back({"marks", 0});
    }
    ledger.Save(cleared);
}

void BookOpening(Writer& server, const PartnerKind& partner, const TableSpec& table, const RowChange& change)
{
    if (change.after.empty())
        return;
    const int column = table.FindColumn(partner.balance);
    const Money before = change.before.empty() ? Money() : change.before[column].Amount();
    const Money after = change.after[column].Amount();
    if (after == before)
        return;
    const Value key = change.after[0];
    Database& database = server.GetDatabase();
    const TableSpec& journal = server.TableNamed(kPartnerJournal);
    const std::vector<PartnerEntry> found = ReadEntries(database.Query(
        QString("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
            .arg(EntryColumns(journal), QuoteName(kPartnerJournal), QuoteName(u"billTable"), QuoteName(u"billID")),
        {partner.table, key}, kEntryFields));
    PartnerEntry opening = found.empty() ? PartnerEntry() : found.front();

    if (partner.balanceIsAdvance) {
        opening.advance += after - before;
    } else {
        // The entry says what the typed balance says; what has cleared the opening debt since stays cleared.
        const Money net = opening.billed - opening.advance + (after - before);
        const Money cleared = opening.billed - OpeningLeft(database, partner, key);
        opening.billed = std::max(net, cleared);
        opening.advance = opening.billed - net;
    }
    const bool empty = opening.billed.IsZero() && opening.advance.IsZero();
    if (!opening.key.IsNull()) {
        const bool written =
            empty ? server.Delete(journal, opening.key)
                  : server.Update(journal, opening.key,
                                  {{"amountBilled", opening.billed}, {"amountAdvance", opening.advance}});
        if (!written)
            throw Error("期初往来流水已被改动，请重试");
        return;
    }
    if (empty)
        return;
    const bool debt = !partner.balanceIsAdvance;
    server.Insert(journal, {{"billTable", partner.table},
                            {"billID", key},
                            {"billNo", Column(table, change.after, partner.number)},
                            {"billDate", QDate::currentDate()},
                            {partner.key, key},
                            {"sourceTable", debt ? Value(partner.table) : Value()},
                            {"sourceID", debt ? key : Value()},
                            {"amountBilled", opening.billed},
                            {"amountAdvance", opening.advance}});
}

} // namespace pellora::server::books
