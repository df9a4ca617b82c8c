/*
 * Describes the window of the organisation tree, in which a row can name another row of the same
 * table as its parent. The base class brings the button that revokes an organisation. On top of
 * that the window clears away a nameless new row after a cancel, and reloads one dependent cached
 * table when it closes.
 */
#include "modules/basis/organisations.h"

#include "controls/grid/grid.h"
#include "controls/library/wait_cursor.h"
#include "runtime/cache/cache.h"

namespace pellora::basis {

namespace {

// Table, key, code and name, split by colons. The parent's editor and the parent's list column
// share it, so both show an organisation in the same way.
const QString kOrganizations = QStringLiteral("TbsOrganizations:orgID:orgNo:orgName");

} // namespace

TfrmTbsOrganizations::TfrmTbsOrganizations(QWidget* owner) : TfrmStatusDocument("撤销F12", "已撤销", owner) {}

void TfrmTbsOrganizations::Init()
{
    TfrmStatusDocument::Init();
    Describe(
        {.tableName = "TbsOrganizations",
         .keyField = "orgID",
         .codeField = "orgNo",
         .fields = {Required("orgNo"),
                    Required("orgName"),
                    Lookup("parentOrgID", kOrganizations),
                    Lookup("orgTypeID", "TbsOrganizationTypes:orgTypeID:orgTypeNo:orgTypeName", FieldMark::Required),
                    Lookup("warehouseID", "TstWarehouses:warehouseID:warehouseNo:warehouseName"),
                    Radio("isIndependent", "是,否"),
                    Text("address"),
                    Text("head"),
                    Whole("postcode"),
                    Whole("tel"),
                    Whole("fax"),
                    Text("remark"),
                    {.fieldName = "orgID", .tag = kTagImage, .order = 12, .bounds = {405, 270, 190, 150}}},
         .columns = {{"orgName", 100}, {"parentOrgID", 100}, {"orgTypeID", 100}}});
    ShowLookedUp(*MasterGrid(), "parentOrgID", kOrganizations);
    ShowLookedUp(*MasterGrid(), "orgTypeID", "TbsOrganizationTypes:orgTypeID:orgTypeNo:orgTypeName");
    MasterGrid()->Columns(1)->SetWidth(80);
}

void TfrmTbsOrganizations::Cancle()
{
    // The base cancel runs first, so the tests below judge the rows as it leaves them.
    TfrmStatusDocument::Cancle();
    DataSet& rows = *GetDataSet();
    // Only what was never stored may go: the rows are the shared cached table, and a delete in it would go to the
    // server with the next save of any window.
    if (!rows.IsOpen() || rows.IsEmpty() || rows.ChangeCount() == 0 || !rows.Get("orgName").Text().trimmed().isEmpty())
        return;
    // The unsaved changes are dropped instead of deleting the row, so no delete is recorded. The
    // form is then emptied and filled again.
    rows.CancelUpdates();
    Clear();
    FillText();
}

bool TfrmTbsOrganizations::FormClose()
{
    // A close refused by the base ends here, before anything is reloaded.
    if (!TfrmStatusDocument::FormClose())
        return false;
    // Offline or without a cache the reload is skipped and the window still closes.
    if (OnLine() && Cache() != nullptr) {
        const WaitCursor wait;
        Cache()->UpdateCache({}, "TstWarehouseOrgs", false);
    }
    return true;
}

} // namespace pellora::basis
