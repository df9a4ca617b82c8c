// The distribution reports as data: one row per bill (or per plan line), each leading to its bill. The table is built
// when the package registers it, before other files' objects are made: it uses no object of its own file's scope.

#include "modules/distribution/reports/distribution_reports.h"

#include "shell/document/document.h"

namespace pellora::distribution {
namespace {

using enum ReportColumnFlag;

// A lookup is one text with its parts set off by colons: the table, its key field, its code field
// and its name field. These are constexpr arrays and not QString objects because Reports() runs
// while another file's static objects are being built. An array is in place from compile time,
// whereas a QString at this scope might not be constructed yet.
constexpr char kOrganizationTypes[] = "TbsOrganizationTypes:orgTypeID:orgTypeNo:orgTypeName";
// The organisations carry a fifth part that the other lookups here lack. It reaches the conditions
// only through Organisation(), so a new organisation condition made there gets the same list as
// the rest.
constexpr char kOrganizations[] = "TbsOrganizations:orgID:orgNo:orgName:4";
constexpr char kProducts[] = "TbsProducts:productID:productNo:productName";
// Used by the delivery details alone, for their warehouseIDout condition.
constexpr char kWarehouses[] = "TstWarehouses:warehouseID:warehouseNo:warehouseName";
/// Every radio group of these reports: all rows, those that are so, those that are not.
constexpr char kYesNo[] = "全显,是,否";

// Serves orgID, orgIDout and orgIDin alike. Only the field's name differs, so both sides of a
// movement are chosen from the same list.
FieldSpec Organisation(const QString& field)
{
    return Lookup(field, kOrganizations);
}

/// The requests' conditions, goods or returns alike.
std::vector<FieldSpec> RequestConditions()
{
    // The goods requests and the return requests share this list because their two calls take the
    // same nine parameters in the same order. A condition added or removed here changes both
    // reports, so both calls have to be changed with it. Each call of this function builds a fresh
    // vector, and the two specs share no state.
    return {Radio("isCheck", kYesNo),
            DateEdit("dateStarted"),
            DateEdit("dateTo"),
            Lookup("productID", kProducts),
            Lookup("orgTypeID", kOrganizationTypes),
            Organisation("orgID"),
            Text("BillNo")};
}

// Each entry pairs a server call with the conditions that feed it and the columns that show its
// rows. Every call starts with @userName and ends with @messageNo, which have no condition of
// their own. A parameter needs an entry in .parameters when its condition bears an unrelated name:
// @isBreakup is fed from isStatus that way, while the return deliveries call theirs @isStatus and
// need none.
std::vector<ReportSpec> Reports()
{
    // The designated initialisers must follow the order in which ReportSpec declares its members,
    // or this does not compile. Every report starts with BillID, marked Key at width -1, which
    // identifies the bill that .drillDown leads to, and then a date column marked Count. The three
    // reports with an orgID condition leave .orgField out and keep the default of ReportSpec. The
    // other four have no such condition and set it: to orgIDout for the goods under way and the
    // return deliveries, to empty for the two plan reports.
    return {
        {
            .className = "TfrmSPdsComplementDetails",
            .call = "SPdsComplementDetails @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@BillNo,"
                    "@isCheck,@messageNo",
            .conditions = RequestConditions(),
            .columns = {{"BillID", -1, Key},
                        {"dateApplying", 80, Count},
                        {"complementNo", 130, {}},
                        {"orgIDapplying", 100, {}},
                        {"operatorApplying", 80, {}},
                        {"operatorReplied", 70, {}},
                        {"qtyApplying", 80, Whole},
                        {"amountApplying", 100, Money},
                        {"qtyApproved", 70, Whole}},
            .drillDown = ReportDrillDown::Program("G01"),
        },
        {
            .className = "TfrmSPdsDeliveryDetails",
            .call = "SPdsDeliveryDetails @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@warehouseIDout,"
                    "@BillNo,@messageNo",
            .conditions = {DateEdit("dateStarted"), DateEdit("dateTo"), Lookup("warehouseIDout", kWarehouses),
                           Lookup("orgTypeID", kOrganizationTypes), Organisation("orgID"), Text("BillNo")},
            .columns = {{"BillID", -1, Key},
                        {"dateDelivered", 80, Count},
                        {"deliveryNo", 140, {}},
                        {"orgIDdelivered", 110, {}},
                        {"warehouseIDdelivered", 110, {}},
                        {"operatorDelivered", 80, {}},
                        {"qtyDelivered", 80, Whole},
                        {"amountDelivered", 100, Money}},
            .drillDown = ReportDrillDown::Program("G04"),
        },
        {
            .className = "TfrmSPdsDistributionDetails",
            .call = "SPdsDistributionDetails @userName,@orgIDout,@orgIDin,@dateBegin,@dateEnd,@datePlanned,@BillNo,"
                    "@messageNo",
            .conditions = {DateEdit("dateStarted"), DateEdit("dateTo"), DateEdit("datePlanned"),
                           Organisation("orgIDout"), Organisation("orgIDin"), Text("BillNo")},
            .columns = {{"BillID", -1, Key},
                        {"datePlanning", 80, Count},
                        {"distributionNo", 130, {}},
                        {"datePlanned", 90, {}},
                        {"orgIDout", 80, {}},
                        {"orgIDin", 80, {}},
                        {"operator", 80, {}},
                        {"totalPlanned", 100, Money},
                        {"remark", 60, {}}},
            .orgField = {},
            .drillDown = ReportDrillDown::Program("G03"),
        },
        {
            .className = "TfrmSPdsDistributionStatus",
            .call = "SPdsDistributionStatus @userName,@dateBegin,@dateEnd,@productID,@BillNo,@isBreakup,@messageNo",
            .conditions = {DateEdit("dateStarted"), DateEdit("dateTo"), Radio("isStatus", kYesNo),
                           Lookup("productID", kProducts), Text("BillNo")},
            // The plan lines' radio group is named after the bills' status, and says whether a line is delivered.
            .parameters = {{"@isBreakup", "isStatus"}},
            .columns = {{"BillID", -1, Key},
                        {"datePlanning", 75, Count},
                        {"distributionNo", 130, {}},
                        {"productName", 120, {}},
                        {"unitName", 40, {}},
                        {"qtyPlanned", 80, Whole},
                        {"amountPlanned", 100, Money},
                        {"qtyDelivered", 80, Whole},
                        {"qtyUnDelivered", 75, Whole}},
            .orgField = {},
            .drillDown = ReportDrillDown::Program("G03"),
        },
        {
            .className = "TfrmSPdsOnTheWays",
            .call = "SPdsOnTheWays @userName,@dateBegin,@dateEnd,@productID,@BillNo,@orgIDout,@orgIDin,@isProlepsis,"
                    "@isqtyWay,@messageNo",
            .conditions = {DateEdit("dateStarted"), DateEdit("dateTo"), Lookup("productID", kProducts),
                           Organisation("orgIDout"), Organisation("orgIDin"), Text("BillNo"),
                           Radio("isProlepsis", kYesNo), Radio("isqtyWay", kYesNo)},
            .columns = {{"BillID", -1, Key},
                        {"dateDelivered", 75, Count},
                        {"BillNo", 130, {}},
                        {"dateProlepsis", 80, {}},
                        {"orgIDout", 110, {}},
                        {"orgIDin", 80, {}},
                        {"qtyDelivered", 80, Whole},
                        {"qtyReceived", 80, Whole},
                        {"qtyWay", 70, Whole}},
            .orgField = QStringLiteral("orgIDout"),
            .drillDown = ReportDrillDown::Program("G04"),
        },
        {
            .className = "TfrmSPdsRejectDetails",
            .call = "SPdsRejectDetails @userName,@orgTypeID,@orgIDselected,@dateBegin,@dateEnd,@productID,@BillNo,"
                    "@isCheck,@messageNo",
            .conditions = RequestConditions(),
            .columns = {{"BillID", -1, Key},
                        {"dateApplying", 80, Count},
                        {"rejectNo", 130, {}},
                        {"orgIDapplying", 120, {}},
                        {"operatorApplying", 120, {}},
                        {"operatorReplied", 75, {}},
                        {"qtyApplying", 75, Whole},
                        {"amountApplying", 100, Money}},
            .drillDown = ReportDrillDown::Program("G06"),
        },
        {
            .className = "TfrmSPdsRejectDeliveryDetails",
            .call = "SPdsRejectDeliveryDetails @userName,@dateBegin,@dateEnd,@productID,@BillNo,@orgIDout,@orgIDin,"
                    "@isStatus,@messageNo",
            .conditions = {DateEdit("dateStarted"), DateEdit("dateTo"), Radio("isStatus", kYesNo),
                           Organisation("orgIDout"), Organisation("orgIDin"), Lookup("productID", kProducts),
                           Text("BillNo")},
            .columns = {{"BillID", -1, Key},
                        {"dateDelivered", 80, Count},
                        {"BillNo", 130, {}},
                        {"orgIDout", 120, {}},
                        {"orgIDin", 120, {}},
                        {"qtyDelivered", 85, Whole},
                        {"qtyReceived", 85, Whole},
                        {"qtyUnReceived", 80, Whole}},
            .orgField = QStringLiteral("orgIDout"),
            .drillDown = ReportDrillDown::Program("G08"),
        },
    };
}

} // namespace

// Callers get a reference to one table that lasts until the program's static objects are
// destroyed, so they may keep pointers into it. Nobody may change it, as every caller sees the
// same specs.
const std::vector<ReportSpec>& DistributionReports()
{
    // Built on the first call and not at load time, so a static object in another file can ask for
    // the table during its own construction. Because the table is complete before such an object
    // is, it is also destroyed after it, and the object's destructor can still read the specs.
    static const std::vector<ReportSpec> reports = Reports();
    return reports;
}

} // namespace pellora::distribution
