// Receipts and payments through their real windows against the sample chain: what each kind opens, locks and
// empties, by the bill that is shown; the record picker of the partner's open bills; the tick of a line; the check of
// the money before a save; and a receipt settled, audited and undone, with what the server books on the delivery.

#include "tests/modules/account/account_fixture.h"

#include "controls/editors/select_data.h"
#include "platform/files/file_io.h"
#include "platform/files/ini_file.h"

#include <QSet>

namespace pellora {
namespace {

/// What the tests know of the two windows.
struct Twin {
    // partnerField names the partner both in the bill's header and in the source table, while
    // partnerKey and partnerCode are fields of the partner's own table. OpenSource reads the first
    // from the source bill and finds the partner by the second; the code is what a user types.
    QString program, partnerField, partnerTable, partnerKey, partnerCode, kindField;
    QString accountField, amountField;
    /// The source bills and their outstanding amount, and the fields of a line that name one.
    QString sourceTable, sourceKey, sourceNo, sourceOutstanding, lineKey, lineNo;
    // These name columns of the lines, apart from noPartner, the message shown when a line is
    // entered before a partner is chosen. settlingField has the same name as amountField in both
    // windows: given to Field it means the header, given to Col the line.
    QString outstandingField, settlingField, noPartner;
    /// A locked field is disabled, not read-only.
    bool disables = false;
};

// Designated initialisers have to follow the order of the members, so a new member of Twin needs
// its place in both of these. What is left out keeps its default, here disables as false.
const Twin kReceipt{.program = "I03",
                    .partnerField = "customerID",
                    .partnerTable = "TslCustomers",
                    .partnerKey = "customerID",
                    .partnerCode = "customerNo",
                    .kindField = "gatheringKindID",
                    .accountField = "accountGathering",
                    .amountField = "amountGathering",
                    .sourceTable = "TslDelivery",
                    .sourceKey = "deliveryID",
                    .sourceNo = "deliveryNo",
                    .sourceOutstanding = "amountReceivable",
                    .lineKey = "slDeliveryID",
                    .lineNo = "slDeliveryNo",
                    .outstandingField = "amountUngathered",
                    .settlingField = "amountGathering",
                    .noPartner = "请选择客户"};
const Twin kPayment{.program = "I02",
                    .partnerField = "supplierID",
                    .partnerTable = "TprSuppliers",
                    .partnerKey = "supplierID",
                    .partnerCode = "supplierNo",
                    .kindField = "payingKindID",
                    .accountField = "accountPaying",
                    .amountField = "amountPaying",
                    .sourceTable = "TprReceival",
                    .sourceKey = "receivalID",
                    .sourceNo = "receivalNo",
                    .sourceOutstanding = "amountPayable",
                    .lineKey = "prReceivalID",
                    .lineNo = "prReceivalNo",
                    .outstandingField = "amountUnpaid",
                    .settlingField = "amountPaying",
                    .noPartner = "请选择供应商",
                    .disables = true};

// The helpers serve both windows by taking the field names from m_twin, which Bill() sets. Bill()
// therefore has to run before Kind, Pick, NewBill, Amounts or MethodAndAccount, and again when a
// test changes from one window to the other. OpenSource is given its Twin and can be called
// earlier.
class SettlementBillsTest : public AccountTest {
protected:
    TfrmBill& Bill(const Twin& twin)
    {
        m_twin = twin;
        auto* bill = qobject_cast<TfrmBill*>(&Open(twin.program));
        if (bill == nullptr)
            throw std::runtime_error("no settlement bill");
        return *bill;
    }
    // The window is looked up again on each call, so these follow whichever bill was opened last;
    // they may be used only while that is a bill.
    TfrmBill& Shown() const { return *qobject_cast<TfrmBill*>(m_window.get()); }
    TqxGrid& Lines() const { return *Shown().Grid(); }
    int Col(const QString& field) const { return Lines().ColumnIndex(field); }

    // A fatal failure leaves just the function it happens in. The helpers pass it on with
    // ASSERT_NO_FATAL_FAILURE, and a test has to wrap its call in the same way or it would run on
    // after a failed step.
    void Field(const QString& field, const QString& text)
    {
        ASSERT_NO_FATAL_FAILURE(testing::TypeField(*m_window, field, text));
    }
    void Kind(const QString& number) { ASSERT_NO_FATAL_FAILURE(Field(m_twin.kindField, number)); }
    /// Whether the user can type into the field: open, neither read-only nor disabled.
    bool Typable(const QString& field) const
    {
        const QLineEdit& edit = Edit(field);
        return edit.isEnabled() && !edit.isReadOnly();
    }
    bool Required(const QString& field) const { return LabelColor(field) == kRequiredRed; }

    /// The source bill of the partner with the most outstanding, at least `least`: its key, number and partner.
    struct Source {
        // partner is the key and partnerCode the number that is typed. With no matching bill the
        // strings stay empty and outstanding is zero, which the tests assert against before they
        // go on.
        QString key, number, partner, partnerCode;
        Money outstanding;
    };
    Source OpenSource(const Twin& twin, const QString& least = "0")
    {
        // For the receipt this becomes: Select Top 1 %F% From TslDelivery Where status in
        // ('C','R') and amountReceivable>%L% Order By amountReceivable Desc. %F% and %L% are left
        // for Stored to fill. The comparison is strict: "200" finds bills with more than 200
        // outstanding, and "0" leaves out those already settled.
        const QString pattern = QString("Select Top 1 %1 From %2 Where status in ('C','R') and %3>%L% Order By %3 Desc")
                                    .arg("%F%", twin.sourceTable, twin.sourceOutstanding);
        Source source;
        // Stored gives back a single value, so each field of the bill is read by a query of its
        // own.
        const auto field = [&](const QString& name) {
            return Stored(pattern, {{"F", SqlText::Name(name)}, {"L", SqlText::Composed(least)}});
        };
        source.key = field(twin.sourceKey);
        source.number = field(twin.sourceNo);
        source.partner = field(twin.partnerField);
        source.outstanding = Money::Parse(field(twin.sourceOutstanding)).value_or(Money());
        const DataSet partners = m_cache->DataSets(twin.partnerTable)->Unfiltered();
        if (const std::optional<Row> partner = partners.Find(twin.partnerKey, source.partner))
            source.partnerCode = partner->Get(twin.partnerCode).Text().trimmed();
        return source;
    }

    /// Picks the source bill into the line through the picker of its number's column, and leaves the cell.
    void Pick(int row, const QString& number)
    {
        TqxGrid& grid = Lines();
        // The window has to be active, or the grid would not get the keyboard focus that its cell
        // editor needs.
        ASSERT_TRUE(testing::ActivateWindow(*m_window));
        grid.setFocus(Qt::MouseFocusReason);
        grid.FocusCellEdit(Col(m_twin.lineNo), row);
        // The window can refuse to enter this cell, as it does while no partner is chosen; the
        // pick would then go on in another column.
        ASSERT_EQ(grid.Col(), Col(m_twin.lineNo));
        grid.PopupButton()->click();
        TqxSelectData* picker = OpenPicker();
        ASSERT_NE(picker, nullptr);
        TqxGrid& offered = *picker->InnerGrid();
        // The picker lists the key in column 1 and the bill's number in column 2.
        const int found = offered.FindRow(2, number);
        ASSERT_GT(found, 0) << number.toStdString();
        offered.FocusCellEdit(2, found);
        picker->Ok();
        // Pending events are handled first, so that the picker has finished before Tab is sent to
        // the cell's editor.
        QApplication::processEvents();
        QTest::keyClick(grid.EditBox(), Qt::Key_Tab);
        ASSERT_EQ(grid.Cells(Col(m_twin.lineNo), row), number);
    }
    /// The record picker open now, or null; those picked from before wait to be freed.
    TqxSelectData* OpenPicker() const
    {
        TqxSelectData* open = nullptr;
        for (TqxSelectData* each : m_window->findChildren<TqxSelectData*>())
            if (!each->Released())
                open = each;
        return open;
    }
    void DoubleClickCell(int col, int row)
    {
        TqxGrid& grid = Lines();
        // The grid counts from 1 and the model from 0. A cell out of sight has its rectangle
        // outside the viewport and the clicks would miss it, so it is scrolled into view first.
        grid.scrollTo(grid.model()->index(row - 1, col - 1));
        const QPoint at = grid.visualRect(grid.model()->index(row - 1, col - 1)).center();
        // A plain click goes first, as from a real mouse, so that the double-click falls on a cell
        // that is already current.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    }
    QString Cell(const QString& field, int row = 1) const { return Lines().Cells(Col(field), row).trimmed(); }
    QString Total(const QString& field) const { return Lines().Cells(Col(field), Lines().SumRow()).trimmed(); }

    /// A new bill of the partner and the kind; the money fields are left as the kind makes them.
    void NewBill(const QString& partnerCode, const QString& kind)
    {
        Press(Qt::Key_F1);
        ASSERT_EQ(Shown().State(), TqxState::isInsert);
        // The partner is filled in before any line, since the source bills offered are those of
        // the partner.
        ASSERT_NO_FATAL_FAILURE(Field(m_twin.partnerField, partnerCode));
        ASSERT_NO_FATAL_FAILURE(Kind(kind));
    }
    // Types into both money fields, so it suits a kind that opens both, which is 0001 in either
    // window. For kinds that lock the discount the tests type the amount alone through Field.
    void Amounts(const QString& amount, const QString& discount = "0")
    {
        ASSERT_NO_FATAL_FAILURE(Field(m_twin.amountField, amount));
        ASSERT_NO_FATAL_FAILURE(Field("amountDiscount", discount));
    }
    void MethodAndAccount()
    {
        ASSERT_NO_FATAL_FAILURE(Field("methodID", First("TbsSettleMethods", "methodNo")));
        ASSERT_NO_FATAL_FAILURE(Field(m_twin.accountField, First("TbsBankAccounts", "accountNo")));
    }
    QString Key() const { return Shown().GetDataSet()->Get(Shown().KeyField()).Text(); }
    int StoredLines()
    {
        // The lines carry the header's key under the same field name, so KeyField() serves for
        // both tables.
        return Stored(
                   QString("Select Count(*) From %1 Where %2=%K%").arg(Shown().DetailTableName(), Shown().KeyField()),
                   {{"K", Key()}})
            .toInt();
    }

    Twin m_twin;
};

TEST_F(SettlementBillsTest, EachKindOpensLocksAndEmptiesTheFieldsThatItCallsFor)
{
    struct Case {
        const Twin* twin;
        const char* kind;
        // What the kind does to the method and account, to the two amounts and to the lines.
        // moneyOpen and moneyRequired stand for the method and the account together.
        bool moneyOpen, moneyRequired, amountOpen, discountOpen, linesOpen;
    };
    const Case cases[] = {
        {&kReceipt, "0001", true, true, true, true, true},     {&kReceipt, "0002", false, false, false, false, true},
        {&kReceipt, "0003", false, false, true, false, false}, {&kReceipt, "0004", false, false, true, false, false},
        {&kPayment, "0001", true, true, true, true, true},     {&kPayment, "0002", false, false, false, false, true},
        {&kPayment, "0003", false, false, true, false, false}, {&kPayment, "0004", true, true, true, false, false},
    };
    MessageBoxAnswerer answerer(AnswerYes);
    const Twin* shown = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twin->program.toStdString() + " " + c.kind);
        // The window is opened once for each Twin, and its cases run one after another in the same
        // unsaved bill. Each case thus also checks that returning to 0001 opens what the kind
        // before it had locked.
        if (shown != c.twin) {
            Bill(*c.twin);
            shown = c.twin;
            Press(Qt::Key_F1);
            ASSERT_EQ(Shown().State(), TqxState::isInsert);
        }
        // Everything filled in as a kind "0001" bill has it, then the kind chosen.
        ASSERT_NO_FATAL_FAILURE(Kind("0001"));
        // Typing needs open fields, which is why kind 0001 comes first. The values give the chosen
        // kind something to empty: a lock that left them in place would show in the checks below.
        ASSERT_NO_FATAL_FAILURE(MethodAndAccount());
        ASSERT_NO_FATAL_FAILURE(Amounts("500", "20"));
        ASSERT_NO_FATAL_FAILURE(Kind(c.kind));

        for (const QString& field : {QString("methodID"), c.twin->accountField}) {
            EXPECT_EQ(Typable(field), c.moneyOpen) << field.toStdString();
            EXPECT_EQ(Required(field), c.moneyRequired) << field.toStdString();
            // The text and the key behind it are checked apart, because a field that looks empty
            // could still hold the key of an account.
            EXPECT_EQ(Edit(field).text().isEmpty(), !c.moneyOpen) << field.toStdString();
            EXPECT_EQ(KeyHint(Edit(field)).isEmpty(), !c.moneyOpen) << field.toStdString();
            EXPECT_EQ(Child<QToolButton>("spb" + field).isEnabled(), c.moneyOpen) << field.toStdString();
        }
        if (!c.moneyOpen) {
            EXPECT_EQ(Edit("methodID").isEnabled(), !c.twin->disables) << "the payment disables what it locks";
        }
        EXPECT_EQ(Typable(c.twin->amountField), c.amountOpen);
        // A locked amount goes back to "0" and not to an empty text. Kind 0003, for example, keeps
        // the 500 but turns the discount of 20 into 0.
        EXPECT_EQ(Edit(c.twin->amountField).text().trimmed(), c.amountOpen ? "500" : "0");
        EXPECT_EQ(Typable("amountDiscount"), c.discountOpen);
        EXPECT_EQ(Edit("amountDiscount").text().trimmed(), c.discountOpen ? "20" : "0");
        EXPECT_EQ(Lines().ReadOnly(), !c.linesOpen);
        EXPECT_EQ(Shown().Options().Contains(boSingle), !c.linesOpen);
    }
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
}

TEST_F(SettlementBillsTest, TheKindsRulesFollowTheBillShownAndAnAllowanceIsStoredWithoutLines)
{
    MessageBoxAnswerer answerer(AnswerYes);
    const Source source = OpenSource(kReceipt);
    ASSERT_FALSE(source.partnerCode.isEmpty());
    Bill(kReceipt);
    EXPECT_TRUE(Child<QToolButton>("spbConfirm").isVisible()) << "the receipt shows its audit button from the start";
    EXPECT_TRUE(Child<QToolButton>("spbSetting").isHidden());
    // A line picked while the bill settled, then the kind changed to an allowance: the line is not stored.
    ASSERT_NO_FATAL_FAILURE(NewBill(source.partnerCode, "0001"));
    EXPECT_EQ(KeyHint(Edit("orgID")), m_cache->OrgID());
    EXPECT_EQ(KeyHint(Edit("operator")), m_cache->EmpID());
    ASSERT_NO_FATAL_FAILURE(Pick(1, source.number));
    // The line is already in the grid when the kind changes, so the zero stored lines below come
    // from the save leaving it out, not from an empty grid.
    ASSERT_NO_FATAL_FAILURE(Kind("0003"));
    ASSERT_NO_FATAL_FAILURE(Field("amountGathering", "80"));
    Press(Qt::Key_F3);
    ASSERT_EQ(Shown().State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(StoredField("amountGathering"), "80");
    EXPECT_EQ(StoredLines(), 0);
    EXPECT_EQ(Cell(m_twin.lineNo), "") << "the window shows the bill as stored";
    const QString allowance = Key();
    // The installation remembers the number of a bill stored without lines as it does any other's, so that the
    // numbers it gives while the server is silent come after it.
    const IniFile numbers(FindFile(FindFile(m_cache->GetAppPath(), "Cache"), "BillNo.ini"));
    // The entry is found by the tenant's AspID and by the prefix with the client number, and it
    // holds the whole number of the bill, not just its counter.
    EXPECT_EQ(numbers.Read(m_cache->AspID(), "AG-" + m_cache->ClientNo()), StoredField("gatheringNo").trimmed());

    // A new bill has no kind yet: nothing that the allowance locked stays locked.
    Press(Qt::Key_F1);
    EXPECT_FALSE(Shown().Options().Contains(boSingle));
    EXPECT_FALSE(Lines().ReadOnly());
    EXPECT_TRUE(Typable("amountDiscount"));
    // Giving up the new bill brings the allowance back into the window, which the next check of
    // Key() confirms; the locks must come back with it.
    Press(Qt::Key_F4);

    // Shown again and edited, the allowance is saved as an allowance, whatever the window showed before.
    ASSERT_EQ(Key(), allowance);
    EXPECT_TRUE(Shown().Options().Contains(boSingle));
    Press(Qt::Key_F2);
    ASSERT_EQ(Shown().State(), TqxState::isEdit);
    EXPECT_TRUE(Lines().ReadOnly()) << "the lines stay locked while an allowance is edited";
    EXPECT_FALSE(Typable("amountDiscount"));
    EXPECT_TRUE(Typable("amountGathering"));
    // The amount changes from 80 to 90, so that the value read back proves that the edit was
    // stored.
    ASSERT_NO_FATAL_FAILURE(Field("amountGathering", "90"));
    Press(Qt::Key_F3);
    ASSERT_EQ(Shown().State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(StoredField("amountGathering"), "90");
    EXPECT_EQ(StoredLines(), 0);
    Grab("receipt-allowance");
}

TEST_F(SettlementBillsTest, ThePickerOffersOnlyThePartnersOpenBillsAndWaitsForAPartner)
{
    for (const Twin* twin : {&kReceipt, &kPayment}) {
        SCOPED_TRACE(twin->program.toStdString());
        MessageBoxAnswerer answerer(AnswerYes);
        const Source source = OpenSource(*twin);
        ASSERT_FALSE(source.partnerCode.isEmpty());
        Bill(*twin);
        Press(Qt::Key_F1);
        TqxGrid& grid = Lines();
        ASSERT_TRUE(testing::ActivateWindow(*m_window));
        grid.setFocus(Qt::MouseFocusReason);
        // Nothing but the partner is missing here: entering the number's cell must bring exactly
        // one message and leave the current column as it was.
        const QStringList said = Said(answerer, [&] { grid.FocusCellEdit(Col(twin->lineNo), 1); });
        EXPECT_EQ(said, QStringList{twin->noPartner});
        EXPECT_NE(grid.Col(), Col(twin->lineNo)) << "the cell is not entered";

        ASSERT_NO_FATAL_FAILURE(Field(twin->partnerField, source.partnerCode));
        // Typing the partner took the focus to the header, so the grid needs it again before the
        // cell is entered.
        grid.setFocus(Qt::MouseFocusReason);
        grid.FocusCellEdit(Col(twin->lineNo), 1);
        EXPECT_EQ(grid.Col(), Col(twin->lineNo));
        grid.PopupButton()->click();
        TqxSelectData* picker = OpenPicker();
        ASSERT_NE(picker, nullptr);
        QSet<QString> offered;
        const TqxGrid& rows = *picker->InnerGrid();
        // A width of -1 hides the column, but its cells can still be read, and the loop below
        // takes the keys from them.
        EXPECT_EQ(rows.ColWidths(1), -1) << "the key is not shown";
        EXPECT_EQ(rows.Columns(2)->Title(), m_cache->GetFieldDesc(twin->sourceNo));
        // Row 0 is the heading, and the first row without a key ends the list.
        for (int row = 1; row < rows.RowCount() && !rows.Cells(1, row).isEmpty(); ++row)
            offered << rows.Cells(1, row);
        picker->Cancel();
        QApplication::processEvents();
        // The same bills are asked for with a query of the test's own. Sets are compared, so the
        // order in the picker does not matter, but a bill too many or too few does.
        DataSet expected;
        ASSERT_TRUE(m_cache->GetData(
            expected,
            ComposeSql(QString("Select %1 From %2 Where %3=%P% and status in ('C','R') and %4>0")
                           .arg(twin->sourceKey, twin->sourceTable, twin->partnerField, twin->sourceOutstanding),
                       {{"P", source.partner}})));
        QSet<QString> open;
        for (const Row row : expected)
            open << row.Get(0).Text();
        // Two empty sets would be equal too, so there has to be at least one open bill.
        EXPECT_FALSE(open.isEmpty());
        EXPECT_EQ(offered, open);

        ASSERT_NO_FATAL_FAILURE(Pick(1, source.number));
        EXPECT_EQ(Cell(twin->lineKey), source.key);
        // Both sides are compared as Money, because the cell's text and the stored value may have
        // different decimals.
        EXPECT_EQ(Money::Parse(Cell(twin->outstandingField)), source.outstanding);
        EXPECT_EQ(Cell("tick"), "") << "a picked line starts unticked";
        Grab(twin == &kReceipt ? "receipt-picked" : "payment-picked");
        Press(Qt::Key_F4);
    }
}

TEST_F(SettlementBillsTest, TickingTakesTheOutstandingAmountAndADoubleClickElsewhereLeavesATypedOne)
{
    MessageBoxAnswerer answerer(AnswerYes);
    const Source source = OpenSource(kReceipt);
    // With nothing outstanding, a ticked and an unticked line would show the same amount.
    ASSERT_GT(source.outstanding, Money());
    Bill(kReceipt);
    ASSERT_NO_FATAL_FAILURE(NewBill(source.partnerCode, "0001"));
    ASSERT_NO_FATAL_FAILURE(Pick(1, source.number));
    // The grid shows two decimals, so the amount is written in the same way to be compared as
    // text.
    const QString full = source.outstanding.Fixed(2);

    DoubleClickCell(Col("tick"), 1);
    EXPECT_EQ(Cell("tick"), "1");
    EXPECT_EQ(Cell("amountGathering"), full);
    EXPECT_EQ(Total("amountGathering"), full);
    // The tick goes from empty to "1" and then to "0", not back to empty, and taking it away sets
    // the amount to zero.
    DoubleClickCell(Col("tick"), 1);
    EXPECT_EQ(Cell("tick"), "0");
    EXPECT_EQ(Cell("amountGathering"), "0.00");
    // The space bar ticks as the double-click does.
    Lines().FocusCellEdit(Col("tick"), 1);
    // The key is sent to the grid itself and not to a cell editor.
    QTest::keyClick(&Lines(), Qt::Key_Space);
    EXPECT_EQ(Cell("amountGathering"), full);

    // The typed amount differs from the outstanding one, so a double-click wrongly taken for a
    // tick would show: it would put the amount to zero or to the full sum.
    ASSERT_NO_FATAL_FAILURE(testing::TypeCell(*m_window, Lines(), Col("amountGathering"), 1, "12.34"));
    DoubleClickCell(Col("remark"), 1);
    EXPECT_EQ(Cell("amountGathering"), "12.34");
    EXPECT_EQ(Cell("tick"), "1");
    Press(Qt::Key_F4);
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
}

TEST_F(SettlementBillsTest, AKindThatSettlesNeedsMoneyAndDiscountToReachItsLines)
{
    MessageBoxAnswerer answerer(AnswerYes);
    const Source source = OpenSource(kReceipt, "1000");
    ASSERT_GE(source.outstanding, Money(1000));
    Bill(kReceipt);
    ASSERT_NO_FATAL_FAILURE(NewBill(source.partnerCode, "0001"));
    ASSERT_NO_FATAL_FAILURE(MethodAndAccount());
    ASSERT_NO_FATAL_FAILURE(Pick(1, source.number));
    ASSERT_NO_FATAL_FAILURE(testing::TypeCell(*m_window, Lines(), Col("amountGathering"), 1, "1000"));

    // 899.99 + 100 = 999.99, one cent less than the 1000 that the line settles.
    ASSERT_NO_FATAL_FAILURE(Amounts("899.99", "100"));
    EXPECT_EQ(Said(answerer, [&] { Press(Qt::Key_F3); }), QStringList{"收款金额小于收款总计，请核对"});
    EXPECT_EQ(Shown().State(), TqxState::isInsert);
    EXPECT_EQ(Cell("amountGathering"), "1000") << "the bill stays as typed";

    // An amount that is no number is named, and nothing is saved.
    Edit("amountGathering").setText("9OO");
    const QStringList said = Said(answerer, [&] { Press(Qt::Key_F3); });
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains("9OO")) << said[0].toStdString();
    EXPECT_EQ(Shown().State(), TqxState::isInsert);

    // 900 + 100 = 1000 equals the lines exactly, which is enough; the discount counts towards the
    // lines as money does.
    ASSERT_NO_FATAL_FAILURE(Amounts("900", "100"));
    Press(Qt::Key_F3);
    ASSERT_EQ(Shown().State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(StoredLines(), 1);
    EXPECT_EQ(StoredField("amountGathering"), "900");
    EXPECT_EQ(StoredField("amountDiscount"), "100");
}

TEST_F(SettlementBillsTest, MoneyPaidAheadNeedsItsAccountForAPaymentAndNotForAReceipt)
{
    MessageBoxAnswerer answerer(AnswerYes);
    const Source supplier = OpenSource(kPayment);
    Bill(kPayment);
    ASSERT_NO_FATAL_FAILURE(NewBill(supplier.partnerCode, "0004"));
    ASSERT_NO_FATAL_FAILURE(Field("amountPaying", "300"));
    // The method and account are still empty, and a payment of this kind requires them. The last
    // message is the one checked, as there may be more than one.
    const QStringList said = Said(answerer, [&] { Press(Qt::Key_F3); });
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.last().contains("不允许为空")) << said.last().toStdString();
    EXPECT_EQ(Shown().State(), TqxState::isInsert);
    // The same unsaved bill is completed and saved, which shows that the refusal lost nothing that
    // was typed.
    ASSERT_NO_FATAL_FAILURE(MethodAndAccount());
    Press(Qt::Key_F3);
    ASSERT_EQ(Shown().State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(StoredField("amountPaying"), "300");
    EXPECT_EQ(StoredLines(), 0);

    const Source customer = OpenSource(kReceipt);
    Bill(kReceipt);
    ASSERT_NO_FATAL_FAILURE(NewBill(customer.partnerCode, "0004"));
    ASSERT_NO_FATAL_FAILURE(Field("amountGathering", "300"));
    // The same kind number is saved here without method or account, since a receipt locks both for
    // it.
    Press(Qt::Key_F3);
    EXPECT_EQ(Shown().State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
}

TEST_F(SettlementBillsTest, AnAuditedReceiptSettlesTheDeliveryAndItsUndoTakesThatBack)
{
    MessageBoxAnswerer answerer(AnswerYes);
    const Source source = OpenSource(kReceipt, "200");
    ASSERT_GT(source.outstanding, Money(200));
    const auto outstanding = [&] {
        // An amount that cannot be read gives -1, which no expected value matches, so a failed
        // read cannot pass for a settled delivery.
        return Money::Parse(
                   Stored("Select amountReceivable From TslDelivery Where deliveryID=%K%", {{"K", source.key}}))
            .value_or(Money(-1));
    };
    const auto advance = [&] {
        return Stored("Select depositSL From TslCustomers Where customerID=%K%", {{"K", source.partner}});
    };
    // Kept as the stored text, so that the undo at the end has to restore it to the letter.
    const QString advanceBefore = advance();
    Bill(kReceipt);

    // More than is outstanding: the bill is stored, and the server refuses its audit with the reason, which the
    // window shows.
    ASSERT_NO_FATAL_FAILURE(NewBill(source.partnerCode, "0001"));
    ASSERT_NO_FATAL_FAILURE(MethodAndAccount());
    ASSERT_NO_FATAL_FAILURE(Pick(1, source.number));
    // One more than is outstanding: 250.00, for example, gives 251.00. The header gets the same
    // amount, or the window would refuse the save and the audit would never be tried.
    const QString beyond = (source.outstanding + Money(1)).Fixed(2);
    ASSERT_NO_FATAL_FAILURE(testing::TypeCell(*m_window, Lines(), Col("amountGathering"), 1, beyond));
    ASSERT_NO_FATAL_FAILURE(Amounts(beyond));
    Press(Qt::Key_F3);
    ASSERT_EQ(Shown().State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    QStringList said = Said(answerer, [&] { Press(Qt::Key_F12); });
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains(source.number)) << said[0].toStdString();
    EXPECT_EQ(StoredField("status"), "U");
    EXPECT_EQ(Button(), "审核F12");
    // A refused audit has to leave the delivery as it was, not partly settled.
    EXPECT_EQ(outstanding(), source.outstanding);
    Press(Qt::Key_F5);

    // 150 for 100 settled: the 50 over joins the customer's advance.
    ASSERT_NO_FATAL_FAILURE(NewBill(source.partnerCode, "0001"));
    ASSERT_NO_FATAL_FAILURE(MethodAndAccount());
    ASSERT_NO_FATAL_FAILURE(Pick(1, source.number));
    ASSERT_NO_FATAL_FAILURE(testing::TypeCell(*m_window, Lines(), Col("amountGathering"), 1, "100"));
    ASSERT_NO_FATAL_FAILURE(Amounts("150"));
    Press(Qt::Key_F3);
    ASSERT_EQ(Shown().State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    said = Said(answerer, [&] { Press(Qt::Key_F12); });
    EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
    EXPECT_EQ(StoredField("status"), "C");
    EXPECT_EQ(Button(), "反审核F12");
    // The delivery goes down by the 100 on its line and not by the 150 received.
    EXPECT_EQ(outstanding(), source.outstanding - Money(100));
    const QString advanceAfter = advance();
    // An advance that is still empty counts as zero, so the sum also holds for a customer who
    // never had one.
    EXPECT_EQ(Money::Parse(advanceAfter).value_or(Money()), Money::Parse(advanceBefore).value_or(Money()) + Money(50));
    // The cached customers were read again: the window's next bill sees the new advance.
    const DataSet customers = m_cache->DataSets("TslCustomers")->Unfiltered();
    EXPECT_EQ(Money::Parse(customers.Find("customerID", source.partner)->Get("depositSL").Text()),
              Money::Parse(advanceAfter));
    Grab("receipt-audited");

    // One press undoes both bookings: the 100 is outstanding again and the 50 leaves the advance.
    Press(Qt::Key_F12);
    EXPECT_EQ(StoredField("status"), "U");
    EXPECT_EQ(outstanding(), source.outstanding);
    EXPECT_EQ(advance(), advanceBefore);
}

TEST_F(SettlementBillsTest, PaymentsOfEachKindAreBookedOnTheReceiptOfGoodsAndUndoneInTurn)
{
    MessageBoxAnswerer answerer(AnswerYes);
    const Source source = OpenSource(kPayment, "500");
    // The cases settle 100 + 200 = 300 on this one receipt, so more than 500 leaves room for all
    // of them.
    ASSERT_GT(source.outstanding, Money(500));
    const auto paid = [&] {
        return Money::Parse(Stored("Select amountPaid From TprReceival Where receivalID=%K%", {{"K", source.key}}))
            .value_or(Money(-1));
    };
    const Money paidBefore = paid();
    struct Case {
        const char* kind;
        /// The header amount, and what the one line settles; none for a kind without lines.
        const char* amount;
        const char* settled;
    };
    // Money paid ahead first, so that the next payment can settle out of it.
    const Case cases[] = {
        {"0004", "300", nullptr}, {"0002", nullptr, "100"}, {"0003", "50", nullptr}, {"0001", "200", "200"}};
    Bill(kPayment);
    QStringList keys;
    // What the audited payments have settled so far: 0, 100, 100 and 300 after the four cases.
    Money settled;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_NO_FATAL_FAILURE(NewBill(source.partnerCode, c.kind));
        // The window is asked instead of the kind: 0004 and 0001 leave the method open, while 0002
        // and 0003 lock it and could not be typed into.
        if (Typable("methodID")) {
            ASSERT_NO_FATAL_FAILURE(MethodAndAccount());
        }
        if (c.settled != nullptr) {
            ASSERT_NO_FATAL_FAILURE(Pick(1, source.number));
            ASSERT_NO_FATAL_FAILURE(testing::TypeCell(*m_window, Lines(), Col("amountPaying"), 1, c.settled));
            settled += *Money::Parse(QString(c.settled));
        }
        if (c.amount != nullptr) {
            ASSERT_NO_FATAL_FAILURE(Field("amountPaying", c.amount));
        }
        Press(Qt::Key_F3);
        ASSERT_EQ(Shown().State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
        EXPECT_EQ(StoredLines(), c.settled != nullptr ? 1 : 0);
        const QStringList said = Said(answerer, [&] { Press(Qt::Key_F12); });
        EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
        EXPECT_EQ(StoredField("status"), "C");
        // Kinds 0004 and 0003 have no lines and must leave the receipt's paid amount unchanged.
        EXPECT_EQ(paid(), paidBefore + settled);
        // One key for each case, in the same order, so that keys[n] belongs to cases[n] in the
        // loop below.
        keys << Key();
    }
    // Undone last first: each takes back what its audit booked.
    for (qsizetype n = keys.size() - 1; n >= 0; --n) {
        SCOPED_TRACE(cases[n].kind);
        // Locate moves the data to the payment and FillText then shows that row; F12 acts on the
        // payment in the window, so both are needed before it is pressed.
        ASSERT_TRUE(Shown().GetDataSet()->Locate("payingID", keys[n]));
        Shown().FillText();
        ASSERT_EQ(Button(), "反审核F12");
        const QStringList said = Said(answerer, [&] { Press(Qt::Key_F12); });
        EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
        EXPECT_EQ(StoredField("status"), "U");
        // The sum runs back from 300 to 100, stays there for 0003, and reaches 0 with 0002. That
        // payment drew on the money paid ahead by 0004, which is why 0004 is undone after it.
        if (cases[n].settled != nullptr)
            settled -= *Money::Parse(QString(cases[n].settled));
        EXPECT_EQ(paid(), paidBefore + settled);
    }
}

} // namespace
} // namespace pellora
