#pragma once

// The sale on the till's screen, apart from the window that shows it: its lines with their prices and discounts, the
// totals, the record that the day's file keeps once the customer has paid, and the sales that the cashier has put
// aside to serve the next customer.

#include "modules/retail/sale/sale_record.h"
#include "platform/data/data_set.h"
#include "platform/values/money.h"
#include "platform/values/timestamp.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace pellora {
class TfrmCache;
}

namespace pellora::retail {

/// The prices that a new line starts with. One that is empty stays empty on the screen and counts as 0.
struct ItemPrices {
    std::optional<Money> brandPrice;
    /// Whole percent, 100 for none.
    std::optional<Money> discount;
    /// Both the receivable and the actual price start here.
    std::optional<Money> unitPrice;

    friend bool operator==(const ItemPrices&, const ItemPrices&) = default;
};

/// The prices of a style sold over the counter by the organisation: the applying row of its price list (its brand
/// price, retail discount and retail price), else the style's own brand and retail price at no discount, else zeros.
/// Prices are to the cent.
ItemPrices FillItemPrice(TfrmCache& cache, const QString& orgID, const QString& styleID,
                         Timestamp now = Timestamp::Now());

/// One line of the sale on the screen.
struct TillLine {
    QString productID;
    QString productName;
    std::optional<Money> brandPrice;
    /// Whole percent of the brand price, 100 for none.
    std::optional<Money> discount;
    /// The price actually asked: the receivable price unless the cashier changed it, a discount of the whole sale or
    /// the VIP customer's lowered it, or the line is a gift.
    std::optional<Money> unitPrice;
    int qty = 0;
    /// "赠品" for a gift.
    QString remark;

    /// The brand price at the line's discount, to the cent; an empty one counts as 0.
    Money ActPrice() const;
    /// The actual price times the quantity, to the cent.
    Money Amount() const;

    friend bool operator==(const TillLine&, const TillLine&) = default;
};

/// The line of a cached product, named and priced as the till enters it: priced by FillItemPrice() while
/// `defaultPrice` is on, and with empty prices for the cashier to type while it is off. None when the cache does
/// not hold the product.
std::optional<TillLine> ProductLine(TfrmCache& cache, const QString& productID, int qty, const QString& orgID,
                                    bool defaultPrice, Timestamp now = Timestamp::Now());
/// The same for a row of the cached `TbsProducts` that the caller has found already, as a scan finds it by its bar
/// code: the product is not looked up again.
TillLine ProductLine(TfrmCache& cache, const Row& product, int qty, const QString& orgID, bool defaultPrice,
                     Timestamp now = Timestamp::Now());

/// What the sale's record takes from the screen besides the lines: the status panels, the cashier's identity and
/// the ids that the panels stand for. An empty id names nothing.
struct TillHeader {
    QString slNo;
    /// As the sale-time panel shows it: "YYYY-MM-DD HH:MM:SS", or "YYYY-MM-DD" once the cashier picked a day.
    QString dateSelled;
    QString orgID;
    QString warehouseID;
    /// The cashier's employee.
    QString operatorID;
    /// The salesperson's employee.
    QString seller;
    QString vipID;
    QString remark;

    friend bool operator==(const TillHeader&, const TillHeader&) = default;
};

/// What the customer handed over at checkout.
struct TillPayment {
    /// The four ways of paying together, change included.
    Money received;
    Money cash;
    Money bankCard;
    /// "购物卡"
    Money shopCard;
    /// "购物券"
    Money shopBill;
};

/// The lines of the sale in progress, in the order in which they were entered, and what the cashier does to them.
/// Every price that a discount gives is rounded to the cent at once, so a second discount works on the rounded
/// price: two of 90 leave 81 percent, each step to the cent. A line is addressed by its index, from 0; an index that
/// names no line is refused with Error.
class TillSale {
public:
    const std::vector<TillLine>& Lines() const { return m_lines; }
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    bool IsEmpty() const { return m_lines.empty(); }
    const TillLine& Line(int index) const;

    /// Appends the line and returns its index.
    int Add(TillLine line);
    /// The lines after it move up.
    void Remove(int index);
    /// Given away: the actual price 0.00, the remark "赠品".
    void MakeGift(int index);
    void SetUnitPrice(int index, Money price);
    void SetQty(int index, int qty);
    /// A discount of the line's brand price: the actual price becomes the receivable one.
    void SetDiscount(int index, Money percent);
    /// Every line's actual price at the percent, each rounded to the cent; an empty price becomes 0.00. Only the
    /// lines present are discounted: those entered afterwards keep their prices.
    void DiscountAll(Money percent);
    /// The VIP customer's discount, as the customer's `discount` holds it: a customer without one (empty or 0)
    /// pays the prices as they are.
    void VipDiscount(const Value& discount);
    void Clear() { m_lines.clear(); }

    int QtyTotal() const;
    Money AmountTotal() const;

    /// The sale as the day's file keeps it, under a new key: the header, the payment, the totals and the lines, in
    /// which an empty price is 0 and an empty discount none.
    RetailSale Record(const TillHeader& header, const TillPayment& payment) const;

private:
    TillLine& At(int index);

    std::vector<TillLine> m_lines;
};

/// The rate of a VIP customer's discount in percent: 100 for a customer without one (empty, 0 or less).
Money VipRate(const Value& discount);

/// Where, from 1, the code typed before the first "/" stands in the command list, without regard to case; 0 when it
/// is not there. The text after the "/" is not used.
int CommandPosition(const QStringList& codes, const QString& typed);

/// The sales that the cashier has put aside ("挂单"), in two data sets of fields of their own, so that holding and
/// recalling work whether the server answers or not. They live as long as the till, and go with it.
///
/// Sales: `slID`, `slNo`, `dateSelled`, `orgID`, `wareHouseID`, `checker`, `seller`, `vipID`, `remark`, `qtyTotal`,
/// `actTotal` (the amount due), `amountCash`, `amountBank`, `amountBill`, `amountCard`. Lines: `slID`, `productID`,
/// `productNo`, `productName`, `brandPrice`, `disCount`, `actPrice`, `unitPrice`, `qty`, `amount`, `remark`; an
/// empty price is null.
class HeldSales {
public:
    HeldSales();
    Q_DISABLE_COPY_MOVE(HeldSales)

    /// For the viewer, which may filter the lines.
    DataSet& Sales() { return m_sales; }
    DataSet& Lines() { return m_lines; }
    bool IsEmpty() const { return m_sales.Unfiltered().IsEmpty(); }
    int Count() const { return m_sales.Unfiltered().RecordCount(); }

    /// Puts the sale aside under its key, or a new one when it has none, and returns the key; the products' numbers
    /// come from the cached products. The sale keeps its number, and its key comes back with it.
    QString Hold(const TillSale& sale, const TillHeader& header, const DataSet* products, const QString& slID = {});

    struct Recalled {
        QString slID;
        TillHeader header;
        TillSale sale;
    };
    /// Takes the held sale back, all of its lines in their order, and forgets it; none when it is not held.
    std::optional<Recalled> Recall(const QString& slID);
    void Clear();

private:
    DataSet m_sales;
    DataSet m_lines;
};

} // namespace pellora::retail
