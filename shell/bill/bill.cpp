// The bill window's life cycle: its parts, create, show, the layout of the window and its keys, and insert, edit,
// save, cancel and delete with the rules that bills add.
#include "shell/bill/bill.h"
#include "shell/bill/bill_number.h"
#include "shell/bill/bill_parts.h"
#include "shell/bill/status_button.h"
#include "shell/bill/waiting_folder.h"
#include "shell/document/document_parts.h"

#include "controls/column_dialog/property_dialog.h"
#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/wait_cursor.h"
#include "platform/error.h"
#include "runtime/cache/cache.h"

#include <QActionEvent>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

#include <tuple>
#include <utility>
#include <vector>

namespace pellora {

using namespace bill;
using namespace document;

namespace {

/// The header band's share of the window when the module leaves its height to the base.
int GrowingHeaderHeight(int windowHeight)
{
    return windowHeight / 5 + 40;
}

constexpr int kBottomBandHeight = 45;
/// Where the footer's fields stand in the bottom band, from its top: edit boxes and captions, and other shapes.
constexpr int kBandFieldTop = 14;
constexpr int kBandShapeTop = 30;
/// The place in the bottom band that a footer control keeps, from the band's top, once it has come to rest there.
constexpr char kBandOffset[] = "bandOffset";
const QString kBandEditPrefix = QStringLiteral("edt");

/// Keeps a button enabled only while the menu that it opens has items: an empty menu would open as nothing at all.
class EnabledWithItems : public QObject {
public:
    EnabledWithItems(QMenu& menu, QWidget& button) : QObject(&menu), m_button(button)
    {
        menu.installEventFilter(this);
        m_button.setEnabled(!menu.actions().isEmpty());
        // The bar writes its buttons blue in every state: one that leads nowhere is greyed as the style greys one.
        QPalette palette = m_button.palette();
        palette.setColor(QPalette::Disabled, QPalette::ButtonText,
                         m_button.style()->standardPalette().color(QPalette::Disabled, QPalette::ButtonText));
        m_button.setPalette(palette);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ActionAdded || type == QEvent::ActionRemoved) {
            // An action that goes may still be counted while the menu is told of it.
            QList<QAction*> items = static_cast<QMenu*>(watched)->actions();
            if (type == QEvent::ActionRemoved)
                items.removeAll(static_cast<QActionEvent*>(event)->action());
            m_button.setEnabled(!items.isEmpty());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& m_button;
};

/// The field that a control of a footer field belongs to, by the prefix of its name ("shp", "dsc", "spb", "lbl"), or
/// an empty text.
QString FooterFieldOf(const QWidget& control)
{
    const QString name = control.objectName();
    for (const char* prefix : {"shp", "dsc", "spb", "lbl"}) {
        if (name.size() > 3 && name.startsWith(QLatin1StringView(prefix)))
            return name.mid(3);
    }
    return {};
}

QToolButton* SpareButton(QWidget& bar, const char* name)
{
    auto* button = new QToolButton(&bar);
    button->setObjectName(name);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->resize(50, 45);
    button->hide();
    return button;
}

QToolButton* TopButton(QWidget& bar, const char* name, const QString& text)
{
    auto* button = new QToolButton(&bar);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->hide();
    return button;
}

} // namespace

bool bill::MayEnterBills(TfrmBill& window)
{
    return window.ProgramName() == kStockTake || (window.Cache() != nullptr && window.Cache()->GetConfig().isEnabled);
}

TfrmBill::TfrmBill(QWidget* owner) : TfrmDocument(owner)
{
    resize(800, 560);
    // The bill file stores a bill, not the table window's apply of its header.
    SetSendsRows(false);
    // The detail grid's settings: its column properties and the layouts of its lines.
    spbSetting()->show();

    m_shapeGrid = new QFrame(this);
    m_shapeGrid->setObjectName("ShapeGrid");
    m_shapeGrid->setFrameShape(QFrame::Box);
    m_shapeBottom = new QFrame(this);
    m_shapeBottom->setObjectName("ShapeBottom");
    m_shapeBottom->setFrameShape(QFrame::Box);

    auto* buttons = findChild<QWidget*>("Panel1", Qt::FindDirectChildrenOnly);
    auto* top = findChild<QWidget*>("Panel2", Qt::FindDirectChildrenOnly);
    m_status = std::make_unique<StatusButton>(*this, *buttons);
    m_confirm = m_status->Button();
    m_spare7 = SpareButton(*buttons, "SpeedButton7");
    m_spare8 = SpareButton(*buttons, "SpeedButton8");
    m_spare1 = SpareButton(*buttons, "SpeedButton1");

    m_checked = m_status->Checked();
    m_finished = m_status->Finished();

    m_selectBill = TopButton(*top, "spbSelectBill", "选择单据(&S)");
    m_go = TopButton(*top, "spbGo", "相关主题(&U)");
    m_popTopicGroup = new QMenu(this);
    m_popTopicGroup->setObjectName("popTopicGroup");
    new EnabledWithItems(*m_popTopicGroup, *m_go);

    m_pickerPanel = new QFrame(this);
    m_pickerPanel->setObjectName("Panel3");
    m_pickerPanel->hide();
    m_pickerOk = new QToolButton(m_pickerPanel);
    m_pickerOk->setObjectName("SpeedButton2");
    m_pickerOk->setText("确定(&Y)");
    m_pickerCancel = new QToolButton(m_pickerPanel);
    m_pickerCancel->setObjectName("SpeedButton3");
    m_pickerCancel->setText("取消(&N)");
    auto* bevel = new QFrame(this);
    bevel->setObjectName("Bevel3");
    bevel->setFrameShape(QFrame::HLine);
    bevel->hide();

    // The layouts that the user may pick for the lines, after the grid's properties.
    for (const auto& [name, text, pick] : {std::tuple{"N4", "二维录入(&A)", &TfrmBill::N4Click},
                                           {"B1", "叠加录入(&B)", &TfrmBill::B1Click},
                                           {"C1", "展开录入(&C)", &TfrmBill::C1Click}}) {
        QAction* item = popSetting()->addAction(text);
        item->setObjectName(name);
        connect(item, &QAction::triggered, this, [this, pick = pick] { Guarded([&] { (this->*pick)(); }); });
    }
    connect(m_confirm, &QToolButton::clicked, this, [this] { Guarded([&] { Confirm(); }); });
    connect(m_go, &QToolButton::clicked, this,
            [this] { Guarded([&] { m_popTopicGroup->exec(m_go->mapToGlobal(QPoint(0, m_go->height()))); }); });
    const auto pick = [this](bool confirmed) {
        m_selectConfirmed = confirmed;
        close();
    };
    connect(m_pickerOk, &QToolButton::clicked, this, [pick] { pick(true); });
    connect(m_pickerCancel, &QToolButton::clicked, this, [pick] { pick(false); });
    connect(m_selectBill, &QToolButton::clicked, this, [this] { Guarded([&] { spbSelectBillClick(); }); });
}

TfrmBill::~TfrmBill() = default;

void TfrmBill::FormCreate()
{
    m_groupSizeLines.clear();
    m_qtyEditData = {};
    m_billGridType = btSizeExtend;
    TfrmDocument::FormCreate();
    m_details.Close();
    m_expandColors = true;
}

void TfrmBill::Init()
{
    TfrmDocument::Init();
    auto* grid = new TqxGrid(this);
    grid->setObjectName("Grid");
    grid->SetShowSum(true);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setFrameShape(QFrame::NoFrame);
    grid->SetReadOnly(true);
    grid->SetGridStyle(TGridStyles::FromBits(53));
    grid->SetColCount(2);
    TqxColumn& number = *grid->Columns(0);
    number.SetTitle("序号");
    number.SetAlignment(Qt::AlignCenter);
    number.SetTitleAlignment(Qt::AlignCenter);
    number.SetRowNo(true);
    grid->Columns(1)->SetCountOn(true);
    SetGrid(grid);
}

void TfrmBill::SetGrid(TqxGrid* grid)
{
    if (grid == m_grid)
        return;
    delete m_grid;
    m_grid = grid;
    if (m_grid == nullptr)
        return;
    m_grid->setParent(this);
    m_grid->SetDataSet(&m_details);
    // Through the virtual operations, so that a module's overrides hear of them.
    TqxGridEvents& events = m_grid->Events();
    events.OnSetEditText = [this](TqxGrid& source, int col, int row, const QString& value) {
        Guarded([&] { OnSetDetailGridCell(source, col, row, value); });
    };
    events.OnSelectCell = [this](TqxGrid& source, int col, int row, bool& canSelect) {
        Guarded([&] { OnSelectDetailGridCell(source, col, row, canSelect); });
    };
    events.AfterSetData = [this](QObject& editor) { Guarded([&] { AfterSetData(editor); }); };
    events.OnDeleteClick = [this](TqxGrid& source) { Guarded([&] { OnDeleteRow(source); }); };
    events.OnScrollGrid = [this](TqxGrid&, bool toLeft) { Guarded([&] { OnScrollGrid(toLeft); }); };
}

void TfrmBill::SetDetails(const DataSet& details)
{
    m_details = details;
    if (m_grid != nullptr)
        m_grid->SetDataSet(&m_details);
}

void TfrmBill::SetHasBillSelected(bool on)
{
    m_hasBillSelected = on;
    m_selectBill->setVisible(on);
    // Both buttons read "(S)", and neither takes the focus, so a key shared by both would reach neither: while the
    // bill picks from others, Alt+S picks, and the settings keep their caption without the key.
    spbSetting()->setText(on ? QStringLiteral("设定(S)") : QStringLiteral("设定(&S)"));
}

void TfrmBill::FormShow()
{
    if (!m_asBillSelected) {
        if (!CodeField().isEmpty())
            CreateTitleEditor(CodeField(), "单据编号", 357, 100);
        if (!DateField().isEmpty())
            CreateTitleEditor(DateField(), "单据日期", 619, 100);
    }
    if (Cache() != nullptr) {
        m_qtyEditData.styles = Cache()->DataSets("TbsStyles");
        m_qtyEditData.products = Cache()->DataSets("TbsProducts");
        m_qtyEditData.styleColors = Cache()->DataSets("TbsStyleColors");
        m_qtyEditData.groupSizes = Cache()->DataSets("TbsGroupSizes");
        m_qtyEditData.colors = Cache()->DataSets("TbsColors");
        m_qtyEditData.sizes = Cache()->DataSets("TbsSizes");
    }
    m_qtyEditData.details = &m_details;
    // A row of the two-dimensional layout is a style whose records the bill keeps by row.
    m_qtyEditData.rowRecords = m_billGridType == btSizeHide ? static_cast<TQtyRowRecords*>(this) : nullptr;
    // In the size layouts a row is a style, or a style's colour: it is entered, never retyped.
    if (m_billGridType != btNormal && m_grid->ColCount() > 1)
        m_grid->Columns(1)->SetInsertOnly(true);
    if (m_qtyField.isEmpty())
        m_qtyField = "qty";
    AddSizeColumn();
    AdjustGridWidth();
    TfrmDocument::FormShow();
    for (const QString& field : {CodeField(), DateField()}) {
        if (field.isEmpty())
            continue;
        if (auto* caption = findChild<QLabel*>("dsc" + field)) {
            caption->setAutoFillBackground(true);
            QPalette palette = caption->palette();
            palette.setColor(QPalette::Window, Qt::blue);
            palette.setColor(QPalette::WindowText, Qt::white);
            caption->setPalette(palette);
        }
        if (auto* frame = findChild<QFrame*>("shp" + field))
            frame->resize(frame->width(), 22);
    }
    SendWaiting();
}

void TfrmBill::FormResize()
{
    TfrmDocument::FormResize();
    PlaceBillButtons();
    auto* band = findChild<QFrame*>("ShapeBK", Qt::FindDirectChildrenOnly);
    if (m_asBillSelected) {
        band->move(band->x(), 10);
        if (size() != QSize(760, 500))
            resize(760, 500);
        PlacePickerPanel();
    }
    band->resize(band->width(), m_headerHeight > 0 ? m_headerHeight : GrowingHeaderHeight(height()));
    if (MasterGrid() != nullptr)
        MasterGrid()->setGeometry(band->geometry().adjusted(1, 1, -1, -1));

    const int gridTop = band->geometry().bottom() + 1 + 5;
    m_shapeBottom->resize(band->width(), kBottomBandHeight);
    const int gridHeight =
        m_shapeBottom->isVisible() ? height() - gridTop - m_shapeBottom->height() - 50 : height() - gridTop - 80;
    m_shapeGrid->setGeometry(band->x(), gridTop, band->width(), std::max(gridHeight, 60));
    if (m_grid != nullptr) {
        m_grid->setGeometry(m_shapeGrid->geometry().adjusted(1, 1, -1, -1));
        for (QLabel* stamp : {m_checked, m_finished}) {
            if (stamp->parentWidget() != m_grid)
                stamp->setParent(m_grid);
            stamp->move(m_grid->width() - stamp->width() - 40, m_grid->height() - stamp->height() - 40);
            stamp->raise();
        }
    }
    m_shapeBottom->move(m_shapeGrid->x(), m_shapeGrid->geometry().bottom() + 1 + 5);
    MoveIntoBottomBand();
}

void TfrmBill::PlaceBillButtons()
{
    // The status button follows the table window's, then the spare buttons that modules show.
    int left = spbPrint()->geometry().right() + 2;
    for (QToolButton* button : {m_confirm, m_spare7, m_spare8, m_spare1}) {
        button->move(left, 2);
        if (!button->isHidden())
            left += button->width() + 1;
    }
    const QRect setting = spbSetting()->geometry();
    const int selectWidth = std::max(90, m_selectBill->sizeHint().width());
    m_selectBill->setGeometry(setting.left() - 2 - selectWidth, setting.top(), selectWidth, setting.height());
    const int goRight = m_selectBill->isHidden() ? setting.left() : m_selectBill->x();
    const int goWidth = std::max(90, m_go->sizeHint().width());
    m_go->setGeometry(goRight - 2 - goWidth, setting.top(), goWidth, setting.height());
}

void TfrmBill::MoveIntoBottomBand()
{
    // Footer fields, such as the operator and the checker, are placed lower in a module's form, among or below the
    // lines, and come to rest in the band below them: a control whose top lies between the grid's frame and the band,
    // or below the band, moves into it, shapes to its top + 30 and other controls to its top + 14. The edit box leads
    // its field: its caption, button and underline keep their places beside and under it, as they were made, and an
    // editor made from a placeholder already in the band stays where it was made. Each keeps its place in the band
    // wherever the window is sized later, so that a field never straddles the band's edge.
    const int gridTop = m_shapeGrid->y();
    const int bandTop = m_shapeBottom->y();
    const int bandBottom = m_shapeBottom->geometry().bottom();
    auto* bevel = findChild<QWidget*>("Bevel3", Qt::FindDirectChildrenOnly);
    std::vector<QWidget*> footer;
    for (QObject* child : children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control == nullptr || qobject_cast<TqxGrid*>(control) != nullptr || control == m_shapeGrid ||
            control == m_shapeBottom || control == m_pickerPanel || control == bevel || control->isWindow())
            continue;
        footer.push_back(control);
    }
    // The place of a control that has none yet, from where it stands now, before any control moves; -1 outside.
    const auto newOffset = [&](const QWidget& control) {
        const int top = control.y();
        if (top >= bandTop && top <= bandBottom)
            return top - bandTop;
        if (!((top > gridTop && top < bandTop) || top > bandBottom))
            return -1;
        const bool shape =
            qobject_cast<const QFrame*>(&control) != nullptr && qobject_cast<const QLabel*>(&control) == nullptr;
        return shape ? kBandShapeTop : kBandFieldTop;
    };
    const auto offsetOf = [&](const QWidget& control) {
        const QVariant kept = control.property(kBandOffset);
        return kept.isValid() ? kept.toInt() : newOffset(control);
    };
    std::vector<std::pair<QWidget*, int>> placed;
    for (QWidget* control : footer) {
        if (control->property(kBandOffset).isValid()) {
            placed.emplace_back(control, control->property(kBandOffset).toInt());
            continue;
        }
        int offset = newOffset(*control);
        if (offset < 0)
            continue;
        const QString field = FooterFieldOf(*control);
        auto* edit =
            field.isEmpty() ? nullptr : findChild<QWidget*>(kBandEditPrefix + field, Qt::FindDirectChildrenOnly);
        if (edit != nullptr && offsetOf(*edit) >= 0)
            offset = offsetOf(*edit) + control->y() - edit->y();
        placed.emplace_back(control, offset);
    }
    for (const auto& [control, offset] : placed) {
        control->setProperty(kBandOffset, offset);
        control->move(control->x(), bandTop + offset);
    }
}

void TfrmBill::FormKeyDown(QKeyEvent& key)
{
    if (m_asBillSelected && PickerKeyDown(key))
        return;
    TfrmDocument::FormKeyDown(key);
    if (key.isAccepted())
        return;
    if (key.key() == Qt::Key_F12 && key.modifiers() == Qt::NoModifier) {
        key.accept();
        if (!m_confirm->isHidden())
            m_confirm->click();
        return;
    }
    if (key.modifiers() != Qt::AltModifier || m_grid == nullptr)
        return;
    if (key.key() == Qt::Key_1) {
        key.accept();
        m_grid->setFocus();
        m_grid->FocusCellEdit(1, std::max(m_grid->Row(), 1));
    } else if (key.key() == Qt::Key_2) {
        key.accept();
        const int styleCol = m_grid->ColumnIndex("styleID");
        if (styleCol < 0 || Cache() == nullptr)
            return;
        const QString style = m_grid->Cells(styleCol, m_grid->Row()).trimmed();
        if (style.isEmpty())
            return;
        // The grid's model leaves out the title row and the row-number column.
        const QRect cell = m_grid->visualRect(m_grid->model()->index(m_grid->Row() - 1, m_grid->Col() - 1));
        ShowInventory(style, Cache()->WareHouseID(),
                      QRect(m_grid->viewport()->mapTo(this, cell.topLeft()), cell.size()), *this);
    }
}

// The operation chains

void TfrmBill::DetailGridEditable(bool on)
{
    if (m_grid != nullptr)
        m_grid->SetReadOnly(!on);
}

void TfrmBill::Insert()
{
    if (!MayEnterBills(*this))
        Refuse(kNotEnabledInsert);
    TfrmDocument::Insert();
    FillGrid();
    DetailGridEditable(true);
}

void TfrmBill::InsertSystemField(DataSet& dataSet, const QString& keyField)
{
    TfrmDocument::InsertSystemField(dataSet, keyField);
    // The number is taken now, not at the save: it shows on the bill being typed.
    if (!CodeField().isEmpty() && Cache() != nullptr) {
        const WaitCursor wait;
        dataSet.Set(CodeField(), NextBillNumber(*Cache(), TableName(), CodeField(), m_billCode));
    }
    if (!DateField().isEmpty())
        dataSet.Set(DateField(), QDate::currentDate().toString("yyyy-MM-dd"));
    dataSet.Set("status", kOpen);
    dataSet.Set("operator", Cache() != nullptr ? Cache()->EmpID() : QString());
}

void TfrmBill::Edit()
{
    DataSet& rows = *GetDataSet();
    if (State() == TqxState::isBrowser && rows.IsOpen() && !rows.IsEmpty() &&
        rows.Get("status").Text().trimmed() != kOpen)
        Refuse(kNotOpen);
    TfrmDocument::Edit();
    DetailGridEditable(true);
}

void TfrmBill::RememberNumber(const DataSet& rows)
{
    if (CodeField().isEmpty() || Cache() == nullptr)
        return;
    try {
        BillNumberSaved(*Cache(), m_billCode, rows.Get(CodeField()).Text());
    } catch (const Error& error) {
        // The bill is kept; only the memory of its number for a silent server is not.
        Cache()->Notify(error.Message());
    }
}

void TfrmBill::Save()
{
    if (State() == TqxState::isBrowser)
        return;
    if (!MayEnterBills(*this))
        Refuse(kNotEnabledSave);
    // The cell being typed counts as typed.
    if (m_grid != nullptr)
        m_grid->ApplyEditText();
    const TqxState editing = State();
    TfrmDocument::Save();
    DataSet& rows = *GetDataSet();
    std::vector<Value> typed;
    typed.reserve(rows.Fields().size());
    for (int field = 0; field < rows.Fields().size(); ++field)
        typed.push_back(rows.Get(field));
    DetailGridEditable(false);

    if (m_options.Contains(boSingle)) {
        const WaitCursor wait;
        if (Cache() == nullptr || !OnLine() || !Cache()->ApplyUpdates(rows)) {
            if (Cache() != nullptr && !OnLine())
                ShowHintMessage(kOffline);
            EditAgain(editing, typed);
            throw SilentAbort();
        }
        RememberNumber(rows);
        FillText();
        return;
    }
    // What the window holds until the bill's file has been written: a refusal takes the window back to it.
    const DataSet before = rows;
    const auto again = [&](const QString& reason) {
        if (!reason.isEmpty())
            ShowHintMessage(reason);
        rows = before;
        EditAgain(editing, typed);
        throw SilentAbort();
    };
    if (Cache() == nullptr)
        again(kOffline);
    BillFileState state = BillFileState::Refused;
    try {
        const WaitCursor wait;
        state = SaveBill(*Cache(), m_billCode, rows, ToBillFile(), this);
    } catch (const Error& error) {
        // A cell that the file cannot write, or a file that the disk does not take: nothing has been kept.
        again(error.Message());
    }
    // The server's reason has been shown, and the file set aside.
    if (state == BillFileState::Refused)
        again({});
    RememberNumber(rows);
    FillText();
    if (state == BillFileState::Waiting) {
        // Nothing is said but by the connection button: the lines stay as typed, since the server has none of them
        // yet, and the bill arrives with the next show or save of a window of its code while online.
        return;
    }
    FillGrid();
    if (Cache()->GetConfig().autoCheck && rows.Get("status").Text().trimmed() == kOpen)
        Confirm();
}

void TfrmBill::EditAgain(TqxState state, const std::vector<Value>& typed)
{
    DataSet& rows = *GetDataSet();
    // The header goes back to what the server holds, and the window to what the user typed.
    rows.CancelUpdates();
    TfrmDocument::EditAgain(rows, state, typed);
    DetailGridEditable(true);
}

void TfrmBill::Cancle()
{
    TfrmDocument::Cancle();
    FillGrid();
    DetailGridEditable(false);
}

void TfrmBill::Delete()
{
    DataSet& rows = *GetDataSet();
    if (State() == TqxState::isBrowser && rows.IsOpen() && !rows.IsEmpty() &&
        rows.Get("status").Text().trimmed() != kOpen)
        Refuse(kNotOpen);
    // A deletion that is not sent would come back with the next search, as if it had never been made.
    if (State() == TqxState::isBrowser && rows.IsOpen() && !rows.IsEmpty() && !OnLine())
        Refuse(kOffline);
    const Value key = rows.IsOpen() && !rows.IsEmpty() ? rows.Get(KeyField()) : Value();
    TfrmDocument::Delete();
    if (rows.ChangeCount() > 0) {
        const WaitCursor wait;
        // The server deletes the lines with their header; the cache shows its refusal.
        if (Cache() == nullptr || !Cache()->ApplyUpdates(rows)) {
            rows.CancelUpdates();
            if (!key.IsNull())
                rows.Locate(KeyField(), key);
            FillText();
            FillGrid();
            throw SilentAbort();
        }
    }
    FillText();
    FillGrid();
    DetailGridEditable(false);
}

// The moves, each followed by the lines of the bill it reaches

void TfrmBill::First()
{
    TfrmDocument::First();
    FillGrid();
    DetailGridEditable(false);
}

void TfrmBill::Previous()
{
    TfrmDocument::Previous();
    FillGrid();
    DetailGridEditable(false);
}

void TfrmBill::Next()
{
    TfrmDocument::Next();
    FillGrid();
    DetailGridEditable(false);
}

void TfrmBill::Last()
{
    TfrmDocument::Last();
    FillGrid();
    DetailGridEditable(false);
}

void TfrmBill::Search()
{
    TfrmDocument::Search();
    FillGrid();
}

void TfrmBill::ShowHide()
{
    if (State() != TqxState::isBrowser)
        Refuse(kPending);
    if (m_asBillSelected)
        return;
    TfrmDocument::ShowHide();
}

void TfrmBill::ShowSetting()
{
    if (m_grid == nullptr)
        return;
    TfrmProperty dialog(this);
    dialog.SetGrid(*m_grid);
    dialog.exec();
}

} // namespace pellora
