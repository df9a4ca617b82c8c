// The receipt and the payment: one window over two descriptions, the kinds' rules, the record picker of the source
// bills, the tick of a line and the check of the money before a save.
#include "modules/account/settlement_bills.h"
#include "modules/account/account_parts.h"

#include "controls/editors/inplace_edit.h"
#include "controls/editors/lookup_list.h"
#include "controls/editors/select_data.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "runtime/forms/field_names.h"

#include <QLineEdit>
#include <QToolButton>

namespace pellora::account {

namespace {

// These three names are the same for the receipt and the payment; names that differ come from the
// SettlementSpec.
constexpr char kDiscountField[] = "amountDiscount";
constexpr char kMethodField[] = "methodID";
constexpr char kTickField[] = "tick";

/// The kind whose money and discount must reach what its lines settle.
constexpr char kSettlingKind[] = "0001";

// Describes the receipt. The picker's sources and destinations are parallel lists of six, matched
// by position: deliveryID fills slDeliveryID, amountReceivable fills amountUngathered. Changing
// one list means changing the other at the same place. amountGathering names both the header's
// amount and the amount of a line; the first is reached through FieldEdit(), the second through
// the grid's ColumnIndex().
SettlementSpec Receipt()
{
    return {.tableName = "TacGathering",
            .keyField = "gatheringID",
            .detailTableName = "TacGatheringDetails",
            .codeField = "gatheringNo",
            .dateField = "dateGathered",
            .billCode = "AG",
            .partnerField = "customerID",
            .partnerLookup = "TslCustomers:customerID:customerNo:customerNameBrief",
            .partnerTable = "TslCustomers",
            .kindField = "gatheringKindID",
            .kindLookup = "TacGatheringKinds:gatheringKindID:gatheringKindNo:gatheringKindName",
            .kindTable = "TacGatheringKinds",
            .kindNoField = "gatheringKindNo",
            .accountField = "accountGathering",
            .amountField = "amountGathering",
            .sourceKey = "slDeliveryID",
            .sourceNo = "slDeliveryNo",
            .settledField = "amountGathered",
            .outstandingField = "amountUngathered",
            .settlingField = "amountGathering",
            .settlingWidth = 80,
            .pickerStatement = "Select * From TslDelivery where aspID=%aspID% and status in ('C','R') and "
                               "amountReceivable >0",
            .pickerSources = "deliveryID,deliveryNo,amountBilled,amountGathered,amountRejected,amountReceivable",
            .pickerDestinations = "slDeliveryID,slDeliveryNo,amountBilled,amountGathered,amountRejected,"
                                  "amountUngathered",
            .noPartner = "请选择客户",
            .shortfall = "收款金额小于收款总计，请核对"};
}

// Describes the payment, with the same parallel lists over receivals. It differs in behaviour by
// two flags that the receipt leaves at their defaults: Lock() disables editors instead of making
// them read-only, and kind 0004 needs the method and the account.
SettlementSpec Payment()
{
    return {.tableName = "TacPaying",
            .keyField = "payingID",
            .detailTableName = "TacPayingDetails",
            .codeField = "payingNo",
            .dateField = "datePaid",
            .billCode = "AP",
            .partnerField = "supplierID",
            .partnerLookup = "TprSuppliers:supplierID:supplierNo:supplierNameBrief",
            .partnerTable = "TprSuppliers",
            .kindField = "payingKindID",
            .kindLookup = "TacPayingKinds:payingKindID:payingKindNo:payingKindName",
            .kindTable = "TacPayingKinds",
            .kindNoField = "payingKindNo",
            .accountField = "accountPaying",
            .amountField = "amountPaying",
            .sourceKey = "prReceivalID",
            .sourceNo = "prReceivalNo",
            .settledField = "amountPaid",
            .outstandingField = "amountUnpaid",
            .settlingField = "amountPaying",
            .settlingWidth = 100,
            .pickerStatement = "Select * From TprReceival where aspID=%aspID% and status in ('C','R') and "
                               "amountPayable>0",
            .pickerSources = "ReceivalID,ReceivalNo,amountBilled,amountPaid,amountRejected,amountPayable",
            .pickerDestinations = "prReceivalID,prReceivalNo,amountBilled,amountPaid,amountRejected,amountUnpaid",
            .noPartner = "请选择供应商",
            .shortfall = "付款金额小于付款总计，请核对",
            .locksByDisabling = true,
            .advanceNeedsAccount = true};
}

/// An amount as a cell of the grid holds it; an empty cell, or one that holds no number, is none.
Money CellAmount(const QString& text)
{
    // Lenient on purpose of the grid's cells: "" and "abc" both give zero. HeaderAmount() refuses
    // such text in the header instead.
    return Money::Parse(text.trimmed()).value_or(Money());
}

/// Writes a cell, and the edit box when it stands on the cell, since it would write its own text back.
void WriteCell(TqxGrid& grid, int col, int row, const QString& text)
{
    if (grid.EditBox() != nullptr && grid.EditCol() == col && grid.EditRow() == row)
        grid.EditBox()->setText(text);
    // The cell is written in either case; the edit box is an addition to it, not a replacement.
    grid.SetCells(col, row, text);
}

// Does not return, and callers build on that: HeaderAmount() reads its parsed amount straight
// after a check that ends here. The message is shown before the throw, and the exception then
// leaves Save() before the base stores anything.
[[noreturn]] void Refuse(const QString& message)
{
    ShowHintMessage(message);
    throw SilentAbort();
}

} // namespace

// Turns the number of a kind into what the window opens and demands. moneyOpen and moneyRequired
// govern the method and the account together, amountOpen the header's amount, discountOpen the
// discount and linesOpen the grid. A member that a rule does not name keeps KindRule's default.
std::optional<KindRule> RuleOfKind(const QString& kindNo, bool advanceNeedsAccount)
{
    if (kindNo == u"0001")
        return KindRule{.moneyRequired = true};
    // Closes all the money of the header and says nothing of the lines.
    if (kindNo == u"0002")
        return KindRule{.moneyOpen = false, .amountOpen = false, .discountOpen = false};
    // Closes method, account, discount and lines, while the amount is not among what it closes.
    if (kindNo == u"0003")
        return KindRule{.moneyOpen = false, .discountOpen = false, .linesOpen = false};
    // Without the flag this closes the same as 0003. With it, as for payments, the method and the
    // account are open and required, while discount and lines stay closed.
    if (kindNo == u"0004")
        return KindRule{.moneyOpen = advanceNeedsAccount,
                        .moneyRequired = advanceNeedsAccount,
                        .discountOpen = false,
                        .linesOpen = false};
    // Covers an unknown number and also the empty one that KindNo() gives while no kind is chosen.
    return std::nullopt;
}

// The description is moved into the window and has to be there before Init(), which takes tables,
// fields and columns from it.
TfrmSettlementBill::TfrmSettlementBill(SettlementSpec spec, QWidget* owner) : TfrmBill(owner), m_spec(std::move(spec))
{
}

TfrmTacGathering::TfrmTacGathering(QWidget* owner) : TfrmSettlementBill(Receipt(), owner) {}

TfrmTacPaying::TfrmTacPaying(QWidget* owner) : TfrmSettlementBill(Payment(), owner) {}

// Builds the window from m_spec in three steps: the header, the list of bills, then the columns of
// the lines. The other methods find those columns by field name, except the key, which they expect
// in column 1.
void TfrmSettlementBill::Init()
{
    TfrmBill::Init();
    const SettlementSpec& s = m_spec;
    // The partner, the organisation and the kind are required whatever the bill. The method and
    // the account carry no such mark here, because ApplyKindRules() sets and removes it with the
    // kind.
    Describe({.tableName = s.tableName,
              .keyField = s.keyField,
              .codeField = s.codeField,
              .dateField = s.dateField,
              .orgField = "orgID",
              .fields = BillHeader(
                  {Tabbed(Lookup(s.partnerField, s.partnerLookup, FieldMark::Required), 1),
                   Tabbed(Lookup("orgID", kOrganizationLookup, FieldMark::Required), 2),
                   Tabbed(Lookup(s.kindField, s.kindLookup, FieldMark::Required), 3),
                   Tabbed(Lookup(kMethodField, kMethodLookup), 4), Tabbed(Lookup(s.accountField, kAccountLookup), 5),
                   Tabbed(Decimal(s.amountField), 6), Tabbed(Text("remark"), 7), Tabbed(Decimal(kDiscountField), 8)},
                  {Tabbed(Lookup("operator", kEmployeeLookup), 12),
                   Tabbed(Lookup("checker", kEmployeeLookup, FieldMark::ReadOnly), 13)}),
              .columns = {{s.dateField, 80}, {s.partnerField, 120}, {s.kindField, 120}, {"remark", 100}}});
    SetDetailTableName(s.detailTableName);
    SetBillCode(s.billCode);
    SetBillGridType(btNormal);
    TqxGrid& list = *MasterGrid();
    list.Columns(1)->SetWidth(120);
    ListLookup(list, s.partnerField, 120, s.partnerLookup);
    ListLookup(list, s.kindField, 120, s.kindLookup);

    // The configuration keeps the address of m_picker, and the number column below keeps the
    // address of the configuration. Both are members so that they last beyond this method; locals
    // would leave dangling pointers.
    m_pickerConfig = {.sourceList = s.pickerSources, .destList = s.pickerDestinations, .dataSet = &m_picker};
    TqxGrid& grid = *Grid();
    // The key of the source bill, hidden by its width and filled by the picker. GridDblClieck()
    // reads it as Cells(1, row) to tell whether a line has a source bill, so it has to stay the
    // first column.
    TqxColumn& key = *grid.Columns(1);
    key.SetFieldName(s.sourceKey);
    key.SetIsGuid(true);
    key.SetCountOn(false);
    key.SetReadOnly(true);
    key.SetWidth(-1);
    TqxColumn& number = *grid.AddColumn();
    number.SetFieldName(s.sourceNo);
    number.SetWidth(150);
    number.SetCountOn(true);
    // This type makes the cell open the record picker. OnSelectDetailGridCell() watches the same
    // column to narrow the picker to the partner.
    number.SetColumnType(ctGetData);
    number.SetData(&m_pickerConfig);
    // What the source bill holds comes with it from the picker; only the amount settled now is the user's.
    for (const QString& field :
         {QStringLiteral("amountBilled"), s.settledField, QStringLiteral("amountRejected"), s.outstandingField})
        MoneyColumn(grid, field, 80, true).SetReadOnly(true);
    TqxColumn& tick = *grid.AddColumn();
    tick.SetFieldName(kTickField);
    // A ticked cell holds the text "1", which is what GridDblClieck() compares with.
    tick.SetColumnType(ctBoolean);
    tick.SetWidth(40);
    tick.SetAlignment(Qt::AlignCenter);
    // The column that the user fills by hand or by the tick. Save() compares its sum with the
    // header's money.
    MoneyColumn(grid, s.settlingField, s.settlingWidth, true).SetAllowNull(false);
    TextColumn(grid, "remark", 100);
    grid.Events().OnDBlClick = [this](TqxGrid&) { Guarded([&] { GridDblClieck(); }); };
    HideSettings(*this);
}

void TfrmSettlementBill::FormShow()
{
    // Once per showing: bills audited meanwhile by others appear when the window is shown again.
    m_picker.SetFilter({});
    // Closed before it is filled, so that a showing without a connection does not offer the source
    // bills of an earlier one.
    m_picker.Close();
    // The conditions are tested from left to right: without a cache or a connection no query is
    // sent, and the picker stays closed. The tenant's key replaces %aspID% in the statement.
    if (Cache() != nullptr && OnLine() &&
        Cache()->GetData(m_picker, ComposeSql(m_spec.pickerStatement, {{"aspID", Cache()->AspID()}}))) {
        // The names are copied out first, so that SetLabel() does not run on the data set while
        // its field list is being walked.
        QStringList fields;
        for (const Field& field : m_picker.Fields())
            fields << field.name;
        for (const QString& field : fields)
            m_picker.SetLabel(field, Cache()->GetFieldDesc(field));
        // Hides the first field of the source table. The statement selects *, so the table's own
        // column order decides which one that is.
        if (!fields.isEmpty())
            m_picker.SetVisible(0, false);
    }
    // The picker is ready by the time the base shows the window.
    TfrmBill::FormShow();
    HideSettings(*this);
}

bool TfrmSettlementBill::FormClose()
{
    // When the base refuses to close, the window stays in use and must keep its picker, so nothing
    // is released before this answer.
    if (!TfrmBill::FormClose())
        return false;
    m_picker.SetFilter({});
    m_picker.Close();
    return true;
}

void TfrmTacGathering::FormShow()
{
    TfrmSettlementBill::FormShow();
    // The receipt alone shows this button explicitly, after the inherited showing so that its
    // outcome stands; the payment keeps whatever the base decided.
    spbConfirm()->show();
}

void TfrmSettlementBill::InsertSystemField(DataSet& dataSet, const QString& keyField)
{
    // The base comes first, so the values below win where both set the same field.
    TfrmBill::InsertSystemField(dataSet, keyField);
    // Without a cache the organisation and the operator are left as the base set them.
    if (Cache() != nullptr) {
        dataSet.Set("orgID", Cache()->OrgID());
        dataSet.Set("operator", Cache()->EmpID());
    }
    // A new bill starts with zeros rather than blanks; Save() refuses a blank amount or discount
    // for kind 0001 but takes a zero.
    dataSet.Set(m_spec.amountField, Money());
    dataSet.Set(kDiscountField, Money());
    // Until a partner is chosen the picker is not entered; the filter of the last bill's partner goes.
    m_picker.SetFilter({});
}

void TfrmSettlementBill::Insert()
{
    TfrmBill::Insert();
    // Follows the base, since ApplyKindRules() looks at the window's state and at the kind then in
    // the header.
    ApplyKindRules(true);
}

void TfrmSettlementBill::Edit()
{
    TfrmBill::Edit();
    // Opening a stored bill for editing also empties what its kind closes, so an account left on a
    // bill of kind 0002 goes here and not first when the bill is saved.
    ApplyKindRules(true);
}

void TfrmSettlementBill::FillText()
{
    TfrmBill::FillText();
    // A bill shown as it is stored: its kind's locks and marks, nothing emptied.
    ApplyKindRules(false);
}

void TfrmSettlementBill::EditExist(const TFieldInfo& fieldInfo)
{
    // A change of kind is caught in two places: here, and in AfterSetData() when it is chosen from
    // the lookup list. Fields are emptied while the bill is being edited, but not while it is
    // being browsed.
    if (fieldInfo.FieldName.compare(m_spec.kindField, Qt::CaseInsensitive) == 0)
        ApplyKindRules(State() != TqxState::isBrowser);
    TfrmBill::EditExist(fieldInfo);
}

// Serves two senders: a lookup list, which matters here if it belongs to the kind, and the record
// picker of the lines. The base has handled the data before either is looked at.
void TfrmSettlementBill::AfterSetData(QObject& sender)
{
    TfrmBill::AfterSetData(sender);
    if (auto* list = qobject_cast<TqxLookUpList*>(&sender)) {
        const QWidget* parent = list->ParentControl();
        // The list is recognised by the object name of its editor, the edit prefix followed by the
        // kind's field, compared without case.
        if (parent != nullptr && parent->objectName().compare(kEditPrefix + m_spec.kindField, Qt::CaseInsensitive) == 0)
            ApplyKindRules(State() != TqxState::isBrowser);
        // Lists of other fields end here too, so what follows concerns the picker alone.
        return;
    }
    // A source bill picked into a line: it starts unticked, with nothing settled yet.
    if (qobject_cast<TqxSelectData*>(&sender) != nullptr && State() != TqxState::isBrowser) {
        TqxGrid& grid = *Grid();
        const int row = grid.Row();
        if (!grid.IsDataRow(row))
            return;
        // Matters when a line is given another source bill: the tick and the amount of the former
        // one would otherwise stay and settle the new bill with the wrong sum. WriteCell() is used
        // because the edit box may stand on one of these cells.
        for (const QString& field : {QString(kTickField), m_spec.settlingField})
            if (const int col = grid.ColumnIndex(field); col > 0)
                WriteCell(grid, col, row, {});
    }
}

// Goes from the editor to the number in two steps: the kind's key is taken from the editor's hint,
// as its text is what the user reads, then the number is looked up in the cached table of kinds.
// No editor, key, cache, table or row gives an empty string, which RuleOfKind() answers with no
// rule and Save() takes as not settling.
QString TfrmSettlementBill::KindNo() const
{
    const QLineEdit* edit = FieldEdit(*this, m_spec.kindField);
    const QString key = edit != nullptr ? KeyHint(*edit).trimmed() : QString();
    if (key.isEmpty() || Cache() == nullptr)
        return {};
    DataSet* kinds = Cache()->DataSets(m_spec.kindTable);
    if (kinds == nullptr)
        return {};
    // A filter on the cached table could hide the bill's own kind, and its rules would then
    // silently not apply.
    const DataSet all = kinds->Unfiltered();
    const std::optional<Row> kind = all.Find(m_spec.kindField, key);
    return kind ? kind->Get(m_spec.kindNoField).Text().trimmed() : QString();
}

// Two ways to close an editor. A disabled one takes no focus; a read-only line edit can still be
// entered and its text copied. In the read-only way an editor that is not a QLineEdit is left
// alone.
void TfrmSettlementBill::Lock(QWidget& editor, bool locked) const
{
    if (m_spec.locksByDisabling) {
        editor.setEnabled(!locked);
    } else if (auto* edit = qobject_cast<QLineEdit*>(&editor)) {
        edit->setReadOnly(locked);
    }
}

// Brings header, options and grid in line with the chosen kind. It sets both the open and the
// closed state each time, so it can run again after every change of kind without undoing the
// former one. With empty set, closed fields also lose their contents; without it their contents
// stay as they are.
void TfrmSettlementBill::ApplyKindRules(bool empty)
{
    // A kind that the tenant added leaves the window as it was made.
    const KindRule rule = RuleOfKind(KindNo(), m_spec.advanceNeedsAccount).value_or(KindRule{});
    for (const QString& field : {QString(kMethodField), m_spec.accountField}) {
        if (QLineEdit* edit = FieldEdit(*this, field)) {
            Lock(*edit, !rule.moneyOpen);
            if (empty && !rule.moneyOpen) {
                edit->clear();
                // clear() takes away just the visible text. The key sits in the hint and has to go
                // as well, or the closed field would still carry a method or an account.
                SetKeyHint(*edit, {});
            }
        }
        // The button beside the editor would otherwise still let a closed field be filled.
        if (auto* button = FindControl<QToolButton*>(*this, kButtonPrefix + field))
            button->setEnabled(rule.moneyOpen);
        MarkRequired(*this, field, rule.moneyRequired);
    }
    // Closed amounts become "0", not blank. Going from kind 0001 with 500 and a discount of 20 to
    // kind 0002 leaves 0 and 0.
    for (const auto& [field, open] :
         {std::pair{m_spec.amountField, rule.amountOpen}, std::pair{QString(kDiscountField), rule.discountOpen}}) {
        QLineEdit* edit = FieldEdit(*this, field);
        if (edit == nullptr)
            continue;
        Lock(*edit, !open);
        if (empty && !open)
            edit->setText(QStringLiteral("0"));
    }
    // boSingle marks a bill without lines. Save() and CheckError() read this option instead of
    // asking for the kind again, so the rules have to be applied before either runs.
    TBillOptions options = Options();
    if (rule.linesOpen)
        options.Remove(boSingle);
    else
        options.Add(boSingle);
    SetOptions(options);
    // While browsing, the grid's read-only state is not touched here.
    if (State() != TqxState::isBrowser && Grid() != nullptr)
        Grid()->SetReadOnly(!rule.linesOpen);
}

// Gives the key from the editor's hint, not the name on display; empty means that no partner is
// chosen.
QString TfrmSettlementBill::PartnerKey() const
{
    const QLineEdit* partner = FieldEdit(*this, m_spec.partnerField);
    return partner != nullptr ? KeyHint(*partner).trimmed() : QString();
}

void TfrmSettlementBill::OnSelectDetailGridCell(TqxGrid& grid, int col, int row, bool& canSelect)
{
    TfrmBill::OnSelectDetailGridCell(grid, col, row, canSelect);
    // Goes on just for the number column of the lines, and not if the base has already forbidden
    // the cell or the bill is being browsed.
    if (&grid != Grid() || !canSelect || State() == TqxState::isBrowser || col != grid.ColumnIndex(m_spec.sourceNo))
        return;
    const QString partner = PartnerKey();
    if (partner.isEmpty()) {
        // Refusing the cell keeps the picker shut, since without a partner there is nothing to
        // filter by.
        canSelect = false;
        ShowHintMessage(m_spec.noPartner);
        return;
    }
    // Only the partner's own bills, the same as long as the window shows.
    m_picker.SetFilter(m_spec.partnerField + "=" + QuotedStr(partner));
}

// Carries a tick over into the amount settled. It reads the tick as the cell holds it at this
// moment and does not change it, except to clear it on a line without a source bill.
void TfrmSettlementBill::GridDblClieck()
{
    TqxGrid& grid = *Grid();
    const int row = grid.Row();
    const int tickCol = grid.ColumnIndex(kTickField);
    // Only the tick decides the amount: a double-click elsewhere leaves what was typed.
    if (State() == TqxState::isBrowser || grid.ReadOnly() || !grid.IsDataRow(row) || tickCol < 0 ||
        grid.Col() != tickCol)
        return;
    if (grid.Cells(1, row).trimmed().isEmpty()) {
        // A line without a source bill has nothing to settle.
        grid.SetCells(tickCol, row, {});
        return;
    }
    const int settling = grid.ColumnIndex(m_spec.settlingField);
    const int outstanding = grid.ColumnIndex(m_spec.outstandingField);
    if (settling < 0 || outstanding < 0)
        return;
    // Ticked with 250.5 outstanding, the line settles "250.50"; unticked it goes back to "0.00".
    // An outstanding cell without a number counts as zero.
    const Money amount = grid.Cells(tickCol, row) == u"1" ? CellAmount(grid.Cells(outstanding, row)) : Money();
    WriteCell(grid, settling, row, amount.Fixed(2));
    // The cell was written by code, so the sum row is brought up to date by hand.
    grid.RefreshSum();
}

// Reads an amount from the header and ends in one of three ways: a number is returned, a blank
// gives zero unless it is required, and everything else leaves through Refuse(). The caption in
// the message is the dictionary's, or the bare field name without a cache.
Money TfrmSettlementBill::HeaderAmount(const QString& field, bool required) const
{
    const QLineEdit* edit = FieldEdit(*this, field);
    const QString text = edit != nullptr ? edit->text().trimmed() : QString();
    const QString caption = Cache() != nullptr ? Cache()->GetFieldDesc(field) : field;
    if (text.isEmpty()) {
        if (required)
            Refuse(QString("[ %1 ]不允许为空！").arg(caption));
        return {};
    }
    // Applies whether or not the amount is required: "12x" is refused for each kind, not taken as
    // zero.
    const std::optional<Money> amount = Money::Parse(text);
    if (!amount)
        Refuse(QString("[ %1 ]的“%2”不是一个合法的金额！").arg(caption, text));
    return *amount;
}

void TfrmSettlementBill::Save()
{
    // The checks belong to a bill being edited; while browsing, the call goes straight to the
    // base.
    if (State() != TqxState::isBrowser) {
        TqxGrid& grid = *Grid();
        // Text still in the edit box is put into its cell first, then the sum is renewed. In the
        // other order the amount typed last would be missing from the comparison.
        grid.ApplyEditText();
        grid.RefreshSum();
        const bool settles = KindNo() == kSettlingKind;
        // Both fields are read for each kind, so an unreadable amount is caught even where nothing
        // is settled. With lines of 1000, an amount of 950 and a discount of 50 passes, 940 and 50
        // is refused as 990, and 1100 passes.
        const Money paid = HeaderAmount(m_spec.amountField, settles) + HeaderAmount(kDiscountField, settles);
        const int settling = grid.ColumnIndex(m_spec.settlingField);
        // Paying more than the lines settle is allowed: the rest joins the partner's advance.
        if (settles && settling > 0 && grid.ShowSum() && paid < CellAmount(grid.Cells(settling, grid.SumRow())))
            Refuse(m_spec.shortfall);
    }
    // Noted before the save, so that the test at the end speaks of the bill as it was handed over.
    const bool single = Options().Contains(boSingle);
    try {
        // After a failure the rules are applied without emptying, so the user's entries survive,
        // and the same exception is passed on to the caller.
        TfrmBill::Save();
    } catch (...) {
        // A save that did not take leaves the bill being edited again: its kind still locks what it locked.
        if (State() != TqxState::isBrowser)
            ApplyKindRules(false);
        throw;
    }
    // A bill of a kind without lines is stored without them: the window shows what is stored, not the lines that
    // were left in the grid from before the kind was chosen.
    if (single && State() == TqxState::isBrowser)
        FillGrid();
}

void TfrmSettlementBill::CheckError(QString& message)
{
    // The bill's own check is passed over for a bill without lines, and the check one level higher
    // is called directly. An override added between the two classes would be skipped here as well.
    if (Options().Contains(boSingle))
        TfrmDocument::CheckError(message); // NOLINT(bugprone-parent-virtual-call): a bill of one kind has no lines
    else
        TfrmBill::CheckError(message);
}

void TfrmSettlementBill::Confirm()
{
    // If the base throws, the cached partners are not refreshed.
    TfrmBill::Confirm();
    // The partner table is customers for a receipt and suppliers for a payment. Offline the cached
    // copy stays as it is.
    if (Cache() != nullptr && OnLine())
        Cache()->UpdateCache({}, m_spec.partnerTable, true);
}

} // namespace pellora::account
