/*
 * Moves warehouses between those assigned to an organisation and the rest. FormShow borrows three
 * data sets from the cache and fills the tree; from then on each organisation picked goes through
 * SetOrgID, which rebuilds both lists from the cached assignments. The two move handlers change
 * only those assignments and call SetOrgID again, so the lists never drift from the data.
 * spbOKClick sends the pending rows, and done runs FormClose on acceptance and rejection alike.
 */
#include "modules/stock/warehouse_orgs.h"

#include "controls/grid/event_guard.h"
#include "controls/library/data_tree.h"
#include "controls/library/wait_cursor.h"
#include "platform/data/data_set.h"
#include "platform/values/guid.h"
#include "runtime/cache/cache.h"

#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>

namespace pellora {
namespace {

/// The tree of the chain's organisations, each below its parent.
const QString kOrgTree = QStringLiteral("T,orgID,orgNo,orgName,parentOrgID,12");

QListWidget* MakeList(QWidget& parent, const char* name)
{
    auto* list = new QListWidget(&parent);
    list->setObjectName(name);
    list->setViewMode(QListView::ListMode);
    list->setIconSize(QSize(16, 16));
    // The move handlers act on the current entry alone and check that it is selected, so one
    // selection at a time is assumed.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

} // namespace

// Builds the controls without data or final places: FormShow fills them and FormResize lays them
// out. The size is set before the frames exist, which works because Qt holds back the resize event
// of a hidden widget until it is about to be shown.
TfrmTstWarehouseOrgs::TfrmTstWarehouseOrgs(QWidget* owner) : TfrmBasic(owner)
{
    setWindowTitle("机构仓库");
    resize(640, 420);
    for (QFrame*& frame : m_frames) {
        frame = new QFrame(this);
        frame->setFrameShape(QFrame::StyledPanel);
    }
    m_orgs = new QTreeWidget(m_frames[0]);
    m_orgs->setObjectName("tvwOrgs");
    m_orgs->setProperty("Hint", kOrgTree);
    m_orgs->setHeaderHidden(true);
    m_assigned = MakeList(*m_frames[1], "lvwWareHouseOrg");
    m_others = MakeList(*m_frames[2], "lvwWareHouse");
    m_ok = new QPushButton("确定(&Y)", this);
    m_ok->setObjectName("spbOK");
    // Enter on a list entry activates it, but the key still travels on to the dialog, which would
    // press an auto-default button as well.
    m_ok->setAutoDefault(false);
    m_cancel = new QPushButton("取消(&N)", this);
    m_cancel->setObjectName("spbCancle");
    m_cancel->setAutoDefault(false);

    connect(m_orgs, &QTreeWidget::currentItemChanged, this, [this] { Guarded([&] { tvwOrgsChange(); }); });
    // A double-click, or Enter on the entry, moves it across.
    connect(m_others, &QListWidget::itemActivated, this, [this] { Guarded([&] { lvwWareHouseDblClick(); }); });
    connect(m_assigned, &QListWidget::itemActivated, this, [this] { Guarded([&] { lvwWareHouseOrgDblClick(); }); });
    connect(m_ok, &QPushButton::clicked, this, [this] { Guarded([&] { spbOKClick(); }); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Guarded([&] { spbCancleClick(); }); });
}

TfrmTstWarehouseOrgs::~TfrmTstWarehouseOrgs() = default;

void TfrmTstWarehouseOrgs::FormCreate()
{
    TfrmBasic::FormCreate();
    setTabOrder(m_orgs, m_assigned);
    setTabOrder(m_assigned, m_others);
    setTabOrder(m_others, m_ok);
    setTabOrder(m_ok, m_cancel);
}

// A window can be shown more than once. Filling it again would throw the user back to the first
// organisation, so m_shown lets FormShow run once.
void TfrmTstWarehouseOrgs::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    Guarded([&] { FormShow(); });
}

void TfrmTstWarehouseOrgs::FormShow()
{
    FormResize();
    if (Cache() == nullptr)
        return;
    // The data sets are the cache's and are not deleted here. Any of them may be null, so the
    // other methods test the ones they use.
    m_warehouseOrgs = Cache()->DataSets("TstWarehouseOrgs");
    m_warehouses = Cache()->DataSets("TstWarehouses");
    m_organizations = Cache()->DataSets("TbsOrganizations");
    if (m_warehouseOrgs == nullptr || m_warehouses == nullptr || m_organizations == nullptr)
        return;
    // The tree reads the organisations as they are in view, and leaves their filter and place to the other windows.
    const QSignalBlocker quiet(m_orgs);
    InitDataTree(*m_orgs, *m_organizations, kOrgTree);
    if (m_orgs->topLevelItemCount() > 0) {
        // With the tree's signals blocked this does not reach tvwOrgsChange, so SetOrgID is called
        // directly; otherwise the lists would stay empty until another node was picked. An empty
        // tree leaves m_orgID empty, and the move handlers then do nothing.
        m_orgs->setCurrentItem(m_orgs->topLevelItem(0));
        SetOrgID(NodeOf(*m_orgs->topLevelItem(0)).Key);
    }
    m_orgs->setFocus();
}

void TfrmTstWarehouseOrgs::tvwOrgsChange()
{
    if (const QTreeWidgetItem* node = m_orgs->currentItem())
        SetOrgID(NodeOf(*node).Key);
}

void TfrmTstWarehouseOrgs::SetOrgID(const QString& orgID)
{
    m_orgID = orgID;
    m_assigned->clear();
    m_others->clear();
    if (m_warehouses == nullptr || m_warehouseOrgs == nullptr)
        return;
    // Another organisation's assignments may be out of the user's view, and a pair must never be there twice.
    const DataSet assignments = m_warehouseOrgs->Unfiltered();
    for (const Row warehouse : *m_warehouses) {
        const QString key = warehouse.Text("WareHouseID").trimmed();
        // Letter case is ignored here as in both move handlers, so that all three agree on what is
        // assigned. With warehouses W1, W2 and W3 and one assignment for W2, W2 goes to the first
        // list, W1 and W3 to the second.
        const bool assigned =
            assignments.Find({{"OrgID", m_orgID}, {"WareHouseID", key}}, loCaseInsensitive).has_value();
        AddEntry(assigned ? *m_assigned : *m_others, key, warehouse.Text("wareHouseName").trimmed(), assigned);
    }
}

void TfrmTstWarehouseOrgs::AddEntry(QListWidget& list, const QString& warehouseID, const QString& caption,
                                    bool assigned)
{
    // Made with the list as its parent, the entry is appended and owned by it; the clear() in
    // SetOrgID deletes it.
    auto* entry = new QListWidgetItem(caption, &list);
    entry->setIcon(QIcon(assigned ? ":/stock-glyphs/assigned" : ":/stock-glyphs/unassigned"));
    // The entry carries the warehouse's record for as long as it lives.
    const TNodeType node{.NodeKind = kRecordNode, .Key = warehouseID, .Description = caption};
    entry->setData(Qt::UserRole, QVariant::fromValue(node));
}

QString TfrmTstWarehouseOrgs::WarehouseOf(const QListWidgetItem& item)
{
    return item.data(Qt::UserRole).value<TNodeType>().Key;
}

// Looks the pair up again before appending it, so a repeated activation adds no second row. The
// entry must not be used after SetOrgID, which deletes it with the rest of its list. Cache() is
// not tested, because m_warehouseOrgs is set only from a cache that FormShow found.
void TfrmTstWarehouseOrgs::lvwWareHouseDblClick()
{
    const QListWidgetItem* chosen = m_others->currentItem();
    if (chosen == nullptr || !chosen->isSelected() || m_warehouseOrgs == nullptr || m_orgID.isEmpty())
        return;
    const QString warehouse = WarehouseOf(*chosen);
    const DataSet assignments = m_warehouseOrgs->Unfiltered();
    if (!assignments.Find({{"OrgID", m_orgID}, {"WareHouseID", warehouse}}, loCaseInsensitive))
        m_warehouseOrgs->AppendRecord({{"warehouseOrgID", NewGuid()},
                                       {"aspID", Cache()->AspID()},
                                       {"status", "N"},
                                       {"WareHouseID", warehouse},
                                       {"OrgID", m_orgID}});
    SetOrgID(m_orgID);
}

void TfrmTstWarehouseOrgs::lvwWareHouseOrgDblClick()
{
    const QListWidgetItem* chosen = m_assigned->currentItem();
    if (chosen == nullptr || !chosen->isSelected() || m_warehouseOrgs == nullptr || m_orgID.isEmpty())
        return;
    const QString warehouse = WarehouseOf(*chosen);
    {
        // The row may be out of the user's view; the view comes back as it was.
        const ScopedFilter everything(*m_warehouseOrgs, {});
        // Locate moves the data set to the row, which Delete needs since it takes the current one;
        // Find would only report it. If the pair is gone already, nothing is deleted and the lists
        // are simply rebuilt.
        if (m_warehouseOrgs->Locate({{"OrgID", m_orgID}, {"WareHouseID", warehouse}}, loCaseInsensitive))
            m_warehouseOrgs->Delete();
    }
    SetOrgID(m_orgID);
}

void TfrmTstWarehouseOrgs::spbOKClick()
{
    if (m_warehouseOrgs != nullptr && m_warehouseOrgs->ChangeCount() > 0) {
        const WaitCursor wait;
        // The cache shows the server's reason; the moves stay for another try.
        if (!Cache()->ApplyUpdates(*m_warehouseOrgs))
            return;
    }
    accept();
}

void TfrmTstWarehouseOrgs::spbCancleClick()
{
    reject();
}

// Both accept and reject end here, so the assignments are also refreshed after a successful
// sending.
void TfrmTstWarehouseOrgs::done(int result)
{
    Guarded([&] { FormClose(); });
    TfrmBasic::done(result);
}

void TfrmTstWarehouseOrgs::FormClose()
{
    // Moves that were not sent would otherwise go to the server with somebody else's changes.
    if (m_warehouseOrgs != nullptr && m_warehouseOrgs->ChangeCount() > 0)
        m_warehouseOrgs->CancelUpdates();
    // Offline, the cached assignments stay as the cancelling left them.
    if (Cache() != nullptr && OnLine()) {
        const WaitCursor wait;
        Cache()->UpdateCache({}, "TstWarehouseOrgs", false);
    }
}

void TfrmTstWarehouseOrgs::resizeEvent(QResizeEvent* event)
{
    TfrmBasic::resizeEvent(event);
    FormResize();
}

void TfrmTstWarehouseOrgs::FormResize()
{
    // Three equal frames side by side, the buttons below them on the right.
    const int frameWidth = width() / 3 - 20;
    // At 640 by 420 the frames are 640 / 3 - 20 = 193 wide and 340 high, at x = 10, 213 and 416.
    // The first frame's bottom is 349, since QRect counts the last pixel inside, and the buttons
    // start at 369.
    const int frameHeight = height() - 80;
    for (int i = 0; i < 3; ++i)
        m_frames[i]->setGeometry(10 + i * (frameWidth + 10), 10, frameWidth, frameHeight);
    // The tree and the lists are children of the frames, so their places count from the frame's
    // own corner: rect(), not geometry().
    m_orgs->setGeometry(m_frames[0]->rect().adjusted(1, 1, -1, -1));
    m_assigned->setGeometry(m_frames[1]->rect().adjusted(4, 4, -4, -4));
    m_others->setGeometry(m_frames[2]->rect().adjusted(4, 4, -4, -4));
    const int top = m_frames[0]->geometry().bottom() + 20;
    for (QPushButton* button : {m_ok, m_cancel})
        button->resize(std::max(80, button->sizeHint().width()), button->sizeHint().height());
    // The cancel button is placed from the window's right edge and the other from it, so it has to
    // move first.
    m_cancel->move(width() - 25 - m_cancel->width(), top);
    m_ok->move(m_cancel->x() - 10 - m_ok->width(), top);
}

} // namespace pellora
