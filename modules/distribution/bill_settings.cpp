// The nine distribution bills as data: their tables and fields, their lists and lines, and the source bills they pick
// from. Adding a stage to a chain is one entry here.
#include "modules/distribution/distribution_bills.h"

namespace pellora::distribution {
namespace {

const QString kOrganisation = QStringLiteral("TbsOrganizations:orgID:orgNo:orgName");
/// The user's organisation and its superiors: where goods are asked for, and where they go back to.
const QString kSuperiors = kOrganisation + ":2";
/// The user's organisation and the organisations below it: where goods go, and where they come back from.
const QString kSubtree = kOrganisation + ":4";
const QString kWarehouse = QStringLiteral("TstWarehouses:warehouseID:warehouseNo:warehouseName");

FieldSpec Own(const QString& field)
{
    return Lookup(field, kOrganisation, FieldMark::ReadOnly);
}

FieldSpec Superior(const QString& field)
{
    return Lookup(field, kSuperiors, FieldMark::Required);
}

FieldSpec Subordinate(const QString& field)
{
    return Lookup(field, kSubtree, FieldMark::Required);
}

FieldSpec Warehouse(const QString& field)
{
    return Lookup(field, kWarehouse, FieldMark::Required);
}

/// The open remainder of a source bill's lines, returned under the name of the quantity, with the style, colour, size
/// and group of each product: the lines that the next stage has taken in full are not offered. Each line gives the
/// source's key and number, the `links` to the bill it came from, the product and unit, the remainder of the source's
/// quantity less what is carried on, what is carried on, the price, the source's amount, and the `trailing` fields.
QString OpenLines(const DistributionBillSpec& source, const QStringList& links, const QStringList& trailing)
{
    const QString& quantity = source.qtyField;
    const QString& taken = source.carriedField;
    QStringList fields{source.keyField, "itemNo"};
    fields << links << "productID"
           << "unitID";
    QStringList columns;
    for (const QString& field : fields)
        columns << "A." + field;
    columns << QString("(A.%1-A.%2) as %1").arg(quantity, taken) << "A." + taken << "A.unitPrice"
            << "A." + source.amountField;
    for (const QString& field : trailing)
        columns << "A." + field;
    return "Select B.styleID,B.colorID,B.sizeID,C.groupID," + columns.join(',') +
           "   From %TableName% A, TbsProducts B, TbsStyles C Where A.productID=B.productID And B.styleID=C.styleID "
           "And A.%FieldName%=%FieldValue% And A." +
           quantity + "-A." + taken + " > 0";
}

/// How a stage picks the lines of the stage before it: which of the source's audited bills it offers, the fields of
/// the source's lines that go with each line, and the organisations to choose first.
struct Pick {
    QString caption;
    /// The condition on the source's header, with the fields of this bill's header as parameters.
    QString where;
    /// The source line's own links, after its number.
    QStringList links;
    /// After the amount.
    QStringList trailing;
    std::vector<RequiredOrganisation> required;
};

/// A chain of stages, each but the first picking from the one before: the source keeps what the next stage has
/// taken under that stage's quantity, and the pick reads the source's key, number, quantity and amount. The field
/// lists take the source's quantity into this bill's, then the style, unit, quantity and price, and the picked bill's
/// key and number.
class Chain {
public:
    explicit Chain(std::vector<DistributionBillSpec>& bills) : m_bills(bills) {}

    Chain& Start(DistributionBillSpec bill)
    {
        m_bills.push_back(std::move(bill));
        return *this;
    }

    Chain& Then(DistributionBillSpec bill, const Pick& pick)
    {
        DistributionBillSpec& source = m_bills.back();
        source.carriedField = bill.qtyField;
        bill.sourceKeyField = source.keyField;
        bill.sourceNumberField = source.codeField;
        bill.pickCaption = pick.caption;
        bill.selectBillClassName = source.className;
        bill.masterCommand = "select * from " + source.tableName + " where " + pick.where + " and status in ('C','R')";
        bill.detailCommand = OpenLines(source, pick.links, pick.trailing);
        bill.sourceFieldList = source.qtyField + ",styleID,unitID," + source.qtyField + ",unitPrice";
        bill.destFieldList = bill.qtyField + ",styleID,unitID," + bill.qtyField + ",unitPrice," + source.keyField +
                             "," + source.codeField;
        bill.requiredForPick = pick.required;
        m_bills.push_back(std::move(bill));
        return *this;
    }

private:
    std::vector<DistributionBillSpec>& m_bills;
};

} // namespace

const std::vector<DistributionBillSpec>& DistributionBills()
{
    static const std::vector<DistributionBillSpec> bills = [] {
        std::vector<DistributionBillSpec> all;
        Chain(all)
            .Start({.className = "TfrmTdsComplement",
                    .tableName = "TdsComplement",
                    .detailTableName = "TdsComplementDetails",
                    .keyField = "complementID",
                    .codeField = "complementNo",
                    .dateField = "dateApplying",
                    .billCode = "DC",
                    .qtyField = "qtyApplying",
                    .orgField = "orgIDapplying",
                    .header = {Superior("orgIDapplied"), Own("orgIDapplying"), Text("remarkApplying")},
                    .userOrganisationFields = {"orgIDapplying"},
                    .list = {{"orgIDapplied", 120}, {"remarkApplying", 120}},
                    .amountField = "amountApplying",
                    .remarkField = "remarkApplying"})
            .Then({.className = "TfrmTdsComplementReply",
                   .tableName = "TdsComplementReply",
                   .detailTableName = "TdsComplementReplyDetails",
                   .keyField = "complementReplyID",
                   .codeField = "complementReplyNo",
                   .dateField = "dateReplied",
                   .billCode = "DA",
                   .qtyField = "qtyApproved",
                   .orgField = "orgIDapplied",
                   .header = {Own("orgIDapplied"), Subordinate("orgIDapplying"), Text("remarkReplied")},
                   .list = {{"orgIDapplying", 120}, {"remarkReplied", 120}},
                   .amountField = "amountApproved",
                   .unitIsKey = true,
                   .remarkField = "remarkReplied"},
                  {.caption = "选择要货单(&S)",
                   .where = "orgIDapplied=%orgIDapplied%",
                   .trailing = {"remarkApplying"},
                   .required = {{"orgIDapplying", "请先选择申请机构"}}})
            .Then({.className = "TfrmTdsDistribution",
                   .tableName = "TdsDistribution",
                   .detailTableName = "TdsDistributionDetails",
                   .keyField = "distributionID",
                   .codeField = "distributionNo",
                   .dateField = "datePlanning",
                   .billCode = "DP",
                   .qtyField = "qtyPlanned",
                   .orgField = "orgIDout",
                   .header = {Superior("orgIDout"), Subordinate("orgIDin"),
                              DateEdit("datePlanned", "Date", FieldMark::Required), Text("remark")},
                   .list = {{"orgIDout", 120}, {"orgIDin", 120}, {"datePlanned", 120}, {"remark", 120}},
                   .amountField = "amountPlanned",
                   .remarkField = "remark"},
                  {.caption = "选择要货审批单(&S)",
                   .where = "orgIDapplied=%orgIDout% and orgIDapplying=%orgIDin%",
                   .links = {"complementID", "complementNo", "complementItemNo"},
                   .trailing = {"remarkReplied"},
                   .required = {{"orgIDout", "请先选择出货机构"}, {"orgIDin", "请先选择入货机构"}}})
            .Then({.className = "TfrmTdsDelivery",
                   .tableName = "TdsDelivery",
                   .detailTableName = "TdsDeliveryDetails",
                   .keyField = "deliveryID",
                   .codeField = "deliveryNo",
                   .dateField = "dateDelivered",
                   .billCode = "DD",
                   .qtyField = "qtyDelivered",
                   .orgField = "orgIDdelivered",
                   .wareHouseField = "warehouseIDdelivered",
                   .direction = boOut,
                   .header = {Subordinate("orgIDreceived"), Warehouse("warehouseIDreceived"), Whole("underwayDays"),
                              Own("orgIDdelivered"), Warehouse("warehouseIDdelivered"), Text("remarkOut")},
                   .userOrganisationFields = {"orgIDdelivered"},
                   .list = {{"warehouseIDreceived", 120},
                            {"orgIDreceived", 120},
                            {"warehouseIDdelivered", 120},
                            {"underwayDays", 80},
                            {"remarkOut", 120}},
                   .amountField = "amountDelivered",
                   .remarkField = "remark",
                   .related = true,
                   .warehouses = {{"warehouseIDreceived", "orgIDreceived", "请选择收货机构"},
                                  {"warehouseIDdelivered", "orgIDdelivered", {}}}},
                  {.caption = "选择配送计划单(&S)",
                   .where = "orgIDout=%orgIDdelivered% and orgIDin=%orgIDreceived%",
                   .trailing = {"complementReplyID", "complementReplyItemNo", "complementReplyNo", "remark"},
                   .required = {{"orgIDdelivered", "请先选择发货机构"}, {"orgIDreceived", "请先选择收货机构"}}})
            .Then({.className = "TfrmTdsReceival",
                   .tableName = "TdsReceival",
                   .detailTableName = "TdsReceivalDetails",
                   .keyField = "receivalID",
                   .codeField = "receivalNo",
                   .dateField = "dateReceived",
                   .billCode = "DI",
                   .qtyField = "qtyReceived",
                   .orgField = "orgIDin",
                   .wareHouseField = "warehouseIDin",
                   .direction = boIn,
                   .header = {Own("orgIDin"), Warehouse("warehouseIDin"), Warehouse("warehouseIDdelivered"),
                              Superior("orgIDdelivered"), Text("remarkIn")},
                   .list = {{"warehouseIDin", 120}, {"remarkIn", 120}},
                   .amountField = "amountReceived",
                   .remarkField = "remark",
                   .related = true,
                   .warehouses = {{"warehouseIDdelivered", "orgIDdelivered", "请选择发货机构"},
                                  {"warehouseIDin", "orgIDin", {}}}},
                  {.caption = "选择配送发货单(&S)",
                   .where = "orgIDreceived=%orgIDin% and orgIDdelivered=%orgIDdelivered%",
                   .trailing = {"distributionID", "distrItemNo", "distributionNo", "remark"},
                   .required = {{"orgIDin", "请先选择入货机构"}, {"orgIDdelivered", "请先选择发货机构"}}});
        Chain(all)
            .Start({.className = "TfrmTdsRejects",
                    .tableName = "TdsRejects",
                    .detailTableName = "TdsRejectDetails",
                    .keyField = "rejectID",
                    .codeField = "rejectNo",
                    .dateField = "dateApplying",
                    .billCode = "DR",
                    .qtyField = "qtyApplying",
                    .orgField = "orgIDapplying",
                    .header = {Own("orgIDapplying"), Superior("orgIDapplied"), Text("remarkApplying")},
                    .userOrganisationFields = {"orgIDapplying"},
                    .list = {{"orgIDapplied", 120}, {"remarkApplying", 120}},
                    .amountField = "amountApplying",
                    .remarkField = "remarkApplying"})
            .Then({.className = "TfrmTdsRejectReply",
                   .tableName = "TdsRejectReply",
                   .detailTableName = "TdsRejectReplyDetails",
                   .keyField = "rejectReplyID",
                   .codeField = "rejectReplyNo",
                   .dateField = "dateReplied",
                   .billCode = "DB",
                   .qtyField = "qtyApproved",
                   .orgField = "orgIDapplied",
                   .header = {Own("orgIDapplied"), Subordinate("orgIDapplying"), Text("remarkReplied")},
                   // A return approval starts as the organisation's own return, until the user chooses whose it
                   // approves.
                   .userOrganisationFields = {"orgIDapplying"},
                   .list = {{"orgIDapplying", 120}, {"remarkReplied", 120}},
                   .amountField = "amountApproved",
                   .remarkField = "remarkApproved",
                   .related = true},
                  {.caption = "选择配送退货单(&S)",
                   .where = "orgIDapplied=%orgIDapplied% and orgIDapplying=%orgIDapplying%",
                   .trailing = {"remarkApplying"},
                   .required = {{"orgIDapplying", "请先选择申请货机构"}}})
            .Then({.className = "TfrmTdsRejectDelivery",
                   .tableName = "TdsRejectDelivery",
                   .detailTableName = "TdsRejectDeliveryDetails",
                   .keyField = "rejectDeliveryID",
                   .codeField = "rejectDeliveryNo",
                   .dateField = "dateDelivered",
                   .billCode = "DY",
                   .qtyField = "qtyDelivered",
                   .orgField = "orgIDdelivered",
                   .wareHouseField = "warehouseIDout",
                   .direction = boOut,
                   .header = {Superior("orgIDreceived"), Warehouse("warehouseIDreceived"), Warehouse("warehouseIDout"),
                              Own("orgIDdelivered"), Text("remarkDelivered")},
                   .userOrganisationFields = {"orgIDdelivered"},
                   .list = {{"orgIDreceived", 120},
                            {"warehouseIDout", 120},
                            {"warehouseIDreceived", 120},
                            {"remarkDelivered", 120}},
                   .amountField = "amountDelivered",
                   .remarkField = "remarkDelivered",
                   .related = true,
                   .warehouses = {{"warehouseIDreceived", "orgIDreceived", "请选择退货收货机构"},
                                  {"warehouseIDout", "orgIDdelivered", {}}}},
                  {.caption = "选择退货审批单(&S)",
                   .where = "orgIDapplied=%orgIDreceived% and orgIDapplying=%orgIDdelivered%",
                   .links = {"rejectID", "rejectItemNo", "rejectNo"},
                   .trailing = {"remarkApproved"},
                   .required = {{"orgIDdelivered", "请先选择发货机构"}, {"orgIDreceived", "请先选择收货机构"}}})
            .Then({.className = "TfrmTdsRejectReceival",
                   .tableName = "TdsRejectReceival",
                   .detailTableName = "TdsRejectReceivalDetails",
                   .keyField = "rejectReceivalID",
                   .codeField = "rejectReceivalNo",
                   .dateField = "dateReceived",
                   .billCode = "DL",
                   .qtyField = "qtyReceived",
                   .orgField = "orgIDreceived",
                   .wareHouseField = "warehouseIDin",
                   .direction = boIn,
                   .header = {Own("orgIDreceived"), Warehouse("warehouseIDin"), Warehouse("warehouseIDdelivered"),
                              Subordinate("orgIDdelivered"), Text("remarkReceived")},
                   .userOrganisationFields = {"orgIDreceived"},
                   .list = {{"warehouseIDin", 120},
                            {"orgIDdelivered", 120},
                            {"warehouseIDdelivered", 120},
                            {"remarkReceived", 120}},
                   .amountField = "amountReceived",
                   .remarkField = "remarkReceived",
                   .related = true,
                   .warehouses = {{"warehouseIDdelivered", "orgIDdelivered", "请选择退货发货机构"},
                                  {"warehouseIDin", "orgIDreceived", {}}}},
                  {.caption = "选择退货发货单(&S)",
                   .where = "orgIDreceived=%orgIDreceived% and orgIDdelivered=%orgIDdelivered%",
                   .links = {"rejectReplyID", "rejectReplyItemNo", "rejectReplyNo"},
                   .trailing = {"remarkDelivered"},
                   .required = {{"orgIDreceived", "请先选择收货机构"}, {"orgIDdelivered", "请先选择发货机构"}}});
        return all;
    }();
    return bills;
}

} // namespace pellora::distribution
