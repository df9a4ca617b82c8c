#include "shell/bill/sale_price.h"

#include "platform/data/data_set.h"
#include "runtime/cache/cache.h"

#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace pellora {
namespace {

/// A shared cached table as its rows are stored, whatever filter a window has put on it: a price must not depend on
/// what another window happens to be looking at.
class AllRows {
public:
    explicit AllRows(const DataSet& shared)
    {
        if (shared.FilterText().isEmpty())
            m_rows = &shared;
        else
            m_rows = &m_copy.emplace(shared.Unfiltered());
    }
    Q_DISABLE_COPY_MOVE(AllRows)

    const DataSet& operator*() const { return *m_rows; }
    const DataSet* operator->() const { return m_rows; }

private:
    std::optional<DataSet> m_copy;
    const DataSet* m_rows = nullptr;
};

/// A discount of a price row: none written, or written as 0, is no discount.
Money Discount(const Row& row, const char* field)
{
    const Money discount = row.Amount(field);
    return discount.IsZero() ? Money(100) : discount;
}

SalePrice ReadPrice(const Row& row)
{
    return {
        .priceID = row.Text("priceID"),
        .orgID = row.Text("orgID"),
        .dateBegin = row.Date("dateBegin"),
        .dateEnd = row.Date("dateEnd"),
        .brandPrice = row.Amount("brandPrice"),
        .wholesalePrice = row.Amount("wholesalePrice"),
        .retailPrice = row.Amount("retailPrice"),
        .vipPrice = row.Amount("vipPrice"),
        .wholesaleDiscount = Discount(row, "wholesaleDiscount"),
        .retailDiscount = Discount(row, "retailDiscount"),
        .vipDiscount = Discount(row, "vipDiscount"),
    };
}

/// A missing bound reads as the earliest moment, so a row without a last day never applies.
bool Applies(const Row& row, Timestamp now)
{
    return row.Get("dateBegin").Moment() <= now && now <= row.Get("dateEnd").Moment();
}

/// The climb of LocateSalePrice(), which hands the applying row to `read` while the row is there to be read and
/// returns what `read` made of it. Each column of a row in a large price list is a trip to memory: `read` takes only
/// what its caller needs.
template <typename Read>
auto ApplyingPrice(TfrmCache& cache, const QString& orgID, const QString& styleID, Timestamp now, Read read)
    -> std::optional<decltype(read(std::declval<const Row&>()))>
{
    DataSet* sharedPrices = cache.DataSets("TslSalePrice");
    DataSet* sharedOrganisations = cache.DataSets("TbsOrganizations");
    if (!sharedPrices || !sharedPrices->IsOpen() || styleID.isEmpty())
        return std::nullopt;
    const AllRows prices(*sharedPrices);
    std::optional<AllRows> organisations;
    if (sharedOrganisations && sharedOrganisations->IsOpen())
        organisations.emplace(*sharedOrganisations);

    // The style's rows are read once, in the cached order, with their organisations: the climb then asks no more of
    // the price list, whose rows of a large range lie far apart in memory.
    std::vector<std::pair<QString, Row>> ofStyle;
    for (const Row& row : prices->FindAll({{"styleID", styleID}}))
        ofStyle.emplace_back(row.Text("orgID"), row);
    QSet<QString> passed;
    for (QString org = orgID; !org.isEmpty() && !passed.contains(org);) {
        passed.insert(org);
        const auto first = std::ranges::find(ofStyle, org, &std::pair<QString, Row>::first);
        if (first != ofStyle.end() && Applies(first->second, now))
            return read(first->second);
        if (!organisations)
            break;
        const std::optional<Row> node = (*organisations)->Find("orgID", org);
        if (!node)
            break;
        org = node->Text("parentOrgID");
    }
    return std::nullopt;
}

} // namespace

std::optional<SalePrice> LocateSalePrice(TfrmCache& cache, const QString& orgID, const QString& styleID, Timestamp now)
{
    return ApplyingPrice(cache, orgID, styleID, now, ReadPrice);
}

std::optional<RetailPrice> LocateRetailPrice(TfrmCache& cache, const QString& orgID, const QString& styleID,
                                             Timestamp now)
{
    return ApplyingPrice(cache, orgID, styleID, now, [](const Row& row) {
        return RetailPrice{.brandPrice = row.Amount("brandPrice"),
                           .retailPrice = row.Amount("retailPrice"),
                           .retailDiscount = Discount(row, "retailDiscount")};
    });
}

std::optional<DefaultPrice> DefaultSalePrice(TfrmCache& cache, const QString& styleID, const QString& orgID,
                                             bool defaultPrice, Timestamp now)
{
    if (!defaultPrice || styleID.isEmpty())
        return std::nullopt;
    DataSet* sharedStyles = cache.DataSets("TbsStyles");
    if (!sharedStyles || !sharedStyles->IsOpen())
        return std::nullopt;
    const AllRows styles(*sharedStyles);
    const std::optional<Row> style = styles->Find("styleID", styleID);
    if (!style)
        return std::nullopt;
    if (const std::optional<SalePrice> price = LocateSalePrice(cache, orgID, styleID, now)) {
        DefaultPrice written{.unitPrice = price->wholesalePrice.Fixed(2)};
        if (price->wholesaleDiscount != Money(100))
            written.discount = price->wholesaleDiscount.Text();
        return written;
    }
    if (style->IsNull("wholesalePrice"))
        return std::nullopt;
    return DefaultPrice{.unitPrice = style->Amount("wholesalePrice").Fixed(2)};
}

std::optional<QString> DefaultPurchasePrice(TfrmCache& cache, const QString& styleID)
{
    // A line without a price is typed on: a missing table tells nobody.
    DataSet* sharedStyles = !styleID.isEmpty() && cache.IsCache("TbsStyles") ? cache.DataSets("TbsStyles") : nullptr;
    if (!sharedStyles || !sharedStyles->IsOpen())
        return std::nullopt;
    const AllRows styles(*sharedStyles);
    const std::optional<Row> style = styles->Find("styleID", styleID);
    if (!style || style->IsNull("purchasePrice") || style->Text("purchasePrice").trimmed().isEmpty())
        return std::nullopt;
    return style->Amount("purchasePrice").Fixed(2);
}

} // namespace pellora
