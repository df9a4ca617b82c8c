#include "modules/basis/size_groups.h"

#include "controls/editors/lookup_list.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"
#include "platform/text/sql_text.h"
#include "platform/values/guid.h"
#include "platform/values/timestamp.h"
#include "runtime/cache/cache.h"

#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QToolButton>

namespace pellora::basis {
namespace {

constexpr int kSizeID = Qt::UserRole;
constexpr int kOrderBy = Qt::UserRole + 1;

[[noreturn]] void Refuse(const QString& message)
{
    ShowHintMessage(message);
    throw SilentAbort();
}

QString GroupFilter(const QString& groupID)
{
    return ComposeSql("groupID=%G%", {{"G", groupID}});
}

} // namespace

SizeList::SizeList(QWidget* parent) : QListWidget(parent)
{
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void SizeList::dropEvent(QDropEvent* event)
{
    // The list does not move the item itself: the window swaps the two sizes' places and shows the new order.
    QListWidgetItem* dragged = currentItem();
    QListWidgetItem* target = itemAt(event->position().toPoint());
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (dragged != nullptr && target != nullptr && dragged != target && OnSwap)
        OnSwap(*dragged, *target);
}

void SizeList::keyPressEvent(QKeyEvent* event)
{
    const bool up = event->key() == Qt::Key_Up;
    if ((up || event->key() == Qt::Key_Down) && event->modifiers() == Qt::ControlModifier) {
        QListWidgetItem* dragged = currentItem();
        QListWidgetItem* target = dragged != nullptr ? item(row(dragged) + (up ? -1 : 1)) : nullptr;
        if (dragged != nullptr && target != nullptr && OnSwap)
            OnSwap(*dragged, *target);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

TfrmTbsGroups::TfrmTbsGroups(QWidget* owner) : TfrmDocument(owner) {}

void TfrmTbsGroups::Init()
{
    TfrmDocument::Init();
    Describe({.tableName = "TbsGroups",
              .keyField = "groupID",
              .codeField = "groupNo",
              .fields = {Required("groupNo"), Required("groupName"), Text("remark"), ReadOnly("creator"),
                         ReadOnly("dateCreated"), ReadOnly("status")},
              .columns = {{"groupName", 150}}});

    m_frame = new QGroupBox("尺码列表", this);
    m_frame->setObjectName("grpSize");
    m_sizes = new SizeList(m_frame);
    m_sizes->setObjectName("lvwSize");
    m_sizes->OnSwap = [this](QListWidgetItem& dragged, QListWidgetItem& target) {
        Guarded([&] { SwapSizes(dragged, target); });
    };
    const auto button = [this](const char* name, const QString& text, void (TfrmTbsGroups::*handler)()) {
        auto* made = new QToolButton(m_frame);
        made->setObjectName(name);
        made->setText(text);
        made->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(made, &QToolButton::clicked, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
        return made;
    };
    m_addSize = button("spbAddSize", "添加尺码(&I)", &TfrmTbsGroups::spbAddSizeClick);
    m_deleteSize = button("spbDeleteSize", "删除尺码(&D)", &TfrmTbsGroups::spbDeleteSizeClick);
    m_clear = button("spbClear", "全部删除(&C)", &TfrmTbsGroups::spbClearClick);
}

void TfrmTbsGroups::FormResize()
{
    TfrmDocument::FormResize();
    if (m_frame == nullptr)
        return;
    // Beside the fields, which stand in the left column.
    const QRect frame(330, 130, std::max(200, width() - 330 - 30), std::max(200, height() - 130 - 50));
    m_frame->setGeometry(frame);
    constexpr int kButtonHeight = 24;
    const int buttonTop = frame.height() - kButtonHeight - 6;
    m_sizes->setGeometry(3, 20, frame.width() - 6, buttonTop - 20 - 3);
    int left = 3;
    for (QToolButton* made : {m_addSize, m_deleteSize, m_clear}) {
        made->adjustSize();
        made->setGeometry(left, buttonTop, made->width() + 8, kButtonHeight);
        left += made->width() + 4;
    }
}

void TfrmTbsGroups::ShowHide()
{
    TfrmDocument::ShowHide();
    // The list of groups takes the place of the fields and of the sizes.
    m_frame->setVisible(!MasterGrid()->isVisible());
}

QString TfrmTbsGroups::GroupID() const
{
    const DataSet* rows = const_cast<TfrmTbsGroups*>(this)->GetDataSet();
    if (rows == nullptr || !rows->IsOpen() || (rows->IsEmpty() && !rows->IsEditing()))
        return {};
    return rows->Get(KeyField()).Text().trimmed();
}

DataSet& TfrmTbsGroups::GroupSizes() const
{
    DataSet* sizes = Cache() != nullptr ? Cache()->DataSets("TbsGroupSizes") : nullptr;
    if (sizes == nullptr)
        throw SilentAbort();
    return *sizes;
}

void TfrmTbsGroups::FillText()
{
    TfrmDocument::FillText();
    ShowSizes();
}

void TfrmTbsGroups::ShowSizes()
{
    m_sizes->clear();
    const QString groupID = GroupID();
    DataSet* groupSizes = Cache() != nullptr ? Cache()->DataSets("TbsGroupSizes") : nullptr;
    DataSet* sizes = Cache() != nullptr ? Cache()->DataSets("TbsSizes") : nullptr;
    if (groupID.isEmpty() || groupSizes == nullptr || sizes == nullptr)
        return;
    // Copies of their own: a size outside a filter that another window set is still the group's.
    const DataSet allSizes = sizes->Unfiltered();
    for (const Row groupSize : groupSizes->Where(GroupFilter(groupID)).OrderedBy({{"orderBy"}})) {
        const QString sizeID = groupSize.Text("sizeID").trimmed();
        const std::optional<Row> size = allSizes.Find("SizeID", sizeID);
        auto* item = new QListWidgetItem(size ? size->Text("SizeName").trimmed() : QString(), m_sizes);
        item->setData(kSizeID, sizeID);
        item->setData(kOrderBy, groupSize.Int("orderBy"));
    }
}

bool TfrmTbsGroups::SizeListCheck(const QString& sizeName) const
{
    for (int i = 0; i < m_sizes->count(); ++i)
        if (m_sizes->item(i)->text().trimmed() == sizeName.trimmed())
            return true;
    return false;
}

void TfrmTbsGroups::EnsureEditing()
{
    if (State() == TqxState::isBrowser)
        Edit();
}

void TfrmTbsGroups::spbAddSizeClick()
{
    EnsureEditing();
    DataSet* sizes = Cache() != nullptr ? Cache()->DataSets("TbsSizes") : nullptr;
    if (sizes == nullptr)
        throw SilentAbort();
    auto* list = new TqxLookUpList(this);
    list->SetLookUpDataSet(sizes);
    list->SetKeyField("sizeID");
    list->SetCodeField("sizeNo");
    list->SetDisplayField("sizeName");
    list->SetOnSetData([this](QObject& editor) { AfterSetData(editor); });
    list->PopupBelow(*this, *m_addSize);
}

void TfrmTbsGroups::AfterSetData(QObject& sender)
{
    TfrmDocument::AfterSetData(sender);
    auto* list = qobject_cast<TqxLookUpList*>(&sender);
    if (list == nullptr || list->KeyField().toUpper() != u"SIZEID")
        return;
    const DataSet* sizes = Cache()->DataSets("TbsSizes");
    const DataSet allSizes = sizes != nullptr ? sizes->Unfiltered() : DataSet();
    const std::optional<Row> size = allSizes.IsOpen() ? allSizes.Find("SizeID", list->KeyValue()) : std::nullopt;
    const QString groupID = GroupID();
    if (!size || groupID.isEmpty() || SizeListCheck(size->Text("SizeName")))
        return;
    const QString sizeID = size->Text("SizeID").trimmed();
    auto* item = new QListWidgetItem(size->Text("SizeName").trimmed(), m_sizes);
    const int orderBy = m_sizes->count() - 1;
    item->setData(kSizeID, sizeID);
    item->setData(kOrderBy, orderBy);
    GroupSizes().AppendRecord({{"groupSizeID", NewGuid()},
                               {"aspID", Cache()->AspID()},
                               {"groupID", groupID},
                               {"sizeID", sizeID},
                               {"status", QStringLiteral("N")},
                               {"creator", Cache()->UserName()},
                               {"dateCreated", Timestamp::Now()},
                               {"orderBy", qint64(orderBy)}});
    m_sizes->setCurrentItem(item);
}

void TfrmTbsGroups::DeleteSize(const QString& groupID, const QString& sizeID)
{
    DataSet used;
    const QString statement =
        ComposeSql("Select ProductID From TbsProducts A,TbsStyles B where A.styleID=B.styleID And B.groupID=%G% And "
                   "A.sizeID=%S%",
                   {{"G", groupID}, {"S", sizeID}});
    {
        const WaitCursor wait;
        if (!Cache()->GetData(used, statement))
            Refuse("无法检查尺码是否已被货品使用，不允许删除！\r" + Cache()->LastError());
    }
    if (!used.IsEmpty()) {
        const QString name = GetDataSet()->Get("groupName").Text().trimmed();
        Refuse(QString("%name%已被引用，不允许删除").replace("%name%", QuotedStr(name)));
    }
    // The row may be out of the view that another window gave the shared table; the view comes back as it was.
    DataSet& groupSizes = GroupSizes();
    const ScopedFilter everything(groupSizes, {});
    if (groupSizes.Locate({{"groupID", groupID}, {"sizeID", sizeID}}))
        groupSizes.Delete();
}

void TfrmTbsGroups::spbDeleteSizeClick()
{
    EnsureEditing();
    if (State() == TqxState::isBrowser)
        Refuse("数据不在新增或修改状态");
    const QString groupID = GroupID();
    QListWidgetItem* selected = m_sizes->currentItem();
    if (groupID.isEmpty() || selected == nullptr)
        return;
    DeleteSize(groupID, selected->data(kSizeID).toString());
    delete selected;
}

void TfrmTbsGroups::spbClearClick()
{
    EnsureEditing();
    const QString groupID = GroupID();
    if (groupID.isEmpty())
        return;
    // The first size that a product is made in stops the run; the list shows what is left.
    try {
        for (const Row groupSize : GroupSizes().Where(GroupFilter(groupID)))
            DeleteSize(groupID, groupSize.Text("sizeID").trimmed());
    } catch (...) {
        ShowSizes();
        throw;
    }
    m_sizes->clear();
}

void TfrmTbsGroups::SwapSizes(QListWidgetItem& dragged, QListWidgetItem& target)
{
    const QString groupID = GroupID();
    if (groupID.isEmpty())
        return;
    if (!OnLine())
        Refuse("对不起，无法连接服务器，请检查网络！");
    DataSet& groupSizes = GroupSizes();
    const QString draggedSize = dragged.data(kSizeID).toString();
    const QString targetSize = target.data(kSizeID).toString();
    const qint64 draggedOrder = dragged.data(kOrderBy).toLongLong();
    const qint64 targetOrder = target.data(kOrderBy).toLongLong();
    const auto reorder = [&](const QString& sizeID, qint64 from, qint64 to) {
        const ScopedFilter everything(groupSizes, {});
        if (!groupSizes.Locate({{"groupID", groupID}, {"sizeID", sizeID}, {"orderBy", from}}))
            return;
        groupSizes.Edit();
        groupSizes.Set("orderBy", to);
        groupSizes.Post();
    };
    reorder(draggedSize, draggedOrder, targetOrder);
    reorder(targetSize, targetOrder, draggedOrder);
    // The new order is stored at once, while the group is being edited too, and the sizes added or taken out so far
    // go with it. A group that is still being added is not on the server yet: its sizes wait for it, in their new
    // order, and a cancel takes them all back.
    if (State() != TqxState::isInsert) {
        const WaitCursor wait;
        if (!Cache()->ApplyUpdates(groupSizes)) {
            // The refusal has been shown. The two sizes take back their places; what else the edit changed waits for
            // its save as before.
            if (State() == TqxState::isBrowser) {
                groupSizes.CancelUpdates();
            } else {
                reorder(draggedSize, targetOrder, draggedOrder);
                reorder(targetSize, draggedOrder, targetOrder);
            }
            ShowSizes();
            throw SilentAbort();
        }
    }
    dragged.setData(kOrderBy, targetOrder);
    target.setData(kOrderBy, draggedOrder);
    ShowSizes();
    for (int i = 0; i < m_sizes->count(); ++i)
        if (m_sizes->item(i)->data(kSizeID).toString() == draggedSize)
            m_sizes->setCurrentRow(i);
}

void TfrmTbsGroups::Save()
{
    const TqxState editing = State();
    TfrmDocument::Save();
    DataSet& groupSizes = GroupSizes();
    if (groupSizes.ChangeCount() == 0)
        return;
    const WaitCursor wait;
    if (!Cache()->ApplyUpdates(groupSizes)) {
        // The group is stored; its sizes are not, and the window goes on editing them.
        DataSet& rows = *GetDataSet();
        rows.Locate(KeyField(), GroupID());
        rows.Edit();
        SetState(editing == TqxState::isInsert ? TqxState::isEdit : editing);
        EnableEdit(true);
        throw SilentAbort();
    }
}

void TfrmTbsGroups::Cancle()
{
    TfrmDocument::Cancle();
    if (DataSet* groupSizes = Cache() != nullptr ? Cache()->DataSets("TbsGroupSizes") : nullptr)
        groupSizes->CancelUpdates();
    ShowSizes();
}

void TfrmTbsGroups::Delete()
{
    const QString groupID = GroupID();
    TfrmDocument::Delete();
    // The server deleted the group's sizes with it; the cached rows follow without being sent again.
    DataSet* groupSizes = Cache() != nullptr ? Cache()->DataSets("TbsGroupSizes") : nullptr;
    const DataSet* rows = GetDataSet();
    const DataSet groups = rows->Unfiltered();
    if (groupSizes == nullptr || groupID.isEmpty() || groups.Find(KeyField(), groupID))
        return;
    // Whatever the sizes' table holds unsaved is this window's, which saves or cancels it whole; a deleted group's
    // sizes go with their group, and the rest could only go to the server with somebody else's save.
    groupSizes->CancelUpdates();
    {
        const ScopedFilter group(*groupSizes, GroupFilter(groupID));
        groupSizes->DeleteAll();
    }
    groupSizes->MergeChangeLog();
    ShowSizes();
}

} // namespace pellora::basis
