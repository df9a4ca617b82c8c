/*
 * Drives several code tables with one window class, each told apart only by its spec. Registration
 * binds a class name to a factory that passes the spec on, and the window turns it into its
 * description in Init. Windows and factories hold references into the one static list, which
 * therefore must not change or be copied for them.
 */
#include "modules/account/account_tables.h"

#include "controls/grid/grid.h"
#include "runtime/forms/class_registry.h"

namespace pellora::account {

const std::vector<AccountTableSpec>& AccountTables()
{
    // The kinds "0001" to "0004" are the ones that the receipt and the payment know: their numbers are given by the
    // window, never typed, so that a kind the tenant adds cannot take one of them.
    static const std::vector<AccountTableSpec> tables = {
        {"TfrmTacGatheringKinds", "TacGatheringKinds", "gatheringKindID", "gatheringKindNo", "gatheringKindName"},
        {"TfrmTacPayingKinds", "TacPayingKinds", "payingKindID", "payingKindNo", "payingKindName"},
        {"TfrmTacPayingGatheringTypes", "TacPayingGatheringTypes", "pgtID", "pgtNo", "pgtName", true},
    };
    return tables;
}

DocumentSpec DescribeAccountTable(const AccountTableSpec& table)
{
    // Only a typed code is marked required. With codeTyped left false, as for the two kinds, the
    // field is read-only.
    return {.tableName = table.tableName,
            .keyField = table.keyField,
            .codeField = table.codeField,
            .fields = {Whole(table.codeField, table.codeTyped ? FieldMark::Required : FieldMark::ReadOnly),
                       Required(table.nameField), Whole("orderBy", FieldMark::ReadOnly), Text("remark"),
                       ReadOnly("creator"), ReadOnly("dateCreated")},
            .columns = {{table.nameField, 150}}};
}

TfrmAccountTable::TfrmAccountTable(const AccountTableSpec& table, QWidget* owner) : TfrmDocument(owner), m_table(table)
{
}

void TfrmAccountTable::Init()
{
    TfrmDocument::Init();
    Describe(DescribeAccountTable(m_table));
    // Set after Describe, so that the description cannot put another width in its place.
    MasterGrid()->Columns(1)->SetWidth(120);
}

AccountTableRegistrations::AccountTableRegistrations()
{
    for (const AccountTableSpec& table : AccountTables())
        RegisterClass(table.className, TfrmAccountTable::staticMetaObject,
                      [&table](QWidget* owner) -> QObject* { return new TfrmAccountTable(table, owner); });
}

AccountTableRegistrations::~AccountTableRegistrations()
{
    // The list was built no later than the constructor's call to it, so for a static registration
    // object it is still alive here at exit.
    for (const AccountTableSpec& table : AccountTables())
        UnRegisterClass(table.className);
}

} // namespace pellora::account
