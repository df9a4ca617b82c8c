// What a placeholder label says of its field, and the captions and tab order of a window's fields.
#include "runtime/forms/basic.h"
#include "runtime/forms/field_names.h"

#include "runtime/cache/cache.h"

#include <QLabel>

#include <map>

namespace pellora {

// The colour is how a label stores its mark: AddPlaceholder() writes it to kColor, and
// GetFieldInfo() and the editor creators compare it with kCream and kRequiredRed, so the same
// constants must serve both sides.
QColor FieldColor(FieldMark mark)
{
    switch (mark) {
    case FieldMark::ReadOnly:
        return kCream;
    case FieldMark::Required:
        return kRequiredRed;
    case FieldMark::Ordinary:
        break;
    }
    return kAqua;
}

// The label belongs to the container and stays hidden, since it only carries the field's
// description; CreateEditorByConfig() later reads its tag, hint, colour and bounds to build the
// real editor.
QLabel* AddPlaceholder(QWidget& container, const FieldSpec& field)
{
    auto* label = new QLabel(&container);
    label->setObjectName(kLabelPrefix + field.fieldName);
    label->setProperty(kTag, field.tag);
    label->setProperty(kHint, field.hint);
    label->setProperty(kColor, FieldColor(field.mark));
    label->setProperty(kHelpContext, field.order);
    label->setGeometry(field.bounds);
    label->hide();
    return label;
}

int FieldTagOf(const QObject& control)
{
    return control.property(kTag).toInt();
}

TFieldInfo TfrmBasic::GetFieldInfo(const QObject& control) const
{
    TFieldInfo info;
    // Dropping three characters takes any control of a field back to its placeholder, so this
    // works only for controls whose name prefix is exactly three long.
    const QString fieldName = control.objectName().mid(3).trimmed();
    const auto* label = fieldName.isEmpty() ? nullptr : FindControl<QLabel*>(*this, kLabelPrefix + fieldName);
    if (label == nullptr)
        return info;

    info.IsNone = false;
    const QColor color = label->property(kColor).value<QColor>();
    info.IsReadOnly = color == kCream;
    info.IsRequired = color == kRequiredRed;
    info.Order = label->property(kHelpContext).toInt();
    const QString hint = label->property(kHint).toString();
    switch (FieldTagOf(*label)) {
    case kTagLookUp:
    case kTagLookUpOther: {
        info.IsLookUp = true;
        // The hint reads table:key:code:name. A part that is absent comes out as an empty string,
        // so a short hint does not fail here.
        const QStringList items = hint.split(':');
        info.TableName = items.value(0);
        info.KeyField = items.value(1);
        info.CodeField = items.value(2);
        info.NameField = items.value(3);
        if (info.TableName == kOrganizations && items.size() > 4)
            info.Kind = items[4].trimmed().toInt();
        break;
    }
    case kTagDate:
        // EditOnKeyPress() and PasteRuleOf() match Kind against DateTimeKind, so these numbers
        // must stay in step with that enum.
        info.IsDate = true;
        // Compared exactly: any other text is a date.
        info.Kind = hint == u"Time" ? 1 : hint == u"DateTime" ? 2 : 0;
        break;
    case kTagRadio:
        info.IsRadio = true;
        info.Items = hint;
        break;
    case kTagList:
        info.IsList = true;
        info.Items = hint;
        break;
    case kTagImage:
        info.IsImage = true;
        break;
    case kTagMemo:
        info.IsMemo = true;
        break;
    case kTagInteger:
        info.IsInteger = true;
        break;
    case kTagFloat:
        info.IsFloat = true;
        break;
    case kTagText:
        info.IsText = true;
        break;
    default:
        break;
    }
    info.FieldName = fieldName;
    info.Width = label->width();
    return info;
}

QString TfrmBasic::ItemString(const QObject& control, int index) const
{
    const TFieldInfo info = GetFieldInfo(control);
    if (!info.IsList || index < 0)
        return {};
    // With the items "A, B", index 1 gives "B" and index 2 gives an empty string.
    return info.Items.split(',').value(index).trimmed();
}

void TfrmBasic::RefreshControlCaption(QWidget& container)
{
    // The fields of this container by their place in its tab order; of two fields given one place, the later has it.
    std::map<int, QString> order;
    for (QWidget* child : container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A control without the tag property reads as 0 and is searched as a container, with a tab
        // order of its own.
        if (FieldTagOf(*child) <= 0) {
            if (!child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
                RefreshControlCaption(*child);
            continue;
        }
        const TFieldInfo info = GetFieldInfo(*child);
        if (info.IsNone)
            continue;
        // A field that loses its place to a later one still gets its caption below, but no link in
        // the tab chain.
        order[info.Order] = info.FieldName;
        if (auto* caption = FindControl<QLabel*>(*this, kCaptionPrefix + info.FieldName))
            SetFieldCaption(*caption, "  " + (m_cache ? m_cache->GetFieldDesc(info.FieldName) : QString()));
    }
    QWidget* previous = nullptr;
    for (const auto& [position, fieldName] : order) {
        Q_UNUSED(position)
        QWidget* editor = FindControl<QWidget*>(*this, kEditPrefix + fieldName);
        if (editor == nullptr)
            editor = FindControl<QWidget*>(*this, kRadioPrefix + fieldName);
        // A field with neither editor is passed over and previous stays, so the chain joins its
        // neighbours: with places 1, 2 and 5 and no editor at 2, 1 leads to 5.
        if (editor == nullptr)
            continue;
        if (previous != nullptr)
            setTabOrder(previous, editor);
        previous = editor;
    }
}

} // namespace pellora
