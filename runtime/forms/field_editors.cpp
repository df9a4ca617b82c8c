// The editors that a window's placeholder labels become, and how they behave as the user types into them.
#include "runtime/forms/basic.h"
#include "runtime/forms/field_names.h"

#include "controls/editors/inplace_edit.h"
#include "controls/editors/radio_group.h"
#include "controls/grid/editing/cell_editor.h"
#include "controls/grid/editing/key_filter.h"
#include "controls/grid/event_guard.h"
#include "controls/library/date_time_keys.h"
#include "controls/library/wait_cursor.h"
#include "runtime/cache/cache.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

namespace pellora {
namespace {

constexpr int kEditHeight = 16;
constexpr int kButtonSize = 18;
/// What the edit box of a field with a pop-up button leaves free for it.
constexpr int kButtonRoom = 22;

/// The edit box is as high as the description says, or as the font needs.
int EditHeight(const QWidget& edit)
{
    return std::max(kEditHeight, edit.fontMetrics().height() + 2);
}

void MakeWhite(QWidget& editor)
{
    QPalette palette = editor.palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    editor.setPalette(palette);
    editor.setAutoFillBackground(true);
}

QFrame* MakeLine(QWidget& parent, const QString& name, const QRect& bounds, bool frame)
{
    auto* line = new QFrame(&parent);
    line->setObjectName(name);
    if (frame) {
        line->setFrameShape(QFrame::Box);
        line->setGeometry(bounds);
    } else {
        // A 1-pixel black line under the field.
        line->setStyleSheet("background-color: black;");
        line->setGeometry(bounds.left(), bounds.top() + bounds.height() + 4, bounds.width(), 1);
    }
    line->show();
    return line;
}

QLineEdit* MakeEdit(QWidget& parent, const QString& name, const QRect& bounds, int width)
{
    auto* edit = new QLineEdit(&parent);
    edit->setObjectName(name);
    edit->setFrame(false);
    MakeWhite(*edit);
    edit->setGeometry(bounds.left(), bounds.top(), width, EditHeight(*edit));
    edit->show();
    return edit;
}

/// The caption of a field, right-aligned against the left of its editor; its text comes with RefreshControlCaption().
QLabel* MakeCaption(QWidget& parent, const QString& name, const QRect& bounds)
{
    auto* caption = new QLabel(&parent);
    caption->setObjectName(name);
    caption->setAttribute(Qt::WA_TranslucentBackground);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setProperty(kRightEdge, bounds.left() - 4);
    caption->move(0, bounds.top() + 2);
    SetFieldCaption(*caption, {});
    caption->show();
    return caption;
}

QToolButton* MakeButton(QWidget& parent, const QString& name, const QIcon& glyph)
{
    auto* button = new QToolButton(&parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(glyph);
    button->setFocusPolicy(Qt::NoFocus);
    button->show();
    return button;
}

int ButtonGlyph(int tag, const QString& hint)
{
    switch (tag) {
    case kTagDate:
        return 1;
    case kTagList:
        return 5;
    case kTagLookUpOther:
        return 11;
    default:
        Q_UNUSED(hint)
        return 0;
    }
}

/// A cached table for a lookup field, or null, without a notice: offline a table may have no file, and entering or
/// leaving the field goes on without it.
const DataSet* LookUpRows(TfrmCache* cache, const QString& tableName)
{
    return cache != nullptr && cache->IsCache(tableName) ? cache->DataSets(tableName) : nullptr;
}

bool HasChar(const QWidget& sender, QChar wanted)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(&sender))
        return edit->text().contains(wanted);
    return false;
}

/// What a number or date field takes when text is pasted or dropped into it: what a grid's cell of its kind takes.
/// Other fields take any text.
KeyRule PasteRuleOf(const TFieldInfo& info)
{
    if (info.IsInteger)
        return KeyRule::Integer;
    if (info.IsFloat)
        return KeyRule::Currency;
    if (info.IsDate)
        return info.Kind == static_cast<int>(DateTimeKind::Time)       ? KeyRule::Time
               : info.Kind == static_cast<int>(DateTimeKind::DateTime) ? KeyRule::DateTime
                                                                       : KeyRule::Date;
    return KeyRule::Free;
}

/// Puts pasted text in place of the selection, or at the caret, when the field can hold the result; otherwise the
/// field stays as it was.
void PasteInto(QLineEdit& edit, const TFieldInfo& info, const QString& pasted)
{
    if (edit.isReadOnly() || pasted.isEmpty())
        return;
    const int start = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    const int length = edit.hasSelectedText() ? static_cast<int>(edit.selectedText().size()) : 0;
    std::optional<QString> text = PastedNumber(PasteRuleOf(info), edit.text(), start, length, pasted.trimmed());
    // A decimal field holds no sign, however it comes.
    if (text && info.IsFloat && text->startsWith(u'-'))
        text.reset();
    if (!text)
        return;
    // As one edit, which Ctrl+Z takes back.
    edit.selectAll();
    edit.insert(*text);
}

/// Offers the edit box's own context menu, with its paste item going through PasteInto().
void ShowFieldMenu(QLineEdit& edit, const TFieldInfo& info, const QPoint& at)
{
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    if (QAction* paste = PasteItem(*menu)) {
        QObject::disconnect(paste, &QAction::triggered, nullptr, nullptr);
        QObject::connect(paste, &QAction::triggered, &edit,
                         [&edit, info] { Guarded([&] { PasteInto(edit, info, QApplication::clipboard()->text()); }); });
    }
    menu->exec(at);
}

} // namespace

void SetFieldCaption(QLabel& caption, const QString& text)
{
    caption.setText(text);
    caption.adjustSize();
    const int right = caption.property(kRightEdge).toInt();
    caption.move(right - caption.width(), caption.y());
}

void TfrmBasic::CreateEditorByConfig(QWidget& container)
{
    const WaitCursor wait;
    // Only what the container holds now: the editors made on the way are not visited.
    const QList<QWidget*> children = container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (auto* label = qobject_cast<QLabel*>(child); label != nullptr && FieldTagOf(*label) > 0)
            CreateEditor(*label);
        else if (!child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
            CreateEditorByConfig(*child);
    }
}

void TfrmBasic::CreateEditor(QLabel& label)
{
    switch (FieldTagOf(label)) {
    case kTagDate:
    case kTagList:
    case kTagLookUp:
    case kTagLookUpOther:
        CreateLookUpEditor(label);
        break;
    case kTagRadio:
        CreateRadioEditor(label);
        break;
    case kTagInteger:
    case kTagFloat:
    case kTagText:
        CreateNormalEditor(label);
        break;
    case kTagImage:
        CreateImageEditor(label);
        break;
    case kTagMemo:
        CreateMemoEditor(label);
        break;
    default:
        break;
    }
}

namespace {

QString FieldOfLabel(const QLabel& label)
{
    QString name = label.objectName();
    if (name.startsWith(kLabelPrefix))
        name.remove(0, kLabelPrefix.size());
    return name;
}

} // namespace

void TfrmBasic::CreateNormalEditor(QLabel& label)
{
    const QString field = FieldOfLabel(label);
    QWidget& parent = *label.parentWidget();
    const QRect bounds = label.geometry();
    label.hide();
    MakeLine(parent, kLinePrefix + field, bounds, false);
    QLineEdit* edit = MakeEdit(parent, kEditPrefix + field, bounds, bounds.width());
    edit->setReadOnly(label.property(kColor).value<QColor>() == kCream);
    BindEditor(*edit, true);
    MakeCaption(parent, kCaptionPrefix + field, bounds);
}

void TfrmBasic::CreateLookUpEditor(QLabel& label)
{
    const QString field = FieldOfLabel(label);
    const int tag = FieldTagOf(label);
    const QString hint = label.property(kHint).toString();
    const bool readOnly = label.property(kColor).value<QColor>() == kCream;
    QWidget& parent = *label.parentWidget();
    const QRect bounds = label.geometry();
    label.hide();
    MakeLine(parent, kLinePrefix + field, bounds, false);
    QLineEdit* edit = MakeEdit(parent, kEditPrefix + field, bounds, bounds.width() - kButtonRoom);
    edit->setReadOnly(readOnly);
    // The organisation that is a parent comes from the tree alone, text and key.
    BindEditor(*edit, field != u"parentOrgID");
    if (!readOnly) {
        QToolButton* button = MakeButton(parent, kButtonPrefix + field, imgList(ButtonGlyph(tag, hint)));
        button->setGeometry(bounds.left() + bounds.width() - kButtonSize, edit->geometry().bottom() + 1 - kButtonSize,
                            kButtonSize, kButtonSize);
        connect(button, &QToolButton::clicked, this, [this, button] { Guarded([&] { SpbPopClick(*button); }); });
        if (tag == kTagDate && hint == u"Time")
            button->hide();
    }
    MakeCaption(parent, kCaptionPrefix + field, bounds);
}

void TfrmBasic::CreateRadioEditor(QLabel& label)
{
    const QString field = FieldOfLabel(label);
    QWidget& parent = *label.parentWidget();
    const QRect bounds = label.geometry();
    label.hide();
    MakeLine(parent, kLinePrefix + field, bounds, false);
    auto* radio = new TqxRadioGroup(&parent);
    radio->setObjectName(kRadioPrefix + field);
    radio->SetItems(label.property(kHint).toString());
    radio->SetItemIndex(-1);
    radio->SetBKColor(Qt::white);
    radio->setGeometry(bounds.left(), bounds.top(), bounds.width(), std::max(kEditHeight, radio->sizeHint().height()));
    if (QWidget* first = radio->Button(0))
        radio->setFocusProxy(first);
    radio->show();
    MakeCaption(parent, kCaptionPrefix + field, bounds);
}

void TfrmBasic::CreateImageEditor(QLabel& label)
{
    const QString field = FieldOfLabel(label);
    QWidget& parent = *label.parentWidget();
    const QRect bounds = label.geometry();
    label.hide();
    MakeLine(parent, kLinePrefix + field, bounds, true);
    auto* image = new QLabel(&parent);
    image->setObjectName(kImagePrefix + field);
    image->setAlignment(Qt::AlignCenter);
    image->setGeometry(bounds.adjusted(1, 1, -1, -1));
    image->show();

    QToolButton* show = MakeButton(parent, kShowPicturePrefix + field, imgList(15));
    show->setText("显示");
    show->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    show->setGeometry(bounds.left(), bounds.top() - 18, 50, 18);
    show->hide();
    connect(show, &QToolButton::clicked, this, [this, show] { Guarded([&] { ShowPicture(*show); }); });
    QToolButton* edit = MakeButton(parent, kEditPicturePrefix + field, imgList(16));
    edit->setText("编辑");
    edit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    edit->setGeometry(bounds.left() + 52, bounds.top() - 18, 50, 18);
    // The button opens the picture editor through SpbPopClick().
    connect(edit, &QToolButton::clicked, this, [this, edit] { Guarded([&] { SpbPopClick(*edit); }); });
}

void TfrmBasic::CreateMemoEditor(QLabel& label)
{
    const QString field = FieldOfLabel(label);
    QWidget& parent = *label.parentWidget();
    const QRect bounds = label.geometry();
    label.hide();
    MakeLine(parent, kLinePrefix + field, bounds, true);
    auto* memo = new QPlainTextEdit(&parent);
    memo->setObjectName(kMemoPrefix + field);
    memo->setFrameShape(QFrame::NoFrame);
    MakeWhite(*memo);
    memo->setGeometry(bounds.adjusted(3, 3, -3, -3));
    memo->setReadOnly(label.property(kColor).value<QColor>() == kCream);
    memo->show();
    BindEditor(*memo, true);
    MakeCaption(parent, kCaptionPrefix + field, bounds);
}

void TfrmBasic::CreateTitleEditor(const QString& fieldName, const QString& caption, int left, int top)
{
    if (FindControl<QLabel*>(*this, kLabelPrefix + fieldName) != nullptr)
        return;
    constexpr int kLabelWidth = 150;
    constexpr int kPanelWidth = 80;
    auto* label = new QLabel(this);
    label->setObjectName(kLabelPrefix + fieldName);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    label->setProperty(kTag, int(kTagText));
    label->setProperty(kHelpContext, int(findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size()) - 1);
    label->setGeometry(left, top, kLabelWidth, std::max(20, label->fontMetrics().height() + 6));
    label->hide();
    const QRect bounds = label->geometry();

    auto* frame = new QFrame(this);
    frame->setObjectName(kLinePrefix + fieldName);
    frame->setStyleSheet("QFrame { border: 1px solid black; }");
    frame->setGeometry(bounds.left() - kPanelWidth, bounds.top(), bounds.width() + kPanelWidth, bounds.height());
    frame->show();

    auto* panel = new QLabel(caption, this);
    panel->setObjectName(kPanelPrefix + fieldName);
    panel->setAlignment(Qt::AlignCenter);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
    palette.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(palette);
    panel->setGeometry(bounds.left() - kPanelWidth + 1, bounds.top() + 1, kPanelWidth - 1, bounds.height() - 2);
    panel->show();

    auto* edit = new QLineEdit(this);
    edit->setObjectName(kEditPrefix + fieldName);
    edit->setFrame(false);
    MakeWhite(*edit);
    edit->setGeometry(bounds.adjusted(2, 2, -2, -2));
    edit->setAttribute(Qt::WA_InputMethodEnabled);
    edit->show();
}

void TfrmBasic::BindEditor(QWidget& editor, bool withFocusHandlers)
{
    // The events reach the window through its filter of the application's events.
    editor.setProperty(kFieldEditor, true);
    editor.setProperty(kNoFocusHandlers, !withFocusHandlers);
    editor.setAttribute(Qt::WA_InputMethodEnabled);
    editor.setProperty("imeName", m_imeName);
}

// The handlers

namespace {

/// Whether a lookup field's text is still the name or code of the record whose key it keeps.
bool ShowsKeptRecord(const QLineEdit& edit, const DataSet* rows, const TFieldInfo& info)
{
    const QString key = KeyHint(edit).trimmed();
    if (key.isEmpty() || rows == nullptr || !rows->HasField(info.KeyField) || !rows->HasField(info.NameField) ||
        !rows->HasField(info.CodeField))
        return false;
    const std::optional<Row> kept = rows->Find(info.KeyField, key);
    const QString text = edit.text().trimmed();
    return kept && (kept->Text(info.NameField).trimmed() == text || kept->Text(info.CodeField).trimmed() == text);
}

} // namespace

void TfrmBasic::EditOnEnter(QWidget& sender)
{
    const TFieldInfo info = GetFieldInfo(sender);
    auto* edit = qobject_cast<QLineEdit*>(&sender);
    if (info.IsLookUp && edit != nullptr) {
        // The record is found again by the key it keeps, never by its name, which another record may share.
        const QString key = KeyHint(*edit);
        const DataSet* rows = key.isEmpty() || edit->text().isEmpty() ? nullptr : LookUpRows(m_cache, info.TableName);
        if (rows != nullptr && rows->HasField(info.KeyField) && rows->HasField(info.CodeField)) {
            if (const std::optional<Row> row = rows->Find(info.KeyField, key)) {
                edit->setText(row->Text(info.CodeField).trimmed());
                SetKeyHint(*edit, row->Text(info.KeyField).trimmed());
            }
        }
        edit->selectAll();
    }
    sender.setProperty(kEnteredText, edit != nullptr ? edit->text() : QString());
    EditEnter(info);
}

void TfrmBasic::EditOnExist(QWidget& sender)
{
    const TFieldInfo info = GetFieldInfo(sender);
    auto* edit = qobject_cast<QLineEdit*>(&sender);
    if (info.IsLookUp && edit != nullptr) {
        const QString text = edit->text();
        const DataSet* rows = text.isEmpty() ? nullptr : LookUpRows(m_cache, info.TableName);
        std::optional<Row> row;
        if (rows != nullptr && rows->HasField(info.CodeField) && rows->HasField(info.NameField) &&
            rows->HasField(info.KeyField))
            row = rows->Find(info.CodeField, text);
        if (row) {
            edit->setText(row->Text(info.NameField).trimmed());
            SetKeyHint(*edit, row->Text(info.KeyField).trimmed());
        } else if (text.isEmpty() ||
                   (text != edit->property(kEnteredText).toString() && !ShowsKeptRecord(*edit, rows, info))) {
            // An empty text keeps no key, nor does a changed text that is no code: the old one would be saved under
            // the new text. A text that the window filled in while the field had the focus still names the record it
            // keeps.
            SetKeyHint(*edit, {});
        }
    }
    sender.setProperty(kEnteredText, QVariant());
    EditExist(info);
}

bool TfrmBasic::EditOnKeyPress(QWidget& sender, QChar& key)
{
    if (key == QChar(8) || key == QChar(13) || key == QChar(27))
        return true;
    const TFieldInfo info = GetFieldInfo(sender);
    if (info.IsInteger) {
        if (key.isDigit() && key.unicode() < 128)
            return true;
        return key == u'-' && !HasChar(sender, u'-');
    }
    if (info.IsFloat) {
        if (key.isDigit() && key.unicode() < 128)
            return true;
        return key == u'.' && !HasChar(sender, u'.');
    }
    if (info.IsDate) {
        auto* edit = qobject_cast<QLineEdit*>(&sender);
        if (edit == nullptr || !key.isDigit() || key.unicode() >= 128)
            return false;
        SetDateTime(static_cast<DateTimeKind>(info.Kind), *edit, key);
        return !key.isNull();
    }
    return true;
}

void TfrmBasic::EditOnKeyDown(QWidget& sender, QKeyEvent& key)
{
    if (key.key() != Qt::Key_Down || key.modifiers() != Qt::NoModifier)
        return;
    const TFieldInfo info = GetFieldInfo(sender);
    if (!info.IsLookUp && !info.IsDate && !info.IsList)
        return;
    // A read-only field has no button, and a time field's stays hidden.
    auto* button = FindControl<QToolButton*>(*this, kButtonPrefix + info.FieldName);
    if (button != nullptr && !button->isHidden()) {
        key.accept();
        button->click();
    }
}

bool TfrmBasic::FieldEvent(QWidget& editor, QEvent& event)
{
    // A number or date field's edit box, whose text passes its field's rule however it comes.
    auto* edit = qobject_cast<QLineEdit*>(&editor);
    const auto info = [&] { return GetFieldInfo(editor); };
    const auto filtered = [&] {
        return edit != nullptr && !edit->isReadOnly() && PasteRuleOf(info()) != KeyRule::Free;
    };
    switch (event.type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        if (editor.property(kNoFocusHandlers).toBool())
            return false;
        // The window's losing and regaining the focus, a pop-up's taking it and giving it back, and a context menu
        // neither leave nor enter the field. A field that has the focus as its window opens, or that a pop-up gives
        // the focus to without its having been entered, is entered then.
        const Qt::FocusReason reason = static_cast<QFocusEvent&>(event).reason();
        const bool passing = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        if (event.type() == QEvent::FocusIn) {
            if (!passing || !editor.property(kEnteredText).isValid())
                Guarded([&] { EditOnEnter(editor); });
        } else if (!passing) {
            Guarded([&] { EditOnExist(editor); });
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto& key = static_cast<QKeyEvent&>(event);
        key.ignore();
        Guarded([&] { EditOnKeyDown(editor, key); });
        if (key.isAccepted())
            return true;
        key.accept();
        if (key.matches(QKeySequence::Paste) && filtered()) {
            Guarded([&] { PasteInto(*edit, info(), QApplication::clipboard()->text()); });
            return true;
        }
        // A key held with Ctrl or Alt is a shortcut, such as undo or copy, and no typing.
        const QString text = key.text();
        if (text.size() != 1 || (!text[0].isPrint() && text[0] != QChar(8)) ||
            key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        QChar typed = text[0];
        bool pass = false;
        Guarded([&] { pass = EditOnKeyPress(editor, typed); });
        return !pass;
    }
    case QEvent::ContextMenu:
        if (!filtered())
            return false;
        Guarded([&] { ShowFieldMenu(*edit, info(), static_cast<QContextMenuEvent&>(event).globalPos()); });
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        // Where a middle click pastes the selection, it does so on its release.
        if (static_cast<QMouseEvent&>(event).button() != Qt::MiddleButton || !filtered())
            return false;
        if (event.type() == QEvent::MouseButtonRelease && QApplication::clipboard()->supportsSelection())
            Guarded([&] { PasteInto(*edit, info(), QApplication::clipboard()->text(QClipboard::Selection)); });
        return true;
    }
    case QEvent::Drop: {
        if (!filtered())
            return false;
        // Dropped text is pasted where it falls; it is copied, so that a drag from the field itself leaves its text.
        auto& drop = static_cast<QDropEvent&>(event);
        Guarded([&] {
            edit->setCursorPosition(edit->cursorPositionAt(drop.position().toPoint()));
            PasteInto(*edit, info(), drop.mimeData()->text());
        });
        drop.setDropAction(Qt::CopyAction);
        drop.accept();
        return true;
    }
    case QEvent::InputMethod: {
        // What an input method commits into a number or date field passes the same test as a typed key.
        auto& input = static_cast<QInputMethodEvent&>(event);
        if (!filtered() || input.commitString().isEmpty())
            return false;
        for (QChar typed : input.commitString()) {
            bool pass = false;
            Guarded([&] { pass = EditOnKeyPress(editor, typed); });
            if (pass)
                edit->insert(QString(typed));
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace pellora
