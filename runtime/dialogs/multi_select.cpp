/*
 * Builds a dialog with two lists and carries picked rows between them until OK turns the chosen
 * ones into one string. Rows read from the item data become list entries that each hold their own
 * record, so moving, duplicate checks and OK work on the entries and no longer touch the data set.
 * Enter in either box arrives through the event filter and ends in AddTo(), while clicks and
 * activations end in MoveEntry(); both paths refuse a key the target list already holds. The field
 * names and the item data must be set before the first Enter, since the handlers read them at that
 * moment.
 */
#include "runtime/dialogs/multi_select.h"

#include "controls/editors/inplace_edit.h"
#include "controls/grid/event_guard.h"
#include "controls/library/notice.h"
#include "controls/library/tree_nodes.h"
#include "platform/data/data_set.h"
#include "platform/text/sql_text.h"
#include "runtime/forms/images.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace pellora {
namespace {

constexpr QSize kClientArea{592, 423};
constexpr QSize kMoveButton{100, 22};
constexpr QSize kBarButton{100, 28};
/// The images of the shared list: the page's and every entry's.
constexpr int kPageImage = 4;
constexpr int kEntryImage = 20;

/// A thin frame around one borderless control, as the dialog draws its boxes and lists.
QFrame* Framed(const char* name, QWidget* content, QWidget& parent)
{
    // Adding the content to the layout makes the frame its parent, so an edit or list created
    // without one is owned from here on. The margin of one pixel keeps the content from covering
    // the frame's line.
    auto* frame = new QFrame(&parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Box);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(content);
    return frame;
}

QLineEdit* BorderlessEdit(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setFrame(false);
    return edit;
}

QListWidget* List(const char* name)
{
    auto* list = new QListWidget;
    list->setObjectName(name);
    list->setFrameShape(QFrame::NoFrame);
    list->setViewMode(QListView::ListMode);
    // The move handlers take just the current row, so they rely on no more than one entry being
    // selected.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize({16, 16});
    return list;
}

QPushButton* Button(const char* name, const QString& text, QSize size, QWidget& parent)
{
    auto* button = new QPushButton(text, &parent);
    button->setObjectName(name);
    // Enter belongs to the boxes and the lists: no button of the dialog is pressed by it.
    button->setAutoDefault(false);
    // The given size is only a lower bound: a size hint of 120 by 20 against 100 by 28 gives 120
    // by 28, so a wide font does not cut the caption.
    button->setMinimumSize(size.expandedTo(button->sizeHint()));
    return button;
}

} // namespace

TfrmMutiSelect::TfrmMutiSelect(QWidget* owner) : TfrmBasic(owner)
{
    setObjectName("frmMutiSelect");
    // With CustomizeWindowHint, Qt drops its default title bar buttons, and only the hints listed
    // here apply.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName("PageControl1");
    m_selectionPage = new QWidget;
    m_selectionPage->setObjectName("TabSheet1");
    m_pages->addTab(m_selectionPage, SharedImages().value(kPageImage), "选择资料");
    QWidget& page = *m_selectionPage;

    m_edtTree = BorderlessEdit("edtTree");
    QFrame* shpTree = Framed("shpTree", m_edtTree, page);
    m_spbList = new QToolButton(&page);
    m_spbList->setObjectName("spbList");
    m_spbList->setAutoRaise(true);
    m_spbList->setIcon(imgList(0));
    m_edtItem = BorderlessEdit("edtItem");
    QFrame* shpItem = Framed("shpItem", m_edtItem, page);
    m_lvwSource = List("lvwSource");
    auto* shpSource = Framed("shpSource", m_lvwSource, page);
    m_lvwDest = List("lvwDest");
    auto* shpDest = Framed("shpDest", m_lvwDest, page);

    m_spbAddOne = Button("spbAddOne", "添加一条", kMoveButton, page);
    m_spbAddAll = Button("spbAddAll", "添加所有", kMoveButton, page);
    m_spbDeleteOne = Button("spbDeleteOne", "删除一条", kMoveButton, page);
    m_spbDeleteAll = Button("spbDeleteAll", "删除所有", kMoveButton, page);
    m_chkAll = new QCheckBox("所有", &page);
    m_chkAll->setObjectName("chkAll");
    auto* shpList = new QFrame(&page);
    shpList->setObjectName("shpList");
    shpList->hide();

    auto* filter = new QHBoxLayout;
    filter->setSpacing(2);
    filter->addWidget(shpTree, 1);
    filter->addWidget(m_spbList);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QWidget* control : std::initializer_list<QWidget*>{m_spbAddOne, m_spbAddAll, m_spbDeleteOne, m_spbDeleteAll})
        moves->addWidget(control);
    moves->addSpacing(8);
    moves->addWidget(m_chkAll, 0, Qt::AlignHCenter);
    moves->addStretch();
    auto* grid = new QGridLayout(&page);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->addLayout(filter, 0, 0);
    grid->addWidget(shpItem, 0, 2);
    grid->addWidget(shpSource, 1, 0);
    grid->addLayout(moves, 1, 1);
    grid->addWidget(shpDest, 1, 2);
    // Only the two outer columns stretch, and equally, so both lists share the spare width while
    // the move buttons keep theirs.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);

    auto* bar = new QFrame(this);
    bar->setObjectName("Panel3");
    m_spbOK = Button("spbOK", "确定(&Y)", kBarButton, *bar);
    m_spbCancle = Button("spbCancle", "取消(&N)", kBarButton, *bar);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(8, 6, 8, 6);
    buttons->addStretch();
    buttons->addWidget(m_spbOK);
    buttons->addWidget(m_spbCancle);

    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(4, 4, 4, 0);
    window->setSpacing(0);
    window->addWidget(m_pages, 1);
    window->addWidget(bar);
    // This must follow the filling of the layouts, because the minimum size hint is computed from
    // them. A hint of 640 by 400 gives 640 by 423: each dimension takes the larger value.
    setFixedSize(kClientArea.expandedTo(minimumSizeHint()));
    // The array is the tab order. Each control is linked to its predecessor, so a new one only
    // needs its place in the array.
    QWidget* const order[] = {m_edtTree,      m_edtItem, m_lvwSource, m_spbAddOne, m_spbAddAll, m_spbDeleteOne,
                              m_spbDeleteAll, m_chkAll,  m_lvwDest,   m_spbOK,     m_spbCancle};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // The handlers are called inside lambdas when the signal arrives, so a derived dialog's
    // override runs although the connection is made in the base constructor.
    connect(m_spbAddOne, &QPushButton::clicked, this, [this] { Guarded([&] { spbAddOneClick(); }); });
    connect(m_spbAddAll, &QPushButton::clicked, this, [this] { Guarded([&] { spbAddAllClick(); }); });
    connect(m_spbDeleteOne, &QPushButton::clicked, this, [this] { Guarded([&] { spbDeleteOneClick(); }); });
    connect(m_spbDeleteAll, &QPushButton::clicked, this, [this] { Guarded([&] { spbDeleteAllClick(); }); });
    // A double-click or Enter moves the entry it was meant for.
    connect(m_lvwSource, &QListWidget::itemActivated, this, [this](QListWidgetItem* entry) {
        m_lvwSource->setCurrentItem(entry);
        Guarded([&] { spbAddOneClick(); });
    });
    connect(m_lvwDest, &QListWidget::itemActivated, this, [this](QListWidgetItem* entry) {
        m_lvwDest->setCurrentItem(entry);
        Guarded([&] { spbDeleteOneClick(); });
    });
    // The toggled signal also fires when code changes the check mark, so the lists and boxes
    // follow that as well as a click.
    connect(m_chkAll, &QCheckBox::toggled, this, [this] { Guarded([&] { chkAllClick(); }); });
    connect(m_spbOK, &QPushButton::clicked, this, [this] { Guarded([&] { spbOKClick(); }); });
    connect(m_spbCancle, &QPushButton::clicked, this, [this] { Guarded([&] { spbCancleClick(); }); });
}

TfrmMutiSelect::~TfrmMutiSelect() = default;

void TfrmMutiSelect::DoEvent() {}

TNodeType TfrmMutiSelect::EntryOf(const QListWidgetItem& entry)
{
    // An item that carries no such record yields a default-constructed one.
    return entry.data(Qt::UserRole).value<TNodeType>();
}

// The comparison is exact, case included. Each call scans the list, so adding 1000 different rows
// to an empty list compares 499,500 keys in all.
bool TfrmMutiSelect::Holds(const QListWidget& list, const QString& key)
{
    for (int row = 0; row < list.count(); ++row)
        if (EntryOf(*list.item(row)).Key == key)
            return true;
    return false;
}

void TfrmMutiSelect::AddTo(QListWidget& list, const Row& row)
{
    // Keys are compared as the entries keep them, trimmed: a key padded by its column is still the same row.
    const TNodeType node{.NodeKind = kRecordNode,
                         .Key = row.Text(m_itemID).trimmed(),
                         .Code = row.Text(m_itemNo).trimmed(),
                         .Description = row.Text(m_itemCaption).trimmed()};
    // Only the given list is searched. A row may therefore stand in the source list and the chosen
    // list at once, until a move brings the two together.
    if (Holds(list, node.Key))
        return;
    auto* entry = new QListWidgetItem(SharedImages().value(kEntryImage), "  " + node.Code + "  " + node.Description);
    entry->setData(Qt::UserRole, QVariant::fromValue(node));
    list.addItem(entry);
}

void TfrmMutiSelect::MoveEntry(QListWidget& from, int row, QListWidget& to)
{
    // The entry leaves its list before the duplicate check, and the pointer deletes it if it is
    // not passed on. The loops that move everything depend on this: each pass shortens the list
    // even when the target refuses the key.
    std::unique_ptr<QListWidgetItem> entry(from.takeItem(row));
    if (!entry || Holds(to, EntryOf(*entry).Key))
        return;
    // The target list takes ownership, so the pointer must let go of the entry.
    to.addItem(entry.release());
}

void TfrmMutiSelect::spbAddOneClick()
{
    const int row = m_lvwSource->currentRow();
    // The row is tested first because there is no current item when it is negative. An entry can
    // also be current without being selected, and then nothing moves.
    if (row < 0 || !m_lvwSource->currentItem()->isSelected())
        return;
    MoveEntry(*m_lvwSource, row, *m_lvwDest);
    // The next entry is ready to go the same way.
    if (m_lvwSource->count() > 0)
        m_lvwSource->setCurrentRow(std::min(row, m_lvwSource->count() - 1));
}

void TfrmMutiSelect::spbDeleteOneClick()
{
    const int row = m_lvwDest->currentRow();
    if (row < 0 || !m_lvwDest->currentItem()->isSelected())
        return;
    MoveEntry(*m_lvwDest, row, *m_lvwSource);
    // The selection stays at the same row, or at the last one if the end was taken. Removing row 4
    // of five leaves four entries, and min(4, 3) selects row 3.
    if (m_lvwDest->count() > 0)
        m_lvwDest->setCurrentRow(std::min(row, m_lvwDest->count() - 1));
}

void TfrmMutiSelect::spbAddAllClick()
{
    // Taking row 0 each time keeps the entries in their order.
    while (m_lvwSource->count() > 0)
        MoveEntry(*m_lvwSource, 0, *m_lvwDest);
}

void TfrmMutiSelect::spbDeleteAllClick()
{
    while (m_lvwDest->count() > 0)
        MoveEntry(*m_lvwDest, 0, *m_lvwSource);
}

bool TfrmMutiSelect::IsEnter(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

void TfrmMutiSelect::edtItemKeyPress(QKeyEvent& key)
{
    // With "所有" chosen the box is locked, and picks nothing.
    if (!IsEnter(key) || m_itemData == nullptr || m_edtItem->isReadOnly())
        return;
    // Blank input is ignored without a message.
    const QString code = m_edtItem->text().trimmed();
    if (code.isEmpty())
        return;
    // Every row may be picked by its code, whatever filter the rows stand under.
    const DataSet all = m_itemData->Unfiltered();
    // The match ignores case, and the row goes straight to the chosen list without passing through
    // the source list. The box is cleared even if the key was already chosen.
    if (const std::optional<Row> row = all.Find(m_itemNo, code, loCaseInsensitive)) {
        AddTo(*m_lvwDest, *row);
        m_edtItem->clear();
    } else {
        // The typed code stays in the box, so that it can be corrected.
        ShowHintMessage("编号不存在！");
    }
}

void TfrmMutiSelect::edtTreeKeyPress(QKeyEvent& key)
{
    if (!IsEnter(key) || m_itemData == nullptr || m_edtTree->isReadOnly())
        return;
    // The typed text is not read here; only the item filter decides which rows come. The new rows
    // join those already listed, and a second Enter with the same filter and rows adds nothing.
    const DataSet rows = m_itemData->Where(m_itemFilter);
    for (const Row row : rows)
        AddTo(*m_lvwSource, row);
    m_edtTree->clear();
    SetKeyHint(*m_edtTree, {});
}

void TfrmMutiSelect::chkAllClick()
{
    const bool all = m_chkAll->isChecked();
    // The entries are deleted, so unchecking the box later does not bring them back. The move
    // buttons stay enabled but find nothing to move.
    if (all) {
        m_lvwSource->clear();
        m_lvwDest->clear();
    }
    // Both Enter handlers test this read-only flag, so it blocks picking as well as typing.
    m_edtTree->setReadOnly(all);
    m_edtItem->setReadOnly(all);
    m_spbList->setVisible(!all);
}

void TfrmMutiSelect::spbOKClick()
{
    // Built afresh on every OK: a refused DoEvent() leaves the dialog open for another.
    std::vector<SqlText> keys;
    // With "所有" checked the keys stay empty; otherwise they follow the order of the chosen list.
    if (!m_chkAll->isChecked())
        for (int row = 0; row < m_lvwDest->count(); ++row)
            keys.emplace_back(EntryOf(*m_lvwDest->item(row)).Key);
    m_selectValue = SqlText::List(keys).Text();
    // The value is set before this call so that an override can read or replace it. The flag and
    // accept() come after it, so an exception thrown here skips both.
    DoEvent();
    m_resultOK = true;
    accept();
}

void TfrmMutiSelect::spbCancleClick()
{
    // Neither the flag nor the value is touched. After an OK that DoEvent() refused, the value may
    // still hold keys, so the opener must ask ResultOK() first.
    reject();
}

void TfrmMutiSelect::showEvent(QShowEvent* event)
{
    // A derived constructor runs after the base one has fixed the size, so the size is computed
    // again here to take in the controls it added.
    setFixedSize(kClientArea.expandedTo(minimumSizeHint()));
    TfrmBasic::showEvent(event);
}

bool TfrmMutiSelect::eventFilter(QObject* watched, QEvent* event)
{
    // Enter is the boxes' own: it runs their handler, instead of moving on to the next control.
    if (event->type() == QEvent::KeyPress && watched != nullptr && (watched == m_edtTree || watched == m_edtItem)) {
        // The cast is valid because the event type was checked just before.
        auto& key = static_cast<QKeyEvent&>(*event);
        if (IsEnter(key)) {
            if (watched == m_edtTree)
                Guarded([&] { edtTreeKeyPress(key); });
            else
                Guarded([&] { edtItemKeyPress(key); });
            // Enter is consumed even when the handler did nothing, for example in a locked box, so
            // neither the edit nor the dialog acts on it.
            return true;
        }
    }
    return TfrmBasic::eventFilter(watched, event);
}

} // namespace pellora
