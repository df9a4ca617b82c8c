// Seeded random runs of bills of every kind through the real server: saves, audits, undos, closes and deletes, each
// accepted or refused. A refusal changes nothing in the books, and after the run the books and the references check
// clean, on both databases. A failure names the seed and the operations that led to it.

#include "server/books/bill_kinds.h"
#include "server/books/invariants.h"
#include "server/books/money_books.h"
#include "server/service/checks.h"
#include "tests/server/service/served_tenants.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace pellora::server::testing {
namespace {

using books::BillKind;
using books::StockEffect;

const QString kToday = QDate::currentDate().toString(Qt::ISODate);
const QStringList kWarehouses{"{W1}", "{W2}"};
const QStringList kCustomers{"{C1}", "{C2}"};
const QStringList kSuppliers{"{S1}", "{S2}"};
const QStringList kCashiers{"{E1}", "{E2}"};
const QStringList kOrganisations{"{O1}", "{O2}"};
const QStringList kVips{"{V1}", "{V2}"};
const QStringList kAccounts{"{A1}", "{A2}"};
const QStringList kProducts{"{P1}", "{P2}", "{P3}", "{P4}", "{P5}"};
const QStringList kStatuses{"U", "C", "R", "A", "M"};

/// A bill that the run has saved, with what it was saved with.
struct Bill {
    const BillKind* kind;
    QString key;
    /// It draws on a source between other organisations than those that it names, which its audit must refuse.
    bool otherOrganisations = false;
};

/// What the server did with an operation. One that it may take or refuse, such as writing a bill's own status again,
/// must change nothing either way.
enum class Outcome { Taken, Refused, Unchanged };

struct RunOptions {
    quint32 seed;
    int operations = 500;
    /// No audit or undo may leave stock below zero.
    bool zeroStock = false;
    /// Runs the whole check of the books after every refusal, not only the comparison of what they hold.
    bool verifyEachRefusal = false;
};

class RandomBooks : public ServedTenants {
protected:
    void SetUp() override
    {
        ServedTenants::SetUp();
        if (HasFatalFailure())
            return;
        m_acme = Connect(m_a, "Acme");
        m_database = m_store->Open(u"Acme");
        QStringList rows{
            "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W1}','Acme','01','总仓')",
            "Insert Into TstWarehouses (warehouseID,aspID,warehouseNo,warehouseName) Values ('{W2}','Acme','02','门店')",
            "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values ('{C1}','Acme','01','甲')",
            "Insert Into TslCustomers (customerID,aspID,customerNo,customerNameBrief) Values ('{C2}','Acme','02','乙')",
            "Insert Into TprSuppliers (supplierID,aspID,supplierNo) Values ('{S1}','Acme','01')",
            "Insert Into TprSuppliers (supplierID,aspID,supplierNo) Values ('{S2}','Acme','02')",
            "Insert Into TbsStyles (styleID,aspID,styleNo,costPrice) Values ('{ST}','Acme','T100',9)",
            // The shop: its organisation's warehouse is where a till sale that names none sells from.
            "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName,warehouseID) Values ('{O1}','Acme','01','一店','{W2}')",
            "Insert Into TbsOrganizations (orgID,aspID,orgNo,orgName) Values ('{O2}','Acme','02','二店')",
            "Insert Into TbsEmployees (empID,aspID,empNo,empName) Values ('{E1}','Acme','01','甲')",
            "Insert Into TbsEmployees (empID,aspID,empNo,empName) Values ('{E2}','Acme','02','乙')",
            "Insert Into TbsVipCustomers (vipID,aspID,vipNo,name) Values ('{V1}','Acme','01','甲')",
            "Insert Into TbsVipCustomers (vipID,aspID,vipNo,name) Values ('{V2}','Acme','02','乙')",
            "Insert Into TbsBankAccounts (accountID,aspID,accountNo,bank) Values ('{A1}','Acme','6222-01','工行')",
            "Insert Into TbsBankAccounts (accountID,aspID,accountNo,bank) Values ('{A2}','Acme','6222-02','农行')",
            "Insert Into TacPayingGatheringTypes (pgtID,aspID,pgtNo,pgtName) Values ('{T1}','Acme','01','房租')"};
        for (int i = 0; i < kProducts.size(); ++i)
            rows << QString("Insert Into TbsProducts (productID,aspID,productNo,productName,styleID) Values "
                            "('%1','Acme','T100-0%2','衬衫%2','{ST}')")
                        .arg(kProducts[i])
                        .arg(i + 1);
        m_acme->Call<wire::Done>(wire::Batch{rows}, std::chrono::seconds(10));
    }

    void Run(const RunOptions& options)
    {
        m_random.seed(options.seed);
        if (options.zeroStock)
            Execute(*m_acme, "Update TssConfiguration Set ZeroStock=1");
        for (int operation = 0; operation < options.operations && !HasFailure(); ++operation) {
            const QString before = Books();
            const Outcome outcome = RandomOperation();
            if (outcome == Outcome::Taken)
                continue;
            EXPECT_EQ(Books(), before) << (outcome == Outcome::Refused ? "a refusal" : "a step that changes nothing")
                                       << " changed the books\n"
                                       << Trace(options);
            if (options.verifyEachRefusal && outcome == Outcome::Refused) {
                EXPECT_EQ(Verify(), QStringList()) << Trace(options);
            }
        }
        EXPECT_EQ(Verify(), QStringList()) << Trace(options);
        // The run went through the paths that it means to test, so that a change of the odds that loses one shows.
        EXPECT_GE(m_accepted["audit"], 30);
        EXPECT_GE(m_accepted["undo"], 10);
        EXPECT_GE(m_accepted["close"], 1);
        EXPECT_GE(m_accepted["delete"], 5);
        EXPECT_GE(m_refused["audit"], 5);
        // Every distribution bill went through, goods arrived at the foot of both chains from what was sent, stages
        // took their sources in part, and some of the bills were undone or closed again.
        int undone = 0;
        int closed = 0;
        qint64 partial = 0;
        for (const BillKind& kind : books::BillKinds()) {
            if (OrganisationColumns(kind).isEmpty())
                continue;
            EXPECT_GE(m_acceptedOf[kind.header]["audit"], 1) << kind.header.toStdString();
            undone += m_acceptedOf[kind.header]["undo"];
            closed += m_acceptedOf[kind.header]["close"];
            if (kind.inCost == books::InCost::Sent) {
                EXPECT_GE(m_drawn[kind.header].first, 1) << kind.header.toStdString();
            }
            partial += m_drawn[kind.header].second;
        }
        EXPECT_GE(partial, 1);
        EXPECT_GE(m_refused["other organisations"], 1);
        EXPECT_GE(undone, 3);
        EXPECT_GE(closed, 1);
    }

private:
    quint32 Pick(quint32 count) { return m_random() % count; }
    bool Chance(quint32 percent) { return Pick(100) < percent; }
    template <typename List>
    const auto& OneOf(const List& list)
    {
        return list[Pick(static_cast<quint32>(list.size()))];
    }

    static Outcome OutcomeOf(const QString& reason) { return reason.isEmpty() ? Outcome::Taken : Outcome::Refused; }

    /// One operation, chosen at random.
    Outcome RandomOperation()
    {
        const quint32 roll = Pick(100);
        if (roll < 30 || m_bills.empty())
            return SaveBill();
        if (roll < 60)
            return StepBill("U", "C", "audit");
        if (roll < 72)
            return StepBill("C", "U", "undo");
        if (roll < 80)
            return StepBill("R", "M", "close");
        if (roll < 88)
            return DeleteBill();
        if (roll < 94)
            return ChangeLine();
        return IllegalStep();
    }

    /// The header's columns that name an organisation, where the bill passes between two of the chain's own: empty
    /// for any other kind.
    static QStringList OrganisationColumns(const BillKind& kind)
    {
        QStringList columns;
        const TableSpec* table = Product::Get().Schemas().For(u"Acme").Find(kind.header);
        for (const ColumnSpec& column : table->columns)
            if (column.references.compare("TbsOrganizations", Qt::CaseInsensitive) == 0)
                columns << column.name;
        return columns.size() == 2 ? columns : QStringList();
    }

    /// A kind of bill: two times in five one of the distribution bills, mostly a request or one that can draw on a bill
    /// of the stage before, so that goods get down both chains.
    const BillKind& RandomKind()
    {
        static const std::vector<const BillKind*> distribution = [] {
            std::vector<const BillKind*> kinds;
            for (const BillKind& kind : books::BillKinds())
                if (!OrganisationColumns(kind).isEmpty())
                    kinds.push_back(&kind);
            return kinds;
        }();
        if (!Chance(40))
            return OneOf(books::BillKinds());
        // Mostly a request, which starts a chain, or the next stage of a bill that waits for it.
        std::vector<const BillKind*> next;
        for (const BillKind* kind : distribution)
            if (!kind->DrawsOnSource() ||
                Query(QString("select count(*) from %1 where status in ('C', 'R')").arg(kind->source.header),
                      {{.name = "count", .type = FieldType::Integer}})
                        .At(0, 0)
                        .Int() > 0)
                next.push_back(kind);
        return Chance(25) ? *OneOf(distribution) : *OneOf(next);
    }

    Outcome SaveBill()
    {
        const BillKind& kind = RandomKind();
        const QString key = QString("{B%1}").arg(++m_saved);
        if (books::LinesAreMoney(kind) || kind.settlement.effect == books::PartnerEffect::Transfer)
            return SaveMoneyBill(kind, key);
        const books::PartnerKind* partnerKind = kind.settlement.partner;
        const bool shop = partnerKind == &books::Cashiers();
        QString partner;
        if (!kind.partner.isEmpty())
            partner = OneOf(kind.partner == "supplierID" ? kSuppliers : shop ? kCashiers : kCustomers);
        QString organisation = shop ? OneOf(kOrganisations) : QString();
        // A bill between two organisations names both, one each way.
        std::map<QString, QString> organisations;
        if (const QStringList columns = OrganisationColumns(kind); !columns.isEmpty()) {
            const quint32 first = Pick(2);
            organisations[columns[0]] = kOrganisations[first];
            organisations[columns[1]] = kOrganisations[1 - first];
        }

        struct Line {
            QString product;
            qint64 quantity;
            QString source = {};
            QString sourceItem = {};
        };
        std::vector<Line> lines;
        bool otherOrganisations = false;
        // A distribution bill mostly draws on the stage before, so that goods get down its chain.
        if (kind.DrawsOnSource() && !Chance(organisations.empty() ? 15 : 5)) {
            // Lines taken from an audited source bill with quantity left, mostly of the same partner or organisations
            // and within it.
            const BillKind& source = *books::KindOfHeader(kind.source.header);
            const TableSpec& sourceTable = *Product::Get().Schemas().For(u"Acme").Find(source.header);
            QStringList shared;
            if (kind.source.shares == books::Shares::Partner && !source.partner.isEmpty())
                shared << source.partner;
            if (kind.source.shares == books::Shares::Organisation && sourceTable.FindColumn(u"orgID") >= 0)
                shared << "orgID";
            if (kind.source.shares == books::Shares::Organisations)
                for (const auto& [column, sourceColumn] : kind.source.agrees)
                    shared << sourceColumn;
            QList<Field> fields{{.name = "key"}};
            for (const QString& column : shared)
                fields << Field{.name = column};
            const Table bills = Query(QString("select %1 from %2 where status in ('C', 'R') order by 1")
                                          .arg((QStringList(source.key) + shared).join(", "), source.header),
                                      fields);
            if (bills.RowCount() > 0) {
                const int bill = static_cast<int>(Pick(bills.RowCount()));
                const auto sharedValue = [&](const QString& column) {
                    return bills.At(bill, 1 + static_cast<int>(shared.indexOf(column))).Text();
                };
                // A return of a till sale shares its shop, and another cashier may take it; a distribution bill at
                // times names an organisation that its source does not, which its audit must refuse.
                if (!Chance(10) && kind.source.shares == books::Shares::Partner && !shared.isEmpty())
                    partner = sharedValue(source.partner);
                if (!Chance(10) && kind.source.shares == books::Shares::Organisation && !shared.isEmpty())
                    organisation = sharedValue("orgID");
                if (kind.source.shares == books::Shares::Organisations) {
                    for (const auto& [column, sourceColumn] : kind.source.agrees)
                        organisations[column] = sharedValue(sourceColumn);
                    if (Chance(15)) {
                        QString& wrong = organisations[OneOf(kind.source.agrees).first];
                        wrong = kOrganisations[wrong == kOrganisations[0] ? 1 : 0];
                        otherOrganisations = true;
                    }
                }
                const Table left = Query(
                    QString("select itemNo, productID, %1 - %2 from %3 where %4 = '%5' and "
                            "%1 > %2 order by 1")
                        .arg(source.quantity, kind.source.carried, source.lines, source.key, bills.At(bill, 0).Text()),
                    {{.name = "itemNo"}, {.name = "productID"}, {.name = "left", .type = FieldType::Integer}});
                for (int row = 0; row < left.RowCount(); ++row)
                    if (Chance(70))
                        lines.push_back(
                            {left.At(row, 1).Text(),
                             Chance(8) ? left.At(row, 2).Int() + 1 : 1 + qint64(Pick(quint32(left.At(row, 2).Int()))),
                             bills.At(bill, 0).Text(), left.At(row, 0).Text()});
                otherOrganisations = otherOrganisations && !lines.empty();
            }
        }
        if (lines.empty() && !Chance(5) && kind.HasLines()) {
            const quint32 count = 1 + Pick(4);
            for (quint32 i = 0; i < count; ++i)
                lines.push_back({OneOf(kProducts), 1 + qint64(Pick(6))});
        }

        QString columns = kind.key + ",aspID," + kind.number + "," + kind.date + ",status";
        QString values = QString("'%1','Acme','%2','%3','U'").arg(key, key.mid(1, key.size() - 2), kToday);
        if (!partner.isEmpty()) {
            columns += "," + kind.partner;
            values += ",'" + partner + "'";
        }
        const auto addHeader = [&](const QString& column, const QString& value) {
            columns += "," + column;
            values += "," + value;
        };
        for (const auto& [column, value] : organisations)
            addHeader(column, "'" + value + "'");
        if (shop) {
            addHeader("orgID", "'" + organisation + "'");
            if (!kind.settlement.vip.isEmpty() && Chance(60))
                addHeader(kind.settlement.vip, "'" + OneOf(kVips) + "'");
            if (!kind.settlement.money.isEmpty())
                addHeader(kind.settlement.money, QString::number(Chance(30) ? 0 : Pick(300)));
            if (kind.settlement.accountSign != 0 && Chance(80))
                addHeader(kind.settlement.account, "'" + OneOf(kAccounts) + "'");
        }
        const QString warehouse = OneOf(kWarehouses);
        // A till sale that names no warehouse sells from its organisation's.
        if (!kind.warehouse.isEmpty() && !(kind.arrivesBooked && Chance(25))) {
            columns += "," + kind.warehouse;
            values += ",'" + warehouse + "'";
        }
        if (!kind.warehouseIn.isEmpty()) {
            columns += "," + kind.warehouseIn;
            values += ",'" + kWarehouses[warehouse == kWarehouses[0] ? 1 : 0] + "'";
        }
        QStringList batch{QString("Insert Into %1 (%2) Values (%3)").arg(kind.header, columns, values)};
        int item = 0;
        for (const Line& line : lines) {
            QStringList lineColumns{kind.key, "itemNo", "productID"};
            QStringList lineValues{"'" + key + "'", QString("'%1'").arg(++item, 4, 10, QChar('0')),
                                   "'" + line.product + "'"};
            const auto add = [&](const QString& column, const QString& value) {
                lineColumns << column;
                lineValues << value;
            };
            if (kind.stock == StockEffect::Count) {
                add(kind.quantity, QString::number(Pick(8)));
                // Mostly typed by hand, without a book quantity; at times one that was loaded with it.
                if (Chance(30))
                    add(kind.bookQuantity, QString::number(Pick(8)));
            } else if (!kind.quantity.isEmpty()) {
                add(kind.quantity, QString::number(line.quantity));
            }
            if (!kind.price.isEmpty())
                add(kind.price, QString("%1.%2").arg(1 + Pick(40)).arg(Pick(100), 2, 10, QChar('0')));
            if (!kind.priceBefore.isEmpty())
                add(kind.priceBefore, QString::number(5 + Pick(20)));
            if (kind.pricing == books::Pricing::Taxed) {
                add("taxRate", OneOf(QStringList{"0", "13", "17"}));
                add("discount", OneOf(QStringList{"100", "95", "88"}));
            }
            if (!line.source.isEmpty()) {
                add(kind.source.billColumn, "'" + line.source + "'");
                add(kind.source.itemColumn, "'" + line.sourceItem + "'");
            }
            batch << QString("Insert Into %1 (%2) Values (%3)")
                         .arg(kind.lines, lineColumns.join(u','), lineValues.join(u','));
        }
        m_bills.push_back({&kind, key, otherOrganisations});
        // Saving is always taken: the books judge an open bill at its audit, and a till sale has already happened.
        const QString reason = Refused(batch, QString("save %1 %2, %3 lines").arg(kind.header, key).arg(lines.size()));
        EXPECT_EQ(reason, "") << batch.join('\n').toStdString();
        return OutcomeOf(reason);
    }

    /// An amount of money of up to `units` whole units, with cents.
    QString Amount(quint32 units) { return QString("%1.%2").arg(Pick(units)).arg(Pick(100), 2, 10, QChar('0')); }

    /// A bill of money: a receipt or payment of any kind that settles audited bills of its partner, mostly within what
    /// they have outstanding, and at times another partner's; other income or expense; a money adjustment of stock
    /// that may not be there; or a transfer between the two accounts, at times within one.
    Outcome SaveMoneyBill(const BillKind& kind, const QString& key)
    {
        const books::Settlement& rules = kind.settlement;
        QStringList columns{kind.key, "aspID", kind.number, kind.date, "status"};
        QStringList values{"'" + key + "'", "'Acme'", "'" + key.mid(1, key.size() - 2) + "'", "'" + kToday + "'",
                           "'U'"};
        const auto add = [&](const QString& column, const QString& value) {
            columns << column;
            values << value;
        };
        // Each line as its columns beyond the key and number, and their values.
        std::vector<std::pair<QStringList, QStringList>> lines;
        switch (rules.effect) {
        case books::PartnerEffect::Settles: {
            const QString partner = OneOf(kind.partner == "supplierID" ? kSuppliers : kCustomers);
            add(kind.partner, "'" + partner + "'");
            const Table types =
                Query(QString("select %1 from %2 order by %3").arg(rules.type.key, rules.type.table, rules.type.number),
                      {{.name = "key"}});
            if (!Chance(3))
                add(rules.type.key, "'" + types.At(static_cast<int>(Pick(types.RowCount())), 0).Text() + "'");
            add(rules.money, Amount(Chance(20) ? 1 : 600));
            if (Chance(30))
                add(rules.discount, Amount(40));
            if (Chance(70))
                add(rules.account, "'" + OneOf(kAccounts) + "'");
            const BillKind& settled = *books::KindOfHeader(rules.settles.header);
            const Table bills = Query(QString("select %1, %2 from %3 where status in ('C', 'R') and %2 > 0 and "
                                              "(%4 = '%5' or %6) order by 1")
                                          .arg(settled.key, settled.outstanding, settled.header, settled.partner,
                                               partner, Chance(10) ? "1 = 1" : "1 = 0"),
                                      {{.name = "key"}, {.name = "outstanding", .type = FieldType::Money}});
            for (int row = 0; row < bills.RowCount(); ++row)
                if (Chance(50)) {
                    const Money outstanding = bills.At(row, 1).Amount();
                    const Money amount = Chance(8)    ? outstanding + Money(1)
                                         : Chance(40) ? outstanding
                                                      : outstanding.Scaled(1 + Pick(99), 100);
                    lines.push_back({{rules.settles.billColumn, kind.lineAmount},
                                     {"'" + bills.At(row, 0).Text() + "'", amount.Text()}});
                }
            break;
        }
        case books::PartnerEffect::Account:
            if (Chance(85))
                add(rules.account, "'" + OneOf(kAccounts) + "'");
            for (quint32 i = Pick(4); i > 0; --i)
                lines.push_back({{"pgtID", kind.lineAmount}, {"'{T1}'", Amount(300)}});
            break;
        case books::PartnerEffect::Transfer: {
            const QString out = OneOf(kAccounts);
            add(rules.money, Amount(300));
            add(rules.account, "'" + out + "'");
            add(rules.accountIn, "'" + (Chance(10) ? out : kAccounts[out == kAccounts[0] ? 1 : 0]) + "'");
            break;
        }
        default:
            // A money adjustment, mostly of goods that are there, at times lowering their value.
            for (quint32 i = 1 + Pick(3); i > 0; --i)
                lines.push_back({{"productID", kind.lineWarehouse, kind.lineAmount},
                                 {"'" + OneOf(kProducts) + "'", "'" + OneOf(kWarehouses) + "'",
                                  (Chance(30) ? "-" : "") + Amount(40)}});
            break;
        }
        QStringList batch{
            QString("Insert Into %1 (%2) Values (%3)").arg(kind.header, columns.join(','), values.join(','))};
        int item = 0;
        for (const auto& [lineColumns, lineValues] : lines)
            batch << QString("Insert Into %1 (%2,itemNo,%3) Values ('%4','%5',%6)")
                         .arg(kind.lines, kind.key, lineColumns.join(','), key)
                         .arg(++item, 4, 10, QChar('0'))
                         .arg(lineValues.join(','));
        m_bills.push_back({&kind, key});
        const QString reason = Refused(batch, QString("save %1 %2, %3 lines").arg(kind.header, key).arg(lines.size()));
        EXPECT_EQ(reason, "") << batch.join('\n').toStdString();
        return OutcomeOf(reason);
    }

    /// Whether the status step is one that the books may take: an audit, an undo, or a close from "R", or from "C" for
    /// a bill that closes straight from audited.
    static bool Legal(const BillKind& kind, const QString& from, const QString& to)
    {
        const QString step = from + to;
        return step == "UC" || step == "CU" || step == "RM" || (step == "CM" && kind.closesAudited);
    }

    /// A step of a bill in the status `from`, or at times of any bill, which the server must then refuse.
    Outcome StepBill(const QString& from, const QString& to, const char* what)
    {
        const Bill bill = Chance(90) ? BillIn(from) : OneOf(m_bills);
        const QString status = Status(bill);
        if (status == to) {
            Refused({QString("Update %1 Set status='%2' Where %3='%4'")
                         .arg(bill.kind->header, to, bill.kind->key, bill.key)},
                    QString("%1 %2 %3 (%4)").arg(what, bill.kind->header, bill.key, status));
            return Outcome::Unchanged;
        }
        const QString reason = Refused(
            {QString("Update %1 Set status='%2' Where %3='%4'").arg(bill.kind->header, to, bill.kind->key, bill.key)},
            QString("%1 %2 %3 (%4)").arg(what, bill.kind->header, bill.key, status));
        (reason.isEmpty() ? m_accepted : m_refused)[what]++;
        if (reason.isEmpty()) {
            m_acceptedOf[bill.kind->header][what]++;
            if (to == "C" && bill.kind->DrawsOnSource())
                CountDrawn(bill);
        }
        if (!Legal(*bill.kind, status, to)) {
            EXPECT_NE(reason, "") << "the server took a step from " << status.toStdString();
        } else if (bill.otherOrganisations && to == "C") {
            // Refused for the organisations, or before them for a source that can no longer be drawn on.
            EXPECT_NE(reason, "") << "the server took a bill between other organisations than its source's";
            m_refused["other organisations"]++;
        } else if (reason.isEmpty() && to != "M") {
            EXPECT_EQ(Status(bill), to);
        }
        if (reason.isEmpty() && to == "U") {
            EXPECT_EQ(Query(QString("select count(*) from TstStockJournal where billID = '%1' and lineID is not null")
                                .arg(bill.key),
                            {{.name = "count", .type = FieldType::Integer}})
                          .At(0, 0)
                          .Int(),
                      0)
                << "an undo left entries of " << bill.key.toStdString();
        }
        return OutcomeOf(reason);
    }

    /// Counts the lines of an audited bill that draw on a source, and those of them that took only a part of their
    /// source line.
    void CountDrawn(const Bill& bill)
    {
        const BillKind& kind = *bill.kind;
        const BillKind& source = *books::KindOfHeader(kind.source.header);
        const Table rows =
            Query(QString("select count(*), coalesce(sum(case when l.%1 < s.%2 then 1 else 0 end), 0) "
                          "from %3 l join %4 s on s.%5 = l.%6 and s.itemNo = l.%7 where l.%8 = '%9'")
                      .arg(kind.quantity, source.quantity, kind.lines, source.lines, source.key, kind.source.billColumn,
                           kind.source.itemColumn, kind.key, bill.key),
                  {{.name = "drawn", .type = FieldType::Integer}, {.name = "part", .type = FieldType::Integer}});
        m_drawn[kind.header].first += rows.At(0, 0).Int();
        m_drawn[kind.header].second += rows.At(0, 1).Int();
    }

    Outcome IllegalStep()
    {
        const Bill& bill = OneOf(m_bills);
        const QString status = Status(bill);
        QString to = OneOf(kStatuses);
        if (Legal(*bill.kind, status, to) || status == to)
            to = "X";
        const QString reason = Refused(
            {QString("Update %1 Set status='%2' Where %3='%4'").arg(bill.kind->header, to, bill.kind->key, bill.key)},
            QString("step %1 %2 from %3 to %4").arg(bill.kind->header, bill.key, status, to));
        EXPECT_NE(reason, "") << "the server took a step from " << status.toStdString() << " to " << to.toStdString();
        return OutcomeOf(reason);
    }

    /// Deletes an open bill with its lines, or at times any bill, which may only go while it is open; a till sale
    /// may go while nothing was returned from it.
    Outcome DeleteBill()
    {
        const Bill bill = Chance(80) ? BillIn("U") : OneOf(m_bills);
        const QString status = Status(bill);
        QStringList batch;
        if (bill.kind->HasLines())
            batch << QString("Delete From %1 Where %2='%3'").arg(bill.kind->lines, bill.kind->key, bill.key);
        batch << QString("Delete From %1 Where %2='%3'").arg(bill.kind->header, bill.kind->key, bill.key);
        const QString reason = Refused(batch, QString("delete %1 %2 (%3)").arg(bill.kind->header, bill.key, status));
        (reason.isEmpty() ? m_accepted : m_refused)["delete"]++;
        // An open bill goes unless a later bill draws on it, and a till sale unless something was returned from it.
        const bool deletable = status == "U" || bill.kind->arrivesBooked;
        if (!deletable || !(reason.contains("引用") || reason.contains("已有退货"))) {
            EXPECT_EQ(reason.isEmpty(), deletable) << reason.toStdString();
        }
        if (reason.isEmpty())
            std::erase_if(m_bills, [&](const Bill& saved) { return saved.key == bill.key; });
        return OutcomeOf(reason);
    }

    /// Changes the lines of a bill, which may only be done while it is open, and never those of a till sale.
    Outcome ChangeLine()
    {
        const Bill& bill = OneOf(m_bills);
        if (!bill.kind->HasLines())
            return Outcome::Unchanged;
        // A receipt or payment of a kind that has no lines may be audited without them; then there is nothing to
        // change.
        if (Query(QString("select count(*) from %1 where %2 = '%3'").arg(bill.kind->lines, bill.kind->key, bill.key),
                  {{.name = "count", .type = FieldType::Integer}})
                .At(0, 0)
                .Int() == 0)
            return Outcome::Unchanged;
        const QString status = Status(bill);
        const QString column = !bill.kind->quantity.isEmpty() ? bill.kind->quantity
                               : !bill.kind->price.isEmpty()  ? bill.kind->price
                                                              : bill.kind->lineAmount;
        const QString reason = Refused(
            {QString("Update %1 Set %2=%2+1 Where %3='%4'").arg(bill.kind->lines, column, bill.kind->key, bill.key)},
            QString("change %1 %2 (%3)").arg(bill.kind->lines, bill.key, status));
        EXPECT_EQ(reason.isEmpty(), status == "U" && !bill.kind->arrivesBooked) << reason.toStdString();
        return OutcomeOf(reason);
    }

    /// A bill whose status is `status`, or any when none is.
    const Bill& BillIn(const QString& status)
    {
        std::vector<const Bill*> found;
        for (const Bill& bill : m_bills)
            if (Status(bill) == status)
                found.push_back(&bill);
        if (found.empty())
            return OneOf(m_bills);
        // Half the time one of the latest, so that a chain of bills gets stepped while its sources are still open.
        if (Chance(50) && found.size() > 8)
            found.erase(found.begin(), found.end() - 8);
        return *OneOf(found);
    }

    /// The reason why the server refused the batch; empty when it took it. Logs the operation either way.
    QString Refused(const QStringList& statements, const QString& operation)
    {
        QString reason;
        try {
            m_acme->Call<wire::Done>(wire::Batch{statements}, std::chrono::seconds(10));
        } catch (const wire::RefusedError& error) {
            reason = error.Message();
        }
        m_trace << operation + (reason.isEmpty() ? ": taken" : ": refused, " + reason.simplified());
        return reason;
    }

    /// The bill's stored status; empty once it is deleted.
    QString Status(const Bill& bill)
    {
        const Table rows =
            Query(QString("select status from %1 where %2 = '%3'").arg(bill.kind->header, bill.kind->key, bill.key),
                  {{.name = "status"}});
        return rows.RowCount() > 0 ? rows.At(0, 0).Text().trimmed() : QString();
    }

    Table Query(const QString& sql, const QList<Field>& fields) { return m_database->Query(sql, {}, fields); }

    /// Everything that the books keep: stock, the journal, the carried quantities and the statuses.
    QString Books()
    {
        // One query, as every operation takes this picture: each part as (what, key, figure, figure), all as text.
        const auto part = [](const QString& what, const QString& key, const QString& a, const QString& b,
                             const QString& table) {
            return QString("select '%1', %2, cast(%3 as text), cast(%4 as text) from %5").arg(what, key, a, b, table);
        };
        QStringList parts{
            part("stock", "warehouseID || productID", "qty", "amountStocked || ' ' || stockPrice", "TstInventory"),
            part("entry", "billID || coalesce(lineID, '') || warehouseID || productID", "qty", "cost",
                 "TstStockJournal"),
            part("owed", "billID || coalesce(cashierID, '')", "amountBilled - amountSettled - amountOffset",
                 "amountAdvance", "TacPartnerJournal"),
            part("money", "billID || accountID", "amount", "''", "TacAccountJournal"),
            part("marks", "vipID", "totalMark", "actMark || ' ' || totalConsumed", "TbsVipCustomers")};
        for (const BillKind& kind : books::BillKinds()) {
            parts << part(kind.header, kind.key, "status", "''", kind.header);
            if (kind.DrawsOnSource()) {
                const BillKind& source = *books::KindOfHeader(kind.source.header);
                parts << part(kind.source.carried, source.lineKey, kind.source.carried, "''", source.lines);
            }
            if (kind.MovesStock())
                parts << part(kind.lines, kind.lineKey, "cost", "''", kind.lines);
        }
        return Rows(Query(parts.join(" union all ") + " order by 1, 2, 3, 4",
                          {{.name = "what"}, {.name = "key"}, {.name = "a"}, {.name = "b"}}));
    }

    /// What `pellora-server verify` says of the tenant.
    QStringList Verify()
    {
        return CheckTenant(*m_database, Product::Get().Schemas().For(u"Acme")) + books::CheckBooks(*m_database);
    }

    std::string Trace(const RunOptions& options) const
    {
        return QString("seed %1, operations:\n  %2").arg(options.seed).arg(m_trace.join("\n  ")).toStdString();
    }

    std::unique_ptr<wire::Connection> m_acme;
    std::unique_ptr<Database> m_database;
    std::mt19937 m_random;
    /// The bills saved and not deleted.
    std::vector<Bill> m_bills;
    int m_saved = 0;
    QStringList m_trace;
    std::map<std::string, int> m_accepted;
    std::map<std::string, int> m_refused;
    /// The steps taken, by the bill's header table.
    std::map<QString, std::map<std::string, int>> m_acceptedOf;
    /// The audited lines that drew on a source, and those that drew a part of it, by the bill's header table.
    std::map<QString, std::pair<qint64, qint64>> m_drawn;
};

TEST_P(RandomBooks, ARunCheckedAfterEveryRefusal)
{
    Run({.seed = 1, .verifyEachRefusal = true});
}

TEST_P(RandomBooks, ARunOfAnotherSeed)
{
    Run({.seed = 20240507});
}

TEST_P(RandomBooks, ARunThatMayNotLeaveStockBelowZero)
{
    Run({.seed = 7, .operations = 800, .zeroStock = true});
}

PELLORA_ON_BOTH_DATABASES(RandomBooks);

} // namespace
} // namespace pellora::server::testing
