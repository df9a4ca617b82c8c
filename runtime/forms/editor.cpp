#include "runtime/forms/editor.h"

#include "controls/grid/event_guard.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"
#include "platform/text/sql_text.h"
#include "platform/values/guid.h"
#include "runtime/cache/cache.h"
#include "runtime/forms/field_names.h"

#include <QApplication>
#include <QDate>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

namespace pellora {
namespace {

constexpr int kStateBarHeight = 20;
constexpr int kButtonBarHeight = 50;

const QString kPending = QStringLiteral("请先[ 保存 ]或[ 取消 ]上一步操作");
const QString kNoRight = QStringLiteral("你没有执行此项操作的权限");

[[noreturn]] void Refuse(const QString& message)
{
    ShowHintMessage(message);
    throw SilentAbort();
}

QString StateCaption(TqxState state)
{
    switch (state) {
    case TqxState::isInsert:
        return QStringLiteral("状态[ 新增 ] ");
    case TqxState::isEdit:
        return QStringLiteral("状态[ 修改 ] ");
    case TqxState::isBrowser:
        break;
    }
    return QStringLiteral("状态[ 浏览 ] ");
}

QFrame* MakeBar(QWidget& parent, const char* name)
{
    auto* bar = new QFrame(&parent);
    bar->setObjectName(name);
    return bar;
}

QFrame* MakeBevel(QWidget& parent, const char* name)
{
    auto* bevel = new QFrame(&parent);
    bevel->setObjectName(name);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    return bevel;
}

} // namespace

TfrmEditor::TfrmEditor(QWidget* owner) : TfrmBasic(owner)
{
    resize(432, 303);
    m_stateBar = MakeBar(*this, "Panel2");
    QPalette palette = m_stateBar->palette();
    palette.setColor(QPalette::ButtonText, Qt::blue);
    palette.setColor(QPalette::WindowText, Qt::blue);
    m_stateBar->setPalette(palette);
    m_connect = new QToolButton(m_stateBar);
    m_connect->setObjectName("spbConnect");
    m_connect->setAutoRaise(true);
    m_connect->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_connect->setFocusPolicy(Qt::NoFocus);
    m_connect->setPalette(palette);
    connect(m_connect, &QToolButton::clicked, this, [this] {
        Guarded([&] {
            if (!OnLine())
                Connect();
        });
    });

    m_buttonBar = MakeBar(*this, "Panel1");
    m_insert = AddButton("spbInsert", "新增F1", "insert", 10);
    m_edit = AddButton("spbEdit", "修改F2", "edit", 61);
    m_save = AddButton("spbSave", "保存F3", "save", 112);
    m_cancel = AddButton("spbCancle", "取消F4", "cancel", 163);
    m_delete = AddButton("spbDelete", "删除F5", "delete", 214);
    connect(m_insert, &QToolButton::clicked, this, [this] {
        Guarded([&] {
            Insert();
            FocusFirstField();
        });
    });
    connect(m_edit, &QToolButton::clicked, this, [this] {
        Guarded([&] {
            Edit();
            FocusFirstField();
        });
    });
    connect(m_save, &QToolButton::clicked, this, [this] { Guarded([&] { Save(); }); });
    connect(m_cancel, &QToolButton::clicked, this, [this] { Guarded([&] { Cancle(); }); });
    connect(m_delete, &QToolButton::clicked, this, [this] { Guarded([&] { Delete(); }); });
    m_bevelTop = MakeBevel(*this, "Bevel2");
    m_bevelBottom = MakeBevel(*this, "Bevel1");
    SetState(TqxState::isBrowser);
}

TfrmEditor::~TfrmEditor() = default;

QToolButton* TfrmEditor::AddButton(const QString& name, const QString& text, const char* glyph, int left)
{
    auto* button = new QToolButton(m_buttonBar);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(QIcon(QStringLiteral(":/window-glyphs/") + QLatin1StringView(glyph)));
    button->setIconSize(QSize(20, 20));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(left, 2, 50, 45);
    // Wider where the caption needs it, so that nothing is cut.
    button->resize(std::max(50, button->sizeHint().width()), std::max(45, button->sizeHint().height()));
    return button;
}

void TfrmEditor::FormCreate()
{
    TfrmBasic::FormCreate();
    SetState(TqxState::isBrowser);
    ShowConnection();
}

void TfrmEditor::RefreshCaption()
{
    TfrmBasic::RefreshCaption();
}

void TfrmEditor::showEvent(QShowEvent* event)
{
    TfrmBasic::showEvent(event);
    Guarded([&] { RefreshCaption(); });
}

void TfrmEditor::resizeEvent(QResizeEvent* event)
{
    TfrmBasic::resizeEvent(event);
    // The buttons grow with their captions, so the bar does too.
    int buttonsRight = 0;
    int buttonsHeight = 45;
    int left = 10;
    for (QToolButton* button : {m_insert, m_edit, m_save, m_cancel, m_delete}) {
        button->move(left, 2);
        left += button->width() + 1;
        buttonsRight = button->geometry().right();
        buttonsHeight = std::max(buttonsHeight, button->height());
    }
    Q_UNUSED(buttonsRight)
    const int stateHeight = std::max(kStateBarHeight, m_connect->sizeHint().height());
    m_stateBar->setGeometry(0, 0, width(), stateHeight);
    const int connectWidth = std::max(100, m_connect->sizeHint().width());
    m_connect->setGeometry(width() - 10 - connectWidth, 0, connectWidth, stateHeight);
    m_bevelTop->setGeometry(0, stateHeight, width(), 2);
    const int buttonBarHeight = std::max(kButtonBarHeight, buttonsHeight + 5);
    m_buttonBar->setGeometry(0, stateHeight + 2, width(), buttonBarHeight);
    m_bevelBottom->setGeometry(0, stateHeight + 2 + buttonBarHeight, width(), 2);
}

void TfrmEditor::SetState(TqxState state)
{
    m_state = state;
    m_connect->setText(StateCaption(state));
    const int connectWidth = std::max(100, m_connect->sizeHint().width());
    m_connect->setGeometry(width() - 10 - connectWidth, 0, connectWidth, m_connect->height());
}

void TfrmEditor::ShowConnection()
{
    m_connect->setIcon(imgList(OnLine() ? 8 : 9));
}

DataSet* TfrmEditor::GetDataSet()
{
    if (m_dataSet == nullptr) {
        if (Cache() != nullptr && !m_tableName.isEmpty() && Cache()->IsCache(m_tableName))
            m_dataSet = Cache()->DataSets(m_tableName);
        if (m_dataSet == nullptr)
            m_dataSet = &OwnDataSet();
    }
    return m_dataSet;
}

void CheckFunctionRight(const TfrmBasic& window, const QString& functionName)
{
    if (window.Cache() == nullptr || !window.Cache()->FunctionCanUsed(window.ProgramName(), functionName))
        Refuse(kNoRight);
}

bool ConfirmQuestion(QWidget& parent, const QString& question)
{
    QMessageBox box(QMessageBox::Question, "确认", question, QMessageBox::Yes | QMessageBox::No, &parent);
    box.button(QMessageBox::Yes)->setText("是(&Y)");
    box.button(QMessageBox::No)->setText("否(&N)");
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    FitTitle(box);
    return box.exec() == QMessageBox::Yes;
}

QString DeleteQuestion()
{
    return QStringLiteral("确定要删除当前资料？");
}

void PressEditingButton(QKeyEvent& key, const std::array<QToolButton*, 5>& buttons)
{
    if (key.isAccepted() || key.modifiers() != Qt::NoModifier || key.key() < Qt::Key_F1 || key.key() > Qt::Key_F5)
        return;
    QToolButton* button = buttons[std::size_t(key.key() - Qt::Key_F1)];
    if (button == nullptr)
        return;
    key.accept();
    button->click();
}

void TfrmEditor::CheckRight(const QString& functionName)
{
    CheckFunctionRight(*this, functionName);
}

void TfrmEditor::FocusFirstField()
{
    for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
        auto* edit = qobject_cast<QLineEdit*>(widget);
        if (edit == nullptr || !edit->objectName().startsWith(kEditPrefix) || edit->isReadOnly() ||
            !edit->isEnabled() || !edit->isVisibleTo(this) || (edit->focusPolicy() & Qt::TabFocus) == 0)
            continue;
        edit->setFocus(Qt::TabFocusReason);
        return;
    }
}

void TfrmEditor::Insert()
{
    if (m_state != TqxState::isBrowser)
        Refuse(kPending);
    CheckRight("F03");
    DataSet& rows = *GetDataSet();
    if (!rows.IsOpen())
        ActiveTable(rows, m_tableName);
    rows.Append();
    InsertSystemField(rows, m_keyField);
    SetState(TqxState::isInsert);
}

void TfrmEditor::Edit()
{
    if (m_state != TqxState::isBrowser)
        Refuse(kPending);
    CheckRight("F04");
    DataSet& rows = *GetDataSet();
    // With no row, editing would begin a new one without its system fields.
    if (!rows.IsOpen() || rows.IsEmpty())
        Refuse("没有任何可以修改的数据，请先查询");
    rows.Edit();
    SetState(TqxState::isEdit);
}

void TfrmEditor::Save()
{
    if (m_state == TqxState::isBrowser)
        throw SilentAbort();
    QString message;
    CheckError(message);
    if (!message.isEmpty())
        Refuse(message);
    SetState(TqxState::isBrowser);
}

void TfrmEditor::Cancle()
{
    DataSet& rows = *GetDataSet();
    if (rows.IsEditing())
        rows.Cancel();
    SetState(TqxState::isBrowser);
}

void TfrmEditor::Delete()
{
    DataSet& rows = *GetDataSet();
    if (!rows.IsOpen() || rows.IsEmpty())
        Refuse("没有任何可以删除的数据，请先查询");
    CheckRight("F05");
    if (!Confirm(DeleteQuestion()))
        throw SilentAbort();
    if (rows.IsEditing())
        rows.Cancel();
    rows.Delete();
    SetState(TqxState::isBrowser);
}

bool TfrmEditor::Confirm(const QString& question)
{
    return ConfirmQuestion(*this, question);
}

void TfrmEditor::Connect()
{
    const WaitCursor wait;
    if (Cache() != nullptr)
        Cache()->Connect(false);
    ShowConnection();
}

void TfrmEditor::Init() {}

void TfrmEditor::CheckError(QString& message)
{
    message.clear();
}

void TfrmEditor::InsertSystemField(DataSet& dataSet, const QString& keyField)
{
    dataSet.Set(keyField, NewGuid());
    dataSet.Set("aspID", Cache() != nullptr ? Cache()->AspID() : QString());
    dataSet.Set("creator", Cache() != nullptr ? Cache()->UserName() : QString());
    dataSet.Set("dateCreated", QDate::currentDate().toString("yyyy-MM-dd"));
    dataSet.Set("status", QStringLiteral("N"));
}

void TfrmEditor::ActiveTable(DataSet& dataSet, const QString& tableName)
{
    if (dataSet.IsOpen())
        return;
    if (Cache() == nullptr)
        Refuse(QString("无法打开表 %1").arg(tableName));
    if (Cache()->IsCache(tableName)) {
        DataSet* cached = Cache()->DataSets(tableName);
        if (cached != &dataSet)
            dataSet = cached->Unfiltered();
        return;
    }
    // The empty result carries the table's columns, ready for new rows.
    const QString statement =
        ComposeSql("Select * From %TableName% Where 1=2", {{"TableName", SqlText::Name(tableName)}});
    if (!Cache()->GetData(dataSet, statement))
        Refuse(QString("无法打开表 %1：%2").arg(tableName, Cache()->LastError()));
    dataSet.SetTableName(tableName);
}

void TfrmEditor::FormKeyDown(QKeyEvent& key)
{
    TfrmBasic::FormKeyDown(key);
    PressEditingButton(key, {m_insert, m_edit, m_save, m_cancel, m_delete});
}

} // namespace pellora
