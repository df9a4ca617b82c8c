// The bank transfer: its number, its fields and its status button.
#include "modules/account/bank_bookkeeping.h"
#include "modules/account/account_parts.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"
#include "platform/error.h"
#include "runtime/cache/cache.h"
#include "shell/bill/bill_number.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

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
    constexpr int kRows = 4;
    field.order = tab - 1;
    field.bounds = {place < kRows ? 110 : 405, 195 + place % kRows * 30, 190, 16};
    return field;
}

} // namespace

TfrmTacBankBookkeeping::TfrmTacBankBookkeeping(QWidget* owner)
    : TfrmDocument(owner), m_status(*this, *findChild<QWidget*>("Panel1", Qt::FindDirectChildrenOnly))
{
    // Room for the status button after the table window's buttons.
    resize(720, height());
    connect(m_status.Button(), &QToolButton::clicked, this, [this] { Guarded([&] { spbConfirmClick(); }); });
}

TfrmTacBankBookkeeping::~TfrmTacBankBookkeeping() = default;

void TfrmTacBankBookkeeping::FormCreate()
{
    TfrmDocument::FormCreate();
    CreateTitleEditor(kCodeField, "单据编号", 170, 148);
    CreateTitleEditor(kDateField, "单据日期", 435, 148);
}

void TfrmTacBankBookkeeping::Init()
{
    TfrmDocument::Init();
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
    TfrmDocument::InsertSystemField(dataSet, keyField);
    if (Cache() != nullptr) {
        const WaitCursor wait;
        dataSet.Set(kCodeField, NextBillNumber(*Cache(), TableName(), kCodeField, kBillCode));
        dataSet.Set("orgID", Cache()->OrgID());
        dataSet.Set("operator", Cache()->EmpID());
    }
    dataSet.Set(kDateField, QDate::currentDate().toString("yyyy-MM-dd"));
    dataSet.Set("status", QStringLiteral("U"));
}

void TfrmTacBankBookkeeping::Save()
{
    if (State() != TqxState::isBrowser) {
        const QLineEdit* amount = FieldEdit(*this, "amount");
        const QString text = amount != nullptr ? amount->text().trimmed() : QString();
        // An empty amount is the required fields' refusal.
        if (!text.isEmpty() && !Money::Parse(text)) {
            const QString caption = Cache() != nullptr ? Cache()->GetFieldDesc("amount") : QStringLiteral("amount");
            ShowHintMessage(QString("[ %1 ]的“%2”不是一个合法的金额！").arg(caption, text));
            throw SilentAbort();
        }
    }
    TfrmDocument::Save();
    if (Cache() == nullptr)
        return;
    try {
        BillNumberSaved(*Cache(), kBillCode, GetDataSet()->Get(kCodeField).Text());
    } catch (const Error& error) {
        // The transfer is stored; only the memory of its number for a silent server is not.
        Cache()->Notify(error.Message());
    }
}

void TfrmTacBankBookkeeping::FillText()
{
    TfrmDocument::FillText();
    m_status.Show();
    FormResize();
}

void TfrmTacBankBookkeeping::spbConfirmClick()
{
    m_status.Step();
}

void TfrmTacBankBookkeeping::FormResize()
{
    TfrmDocument::FormResize();
    // The status button follows the table window's buttons, and the stamps stand in the frame's lower right corner.
    QToolButton* button = m_status.Button();
    button->move(spbPrint()->geometry().right() + 2, 2);
    const auto* frame = findChild<QFrame*>("ShapeBK", Qt::FindDirectChildrenOnly);
    for (QLabel* stamp : {m_status.Checked(), m_status.Finished()}) {
        stamp->move(frame->geometry().right() - stamp->width() - 40, frame->geometry().bottom() - stamp->height() - 40);
        stamp->raise();
    }
}

void TfrmTacBankBookkeeping::FormKeyDown(QKeyEvent& key)
{
    TfrmDocument::FormKeyDown(key);
    if (key.isAccepted() || key.key() != Qt::Key_F12 || key.modifiers() != Qt::NoModifier)
        return;
    key.accept();
    if (!m_status.Button()->isHidden())
        m_status.Button()->click();
}

} // namespace pellora::account
