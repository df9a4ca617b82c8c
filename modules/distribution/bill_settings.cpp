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
/// and group of each product: the lines that the next stage has taken in full are not offered. Each line gives its
/// key and number, the `links` to the bill it came from, the product and unit, the remainder of `quantity` less
/// `taken`, what is taken, the price, the `amount`, and the `trailing` fields.
QString OpenLines(const QString& key, const QStringList& links, const QString& quantity, const QString& taken,
                  const QString& amount, const QStringList& trailing)
{
    QStringList fields{key, "itemNo"};
    fields << links << "productID"
           << "unitID";
    QStringList columns;
    for (const QString& field : fields)
        columns << "A." + field;
    columns << QString("(A.%1-A.%2) as %1").arg(quantity, taken) << "A." + taken << "A.unitPrice"
            << "A." + amount;
    for (const QString& field : trailing)
        columns << "A." + field;
    return "Select B.styleID,B.colorID,B.sizeID,C.groupID," + columns.join(',') +
           "   From %TableName% A, TbsProducts B, TbsStyles C Where A.productID=B.productID And B.styleID=C.styleID "
           "And A.%FieldName%=%FieldValue% And A." +
           quantity + "-A." + taken + " > 0";
}

const QString kRequestLines =
    OpenLines("complementID", {}, "qtyApplying", "qtyApproved", "amountApplying", {"remarkApplying"});
const QString kApprovalLines = OpenLines("complementReplyID", {"complementID", "complementNo", "complementItemNo"},
                                         "qtyApproved", "qtyPlanned", "amountApproved", {"remarkReplied"});
const QString kPlanLines = OpenLines("distributionID", {}, "qtyPlanned", "qtyDelivered", "amountPlanned",
                                     {"complementReplyID", "complementReplyItemNo", "complementReplyNo", "remark"});
const QString kDeliveryLines = OpenLines("deliveryID", {}, "qtyDelivered", "qtyReceived", "amountDelivered",
                                         {"distributionID", "distrItemNo", "distributionNo", "remark"});
const QString kReturnRequestLines =
    OpenLines("rejectID", {}, "qtyApplying", "qtyApproved", "amountApplying", {"remarkApplying"});
const QString kReturnApprovalLines = OpenLines("rejectReplyID", {"rejectID", "rejectItemNo", "rejectNo"}, "qtyApproved",
                                               "qtyDelivered", "amountApproved", {"remarkApproved"});
const QString kReturnDeliveryLines =
    OpenLines("rejectDeliveryID", {"rejectReplyID", "rejectReplyItemNo", "rejectReplyNo"}, "qtyDelivered",
              "qtyReceived", "amountDelivered", {"remarkDelivered"});

/// The field lists of a pick: the source's quantity into this bill's, then the style, unit, quantity and price, and
/// the picked bill's key and number.
QString SourceFields(const QString& quantity)
{
    return quantity + ",styleID,unitID," + quantity + ",unitPrice";
}

QString DestFields(const QString& quantity, const QString& key, const QString& number)
{
    return quantity + ",styleID,unitID," + quantity + ",unitPrice," + key + "," + number;
}

} // namespace

const std::vector<DistributionBillSpec>& DistributionBills()
{
    static const std::vector<DistributionBillSpec> bills = {
        {.className = "TfrmTdsComplement",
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
         .carriedField = "qtyApproved",
         .remarkField = "remarkApplying"},
        {.className = "TfrmTdsComplementReply",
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
         .sourceKeyField = "complementID",
         .sourceNumberField = "complementNo",
         .carriedField = "qtyPlanned",
         .remarkField = "remarkReplied",
         .pickCaption = "选择要货单(&S)",
         .selectBillClassName = "TfrmTdsComplement",
         .masterCommand = "select * from TdsComplement where orgIDapplied=%orgIDapplied% and status in ('C','R')",
         .detailCommand = kRequestLines,
         .sourceFieldList = SourceFields("qtyApplying"),
         .destFieldList = DestFields("qtyApproved", "complementID", "complementNo"),
         .requiredForPick = {{"orgIDapplying", "请先选择申请机构"}}},
        {.className = "TfrmTdsDistribution",
         .tableName = "TdsDistribution",
         .detailTableName = "TdsDistributionDetails",
         .keyField = "distributionID",
         .codeField = "distributionNo",
         .dateField = "datePlanning",
         .billCode = "DP",
         .qtyField = "qtyPlanned",
         .orgField = "orgIDout",
         .header = {Superior("orgIDout"), Subordinate("orgIDin"), DateEdit("datePlanned", "Date", FieldMark::Required),
                    Text("remark")},
         .list = {{"orgIDout", 120}, {"orgIDin", 120}, {"datePlanned", 120}, {"remark", 120}},
         .amountField = "amountPlanned",
         .sourceKeyField = "complementReplyID",
         .sourceNumberField = "complementReplyNo",
         .carriedField = "qtyDelivered",
         .remarkField = "remark",
         .pickCaption = "选择要货审批单(&S)",
         .selectBillClassName = "TfrmTdsComplementReply",
         .masterCommand = "select * from TdsComplementReply where orgIDapplied=%orgIDout% and "
                          "orgIDapplying=%orgIDin% and status in ('C','R')",
         .detailCommand = kApprovalLines,
         .sourceFieldList = SourceFields("qtyApproved"),
         .destFieldList = DestFields("qtyPlanned", "complementReplyID", "complementReplyNo"),
         .requiredForPick = {{"orgIDout", "请先选择出货机构"}, {"orgIDin", "请先选择入货机构"}}},
        {.className = "TfrmTdsDelivery",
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
         .sourceKeyField = "distributionID",
         .sourceNumberField = "distributionNo",
         .carriedField = "qtyReceived",
         .remarkField = "remark",
         .pickCaption = "选择配送计划单(&S)",
         .selectBillClassName = "TfrmTdsDistribution",
         .masterCommand = "select * from TdsDistribution where orgIDout=%orgIDdelivered% and "
                          "orgIDin=%orgIDreceived% and status in ('C','R')",
         .detailCommand = kPlanLines,
         .sourceFieldList = SourceFields("qtyPlanned"),
         .destFieldList = DestFields("qtyDelivered", "distributionID", "distributionNo"),
         .requiredForPick = {{"orgIDdelivered", "请先选择发货机构"}, {"orgIDreceived", "请先选择收货机构"}},
         .related = true,
         .warehouses = {{"warehouseIDreceived", "orgIDreceived", "请选择收货机构"},
                        {"warehouseIDdelivered", "orgIDdelivered", {}}}},
        {.className = "TfrmTdsReceival",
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
         .sourceKeyField = "deliveryID",
         .sourceNumberField = "deliveryNo",
         .remarkField = "remark",
         .pickCaption = "选择配送发货单(&S)",
         .selectBillClassName = "TfrmTdsDelivery",
         .masterCommand = "select * from TdsDelivery where orgIDreceived=%orgIDin% and "
                          "orgIDdelivered=%orgIDdelivered% and status in ('C','R')",
         .detailCommand = kDeliveryLines,
         .sourceFieldList = SourceFields("qtyDelivered"),
         .destFieldList = DestFields("qtyReceived", "deliveryID", "deliveryNo"),
         .requiredForPick = {{"orgIDin", "请先选择入货机构"}, {"orgIDdelivered", "请先选择发货机构"}},
         .related = true,
         .warehouses = {{"warehouseIDdelivered", "orgIDdelivered", "请选择发货机构"},
                        {"warehouseIDin", "orgIDin", {}}}},
        {.className = "TfrmTdsRejects",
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
         .carriedField = "qtyApproved",
         .remarkField = "remarkApplying"},
        {.className = "TfrmTdsRejectReply",
         .tableName = "TdsRejectReply",
         .detailTableName = "TdsRejectReplyDetails",
         .keyField = "rejectReplyID",
         .codeField = "rejectReplyNo",
         .dateField = "dateReplied",
         .billCode = "DB",
         .qtyField = "qtyApproved",
         .orgField = "orgIDapplied",
         .header = {Own("orgIDapplied"), Subordinate("orgIDapplying"), Text("remarkReplied")},
         // A return approval starts as the organisation's own return, until the user chooses whose it approves.
         .userOrganisationFields = {"orgIDapplying"},
         .list = {{"orgIDapplying", 120}, {"remarkReplied", 120}},
         .amountField = "amountApproved",
         .sourceKeyField = "rejectID",
         .sourceNumberField = "rejectNo",
         .carriedField = "qtyDelivered",
         .remarkField = "remarkApproved",
         .pickCaption = "选择配送退货单(&S)",
         .selectBillClassName = "TfrmTdsRejects",
         .masterCommand = "select * from TdsRejects where orgIDapplied=%orgIDapplied% and "
                          "orgIDapplying=%orgIDapplying% and status in ('C','R')",
         .detailCommand = kReturnRequestLines,
         .sourceFieldList = SourceFields("qtyApplying"),
         .destFieldList = DestFields("qtyApproved", "rejectID", "rejectNo"),
         .requiredForPick = {{"orgIDapplying", "请先选择申请货机构"}},
         .related = true},
        {.className = "TfrmTdsRejectDelivery",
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
         .list =
             {{"orgIDreceived", 120}, {"warehouseIDout", 120}, {"warehouseIDreceived", 120}, {"remarkDelivered", 120}},
         .amountField = "amountDelivered",
         .sourceKeyField = "rejectReplyID",
         .sourceNumberField = "rejectReplyNo",
         .carriedField = "qtyReceived",
         .remarkField = "remarkDelivered",
         .pickCaption = "选择退货审批单(&S)",
         .selectBillClassName = "TfrmTdsRejectReply",
         .masterCommand = "select * from TdsRejectReply where orgIDapplied=%orgIDreceived% and "
                          "orgIDapplying=%orgIDdelivered% and status in ('C','R')",
         .detailCommand = kReturnApprovalLines,
         .sourceFieldList = SourceFields("qtyApproved"),
         .destFieldList = DestFields("qtyDelivered", "rejectReplyID", "rejectReplyNo"),
         .requiredForPick = {{"orgIDdelivered", "请先选择发货机构"}, {"orgIDreceived", "请先选择收货机构"}},
         .related = true,
         .warehouses = {{"warehouseIDreceived", "orgIDreceived", "请选择退货收货机构"},
                        {"warehouseIDout", "orgIDdelivered", {}}}},
        {.className = "TfrmTdsRejectReceival",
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
         .list =
             {{"warehouseIDin", 120}, {"orgIDdelivered", 120}, {"warehouseIDdelivered", 120}, {"remarkReceived", 120}},
         .amountField = "amountReceived",
         .sourceKeyField = "rejectDeliveryID",
         .sourceNumberField = "rejectDeliveryNo",
         .remarkField = "remarkReceived",
         .pickCaption = "选择退货发货单(&S)",
         .selectBillClassName = "TfrmTdsRejectDelivery",
         .masterCommand = "select * from TdsRejectDelivery where orgIDreceived=%orgIDreceived% and "
                          "orgIDdelivered=%orgIDdelivered% and status in ('C','R')",
         .detailCommand = kReturnDeliveryLines,
         .sourceFieldList = SourceFields("qtyDelivered"),
         .destFieldList = DestFields("qtyReceived", "rejectDeliveryID", "rejectDeliveryNo"),
         .requiredForPick = {{"orgIDreceived", "请先选择收货机构"}, {"orgIDdelivered", "请先选择发货机构"}},
         .related = true,
         .warehouses = {{"warehouseIDdelivered", "orgIDdelivered", "请选择退货发货机构"},
                        {"warehouseIDin", "orgIDreceived", {}}}},
    };
    return bills;
}

} // namespace pellora::distribution
