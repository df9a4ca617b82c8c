// The cashiers' cash documents: the float borrowed and the takings handed in, their numbers, their fields and their
// status button.
#include "modules/retail/windows/cashier_cash.h"

#include "controls/grid/grid.h"

namespace pellora::retail {

namespace {

// The table, its key, then two more of its fields, parted by colons. The editors and the list's
// columns in Init() both use this text, so a change here reaches both.
const QString kOrganizationLookup = QStringLiteral("TbsOrganizations:orgID:orgNo:orgName");
const QString kEmployeeLookup = QStringLiteral("TbsEmployees:empID:empNo:empName");

/// The fields' places below the title: down the left column, then down the right one, four to a column.
FieldSpec At(FieldSpec field, int place)
{
    // Places count from 0, so place 5 gets x 405 and y 195 + 1 * 30 = 225, the second row on the
    // right. Eight places fit: a ninth, place 8, would land on top of place 4.
    constexpr int kRows = 4;
    field.order = place;
    field.bounds = {place < kRows ? 110 : 405, 195 + place % kRows * 30, 190, 16};
    return field;
}

// `settled` keeps its default of false, so Init() gives this document no settle method.
CashDocumentKind Borrowing()
{
    return {.tableName = "TrtCashierBorrowing",
            .keyField = "cbID",
            .codeField = "cbNo",
            .dateField = "timeBorrowed",
            .billCode = "RB",
            .amountField = "amountBorrowed",
            .accountField = "accountPaying"};
}

CashDocumentKind HandIn()
{
    return {.tableName = "TrtCashierReturning",
            .keyField = "crID",
            .codeField = "crNo",
            .dateField = "timeReturned",
            .billCode = "RC",
            .amountField = "amountReturned",
            .accountField = "accountGathering",
            .settled = true};
}

} // namespace

// The base is built before `m_kind`, so it reads the code field and bill code from the parameter
// while that is still whole; the move comes after.
TfrmCashierCash::TfrmCashierCash(CashDocumentKind kind, QWidget* owner)
    : TfrmAuditedDocument(kind.codeField, kind.billCode, owner), m_kind(std::move(kind))
{
}

TfrmCashierCash::~TfrmCashierCash() = default;

TfrmTrtCashierBorrowing::TfrmTrtCashierBorrowing(QWidget* owner) : TfrmCashierCash(Borrowing(), owner) {}

TfrmTrtCashierReturning::TfrmTrtCashierReturning(QWidget* owner) : TfrmCashierCash(HandIn(), owner) {}

// The two title editors stand at y 150, above the first row of At() at 195. Init() therefore
// leaves the number and the date out of its fields.
void TfrmCashierCash::FormCreate()
{
    TfrmAuditedDocument::FormCreate();
    CreateTitleEditor(m_kind.codeField, "单据编号", 170, 150);
    CreateTitleEditor(m_kind.dateField, "单据日期", 435, 150);
}

void TfrmCashierCash::Init()
{
    TfrmAuditedDocument::Init();
    std::vector<FieldSpec> fields{
        Lookup("orgID", kOrganizationLookup, FieldMark::ReadOnly),
        Lookup("cashier", kEmployeeLookup, FieldMark::Required),
        Decimal(m_kind.amountField, FieldMark::Required),
        Lookup(m_kind.accountField, "TbsBankAccounts:accountID:bank:accountNo", FieldMark::Required),
    };
    // The method takes place 4, the top of the right column, and pushes the operator to 5 and the
    // remark to 6. Without it they stand at 4 and 5.
    if (m_kind.settled)
        fields.push_back(Lookup("methodID", "TbsSettleMethods:methodID:methodNo:methodName", FieldMark::Required));
    fields.push_back(Lookup("operator", kEmployeeLookup, FieldMark::ReadOnly));
    fields.push_back(Text("remark"));
    // Places are given once the list is complete, since the optional method shifts what follows
    // it.
    for (int place = 0; place < static_cast<int>(fields.size()); ++place)
        fields[place] = At(fields[place], place);

    std::vector<ListColumn> columns{{m_kind.codeField, 120}, {m_kind.dateField, 80}, {"orgID", 120}, {"cashier", 120}};
    if (m_kind.settled)
        columns.push_back({"methodID", 120});
    columns.insert(columns.end(), {{m_kind.amountField, 80}, {m_kind.accountField, 80}, {"remark", 100}});
    Describe({.tableName = m_kind.tableName,
              .keyField = m_kind.keyField,
              .dateField = m_kind.dateField,
              .orgField = "orgID",
              .fields = std::move(fields),
              .columns = std::move(columns)});

    TqxGrid& list = *MasterGrid();
    ShowLookedUp(list, "orgID", kOrganizationLookup);
    ShowLookedUp(list, "cashier", kEmployeeLookup);
    ShowLookedUp(list, "methodID", "TbsSettleMethods:methodID:methodNo:methodName");
    // The account number comes before the bank here, the reverse of the editor's lookup above.
    ShowLookedUp(list, m_kind.accountField, "TbsBankAccounts:accountID:accountNo:bank");
    // The amount is formatted and summed only if the list has its column.
    if (TqxColumn* amount = ListColumnOf(list, m_kind.amountField)) {
        amount->SetIsCurrency(true);
        amount->SetSumOn(true);
    }
}

} // namespace pellora::retail
