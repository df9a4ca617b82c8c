// The table window's editors: filled from the current row, written back to it, emptied, checked before a save, and
// the code checked as the user leaves it.
#include "shell/document/document.h"
#include "shell/document/document_parts.h"

#include "controls/editors/inplace_edit.h"
#include "controls/editors/radio_group.h"
#include "controls/grid/grid.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace pellora {

using namespace document;

namespace {

/// The placeholder labels of the window's fields, wherever they stand.
QList<QLabel*> Placeholders(const QWidget& window)
{
    QList<QLabel*> labels;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        // A label without a "Tag" property reads as 0 here, so plain captions drop out. The name
        // must also go on after the prefix, because the callers find each editor by its own prefix
        // plus the field name. The search takes in labels at any depth, so fields standing in
        // panels are filled and written too.
        if (label->property("Tag").toInt() > 0 && label->objectName().startsWith(kLabel) &&
            label->objectName().size() > kLabel.size())
            labels << label;
    }
    return labels;
}

// Goes by the type of the column, not by the kind of the editor: a field edited as a time alone
// counts as well when its column is a Date or DateTime.
bool IsMoment(const DataSet& rows, const QString& field)
{
    const FieldType type = rows.FieldByName(field).type;
    return type == FieldType::Date || type == FieldType::DateTime;
}

// The layouts have lengths that HasDateLength accepts, so a moment filled in and left alone passes
// the check before a save. For 5 March 2024, 14:07:09, kind 1 gives "14:07:09", kind 2 gives
// "2024-03-05 14:07:09" and any other kind gives "2024-03-05".
QString MomentText(const Value& value, int kind)
{
    const Timestamp moment = value.Moment();
    switch (kind) {
    case 1:
        return moment.Time().toString("HH:mm:ss");
    case 2:
        return moment.Date().toString("yyyy-MM-dd") + ' ' + moment.Time().toString("HH:mm:ss");
    default:
        return moment.Date().toString("yyyy-MM-dd");
    }
}

/// What an editor's text stores: an empty text is null but in a text field.
Value Typed(const DataSet& rows, const QString& field, const QString& text)
{
    if (text.isEmpty() && rows.FieldByName(field).type != FieldType::Text)
        return {};
    return text;
}

void SetTextColour(QWidget& editor, const QColor& colour)
{
    // The palette is changed in a copy and set back whole, which keeps the editor's other colours.
    QPalette palette = editor.palette();
    palette.setColor(QPalette::Text, colour);
    editor.setPalette(palette);
}

/// A date of the layout's length that is also a date, a time or both.
bool IsDateText(const QString& text, int kind)
{
    // Expects a text that HasDateLength has passed, since the length picks the layout: 8
    // characters are read with seconds and any other length without, and 19 likewise for kind 2.
    // "24:00" and "2024-02-30" have a fitting length but are refused here.
    switch (kind) {
    case 1:
        return QTime::fromString(text, text.size() == 8 ? "HH:mm:ss" : "HH:mm").isValid();
    case 2:
        return QDateTime::fromString(text, text.size() == 19 ? "yyyy-MM-dd HH:mm:ss" : "yyyy-MM-dd HH:mm").isValid();
    default:
        return QDate::fromString(text, "yyyy-MM-dd").isValid();
    }
}

// Counts characters only, so "99:99" passes for kind 1 and is left for IsDateText to refuse.
// FieldFaults words the two failures differently.
bool HasDateLength(const QString& text, int kind)
{
    switch (kind) {
    case 1:
        return text.size() == 8 || text.size() == 5;
    case 2:
        return text.size() == 19 || text.size() == 16;
    default:
        return text.size() == 10;
    }
}

} // namespace

// Goes from label to editor: the label yields the field's description, whose kind decides which
// prefix the editor is looked up by. A field whose editor is not found is passed over. Text and
// key hint are set together, because WriteEditors later reads the hint, not the text, of list and
// lookup fields.
void TfrmDocument::FillText()
{
    DataSet& rows = *GetDataSet();
    if (!rows.IsOpen())
        return;
    for (QLabel* label : Placeholders(*this)) {
        const TFieldInfo info = GetFieldInfo(*label);
        if (info.IsNone || info.FieldName.isEmpty())
            continue;
        const QString& field = info.FieldName;
        const Value value = rows.Get(field);
        const QString text = value.Text().trimmed();
        if (info.IsRadio) {
            if (auto* radio = findChild<TqxRadioGroup*>(kRadio + field)) {
                // A Boolean shows true as item 0 and false as item 1; any other type holds the
                // item's position itself, so 2 chooses the third item. Null chooses none.
                if (rows.FieldByName(field).type == FieldType::Boolean)
                    radio->SetItemIndex(value.IsNull() ? -1 : value.Bool() ? 0 : 1);
                else
                    radio->SetItemIndex(value.IsNull() ? -1 : int(value.Int()));
            }
            continue;
        }
        if (info.IsImage) {
            // Only the picture's key is handed to the controls, as their hint. The image itself is
            // emptied below, so that the picture of the row shown before does not stay.
            for (const QString& prefix : {kEditPicture, kShowPicture, kImage}) {
                if (auto* control = findChild<QWidget*>(prefix + field))
                    SetKeyHint(*control, text);
            }
            if (auto* image = findChild<QLabel*>(kImage + field))
                image->clear();
            if (auto* show = findChild<QToolButton*>(kShowPicture + field)) {
                // The query comes last in the chain: it is not run while offline, for an empty key
                // or without a cache. Otherwise each fill costs one query for each such field.
                const bool stored =
                    OnLine() && !text.isEmpty() && Cache() != nullptr &&
                    !Cache()
                         ->GetValue(ComposeSql("Select picID From TbsPictures Where picID=%picID%", {{"picID", text}}))
                         .isEmpty();
                show->setVisible(stored);
            }
            continue;
        }
        if (info.IsMemo) {
            if (auto* memo = findChild<QPlainTextEdit*>(kMemo + field)) {
                memo->setPlainText(text);
                SetKeyHint(*memo, text);
            }
            continue;
        }
        auto* edit = findChild<QLineEdit*>(kEdit + field);
        if (edit == nullptr)
            continue;
        if (info.IsList) {
            SetKeyHint(*edit, text);
            // The hint keeps the stored position and the box shows the item at it: with items
            // "Red,Green", 1 shows "Green". Empty is tested first because toInt() would turn it
            // into 0, the first item.
            edit->setText(text.isEmpty() ? QString() : ItemString(*edit, text.toInt()));
        } else if (!info.IsLookUp && IsMoment(rows, field) && !value.IsNull()) {
            const QString shown = MomentText(value, info.Kind);
            edit->setText(shown);
            SetKeyHint(*edit, shown);
        } else if (!info.IsLookUp) {
            edit->setText(text);
            SetKeyHint(*edit, text);
        } else if (text.isEmpty()) {
            edit->clear();
            SetKeyHint(*edit, {});
        } else {
            // A copy of its own, unfiltered: a key outside what the user is offered is still shown, and kept.
            const DataSet* table = Cache() != nullptr ? Cache()->DataSets(info.TableName) : nullptr;
            const DataSet all = table != nullptr ? table->Unfiltered() : DataSet();
            std::optional<Row> found;
            // With no cached table, `all` is a default DataSet; the checks then leave `found`
            // empty and the key is shown as it is. When the record is found, key 7 of a record
            // named "Red" shows "Red" while the hint holds 7.
            if (all.IsOpen() && all.HasField(info.KeyField) && all.HasField(info.NameField))
                found = all.Find(info.KeyField, text);
            // A key that this client has not loaded, such as another client's new record, shows as itself and is
            // kept: emptied, it would be saved as no record when any other field is.
            edit->setText(found ? found->Text(info.NameField).trimmed() : text);
            SetKeyHint(*edit, found ? found->Text(info.KeyField).trimmed() : text);
        }
        // A text longer than its box shows from its beginning.
        edit->setCursorPosition(0);
    }
}

// Sets a field only where its editor differs from the row, so fields the user left alone are not
// rewritten.
void TfrmDocument::WriteEditors(DataSet& rows)
{
    for (QLabel* label : Placeholders(*this)) {
        const TFieldInfo info = GetFieldInfo(*label);
        if (info.IsNone || info.FieldName.isEmpty())
            continue;
        const QString& field = info.FieldName;
        // Trimmed as FillText trims it: a stored "A01  " is shown as "A01" and must compare equal,
        // or an untouched editor would count as changed.
        const QString current = rows.Get(field).Text().trimmed();
        if (info.IsRadio) {
            if (auto* radio = findChild<TqxRadioGroup*>(kRadio + field)) {
                const int index = radio->GetItemIndex();
                // The reverse of FillText: for a Boolean item 0 is true, for other types the
                // position is stored.
                const Value chosen =
                    rows.FieldByName(field).type == FieldType::Boolean ? Value(index == 0) : Value(qint64(index));
                if (rows.Get(field) != chosen)
                    rows.Set(field, chosen);
            }
            continue;
        }
        if (info.IsMemo) {
            if (auto* memo = findChild<QPlainTextEdit*>(kMemo + field);
                memo != nullptr && memo->toPlainText() != current)
                rows.Set(field, Typed(rows, field, memo->toPlainText()));
            continue;
        }
        // Picture keys are not taken from the controls here; the row keeps the one it has.
        if (info.IsImage)
            continue;
        auto* edit = findChild<QLineEdit*>(kEdit + field);
        if (edit == nullptr)
            continue;
        if (info.IsList || info.IsLookUp) {
            // What is stored is the key in the hint, never the name or item in the box. An empty
            // hint stores null.
            const QString key = KeyHint(*edit).trimmed();
            if (key != current)
                rows.Set(field, key.isEmpty() ? Value() : Value(key));
        } else if (edit->text() != current) {
            rows.Set(field, Typed(rows, field, edit->text()));
        }
    }
}

// Touches the widgets only, not the current row. The prefix test spares line edits that are not
// field editors. Hints are emptied along with the texts, or WriteEditors would still find the old
// keys of lists and lookups.
void TfrmDocument::Clear()
{
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        if (!edit->objectName().startsWith(kEdit))
            continue;
        edit->clear();
        SetKeyHint(*edit, {});
    }
    for (QPlainTextEdit* memo : findChildren<QPlainTextEdit*>()) {
        memo->clear();
        SetKeyHint(*memo, {});
    }
    for (TqxGrid* grid : findChildren<TqxGrid*>()) {
        grid->Clear();
        grid->HideEdit();
    }
    for (TqxRadioGroup* radio : findChildren<TqxRadioGroup*>())
        radio->SetItemIndex(-1);
}

// Changes colours only; this call makes no editor read-only or disabled.
void TfrmDocument::EnableEdit(bool on)
{
    const QColor colour = on ? QColor(Qt::blue) : QColor(Qt::black);
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        if (edit->objectName().startsWith(kEdit))
            SetTextColour(*edit, colour);
    }
    for (QPlainTextEdit* memo : findChildren<QPlainTextEdit*>())
        SetTextColour(*memo, colour);
}

void TfrmDocument::CheckError(QString& message)
{
    TfrmEditor::CheckError(message);
    // Leaving the field settles what was typed into it, its lookup key too.
    if (focusWidget() != nullptr)
        focusNextChild();
    // Editors inside panels are not direct children, so a window that has them must call
    // FieldFaults for each panel itself. Without faults the message is empty.
    message = FieldFaults(*this, Qt::FindDirectChildrenOnly).join(QChar(13));
}

QStringList TfrmDocument::FieldFaults(const QWidget& container, Qt::FindChildOptions options) const
{
    QStringList faults;
    for (QLineEdit* edit : container.findChildren<QLineEdit*>(options)) {
        const TFieldInfo info = GetFieldInfo(*edit);
        if (info.IsNone || !edit->objectName().startsWith(kEdit))
            continue;
        const QString caption = Cache() != nullptr ? Cache()->GetFieldDesc(info.FieldName) : info.FieldName;
        const QString text = edit->text().trimmed();
        // Blanks alone count as empty, since the text was trimmed.
        if (info.IsRequired && text.isEmpty())
            faults << QString("[ %FieldName% ]不允许为空！").replace("%FieldName%", caption);
        // Tests the untrimmed text, which is what WriteEditors would store: "2024-03-05" followed
        // by a blank has 11 characters and is refused. An empty date is no fault here; only the
        // required check above objects to it.
        if (info.IsDate && !edit->text().isEmpty()) {
            if (!HasDateLength(edit->text(), info.Kind))
                faults << QString("[ %FieldName% ]不是一个合法的日期、时间！").replace("%FieldName%", edit->text());
            else if (!IsDateText(edit->text(), info.Kind))
                faults << QString("[ %1 ]的“%2”不是一个合法的日期、时间！").arg(caption, edit->text());
        }
        // A typed text that names no record would be stored as no record at all.
        if (info.IsLookUp && !text.isEmpty() && KeyHint(*edit).trimmed().isEmpty())
            faults << QString("[ %1 ]中没有“%2”，请重新选择！").arg(caption, text);
    }
    // A required radio group with no item chosen is as empty as a required edit box left blank.
    for (TqxRadioGroup* radio : container.findChildren<TqxRadioGroup*>(options)) {
        const TFieldInfo info = GetFieldInfo(*radio);
        if (info.IsNone || !info.IsRadio || !info.IsRequired || radio->GetItemIndex() >= 0)
            continue;
        const QString caption = Cache() != nullptr ? Cache()->GetFieldDesc(info.FieldName) : info.FieldName;
        faults << QString("[ %FieldName% ]不允许为空！").replace("%FieldName%", caption);
    }
    return faults;
}

void TfrmDocument::EditExist(const TFieldInfo& fieldInfo)
{
    TfrmEditor::EditExist(fieldInfo);
    // Goes on only for the code field, while the row is being inserted or edited, and with a cache
    // to send the query through.
    if (m_codeField.isEmpty() || fieldInfo.FieldName.compare(m_codeField, Qt::CaseInsensitive) != 0 ||
        State() == TqxState::isBrowser || Cache() == nullptr)
        return;
    auto* edit = findChild<QLineEdit*>(kEdit + fieldInfo.FieldName);
    if (edit == nullptr)
        return;
    DataSet& rows = *GetDataSet();
    const QString typed = edit->text().trimmed();
    const QString own = rows.Get(m_codeField).Text().trimmed();
    // The row's own code is no duplicate of itself. Case is ignored, so changing "A01" to "a01"
    // passes without a query.
    if (typed.compare(own, Qt::CaseInsensitive) == 0)
        return;
    // The AspID condition limits the search to the tenant's rows, so the same code under another
    // tenant does not clash. Any non-empty answer counts as taken.
    const QString found =
        Cache()->GetValue(ComposeSql("Select * From %TableName% Where %KeyField%=%KeyValue% and AspID=%AspID%",
                                     {{"TableName", SqlText::Name(TableName())},
                                      {"KeyField", SqlText::Name(m_codeField)},
                                      {"KeyValue", typed},
                                      {"AspID", Cache()->AspID()}}));
    if (found.isEmpty())
        return;
    // Only the editor is put back; the row was not changed. The message still names the refused
    // code, as `typed` was read before.
    edit->setText(own);
    ShowHintMessage(QString("[ %FieldName% ]已经存在！").replace("%FieldName%", typed));
}

} // namespace pellora
