// The shops' side of the chain's trading. On the last two days of every week, its busiest, the tills sell, each sale
// sent to the server as the till sends it: one batch a sale, of its INSERT statements by position. Now and then a
// customer brings something back within the week. The cashiers are handed a float, and hand in the week's takings on
// its last day.

#include "server/seed/business.h"

#include "platform/text/sql_text.h"
#include "platform/values/guid.h"

#include <QSet>

#include <algorithm>
#include <map>

namespace pellora::server::seed::trading {
namespace {

/// Who works a shop's till and who checks the shop's cash and returns.
struct Counter {
    QString shop;
    /// The login at the till and the cashier who works it, whose employee the sales name as their operator.
    QString login;
    QString cashier;
    /// The shop's manager, who audits its floats, hand-ins and returns.
    QString managerLogin;
    QString manager;
    /// The most sales it rings up on one of the week's busy days.
    int busiest;
    /// The float that the cashier starts with.
    int startingFloat;
    /// A till that names no warehouse sells out of its organisation's own.
    bool namesWarehouse = true;
};

const Counter kCounters[] = {
    {"广州天河店", kShopClerk, "赵敏", kShopManager, "黄丽", 3, 800},
    {"广州北京路店", tables::kAdministrator, "谢婷", tables::kAdministrator, "罗晓燕", 2, 500},
    {"深圳东门店", tables::kAdministrator, "许静怡", tables::kAdministrator, "邓美玲", 2, 500},
    {"上海南京路店", kOtherShopClerk, "王芳", tables::kAdministrator, "徐佳", 3, 800},
    {"杭州湖滨店", tables::kAdministrator, "陆婷婷", tables::kAdministrator, "沈晓东", 2, 500},
    // Its till was set up without a warehouse of its own.
    {"苏州观前店", tables::kAdministrator, "蒋丽娟", tables::kAdministrator, "顾雯", 2, 500, false},
};

const Counter& CounterOf(const Shop& shop)
{
    const auto found = std::ranges::find(kCounters, shop.desk.organisation, &Counter::shop);
    if (found == std::end(kCounters))
        throw Error("示例连锁的店铺没有收银台：" + shop.desk.organisation);
    return *found;
}

/// The till's installation, which is the shop's own, with the cashier logged in.
Desk TillDesk(const Shop& shop)
{
    const Counter& counter = CounterOf(shop);
    return {shop.desk.organisation, shop.desk.clientNo, counter.login, counter.cashier};
}

Desk ManagerDesk(const Shop& shop)
{
    const Counter& counter = CounterOf(shop);
    return {shop.desk.organisation, shop.desk.clientNo, counter.managerLogin, counter.manager};
}

/// The account that a shop's cash comes out of and goes into: the region's.
QString AccountOf(const Shop& shop)
{
    return shop.centre == kSouthCentre ? QStringLiteral("中国工商银行广州天河北支行")
                                       : QStringLiteral("中国建设银行上海福州路支行");
}

/// A price at a percent, to the cent, as the till rounds it: half away from zero.
Money Percent(Money price, Money percent)
{
    return price.Scaled(percent.Units(), 100 * Money::kScale, 2);
}

/// A discount in percent as a VIP customer or a price list holds it: none, or 0, is no discount.
Money PercentOrNone(Money discount)
{
    return discount <= Money() ? Money(100) : discount;
}

/// A sale as the till's file keeps it, on its way to the server.
struct TillSale {
    QString key;
    QString number;
    Timestamp moment;
    QString organisation;
    QString warehouse;
    QString cashier;
    QString seller;
    QString vip;
    QString remark;
    Money received;
    Money cash;
    Money bankCard;
    Money vouchers;

    struct Line {
        QString product;
        Money brandPrice;
        Money discount = Money(100);
        Money actPrice;
        Money unitPrice;
        int qty = 0;
        QString remark;

        Money Amount() const { return (unitPrice * Money(qty)).Rounded(2); }
    };
    std::vector<Line> lines;

    int Qty() const
    {
        int qty = 0;
        for (const Line& line : lines)
            qty += line.qty;
        return qty;
    }
    Money Due() const
    {
        Money due;
        for (const Line& line : lines)
            due += line.Amount();
        return due;
    }
};

/// A key that the sale may leave empty: null then.
SqlText KeyOrNull(const QString& key)
{
    return key.isEmpty() ? SqlText(Value()) : SqlText(key);
}

/// The statements that the till sends for a sale, in one batch: the header, audited by the cashier who made it, and
/// each line numbered from "0001", all by position. The till names no partition and no unit.
QStringList TillStatements(const TillSale& sale, const QString& aspID, const QString& creator)
{
    const SqlText zero(0);
    const SqlText none("{99999999-9999-9999-9999-999999999999}");
    const SqlText key(sale.key);
    QStringList statements{ComposeSql(
        "Insert Into TrtSale Values (%slID%,%aspID%,%slNo%,%vipID%,%seller%,%dateSelled%,%operator%,%checker%,"
        "%orgID%,%warehouseID%,%partitionID%,%qtyTotal%,%total%,%discount%,%vipDiscount%,%actTotal%,"
        "%amountRecieve%,%amountReturn%,%amountDeducted%,%amountVipDeducted%,%amountCash%,%amountBank%,"
        "%amountBill%,%amountCard%,%cardID%,%remark%,%creator%,GetDate(),%status%)",
        {{"slID", key},
         {"aspID", SqlText(aspID)},
         {"slNo", SqlText(sale.number)},
         {"vipID", KeyOrNull(sale.vip)},
         {"seller", KeyOrNull(sale.seller)},
         {"dateSelled", SqlText(sale.moment.Text())},
         {"operator", SqlText(sale.cashier)},
         {"checker", SqlText(sale.cashier)},
         {"orgID", SqlText(sale.organisation)},
         {"warehouseID", KeyOrNull(sale.warehouse)},
         {"partitionID", none},
         {"qtyTotal", SqlText(sale.Qty())},
         {"total", zero},
         {"discount", zero},
         {"vipDiscount", zero},
         {"actTotal", SqlText(sale.received)},
         {"amountRecieve", zero},
         {"amountReturn", zero},
         {"amountDeducted", zero},
         {"amountVipDeducted", zero},
         {"amountCash", SqlText(sale.cash)},
         {"amountBank", SqlText(sale.bankCard)},
         {"amountBill", SqlText(sale.vouchers)},
         {"amountCard", zero},
         {"cardID", SqlText(Value())},
         {"remark", SqlText(sale.remark)},
         {"creator", SqlText(creator)},
         {"status", SqlText("C")}})};
    int item = 0;
    for (const TillSale::Line& line : sale.lines)
        statements << ComposeSql(
            "Insert Into TrtSaleDetails Values (%slID%,%itemNo%,%productID%,%unitID%,%qty%,%qtyRejected%,"
            "%costPrice%,%brandPrice%,%unitPrice%,%actPrice%,%discount%,%remark%,%status%)",
            {{"slID", key},
             {"itemNo", SqlText(ItemNo(item++))},
             {"productID", SqlText(line.product)},
             {"unitID", none},
             {"qty", SqlText(line.qty)},
             {"qtyRejected", zero},
             {"costPrice", zero},
             {"brandPrice", SqlText(line.brandPrice)},
             {"unitPrice", SqlText(line.unitPrice)},
             {"actPrice", SqlText(line.actPrice)},
             {"discount", SqlText(line.discount)},
             {"remark", SqlText(line.remark)},
             {"status", SqlText("N")}});
    return statements;
}

/// `amount` rounded up to a whole number of `step`s, as a customer hands over notes.
Money RoundedUp(Money amount, int step)
{
    const qint64 units = Money(step).Units();
    return Money::FromUnits((amount.Units() + units - 1) / units * units);
}

} // namespace

struct ShopBook {
    struct Member {
        QString key;
        QString shop;
        /// The day from which the card is good.
        int since = 0;
        Money rate;
    };
    struct Clerk {
        QString key;
        QString shop;
        /// The day of leaving, for one who has left.
        std::optional<int> left;
    };
    struct Price {
        QDate begins;
        QDate ends;
        Money discount;
    };
    /// What one shop's till has done.
    struct Till {
        /// Its sales, oldest first, as the shop's returns draw on them.
        std::vector<std::unique_ptr<Drawable>> sales;
        /// What the cashier took since the last hand-in, less what was paid back.
        Money takings;
    };

    std::vector<Member> members;
    std::vector<Clerk> clerks;
    /// The style of each product on sale.
    QHash<QString, const Style*> styleOf;
    /// An organisation's first row of a style's price list, by organisation and style.
    QHash<QString, Price> prices;
    QHash<QString, QString> parents;
    std::map<QString, Till> tills;
    /// The last serial of each sale number's prefix.
    QHash<QString, int> serials;

    /// The discount at which the organisation sells the style on the day, as the till's price rule finds it: the
    /// organisation's own row, or the nearest ancestor's, that holds the day. A row holds its first day, and not its
    /// last.
    Money DiscountOn(const QString& organisation, const QString& style, QDate day) const
    {
        QSet<QString> passed;
        for (QString org = organisation; !org.isEmpty() && !passed.contains(org); org = parents.value(org)) {
            passed.insert(org);
            const auto price = prices.constFind(org + u'|' + style);
            if (price != prices.constEnd() && price->begins <= day && day < price->ends)
                return price->discount;
        }
        return Money(100);
    }
};

// Here, where what the shops know is complete.
Business::Business(Seeder& seed)
    : m_seed(seed), m_desks(seed), m_random(20240507), m_shopRandom(20240525), m_shops(std::make_unique<ShopBook>())
{
    m_seed.Learn("TbsRejectTypes", "RejectTypeName");
    m_seed.Learn("TbsSettleMethods", "methodName");
    LoadStyles();
    for (const Style& style : m_styles)
        for (const QString& product : style.products)
            m_shops->styleOf.insert(product, &style);

    Database& database = m_seed.GetDatabase();
    const auto dayOf = [&](const Value& date) { return static_cast<int>(m_seed.Today().daysTo(date.Date())); };
    const Table members =
        database.Query("SELECT vipID, orgID, dateBegin, discount FROM TbsVipCustomers ORDER BY vipNo", {},
                       {{.name = "vipID"},
                        {.name = "orgID"},
                        {.name = "dateBegin", .type = FieldType::Date},
                        {.name = "discount", .type = FieldType::Integer}});
    for (int row = 0; row < members.RowCount(); ++row)
        m_shops->members.push_back({.key = members.At(row, 0).Text(),
                                    .shop = members.At(row, 1).Text(),
                                    .since = dayOf(members.At(row, 2)),
                                    .rate = PercentOrNone(Money(members.At(row, 3).Int()))});
    const Table clerks =
        database.Query("SELECT empID, orgID, dateQuit FROM TbsEmployees ORDER BY empNo", {},
                       {{.name = "empID"}, {.name = "orgID"}, {.name = "dateQuit", .type = FieldType::Date}});
    for (int row = 0; row < clerks.RowCount(); ++row)
        m_shops->clerks.push_back(
            {.key = clerks.At(row, 0).Text(),
             .shop = clerks.At(row, 1).Text(),
             .left = clerks.At(row, 2).IsNull() ? std::nullopt : std::optional<int>(dayOf(clerks.At(row, 2)))});
    const Table prices = database.Query(
        "SELECT orgID, styleID, dateBegin, dateEnd, retailDiscount FROM TslSalePrice ORDER BY dateCreated", {},
        {{.name = "orgID"},
         {.name = "styleID"},
         {.name = "dateBegin", .type = FieldType::Date},
         {.name = "dateEnd", .type = FieldType::Date},
         {.name = "retailDiscount", .type = FieldType::Money}});
    for (int row = 0; row < prices.RowCount(); ++row) {
        const QString key = prices.At(row, 0).Text() + u'|' + prices.At(row, 1).Text();
        if (!m_shops->prices.contains(key))
            m_shops->prices.insert(
                key, {prices.At(row, 2).Date(), prices.At(row, 3).Date(), PercentOrNone(prices.At(row, 4).Amount())});
    }
    const Table organisations = database.Query("SELECT orgID, parentOrgID FROM TbsOrganizations", {},
                                               {{.name = "orgID"}, {.name = "parentOrgID"}});
    for (int row = 0; row < organisations.RowCount(); ++row)
        m_shops->parents.insert(organisations.At(row, 0).Text(), organisations.At(row, 1).Text());
}

Business::~Business() = default;

void Business::PlanShops()
{
    // Each cashier is handed a float before the first week's trade; the busiest shop is given more for the last one.
    At(kTradingBegins, [this](int day) {
        for (const Shop& shop : kShops)
            Float(shop, day, Money(CounterOf(shop).startingFloat), "收银备用金");
    });
    At(-2, [this](int day) { Float(kShops[0], day, Money(300), "周末客流大，增加备用金"); });

    for (int week = 0; week < kWeeks; ++week) {
        const int busy = kTradingBegins + 7 * week + 5;
        for (const Shop& shop : kShops) {
            const int busiest = CounterOf(shop).busiest;
            // Twice a customer comes back with a piece in the wrong size and takes another.
            const bool exchange = (week == 8 && &shop == &kShops[1]) || (week == 17 && &shop == &kShops[3]);
            At(busy, [this, &shop, busiest, exchange](int day) { TillDay(shop, day, busiest, exchange); });
            At(busy + 1, [this, &shop, busiest](int day) { TillDay(shop, day, busiest, false); });
            At(busy + 1, [this, &shop](int day) { HandIn(shop, day); });
        }
    }

    // Now and then, in the middle of a week, a customer brings back what was bought at the end of the last one. The
    // last return still waits for the manager's audit.
    struct Comeback {
        int week;
        int shop;
        const char* reason;
        int deducted;
    };
    const Comeback comebacks[] = {
        {3, 0, "顾客不满意", 0},   {8, 3, "尺码不符", 0},  {12, 1, "质量问题", 0},
        {16, 4, "顾客不满意", 20}, {20, 2, "颜色不符", 0}, {23, 0, "尺码不符", 0},
    };
    for (const Comeback& comeback : comebacks)
        At(kTradingBegins + 7 * comeback.week + 2, [this, comeback](int day) {
            RetailReturn(kShops[comeback.shop], day, comeback.reason, Money(comeback.deducted));
        });
}

void Business::Float(const Shop& shop, int day, Money amount, const QString& remark)
{
    SavedBill bill;
    Enter(bill, "TrtCashierBorrowing", "RB", ManagerDesk(shop), day,
          {{"cashier", m_seed.Key("TbsEmployees", CounterOf(shop).cashier)},
           {"amountBorrowed", amount},
           {"accountPaying", m_seed.Key("TbsBankAccounts", AccountOf(shop))},
           {"remark", remark}},
          {});
}

void Business::TillDay(const Shop& shop, int day, int busiest, bool exchange)
{
    // The shop opens at ten; customers come every hour or so until half past nine.
    QTime at = QTime(10, 0).addSecs(60 * ShopsBetween(5, 90));
    for (int sale = ShopsBetween(1, busiest); sale > 0 && at < QTime(21, 30); --sale) {
        RingUp(shop, day, at, exchange);
        exchange = false;
        at = at.addSecs(60 * ShopsBetween(20, 150));
    }
}

void Business::RingUp(const Shop& shop, int day, QTime at, bool exchange)
{
    const Counter& counter = CounterOf(shop);
    const QString organisation = m_seed.Key("TbsOrganizations", shop.desk.organisation);
    ShopBook::Till& till = m_shops->tills[shop.desk.organisation];
    TillSale sale{.key = NewGuid(),
                  .moment = m_seed.At(day, at),
                  .organisation = organisation,
                  .warehouse = counter.namesWarehouse ? m_seed.Key("TstWarehouses", shop.warehouse) : QString(),
                  .cashier = m_seed.Key("TbsEmployees", counter.cashier)};
    const auto scan = [&](const Style& style, const QString& product, int qty) {
        const Money discount = m_shops->DiscountOn(organisation, style.key, sale.moment.Date());
        const Money price = Percent(style.tag, discount);
        // A style of this chain sells at its tag; in a promotion the cashier gives the listed discount.
        sale.lines.push_back({.product = product,
                              .brandPrice = style.tag,
                              .discount = discount,
                              .actPrice = price,
                              .unitPrice = price,
                              .qty = qty});
        Stock(shop.warehouse, product) -= qty;
    };

    Drawn* exchanged = nullptr;
    if (exchange) {
        // The piece comes back at what was paid for it, and the other size goes out at the same price.
        for (auto sold = till.sales.rbegin(); sold != till.sales.rend() && !exchanged; ++sold)
            for (Drawn& line : (*sold)->lines) {
                const Style* style = m_shops->styleOf.value(line.product);
                if (line.Left() <= 0 || line.price.IsZero() || !style)
                    continue;
                const auto place = std::ranges::find(style->products, line.product) - style->products.begin();
                for (const std::ptrdiff_t other : {place + 1, place - 1}) {
                    if (other < 0 || other >= std::ssize(style->products) ||
                        Stock(shop.warehouse, style->products[other]) <= 0)
                        continue;
                    scan(*style, line.product, -1);
                    scan(*style, style->products[other], 1);
                    for (TillSale::Line& swapped : sale.lines)
                        swapped.unitPrice = line.price;
                    exchanged = &line;
                    break;
                }
                if (exchanged)
                    break;
            }
        if (!exchanged)
            return;
        sale.remark = "顾客换码";
    } else {
        const int roll = ShopsBetween(1, 20);
        const int pieces = roll <= 11 ? 1 : roll <= 17 ? 2 : 3;
        for (int piece = 0; piece < pieces; ++piece) {
            const std::vector<const Style*> styles = StylesInStock(shop.warehouse, day, 1, ShopsBetween(0, 99), 1);
            if (styles.empty())
                break;
            const Style& style = *styles.front();
            // The middle sizes sell best.
            std::vector<std::pair<size_t, int>> offered;
            int weights = 0;
            for (size_t p = 0; p < style.products.size(); ++p)
                if (Stock(shop.warehouse, style.products[p]) > 0) {
                    offered.emplace_back(p, style.weights[p]);
                    weights += style.weights[p];
                }
            int pick = ShopsBetween(1, weights);
            size_t chosen = offered.front().first;
            for (const auto& [p, weight] : offered)
                if ((pick -= weight) <= 0) {
                    chosen = p;
                    break;
                }
            const QString& product = style.products[chosen];
            scan(style, product, Stock(shop.warehouse, product) > 1 && ShopsBetween(0, 9) == 0 ? 2 : 1);
        }
        if (sale.lines.empty())
            return;

        // About a third of the customers show a VIP card, valid on the day, and pay its discount on what they buy.
        std::vector<const ShopBook::Member*> members;
        for (const ShopBook::Member& member : m_shops->members)
            if (member.shop == organisation && member.since <= day)
                members.push_back(&member);
        if (!members.empty() && ShopsBetween(1, 3) == 1) {
            const ShopBook::Member& member = *members[ShopsBetween(0, static_cast<int>(members.size()) - 1)];
            sale.vip = member.key;
            for (TillSale::Line& line : sale.lines)
                line.unitPrice = Percent(line.unitPrice, member.rate);
            // Now and then a member is given a piece of the cheapest style that the shop has.
            const Style* gift = nullptr;
            for (const Style& style : m_styles)
                if (style.from <= day && StockOf(shop.warehouse, style) > 0 && (!gift || style.tag < gift->tag))
                    gift = &style;
            if (gift && ShopsBetween(1, 20) == 1)
                for (const QString& product : gift->products)
                    if (Stock(shop.warehouse, product) > 0) {
                        scan(*gift, product, 1);
                        sale.lines.back().unitPrice = Money();
                        sale.lines.back().remark = "赠品";
                        break;
                    }
        }
    }

    // Half of the sales name the salesperson who served, one still working at the shop that day.
    std::vector<const ShopBook::Clerk*> clerks;
    for (const ShopBook::Clerk& clerk : m_shops->clerks)
        if (clerk.shop == organisation && clerk.key != sale.cashier && (!clerk.left || *clerk.left > day))
            clerks.push_back(&clerk);
    if (!clerks.empty() && ShopsBetween(0, 1) == 0)
        sale.seller = clerks[ShopsBetween(0, static_cast<int>(clerks.size()) - 1)]->key;

    // Cash, with the change in what was handed over; a bank card, exactly; or a voucher of 100 and cash.
    const Money due = sale.Due();
    const int way = ShopsBetween(1, 10);
    if (due > Money()) {
        if (way <= 5) {
            sale.cash = RoundedUp(due, due > Money(200) ? 100 : 10);
        } else if (way <= 9 || due <= Money(200)) {
            sale.bankCard = due;
        } else {
            sale.vouchers = Money(100);
            sale.cash = RoundedUp(due - sale.vouchers, 10);
        }
    }
    sale.received = sale.cash + sale.bankCard + sale.vouchers;

    const QString prefix = "RS-" + shop.desk.clientNo + '-' + m_seed.Day(day).toString("yyyyMMdd");
    sale.number = prefix + '-' + QString::number(++m_shops->serials[prefix]).rightJustified(4, u'0');
    // The till sends the sale as soon as it is paid for.
    m_desks.Send(TillStatements(sale, m_seed.AspID(), counter.login), m_seed.At(day, at.addSecs(40)));

    auto sold = std::make_unique<Drawable>();
    sold->bill = {.kind = books::KindOfHeader(u"TrtSale"), .key = sale.key, .number = sale.number, .day = day};
    sold->partner = sale.vip;
    sold->warehouse = shop.warehouse;
    for (size_t i = 0; i < sale.lines.size(); ++i) {
        const TillSale::Line& line = sale.lines[i];
        sold->lines.push_back({.item = ItemNo(static_cast<int>(i)),
                               .product = line.product,
                               .unit = m_shops->styleOf.value(line.product)->unit,
                               .qty = line.qty,
                               .price = line.unitPrice,
                               .discount = line.discount});
    }
    if (exchanged) {
        // Neither the piece given back nor the one taken in its place comes back again.
        ++exchanged->taken;
        for (Drawn& line : sold->lines)
            line.taken = line.qty;
    }
    till.takings += due;
    till.sales.push_back(std::move(sold));
}

void Business::RetailReturn(const Shop& shop, int day, const QString& reason, Money deducted)
{
    // What was bought in the week before, at a price, and not brought back yet; a member's purchase when there is
    // one, since members keep their receipts.
    ShopBook::Till& till = m_shops->tills[shop.desk.organisation];
    Drawable* sale = nullptr;
    Drawn* line = nullptr;
    for (const bool member : {true, false}) {
        for (auto sold = till.sales.rbegin(); sold != till.sales.rend() && !line; ++sold) {
            if ((*sold)->bill.day > day - 2 || (*sold)->bill.day < day - 7 || (*sold)->partner.isEmpty() == member)
                continue;
            for (Drawn& candidate : (*sold)->lines)
                if (candidate.Left() > 0 && candidate.price > Money()) {
                    sale = sold->get();
                    line = &candidate;
                    break;
                }
        }
        if (line)
            break;
    }
    if (!line)
        return;

    const qint64 qty = line->Left();
    const Money total = (line->price * Money(qty)).Rounded(2);
    // What is paid back: the lines' total, unless something is kept back for the damage.
    const Money refund = total - deducted;
    SavedBill bill;
    const bool audited =
        Enter(bill, "TrtRejects", "RR", TillDesk(shop), ManagerDesk(shop), day,
              {{"vipID", sale->partner.isEmpty() ? Value() : Value(sale->partner)},
               {"warehouseID", m_seed.Key("TstWarehouses", shop.warehouse)},
               {"rejectReasonID", m_seed.Key("TbsRejectReasons", reason)},
               {"amountRejected", deducted.IsZero() ? Money() : refund},
               {"remark", deducted.IsZero() ? "顾客退货" : QString("吊牌已剪，扣%1元").arg(deducted.Text())}},
              {{{"productID", line->product},
                {"unitID", line->unit},
                {"qty", qty},
                {"unitPrice", line->price},
                {"slID", sale->bill.key},
                {"slNo", sale->bill.number},
                {"slItemNo", line->item}}});
    if (!audited)
        return;
    line->taken += qty;
    Stock(shop.warehouse, line->product) += qty;
    till.takings -= refund;
}

void Business::HandIn(const Shop& shop, int day)
{
    // The week's takings go to the bank; the float stays in the till.
    ShopBook::Till& till = m_shops->tills[shop.desk.organisation];
    if (till.takings <= Money())
        return;
    SavedBill bill;
    Enter(bill, "TrtCashierReturning", "RC", TillDesk(shop), ManagerDesk(shop), day,
          {{"cashier", m_seed.Key("TbsEmployees", CounterOf(shop).cashier)},
           {"amountReturned", till.takings},
           {"accountGathering", m_seed.Key("TbsBankAccounts", AccountOf(shop))},
           {"methodID", m_seed.Key("TbsSettleMethods", "现金")},
           {"remark", "本周营业款"}},
          {});
    till.takings = Money();
}

} // namespace pellora::server::seed::trading
