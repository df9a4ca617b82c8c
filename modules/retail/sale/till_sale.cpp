/*
 * Builds a till sale line by line from cached products and prices, reprices it, and either turns
 * it into the record that SaveSale() takes or parks it in memory for later. A line starts in
 * ProductLine(), which gets its prices from FillItemPrice(); the TillSale methods then change it
 * by its index. Totals are summed from the lines whenever they are asked for, so no stored total
 * has to be kept in step. HeldSales keeps parked sales in two tables joined by slID, and Recall()
 * deletes what it hands back.
 */
#include "modules/retail/sale/till_sale.h"

#include "platform/error.h"
#include "platform/values/guid.h"
#include "runtime/cache/cache.h"
#include "shell/bill/sale_price.h"

namespace pellora::retail {
namespace {

const QString kGift = QStringLiteral("赠品");

/// A percent of a price, rounded to the cent as "%14.2f" rounds it: half away from zero.
Money Percent(Money price, Money percent)
{
    // Units() carries the percent times kScale, so the divisor takes out both the scale and the
    // hundred in one step, with a single rounding: 0.50 at 85 percent is 0.425 and gives 0.43.
    return price.Scaled(percent.Units(), 100 * Money::kScale, 2);
}

std::optional<Money> ToCent(const Value& amount)
{
    return amount.Amount().Rounded(2);
}

// A missing amount is stored as null, not as 0, so that Amount() can give it back as missing when
// a held sale is recalled.
Value Nullable(const std::optional<Money>& amount)
{
    return amount ? Value(*amount) : Value();
}

std::optional<Money> Amount(const Row& row, FieldRef field)
{
    return row.IsNull(field) ? std::nullopt : std::optional<Money>(row.Amount(field));
}

} // namespace

// The price located for the organisation at the given time wins, then the cached style's own
// prices at 100 percent, and last zero prices, so the caller gets a result for an unknown style
// too. In the first case the unit price is the located retail price itself; it is not worked out
// from the brand price and the discount.
ItemPrices FillItemPrice(TfrmCache& cache, const QString& orgID, const QString& styleID, Timestamp now)
{
    if (const std::optional<RetailPrice> price = LocateRetailPrice(cache, orgID, styleID, now))
        return {price->brandPrice.Rounded(2), price->retailDiscount, price->retailPrice.Rounded(2)};
    if (const DataSet* styles = cache.IsCache("TbsStyles") ? cache.DataSets("TbsStyles") : nullptr)
        if (const std::optional<Row> style = styles->Find("styleID", styleID))
            return {ToCent(style->Get("brandPrice")), Money(100), ToCent(style->Get("retailPrice"))};
    return {Money(), Money(100), Money()};
}

Money TillLine::ActPrice() const
{
    return Percent(brandPrice.value_or(Money()), discount.value_or(Money()));
}

// Rounded after the multiplication, and 0 for a line without a unit price: 3 at 16.99 make 50.97.
Money TillLine::Amount() const
{
    return (unitPrice.value_or(Money()) * Money(qty)).Rounded(2);
}

// Gives nothing when the products are not cached, the key is empty or no product has it; otherwise
// the overload below makes the line from the row found.
std::optional<TillLine> ProductLine(TfrmCache& cache, const QString& productID, int qty, const QString& orgID,
                                    bool defaultPrice, Timestamp now)
{
    const DataSet* products = cache.IsCache("TbsProducts") ? cache.DataSets("TbsProducts") : nullptr;
    if (products == nullptr || productID.isEmpty())
        return std::nullopt;
    const std::optional<Row> product = products->Find("productID", productID);
    if (!product)
        return std::nullopt;
    return ProductLine(cache, *product, qty, orgID, defaultPrice, now);
}

TillLine ProductLine(TfrmCache& cache, const Row& product, int qty, const QString& orgID, bool defaultPrice,
                     Timestamp now)
{
    TillLine line{.productID = product.Text("productID").trimmed(),
                  .productName = product.Text("productName").trimmed(),
                  .qty = qty};
    // Without default prices no lookup is made, and the prices stay as a new TillLine has them.
    if (defaultPrice) {
        const ItemPrices prices = FillItemPrice(cache, orgID, product.Text("styleID").trimmed(), now);
        line.brandPrice = prices.brandPrice;
        line.discount = prices.discount;
        line.unitPrice = prices.unitPrice;
    }
    return line;
}

const TillLine& TillSale::Line(int index) const
{
    // The index counts from 0 but the message counts from 1, as the cashier does. The other
    // methods that take an index rely on this check.
    if (index < 0 || index >= LineCount())
        throw Error(QString("销售单没有第 %1 行").arg(index + 1));
    return m_lines[static_cast<std::size_t>(index)];
}

TillLine& TillSale::At(int index)
{
    // Casting the const away is allowed because At() is itself not const, so the line belongs to a
    // sale that may be changed.
    return const_cast<TillLine&>(Line(index));
}

int TillSale::Add(TillLine line)
{
    m_lines.push_back(std::move(line));
    return LineCount() - 1;
}

void TillSale::Remove(int index)
{
    // Called only for its range check: a bad index throws here, before erase() is given an
    // iterator outside the vector.
    Line(index);
    m_lines.erase(m_lines.begin() + index);
}

// Brand price and discount stay, so ActPrice() still tells what the gift would have cost, while
// the line adds its quantity but no money to the totals.
void TillSale::MakeGift(int index)
{
    TillLine& line = At(index);
    line.unitPrice = Money();
    line.remark = kGift;
}

void TillSale::SetUnitPrice(int index, Money price)
{
    At(index).unitPrice = price.Rounded(2);
}

void TillSale::SetQty(int index, int qty)
{
    At(index).qty = qty;
}

// Works from the brand price, so a second discount replaces the first, and a price set by hand is
// overwritten: 200.00 at 90 gives 180.00, and then at 80 gives 160.00.
void TillSale::SetDiscount(int index, Money percent)
{
    TillLine& line = At(index);
    line.discount = percent;
    line.unitPrice = line.ActPrice();
}

// Works from the current unit price, so repeated calls add up: 200.00 at 90 gives 180.00, and at
// 90 again 162.00. The line's own discount is left alone, and a gift stays at 0.
void TillSale::DiscountAll(Money percent)
{
    for (TillLine& line : m_lines)
        line.unitPrice = Percent(line.unitPrice.value_or(Money()), percent);
}

// A rate of 0 or less counts as no discount; taken as it is, 0 would make the whole sale free.
Money VipRate(const Value& discount)
{
    const Money rate = discount.Amount();
    return rate > Money() ? rate : Money(100);
}

void TillSale::VipDiscount(const Value& discount)
{
    DiscountAll(VipRate(discount));
}

int TillSale::QtyTotal() const
{
    int total = 0;
    for (const TillLine& line : m_lines)
        total += line.qty;
    return total;
}

// Adds amounts already rounded to the cent, so the total agrees with the sum of the line amounts.
Money TillSale::AmountTotal() const
{
    Money total;
    for (const TillLine& line : m_lines)
        total += line.Amount();
    return total;
}

// Each call makes a new key, and SaveSale() recognises a sale saved again by its key alone, so a
// repeated save must carry the key of the first record. The total recorded is the money received,
// not AmountTotal().
RetailSale TillSale::Record(const TillHeader& header, const TillPayment& payment) const
{
    RetailSale sale{.slID = NewGuid(),
                    .slNo = header.slNo,
                    .dateSelled = header.dateSelled,
                    .orgID = header.orgID,
                    .warehouseID = header.warehouseID,
                    .operatorID = header.operatorID,
                    .seller = header.seller,
                    .vipID = header.vipID,
                    .remark = header.remark,
                    .qtyTotal = QtyTotal(),
                    .actTotal = payment.received,
                    .amountCash = payment.cash,
                    .amountBank = payment.bankCard,
                    .amountBill = payment.shopBill,
                    .amountCard = payment.shopCard};
    // The record has no empty prices: a missing price becomes 0 and a missing discount 100.
    for (const TillLine& line : m_lines)
        sale.lines.push_back({.productID = line.productID,
                              .brandPrice = line.brandPrice.value_or(Money()),
                              .discount = line.discount.value_or(Money(100)),
                              .actPrice = line.ActPrice(),
                              .unitPrice = line.unitPrice.value_or(Money()),
                              .qty = line.qty,
                              .remark = line.remark});
    return sale;
}

// Compares only what stands before the first "/", without regard to case or outer blanks.
// Positions count from 1, leaving 0 for no match: with codes "A" and "B", typing " b/2" gives 2.
// Of equal codes the first wins.
int CommandPosition(const QStringList& codes, const QString& typed)
{
    const QString code = typed.section(u'/', 0, 0).trimmed();
    if (code.isEmpty())
        return 0;
    for (int position = 0; position < codes.size(); ++position)
        if (codes[position].trimmed().compare(code, Qt::CaseInsensitive) == 0)
            return position + 1;
    return 0;
}

HeldSales::HeldSales()
{
    const auto text = [](const char* name) { return Field{.name = name, .type = FieldType::Text}; };
    const auto money = [](const char* name) { return Field{.name = name, .type = FieldType::Money}; };
    const auto whole = [](const char* name) { return Field{.name = name, .type = FieldType::Integer}; };
    // Hold() and Recall() reach these fields by name, so a renamed field must change in all three
    // places.
    m_sales.Open(
        Table({text("slID"), text("slNo"), text("dateSelled"), text("orgID"), text("wareHouseID"), text("checker"),
               text("seller"), text("vipID"), text("remark"), whole("qtyTotal"), money("actTotal"), money("amountCash"),
               money("amountBank"), money("amountBill"), money("amountCard")}));
    m_lines.Open(Table({text("slID"), text("productID"), text("productNo"), text("productName"), money("brandPrice"),
                        money("disCount"), money("actPrice"), money("unitPrice"), whole("qty"), money("amount"),
                        text("remark")}));
}

// A given key is used without looking whether it is held already. Recall() deletes the sale it
// returns, so holding that sale again under its old key leaves it there once.
QString HeldSales::Hold(const TillSale& sale, const TillHeader& header, const DataSet* products, const QString& slID)
{
    QString key = slID.isEmpty() ? NewGuid() : slID;
    // Nothing is paid yet: the total is the amount due, and the four payments are 0.
    m_sales.AppendRecord({{"slID", key},
                          {"slNo", header.slNo},
                          {"dateSelled", header.dateSelled},
                          {"orgID", header.orgID},
                          {"wareHouseID", header.warehouseID},
                          {"checker", header.operatorID},
                          {"seller", header.seller},
                          {"vipID", header.vipID},
                          {"remark", header.remark},
                          {"qtyTotal", sale.QtyTotal()},
                          {"actTotal", sale.AmountTotal()},
                          {"amountCash", Money()},
                          {"amountBank", Money()},
                          {"amountBill", Money()},
                          {"amountCard", Money()}});
    for (const TillLine& line : sale.Lines()) {
        const Value productNo =
            products != nullptr ? products->Lookup("productID", line.productID, "productNo") : Value();
        m_lines.AppendRecord({{"slID", key},
                              {"productID", line.productID},
                              {"productNo", productNo.Text().trimmed()},
                              {"productName", line.productName},
                              {"brandPrice", Nullable(line.brandPrice)},
                              {"disCount", Nullable(line.discount)},
                              {"actPrice", line.ActPrice()},
                              {"unitPrice", Nullable(line.unitPrice)},
                              {"qty", line.qty},
                              {"amount", line.Amount()},
                              {"remark", line.remark}});
    }
    // Nothing of it goes to a server: the log of changes would only grow.
    m_sales.MergeChangeLog();
    m_lines.MergeChangeLog();
    return key;
}

std::optional<HeldSales::Recalled> HeldSales::Recall(const QString& slID)
{
    // The viewer may have left the lines filtered on the sale it showed last.
    m_sales.SetFilter({});
    m_lines.SetFilter({});
    const std::optional<Row> held = m_sales.Find("slID", slID);
    if (!held)
        return std::nullopt;
    Recalled recalled{.slID = held->Text("slID"),
                      .header = {.slNo = held->Text("slNo"),
                                 .dateSelled = held->Text("dateSelled"),
                                 .orgID = held->Text("orgID"),
                                 .warehouseID = held->Text("wareHouseID"),
                                 .operatorID = held->Text("checker"),
                                 .seller = held->Text("seller"),
                                 .vipID = held->Text("vipID"),
                                 .remark = held->Text("remark")}};
    // The lines are copied out before the deletion below. Product number, receivable price and
    // amount are not taken back, since TillLine works out the last two itself.
    for (const Row line : m_lines.FindAll({{"slID", slID}}))
        recalled.sale.Add({.productID = line.Text("productID"),
                           .productName = line.Text("productName"),
                           .brandPrice = Amount(line, "brandPrice"),
                           .discount = Amount(line, "disCount"),
                           .unitPrice = Amount(line, "unitPrice"),
                           .qty = static_cast<int>(line.Int("qty")),
                           .remark = line.Text("remark")});

    // Each pass deletes one line and searches anew, until no line of the sale is left.
    while (m_lines.Locate("slID", slID))
        m_lines.Delete();
    if (m_sales.Locate("slID", slID))
        m_sales.Delete();
    m_sales.MergeChangeLog();
    m_lines.MergeChangeLog();
    return recalled;
}

void HeldSales::Clear()
{
    // Lifted first, as in Recall(), so that the deletion works on both tables whole, whatever the
    // viewer showed last.
    m_sales.SetFilter({});
    m_lines.SetFilter({});
    m_sales.DeleteAll();
    m_lines.DeleteAll();
    m_sales.MergeChangeLog();
    m_lines.MergeChangeLog();
}

} // namespace pellora::retail
