// The table window's life cycle and its operation chains: create, show, close, the keys, and insert, edit, save,
// cancel and delete with what they send to the server.
#include "shell/document/document.h"
#include "shell/document/document_parts.h"

#include "controls/grid/event_guard.h"
#include "controls/grid/grid.h"
#include "controls/library/notice.h"
#include "controls/library/wait_cursor.h"
#include "platform/error.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"
#include "shell/print/print_preview.h"

#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace pellora {

using namespace document;

namespace {

/// Reads the row of the key into the window's rows. A key that names no row leaves them open and empty; one that
/// cannot be read leaves them closed, and says why.
void ReadKeyRow(TfrmDocument& window, const QString& key)
{
    TfrmCache* cache = window.Cache();
    DataSet& rows = *window.GetDataSet();
    // The table and the key field go in as names, the key as a value: the two kinds are composed
    // differently, so a key must not be wrapped in SqlText::Name().
    const QString statement = ComposeSql("Select * From %TableName% Where %FieldName%=%FieldValue%",
                                         {{"TableName", SqlText::Name(window.TableName())},
                                          {"FieldName", SqlText::Name(window.KeyField())},
                                          {"FieldValue", key}});
    const WaitCursor wait;
    if (cache == nullptr || !cache->GetData(rows, statement)) {
        if (cache != nullptr)
            cache->Notify(cache->LastError());
        return;
    }
    // Reached only after a successful read: rows fetched by a composed statement are told here
    // which table they belong to.
    rows.SetTableName(window.TableName());
}

} // namespace

// Builds the frame, the title, the bar buttons and the menus, and wires each to its operation
// through Guarded(), which keeps an exception from leaving the slot. The list grid is not made
// here but in Init(), which is why other methods test m_masterGrid for null.
TfrmDocument::TfrmDocument(QWidget* owner) : TfrmEditor(owner)
{
    resize(632, 443);
    m_shapeBK = new QFrame(this);
    m_shapeBK->setObjectName("ShapeBK");
    m_shapeBK->setFrameShape(QFrame::Box);
    m_shapeBK->setAutoFillBackground(true);
    QPalette white = m_shapeBK->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_shapeBK->setPalette(white);
    m_shapeBK->lower();

    m_programDescLabel = new QLabel(this);
    m_programDescLabel->setObjectName("lblProgramDesc");
    QFont font = m_programDescLabel->font();
    font.setBold(true);
    font.setPixelSize(24);
    m_programDescLabel->setFont(font);

    // Both panels must already exist as direct children under these names when the base
    // constructor returns; they are used below without a test for null.
    auto* buttons = findChild<QWidget*>("Panel1", Qt::FindDirectChildrenOnly);
    auto* top = findChild<QWidget*>("Panel2", Qt::FindDirectChildrenOnly);
    m_query = AddBarButton(*buttons, "spbQuery", "查找F6", "search");
    m_first = AddBarButton(*buttons, "spbFirst", "首笔F7", "first");
    m_previous = AddBarButton(*buttons, "spbPrevious", "上笔F8", "previous");
    m_next = AddBarButton(*buttons, "spbNext", "下笔F9", "next");
    m_last = AddBarButton(*buttons, "spbLast", "末笔F10", "last");
    m_print = AddBarButton(*buttons, "spbPrint", "打印F11", "print");
    m_showHide = new QToolButton(top);
    m_showHide->setObjectName("spbShowHide");
    m_showHide->setText("浏览(&V)");
    m_showHide->setIcon(QIcon(":/document-glyphs/list"));
    m_showHide->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_showHide->setAutoRaise(true);
    m_showHide->setFocusPolicy(Qt::NoFocus);
    m_setting = new QToolButton(top);
    m_setting->setObjectName("spbSetting");
    m_setting->setText("设定(&S)");
    m_setting->setAutoRaise(true);
    m_setting->setFocusPolicy(Qt::NoFocus);
    m_setting->hide();

    m_popFind = new QMenu(this);
    m_popFind->setObjectName("popFind");
    QAction* find = m_popFind->addAction("开始查找(&F)");
    find->setObjectName("N1");
    QAction* clear = m_popFind->addAction("清除条件(&C)");
    clear->setObjectName("N2");
    m_popSetting = new QMenu(this);
    m_popSetting->setObjectName("popSetting");
    QAction* gridSetting = m_popSetting->addAction("网格属性(&G)");
    gridSetting->setObjectName("N3");
    connect(find, &QAction::triggered, this, [this] { Guarded([&] { Search(); }); });
    connect(clear, &QAction::triggered, this, [this] { Guarded([&] { Clear(); }); });
    connect(gridSetting, &QAction::triggered, this, [this] { Guarded([&] { ShowSetting(); }); });

    connect(m_query, &QToolButton::clicked, this,
            [this] { Guarded([&] { m_popFind->exec(m_query->mapToGlobal(QPoint(0, m_query->height()))); }); });
    connect(m_first, &QToolButton::clicked, this, [this] { Guarded([&] { First(); }); });
    connect(m_previous, &QToolButton::clicked, this, [this] { Guarded([&] { Previous(); }); });
    connect(m_next, &QToolButton::clicked, this, [this] { Guarded([&] { Next(); }); });
    connect(m_last, &QToolButton::clicked, this, [this] { Guarded([&] { Last(); }); });
    connect(m_print, &QToolButton::clicked, this, [this] { Guarded([&] { Print(); }); });
    connect(m_showHide, &QToolButton::clicked, this, [this] { Guarded([&] { ShowHide(); }); });
    connect(m_setting, &QToolButton::clicked, this, [this] {
        Guarded([&] {
            if (State() == TqxState::isBrowser)
                m_popSetting->exec(m_setting->mapToGlobal(QPoint(0, m_setting->height())));
        });
    });
}

TfrmDocument::~TfrmDocument() = default;

QToolButton* TfrmDocument::AddBarButton(QWidget& bar, const QString& name, const QString& text, const char* glyph)
{
    auto* button = new QToolButton(&bar);
    button->setObjectName(name);
    button->setText(text);
    button->setIcon(QIcon(QStringLiteral(":/document-glyphs/") + QLatin1StringView(glyph)));
    button->setIconSize(QSize(20, 20));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // The size hint can only enlarge a button: one whose hint is 62 by 40 becomes 62 by 45.
    // PlaceButtons() later sets the buttons side by side from these widths.
    button->resize(std::max(50, button->sizeHint().width()), std::max(45, button->sizeHint().height()));
    return button;
}

// Init() runs before CreateEditorByConfig(), so the list grid is there by the time the editors are
// made.
void TfrmDocument::FormCreate()
{
    TfrmEditor::FormCreate();
    Init();
    CreateEditorByConfig(*this);
}

void TfrmDocument::Init()
{
    TfrmEditor::Init();
    m_masterGrid = new TqxGrid(this);
    m_masterGrid->setObjectName("MasterGrid");
    m_masterGrid->SetShowSum(true);
    m_masterGrid->setFrameShape(QFrame::NoFrame);
    m_masterGrid->SetReadOnly(true);
    m_masterGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_masterGrid->SetGridStyle({gsColorRow, gsTitleSort});
    // Column 0 numbers the rows. Column 1 is left without a field name, and Describe() relies on
    // that: the empty name tells it that the column is still free.
    m_masterGrid->SetColCount(2);
    TqxColumn& number = *m_masterGrid->Columns(0);
    number.SetTitle("序号");
    number.SetAlignment(Qt::AlignCenter);
    number.SetTitleAlignment(Qt::AlignCenter);
    number.SetRowNo(true);
    m_masterGrid->Columns(1)->SetCountOn(true);
    m_masterGrid->hide();
    connect(m_masterGrid, &QAbstractItemView::clicked, this, [this] { Guarded([&] { GridOnClick(); }); });
    m_masterGrid->Events().OnDBlClick = [this](TqxGrid&) { Guarded([&] { GridOnDBClick(); }); };
    // A row reached in the list with the keys is the current row too, as one clicked is.
    m_masterGrid->Events().OnSelectCell = [this](TqxGrid& list, int, int row, bool&) {
        if (ListShown())
            StandOnListRow(*this, list, row);
    };
}

void TfrmDocument::AddListColumn(const QString& fieldName, int width)
{
    TqxColumn& column = *m_masterGrid->AddColumn();
    column.SetFieldName(fieldName);
    column.SetWidth(width);
}

// Takes over the table's names, places the fields and sets up the list's columns. Call it after
// Init() when the list is wanted: without a grid the column part is skipped.
void TfrmDocument::Describe(const DocumentSpec& spec)
{
    SetTableName(spec.tableName);
    SetKeyField(spec.keyField);
    SetCodeField(spec.codeField);
    SetDateField(spec.dateField);
    SetOrgField(spec.orgField);
    SetWareHouseField(spec.wareHouseField);
    SetTenantCondition(spec.tenantCondition);
    int bottom = 0;
    // Each field is a copy, since its order and bounds may be filled in here while the description
    // stays as it is.
    for (FieldSpec field : spec.fields) {
        // A field without bounds takes the next free cell, and one with bounds uses up none. Of
        // three fields where only the second has bounds, the first gets cell 0 and the third cell
        // 1. The counter is a member, so a further call goes on where this one stopped.
        if (field.bounds.isNull()) {
            field.order = m_placedFields;
            field.bounds = FieldCell(m_placedFields++);
        }
        AddPlaceholder(*this, field);
        bottom = std::max(bottom, field.bounds.bottom());
    }
    // A description longer than the window grows it downwards.
    if (bottom + kBottomMargin > height())
        resize(width(), bottom + kBottomMargin);
    // The code stands first in the list: its cell is what the user recognises a row by.
    if (m_masterGrid != nullptr) {
        if (!spec.codeField.isEmpty())
            m_masterGrid->Columns(1)->SetFieldName(spec.codeField);
        // With a code field, column 1 is taken and the listed columns follow from 2 on. Without
        // one, the first listed column fills column 1 and brings its own width, and the next is
        // appended as column 2.
        for (const ListColumn& column : spec.columns) {
            if (m_masterGrid->Columns(1)->FieldName().isEmpty()) {
                m_masterGrid->Columns(1)->SetFieldName(column.fieldName);
                m_masterGrid->Columns(1)->SetWidth(column.width);
            } else {
                AddListColumn(column.fieldName, column.width);
            }
        }
        if (!spec.codeField.isEmpty())
            m_masterGrid->Columns(1)->SetWidth(100);
    }
}

void TfrmDocument::showEvent(QShowEvent* event)
{
    TfrmEditor::showEvent(event);
    if (m_formShown)
        return;
    // Set before FormShow() runs, so that a window hidden and shown again keeps its place, and the
    // filter and order saved on the first show are not overwritten.
    m_formShown = true;
    Guarded([&] { FormShow(); });
}

void TfrmDocument::FormShow()
{
    m_programDescLabel->setText(ProgramDesc());
    m_programDescLabel->adjustSize();
    if (Cache() != nullptr && !TableName().isEmpty() && Cache()->IsCache(TableName())) {
        DataSet& cached = *GetDataSet();
        // Taken before the window changes anything in the shared rows; FormClose() puts both back.
        m_savedFilter = cached.FilterText();
        m_savedOrder = cached.Order();
        // A window opened on a key stands on it; the rest of the table stays as it is for every other window. A key
        // that the cached rows do not hold is read from the server into the window's own rows, which are then
        // empty when no row has it: the window must not show another record in its place.
        if (m_openedKey.isEmpty())
            cached.First();
        else if (!cached.Locate(KeyField(), m_openedKey)) {
            // The switch has to come before the read: ReadKeyRow() fills whatever GetDataSet()
            // returns, and would otherwise replace the shared rows with a single one.
            SetDataSet(&OwnDataSet());
            ReadKeyRow(*this, m_openedKey);
        }
    }
    // Asked for again, because the branch above may have changed the window's data set.
    DataSet& rows = *GetDataSet();
    if (m_masterGrid != nullptr)
        m_masterGrid->SetDataSet(&rows);
    EnableEdit(false);
    RefreshLookupDataSet();
    FormResize();
    // The rows are closed when the key could not be read; the fields and the list are then left
    // unfilled.
    if (rows.IsOpen()) {
        FillText();
        FillGrid();
    }
}

// Accepting, rejecting and closing a dialog all end here, so this one place can hold the window
// open. mayClose starts false: if FormClose() throws, the window stays.
void TfrmDocument::done(int result)
{
    bool mayClose = false;
    Guarded([&] { mayClose = FormClose(); });
    if (mayClose)
        TfrmEditor::done(result);
}

bool TfrmDocument::FormClose()
{
    if (State() != TqxState::isBrowser) {
        if (Confirm("是否保存当前所作的修改?")) {
            bool saved = false;
            // A guard of its own turns a failed save into saved == false: the user sees the
            // reason, the window stays open, and the changes can still be corrected.
            Guarded([&] {
                Save();
                saved = true;
            });
            if (!saved)
                return false;
        } else {
            // What the user declined stays out of the shared rows.
            Cancle();
        }
    }
    if (DataSet* rows = GetDataSet(); rows != nullptr && rows->IsOpen()) {
        // A cached table is shared by every window: it gets back the filter and the order it had, whatever title
        // the user sorted the list by.
        rows->SetFilter(m_savedFilter);
        if (rows->Order() != m_savedOrder)
            rows->SetOrder(m_savedOrder);
    }
    return true;
}

void TfrmDocument::resizeEvent(QResizeEvent* event)
{
    TfrmEditor::resizeEvent(event);
    FormResize();
}

// Lays out everything that depends on the window's size. At 632 by 443 the white area is 605 wide
// and 325 high, starting at 10, 83; the title sits in its corner and the list fills it inside the
// border.
void TfrmDocument::FormResize()
{
    PlaceButtons();
    m_shapeBK->setGeometry(10, 83, width() - 27, height() - 83 - 35);
    m_shapeBK->lower();
    m_programDescLabel->move(m_shapeBK->x() + 12, m_shapeBK->y() + 8);
    if (m_masterGrid != nullptr) {
        m_masterGrid->setGeometry(m_shapeBK->geometry().adjusted(1, 1, -1, -1));
        const int last = m_masterGrid->ColCount() - 1;
        if (last >= 1) {
            int left = 0;
            // A column with a negative width counts as 0, so that it does not widen the last one.
            for (int col = 0; col < last; ++col)
                left += std::max(0, m_masterGrid->ColWidths(col));
            // The last column takes the space that is left, but never less than its own width. In
            // a window 632 wide, with the grid at 11 and 200 pixels of columns before it, it gets
            // 632 - 11 - 200 - 50 = 371.
            m_masterGrid->SetColWidths(
                last, std::max(m_masterGrid->Columns(last)->Width(), width() - m_masterGrid->x() - left - 50));
        }
    }
}

void TfrmDocument::PlaceButtons()
{
    // After the editor's five, which grow with their captions.
    int left = spbDelete()->geometry().right() + 2;
    for (QToolButton* button : {m_query, m_first, m_previous, m_next, m_last, m_print}) {
        button->move(left, 2);
        left += button->width() + 1;
    }
    const QRect connect = spbConnect()->geometry();
    const int height = connect.height();
    const int showWidth = std::max(80, m_showHide->sizeHint().width());
    // These two are placed from right to left, starting at the connect button. With that at 540
    // and both 80 wide, this one lands at 458 and the setting button at 376.
    m_showHide->setGeometry(connect.left() - 2 - showWidth, connect.top(), showWidth, height);
    const int settingWidth = std::max(80, m_setting->sizeHint().width());
    m_setting->setGeometry(m_showHide->x() - 2 - settingWidth, connect.top(), settingWidth, height);
}

// The base sees the key first, and what it accepts is not handled again. Only the bare keys F6 to
// F11 count here; others stay unaccepted and travel on.
void TfrmDocument::FormKeyDown(QKeyEvent& key)
{
    TfrmEditor::FormKeyDown(key);
    if (key.isAccepted() || key.modifiers() != Qt::NoModifier)
        return;
    QToolButton* button = nullptr;
    switch (key.key()) {
    case Qt::Key_F6:
        button = m_query;
        break;
    case Qt::Key_F7:
        button = m_first;
        break;
    case Qt::Key_F8:
        button = m_previous;
        break;
    case Qt::Key_F9:
        button = m_next;
        break;
    case Qt::Key_F10:
        button = m_last;
        break;
    case Qt::Key_F11:
        button = m_print;
        break;
    default:
        return;
    }
    key.accept();
    // Goes through the button instead of calling the operation, so a disabled button blocks its
    // key as well, and the slot's guard applies.
    button->click();
}

// Names the row the window is to stand on. The table name and the key field must be set before.
// For a cached table the call must also come before the first show, as FormShow() reads the key
// only once.
void TfrmDocument::OpenKey(const QString& key)
{
    if (key.isEmpty())
        return;
    if (Cache() != nullptr && Cache()->IsCache(TableName())) {
        // The cached rows are located when the window is shown: they may still change before then.
        m_openedKey = key;
        return;
    }
    ReadKeyRow(*this, key);
}

// The operation chains

void TfrmDocument::Insert()
{
    // The base goes first: if it throws, the list stays up and the fields stay locked. ShowHide()
    // toggles, hence the test of ListShown() before it.
    TfrmEditor::Insert();
    if (ListShown())
        ShowHide();
    FillText();
    EnableEdit(true);
}

void TfrmDocument::Edit()
{
    TfrmEditor::Edit();
    if (ListShown())
        ShowHide();
    EnableEdit(true);
    // An empty code in the code's editor means there is no record to edit. The edit has already
    // begun by then, so Cancle() takes it back before the silent abort ends the chain.
    if (!m_codeField.isEmpty()) {
        const auto* code = findChild<QLineEdit*>(kEdit + m_codeField);
        if (code != nullptr && code->text().isEmpty()) {
            Cancle();
            throw SilentAbort();
        }
    }
}

// Writes the editors into the row, posts it and, where the window sends its own rows, sends it to
// the server. On failure the window is back in the state it was saved from, so the user can
// correct and save again.
void TfrmDocument::Save()
{
    // Remembered before the base's part of the save, so that the failure paths can restore insert
    // or edit, whichever it was.
    const TqxState editing = State();
    TfrmEditor::Save();
    DataSet& rows = *GetDataSet();
    std::vector<Value> typed;
    try {
        // Offline the row could not be stored, and would wait in the shared rows for somebody else's save.
        if (m_sendsRows && !OnLine())
            Refuse(kOffline);
        if (!rows.IsEditing())
            rows.Edit();
        WriteEditors(rows);
        // Copied before the post, because a refused send cancels the change in the rows and with
        // it what the user typed; EditAgain() fills the row from this copy.
        for (int field = 0; field < rows.Fields().size(); ++field)
            typed.push_back(rows.Get(field));
        rows.Post();
    } catch (const Error& error) {
        // A value the field does not take, such as a text too long for it: the user corrects it and saves again.
        SetState(editing);
        Refuse(QString::fromUtf8(error.what()));
    } catch (...) {
        // Other exceptions restore the state too, but pass on unchanged instead of becoming a
        // refusal.
        SetState(editing);
        throw;
    }
    // SendChanges() has already cancelled the change when it returns false, so the row must be
    // opened again before the chain is aborted. With m_sendsRows off, the row is only posted here.
    if (m_sendsRows && !SendChanges(rows)) {
        EditAgain(rows, editing, typed);
        throw SilentAbort();
    }
    if (ListShown())
        RefreshList();
    EnableEdit(false);
}

bool TfrmDocument::SendChanges(DataSet& rows)
{
    const WaitCursor wait;
    // The cache shows the server's reason.
    if (Cache() != nullptr && Cache()->ApplyUpdates(rows))
        return true;
    // A refused change must not stay pending in rows that other windows may share, where a later
    // apply would send it again. Callers have to find their row anew afterwards.
    rows.CancelUpdates();
    return false;
}

// Brings the user back to the edit that the server refused, after the updates were cancelled. An
// insert gets a fresh row, an edit finds its old one by the key; typed holds one value for each
// field, in field order.
void TfrmDocument::EditAgain(DataSet& rows, TqxState state, const std::vector<Value>& typed)
{
    const int keyField = rows.FieldIndex(KeyField());
    if (state == TqxState::isInsert) {
        rows.Append();
    } else {
        rows.Locate(KeyField(), typed[keyField]);
        rows.Edit();
    }
    // Only values that differ are set. If the row holds 7, A, B and 7, A, C was typed, just the
    // third field is written, and the others are not touched as if changed.
    for (int field = 0; field < static_cast<int>(typed.size()); ++field) {
        if (rows.Get(field) != typed[field])
            rows.Set(field, typed[field]);
    }
    SetState(state);
    EnableEdit(true);
}

void TfrmDocument::Cancle()
{
    TfrmEditor::Cancle();
    // The same Clear() as behind the find menu's second entry, so cancelling also drops the search
    // conditions. It runs before the list and the fields are filled again.
    Clear();
    if (ListShown())
        RefreshList();
    FillText();
    EnableEdit(false);
}

void TfrmDocument::Delete()
{
    if (State() != TqxState::isBrowser)
        throw SilentAbort();
    DataSet& rows = *GetDataSet();
    if (rows.IsOpen() && !rows.IsEmpty()) {
        const QString check = ComposeSql(
            "Exec SpCheckFK %TableName%,%FieldName%,%FieldValue%",
            {{"TableName", TableName()}, {"FieldName", KeyField()}, {"FieldValue", rows.Get(KeyField()).Text()}});
        // The answer 1 refuses the delete. An empty answer refuses only if there is no cache or it
        // reports an error; an empty one without an error, or another value, lets the delete go
        // on.
        const QString referred = Cache() != nullptr ? Cache()->GetValue(check) : QString();
        if (referred == u"1")
            Refuse("本资料已被后续资料引用，不允许删除！");
        // An answer that did not come is no permission.
        if (referred.isEmpty() && (Cache() == nullptr || !Cache()->LastError().isEmpty()))
            Refuse("无法检查本资料是否已被引用，不允许删除！\r" + (Cache() ? Cache()->LastError() : QString()));
    }
    // Kept before the delete, as the current row is another one afterwards; it is needed to find
    // the row again if the server refuses.
    const Value key = rows.IsOpen() && !rows.IsEmpty() ? rows.Get(KeyField()) : Value();
    TfrmEditor::Delete();
    if (m_sendsRows && OnLine() && !SendChanges(rows)) {
        // The row is back, and the window stands on it again.
        if (!key.IsNull())
            rows.Locate(KeyField(), key);
        FillText();
        if (ListShown())
            RefreshList();
        // The cache has already shown the server's reason, so the abort adds no message of its
        // own.
        throw SilentAbort();
    }
    if (ListShown())
        RefreshList();
    FillText();
    EnableEdit(false);
}

// Gives a new row its defaults after the base has set its own. Each field is optional: a name left
// empty in the description skips that default. The code is proposed only by windows that send
// their own rows.
void TfrmDocument::InsertSystemField(DataSet& dataSet, const QString& keyField)
{
    TfrmEditor::InsertSystemField(dataSet, keyField);
    if (!m_codeField.isEmpty() && m_sendsRows && Cache() != nullptr) {
        // The largest code is looked up among the rows of the cache's AspID alone, so codes under
        // another AspID do not affect the proposal.
        const QString largest = Cache()->GetValue(ComposeSql(
            "Select Max(%FieldName%) From %TableName% Where AspID=%AspID%", {{"FieldName", SqlText::Name(m_codeField)},
                                                                             {"TableName", SqlText::Name(TableName())},
                                                                             {"AspID", Cache()->AspID()}}));
        // A largest code that could not be read leaves the code to the user, as one that is no number does.
        const bool failed = largest.isEmpty() && !Cache()->LastError().isEmpty();
        dataSet.Set(m_codeField, failed ? QString() : NextCode(largest));
    }
    if (!m_dateField.isEmpty())
        dataSet.Set(m_dateField, QDate::currentDate().toString("yyyy-MM-dd"));
    if (!m_orgField.isEmpty() && Cache() != nullptr)
        dataSet.Set(m_orgField, Cache()->OrgID());
    if (!m_wareHouseField.isEmpty() && Cache() != nullptr)
        dataSet.Set(m_wareHouseField, Cache()->WareHouseID());
}

void TfrmDocument::Print()
{
    // The right is checked before the connection, and the rows last. Without a cache no right can
    // be confirmed, which counts as having none.
    if (Cache() == nullptr || !Cache()->FunctionCanUsed(ProgramName(), "F06"))
        Refuse(kNoRight);
    if (!OnLine())
        Refuse(kOffline);
    DataSet& rows = *GetDataSet();
    // With no record to print, the command ends without a message.
    if (!rows.IsOpen() || rows.IsEmpty())
        throw SilentAbort();
    const WaitCursor wait;
    // The key's name is cut from a copy of the caption: 打印F11 becomes 打印, and the title reads as
    // the program's description, a dash and that word.
    PreviewPrint(*this, ProgramDesc() + " - " + QString(m_print->text()).remove("F11"));
}

} // namespace pellora
