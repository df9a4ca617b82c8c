/*
 * Plays out the traffic of goods between the chain's shops and their supply centres as linked
 * bills, each drawn from the one before. PlanDistribution schedules Replenish and SendBack, which
 * enter a first request by hand and then schedule the later steps with At, counted from the day of
 * the step before. NextStage makes those later bills: it takes quantities out of a source bill's
 * lines and hands back the new bill, which becomes the next source. Stock is a shared tally that
 * falls when goods leave a warehouse and rises when they arrive, so its changes must follow the
 * bills that were really entered.
 */
#include "server/seed/business.h"

#include <algorithm>

namespace pellora::server::seed {
namespace trading {

/// A stage of the bills between the chain's organisations: its table and number, the column of its lines' quantity,
/// and the columns in which a line names the line of the stage before, empty for the first stage.
struct DistributionStage {
    const char* header;
    const char* code;
    const char* qty;
    // NextStage writes these three as column names, so a stage that leaves them null can't be
    // passed to it. Replenish and SendBack enter such first bills themselves.
    const char* sourceKey = nullptr;
    const char* sourceNumber = nullptr;
    const char* sourceItem = nullptr;
};

namespace {

// The goods chain down to a shop.
const DistributionStage kRequest{"TdsComplement", "DC", "qtyApplying"};
// Stages are passed one by one to NextStage, and nothing there checks their order. The source
// columns here fit a request as the source, and those of the stages below fit the stage defined
// just above them.
const DistributionStage kApproval{"TdsComplementReply", "DA",           "qtyApproved",
                                  "complementID",       "complementNo", "complementItemNo"};
const DistributionStage kPlan{"TdsDistribution",      "DP", "qtyPlanned", "complementReplyID", "complementReplyNo",
                              "complementReplyItemNo"};
const DistributionStage kDelivery{"TdsDelivery",    "DD",         "qtyDelivered", "distributionID",
                                  "distributionNo", "distrItemNo"};
const DistributionStage kReceival{"TdsReceival", "DI", "qtyReceived", "deliveryID", "deliveryNo", "deliveryItemNo"};

// The return chain back up.
const DistributionStage kReturnRequest{"TdsRejects", "DR", "qtyApplying"};
// The way back has no plan between the approval and the delivery, so the delivery draws on the
// approval directly.
const DistributionStage kReturnApproval{"TdsRejectReply", "DB", "qtyApproved", "rejectID", "rejectNo", "rejectItemNo"};
const DistributionStage kReturnDelivery{"TdsRejectDelivery", "DY", "qtyDelivered", "rejectReplyID", "rejectReplyNo",
                                        "rejectReplyItemNo"};
const DistributionStage kReturnReceival{
    "TdsRejectReceival", "DL", "qtyReceived", "rejectDeliveryID", "rejectDeliveryNo", "rejectDeliveryItemNo"};

/// Days that goods are on the road from a centre to its shops.
constexpr int kOnTheRoad = 2;

/// The organisation that supplies a shop and takes its goods back: the head office in the south, whose centre is its
/// own, and the eastern region, whose centre is the region's.
QString SupplierOf(const Shop& shop)
{
    // Any centre but the southern one counts as eastern, so a third centre would need its own case
    // here and in SupplierDesk.
    return shop.centre == kSouthCentre ? kChainName : QStringLiteral("华东区");
}

// The desk that approves and plans for the organisation named by SupplierOf. Both test the centre
// in the same way and must change together, or a bill would name one supplier and be entered at
// the other's desk.
const Desk& SupplierDesk(const Shop& shop)
{
    return shop.centre == kSouthCentre ? kMerchandising : kEastRegion;
}

} // namespace

// Enters a bill that draws on the open quantities of the source, and returns it, or null if
// nothing is left to draw or the bill is not entered. The percentage is a running total of the
// source line's full quantity, not a share of what is left: 60 and then 100 deliver a line in two
// goes. The optional limit caps a line further, by the stock at hand for example.
Drawable* Business::NextStage(const DistributionStage& stage, Drawable& source, const Desk& desk, int day, int percent,
                              ColumnValues header, const std::function<qint64(const Drawn&)>& limit)
{
    auto next = std::make_unique<Drawable>();
    next->partner = source.partner;
    std::vector<ColumnValues> lines;
    std::vector<std::pair<Drawn*, qint64>> taking;
    for (Drawn& line : source.lines) {
        // Rounds up, then leaves out what earlier bills took. Of 5 pieces, 60 percent gives (300 +
        // 99) / 100 = 3, and a later call with 100 gives 5 - 3 = 2. A single piece at 50 percent
        // goes whole in the first call, and the second skips its line.
        qint64 qty = std::min(line.Left(), (line.qty * percent + 99) / 100 - line.taken);
        if (limit)
            qty = std::min(qty, limit(line));
        // Goes below zero too, when earlier bills took more than this percentage allows, so the
        // test is not just for zero.
        if (qty <= 0)
            continue;
        // The item number comes from the size of the column list before that list grows, so the
        // line kept in memory and the line entered below carry the same number. The next stage
        // refers to the line by it.
        next->lines.push_back({.item = ItemNo(static_cast<int>(lines.size())),
                               .product = line.product,
                               .unit = line.unit,
                               .qty = qty,
                               .price = line.price});
        lines.push_back({{"productID", line.product},
                         {"unitID", line.unit},
                         {stage.qty, qty},
                         {"unitPrice", line.price},
                         {stage.sourceKey, source.bill.key},
                         {stage.sourceNumber, source.bill.number},
                         {stage.sourceItem, line.item}});
        // Only noted for now. The pointers into the source's lines hold because that vector is not
        // changed before they are used.
        taking.emplace_back(&line, qty);
    }
    if (lines.empty() || !Enter(next->bill, stage.header, stage.code, desk, day, std::move(header), lines))
        return nullptr;
    // The source is charged only once the bill has been entered, so a failed one leaves its
    // quantities open for a later call.
    for (const auto& [line, qty] : taking)
        line->taken += qty;
    // The new bill is held by pointer in m_stages, so its address stays good while the list grows.
    // Scheduled steps keep that address and use it days later.
    return m_stages.emplace_back(std::move(next)).get();
}

void Business::PlanDistribution()
{
    // Each week a southern and an eastern shop ask for goods, by turns; every four weeks one sends slow goods back.
    for (int week = 0; week < kWeeks; ++week) {
        // The first three entries of kShops must be the southern shops and the next three the
        // eastern ones, as the indexes below rely on it. Week 4 serves entry 1 in the south and
        // entry 3 + 5 % 3 = 5 in the east.
        const int monday = kTradingBegins + 7 * week;
        At(monday + 1, [this, week](int day) { Replenish(kShops[week % 3], week, day); });
        At(monday + 3, [this, week](int day) { Replenish(kShops[3 + (week + 1) % 3], week + 1, day); });
        if (week % 4 == 3)
            At(monday + 2, [this, week](int day) { SendBack(kShops[week / 4 % std::size(kShops)], day); });
    }
}

// Enters a shop's request and schedules what follows: with the request on day d, the approval is
// due on d + 1, the plan on d + 2 and the first delivery on d + 3. The chain ends quietly at a
// stage that yields no bill. The steps keep a reference to the shop, so the caller must pass one
// that lasts, such as an entry of kShops.
void Business::Replenish(const Shop& shop, int turn, int day)
{
    // A style that its centre has plenty of: a few of each size.
    auto request = std::make_unique<Drawable>();
    request->partner = shop.desk.organisation;
    std::vector<ColumnValues> lines;
    for (const Style* style : StylesInStock(shop.centre, day, 40, turn * 3 + 2, 1))
        for (size_t p = 0; p < style->products.size(); ++p) {
            // Weights run parallel to the style's products, so both lists need the same order and
            // at least as many weights as products. The centre's stock does not cap the request;
            // that happens in Dispatch.
            const qint64 qty = qint64{style->weights[p]} * Between(1, 2);
            request->lines.push_back({.item = ItemNo(static_cast<int>(lines.size())),
                                      .product = style->products[p],
                                      .unit = style->unit,
                                      .qty = qty,
                                      .price = style->purchase});
            lines.push_back({{"productID", style->products[p]},
                             {"unitID", style->unit},
                             {"qtyApplying", qty},
                             {"unitPrice", style->purchase}});
        }
    const QString supplier = m_seed.Key("TbsOrganizations", SupplierOf(shop));
    const QString organisation = m_seed.Key("TbsOrganizations", shop.desk.organisation);
    if (lines.empty() ||
        !Enter(request->bill, kRequest.header, kRequest.code, shop.desk, day,
               {{"orgIDapplied", supplier}, {"orgIDapplying", organisation}, {"remarkApplying", "门店补货申请"}},
               lines))
        return;
    // Moved into m_stages before anything is scheduled, because the steps below hold a reference
    // to the request after this method has returned.
    Drawable& asked = *m_stages.emplace_back(std::move(request));

    // Approved whole, or in part with the rest of the request given up; the plan is delivered whole, in two goes,
    // or in part with the rest of the plan given up.
    const int kind = turn % 4;
    At(day + 1, [this, &shop, &asked, kind, supplier, organisation](int on) {
        Drawable* approval = NextStage(kApproval, asked, SupplierDesk(shop), on, kind == 1 ? 70 : 100,
                                       {{"orgIDapplied", supplier},
                                        {"orgIDapplying", organisation},
                                        {"remarkReplied", kind == 1 ? "部分款式库存紧张，按七成批复" : "同意"}});
        if (!approval)
            return;
        // Nine days after the approval, by which time the delivery drawn from it has had its turn.
        // The other kinds approve in full and leave nothing of the request to give up.
        if (kind == 1)
            At(on + 9, [this, &asked](int) { CloseIfDrawnOn(asked); });
        At(on + 1, [this, &shop, approval, kind, supplier, organisation](int on) {
            Drawable* plan = NextStage(kPlan, *approval, SupplierDesk(shop), on, 100,
                                       {{"orgIDout", supplier},
                                        {"orgIDin", organisation},
                                        {"datePlanned", m_seed.Day(on + 1)},
                                        {"remark", "配送计划：" + shop.desk.organisation}});
            if (!plan)
                return;
            // Kind 2 passes 60 and then 100, the second meaning up to the whole plan. Kind 3 stops
            // at 70 and closes the plan ten days after that delivery. Kinds 0 and 1 send
            // everything approved in one go.
            switch (kind) {
            case 2:
                At(on + 1, [this, &shop, plan](int on) { Dispatch(shop, *plan, 60, on); });
                At(on + 6, [this, &shop, plan](int on) { Dispatch(shop, *plan, 100, on); });
                break;
            case 3:
                At(on + 1, [this, &shop, plan](int on) { Dispatch(shop, *plan, 70, on); });
                At(on + 11, [this, plan](int) { CloseIfDrawnOn(*plan); });
                break;
            default:
                At(on + 1, [this, &shop, plan](int on) { Dispatch(shop, *plan, 100, on); });
            }
        });
    });
}

void Business::Dispatch(const Shop& shop, Drawable& plan, int percent, int day)
{
    // Goods leave from the centre's own desk, while the approval and the plan come from the
    // supplier's.
    const Desk& desk = DeskOf(shop.centre);
    const QString supplier = m_seed.Key("TbsOrganizations", SupplierOf(shop));
    // No more than the centre holds.
    Drawable* delivery = NextStage(kDelivery, plan, desk, day, percent,
                                   {{"orgIDreceived", m_seed.Key("TbsOrganizations", shop.desk.organisation)},
                                    {"warehouseIDreceived", m_seed.Key("TstWarehouses", shop.warehouse)},
                                    {"underwayDays", kOnTheRoad},
                                    {"orgIDdelivered", supplier},
                                    {"warehouseIDdelivered", m_seed.Key("TstWarehouses", shop.centre)},
                                    {"remarkOut", "配送发货"}},
                                   [this, &shop](const Drawn& line) { return Stock(shop.centre, line.product); });
    if (!delivery)
        return;
    // Deducted by the delivery's lines and not the plan's, as the stock limit may have cut them.
    // With 10 planned, 60 percent asked and 4 in stock, 4 leave; a later call with 100 may still
    // send the other 6.
    for (const Drawn& line : delivery->lines)
        Stock(shop.centre, line.product) -= line.qty;
    // A delivery that goes out in one piece is received in two once in a while: a carton comes a few days late.
    if (percent == 100 && delivery->bill.day % 5 == 0) {
        // Both steps draw on the same delivery: the first takes half of a line, rounded up, and
        // the second the rest. The second go of a split plan also passes 100, so it too can arrive
        // in two parts.
        At(day + kOnTheRoad, [this, &shop, delivery](int on) { Arrive(shop, *delivery, 50, on); });
        At(day + kOnTheRoad + 3, [this, &shop, delivery](int on) { Arrive(shop, *delivery, 100, on); });
    } else {
        At(day + kOnTheRoad, [this, &shop, delivery](int on) { Arrive(shop, *delivery, 100, on); });
    }
}

// Enters the shop's receipt and only then adds the goods to its stock. Between Dispatch and this
// call they count in neither warehouse, so a till can't sell what is still on the road.
void Business::Arrive(const Shop& shop, Drawable& delivery, int percent, int day)
{
    Drawable* receival = NextStage(kReceival, delivery, shop.desk, day, percent,
                                   {{"orgIDin", m_seed.Key("TbsOrganizations", shop.desk.organisation)},
                                    {"warehouseIDin", m_seed.Key("TstWarehouses", shop.warehouse)},
                                    {"warehouseIDdelivered", m_seed.Key("TstWarehouses", shop.centre)},
                                    {"orgIDdelivered", m_seed.Key("TbsOrganizations", SupplierOf(shop))},
                                    {"remarkIn", percent == 100 ? "到货验收" : "先到部分，余货待到"}});
    if (!receival)
        return;
    for (const Drawn& line : receival->lines)
        Stock(shop.warehouse, line.product) += line.qty;
}

void Business::SendBack(const Shop& shop, int day)
{
    // The style that the shop has most of goes back to its centre: half of each size it holds two of.
    const Style* slowest = nullptr;
    // A style needs at least 6 pieces at the shop to be chosen. On a tie the earlier one in
    // m_styles stays, since a later one must hold more.
    qint64 most = 5;
    for (const Style& style : m_styles)
        if (const qint64 held = StockOf(shop.warehouse, style); held > most) {
            slowest = &style;
            most = held;
        }
    if (!slowest)
        return;
    auto request = std::make_unique<Drawable>();
    request->partner = shop.desk.organisation;
    std::vector<ColumnValues> lines;
    // Halves round down: 3 pieces send back 1, and a single piece gets no line. Six sizes with one
    // piece each pass the test above and still leave no lines, so no request is entered.
    for (const QString& product : slowest->products)
        if (const qint64 qty = Stock(shop.warehouse, product) / 2; qty > 0) {
            request->lines.push_back({.item = ItemNo(static_cast<int>(lines.size())),
                                      .product = product,
                                      .unit = slowest->unit,
                                      .qty = qty,
                                      .price = slowest->purchase});
            lines.push_back({{"productID", product},
                             {"unitID", slowest->unit},
                             {"qtyApplying", qty},
                             {"unitPrice", slowest->purchase}});
        }
    const QString supplier = m_seed.Key("TbsOrganizations", SupplierOf(shop));
    const QString organisation = m_seed.Key("TbsOrganizations", shop.desk.organisation);
    if (lines.empty() ||
        !Enter(request->bill, kReturnRequest.header, kReturnRequest.code, shop.desk, day,
               {{"orgIDapplying", organisation}, {"orgIDapplied", supplier}, {"remarkApplying", "滞销款退回配送中心"}},
               lines))
        return;
    Drawable& asked = *m_stages.emplace_back(std::move(request));

    // Every other time the supplier takes back only half, and the rest of the request is given up.
    const bool half = (day - kTradingBegins) / 28 % 2 == 0;
    At(day + 1, [this, &shop, &asked, half, supplier, organisation](int on) {
        Drawable* approval = NextStage(kReturnApproval, asked, SupplierDesk(shop), on, half ? 50 : 100,
                                       {{"orgIDapplied", supplier},
                                        {"orgIDapplying", organisation},
                                        {"remarkReplied", half ? "退回一半，其余留店促销" : "同意退回"}});
        if (!approval)
            return;
        if (half)
            At(on + 7, [this, &asked](int) { CloseIfDrawnOn(asked); });
        At(on + 1, [this, &shop, approval, supplier, organisation](int on) {
            // What the tills have sold since stays at the shop.
            Drawable* sent =
                NextStage(kReturnDelivery, *approval, shop.desk, on, 100,
                          {{"orgIDreceived", supplier},
                           {"warehouseIDreceived", m_seed.Key("TstWarehouses", shop.centre)},
                           {"warehouseIDout", m_seed.Key("TstWarehouses", shop.warehouse)},
                           {"orgIDdelivered", organisation},
                           {"remarkDelivered", "退货发出"}},
                          [this, &shop](const Drawn& line) { return Stock(shop.warehouse, line.product); });
            if (!sent)
                return;
            // The shop's stock falls when the goods are sent, and the centre's rises two days
            // later by what was received. The order matters, as the tills sell from the same tally
            // meanwhile.
            for (const Drawn& line : sent->lines)
                Stock(shop.warehouse, line.product) -= line.qty;
            At(on + kOnTheRoad, [this, &shop, sent, supplier, organisation](int on) {
                Drawable* received = NextStage(kReturnReceival, *sent, DeskOf(shop.centre), on, 100,
                                               {{"orgIDreceived", supplier},
                                                {"warehouseIDin", m_seed.Key("TstWarehouses", shop.centre)},
                                                {"warehouseIDdelivered", m_seed.Key("TstWarehouses", shop.warehouse)},
                                                {"orgIDdelivered", organisation},
                                                {"remarkReceived", "门店退货入库"}});
                if (received)
                    for (const Drawn& line : received->lines)
                        Stock(shop.centre, line.product) += line.qty;
            });
        });
    });
}

} // namespace trading
} // namespace pellora::server::seed
