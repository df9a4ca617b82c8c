#pragma once

#include "platform/values/money.h"
#include "platform/values/timestamp.h"

#include <QString>

#include <optional>

namespace pellora {

class TfrmCache;

/// The row of a style's price list that an organisation sells at: its own, or the nearest ancestor's.
struct SalePrice {
    QString priceID;
    /// The organisation whose row it is: the one asked for, or an ancestor.
    QString orgID;
    QDate dateBegin;
    QDate dateEnd;
    Money brandPrice;
    Money wholesalePrice;
    Money retailPrice;
    Money vipPrice;
    /// Whole percent; 100 is none. A row that holds none, empty or 0, reads 100: a price list never gives goods away.
    Money wholesaleDiscount;
    Money retailDiscount;
    Money vipDiscount;
};

/// The row of the cached `TslSalePrice` that applies to the organisation and the style at `now`, climbing the cached
/// `TbsOrganizations` from the organisation to the top. On each organisation only its first row for the style, in the
/// cached order, is looked at: when its window does not hold `now`, the climb goes on to the parent. A row applies
/// from its first day's midnight up to its last day's midnight, so a list ending today no longer applies today. The
/// climb ends at an organisation that the cache lacks, one without a parent, or one that it has passed already.
///
/// It reads the cache only, so it works offline, and leaves both tables' filters and positions as they were.
std::optional<SalePrice> LocateSalePrice(TfrmCache& cache, const QString& orgID, const QString& styleID,
                                         Timestamp now = Timestamp::Now());

/// What a sale over the counter takes from the applying row of a price list.
struct RetailPrice {
    Money brandPrice;
    Money retailPrice;
    /// Whole percent, as SalePrice::retailDiscount reads it.
    Money retailDiscount;
};

/// The brand price, retail price and retail discount of the row that LocateSalePrice() finds, as a till prices a
/// scanned product: the row's other columns are not read.
std::optional<RetailPrice> LocateRetailPrice(TfrmCache& cache, const QString& orgID, const QString& styleID,
                                             Timestamp now = Timestamp::Now());

/// What entering a style writes into a sale line by default.
struct DefaultPrice {
    /// The price as "%14.2f" gives it, trimmed: "199.90".
    QString unitPrice;
    /// None leaves the line's discount as it was, such as the customer's; a list without a discount gives none.
    std::optional<QString> discount;
};

/// The default price of a style typed into a sale line by a user of the organisation: the applying price list's
/// wholesale price and discount, or else the style's own wholesale price. None when the configuration's
/// `defaultPrice` is off, the style is not cached, or neither a list nor the style has a price: the line's cells
/// then keep their text.
std::optional<DefaultPrice> DefaultSalePrice(TfrmCache& cache, const QString& styleID, const QString& orgID,
                                             bool defaultPrice, Timestamp now = Timestamp::Now());

/// The default price of a style typed into a purchase or stock line: the cached style's own `purchasePrice` as
/// "%14.2f" gives it, trimmed; no price list is asked. None when the style is not cached or has no purchase price.
std::optional<QString> DefaultPurchasePrice(TfrmCache& cache, const QString& styleID);

} // namespace pellora
