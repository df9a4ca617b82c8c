/*
 * Lists sale prices and narrows them to the organisation clicked in a tree beside the list. A
 * click runs from tvwOrgClick through SetOrgID, which filters the form's data set by what
 * OrgFilter composes, to RefreshRows, which binds the grid to that data set again. The bulk
 * adjustment executes the statement its dialog composed, reloads the cached table and then takes
 * the same filter and refresh, so the chosen organisation outlives it. ShowHide sets whether the
 * tree is hidden, and FormResize derives the list's position from that.
 */
#include "modules/sale/sale_price.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/data_tree.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"
#include "modules/sale/list_columns.h"
#include "modules/sale/price_adjust.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

namespace pellora {
namespace {

const QString kOffline = QStringLiteral("对不起，无法连接服务器，请检查网络！");

constexpr int kListTop = 83;
constexpr int kListBottomMargin = 35;
constexpr int kTreeWidth = 172;
// The tree's frame starts at x 10 and is 172 wide, so it ends at 182 and leaves a gap of 3 pixels
// before the list.
constexpr int kListLeftBesideTree = 185;

} // namespace

TfrmTslSalePrice::TfrmTslSalePrice(QWidget* owner) : TfrmDocument(owner)
{
    m_shpTree = new QFrame(this);
    m_shpTree->setObjectName("shpTree");
    m_shpTree->setFrameShape(QFrame::Box);
    m_shpTree->hide();
    m_tvwOrg = new QTreeWidget(this);
    m_tvwOrg->setObjectName("tvwOrg");
    m_tvwOrg->setHeaderHidden(true);
    m_tvwOrg->setFrameShape(QFrame::NoFrame);
    m_tvwOrg->hide();
    connect(m_tvwOrg, &QTreeWidget::itemClicked, this, [this] { Guarded([&] { tvwOrgClick(); }); });
    // Activation brings the keyboard to the same handler. Where a double click also activates, the
    // second call finds the organisation unchanged and refreshes the rows without filtering again.
    connect(m_tvwOrg, &QTreeWidget::itemActivated, this, [this] { Guarded([&] { tvwOrgClick(); }); });

    m_spbAjustPrice = new QToolButton(spbConnect()->parentWidget());
    m_spbAjustPrice->setObjectName("spbAjustPrice");
    m_spbAjustPrice->setText("调价&A");
    // Has to follow setText, which replaces a button's shortcut with the mnemonic of its new text.
    m_spbAjustPrice->setShortcut(QKeySequence(Qt::ALT | Qt::Key_A));
    m_spbAjustPrice->setAutoRaise(true);
    m_spbAjustPrice->setFocusPolicy(Qt::NoFocus);
    connect(m_spbAjustPrice, &QToolButton::clicked, this, [this] { Guarded([&] { spbAjustPriceClick(); }); });
}

void TfrmTslSalePrice::Init()
{
    TfrmDocument::Init();
    Describe({.tableName = "TslSalePrice",
              .keyField = "priceID",
              .fields = {Lookup("styleid", "tbsstyles:styleid:styleno:stylename", FieldMark::Required),
                         Lookup("orgid", "TbsOrganizations:orgid:orgno:orgname", FieldMark::Required),
                         DateEdit("dateBegin", "Date", FieldMark::Required),
                         DateEdit("dateEnd", "Date", FieldMark::Required), Decimal("brandPrice"),
                         Decimal("wholesalePrice"), Decimal("retailPrice"), Decimal("VIPPrice"),
                         Decimal("wholesaleDiscount"), Decimal("retailDiscount"), Decimal("vipDiscount"),
                         Lookup("operator", "TbsEmployees:empid:empno:empname"), Text("remark")},
              .columns = {{"styleID", 80},
                          {"orgID", 90},
                          {"brandPrice", 50},
                          {"wholesalePrice", 50},
                          {"retailPrice", 50},
                          {"vipPrice", 50}}});
    TqxGrid& list = *MasterGrid();
    ShowLookedUp(list, "styleID", "TbsStyles:styleID:styleName:styleNo");
    ShowLookedUp(list, "orgID", "TbsOrganizations:orgID:orgNO:orgName");
    for (const char* price : {"brandPrice", "wholesalePrice", "retailPrice", "vipPrice"})
        sale::ShowMoney(list, price, sale::Totalled::No);
    // Read before FormResize stretches the column. Read later, the stretched width would become
    // the least width and the column could not shrink again.
    m_lastColumnWidth = list.ColWidths(list.ColCount() - 1);
}

void TfrmTslSalePrice::FormShow()
{
    TfrmDocument::FormShow();
    m_tvwOrg->clear();
    // Without a cache or the table, the tree is left empty.
    if (DataSet* organisations = Cache() != nullptr ? Cache()->DataSets("TbsOrganizations") : nullptr) {
        // Every organisation that has prices, whatever another window narrowed the shared table to; the table's own
        // filter stays as it was.
        const DataSet all = organisations->Unfiltered();
        InitDataTree(*m_tvwOrg, all, "T,orgID,orgNo,orgName,parentOrgID,18");
    }
    FormResize();
}

void TfrmTslSalePrice::tvwOrgClick()
{
    const QTreeWidgetItem* node = m_tvwOrg->currentItem();
    if (node == nullptr)
        return;
    SetOrgID(NodeOf(*node).Key);
    RefreshRows();
}

// Filters again only when the key differs. The new key is stored before OrgFilter is called,
// because OrgFilter reads m_orgID and would otherwise compose the filter of the previous
// organisation.
void TfrmTslSalePrice::SetOrgID(const QString& orgID)
{
    if (orgID != m_orgID) {
        const WaitCursor wait;
        m_orgID = orgID;
        GetDataSet()->SetFilter(OrgFilter());
    }
    m_orgID = orgID;
}

// Joins the saved filter and the organisation's condition, leaving out whichever is empty; with
// both empty the result is empty. The brackets matter when the saved filter holds an Or: "a=1 Or
// b=2" becomes "(a=1 Or b=2) And orgID=...", while without them the And would bind to b=2 alone.
QString TfrmTslSalePrice::OrgFilter() const
{
    QStringList filter;
    if (!SavedFilter().isEmpty())
        filter << "(" + SavedFilter() + ")";
    if (!m_orgID.isEmpty())
        filter << ComposeSql("orgID=%Org%", {{"Org", m_orgID}});
    return filter.join(" And ");
}

void TfrmTslSalePrice::RefreshRows()
{
    DataSet& rows = *GetDataSet();
    MasterGrid()->SetDataSet(&rows);
    MasterGrid()->RefreshData();
    MasterGrid()->RefreshSum();
    // Positions count from 0 and the grid's row 0 is the heading, so position 4 is row 5. A closed
    // or empty set leaves the grid's row alone.
    if (rows.IsOpen() && rows.Position() >= 0)
        MasterGrid()->SetRow(rows.Position() + 1);
    FillText();
}

void TfrmTslSalePrice::ShowHide()
{
    TfrmDocument::ShowHide();
    // Asked after the base has switched the list. isHidden also answers correctly while the window
    // itself is not on screen yet, where isVisible would say false.
    const bool listShown = !MasterGrid()->isHidden();
    m_shpTree->setVisible(listShown);
    m_tvwOrg->setVisible(listShown);
    // The frame is raised first, so that the tree lies above it and not behind it.
    m_shpTree->raise();
    m_tvwOrg->raise();
    FormResize();
    for (QLineEdit* edit : findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        if (edit->objectName().startsWith("edt"))
            edit->setVisible(!listShown);
}

void TfrmTslSalePrice::FormResize()
{
    // The base places the bars and the frame; the adjustment's button stands left of the list's, and the frame makes
    // room for the tree while the tree is shown.
    TfrmDocument::FormResize();
    const QRect showHide = spbShowHide()->geometry();
    // The button ends 2 pixels before the show/hide button: with that one at x 600 and a width of
    // 80, it starts at 518 and ends at 598.
    const int width = std::max(80, m_spbAjustPrice->sizeHint().width());
    m_spbAjustPrice->setGeometry(showHide.left() - 2 - width, showHide.top(), width, showHide.height());

    auto* frame = findChild<QFrame*>("ShapeBK", Qt::FindDirectChildrenOnly);
    if (frame == nullptr)
        return;
    const int height = this->height() - kListTop - kListBottomMargin;
    const bool treeShown = !m_tvwOrg->isHidden();
    const int left = treeShown ? kListLeftBesideTree : 10;
    // The width shrinks by as much as the left edge moves, so the right edge stays put. In a
    // window 1000 wide the frame covers 10 to 983 without the tree and 185 to 983 with it.
    frame->setGeometry(left, kListTop, this->width() - 27 - (left - 10), height);
    TqxGrid& list = *MasterGrid();
    // One pixel is left on each side so that the list does not cover the frame's line.
    list.setGeometry(frame->geometry().adjusted(1, 1, -1, -1));
    // The last column takes what the others leave of the list, and never runs past its right edge, where a right-hand
    // amount would be out of sight. The base widened it for a list without the tree, so its own width is the least.
    if (const int last = list.ColCount() - 1; last >= 1) {
        int others = 0;
        for (int col = 0; col < last; ++col)
            others += std::max(0, list.ColWidths(col));
        // Room for the scroll bar is taken off whether or not one is showing. With 800 pixels
        // inside, 350 in the other columns and a bar of 17, the last column gets 433.
        const int scrollBar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
        list.SetColWidths(last, std::max(m_lastColumnWidth, list.contentsRect().width() - others - scrollBar));
    }
    m_shpTree->setGeometry(10, kListTop, kTreeWidth, height);
    m_tvwOrg->setGeometry(m_shpTree->geometry().adjusted(1, 1, -1, -1));
}

void TfrmTslSalePrice::spbAjustPriceClick()
{
    if (!OnLine()) {
        ShowHintMessage(kOffline);
        throw SilentAbort();
    }
    TfrmTslPriceAdjust dialog(this);
    dialog.FormCreate();
    dialog.SetCache(Cache());
    dialog.SetItemData(Cache()->DataSets("TbsStyles"));
    dialog.SetItemID("StyleID");
    dialog.SetItemNo("StyleNo");
    dialog.SetItemCaption("StyleName");
    dialog.setWindowTitle(windowTitle());
    dialog.exec();
    if (!dialog.ResultOK() || dialog.SelectValue().isEmpty())
        return;

    bool adjusted = false;
    QString reason;
    {
        const WaitCursor wait;
        adjusted = Cache()->ExeSql(dialog.SelectValue());
        // Read at once, before the reload below can put another outcome in its place.
        reason = Cache()->LastError();
        // The prices as the server holds them now, whether or not it took the adjustment.
        Cache()->UpdateCache({}, TableName(), true);
        // Set directly and not through SetOrgID, which would skip the filter because the
        // organisation has not changed.
        GetDataSet()->SetFilter(OrgFilter());
        RefreshRows();
    }
    // Shown after the block has ended, so the wait cursor is gone while the user reads the
    // message.
    if (!adjusted)
        ShowHintMessage("调价没有成功：" + reason);
}

} // namespace pellora
