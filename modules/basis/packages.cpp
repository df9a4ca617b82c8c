/*
 * Describes the packages table with its memo and picture, and hands that description to a generic
 * window that needs little code of its own.
 */
#include "modules/basis/packages.h"

#include "controls/grid/grid.h"

namespace pellora::basis {

DocumentSpec Packages()
{
    return {.tableName = "TbsPackages",
            .keyField = "packageID",
            .codeField = "packageNo",
            .fields = {Required("packageNo"),
                       Required("packageName"),
                       {.fieldName = "packageDsc", .tag = kTagMemo, .order = 2, .bounds = {110, 200, 190, 90}},
                       {.fieldName = "packageID", .tag = kTagImage, .order = 3, .bounds = {405, 158, 190, 150}}},
            .columns = {{"packageName", 80}}};
}

TfrmTbsPackages::TfrmTbsPackages(QWidget* owner) : TfrmSpecDocument(Packages(), owner) {}

void TfrmTbsPackages::Init()
{
    TfrmSpecDocument::Init();
    // Only after the base Init, which builds the list from the description, is there a code column
    // to narrow.
    MasterGrid()->Columns(1)->SetWidth(80);
}

} // namespace pellora::basis
