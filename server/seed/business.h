#pragma once

// The chain's trading since the system was switched on, day by day: what the head office, the centres and the
// shops' back offices enter (bills.cpp), and what the shops' tills sell, take back and hand in (shops.cpp). Each
// decides on the stock that the earlier bills left.

#include "server/seed/bills_desk.h"
#include "server/seed/stages.h"

#include "server/store/tables/tables.h"

#include <QRandomGenerator>
#include <QTime>

#include <functional>
#include <map>
#include <memory>
#include <tuple>

namespace pellora::server::seed::trading {

// In days from today. The opening count comes first: the closing date is never later than it, so that it can be
// audited, and trading starts two days on, week after week.
inline constexpr int kOpeningCount = -170;
inline constexpr int kTradingBegins = -168;
inline constexpr int kWeeks = 24;
/// The bills of the last days are still being entered and checked: they are saved, and wait for their audit.
inline constexpr int kStillOpen = -6;

inline const QString kSouthCentre = QStringLiteral("华南配送中心成品仓");
inline const QString kSeconds = QStringLiteral("华南配送中心次品仓");
inline const QString kEastCentre = QStringLiteral("华东配送中心仓");
inline const QString kSamples = QStringLiteral("总部样品仓");

// The desks: the head office buys and sells, the centres receive, deliver and supply the shops. Each has an
// installation of its own, whose client number the bills' numbers carry.
inline const Desk kBuying{kChainName, "001", kBuyer, "陈静"};
inline const Desk kSelling{kChainName, "001", tables::kAdministrator, "刘洋"};
inline const Desk kSampleRoom{kChainName, "001", tables::kAdministrator, "郑浩"};
inline const Desk kSouthDesk{"华南配送中心", "002", kWarehouseKeeper, "李伟"};
inline const Desk kEastDesk{"华东配送中心", "003", tables::kAdministrator, "孙海涛"};
/// The head office's finance, which receives and pays the chain's money.
inline const Desk kFinance{kChainName, "001", tables::kAdministrator, "何晓梅"};
/// The head office's merchandiser, who approves and plans what the southern shops ask for.
inline const Desk kMerchandising{kChainName, "001", tables::kAdministrator, "郑浩"};
/// The eastern region's office, which approves and plans what its shops ask for, at an installation of its own.
inline const Desk kEastRegion{"华东区", "010", tables::kAdministrator, "周雪"};

struct Shop {
    QString warehouse;
    QString centre;
    /// The shop's back office, at the shop's one installation.
    Desk desk;
};

inline const Shop kShops[] = {
    {"广州天河店仓", kSouthCentre, {"广州天河店", "004", kShopManager, "黄丽"}},
    {"广州北京路店仓", kSouthCentre, {"广州北京路店", "005", tables::kAdministrator, "罗晓燕"}},
    {"深圳东门店仓", kSouthCentre, {"深圳东门店", "006", tables::kAdministrator, "邓美玲"}},
    {"上海南京路店仓", kEastCentre, {"上海南京路店", "007", kOtherShopClerk, "王芳"}},
    {"杭州湖滨店仓", kEastCentre, {"杭州湖滨店", "008", tables::kAdministrator, "沈晓东"}},
    {"苏州观前店仓", kEastCentre, {"苏州观前店", "009", tables::kAdministrator, "顾雯"}},
};

struct Style {
    QString key;
    QString number;
    QString unit;
    Money purchase;
    Money wholesale;
    /// The price on its tag.
    Money tag;
    QString maker;
    /// The first day on which it may be bought and sold.
    int from = 0;
    /// Its products by colour, then size, with the weight of each size: the middle sizes sell best.
    std::vector<QString> products;
    std::vector<int> weights;
};

/// A line of a bill that later bills draw on, and how much they have taken.
struct Drawn {
    QString item;
    QString product;
    QString unit;
    qint64 qty = 0;
    qint64 taken = 0;
    Money price;
    Money discount;

    qint64 Left() const { return qty - taken; }
};

struct Drawable {
    SavedBill bill;
    QString partner;
    QString warehouse;
    std::vector<Drawn> lines;
};

/// A stage of the bills that move goods between the chain's organisations; distribution.cpp describes them.
struct DistributionStage;
/// Receipts or payments, and a partner who makes or gets them; money.cpp describes them.
struct MoneySide;
struct Payer;

/// What the shop business knows of the chain's people and prices: its VIP customers, its staff, and the price lists
/// that its tills sell at.
struct ShopBook;

/// The business of the chain, day by day, through its desks. What happens is decided as the days come, on the stock
/// that the earlier bills left, with fixed seeds: the same chain every time. The shops throw dice of their own, so
/// that what they sell leaves the rest of the chain's choices as they were.
class Business {
public:
    explicit Business(Seeder& seed);
    ~Business();

    void Run();

private:
    void At(int day, std::function<void(int)> work) { m_agenda.emplace(day, std::move(work)); }
    int Between(int low, int high) { return static_cast<int>(m_random.bounded(low, high + 1)); }
    int ShopsBetween(int low, int high) { return static_cast<int>(m_shopRandom.bounded(low, high + 1)); }

    void LoadStyles();
    void Plan();
    void PlanShops();
    void PlanDistribution();
    void PlanMoney();

    /// Saves the bill, and audits it unless it is one of the last days' open ones. Returns whether it was audited.
    bool Enter(SavedBill& saved, const QString& header, const QString& code, const Desk& desk, int day,
               ColumnValues values, const std::vector<ColumnValues>& lines)
    {
        return Enter(saved, header, code, desk, desk, day, std::move(values), lines);
    }
    /// The same, entered at one desk and audited at another.
    bool Enter(SavedBill& saved, const QString& header, const QString& code, const Desk& desk, const Desk& checker,
               int day, ColumnValues values, const std::vector<ColumnValues>& lines)
    {
        saved = m_desks.Save(header, code, desk, day, std::move(values), lines);
        if (day >= kStillOpen)
            return false;
        m_desks.Audit(saved, checker);
        return true;
    }

    const Desk& DeskOf(const QString& warehouse) const;

    qint64& Stock(const QString& warehouse, const QString& product) { return m_stock[warehouse + u'|' + product]; }
    /// The quantities that a saved bill took of the lines it drew on, and the warehouse's stock that they moved: in
    /// with `sign` 1, out with -1.
    void Take(const std::vector<std::pair<Drawn*, qint64>>& taking, const QString& warehouse, qint64 sign)
    {
        for (const auto& [line, qty] : taking) {
            line->taken += qty;
            Stock(warehouse, line->product) += sign * qty;
        }
    }
    qint64 StockOf(const QString& warehouse, const Style& style)
    {
        qint64 total = 0;
        for (const QString& product : style.products)
            total += Stock(warehouse, product);
        return total;
    }
    /// The styles on sale on the day that the warehouse holds at least `least` pieces of, in the order of their
    /// numbers, beginning at the `turn`th so that the bills go round them.
    std::vector<const Style*> StylesInStock(const QString& warehouse, int day, qint64 least, int turn, int count);

    void OpeningCount(const QString& warehouse, int turn, int styles, int low, int high);
    void PurchaseOrder(int week, int day);
    void Receive(Drawable& order, const QString& warehouse, int percent, int day);
    void PurchaseReturn(int day);
    void SaleOrder(int turn, int day);
    void Deliver(Drawable& order, int percent, int day);
    void SaleReturn(int day);
    void Transfer(const Shop& shop, int turn, int day);
    void CloseIfDrawnOn(const Drawable& bill);
    void Count(const Shop& shop, int day);
    void Samples(int day, bool in);
    void WriteOffSeconds(int day);
    void StaffPurchase(int day);
    void MarkDown(int day);

    // Goods between the chain's organisations: distribution.cpp.
    /// A shop asks its supplier for goods, which approves, plans, delivers, and the shop receives them.
    void Replenish(const Shop& shop, int turn, int day);
    /// A shop sends slow goods back up the same way.
    void SendBack(const Shop& shop, int day);
    /// Saves the stage after `source` at the desk: a line for each of its lines with quantity left, taking up to
    /// `percent` of it, and no more than `limit` allows where it is given. Returns the stage, kept for the next one,
    /// once it is audited; null when it took nothing or waits for its audit.
    Drawable* NextStage(const DistributionStage& stage, Drawable& source, const Desk& desk, int day, int percent,
                        ColumnValues header, const std::function<qint64(const Drawn&)>& limit = {});
    /// The supplier's centre sends what the plan holds, as far as it has it; the shop receives it after the road.
    void Dispatch(const Shop& shop, Drawable& plan, int percent, int day);
    void Arrive(const Shop& shop, Drawable& delivery, int percent, int day);

    // Money: money.cpp.
    /// A customer pays for its deliveries, or the head office a supplier for its receipts of goods, once they are
    /// as old as the partner's terms, in the way the partner settles.
    void Settle(const MoneySide& side, const Payer& payer, int day);
    /// Money that joins the partner's advance without settling a bill: paid ahead (0004) or an allowance (0003).
    void Ahead(const MoneySide& side, const Payer& payer, const QString& kind, Money amount, const QString& remark,
               int day);
    /// Other income or an expense through an account, by the lines' types, amounts and remarks.
    void OtherMoney(bool income, const QString& account, int day,
                    const std::vector<std::tuple<QString, Money, QString>>& lines, const QString& remark);
    /// Moves what an account holds beyond `reserve` to the chain's basic account, in tens of thousands.
    void Sweep(const QString& from, Money reserve, int day);
    /// Changes the value of the stock of the first `count` products that the warehouse holds by `amount` each.
    void AdjustValues(const QString& warehouse, int count, Money amount, const QString& remark, int day);

    // The shops: shops.cpp.
    void Float(const Shop& shop, int day, Money amount, const QString& remark);
    /// One of the week's busy days at the shop's till; with `exchange`, its first customer swaps a size.
    void TillDay(const Shop& shop, int day, int busiest, bool exchange);
    void RingUp(const Shop& shop, int day, QTime at, bool exchange);
    void RetailReturn(const Shop& shop, int day, const QString& reason, Money deducted);
    void HandIn(const Shop& shop, int day);

    Seeder& m_seed;
    BillDesks m_desks;
    QRandomGenerator m_random;
    QRandomGenerator m_shopRandom;
    std::vector<Style> m_styles;
    QHash<QString, qint64> m_stock;
    std::multimap<int, std::function<void(int)>> m_agenda;
    /// Bills that later ones draw on, kept as long as the chain needs them: by the order of their saving.
    std::vector<std::unique_ptr<Drawable>> m_orders;
    std::vector<std::unique_ptr<Drawable>> m_receipts;
    std::vector<std::unique_ptr<Drawable>> m_deliveries;
    /// The stages of the distribution bills that later ones draw on.
    std::vector<std::unique_ptr<Drawable>> m_stages;
    /// Transfers between the accounts: the first one audited is closed.
    bool m_closedATransfer = false;
    std::unique_ptr<ShopBook> m_shops;
};

} // namespace pellora::server::seed::trading
