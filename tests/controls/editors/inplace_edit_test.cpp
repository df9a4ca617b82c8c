/*
 * Tests what pop-up editors share, using a tree of two organisations, and separately a group of
 * radio buttons. The pop-up tests open the tree for the edit box, end it by a mnemonic or by
 * moving the focus, and check what the edit box received. While the tree is open its keys go
 * before the window's shortcuts; once it is released they reach the window again.
 */
#include "controls/editors/radio_group.h"
#include "controls/editors/tree_edit.h"
#include "tests/controls/editors/editor_fixture.h"

#include <QAction>
#include <QRadioButton>
#include <QTreeWidget>

namespace pellora::testing {
namespace {

class PopupProtocol : public EditorFixture {
protected:
    // "HQ" has an empty parent and is the root; "EAST" names "HQ" as its parent and so lies below
    // it.
    PopupProtocol() : orgs(Rows({"orgID", "orgName", "parentOrgID"}, {{"HQ", "总部", ""}, {"EAST", "华东区", "HQ"}}))
    {
        Show();
    }

    // The fields and the receiver are set before PopupAt(), so the tree has them when it opens.
    TqxTreeEdit* OpenTree(const QRect& anchor)
    {
        auto* tree = new TqxTreeEdit(&window);
        tree->SetParentControl(edit);
        tree->SetDataSet(&orgs);
        tree->SetKeyField("orgID");
        tree->SetCodeField("orgID");
        tree->SetDisplayField("orgName");
        tree->SetParentField("parentOrgID");
        tree->PopupAt(window, anchor, window.rect());
        return tree;
    }

    DataSet orgs;
};

TEST_F(PopupProtocol, MnemonicsOfTheBarWinOverTheWindowsShortcuts)
{
    // The window saves with Alt+S and cancels with Alt+C, as a bill does.
    int windowShortcuts = 0;
    for (const QKeySequence& keys : {QKeySequence(Qt::ALT | Qt::Key_S), QKeySequence(Qt::ALT | Qt::Key_C)}) {
        auto* action = new QAction(&window);
        action->setShortcut(keys);
        QObject::connect(action, &QAction::triggered, [&] { ++windowShortcuts; });
        window.addAction(action);
    }
    TqxTreeEdit* tree = OpenTree(QRect(100, 40, 20, 20));
    // Moves from "HQ" to "EAST"; accepting then writes the display field, "华东区", and not the key.
    Press(Qt::Key_Down);
    Press(Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(tree->Released());
    EXPECT_EQ(edit->text(), "华东区");
    EXPECT_EQ(windowShortcuts, 0);

    // Emptied so that the check after Alt+C shows that cancelling wrote nothing.
    edit->clear();
    tree = OpenTree(QRect(100, 40, 20, 20));
    Press(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(tree->Released());
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(windowShortcuts, 0);

    // Once the editor is gone the window has its shortcuts back.
    Press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(windowShortcuts, 1);
}

TEST_F(PopupProtocol, OpensWhereThereIsRoomAndEndsWhenAnotherControlTakesTheFocus)
{
    // Below the anchor and right-aligned to it; above it near the bottom of the window.
    TqxTreeEdit* tree = OpenTree(QRect(400, 40, 30, 20));
    // The anchor's right edge is 400 + 30 = 430, from which the width of 200 is taken; its bottom
    // is 40 + 20 = 60, and the tree starts 2 pixels lower.
    EXPECT_EQ(tree->geometry(), QRect(430 - 200, 62, 200, 200));
    EXPECT_TRUE(tree->Tree()->hasFocus()) << "the content takes the focus";
    EXPECT_TRUE(tree->isVisible());

    // A click on the grid of the window takes the focus there: a Cancel.
    Click(1, 1);
    EXPECT_TRUE(tree->Released());
    EXPECT_EQ(edit->text(), "");
    QPointer<TqxTreeEdit> ended(tree);
    // Releasing only ends the editor; the object lives on until the deferred deletion is
    // delivered, which is why Released() could still be asked above.
    Settle();
    EXPECT_TRUE(ended.isNull());

    tree = OpenTree(QRect(400, 300, 30, 20));
    // Above the anchor the tree ends where the anchor begins: 300 - 200 = 100, with no gap.
    EXPECT_EQ(tree->geometry(), QRect(230, 100, 200, 200));
}

TEST(RadioGroup, ItemsPositionsAndKeys)
{
    QWidget window;
    auto* group = new TqxRadioGroup(&window);
    group->SetItemIndex(1);
    EXPECT_EQ(group->GetItemIndex(), -1) << "before the items, nothing happens";
    group->SetItems("零售, 批发 ,调拨");
    // The blanks around the names are trimmed, and setting the items selects none of them.
    EXPECT_EQ(group->GetItems(), "零售,批发,调拨");
    EXPECT_EQ(group->GetItemIndex(), -1);
    EXPECT_EQ(group->GetText(), "");
    group->SetItemIndex(2);
    EXPECT_EQ(group->GetText(), "调拨");

    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(group->Button(0)->x(), 2);
    // QRect::right() is the last pixel inside the button, so 1 is added to reach its edge before
    // the gap of 10.
    EXPECT_EQ(group->Button(1)->x(), group->Button(0)->geometry().right() + 1 + 10) << "left to right, 10 apart";
    group->Button(2)->setFocus();
    QTest::keyClick(group->Button(2), Qt::Key_Left);
    EXPECT_EQ(group->GetItemIndex(), 1) << "the arrow keys move between the buttons";
    // -1 clears the choice, although a button was checked before.
    group->SetItemIndex(-1);
    EXPECT_EQ(group->GetItemIndex(), -1);
    group->SetBKColor(QColor(0xFF, 0xFF, 0xE1));
    group->resize(group->sizeHint());
    window.resize(group->sizeHint() + QSize(10, 10));
    KeepPicture(window, "radio_group");
    EXPECT_EQ(group->Button(1)->palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xE1));
}

} // namespace
} // namespace pellora::testing
