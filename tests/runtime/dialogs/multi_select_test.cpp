// The multi-select dialog over the sample chain's styles: listing by a filter, picking by code, moving between the
// lists by buttons, double-clicks and keys, "所有", and the quoted keys that OK hands to the derived dialog.

#include "controls/grid/event_guard.h"
#include "controls/library/notice.h"
#include "controls/library/tree_nodes.h"
#include "platform/text/sql_text.h"
#include "runtime/dialogs/multi_select.h"
#include "tests/controls/library/message_boxes.h"
#include "tests/runtime/dialogs/sample_chain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace pellora {
namespace {

/// A dialog that keeps what its hook was handed, turns it into a result of its own, and may refuse.
class TfrmPickStyles : public TfrmMutiSelect {
public:
    void DoEvent() override
    {
        TfrmMutiSelect::DoEvent();
        handed << SelectValue();
        if (!refusal.isEmpty()) {
            ShowHintMessage(refusal);
            throw SilentAbort();
        }
        SetSelectValue("in (" + SelectValue() + ")");
    }

    QStringList handed;
    QString refusal;
};

class MultiSelectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { chain = std::make_unique<testing::SampleChain>(); }
    static void TearDownTestSuite() { chain.reset(); }

    void SetUp() override
    {
        styles = chain->Cache().DataSets("TbsStyles");
        ASSERT_NE(styles, nullptr);
        dialog.SetCache(&chain->Cache());
        dialog.SetItemData(styles);
        dialog.SetItemID("styleID");
        dialog.SetItemNo("styleNo");
        dialog.SetItemCaption("styleName");
        const DataSet all = styles->Unfiltered();
        const std::optional<Row> boot = all.Find("styleNo", "XZ2001");
        ASSERT_TRUE(boot);
        dialog.SetItemFilter("classID=" + QuotedStr(boot->Text("classID")));
        dialog.setWindowTitle("销售价格");
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    /// Types into a box and presses Enter there.
    void Enter(QLineEdit* box, const QString& text)
    {
        QApplication::setActiveWindow(&dialog);
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    /// A key pressed where the focus is, once the dialog is the active window again, as the desktop makes it.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : &dialog, key, modifiers);
        // A mnemonic clicks its button a moment later, as a click that the eye can follow.
        QTest::qWait(200);
    }

    /// The codes of the list's entries, in order, separated by blanks.
    static std::string Codes(const QListWidget& list)
    {
        QStringList codes;
        for (int row = 0; row < list.count(); ++row)
            codes << TfrmMutiSelect::EntryOf(*list.item(row)).Code;
        return codes.join(' ').toStdString();
    }
    static QString Quoted(const QStringList& codes)
    {
        QStringList keys;
        for (const QString& code : codes)
            keys << QuotedStr(chain->Key("TbsStyles", "styleNo", code));
        return keys.join(',');
    }
    static void DoubleClick(QListWidget& list, int row)
    {
        const QPoint at = list.visualItemRect(list.item(row)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }

    static inline std::unique_ptr<testing::SampleChain> chain;
    DataSet* styles = nullptr;
    TfrmPickStyles dialog;
};

TEST_F(MultiSelectTest, RowsComeByFilterAndByCodeAndOkQuotesTheirKeys)
{
    const MessageBoxAnswerer answers;
    const QString filter = styles->FilterText();
    const int position = styles->Position();

    Enter(dialog.edtTree(), "boots");
    EXPECT_EQ(Codes(*dialog.lvwSource()), "XZ2001 XZ2002 XZ1001");
    const QListWidgetItem& first = *dialog.lvwSource()->item(0);
    EXPECT_EQ(first.text(), "  XZ2001  女士粗跟短靴");
    EXPECT_EQ(TfrmMutiSelect::EntryOf(first).Key, chain->Key("TbsStyles", "styleNo", "XZ2001"));
    EXPECT_EQ(TfrmMutiSelect::EntryOf(first).Description, "女士粗跟短靴");
    EXPECT_FALSE(first.icon().isNull());
    EXPECT_TRUE(dialog.edtTree()->text().isEmpty());
    // Listing again adds no row twice; the shared table keeps its filter and its place.
    Enter(dialog.edtTree(), "boots");
    EXPECT_EQ(dialog.lvwSource()->count(), 3);
    EXPECT_EQ(styles->FilterText(), filter);
    EXPECT_EQ(styles->Position(), position);

    // A code is found whatever its case, once however often it is typed; one that is no style's is refused.
    Enter(dialog.edtItem(), "px2001");
    Enter(dialog.edtItem(), "PX2001 ");
    EXPECT_EQ(Codes(*dialog.lvwDest()), "PX2001");
    EXPECT_TRUE(dialog.edtItem()->text().isEmpty());
    EXPECT_TRUE(answers.Texts().isEmpty());
    Enter(dialog.edtItem(), "NOPE");
    EXPECT_EQ(answers.Texts(), QStringList{"编号不存在！"});
    EXPECT_EQ(dialog.edtItem()->text(), "NOPE");
    EXPECT_EQ(Codes(*dialog.lvwDest()), "PX2001");
    EXPECT_EQ(dialog.lvwSource()->count(), 3);
    dialog.grab().save(testing::ScreenFile("multi_select"));

    // A double-click moves an entry across; "添加所有" puts the rest after those chosen, each once.
    Enter(dialog.edtItem(), "XZ1001");
    DoubleClick(*dialog.lvwSource(), 1);
    EXPECT_EQ(Codes(*dialog.lvwSource()), "XZ2001 XZ1001");
    EXPECT_EQ(Codes(*dialog.lvwDest()), "PX2001 XZ1001 XZ2002");
    QTest::mouseClick(dialog.spbAddAll(), Qt::LeftButton);
    EXPECT_EQ(dialog.lvwSource()->count(), 0);
    EXPECT_EQ(Codes(*dialog.lvwDest()), "PX2001 XZ1001 XZ2002 XZ2001");

    // Back again by the button, and by Enter on the entry.
    dialog.lvwDest()->setCurrentRow(0);
    QTest::mouseClick(dialog.spbDeleteOne(), Qt::LeftButton);
    dialog.lvwDest()->setFocus();
    dialog.lvwDest()->setCurrentRow(2);
    QTest::keyClick(dialog.lvwDest(), Qt::Key_Return);
    EXPECT_EQ(Codes(*dialog.lvwSource()), "PX2001 XZ2001");
    EXPECT_EQ(Codes(*dialog.lvwDest()), "XZ1001 XZ2002");
    dialog.lvwSource()->setCurrentRow(1);
    QTest::mouseClick(dialog.spbAddOne(), Qt::LeftButton);
    ASSERT_EQ(Codes(*dialog.lvwDest()), "XZ1001 XZ2002 XZ2001");

    QTest::mouseClick(dialog.spbOK(), Qt::LeftButton);
    const QString keys = Quoted({"XZ1001", "XZ2002", "XZ2001"});
    EXPECT_EQ(dialog.handed, QStringList{keys});
    EXPECT_TRUE(keys.startsWith("'{") && !keys.contains(' ')) << keys.toStdString();
    EXPECT_EQ(dialog.SelectValue(), "in (" + keys + ")");
    EXPECT_TRUE(dialog.ResultOK());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(MultiSelectTest, ARefusedOkStaysOpenAndAllHandsAnEmptySelection)
{
    const MessageBoxAnswerer answers;
    Enter(dialog.edtTree(), "");
    Enter(dialog.edtItem(), "PX2001");
    ASSERT_EQ(dialog.lvwSource()->count(), 3);
    ASSERT_EQ(dialog.lvwDest()->count(), 1);

    // A refusal of the derived dialog keeps it open, from the keyboard too.
    dialog.refusal = "请输入调整的幅度";
    Press(Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(answers.Texts(), QStringList{"请输入调整的幅度"});
    EXPECT_EQ(dialog.handed, QStringList{Quoted({"PX2001"})});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.ResultOK());
    dialog.refusal.clear();

    QTest::mouseClick(dialog.chkAll(), Qt::LeftButton);
    EXPECT_TRUE(dialog.chkAll()->isChecked());
    EXPECT_EQ(dialog.lvwSource()->count(), 0);
    EXPECT_EQ(dialog.lvwDest()->count(), 0);
    EXPECT_TRUE(dialog.edtTree()->isReadOnly());
    EXPECT_TRUE(dialog.edtItem()->isReadOnly());
    EXPECT_TRUE(dialog.spbList()->isHidden());
    dialog.grab().save(testing::ScreenFile("multi_select_all"));
    // The locked boxes pick nothing.
    Enter(dialog.edtItem(), "PX2001");
    Enter(dialog.edtTree(), "");
    EXPECT_EQ(dialog.lvwDest()->count(), 0);
    EXPECT_EQ(dialog.lvwSource()->count(), 0);

    // The next OK hands only what is chosen now: nothing, for every row.
    QTest::mouseClick(dialog.spbOK(), Qt::LeftButton);
    EXPECT_EQ(dialog.handed, (QStringList{Quoted({"PX2001"}), ""}));
    EXPECT_EQ(dialog.SelectValue(), "in ()");
    EXPECT_TRUE(dialog.ResultOK());
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(MultiSelectTest, UncheckingAllFreesTheBoxesAndCancelChoosesNothing)
{
    QTest::mouseClick(dialog.chkAll(), Qt::LeftButton);
    QTest::mouseClick(dialog.chkAll(), Qt::LeftButton);
    EXPECT_FALSE(dialog.edtTree()->isReadOnly());
    EXPECT_FALSE(dialog.edtItem()->isReadOnly());
    EXPECT_FALSE(dialog.spbList()->isHidden());
    Enter(dialog.edtItem(), "XZ2002");
    EXPECT_EQ(Codes(*dialog.lvwDest()), "XZ2002");

    QTest::mouseClick(dialog.spbCancle(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.ResultOK());
    EXPECT_TRUE(dialog.handed.isEmpty());
    EXPECT_TRUE(dialog.SelectValue().isEmpty());
}

/// Keys and codes with quotes, percent signs, commas and line breaks are picked and handed on as they are.
TEST(MultiSelectKeysTest, KeysGoQuotedAsTheyAre)
{
    DataSet rows(Table({{"itemID"}, {"itemNo"}, {"itemName"}}));
    rows.AppendRecord({{"itemID", "a'b"}, {"itemNo", "X%1"}, {"itemName", "逗,号"}});
    rows.AppendRecord({{"itemID", "c,d\ne"}, {"itemNo", "X'2"}, {"itemName", "换\n行"}});
    TfrmMutiSelect dialog;
    dialog.SetItemData(&rows);
    dialog.SetItemID("itemID");
    dialog.SetItemNo("itemNo");
    dialog.SetItemCaption("itemName");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (const char* code : {"x%1", "X'2"}) {
        QTest::keyClicks(dialog.edtItem(), code);
        QTest::keyClick(dialog.edtItem(), Qt::Key_Return);
    }
    ASSERT_EQ(dialog.lvwDest()->count(), 2);
    EXPECT_EQ(dialog.lvwDest()->item(0)->text(), "  X%1  逗,号");
    QTest::mouseClick(dialog.spbOK(), Qt::LeftButton);
    EXPECT_EQ(dialog.SelectValue(), "'a''b','c,d\ne'");
}

} // namespace
} // namespace pellora
