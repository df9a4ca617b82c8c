// The size groups through their real window against the real server with the sample chain: a group and its sizes
// stored together, their order changed by moving one size onto another, and the sizes that products are made in kept.
#include "tests/modules/partners_fixture.h"

#include "platform/values/guid.h"

#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QToolButton>

namespace pellora {
namespace {

/// Hands a list the drop at the end of a drag, as its viewport does.
struct ListDrop : QListWidget {
    static void Deliver(QListWidget& list, QDropEvent& drop) { (list.*(&ListDrop::dropEvent))(&drop); }
};

class SizeGroupsTest : public PartnersTest {
protected:
    QListWidget& Sizes() const { return *m_window->findChild<QListWidget*>("lvwSize"); }
    QStringList Listed() const
    {
        QStringList names;
        for (int i = 0; i < Sizes().count(); ++i)
            names << Sizes().item(i)->text();
        return names;
    }
    /// Picks a size by its name in the list that "添加尺码(&I)" pops up.
    void AddSize(const QString& name) { Pick(*m_window, "spbAddSize", name); }
    void StandOn(const QString& groupName)
    {
        DataSet& groups = *m_cache->DataSets("TbsGroups");
        ASSERT_TRUE(groups.Locate("groupName", groupName));
        static_cast<TfrmDocument&>(*m_window).FillText();
    }
    QString Orders(const QString& groupID)
    {
        QStringList orders;
        DataSet rows;
        EXPECT_TRUE(m_cache->GetData(
            rows, ComposeSql("Select B.SizeName,A.orderBy From TbsGroupSizes A,TbsSizes B Where A.sizeID=B.SizeID And "
                             "A.groupID=%G% Order By A.orderBy",
                             {{"G", groupID}})));
        for (const Row row : rows)
            orders << row.Text("SizeName") + "=" + row.Text("orderBy");
        return orders.join(' ');
    }
};

TEST_F(SizeGroupsTest, AGroupIsStoredWithItsSizesInTheOrderTheyWereAddedAndReorderedByMovingOne)
{
    TfrmDocument& window = Open("B02");
    MessageBoxAnswerer answerer(AnswerYes);
    DataSet& groupSizes = *m_cache->DataSets("TbsGroupSizes");

    Key(Qt::Key_F1);
    ASSERT_EQ(window.State(), TqxState::isInsert);
    Type("groupName", "童鞋'小码");
    for (const char* size : {"38", "37", "39", "38"})
        AddSize(size);
    EXPECT_EQ(Listed(), (QStringList{"38", "37", "39"}));
    EXPECT_EQ(groupSizes.ChangeCount(), 3);
    Grab("size-group-new");
    Press(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << m_notices.join('\n').toStdString();
    const QString groupID = window.GetDataSet()->Get("groupID").Text();
    EXPECT_EQ(Orders(groupID), "38=0 37=1 39=2");
    EXPECT_EQ(groupSizes.ChangeCount(), 0);

    // The first size moved down onto the second: the two swap their places, at once.
    Sizes().setFocus();
    Sizes().setCurrentRow(0);
    Press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Listed(), (QStringList{"37", "38", "39"}));
    EXPECT_EQ(Orders(groupID), "37=0 38=1 39=2");
    EXPECT_EQ(groupSizes.ChangeCount(), 0);

    // The size at the top dropped onto the third: the two swap, and the one between stays. No drag can be started
    // without a display, so the list gets the drop that ends one.
    Sizes().setCurrentRow(0);
    QMimeData mime;
    QDropEvent drop(Sizes().visualItemRect(Sizes().item(2)).center(), Qt::MoveAction, &mime, Qt::LeftButton,
                    Qt::NoModifier);
    ListDrop::Deliver(Sizes(), drop);
    EXPECT_EQ(Listed(), (QStringList{"39", "38", "37"}));
    EXPECT_EQ(Orders(groupID), "39=0 38=1 37=2");

    // A new window on the group shows what the server keeps.
    m_window.reset();
    Open("B02", "Public", groupID);
    EXPECT_EQ(Edit("groupName").text(), "童鞋'小码");
    EXPECT_EQ(Listed(), (QStringList{"39", "38", "37"}));
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
}

TEST_F(SizeGroupsTest, AMoveWhileTheGroupIsEditedIsStoredAtOnceAndOneInANewGroupWaitsForIt)
{
    TfrmDocument& window = Open("B02");
    MessageBoxAnswerer answerer(AnswerYes);
    DataSet& groupSizes = *m_cache->DataSets("TbsGroupSizes");

    // A new group is not on the server: the new order waits for its save.
    Key(Qt::Key_F1);
    Type("groupName", "中童,码");
    for (const char* size : {"38", "37"})
        AddSize(size);
    const QString groupID = window.GetDataSet()->Get("groupID").Text();
    Sizes().setFocus();
    Sizes().setCurrentRow(0);
    Press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Listed(), (QStringList{"37", "38"}));
    EXPECT_EQ(Orders(groupID), "");
    EXPECT_EQ(window.State(), TqxState::isInsert);
    Press(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << m_notices.join('\n').toStdString();
    EXPECT_EQ(Orders(groupID), "37=0 38=1");

    // A stored group being edited: the drop stores the new order then and there, and cancelling the edit takes back
    // what was typed, not the order.
    Key(Qt::Key_F2);
    Type("groupName", "改了又取消");
    Sizes().setCurrentRow(0);
    QMimeData mime;
    QDropEvent drop(Sizes().visualItemRect(Sizes().item(1)).center(), Qt::MoveAction, &mime, Qt::LeftButton,
                    Qt::NoModifier);
    ListDrop::Deliver(Sizes(), drop);
    EXPECT_EQ(window.State(), TqxState::isEdit);
    EXPECT_EQ(Listed(), (QStringList{"38", "37"}));
    EXPECT_EQ(Orders(groupID), "38=0 37=1");
    EXPECT_EQ(groupSizes.ChangeCount(), 0);
    Press(Qt::Key_F4);
    EXPECT_EQ(Edit("groupName").text(), "中童,码");
    EXPECT_EQ(Listed(), (QStringList{"38", "37"}));
    EXPECT_EQ(Orders(groupID), "38=0 37=1");
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
}

TEST_F(SizeGroupsTest, ASizeThatProductsAreMadeInStaysAndWhatTheUserDeclinesIsTakenBack)
{
    TfrmDocument& window = Open("B02");
    MessageBoxAnswerer answerer(AnswerYes);
    DataSet& groupSizes = *m_cache->DataSets("TbsGroupSizes");
    StandOn("男鞋");
    const QStringList sizes = Listed();
    ASSERT_EQ(sizes.first(), "38");

    Sizes().setCurrentRow(0);
    m_window->findChild<QToolButton*>("spbDeleteSize")->click();
    ASSERT_FALSE(answerer.Texts().isEmpty());
    EXPECT_EQ(answerer.Texts().last(), "'男鞋'已被引用，不允许删除");
    EXPECT_EQ(window.State(), TqxState::isEdit);
    EXPECT_EQ(Listed(), sizes);
    EXPECT_EQ(groupSizes.ChangeCount(), 0);

    // Added and then cancelled: neither the list nor the shared table keeps it.
    AddSize("XL");
    EXPECT_EQ(Listed().size(), sizes.size() + 1);
    Press(Qt::Key_F4);
    EXPECT_EQ(Listed(), sizes);
    EXPECT_EQ(groupSizes.ChangeCount(), 0);

    // Added, and the question at closing answered No.
    AddSize("XL");
    MessageBoxAnswerer no([](QMessageBox& box) { box.button(QMessageBox::No)->click(); });
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(groupSizes.ChangeCount(), 0);
    EXPECT_EQ(m_cache->DataSets("TbsGroups")->ChangeCount(), 0);
}

TEST_F(SizeGroupsTest, AGroupsSizesAreShownAndChangedWhateverAnotherWindowNarrowedTheSharedTablesTo)
{
    TfrmDocument& window = Open("B02");
    MessageBoxAnswerer answerer(AnswerYes);
    DataSet& groupSizes = *m_cache->DataSets("TbsGroupSizes");
    DataSet& sizes = *m_cache->DataSets("TbsSizes");
    Key(Qt::Key_F1);
    Type("groupName", "窄看,的组");
    for (const char* size : {"37", "38", "39"})
        AddSize(size);
    Press(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << m_notices.join('\n').toStdString();
    const QString groupID = window.GetDataSet()->Get("groupID").Text();

    // Another window shows one other group's sizes, and one size.
    const QString otherGroup =
        ComposeSql("groupID=%G%", {{"G", Value("Select groupID From TbsGroups Where groupName='男鞋'", {})}});
    groupSizes.SetFilter(otherGroup);
    sizes.SetFilter("SizeName='XL'");
    window.FillText();
    EXPECT_EQ(Listed(), (QStringList{"37", "38", "39"}));

    Sizes().setFocus();
    Sizes().setCurrentRow(0);
    Press(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Listed(), (QStringList{"38", "37", "39"}));
    EXPECT_EQ(Orders(groupID), "38=0 37=1 39=2");

    Sizes().setCurrentRow(2);
    m_window->findChild<QToolButton*>("spbDeleteSize")->click();
    EXPECT_EQ(Listed(), (QStringList{"38", "37"}));
    Press(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Orders(groupID), "38=0 37=1");
    EXPECT_EQ(groupSizes.ChangeCount(), 0);
    EXPECT_EQ(groupSizes.FilterText(), otherGroup);
    EXPECT_EQ(sizes.FilterText(), "SizeName='XL'");
    EXPECT_TRUE(answerer.Texts().isEmpty()) << answerer.Texts().join('\n').toStdString();
}

TEST_F(SizeGroupsTest, ADeletedGroupLeavesNoneOfItsSizesInTheSharedTableWhateverWasPending)
{
    TfrmDocument& window = Open("B02");
    MessageBoxAnswerer answerer(AnswerYes);
    DataSet& groupSizes = *m_cache->DataSets("TbsGroupSizes");
    Key(Qt::Key_F1);
    Type("groupName", "就要删的组");
    for (const char* size : {"37", "38"})
        AddSize(size);
    Press(Qt::Key_F3);
    ASSERT_EQ(window.State(), TqxState::isBrowser) << m_notices.join('\n').toStdString();
    const QString groupID = window.GetDataSet()->Get("groupID").Text();
    ASSERT_EQ(Orders(groupID), "37=0 38=1");

    // Left unsaved in the shared table: a size more for the group, and a move in another group.
    const QString sizeID = Value("Select SizeID From TbsSizes Where SizeName='39'", {});
    groupSizes.AppendRecord({{"groupSizeID", NewGuid()},
                             {"aspID", m_cache->AspID()},
                             {"groupID", groupID},
                             {"sizeID", sizeID},
                             {"status", QStringLiteral("N")},
                             {"orderBy", qint64(2)}});
    const QString other = Value("Select groupID From TbsGroups Where groupName='男鞋'", {});
    const QString before = Orders(other);
    ASSERT_TRUE(groupSizes.Locate("groupID", other));
    groupSizes.Edit();
    groupSizes.Set("orderBy", qint64(77));
    groupSizes.Post();
    // And another window shows one other group only.
    groupSizes.SetFilter(ComposeSql("groupID=%G%", {{"G", other}}));

    Press(Qt::Key_F5);
    const DataSet groups = window.GetDataSet()->Unfiltered();
    ASSERT_FALSE(groups.Find("groupID", groupID)) << answerer.Texts().join('\n').toStdString();
    EXPECT_EQ(Value("Select count(*) From TbsGroups Where groupID=%G%", {{"G", groupID}}), "0");
    EXPECT_EQ(Orders(groupID), "");
    const DataSet left = groupSizes.Unfiltered();
    EXPECT_TRUE(left.FindAll({{"groupID", groupID}}).empty());
    EXPECT_EQ(groupSizes.ChangeCount(), 0);
    EXPECT_TRUE(left.FindAll({{"groupID", other}, {"orderBy", qint64(77)}}).empty());
    EXPECT_EQ(Orders(other), before);
    EXPECT_EQ(groupSizes.FilterText(), ComposeSql("groupID=%G%", {{"G", other}}));
}

} // namespace
} // namespace pellora
