/*
 * Builds the SQL text of the derived tables that the distribution reports select from. Each
 * function picks a list of columns, written over the header "h" and the line "d", and hands it
 * with the header's bill type to LineSource. No status is passed, so LineSource's default applies
 * and the tables hold audited bills only.
 */
#include "server/reports/distribution_lines.h"

#include "platform/error.h"

namespace pellora::server::reports {
namespace {

/// What the reports call a bill of each header.
QString TypeOf(const QString& header)
{
    if (header == u"TdsComplement")
        return QStringLiteral("要货申请单");
    if (header == u"TdsRejects")
        return QStringLiteral("退货申请单");
    if (header == u"TdsDistribution")
        return QStringLiteral("配送计划单");
    if (header == u"TdsDelivery")
        return QStringLiteral("配送发货单");
    if (header == u"TdsRejectDelivery")
        return QStringLiteral("退货发货单");
    // Raised while the SQL is being built, before a query can run. The five headers above pass
    // whichever function asks, so the caller must choose one whose tables have that function's
    // columns.
    throw Error("表 " + header + " 不是配送单据");
}

} // namespace

QString RequestLines(const QString& header)
{
    static const std::vector<SourceColumn> columns{
        {"orgIDapplying", "h.orgIDapplying"},
        {"orgIDapplied", "h.orgIDapplied"},
        {"operatorID", "h.operator"},
        {"productID", "d.productID"},
        {"unitID", "d.unitID"},
        {"qtyApplying", "d.qtyApplying"},
        {"amountApplying", "d.amountApplying"},
        {"qtyApproved", "COALESCE(d.qtyApproved, 0)"},
    };
    return LineSource({{.header = header, .billType = TypeOf(header)}}, columns);
}

QString PlanLines()
{
    // COALESCE matters to comparisons: with a NULL qtyDelivered, neither `>= qtyPlanned` nor `<
    // qtyPlanned` would hold, and the line would vanish from both choices of a report. As 0, a
    // line planned at 10 counts as 10 undelivered.
    static const std::vector<SourceColumn> columns{
        {"orgIDout", "h.orgIDout"},
        {"orgIDin", "h.orgIDin"},
        {"datePlanned", "h.datePlanned"},
        {"remark", "h.remark"},
        {"operatorID", "h.operator"},
        {"productID", "d.productID"},
        {"unitID", "d.unitID"},
        {"qtyPlanned", "d.qtyPlanned"},
        {"amountPlanned", "d.amountPlanned"},
        {"qtyDelivered", "COALESCE(d.qtyDelivered, 0)"},
    };
    return LineSource({{.header = "TdsDistribution", .billType = TypeOf("TdsDistribution")}}, columns);
}

QString DeliveryLines(const QString& header)
{
    // A return delivery names the warehouse the goods leave "warehouseIDout"; a distribution delivery names it after
    // the organisation that delivers, and alone gives the days the goods are expected on the road.
    const bool isReturn = header == u"TdsRejectDelivery";
    // Not static, unlike the lists above: two expressions depend on `header`, and a static list
    // would keep those of the first call for every later one.
    const std::vector<SourceColumn> columns{
        {"orgIDout", "h.orgIDdelivered"},
        {"orgIDin", "h.orgIDreceived"},
        {"warehouseIDout", isReturn ? "h.warehouseIDout" : "h.warehouseIDdelivered"},
        {"underwayDays", isReturn ? "0" : "COALESCE(h.underwayDays, 0)"},
        {"operatorID", "h.operator"},
        {"productID", "d.productID"},
        {"unitID", "d.unitID"},
        {"qtyDelivered", "d.qtyDelivered"},
        {"amountDelivered", "d.amountDelivered"},
        {"qtyReceived", "COALESCE(d.qtyReceived, 0)"},
    };
    return LineSource({{.header = header, .billType = TypeOf(header)}}, columns);
}

} // namespace pellora::server::reports
