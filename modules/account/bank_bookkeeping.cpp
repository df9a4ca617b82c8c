// The bank transfer: its number, its fields and its status button.
#include "modules/account/bank_bookkeeping.h"
#include "modules/account/account_parts.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "runtime/cache/cache.h"

#include <QDate>
#include <QLineEdit>

namespace pellora::account {

namespace {

constexpr char kTable[] = "TacBankBookkeeping";
constexpr char kCodeField[] = "bbNo";
constexpr char kDateField[] = "dateAccessed";
constexpr char kBillCode[] = "AB";
/// The accounts as the transfer's fields offer them: by the bank's name, showing the account's number.
const QString kTransferAccountLookup = QStringLiteral("TbsBankAccounts:accountID:bank:accountNo");

/// The fields' places below the title: down the left column, then down the right one, four to a column.
FieldSpec At(FieldSpec field, int place, int tab)
{
    // Places 0 to 3 stand at left 110 and the rest at 405. Place 5, for example, is in the right
    // column, and 5 % 4 = 1 puts it at top 195 + 30 = 225.
    constexpr int kRows = 4;
    field.order = tab - 1;
    field.bounds = {place < kRows ? 110 : 405, 195 + place % kRows * 30, 190, 16};
    return field;
}

} // namespace

// The base class gets the field that holds the number and the code that starts it.
TfrmTacBankBookkeeping::TfrmTacBankBookkeeping(QWidget* owner) : TfrmAuditedDocument(kCodeField, kBillCode, owner) {}

TfrmTacBankBookkeeping::~TfrmTacBankBookkeeping() = default;

void TfrmTacBankBookkeeping::FormCreate()
{
    TfrmAuditedDocument::FormCreate();
    // The number and the date get their editors here, which is why Init's fields name neither of
    // them.
    CreateTitleEditor(kCodeField, "单据编号", 170, 148);
    CreateTitleEditor(kDateField, "单据日期", 435, 148);
}

void TfrmTacBankBookkeeping::Init()
{
    TfrmAuditedDocument::Init();
    // Each field carries its place and its tab, which is one more than the place: the amount is at
    // place 1 and tab 2. A field put in between means renumbering those after it, or two would
    // share a spot.
    Describe({.tableName = kTable,
              .keyField = "bbID",
              .dateField = kDateField,
              .orgField = "orgID",
              .fields = {At(Lookup("orgID", kOrganizationLookup, FieldMark::Required), 0, 1),
                         At(Decimal("amount", FieldMark::Required), 1, 2),
                         At(Lookup("accountOut", kTransferAccountLookup, FieldMark::Required), 2, 3),
                         At(Lookup("accountIn", kTransferAccountLookup, FieldMark::Required), 3, 4),
                         At(Lookup("operator", kEmployeeLookup), 4, 5),
                         At(Lookup("checker", kEmployeeLookup, FieldMark::ReadOnly), 5, 6), At(Text("remark"), 6, 7),
                         At(Lookup("status", kStatusLookup, FieldMark::ReadOnly), 7, 8)},
              .columns = {{kCodeField, 120},
                          {kDateField, 80},
                          {"orgID", 120},
                          {"accountOut", 120},
                          {"accountIn", 120},
                          {"amount", 100}}});
    TqxGrid& list = *MasterGrid();
    // The lookups come after Describe, which gives the list the columns they change. The
    // organisation's lookup is written out here without the ":4" that the editor's has.
    ListLookup(list, "orgID", 120, "TbsOrganizations:orgID:orgNo:orgName");
    ListLookup(list, "accountOut", 120, kListAccountLookup);
    ListLookup(list, "accountIn", 120, kListAccountLookup);
    if (TqxColumn* amount = ListColumnOf(list, "amount")) {
        amount->SetIsCurrency(true);
        amount->SetSumOn(true);
    }
}

void TfrmTacBankBookkeeping::InsertSystemField(DataSet& dataSet, const QString& keyField)
{
    TfrmAuditedDocument::InsertSystemField(dataSet, keyField);
    // Set after the inherited values, so that these stand. Without a cache the organisation is
    // left unset, but the date is still filled in.
    if (Cache() != nullptr)
        dataSet.Set("orgID", Cache()->OrgID());
    dataSet.Set(kDateField, QDate::currentDate().toString("yyyy-MM-dd"));
}

void TfrmTacBankBookkeeping::Save()
{
    // In the browsing state the amount is not checked, and the call goes straight to the inherited
    // save.
    if (State() != TqxState::isBrowser) {
        const QLineEdit* amount = FieldEdit(*this, "amount");
        // A missing editor counts as an empty amount, and spaces around the number are ignored, so
        // "  " is empty too.
        const QString text = amount != nullptr ? amount->text().trimmed() : QString();
        // An empty amount is the required fields' refusal.
        if (!text.isEmpty() && !Money::Parse(text)) {
            // The message names the field by its description, or by its bare name when there is no
            // cache.
            const QString caption = Cache() != nullptr ? Cache()->GetFieldDesc("amount") : QStringLiteral("amount");
            ShowHintMessage(QString("[ %1 ]的“%2”不是一个合法的金额！").arg(caption, text));
            // Thrown before the inherited save is reached, so that nothing is stored; the user has
            // already been told why.
            throw SilentAbort();
        }
    }
    TfrmAuditedDocument::Save();
}

} // namespace pellora::account
