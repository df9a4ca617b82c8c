#include "server/seed/business.h"

#include <algorithm>

namespace pellora::server::seed {
namespace trading {

/// Receipts from customers against their deliveries, or payments to suppliers against their receipts of goods: the
/// bill's columns, and those of the bills that its lines settle.
struct MoneySide {
    const char* header;
    const char* code;
    const char* partnerTable;
    const char* partner;
    const char* kindTable;
    const char* kind;
    const char* account;
    const char* money;
    /// A line's columns, as the window fills them when it picks a bill: its key and number, its total, what was
    /// settled and returned, what is outstanding, and what this bill settles.
    const char* lineBill;
    const char* lineNumber;
    const char* lineSettled;
    const char* lineOutstanding;
    /// The settled bills' table and columns.
    const char* bills;
    const char* billKey;
    const char* billNumber;
    const char* billSettled;
    const char* billOutstanding;
};

/// How a partner pays, and through which of the chain's accounts.
struct Payer {
    enum class Habit {
        /// What is outstanding, to the cent.
        Exact,
        /// Less what is below ten yuan, which is granted as a discount.
        RoundsDown,
        /// A round hundred more, which joins the advance.
        RoundsUp,
        /// Out of the advance that it paid ahead, topped up as it runs out.
        FromAdvance,
    };

    QString partner;
    QString account;
    /// Days after a bill at which it is settled: a customer pays some weeks after delivery, and the head office pays
    /// a supplier on its terms.
    int terms;
    Habit habit;
    /// What it pays ahead when its advance runs out.
    int ahead = 0;
};

namespace {

const MoneySide kReceipts{"TacGathering",      "AG",
                          "TslCustomers",      "customerID",
                          "TacGatheringKinds", "gatheringKindID",
                          "accountGathering",  "amountGathering",
                          "slDeliveryID",      "slDeliveryNo",
                          "amountGathered",    "amountUngathered",
                          "TslDelivery",       "deliveryID",
                          "deliveryNo",        "amountGathered",
                          "amountReceivable"};
const MoneySide kPayments{
    "TacPaying",     "AP",           "TprSuppliers", "supplierID",   "TacPayingKinds", "payingKindID",
    "accountPaying", "amountPaying", "prReceivalID", "prReceivalNo", "amountPaid",     "amountUnpaid",
    "TprReceival",   "receivalID",   "receivalNo",   "amountPaid",   "amountPayable"};

const QString kBasicAccount = QStringLiteral("中国工商银行广州天河北支行");
const QString kCollections = QStringLiteral("招商银行广州体育东路支行");
const QString kEastAccount = QStringLiteral("中国建设银行上海福州路支行");

using Habit = Payer::Habit;

// Most pay within the month that their deliveries give them; the agent in Nanchang is always late.
const Payer kCustomers[] = {
    {"白马批发", kCollections, 14, Habit::RoundsDown},  {"佛山禅城加盟店", kCollections, 14, Habit::FromAdvance, 30000},
    {"南昌时尚", kCollections, 45, Habit::Exact},       {"东莞南城加盟店", kCollections, 21, Habit::RoundsUp},
    {"宁波鄞州加盟店", kEastAccount, 21, Habit::Exact}, {"恒达科技", kCollections, 28, Habit::Exact},
};

const Payer kSuppliers[] = {
    {"华艺制衣", kBasicAccount, 30, Habit::RoundsDown},
    {"蓝图牛仔", kBasicAccount, 30, Habit::Exact},
    {"丝语服饰", kBasicAccount, 30, Habit::Exact},
    {"瓯江鞋业", kBasicAccount, 45, Habit::Exact},
    {"步云体育", kBasicAccount, 14, Habit::FromAdvance, 40000},
};

/// An amount in cents.
Money Cents(qint64 cents)
{
    return Money::FromUnits(cents * (Money::kScale / 100));
}

/// What a place costs each month, and what its staff are paid.
struct Costs {
    const char* organisation;
    int rent;
    int wages;
};

const Costs kCosts[] = {
    {"衣尚服饰连锁", 18000, 62000}, {"华南配送中心", 9000, 19500}, {"华南区", 0, 9000},
    {"华东区", 6000, 9500},         {"华东配送中心", 7000, 12000}, {"广州天河店", 16000, 14500},
    {"广州北京路店", 12000, 17000}, {"深圳东门店", 14000, 13500},  {"上海南京路店", 22000, 14000},
    {"杭州湖滨店", 11000, 9000},    {"苏州观前店", 8000, 9000},
};

} // namespace

void Business::PlanMoney()
{
    m_seed.Learn("TacGatheringKinds", "gatheringKindNo");
    m_seed.Learn("TacPayingKinds", "payingKindNo");
    // The money in the accounts when the system was switched on.
    At(kOpeningCount, [this](int day) {
        for (const auto& [account, amount] :
             {std::pair{kBasicAccount, 1600000}, std::pair{kCollections, 180000}, std::pair{kEastAccount, 120000}})
            OtherMoney(true, account, day, {{"其他收入", Money(amount), "启用系统时的账户余额"}}, "期初资金");
    });
    // Two partners work on an advance: a franchise shop pays ahead, and the head office pays a shoe maker ahead.
    At(kTradingBegins + 2,
       [this](int day) { Ahead(kReceipts, kCustomers[1], "0004", Money(kCustomers[1].ahead), "加盟店预付货款", day); });
    At(kTradingBegins + 3,
       [this](int day) { Ahead(kPayments, kSuppliers[4], "0004", Money(kSuppliers[4].ahead), "预付订货款", day); });

    // Every fortnight the customers' money comes in and the suppliers are paid, and the lorries' bills with them.
    for (int day = kTradingBegins + 12; day < 0; day += 14) {
        At(day, [this](int on) {
            for (const Payer& payer : kCustomers)
                Settle(kReceipts, payer, on);
        });
        At(day + 1, [this](int on) {
            for (const Payer& payer : kSuppliers)
                Settle(kPayments, payer, on);
            OtherMoney(false, kBasicAccount, on,
                       {{"运输费", Cents(150000 + 100 * Between(0, 1500)), "华南配送中心至门店"},
                        {"运输费", Cents(90000 + 100 * Between(0, 900)), "华东配送中心至门店"}},
                       "物流公司运费结算");
        });
    }

    // Each month: the rents, the wages, the utilities and office costs, what the basic account earns, and the
    // collections swept into the basic account.
    for (int month = 0; month < 6; ++month) {
        const int first = kTradingBegins + 30 * month;
        At(first + 4, [this](int day) {
            std::vector<std::tuple<QString, Money, QString>> lines;
            for (const Costs& costs : kCosts)
                if (costs.rent > 0)
                    lines.emplace_back("房租", Money(costs.rent), costs.organisation);
            OtherMoney(false, kBasicAccount, day, lines, "本月租金");
        });
        At(first + 9, [this](int day) {
            std::vector<std::tuple<QString, Money, QString>> lines;
            for (const Costs& costs : kCosts)
                lines.emplace_back("工资", Money(costs.wages), costs.organisation);
            OtherMoney(false, kBasicAccount, day, lines, "上月工资");
        });
        At(first + 14, [this](int day) {
            std::vector<std::tuple<QString, Money, QString>> lines;
            for (const Shop& shop : kShops)
                lines.emplace_back("水电费", Cents(180000 + qint64{100} * Between(0, 1200)), shop.desk.organisation);
            lines.emplace_back("办公费", Cents(qint64{100} * Between(800, 2500)), "总部办公用品");
            lines.emplace_back("银行手续费", Cents(qint64{100} * Between(60, 180)), "转账手续费");
            OtherMoney(false, kBasicAccount, day, lines, "水电与办公费用");
        });
        At(first + 20, [this](int day) {
            Sweep(kCollections, Money(100000), day);
            Sweep(kEastAccount, Money(80000), day);
        });
        At(first + 27, [this](int day) {
            OtherMoney(true, kBasicAccount, day, {{"利息收入", Cents(30000 + Between(0, 60000)), "活期利息"}},
                       "银行结息");
        });
    }

    // Now and then: two campaigns, an allowance each way, packaging sold for scrap, and the value of stock
    // corrected twice, the second time still waiting for its audit.
    At(kTradingBegins + 7 * 3 + 1, [this](int day) {
        OtherMoney(false, kBasicAccount, day, {{"广告费", Money(12000), "春季新品商场推广"}}, "广告投放");
    });
    At(kTradingBegins + 7 * 18 + 1, [this](int day) {
        OtherMoney(false, kBasicAccount, day,
                   {{"广告费", Money(8000), "换季促销海报与吊旗"}, {"广告费", Money(6500), "会员短信推送"}},
                   "广告投放");
    });
    At(kTradingBegins + 7 * 12 + 4, [this](int day) {
        OtherMoney(true, kBasicAccount, day, {{"其他收入", Money(460), "废旧纸箱与衣架变卖"}}, "废品变卖");
    });
    At(kTradingBegins + 7 * 10 + 2,
       [this](int day) { Ahead(kReceipts, kCustomers[5], "0003", Money(800), "团购工装延期交货，给予折让", day); });
    At(kTradingBegins + 7 * 17 + 2,
       [this](int day) { Ahead(kPayments, kSuppliers[3], "0003", Money(1500), "来货开胶，厂家给予折让", day); });
    At(kTradingBegins + 7 * 8 + 3,
       [this](int day) { AdjustValues(kSouthCentre, 4, Money(40), "进口面料补缴运费，计入库存成本", day); });
    At(-3, [this](int day) { AdjustValues(kEastCentre, 2, -Money(15), "盘点后库存金额校正", day); });
}

void Business::Settle(const MoneySide& side, const Payer& payer, int day)
{
    Database& database = m_seed.GetDatabase();
    const QString partner = m_seed.Key(side.partnerTable, payer.partner);
    const bool receipts = &side == &kReceipts;
    const auto& bills = receipts ? m_deliveries : m_receipts;

    // What the partner's advance holds for the bills that it settles out of it.
    Money advance;
    if (payer.habit == Habit::FromAdvance)
        advance = database
                      .Query(QString("SELECT coalesce(sum(amountAdvance), 0) FROM TacPartnerJournal WHERE %1 = ?")
                                 .arg(side.partner),
                             {partner}, {{.name = "advance", .type = FieldType::Money}})
                      .At(0, 0)
                      .Amount();

    std::vector<ColumnValues> lines;
    Money total;
    for (const std::unique_ptr<Drawable>& bill : bills) {
        if (bill->partner != payer.partner || bill->bill.day > day - payer.terms)
            continue;
        const Table row = database.Query(
            QString("SELECT amountBilled, %1, amountRejected, %2 FROM %3 WHERE %4 = ? AND status IN ('C', 'R')")
                .arg(side.billSettled, side.billOutstanding, side.bills, side.billKey),
            {bill->bill.key},
            {{.name = "billed", .type = FieldType::Money},
             {.name = "settled", .type = FieldType::Money},
             {.name = "rejected", .type = FieldType::Money},
             {.name = "outstanding", .type = FieldType::Money}});
        if (row.RowCount() == 0 || row.At(0, 3).Amount() <= Money())
            continue;
        const Money outstanding = row.At(0, 3).Amount();
        Money settling = outstanding;
        if (payer.habit == Habit::FromAdvance)
            settling = std::min(outstanding, advance - total);
        if (settling <= Money())
            break;
        lines.push_back({{side.lineBill, bill->bill.key},
                         {side.lineNumber, bill->bill.number},
                         {"amountBilled", row.At(0, 0)},
                         {side.lineSettled, row.At(0, 1)},
                         {"amountRejected", row.At(0, 2)},
                         {side.lineOutstanding, outstanding},
                         {"tick", settling == outstanding},
                         {side.money, settling}});
        total += settling;
    }

    if (!lines.empty()) {
        // Out of the advance no money moves.
        Money money = payer.habit == Habit::FromAdvance ? Money() : total;
        Money discount;
        switch (payer.habit) {
        case Habit::RoundsDown:
            money = Money(total.Whole() / 10 * 10);
            discount = total - money;
            break;
        case Habit::RoundsUp:
            money = Money((total.Whole() / 100 + 1) * 100);
            break;
        default:
            break;
        }
        ColumnValues header{
            {side.partner, partner},
            {side.kind, m_seed.Key(side.kindTable, payer.habit == Habit::FromAdvance ? "0002" : "0001")},
            {side.money, money},
            {"amountDiscount", discount}};
        if (payer.habit == Habit::FromAdvance) {
            header.push_back({"remark", receipts ? "预收款冲抵货款" : "预付款冲抵货款"});
        } else {
            header.push_back({"methodID", m_seed.Key("TbsSettleMethods", "银行转帐")});
            header.push_back({side.account, m_seed.Key("TbsBankAccounts", payer.account)});
            header.push_back({"remark", discount > Money() ? "货款，抹零" : "货款"});
        }
        SavedBill bill;
        Enter(bill, side.header, side.code, kFinance, day, std::move(header), lines);
    }
    // A partner that works on an advance pays ahead again once it is spent.
    if (payer.habit == Habit::FromAdvance && advance - total < Money(payer.ahead / 5))
        Ahead(side, payer, "0004", Money(payer.ahead), receipts ? "加盟店预付货款" : "预付订货款", day);
}

void Business::Ahead(const MoneySide& side, const Payer& payer, const QString& kind, Money amount,
                     const QString& remark, int day)
{
    ColumnValues header{{side.partner, m_seed.Key(side.partnerTable, payer.partner)},
                        {side.kind, m_seed.Key(side.kindTable, kind)},
                        {side.money, amount},
                        {"remark", remark}};
    // An allowance moves no money.
    if (kind != "0003") {
        header.push_back({"methodID", m_seed.Key("TbsSettleMethods", "银行转帐")});
        header.push_back({side.account, m_seed.Key("TbsBankAccounts", payer.account)});
    }
    SavedBill bill;
    Enter(bill, side.header, side.code, kFinance, day, std::move(header), {});
}

void Business::OtherMoney(bool income, const QString& account, int day,
                          const std::vector<std::tuple<QString, Money, QString>>& lines, const QString& remark)
{
    std::vector<ColumnValues> values;
    values.reserve(lines.size());
    for (const auto& [type, amount, text] : lines)
        values.push_back(
            {{"pgtID", m_seed.Key("TacPayingGatheringTypes", type)}, {"amount", amount}, {"remark", text}});
    SavedBill bill;
    Enter(bill, income ? "TacOtherGathering" : "TacOtherPaying", income ? "AI" : "AO", kFinance, day,
          {{"methodID", m_seed.Key("TbsSettleMethods", "银行转帐")},
           {income ? "accountGathering" : "accountPaying", m_seed.Key("TbsBankAccounts", account)},
           {"remark", remark}},
          values);
}

void Business::Sweep(const QString& from, Money reserve, int day)
{
    const QString account = m_seed.Key("TbsBankAccounts", from);
    const Money balance = m_seed.GetDatabase()
                              .Query("SELECT balance FROM TbsBankAccounts WHERE accountID = ?", {account},
                                     {{.name = "balance", .type = FieldType::Money}})
                              .At(0, 0)
                              .Amount();
    const Money amount((balance - reserve).Whole() / 10000 * 10000);
    if (amount <= Money())
        return;
    SavedBill bill;
    if (Enter(bill, "TacBankBookkeeping", "AB", kFinance, day,
              {{"accountOut", account},
               {"accountIn", m_seed.Key("TbsBankAccounts", kBasicAccount)},
               {"amount", amount},
               {"remark", "资金归集到基本户"}},
              {}) &&
        !m_closedATransfer) {
        // The first transfer has been reconciled with the bank's statement, and is closed.
        m_desks.Close(bill);
        m_closedATransfer = true;
    }
}

void Business::AdjustValues(const QString& warehouse, int count, Money amount, const QString& remark, int day)
{
    std::vector<ColumnValues> lines;
    const QString key = m_seed.Key("TstWarehouses", warehouse);
    for (const Style& style : m_styles)
        for (const QString& product : style.products)
            if (static_cast<int>(lines.size()) < count && Stock(warehouse, product) > 2)
                lines.push_back({{"productID", product},
                                 {"unitID", style.unit},
                                 {"warehouseID", key},
                                 {"amount", amount},
                                 {"remark", style.number}});
    SavedBill bill;
    if (!lines.empty())
        Enter(bill, "TacMoneyAdjustment", "AT", kFinance, day, {{"remark", remark}}, lines);
}

} // namespace trading
} // namespace pellora::server::seed
