// The till's dialogs, worked with the keys and the mouse as a cashier works them: the number box of both modes, the
// command list and its file, the checkout with its confirmations, and the viewer of held and stored sales.

#include "controls/grid/grid.h"
#include "modules/retail/windows/numeric_dialog.h"
#include "modules/retail/windows/pay_dialog.h"
#include "modules/retail/windows/shortcut_dialog.h"
#include "platform/data/data_set.h"
#include "platform/error.h"
#include "platform/files/file_io.h"
#include "platform/text/code_page.h"
#include "shell/query/sale_details.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/shell/bill/bill_typing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace pellora::retail {
namespace {

using testing::ActivateWindow;
using testing::TypeKeys;

/// Shows a dialog as the till does, but without a modal loop of its own, so that the test can work it.
template <typename Dialog>
void Show(Dialog& dialog)
{
    // The window must be active before any key is sent, since Press looks for the focused widget
    // and an inactive window has none. A failed ASSERT leaves only this function, so a caller that
    // must stop wraps the call in ASSERT_NO_FATAL_FAILURE.
    dialog.FormCreate();
    dialog.show();
    ASSERT_TRUE(ActivateWindow(dialog));
}

/// Keys as the cashier presses them where the focus is: "\n" is Enter, "\b" Backspace, "\t" Tab.
void Press(const QString& keys)
{
    for (const QChar key : keys) {
        // The focus is looked up again for each key, because Enter and Tab move it: "200\n50" puts
        // 200 in one field and 50 in the next.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (key == u'\n')
            QTest::keyClick(focused, Qt::Key_Return);
        else if (key == u'\b')
            QTest::keyClick(focused, Qt::Key_Backspace);
        else if (key == u'\t')
            QTest::keyClick(focused, Qt::Key_Tab);
        else
            TypeKeys(*focused, QString(key));
    }
}

/// A key that closes the dialog, as Alt with a button's letter does once the button has shown itself pressed.
void PressToClose(const QWidget& dialog, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    // The wait ends as soon as the dialog is hidden, and gives up after two seconds. Being an
    // EXPECT, it records the failure and lets the test go on to its own checks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 2000));
}

// The number dialog

struct NumericCase {
    const char* what;
    bool integer;
    // The text in the box when the dialog shows. It is selected as a whole, so the first key that
    // is accepted replaces it.
    QString start;
    QString keys;
    QString shown;
};

TEST(NumericDialogTest, TakesOnlyTheKeysOfANumberOfItsMode)
{
    // The second case in steps: the first "-" replaces the selected "0", "12" follows, the second
    // "-" is refused and "3" is added, which gives "-123". A sign or point is accepted again when
    // the one already there is selected and so about to be replaced.
    const NumericCase cases[] = {
        {"a whole number over the start value", true, "5", "12", "12"},
        {"one sign, wherever it is typed", true, "0", "-12-3", "-123"},
        {"no point in a whole number", true, "0", "1.5", "15"},
        {"a sign that replaces the selected one", true, "-5", "-", "-"},
        {"letters and blanks are dropped", true, "0", "a 7x", "7"},
        {"Backspace takes the last digit", true, "0", "123\b", "12"},
        {"one point in a decimal", false, "0.00", "3.5.0", "3.50"},
        {"no sign in a decimal", false, "0.00", "-2", "2"},
        {"a point that replaces the selected one", false, "1.25", ".5", ".5"},
    };
    for (const NumericCase& test : cases) {
        SCOPED_TRACE(test.what);
        // A new dialog for each case, so that no text, mode or selection carries over from the one
        // before.
        TfrmNumeric dialog;
        dialog.SetTitle("单价");
        if (test.integer)
            dialog.SetIsInteger(true);
        else
            dialog.SetIsFloat(true);
        // Choosing a mode writes that mode's nought into the box, "0" or "0.00", so the start
        // value has to go in after it.
        dialog.Edit1()->setText(test.start);
        Show(dialog);
        ASSERT_EQ(QApplication::focusWidget(), dialog.Edit1());
        EXPECT_EQ(dialog.Edit1()->selectedText(), test.start);
        Press(test.keys);
        EXPECT_EQ(dialog.Edit1()->text(), test.shown);
        // None of the keys in the cases may close or confirm the dialog, even those that it drops.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.Confirmed());
    }
}

TEST(NumericDialogTest, EnterConfirmsEscapeCancelsAndNothingIsPastedPastTheKeys)
{
    TfrmNumeric dialog;
    dialog.SetTitle("兑换");
    EXPECT_EQ(dialog.windowTitle(), "兑换");
    EXPECT_EQ(dialog.Label1()->text(), "兑换");
    dialog.SetIsFloat(true);
    EXPECT_EQ(dialog.Edit1()->text(), "0.00");
    // A change of mode also replaces the nought of the earlier mode, so the box goes from "0.00"
    // to "0".
    dialog.SetIsInteger(true);
    EXPECT_EQ(dialog.Edit1()->text(), "0");

    QApplication::clipboard()->setText("12abc");
    // Without this check a clipboard that did not take the text would let the paste test below
    // pass for the wrong reason.
    ASSERT_EQ(QApplication::clipboard()->text(), "12abc");
    Show(dialog);
    QTest::keyClick(dialog.Edit1(), Qt::Key_V, Qt::ControlModifier);
    // Not even the digits of "12abc" arrive: the paste is refused as a whole, not filtered down to
    // 12.
    EXPECT_EQ(dialog.Edit1()->text(), "0");
    Press("40\n");
    EXPECT_TRUE(dialog.Confirmed());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Edit1()->text(), "40");
    EXPECT_FALSE(dialog.isVisible());

    // Shown again, it starts unconfirmed, and Escape leaves it so.
    dialog.show();
    ASSERT_TRUE(ActivateWindow(dialog));
    // The first round left the dialog confirmed, so showing it has to clear that. FormCreate is
    // not run again here, which means that the reset belongs to the showing.
    EXPECT_FALSE(dialog.Confirmed());
    // A digit is typed first, so that Escape is seen to reject a changed value too.
    Press("7");
    QTest::keyClick(dialog.Edit1(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.Confirmed());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

// The command list

class CommandListTest : public ::testing::Test {
protected:
    QString File() const { return m_folder.filePath("Cache/ShortCut.ini"); }
    // The text is written through ToCodePage and Stored() reads it back through FromCodePage, so
    // the tests compare text, Chinese included, and not bytes.
    void Store(const QString& content) { WriteFileDurably(File(), ToCodePage(content)); }
    QString Stored() const { return FromCodePage(ReadFile(File())); }

    // The list without any setting: each command's code is its own position, from "1" to "18".
    static QStringList Defaults()
    {
        QStringList codes;
        for (int position = 1; position <= kCommandCount; ++position)
            codes << QString::number(position);
        return codes;
    }

    QTemporaryDir m_folder;
    // Built from m_folder, so it must stay declared after it. The slash at the end is needed, as
    // the callers pass a folder path that ends in one.
    QString m_appPath = m_folder.path() + '/';
};

TEST_F(CommandListTest, ReadsEighteenTrimmedCodesFilledUpFromTheDefaults)
{
    // The size is asserted first because the names are then taken by index.
    ASSERT_EQ(CommandNames().size(), kCommandCount);
    EXPECT_EQ(CommandNames().first(), "结帐");
    EXPECT_EQ(CommandNames()[5], "计算器");
    EXPECT_EQ(CommandNames().last(), "退出系统");

    // Nothing has been stored yet, and the temporary folder is new for each test, so this reads a
    // missing file.
    EXPECT_EQ(ReadCommandList(m_appPath), Defaults()) << "no file";

    struct Stored {
        const char* what;
        QString content;
        QStringList first;
    };
    // Section and key are found in either case, and blanks around a code are trimmed. A list that
    // is too short is continued from its own length on: after "a", "B", "3" comes "4", not "1". An
    // empty value counts as no list at all, whereas an empty code between commas is kept as a
    // command without a key.
    const Stored cases[] = {
        {"another section only", "[Other]\r\nShortCut=9\r\n", {"1", "2"}},
        {"an empty value", "[ShortCut]\r\nShortCut=\r\n", {"1", "2"}},
        {"a short list with blanks", "[shortcut]\r\nSHORTCUT= a , B,3 \r\n", {"a", "B", "3", "4", "5"}},
        {"a code left empty", "[ShortCut]\r\nShortCut=1,,3\r\n", {"1", "", "3", "4"}},
    };
    for (const Stored& test : cases) {
        SCOPED_TRACE(test.what);
        Store(test.content);
        const QStringList codes = ReadCommandList(m_appPath);
        ASSERT_EQ(codes.size(), kCommandCount);
        EXPECT_EQ(codes.mid(0, test.first.size()), test.first);
        // The last code shows that the defaults fill the list right to its end, not just the
        // positions compared above.
        EXPECT_EQ(codes.last(), "18");
    }

    // Twenty codes go in, and the two beyond the eighteenth are dropped.
    Store("[ShortCut]\r\nShortCut=" + Defaults().join(',') + ",19,20\r\n");
    EXPECT_EQ(ReadCommandList(m_appPath), Defaults()) << "a longer list is cut";
}

TEST_F(CommandListTest, WritesTheCodesBackJoinedAndKeepsTheRestOfTheFile)
{
    Store("[Till]\r\nPrinter=收银\r\n");
    // Four codes that need care on the way out: blanks are trimmed, an empty code keeps its place,
    // a comma is removed because it would split one code into two, and a Chinese character has to
    // survive the code page. So " 01 ", "" and "9,9" are stored as "01,,99".
    QStringList codes = Defaults();
    codes[0] = " 01 ";
    codes[1] = "";
    codes[2] = "9,9";
    codes[17] = "退";
    WriteCommandList(m_appPath, codes);
    EXPECT_EQ(Stored(),
              "[Till]\r\nPrinter=收银\r\n[ShortCut]\r\nShortCut=01,,99,4,5,6,7,8,9,10,11,12,13,14,15,16,17,退\r\n");
    // Reading the file back shows that the places still agree: the empty second code has not moved
    // "99" forward.
    const QStringList read = ReadCommandList(m_appPath);
    EXPECT_EQ(read.mid(0, 3), QStringList({"01", "", "99"}));
    EXPECT_EQ(read.last(), "退");

    // A folder that cannot be made is an error, not a list that silently stays as it was.
    QTemporaryDir blocked;
    // A plain file takes the name that the folder needs, so the folder cannot be made.
    WriteFileDurably(blocked.filePath("Cache"), "not a folder");
    EXPECT_THROW(WriteCommandList(blocked.path() + '/', Defaults()), Error);
}

TEST(ShortCutDialogTest, ShowsTheNamesAndTakesTheCodesAsEditedHoweverItCloses)
{
    // There is no such folder, so the list starts as the defaults, and each row's code can be told
    // from its number.
    QStringList codes = ReadCommandList(QDir::tempPath() + "/no-such-folder/");
    TfrmShortCut dialog;
    // The dialog writes its edits back into this very list: codes is read at the end without being
    // fetched again. It is declared before the dialog, so that it outlives it.
    dialog.SetCommandList(codes);
    Show(dialog);
    EXPECT_EQ(dialog.windowTitle(), "定义快捷键");
    TqxGrid& grid = *dialog.Grid();
    EXPECT_EQ(grid.Columns(1)->Title(), "功能名称");
    EXPECT_EQ(grid.Columns(2)->Title(), "快捷键");
    EXPECT_EQ(grid.ColWidths(1), 100);
    EXPECT_EQ(grid.ColWidths(2), 100);
    ASSERT_EQ(grid.LastDataRow(), kCommandCount);
    // Grid rows count from 1 and the names from 0, hence row - 1.
    for (int row = 1; row <= kCommandCount; ++row) {
        EXPECT_EQ(grid.Cells(1, row), CommandNames()[row - 1]);
        EXPECT_EQ(grid.Cells(2, row), QString::number(row));
    }
    dialog.grab().save(QString(MODULE_SCREENS) + "/F02-shortcut.png");

    // A code is typed over in place; a comma never reaches it. The name beside it stays.
    testing::TypeCell(dialog, grid, 2, 1, "j,s");
    // The arguments are column, then row: this types into the name of the second command, which
    // must refuse it, while the line above typed into the code of the first.
    testing::TypeCell(dialog, grid, 1, 2, "x");
    EXPECT_EQ(grid.Cells(1, 2), "取消销售");
    // The code being typed when Escape closes the dialog is kept too.
    grid.FocusCellEdit(2, 18);
    ASSERT_EQ(QApplication::focusWidget(), grid.EditBox());
    // The old code "18" is selected first, so that "q" replaces it and is not added to it.
    QTest::keyClick(grid.EditBox(), Qt::Key_A, Qt::ControlModifier);
    Press("q");
    // The key goes to the cell's editor, not to the dialog, with "q" still uncommitted. Closing
    // must take the open cell over into the list first, or the last change would be lost.
    QTest::keyClick(grid.EditBox(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());

    ASSERT_EQ(codes.size(), kCommandCount);
    EXPECT_EQ(codes[0], "js");
    // The row whose name was typed at keeps its code.
    EXPECT_EQ(codes[1], "2");
    EXPECT_EQ(codes[17], "q");
}

// The checkout

class PayDialogTest : public ::testing::Test {
protected:
    /// The dialog of a sale of 88.00, as the till shows it.
    static std::unique_ptr<TfrmPay> OpenPay()
    {
        auto pay = std::make_unique<TfrmPay>();
        // A unit is a ten-thousandth, so 880'000 units are 88.00.
        pay->SetNeed(Money::FromUnits(880'000));
        // If the window cannot be activated, Show records the failure and returns. The dialog is
        // then handed over all the same, and the test goes on.
        Show(*pay);
        return pay;
    }

    /// The name of the control that has the focus now.
    static QString Focused()
    {
        const QWidget* focused = QApplication::focusWidget();
        return focused != nullptr ? focused->objectName() : QString();
    }
};

struct PayCase {
    // Shown with a failure, to tell which case it was.
    const char* what;
    /// Keys from the moment the dialog shows, its focus on the cash.
    QString keys;
    bool confirmed;
    QString received;
    // What the change field shows, negative while money is still due.
    QString change;
};

TEST_F(PayDialogTest, StartsOnTheCashWithEveryAmountAtNought)
{
    const std::unique_ptr<TfrmPay> opened = OpenPay();
    TfrmPay& pay = *opened;
    EXPECT_EQ(pay.windowTitle(), "结帐 - 欢迎下次在来！");
    EXPECT_NE(pay.findChild<QLabel*>("Panel2"), nullptr);
    EXPECT_EQ(pay.findChild<QLabel*>("Panel2")->text(), "结帐 - 欢迎再次光临！");
    EXPECT_EQ(pay.edtNeed()->text(), "88.00");
    // Each field with whether it is read-only: the four ways to pay can be typed in, the total
    // received and the change cannot.
    const std::pair<QLineEdit*, bool> fields[] = {
        {pay.edtCash(), false},     {pay.edtBankCard(), false}, {pay.edtShopCard(), false},
        {pay.edtShopBill(), false}, {pay.edtAct(), true},       {pay.edtReturn(), true},
    };
    for (const auto& [field, readOnly] : fields) {
        EXPECT_EQ(field->text(), "0.00") << field->objectName().toStdString();
        EXPECT_EQ(field->isReadOnly(), readOnly) << field->objectName().toStdString();
    }
    EXPECT_TRUE(pay.edtNeed()->isReadOnly());
    EXPECT_EQ(Focused(), "edtCash");
    // The nought is selected, so the first digit of the cash replaces it.
    EXPECT_EQ(pay.edtCash()->selectedText(), "0.00");
    pay.grab().save(QString(MODULE_SCREENS) + "/F02-pay.png");

    // Enter goes round the seven fields in their order, and no field of a sale left unpaid confirms it.
    const QStringList order = {"edtBankCard", "edtShopCard", "edtShopBill", "edtAct",
                               "edtReturn",   "edtNeed",     "edtCash"};
    // Seven Enters lead back to the cash, the read-only fields included. The change is negative
    // all the way round, so none of these Enters may close the dialog.
    for (const QString& next : order) {
        Press("\n");
        EXPECT_EQ(Focused(), next);
    }
    EXPECT_TRUE(pay.isVisible());
    // Nothing received less 88.00 due: leaving a field has worked out the change, which stood at
    // 0.00 before.
    EXPECT_EQ(pay.edtReturn()->text(), "-88.00");

    // Only an amount's characters reach the fields.
    Press("x1.2.5-");
    // The "x" and the second point are dropped, but the "-" is accepted at the end, so the keys
    // alone do not guarantee a number. Whether the text is an amount is decided when the field is
    // left.
    EXPECT_EQ(pay.edtCash()->text(), "1.25-");
}

TEST_F(PayDialogTest, ConfirmsByItselfOnlyAnExactPaymentOrTheSmallChangeThatItShows)
{
    // The cases fit one rule: leaving a field confirms the sale if the change is neither negative
    // nor 100 or more, and is the one already on show. The change field starts at 0.00, so "88"
    // matches at once. After "100" the new change of 12.00 is only shown, and the next Enter takes
    // it. After "50" the field shows -38.00, so the 38 that makes the sum exact is given one more
    // Enter. Text after a "\n" goes into the next field and is added: 100 and then 300 make 400.
    const PayCase cases[] = {
        {"the exact amount, at the first Enter", "88\n", true, "88.00", "0.00"},
        {"an overpayment shows its change first", "100\n", false, "100.00", "12.00"},
        {"and confirms at the next Enter", "100\n\n", true, "100.00", "12.00"},
        {"a change of 100 or more, never", "200\n\n\n\n\n\n\n\n\n", false, "200.00", "112.00"},
        {"a shortfall, never", "50\n\n\n\n\n\n\n\n\n", false, "50.00", "-38.00"},
        {"an amount lowered below what is due after the change was shown", "100\n-50\n", false, "50.00", "-38.00"},
        // The change of 312 was never shown before it would have been confirmed.
        {"an amount raised after the change was shown", "100\n300\n", false, "400.00", "312.00"},
        {"nor later, however often it is shown", "100\n300\n\n\n\n\n\n\n", false, "400.00", "312.00"},
        {"a smaller change raised is shown first", "100\n5\n", false, "105.00", "17.00"},
        {"and confirmed at the next Enter", "100\n5\n\n", true, "105.00", "17.00"},
        {"an amount made exact in two ways", "50\n38\n\n", true, "88.00", "0.00"},
        {"Tab leaves a field as Enter does", "88\t", true, "88.00", "0.00"},
    };
    for (const PayCase& test : cases) {
        SCOPED_TRACE(test.what);
        const std::unique_ptr<TfrmPay> opened = OpenPay();
        const TfrmPay& pay = *opened;
        // The cases with nine Enters go past a full round of the seven fields, so no field on the
        // way confirms what another refused.
        Press(test.keys);
        EXPECT_EQ(pay.Confirmed(), test.confirmed);
        EXPECT_EQ(pay.isVisible(), !test.confirmed);
        EXPECT_EQ(pay.edtAct()->text(), test.received);
        EXPECT_EQ(pay.edtReturn()->text(), test.change);
        // The payment agrees with the total on show, even where the sale was not confirmed.
        EXPECT_EQ(pay.GetPayment().received.Fixed(2), test.received);
    }
}

TEST_F(PayDialogTest, TheExactCashIsTakenAsTyped)
{
    const std::unique_ptr<TfrmPay> opened = OpenPay();
    TfrmPay& pay = *opened;
    Press("88\n");
    ASSERT_TRUE(pay.Confirmed());
    const Payment payment = pay.GetPayment();
    // Confirming does not rewrite the field: it still reads "88", not "88.00", while the payment
    // holds the amount.
    EXPECT_EQ(pay.edtCash()->text(), "88");
    EXPECT_EQ(payment.cash, Money(88));
    EXPECT_EQ(payment.received, Money(88));
    EXPECT_EQ(payment.bankCard, Money());
}

TEST_F(PayDialogTest, OkStoresThePresentTotalAlsoOfAFieldNotYetLeft)
{
    const std::unique_ptr<TfrmPay> opened = OpenPay();
    TfrmPay& pay = *opened;
    // The 200 has been left and counted. The 50 is still being typed in the bank card field, so
    // the total shown is 200.00 until something counts it.
    Press("200\n50");
    ASSERT_EQ(Focused(), "edtBankCard");
    EXPECT_EQ(pay.edtAct()->text(), "200.00");
    // The button counts the fields afresh before it confirms: 200 and 50 make 250, and less 88
    // that leaves 162. It accepts a change above 100, so that limit holds only for the
    // confirmation by Enter.
    QTest::mouseClick(pay.spbOK(), Qt::LeftButton);
    ASSERT_TRUE(pay.Confirmed());
    EXPECT_EQ(pay.edtAct()->text(), "250.00");
    EXPECT_EQ(pay.edtReturn()->text(), "162.00");
    const Payment payment = pay.GetPayment();
    EXPECT_EQ(payment.received, Money(250));
    EXPECT_EQ(payment.cash, Money(200));
    EXPECT_EQ(payment.bankCard, Money(50));
}

TEST_F(PayDialogTest, OkAndCancelAnswerToTheirKeys)
{
    const std::unique_ptr<TfrmPay> opened = OpenPay();
    TfrmPay& pay = *opened;
    // With 200 the change is 112.00, which Enter does not confirm, so the dialog is still open for
    // Alt+Y.
    Press("200\n");
    PressToClose(pay, Qt::Key_Y, Qt::AltModifier);
    EXPECT_TRUE(pay.Confirmed());
    EXPECT_EQ(pay.edtAct()->text(), "200.00");

    for (const auto& [what, key, modifiers] :
         {std::tuple("Escape", Qt::Key_Escape, Qt::NoModifier), std::tuple("Alt+N", Qt::Key_N, Qt::AltModifier)}) {
        SCOPED_TRACE(what);
        const std::unique_ptr<TfrmPay> again = OpenPay();
        const TfrmPay& cancelled = *again;
        // After this Enter the change of 12.00 is on show and one more would confirm the sale, so
        // it is the cancelling key that leaves it unconfirmed.
        Press("100\n");
        PressToClose(cancelled, key, modifiers);
        EXPECT_FALSE(cancelled.Confirmed());
        EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    }
}

TEST_F(PayDialogTest, AFieldThatHoldsNoNumberSaysSoAndKeepsTheFocus)
{
    // Nothing at all, a lone sign and a lone point: the keys allow each of them, yet none is an
    // amount.
    for (const QString& typed : {QString(), QString("-"), QString(".")}) {
        SCOPED_TRACE(typed.toStdString());
        const std::unique_ptr<TfrmPay> opened = OpenPay();
        TfrmPay& pay = *opened;
        Press("100\n");
        ASSERT_EQ(QApplication::focusWidget(), pay.edtBankCard());
        // It has to be in place before the Enter below, which brings up the message.
        const MessageBoxAnswerer answerer;
        // The Backspace removes the selected "0.00", so the field holds just what is typed here.
        Press("\b" + typed + "\n");
        // The message has taken the activation, and the focus can be asked for only once the
        // dialog is active again.
        ASSERT_TRUE(ActivateWindow(pay));
        EXPECT_EQ(answerer.Texts(), QStringList{"“银行卡”不是有效的金额，请重新输入"});
        EXPECT_EQ(QApplication::focusWidget(), pay.edtBankCard());
        // The change still comes from the last good count, 100 less 88: a field that cannot be
        // read changes no total.
        EXPECT_EQ(pay.edtReturn()->text(), "12.00");
        EXPECT_FALSE(pay.Confirmed());
        EXPECT_TRUE(pay.isVisible());

        // Nor does "确定(&Y)" take it.
        QTest::mouseClick(pay.spbOK(), Qt::LeftButton);
        // The button gives a message of its own, the second, instead of counting the field as
        // nought.
        EXPECT_EQ(answerer.Texts().size(), 2);
        EXPECT_FALSE(pay.Confirmed());
        EXPECT_TRUE(pay.isVisible());

        // Typed again, it counts.
        ASSERT_TRUE(ActivateWindow(pay));
        // The total is 100 again and its change of 12.00 is already on show, so this single Enter
        // confirms.
        Press("0\n");
        EXPECT_TRUE(pay.Confirmed());
        EXPECT_EQ(pay.edtAct()->text(), "100.00");
    }
}

// The viewer of sales and their lines

class RetailDetailsTest : public ::testing::Test {
protected:
    RetailDetailsTest()
    {
        m_sales.Open(Table({{"slID"},
                            {"slNo"},
                            {"dateSelled"},
                            {"actTotal", FieldType::Money},
                            {"amountCash", FieldType::Money},
                            {"amountBank", FieldType::Money},
                            {"amountCard", FieldType::Money},
                            {"amountBill", FieldType::Money},
                            {"remark"}}));
        // The first sale's 220 is paid with 170 in cash and 50 by bank card, and it equals its
        // lines below: 1 at 120 and 2 at 50. The other two agree with their lines in the same way,
        // 3 at 10.5 and 1 at 10.
        AddSale("{S1}", "RS-001-20240507-0001", "220", "170", "50", "老顾客");
        AddSale("{S2}", "RS-001-20240507-0002", "31.5", "31.5", "0", "");
        AddSale("{S3}", "RS-001-20240507-0003", "10", "0", "10", "");
        m_lines.Open(Table({{"slID"},
                            {"productID"},
                            {"productNo"},
                            {"productName"},
                            {"brandPrice", FieldType::Money},
                            {"disCount", FieldType::Money},
                            {"actPrice", FieldType::Money},
                            {"unitPrice", FieldType::Money},
                            {"qty", FieldType::Integer},
                            {"remark"}}));
        // The lines of several sales lie mixed, as the till appends them.
        AddLine("{S1}", "P1", "JK-01-M", "夹克 黑 M", "120", "1");
        AddLine("{S2}", "P2", "TS-07-L", "T恤 白 L", "10.5", "3");
        AddLine("{S1}", "P3", "KZ-02-30", "裤子 蓝 30", "50", "2");
        AddLine("{S3}", "P4", "WZ-01", "袜子", "10", "1", "换季");
    }

    void AddSale(const char* key, const char* number, const char* due, const char* cash, const char* bank,
                 const char* remark)
    {
        // The amounts are parsed without a check, so the text passed in must be a valid amount.
        // Shop card and voucher stay at nought.
        m_sales.AppendRecord({{"slID", key},
                              {"slNo", number},
                              {"dateSelled", "2024-05-07 10:15:30"},
                              {"actTotal", *Money::Parse(QString(due))},
                              {"amountCash", *Money::Parse(QString(cash))},
                              {"amountBank", *Money::Parse(QString(bank))},
                              {"amountCard", Money()},
                              {"amountBill", Money()},
                              {"remark", remark}});
    }
    void AddLine(const char* sale, const char* product, const char* number, const char* name, const char* price,
                 const char* qty, const char* remark = "")
    {
        // One price serves as brand, due and paid price, which goes with the discount of 100
        // percent, the full price. There is no field for a line's amount: the viewer has to work
        // it out.
        const Money unit = *Money::Parse(QString(price));
        m_lines.AppendRecord({{"slID", sale},
                              {"productID", product},
                              {"productNo", number},
                              {"productName", name},
                              {"brandPrice", unit},
                              {"disCount", Money(100)},
                              {"actPrice", unit},
                              {"unitPrice", unit},
                              {"qty", QString(qty).toInt()},
                              {"remark", remark}});
    }

    void ShowViewer()
    {
        m_viewer.setWindowTitle("[ 2024-05-07 ] - 挂单明细");
        // The viewer gets the addresses of the fixture's data sets, and gets them before it is
        // shown, since it fills both grids on showing.
        m_viewer.SetMDataSet(&m_sales);
        m_viewer.SetDDataSet(&m_lines);
        ASSERT_NO_FATAL_FAILURE(Show(m_viewer));
    }

    static void ClickRow(TqxGrid& grid, int row)
    {
        // Rows are counted from 1 as in the grid's own calls, while the model counts from 0, so
        // row 2 is index 1. The click goes to the viewport, which is where an item view takes the
        // mouse.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.model()->index(row - 1, 2)).center());
    }

    /// The cells of a grid's row from column 1 on.
    static QStringList RowOf(const TqxGrid& grid, int row)
    {
        QStringList cells;
        // Column 0 is left out, so the first cell of the result is column 1.
        for (int col = 1; col < grid.ColCount(); ++col)
            cells << grid.Cells(col, row);
        return cells;
    }

    // Both data sets are declared before the viewer that points to them, so they are destroyed
    // after it.
    DataSet m_sales;
    DataSet m_lines;
    TfrmRetailDetails m_viewer;
};

TEST_F(RetailDetailsTest, ShowsTheSalesWithTheirTotalsAndTheFirstSalesLines)
{
    ShowViewer();
    const TqxGrid& upper = *m_viewer.UpperGrid();
    const TqxGrid& lower = *m_viewer.LowerGrid();
    const QStringList saleTitles = {"",       "销售单号", "销售时间", "应收金额", "实收现金",
                                    "银行卡", "购物卡",   "购物券",   "备注"};
    const QStringList lineTitles = {"货号", "品名", "品牌价", "折扣", "应收价", "实收价", "数量", "金额", "备注", ""};
    for (int col = 1; col < upper.ColCount(); ++col)
        EXPECT_EQ(upper.Columns(col)->Title(), saleTitles[col - 1]);
    for (int col = 1; col < lower.ColCount(); ++col)
        EXPECT_EQ(lower.Columns(col)->Title(), lineTitles[col - 1]);
    // The key columns have no title and a width of -1, yet their cells can still be read: the
    // sale's key in column 1 here, the product's in column 10 of the lower grid.
    EXPECT_EQ(upper.ColWidths(1), -1);
    EXPECT_EQ(lower.ColWidths(10), -1);
    EXPECT_TRUE(upper.Columns(4)->IsCurrency());
    EXPECT_TRUE(lower.Columns(4)->IsPercent());
    EXPECT_TRUE(lower.Columns(7)->IsInteger());

    // A row for each sale, and their totals.
    ASSERT_EQ(upper.LastDataRow(), 3);
    EXPECT_EQ(upper.Cells(1, 2), "{S2}");
    EXPECT_EQ(upper.Cells(2, 3), "RS-001-20240507-0003");
    EXPECT_EQ(upper.CellText(3, 1), "2024-05-07 10:15:30");
    const int totals = upper.SumRow();
    // The selected row and the number of rows. It becomes "  2/3" once the second sale is
    // selected.
    EXPECT_EQ(upper.Cells(2, totals), "  1/3");
    // The totals add up the three sales: 220, 31.5 and 10 due, 170 and 31.5 in cash, 50 and 10 by
    // bank card. Blanks around a total are not part of the check.
    EXPECT_EQ(upper.Cells(4, totals).trimmed(), "261.50");
    EXPECT_EQ(upper.Cells(5, totals).trimmed(), "201.50");
    EXPECT_EQ(upper.Cells(6, totals).trimmed(), "60.00");

    // With none clicked, the first sale's lines, each with its amount.
    EXPECT_EQ(m_viewer.SelectedSale(), "{S1}");
    // Two of the four lines belong to the first sale, although a line of another sale lies between
    // them.
    ASSERT_EQ(lower.LastDataRow(), 2);
    // The amount in the eighth cell is price times quantity, so it has two decimals, while the
    // prices appear as they are stored.
    EXPECT_EQ(RowOf(lower, 1),
              QStringList({"JK-01-M", "夹克 黑 M", "120", "100", "120", "120", "1", "120.00", "", "P1"}));
    EXPECT_EQ(lower.Cells(1, 2), "KZ-02-30");
    EXPECT_EQ(lower.Cells(8, 2), "100.00");
    EXPECT_EQ(lower.Cells(1, lower.SumRow()), "  1/2");
    EXPECT_EQ(lower.Cells(7, lower.SumRow()).trimmed(), "3");
    // 120 and 100, the same 220.00 that the upper grid shows as due for this sale.
    EXPECT_EQ(lower.Cells(8, lower.SumRow()).trimmed(), "220.00");
    m_viewer.grab().save(QString(MODULE_SCREENS) + "/F02-held-sales.png");
}

TEST_F(RetailDetailsTest, SelectingASaleShowsItsLinesAndLeavesTheCallersLinesAsTheyWere)
{
    ShowViewer();
    TqxGrid& upper = *m_viewer.UpperGrid();
    const TqxGrid& lower = *m_viewer.LowerGrid();

    ClickRow(upper, 2);
    EXPECT_EQ(m_viewer.SelectedSale(), "{S2}");
    // The caller's sales data set moves along with the selection, so the caller finds the chosen
    // sale as its current record.
    EXPECT_EQ(m_sales.Text("slID"), "{S2}");
    ASSERT_EQ(lower.LastDataRow(), 1);
    EXPECT_EQ(lower.Cells(1, 1), "TS-07-L");
    EXPECT_EQ(lower.Cells(8, lower.SumRow()).trimmed(), "31.50");
    EXPECT_EQ(upper.Cells(2, upper.SumRow()), "  2/3");

    // The keys select as the mouse does.
    QTest::keyClick(&upper, Qt::Key_Down);
    // One row down from the second sale, and the lower grid has to follow without a click.
    EXPECT_EQ(m_viewer.SelectedSale(), "{S3}");
    ASSERT_EQ(lower.LastDataRow(), 1);
    EXPECT_EQ(lower.Cells(9, 1), "换季");

    // The viewer shows one sale's lines, but must not leave a filter on the data set it was given:
    // the caller would then see one line of the four.
    EXPECT_EQ(m_lines.FilterText(), "");
    EXPECT_EQ(m_lines.RecordCount(), 4);

    PressToClose(m_viewer, Qt::Key_Y, Qt::AltModifier);
    EXPECT_TRUE(m_viewer.ResultOK());
}

TEST_F(RetailDetailsTest, EscapeAndCloseChooseNothingAndEachShowStartsFromTheFirstSale)
{
    ShowViewer();
    // The selection leaves the first sale, so that finding it on {S1} after the next show proves a
    // fresh start and not a selection that never moved.
    ClickRow(*m_viewer.UpperGrid(), 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(m_viewer.ResultOK());
    EXPECT_FALSE(m_viewer.isVisible());

    // Shown again, it starts over from the first sale.
    ASSERT_NO_FATAL_FAILURE(Show(m_viewer));
    EXPECT_EQ(m_viewer.SelectedSale(), "{S1}");
    // The button is worked directly, and has to end the dialog as Escape does: rejected, with
    // nothing chosen.
    m_viewer.findChild<QPushButton*>("spbCancle")->click();
    EXPECT_FALSE(m_viewer.ResultOK());
    EXPECT_EQ(m_viewer.result(), QDialog::Rejected);
}

} // namespace
} // namespace pellora::retail
