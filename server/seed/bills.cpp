/*
 * Plays through the trade of the example chain, day by day, up to yesterday. The plans put pieces
 * of work on an agenda, and Run carries them out; a piece of work may put further ones on it, as
 * an order does for its receipts or deliveries. Most steps collect lines, let Enter write the
 * bill, and change the stock figures kept in memory only when Enter returns true. Orders, receipts
 * and deliveries are kept as Drawable, so that later bills can take quantities from their lines.
 * Days are counted from today, so past days are negative.
 */
#include "server/seed/business.h"

#include <QSet>

#include <algorithm>
#include <tuple>

namespace pellora::server::seed {
namespace trading {
namespace {

// The name under which the account is looked up in TbsBankAccounts when Deliver books a part
// payment.
const QString kChainAccount = QStringLiteral("招商银行广州体育东路支行");

/// The makers of the styles, who are sent the orders in turn.
const QString kMakers[] = {"华艺制衣", "蓝图牛仔", "丝语服饰", "瓯江鞋业", "步云体育"};

// Drawable::partner keeps just the customer's name, and Deliver and SaleReturn find the Buyer
// again by it and use the result straight away. A customer that gets orders must therefore stay in
// kBuyers, under a name used once.
struct Buyer {
    QString customer;
    /// The warehouse that delivers to it.
    QString centre;
    /// It pays about half of each delivery by bank transfer; the rest waits for the receipts of money.
    bool paysHalf;
};

// The order matters. SaleOrder picks the buyer by turn % 6 and the way of delivery by turn % 3, so
// a buyer keeps its way: the first and fourth are delivered whole, the second and fifth in two
// goes, the third and sixth in part. With two orders a week from Plan, a buyer's turn comes every
// three weeks. A seventh entry would mix the pairs.
const Buyer kBuyers[] = {
    {"白马批发", kSouthCentre, false},      {"佛山禅城加盟店", kSouthCentre, true}, {"南昌时尚", kSouthCentre, false},
    {"东莞南城加盟店", kSouthCentre, true}, {"宁波鄞州加盟店", kEastCentre, true},  {"恒达科技", kSouthCentre, false},
};

/// The columns in which a line names the line of the earlier bill that it draws on.
struct SourceColumns {
    // Each kind of bill has its own names for these columns: a receipt fills prOrderID, prOrderNo
    // and poItemNo, a sales return deliveryID, deliveryNo and sdItemNo.
    const char* key;
    const char* number;
    const char* item;
};

/// A line that takes `qty` of a line of the earlier bill: the line's product, unit and price, its discount where the
/// bill carries one, and where it comes from.
ColumnValues DrawingLine(const Drawable& source, const Drawn& line, qint64 qty, const SourceColumns& columns,
                         bool discounted)
{
    // The quantity is what this bill takes now, not line.qty, which is the whole quantity of the
    // earlier line.
    ColumnValues values{
        {"productID", line.product}, {"unitID", line.unit}, {"qty", qty}, {"unitPrice", line.price}, {"taxRate", 0}};
    if (discounted)
        values.push_back({"discount", line.discount});
    // All three columns must point at the same earlier line: line.item is the item number that was
    // given to it when its own bill was put together.
    values.push_back({columns.key, source.bill.key});
    values.push_back({columns.number, source.bill.number});
    values.push_back({columns.item, line.item});
    return values;
}

/// Styles that the chain lists without having bought them yet.
const QSet<QString> kNotYetBought{QStringLiteral("CS1001"), QStringLiteral("CS1002")};

} // namespace

// The four plans only need to fill the agenda; nothing planned happens until the loop. The loop
// ends because a piece of work plans its follow-ups for later days, and those that fall on today
// or after are taken off without being run.
void Business::Run()
{
    Plan();
    PlanShops();
    PlanDistribution();
    PlanMoney();
    while (!m_agenda.empty()) {
        // The first entry is looked up anew on each turn, because the work just done may have
        // added some that come before the rest. An order of day -20, for example, adds its receipt
        // for day -15, ahead of the orders of day -13.
        const auto next = m_agenda.begin();
        const int day = next->first;
        // The work is moved out and its entry erased before it runs. The work itself adds to
        // m_agenda, and the function must not sit in an entry that is changed or erased meanwhile.
        const std::function<void(int)> work = std::move(next->second);
        m_agenda.erase(next);
        // What would come today or later has not happened yet.
        if (day < 0)
            work(day);
    }
}

// Finds who enters the bills of a warehouse. The seconds have no desk of their own and belong to
// the south centre's. The result is a reference to a constant or to the desk inside kShops, so
// callers may keep it.
const Desk& Business::DeskOf(const QString& warehouse) const
{
    if (warehouse == kSouthCentre || warehouse == kSeconds)
        return kSouthDesk;
    if (warehouse == kEastCentre)
        return kEastDesk;
    if (warehouse == kSamples)
        return kSampleRoom;
    for (const Shop& shop : kShops)
        if (shop.warehouse == warehouse)
            return shop.desk;
    // An unknown name stops the seeding here, before a bill is entered for a warehouse that no
    // desk looks after.
    throw Error("示例连锁没有仓库" + warehouse);
}

// Picks up to `count` different styles that are on sale by `day` and of which the warehouse holds
// at least `least` pieces. The pointers lead into m_styles, so they last only as long as that list
// is not changed. The turn must not be negative.
std::vector<const Style*> Business::StylesInStock(const QString& warehouse, int day, qint64 least, int turn, int count)
{
    std::vector<const Style*> found;
    for (const Style& style : m_styles)
        if (style.from <= day && StockOf(warehouse, style) >= least)
            found.push_back(&style);
    std::vector<const Style*> chosen;
    // The turn shifts the start, and the choice wraps round: with five styles found and a count of
    // two, turn 3 gives the fourth and fifth, turn 4 the fifth and first. The bound by
    // found.size() keeps a style from coming twice and avoids a division by zero when none is
    // found.
    for (int i = 0; i < count && i < static_cast<int>(found.size()); ++i)
        chosen.push_back(found[(turn + i) % found.size()]);
    return chosen;
}

// Reads the catalogue once and builds m_styles, with the products and size weights of each style.
// It has to run before the agenda is worked through, since the steps there choose from m_styles.
void Business::LoadStyles()
{
    Database& database = m_seed.GetDatabase();
    const Table styles =
        database.Query("SELECT styleID, styleNo, unitID, purchasePrice, wholesalePrice, remark, dateCreated, groupID, "
                       "brandPrice FROM TbsStyles",
                       {},
                       {{.name = "styleID"},
                        {.name = "styleNo"},
                        {.name = "unitID"},
                        {.name = "purchasePrice", .type = FieldType::Money},
                        {.name = "wholesalePrice", .type = FieldType::Money},
                        {.name = "remark"},
                        {.name = "dateCreated", .type = FieldType::DateTime},
                        {.name = "groupID"},
                        {.name = "brandPrice", .type = FieldType::Money}});
    const Table sizes =
        database.Query("SELECT groupID, sizeID, orderBy FROM TbsGroupSizes", {},
                       {{.name = "groupID"}, {.name = "sizeID"}, {.name = "orderBy", .type = FieldType::Integer}});
    const Table products = database.Query(
        "SELECT p.productID, p.styleID, c.colorNo, p.sizeID FROM TbsProducts p JOIN TbsColors c ON c.colorID = p.colorID",
        {}, {{.name = "productID"}, {.name = "styleID"}, {.name = "colorNo"}, {.name = "sizeID"}});
    // A size's place in its group, and how many sizes the group has.
    QHash<QString, int> place;
    QHash<QString, int> groupSizes;
    for (int row = 0; row < sizes.RowCount(); ++row) {
        // Group and size together form the key, because the same size may stand at different
        // places in different groups.
        place.insert(sizes.At(row, 0).Text() + u'|' + sizes.At(row, 1).Text(),
                     static_cast<int>(sizes.At(row, 2).Int()));
        ++groupSizes[sizes.At(row, 0).Text()];
    }
    for (int row = 0; row < styles.RowCount(); ++row) {
        // The two shirts of the first range are in the catalogue but not yet bought: no bill or stock names their
        // products, which may still be defined and taken out freely.
        if (kNotYetBought.contains(styles.At(row, 1).Text().trimmed()))
            continue;
        // The maker is what follows the first full-width colon in the remark. It has to match a
        // name in kMakers exactly, or PurchaseOrder never picks the style; a remark without that
        // colon leaves it empty. The number is trimmed so that it sorts and compares cleanly, as
        // with "DY2001" in MarkDown.
        Style style{.key = styles.At(row, 0).Text(),
                    .number = styles.At(row, 1).Text().trimmed(),
                    .unit = styles.At(row, 2).Text(),
                    .purchase = styles.At(row, 3).Amount(),
                    .wholesale = styles.At(row, 4).Amount(),
                    .tag = styles.At(row, 8).Amount(),
                    .maker = styles.At(row, 5).Text().section(u'：', 1).trimmed()};
        // A style entered for the coming season is bought and sold a few days after it was entered.
        const int entered = static_cast<int>(m_seed.Today().daysTo(styles.At(row, 6).Moment().Date()));
        // A style entered on day -40, if that is after kEnabled, can be traded from day -37. One
        // entered on or before kEnabled counts as there since the opening count, whatever its own
        // date.
        style.from = entered > kEnabled ? entered + 3 : kOpeningCount;
        const QString group = styles.At(row, 7).Text();

        // Holds what the sort needs beside the key. A size that its group does not list gets place
        // 0, the default of QHash::value.
        struct Piece {
            QString colour;
            int place;
            QString key;
        };
        std::vector<Piece> pieces;
        for (int product = 0; product < products.RowCount(); ++product)
            if (products.At(product, 1).Text() == style.key)
                pieces.push_back({products.At(product, 2).Text(),
                                  place.value(group + u'|' + products.At(product, 3).Text()),
                                  products.At(product, 0).Text()});
        // By colour, then by the size's place in the group, as the size layout shows them.
        std::ranges::sort(pieces, [](const Piece& a, const Piece& b) {
            // std::tie compares the colours first and looks at the places only when the colours
            // are equal.
            return std::tie(a.colour, a.place) < std::tie(b.colour, b.place);
        });
        const int count = groupSizes.value(group);
        for (const Piece& piece : pieces) {
            style.products.push_back(piece.key);
            // Middle sizes weigh more than the ends. In a group of five with places 0 to 4 the
            // weights are 1, 2, 3, 2, 1. A group of more than six takes one off, but never goes
            // below 1: eight sizes give 1, 1, 2, 3, 3, 2, 1, 1. products and weights run in
            // parallel, so both must grow together.
            style.weights.push_back(std::max(1, std::min(piece.place + 1, count - piece.place) - (count > 6 ? 1 : 0)));
        }
        // A style without products is dropped, as it could give no line to any bill.
        if (!style.products.empty())
            m_styles.push_back(std::move(style));
    }
    // The query has no ORDER BY, so this sort is what makes a turn pick the same styles on each
    // run. It must be the last change to m_styles, because later steps keep pointers and
    // references into it.
    std::ranges::sort(m_styles, {}, &Style::number);
}

// Books the first stock of a warehouse from `styles` styles in a row, starting at `turn` and
// wrapping round at the end of the list. `low` and `high` bound the pieces per unit of weight.
void Business::OpeningCount(const QString& warehouse, int turn, int styles, int low, int high)
{
    std::vector<ColumnValues> lines;
    std::vector<std::pair<QString, qint64>> counted;
    const int count = static_cast<int>(m_styles.size());
    for (int i = 0; i < std::min(styles, count); ++i) {
        const Style& style = m_styles[(turn + i) % count];
        // A style of the coming season is passed over without a substitute, so a shop that is
        // given seven styles may start with fewer.
        if (style.from > kOpeningCount)
            continue;
        for (size_t p = 0; p < style.products.size(); ++p) {
            // For a weight of 3 and bounds of 6 and 12, this is 18 to 36 pieces.
            const qint64 qty = qint64{style.weights[p]} * Between(low, high);
            // Counted by hand: the audit takes the book quantity, which is none before the first count.
            lines.push_back({{"productID", style.products[p]}, {"unitID", style.unit}, {"qtyAct", qty}});
            counted.emplace_back(style.products[p], qty);
        }
    }
    SavedBill bill;
    // The stock in memory is set to the counted quantity, not raised by it, as a count states what
    // is there. It stays untouched if the bill was not entered.
    if (Enter(bill, "TstInventoryAdjust", "IT", DeskOf(warehouse), kOpeningCount,
              {{"warehouseID", m_seed.Key("TstWarehouses", warehouse)}, {"remark", "期初盘点：启用系统时的结存"}},
              lines))
        for (const auto& [product, qty] : counted)
            Stock(warehouse, product) = qty;
}

// Lays out the regular weeks and the single events. The lambdas capture this, so the agenda may be
// run only while this Business exists.
void Business::Plan()
{
    // The opening stock: the centres hold every style of the season, each shop some of them.
    At(kOpeningCount, [this](int) {
        // The count goes first, because orders, transfers and returns look at the stock that it
        // sets. Each shop starts three styles after the one before, so neighbouring shops share
        // four of their seven when the list is long enough.
        OpeningCount(kSouthCentre, 0, static_cast<int>(m_styles.size()), 6, 12);
        OpeningCount(kEastCentre, 0, static_cast<int>(m_styles.size()), 3, 6);
        int turn = 0;
        for (const Shop& shop : kShops)
            OpeningCount(shop.warehouse, 3 * turn++, 7, 1, 2);
    });

    // The work of a week is spread over its first six days. The purchase order comes first, and
    // the two sale orders take consecutive turns, 2 * week and 2 * week + 1, so that no buyer is
    // skipped.
    for (int week = 0; week < kWeeks; ++week) {
        const int monday = kTradingBegins + 7 * week;
        At(monday, [this, week](int day) { PurchaseOrder(week, day); });
        // Of the first three shops, one is supplied now and the next one on the sixth day, so each
        // has two transfers in three weeks; the three after them have one. kShops must therefore
        // hold at least six shops.
        At(monday + 1, [this, week](int day) { Transfer(kShops[week % 3], week, day); });
        At(monday + 2, [this, week](int day) { SaleOrder(2 * week, day); });
        At(monday + 3, [this, week](int day) { Transfer(kShops[3 + week % 3], week, day); });
        At(monday + 4, [this, week](int day) { SaleOrder(2 * week + 1, day); });
        At(monday + 5, [this, week](int day) { Transfer(kShops[(week + 1) % 3], week + 1, day); });
    }

    // Now and then: returns both ways, samples, seconds written off, the staff's purchases, a count in a shop and a
    // markdown of last winter's coats.
    for (const int week : {6, 15})
        At(kTradingBegins + 7 * week + 4, [this](int day) { SaleReturn(day); });
    // Returns look for an earlier receipt or delivery at the south centre and do nothing if there
    // is none, so these weeks must lie well after trading begins.
    for (const int week : {7, 16})
        At(kTradingBegins + 7 * week + 2, [this](int day) { PurchaseReturn(day); });
    // The pieces go out in week 2 and come back in week 5; the two calls belong together and must
    // keep this order.
    At(kTradingBegins + 7 * 2 + 2, [this](int day) { Samples(day, false); });
    At(kTradingBegins + 7 * 5 + 1, [this](int day) { Samples(day, true); });
    At(kTradingBegins + 7 * 9 + 3, [this](int day) { StaffPurchase(day); });
    At(kTradingBegins + 7 * 10 + 6, [this](int day) { Count(kShops[0], day); });
    // Comes after both sales returns, of weeks 6 and 15, since these are what fills the seconds.
    At(kTradingBegins + 7 * 17 + 1, [this](int day) { WriteOffSeconds(day); });
    At(kTradingBegins + 7 * 20 + 3, [this](int day) { MarkDown(day); });
}

// Orders up to two styles from the maker whose turn it is, then plans what is received. It does
// nothing when that maker has no style on sale yet.
void Business::PurchaseOrder(int week, int day)
{
    const QString& maker = kMakers[week % std::size(kMakers)];
    std::vector<const Style*> styles;
    for (const Style& style : m_styles)
        if (style.maker == maker && style.from <= day)
            styles.push_back(&style);
    if (styles.empty())
        return;
    // Three weeks in four for the south, whose centre supplies more shops and buyers.
    const QString warehouse = week % 4 == 1 ? kEastCentre : kSouthCentre;
    auto order = std::make_unique<Drawable>();
    order->partner = maker;
    order->warehouse = warehouse;
    std::vector<ColumnValues> lines;
    for (int i = 0; i < std::min<int>(2, static_cast<int>(styles.size())); ++i) {
        // week / 5 counts how often the maker has had its turn, and so moves on by one style each
        // time. In week 11 the second maker is ordered from for the third time: 11 / 5 is 2, so
        // with four styles it gets the third and fourth.
        const Style& style = *styles[(week / static_cast<int>(std::size(kMakers)) + i) % styles.size()];
        for (size_t p = 0; p < style.products.size(); ++p) {
            const qint64 qty = qint64{style.weights[p]} * Between(3, 6);
            // The kept line and the bill line must be added in step: the item number comes from
            // lines.size() before the bill line is added, and later receipts name the order's line
            // by it.
            order->lines.push_back({.item = ItemNo(static_cast<int>(lines.size())),
                                    .product = style.products[p],
                                    .unit = style.unit,
                                    .qty = qty,
                                    .price = style.purchase,
                                    .discount = Money(100)});
            lines.push_back({{"productID", style.products[p]},
                             {"unitID", style.unit},
                             {"qty", qty},
                             {"unitPrice", style.purchase},
                             {"taxRate", 0}});
        }
    }
    // An order that was not entered is not kept, and no receipts are planned for it.
    if (!Enter(order->bill, "TprOrders", "PO", kBuying, day,
               {{"supplierID", m_seed.Key("TprSuppliers", maker)},
                {"requiredDate", m_seed.Day(day + 10)},
                {"remark", warehouse == kEastCentre ? "送华东配送中心" : "送华南配送中心"}},
               lines))
        return;
    // The lambdas below capture this reference and run long after this method has returned. It
    // stays valid because m_orders holds pointers: the list may grow, but the Drawable itself does
    // not move. Orders must not be removed while the agenda still has work.
    Drawable& drawn = *m_orders.emplace_back(std::move(order));
    // Received whole; in two deliveries; in part, and the rest cancelled; or in part, the rest still to come.
    switch (week % 4) {
    // The percentages are running totals of the order, not shares of a single receipt: 60 and then
    // 100 means that the second receipt brings the remaining 40. Week 1 of four is also the one
    // whose order goes to the east centre.
    case 0:
        At(day + 5, [this, &drawn](int on) { Receive(drawn, drawn.warehouse, 100, on); });
        break;
    case 1:
        At(day + 5, [this, &drawn](int on) { Receive(drawn, drawn.warehouse, 60, on); });
        At(day + 12, [this, &drawn](int on) { Receive(drawn, drawn.warehouse, 100, on); });
        break;
    case 2:
        At(day + 5, [this, &drawn](int on) { Receive(drawn, drawn.warehouse, 60, on); });
        At(day + 14, [this, &drawn](int) { CloseIfDrawnOn(drawn); });
        break;
    default:
        At(day + 6, [this, &drawn](int on) { Receive(drawn, drawn.warehouse, 50, on); });
    }
}

// Enters a receipt that brings the order up to `percent` of each line. The receipt is kept as a
// Drawable of its own, so that PurchaseReturn can take from its lines.
void Business::Receive(Drawable& order, const QString& warehouse, int percent, int day)
{
    auto receipt = std::make_unique<Drawable>();
    receipt->partner = order.partner;
    receipt->warehouse = warehouse;
    std::vector<ColumnValues> lines;
    std::vector<std::pair<Drawn*, qint64>> taking;
    for (Drawn& line : order.lines) {
        // The share is rounded up, then what was taken before is subtracted. Of 7 pieces, 60
        // percent is (420 + 99) / 100 = 5; a later call with 100 takes 7 - 5 = 2. A line that has
        // already reached the share gives zero or less and is left out.
        const qint64 qty = std::min(line.Left(), (line.qty * percent + 99) / 100 - line.taken);
        if (qty <= 0)
            continue;
        receipt->lines.push_back({.item = ItemNo(static_cast<int>(lines.size())),
                                  .product = line.product,
                                  .unit = line.unit,
                                  .qty = qty,
                                  .price = line.price,
                                  .discount = line.discount});
        lines.push_back(DrawingLine(order, line, qty, {"prOrderID", "prOrderNo", "poItemNo"}, false));
        // Only noted here. The order's lines are changed by Take once the receipt is entered, so a
        // failed bill leaves the order as it was.
        taking.emplace_back(&line, qty);
    }
    if (lines.empty() || !Enter(receipt->bill, "TprReceival", "PA", DeskOf(warehouse), day,
                                {{"supplierID", m_seed.Key("TprSuppliers", order.partner)},
                                 {"warehouseID", m_seed.Key("TstWarehouses", warehouse)},
                                 {"remark", QString("%1 到货").arg(order.bill.number)}},
                                lines))
        return;
    // The sign gives the direction of the goods: 1 brings them into the warehouse, -1 takes them
    // out.
    Take(taking, warehouse, 1);
    m_receipts.push_back(std::move(receipt));
}

// The status is asked for when the agenda gets here, not when the order is planned, because the
// receipts or deliveries in between decide it. In any status other than "R" the bill is left as it
// is.
void Business::CloseIfDrawnOn(const Drawable& bill)
{
    if (m_desks.Status(bill.bill) == "R")
        m_desks.Close(bill.bill);
}

void Business::PurchaseReturn(int day)
{
    // Faulty goods of the last receipt at the south centre go back to their maker, against what is owed to it.
    const auto found = std::ranges::find_if(m_receipts.rbegin(), m_receipts.rend(),
                                            [](const auto& receipt) { return receipt->warehouse == kSouthCentre; });
    // Without a receipt at the south centre so far, there is nothing to send back.
    if (found == m_receipts.rend())
        return;
    Drawable& receipt = **found;
    std::vector<ColumnValues> lines;
    std::vector<std::pair<Drawn*, qint64>> taking;
    // Takes the lines at 1, 5, 9 and so on until three have been used. A line with nothing to
    // return does not count towards the three.
    for (size_t i = 1; i < receipt.lines.size() && lines.size() < 3; i += 4) {
        Drawn& line = receipt.lines[i];
        // The stock is a bound of its own, since pieces of this receipt may have been sold or
        // transferred since. The 2 is written as qint64 because std::min over a list needs a
        // single type.
        const qint64 qty = std::min({line.Left(), Stock(kSouthCentre, line.product), qint64(2)});
        if (qty <= 0)
            continue;
        lines.push_back(DrawingLine(receipt, line, qty, {"receivalID", "receivalNo", "paItemNo"}, false));
        taking.emplace_back(&line, qty);
    }
    SavedBill bill;
    if (lines.empty() || !Enter(bill, "TprRejects", "PR", kSouthDesk, day,
                                {{"supplierID", m_seed.Key("TprSuppliers", receipt.partner)},
                                 {"warehouseID", m_seed.Key("TstWarehouses", kSouthCentre)},
                                 {"rejectTypeID", m_seed.Key("TbsRejectTypes", "冲应付款")},
                                 {"rejectReasonID", m_seed.Key("TbsRejectReasons", "质量问题")},
                                 {"remark", "开线、色差，退回厂家"}},
                                lines))
        return;
    Take(taking, kSouthCentre, -1);
}

// Enters a wholesale order for up to two styles of which the buyer's centre holds at least 60
// pieces, and plans the deliveries. The turn decides buyer, styles and way of delivery.
void Business::SaleOrder(int turn, int day)
{
    const Buyer& buyer = kBuyers[turn % std::size(kBuyers)];
    const Value discount =
        m_seed.GetDatabase()
            .Query("SELECT discount FROM TslCustomers WHERE customerID = ?",
                   {m_seed.Key("TslCustomers", buyer.customer)}, {{.name = "discount", .type = FieldType::Integer}})
            .At(0, 0);
    // The discount is the percentage that the buyer pays: 85 means 85 of every 100. A missing,
    // zero or negative value counts as 100, the full price.
    const Money percent(discount.IsNull() || discount.Int() <= 0 ? 100 : discount.Int());
    auto order = std::make_unique<Drawable>();
    order->partner = buyer.customer;
    order->warehouse = buyer.centre;
    std::vector<ColumnValues> lines;
    for (const Style* style : StylesInStock(buyer.centre, day, 60, turn * 3, 2))
        for (size_t p = 0; p < style->products.size(); ++p) {
            // The order is not held to the stock of the single size. Deliver does that on the day,
            // when other bills may have changed it.
            const qint64 qty = qint64{style->weights[p]} * Between(1, 3);
            order->lines.push_back({.item = ItemNo(static_cast<int>(lines.size())),
                                    .product = style->products[p],
                                    .unit = style->unit,
                                    .qty = qty,
                                    .price = style->wholesale,
                                    .discount = percent});
            lines.push_back({{"productID", style->products[p]},
                             {"unitID", style->unit},
                             {"qty", qty},
                             {"unitPrice", style->wholesale},
                             {"taxRate", 0},
                             {"discount", percent}});
        }
    if (lines.empty() || !Enter(order->bill, "TslOrders", "SO", kSelling, day,
                                {{"customerID", m_seed.Key("TslCustomers", buyer.customer)},
                                 {"deliveryDate", m_seed.Day(day + 3)},
                                 {"remark", "批发订货"}},
                                lines))
        return;
    // Captured by reference in the planned work, as in PurchaseOrder, so the order must stay in
    // m_orders.
    Drawable& drawn = *m_orders.emplace_back(std::move(order));
    // Delivered whole; in two goes; or in part, and the rest given up.
    switch (turn % 3) {
    // Here too the percentages are running totals: 50 and then 100 delivers the second half.
    case 0:
        At(day + 3, [this, &drawn](int on) { Deliver(drawn, 100, on); });
        break;
    case 1:
        At(day + 3, [this, &drawn](int on) { Deliver(drawn, 50, on); });
        At(day + 10, [this, &drawn](int on) { Deliver(drawn, 100, on); });
        break;
    default:
        At(day + 3, [this, &drawn](int on) { Deliver(drawn, 50, on); });
        At(day + 12, [this, &drawn](int) { CloseIfDrawnOn(drawn); });
    }
}

// Delivers the order up to `percent` of each line, as far as the stock allows. Of 9 pieces, 50
// percent is 5; a later call with 100 wants the other 4, but takes 3 if no more are there. What
// could not be delivered stays open on the order.
void Business::Deliver(Drawable& order, int percent, int day)
{
    const Buyer& buyer = *std::ranges::find(kBuyers, order.partner, &Buyer::customer);
    auto delivery = std::make_unique<Drawable>();
    delivery->partner = order.partner;
    delivery->warehouse = order.warehouse;
    std::vector<ColumnValues> lines;
    std::vector<std::pair<Drawn*, qint64>> taking;
    Money total;
    for (Drawn& line : order.lines) {
        // No more than the warehouse holds: the chain sells nothing that it does not have.
        const qint64 qty =
            std::min({line.Left(), (line.qty * percent + 99) / 100 - line.taken, Stock(order.warehouse, line.product)});
        if (qty <= 0)
            continue;
        delivery->lines.push_back({.item = ItemNo(static_cast<int>(lines.size())),
                                   .product = line.product,
                                   .unit = line.unit,
                                   .qty = qty,
                                   .price = line.price,
                                   .discount = line.discount});
        lines.push_back(DrawingLine(order, line, qty, {"slOrderID", "slOrderNo", "soItemNo"}, true));
        taking.emplace_back(&line, qty);
        // Adds price times quantity at the discount: 5 pieces at 120 and 85 percent make 510. Both
        // arguments are in the units of Money, so their scale cancels out.
        total += (line.price * Money(qty)).Scaled(line.discount.Units(), Money(100).Units());
    }
    if (lines.empty())
        return;
    ColumnValues header{{"customerID", m_seed.Key("TslCustomers", order.partner)},
                        {"warehouseID", m_seed.Key("TstWarehouses", order.warehouse)},
                        {"gatheringLimit", 30}};
    // These columns are added just for a buyer that pays on delivery; for the others the header
    // leaves them out.
    if (buyer.paysHalf) {
        header.push_back({"methodID", m_seed.Key("TbsSettleMethods", "银行转帐")});
        header.push_back({"accountID", m_seed.Key("TbsBankAccounts", kChainAccount)});
        // Half of the total, rounded down to a full hundred: 1530 / 200 is 7, so 700 is paid. The
        // division has to come first, as it does the rounding. A total below 200 gives a payment
        // of zero.
        header.push_back({"amountThisTime", Money(total.Whole() / 200 * 100)});
    }
    if (!Enter(delivery->bill, "TslDelivery", "SD", DeskOf(order.warehouse), day, std::move(header), lines))
        return;
    Take(taking, order.warehouse, -1);
    // Added at the end, because SaleReturn searches from the back for the latest delivery.
    m_deliveries.push_back(std::move(delivery));
}

void Business::SaleReturn(int day)
{
    // A buyer that does not pay on delivery sends back faulty pieces of its last delivery, against what it owes; they
    // go to the seconds.
    const auto found = std::ranges::find_if(m_deliveries.rbegin(), m_deliveries.rend(), [](const auto& delivery) {
        // The centre is compared with the warehouse that delivered, while the returned pieces are
        // booked into kSeconds, not back into that stock.
        return delivery->warehouse == kSouthCentre &&
               !std::ranges::find(kBuyers, delivery->partner, &Buyer::customer)->paysHalf;
    });
    if (found == m_deliveries.rend())
        return;
    Drawable& delivery = **found;
    std::vector<ColumnValues> lines;
    std::vector<std::pair<Drawn*, qint64>> taking;
    for (size_t i = 0; i < delivery.lines.size() && lines.size() < 3; i += 3) {
        Drawn& line = delivery.lines[i];
        // There is no check of the stock, as the pieces come from the buyer. Left() keeps a second
        // return from taking back more than was delivered.
        const qint64 qty = std::min(line.Left(), qint64(2));
        if (qty <= 0)
            continue;
        lines.push_back(DrawingLine(delivery, line, qty, {"deliveryID", "deliveryNo", "sdItemNo"}, true));
        taking.emplace_back(&line, qty);
    }
    SavedBill bill;
    if (lines.empty() || !Enter(bill, "TslRejects", "SR", kSouthDesk, day,
                                {{"customerID", m_seed.Key("TslCustomers", delivery.partner)},
                                 {"warehouseID", m_seed.Key("TstWarehouses", kSeconds)},
                                 {"rejectTypeID", m_seed.Key("TbsRejectTypes", "冲应收款")},
                                 {"rejectReasonID", m_seed.Key("TbsRejectReasons", "质量问题")},
                                 {"remark", "客户退回次品"}},
                                lines))
        return;
    // From here the pieces are stock of the seconds, where WriteOffSeconds finds them.
    Take(taking, kSeconds, 1);
}

// Moves goods of up to two styles, of which the centre holds at least 40 pieces, to the shop. The
// centre's desk enters the bill.
void Business::Transfer(const Shop& shop, int turn, int day)
{
    // A shop is stocked up from its centre with a few pieces of each size, as far as the centre has them.
    std::vector<ColumnValues> lines;
    std::vector<std::pair<QString, qint64>> moved;
    for (const Style* style : StylesInStock(shop.centre, day, 40, turn * 2 + 1, 2))
        for (size_t p = 0; p < style->products.size(); ++p) {
            // Between gives 0 or 1, so a size is either sent with its full weight or not at all.
            // It is also held to a third of the centre's stock, rounded down: of 8 pieces at most
            // 2 go, of 2 pieces none.
            const qint64 qty =
                std::min<qint64>(qint64{style->weights[p]} * Between(0, 1), Stock(shop.centre, style->products[p]) / 3);
            if (qty <= 0)
                continue;
            lines.push_back({{"productID", style->products[p]},
                             {"unitID", style->unit},
                             {"qty", qty},
                             {"stockPrice", style->purchase}});
            moved.emplace_back(style->products[p], qty);
        }
    SavedBill bill;
    if (lines.empty() || !Enter(bill, "TstStockTransfer", "IC", DeskOf(shop.centre), day,
                                {{"warehouseIDout", m_seed.Key("TstWarehouses", shop.centre)},
                                 {"warehouseIDin", m_seed.Key("TstWarehouses", shop.warehouse)},
                                 {"remark", "门店补货：" + shop.desk.organisation}},
                                lines))
        return;
    // Both ends change together and only after the bill was entered, so the chain's total stays
    // the same.
    for (const auto& [product, qty] : moved) {
        Stock(shop.centre, product) -= qty;
        Stock(shop.warehouse, product) += qty;
    }
}

// Products with no stock in the books are left out of the count, so a piece can turn up only of a
// product that the shop already holds.
void Business::Count(const Shop& shop, int day)
{
    // The shop counts what it holds; a piece is missing here, one was never booked there. Counted by hand, so the
    // book quantity is the one of the audit.
    std::vector<ColumnValues> lines;
    std::vector<std::pair<QString, qint64>> counted;
    for (const Style& style : m_styles)
        for (const QString& product : style.products) {
            const qint64 book = Stock(shop.warehouse, product);
            if (book <= 0)
                continue;
            const int slip = Between(0, 9);
            // One draw in ten on average loses a piece and one finds a piece: with 4 in the books,
            // 0 gives 3, 9 gives 5, and 1 to 8 give 4. A last piece that is missing is still
            // listed, with a count of 0.
            const qint64 qty = slip == 0 ? book - 1 : slip == 9 ? book + 1 : book;
            lines.push_back({{"productID", product}, {"unitID", style.unit}, {"qtyAct", qty}});
            counted.emplace_back(product, qty);
        }
    SavedBill bill;
    if (lines.empty() ||
        !Enter(bill, "TstInventoryAdjust", "IT", shop.desk, day,
               {{"warehouseID", m_seed.Key("TstWarehouses", shop.warehouse)}, {"remark", "月中盘点"}}, lines))
        return;
    // The count replaces the figure in memory, so later steps go by what was found.
    for (const auto& [product, qty] : counted)
        Stock(shop.warehouse, product) = qty;
}

// Runs once for each direction: `in` selects the kind of bill, the desk, the warehouse and the
// sign of the change in stock.
void Business::Samples(int day, bool in)
{
    // One piece of each colour of a style goes from the south centre for a photo shoot, and comes back to the head
    // office's sample room.
    const Style& style = m_styles.front();
    std::vector<ColumnValues> lines;
    std::vector<QString> pieces;
    for (size_t p = 0; p < style.products.size(); ++p) {
        // The weight picks sizes from the middle: in a group of five, weighing 1, 2, 3, 2, 1, just
        // the third size of a colour passes. The stock is checked on the way out only, as pieces
        // that come back are not in the centre.
        if (style.weights[p] < 3 || (!in && Stock(kSouthCentre, style.products[p]) <= 0))
            continue;
        lines.push_back({{"productID", style.products[p]},
                         {"unitID", style.unit},
                         {in ? "qtyIn" : "qtyOut", 1},
                         {"stockPrice", style.purchase}});
        pieces.push_back(style.products[p]);
    }
    const QString warehouse = in ? kSamples : kSouthCentre;
    SavedBill bill;
    // With no lines the test stops here and neither bill is entered, so the stock below stays as
    // it is.
    const bool audited = !lines.empty() && (in ? Enter(bill, "TstStockIn", "II", kSampleRoom, day,
                                                       {{"warehouseID", m_seed.Key("TstWarehouses", warehouse)},
                                                        {"siTypeID", m_seed.Key("TstStockInTypes", "样品归还")},
                                                        {"remark", "拍摄样品归还"}},
                                                       lines)
                                               : Enter(bill, "TstStockOut", "IO", kSouthDesk, day,
                                                       {{"warehouseID", m_seed.Key("TstWarehouses", warehouse)},
                                                        {"soTypeID", m_seed.Key("TstStockOutTypes", "样品领用")},
                                                        {"remark", "新款画册拍摄"}},
                                                       lines));
    if (audited)
        for (const QString& product : pieces)
            Stock(warehouse, product) += in ? 1 : -1;
}

// Empties the seconds: each product goes out with its whole quantity, and its figure drops to zero
// once the bill is entered.
void Business::WriteOffSeconds(int day)
{
    // What came back faulty cannot be mended: it is written off.
    std::vector<ColumnValues> lines;
    std::vector<std::pair<QString, qint64>> out;
    for (const Style& style : m_styles)
        for (const QString& product : style.products)
            if (const qint64 qty = Stock(kSeconds, product); qty > 0) {
                lines.push_back(
                    {{"productID", product}, {"unitID", style.unit}, {"qtyOut", qty}, {"stockPrice", style.purchase}});
                out.emplace_back(product, qty);
            }
    SavedBill bill;
    if (lines.empty() || !Enter(bill, "TstStockOut", "IO", kSouthDesk, day,
                                {{"warehouseID", m_seed.Key("TstWarehouses", kSeconds)},
                                 {"soTypeID", m_seed.Key("TstStockOutTypes", "报损出库")},
                                 {"remark", "次品无法修复，报损"}},
                                lines))
        return;
    for (const auto& [product, qty] : out)
        Stock(kSeconds, product) -= qty;
}

// Takes one piece each of the first two products, in the order of m_styles, of which the first
// shop has more than one. That way the shop keeps at least one piece of each.
void Business::StaffPurchase(int day)
{
    const Shop& shop = kShops[0];
    std::vector<ColumnValues> lines;
    std::vector<QString> bought;
    for (const Style& style : m_styles)
        for (const QString& product : style.products)
            if (lines.size() < 2 && Stock(shop.warehouse, product) > 1) {
                lines.push_back(
                    {{"productID", product}, {"unitID", style.unit}, {"qtyOut", 1}, {"stockPrice", style.purchase}});
                bought.push_back(product);
            }
    SavedBill bill;
    if (lines.empty() || !Enter(bill, "TstStockOut", "IO", shop.desk, day,
                                {{"warehouseID", m_seed.Key("TstWarehouses", shop.warehouse)},
                                 {"soTypeID", m_seed.Key("TstStockOutTypes", "员工内购")},
                                 {"remark", "员工内购，按进价"}},
                                lines))
        return;
    for (const QString& product : bought)
        --Stock(shop.warehouse, product);
}

void Business::MarkDown(int day)
{
    // Last winter's coats are valued down by a fifth before the new season, product by product, at the cost that the
    // stock window shows.
    const auto coats = std::ranges::find(m_styles, QString("DY2001"), &Style::number);
    // If the catalogue has no DY2001, the last style by number is marked down instead. m_styles
    // must not be empty for this.
    const Style& style = coats != m_styles.end() ? *coats : m_styles.back();
    const QString warehouse = m_seed.Key("TstWarehouses", kSouthCentre);
    std::vector<ColumnValues> lines;
    for (const QString& product : style.products) {
        if (Stock(kSouthCentre, product) <= 0)
            continue;
        // The old cost is read from the stock row in the database, not from style.purchase. A
        // product without exactly one such row is left out.
        const Table row =
            m_seed.GetDatabase().Query("SELECT stockPrice FROM TstInventory WHERE warehouseID = ? AND productID = ?",
                                       {warehouse, product}, {{.name = "stockPrice", .type = FieldType::Money}});
        if (row.RowCount() != 1)
            continue;
        const Money before = row.At(0, 0).Amount();
        // Four fifths of the cost: 320 becomes 256.
        lines.push_back({{"productID", product},
                         {"unitID", style.unit},
                         {"costPriceBefore", before},
                         {"costPriceAfter", before.Scaled(4, 5, 2)}});
    }
    // The result of Enter is not needed, because a change of cost leaves the quantities in memory
    // as they are.
    SavedBill bill;
    if (!lines.empty())
        Enter(bill, "TstCostAdjust", "IP", kSouthDesk, day,
              {{"warehouseID", warehouse}, {"remark", "过季大衣降价，成本下调两成"}}, lines);
}

} // namespace trading

// The catalogue, customers, suppliers, warehouses and the other records that the bills look up by
// name must be in the database before this is called.
void AddBills(Seeder& seed)
{
    trading::Business business(seed);
    business.Run();
}

} // namespace pellora::server::seed
