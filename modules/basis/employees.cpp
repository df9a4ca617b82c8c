/*
 * Describes the staff window to the shared document code: which fields the form has and how each
 * is edited, which columns the list shows, and which picture belongs to a row. The base class
 * brings the button and the F12 key that mark an employee as departed. Init has to describe the
 * table before it touches the master grid, because the columns it adjusts come from that
 * description.
 */
#include "modules/basis/employees.h"

#include "controls/grid/grid.h"

namespace pellora::basis {

TfrmTbsEmployees::TfrmTbsEmployees(QWidget* owner) : TfrmStatusDocument("离职F12", "已离职", owner) {}

void TfrmTbsEmployees::Init()
{
    TfrmStatusDocument::Init();
    Describe({.tableName = "TbsEmployees",
              .keyField = "empID",
              .codeField = "empNo",
              .fields = {Required("empNo"),
                         Required("empName"),
                         Radio("sex", "男,女", FieldMark::Required),
                         DateEdit("dob"),
                         Radio("marriage", "已婚,未婚"),
                         Text("cardID"),
                         Lookup("orgID", "TbsOrganizations:orgID:orgNo:orgName:4", FieldMark::Required),
                         Text("position"),
                         Text("educationLevel"),
                         Text("language"),
                         DateEdit("dateJoined"),
                         DateEdit("dateQuit"),
                         Whole("tel"),
                         Text("address"),
                         Text("hometown"),
                         Text("remark"),
                         {.fieldName = "empID", .tag = kTagImage, .order = 16, .bounds = {405, 380, 190, 150}}},
              .columns = {{"empName", 80}, {"sex", 80}, {"orgID", 100}}});
    MasterGrid()->Columns(1)->SetWidth(80);
    // Column 1 is the code and the described columns follow it: empName is 2, sex 3 and orgID 4.
    // Reordering the columns above means renumbering here.
    MasterGrid()->Columns(3)->SetValueList("男,女");
    ShowLookedUp(*MasterGrid(), "orgID", "TbsOrganizations:orgID:orgNo:orgName");
}

} // namespace pellora::basis
