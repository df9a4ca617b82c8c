// The search of a table window: what the user typed into its editors becomes one condition each, within the user's
// scopes, over the cached rows or in one statement to the server.
#include "shell/document/document.h"
#include "shell/document/document_parts.h"

#include "controls/editors/inplace_edit.h"
#include "controls/editors/radio_group.h"
#include "controls/grid/grid.h"
#include "controls/library/wait_cursor.h"
#include "platform/error.h"
#include "platform/text/sql_text.h"
#include "runtime/cache/cache.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace pellora {

using namespace document;

namespace {

/// The users of the organisations that the sub-query names.
const QString kUsersOf = QStringLiteral(
    "Select userName From TscUsers Where empID in ( Select empID From TbsEmployees Where orgID in (%orgID%))");

/// A number as the user may type it into a whole-number or decimal field; anything else is a faulty condition.
bool IsTypedNumber(const QString& text, bool whole)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^-?[0-9]+$"));
    static const QRegularExpression decimal(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
    return (whole ? wholeNumber : decimal).match(text).hasMatch() && text.contains(QRegularExpression("[0-9]"));
}

QString Condition(const QString& field, const QString& comparison, SqlText value)
{
    return ComposeSql("%Field%" + comparison + "%Value%", {{"Field", SqlText::Name(field)}, {"Value", value}});
}

} // namespace

QString TfrmDocument::SearchConditions()
{
    const DataSet& rows = *GetDataSet();
    QStringList conditions;
    // Only what stands on the window itself: the fields of a panel describe something else.
    for (QObject* child : children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr)
            continue;
        const TFieldInfo info = GetFieldInfo(*widget);
        if (info.IsNone || info.FieldName.isEmpty())
            continue;
        if (auto* radio = qobject_cast<TqxRadioGroup*>(widget)) {
            if (radio->GetItemIndex() >= 0)
                conditions << Condition(info.FieldName, " = ", SqlText::Number(QString::number(radio->GetItemIndex())));
            continue;
        }
        auto* edit = qobject_cast<QLineEdit*>(widget);
        if (edit == nullptr || !edit->objectName().startsWith(kEdit))
            continue;
        const QString text = edit->text().trimmed();
        const QString key = KeyHint(*edit).trimmed();
        if (info.IsDate && !text.isEmpty()) {
            conditions << Condition(info.FieldName, " = ", text);
        } else if (info.IsLookUp && !key.isEmpty()) {
            conditions << Condition(info.FieldName, " = ", key);
        } else if (info.IsList && !key.isEmpty()) {
            // The position is stored as a number where the table keeps it as one.
            const bool numeric = rows.IsOpen() && rows.HasField(info.FieldName) &&
                                 rows.FieldByName(info.FieldName).type != FieldType::Text;
            conditions << Condition(info.FieldName, " = ", numeric ? SqlText::Number(key) : SqlText(key));
        } else if ((info.IsInteger || info.IsFloat) && !text.isEmpty()) {
            if (!IsTypedNumber(text, info.IsInteger))
                throw Error(kFaultySearch);
            conditions << Condition(info.FieldName, " = ", SqlText::Number(text));
        } else if (!text.isEmpty()) {
            conditions << Condition(info.FieldName, " like ", "%" + text + "%");
        }
    }
    return conditions.join(" And ");
}

void TfrmDocument::Search()
{
    // A search replaces the rows under a new or changed record, which would go without a word.
    if (State() != TqxState::isBrowser)
        Refuse(kPending);
    DataSet& rows = *GetDataSet();
    const bool cached = Cache() != nullptr && Cache()->IsCache(TableName());
    if (Cache() == nullptr)
        Refuse(kOffline);
    // A table of the server cannot be searched without it; the rows shown stay.
    if (!cached && !OnLine())
        Refuse(kOffline);
    QStringList where;
    try {
        if (const QString typed = SearchConditions(); !typed.isEmpty())
            where << typed;
    } catch (const Error&) {
        SearchFailed(rows, cached);
    }
    if (Cache()->FunctionCanUsed(ProgramName(), "F10"))
        where << ComposeSql("Creator=%User%", {{"User", Cache()->UserName()}});
    // Bracketed, so that an "or" in it cannot widen the rest.
    if (!m_savedFilter.isEmpty())
        where << "(" + m_savedFilter + ")";

    if (cached) {
        try {
            rows.SetFilter(where.join(" And "));
        } catch (const Error&) {
            SearchFailed(rows, cached);
        }
    } else {
        where << "1=1";
        // A table of several tenants names its own rows; any other holds the tenant's alone.
        const QString tenant = m_tenantCondition.isEmpty() ? ComposeSql("AspID=%AspID%", {{"AspID", Cache()->AspID()}})
                                                           : "(" + m_tenantCondition + ")";
        QString statement = ComposeSql("Select * From %TableName%", {{"TableName", SqlText::Name(TableName())}}) +
                            " Where " + where.join(" And ") + " And " + tenant;
        if (Cache()->FunctionCanUsed(ProgramName(), "F13"))
            statement += " And Creator in ( " + ComposeSql(kUsersOf, {{"orgID", Cache()->OrgID()}}) + " )";
        if (Cache()->FunctionCanUsed(ProgramName(), "F14")) {
            // The own organisation and its direct children, not deeper levels.
            const QString organisations =
                ComposeSql("Select orgID From TbsOrganizations Where parentOrgID= %orgID% Union Select %orgID%",
                           {{"orgID", Cache()->OrgID()}});
            statement +=
                " And Creator in ( " + ComposeSql(kUsersOf, {{"orgID", SqlText::Composed(organisations)}}) + " )";
        }
        if (rows.IsOpen())
            rows.Close();
        const WaitCursor wait;
        if (!Cache()->GetData(rows, statement))
            SearchFailed(rows, cached);
        rows.SetTableName(TableName());
    }
    RefreshList();
    rows.First();
    if (m_masterGrid != nullptr && !rows.IsEmpty())
        m_masterGrid->SetRow(1);
    FillText();
}

void TfrmDocument::SearchFailed(DataSet& rows, bool cached)
{
    // A server lost on the way is no fault of the condition: the user is told what the connection said.
    const bool unreachable = !cached && Cache() != nullptr && !Cache()->IsOnline();
    ShowHintMessage(!unreachable ? kFaultySearch : Cache()->LastError().isEmpty() ? kOffline : Cache()->LastError());
    Clear();
    // The filter the table came with stays: it may be all that keeps a clerk from other rows.
    if (cached)
        rows.SetFilter(m_savedFilter);
    else if (rows.IsOpen()) {
        rows.Close();
    }
    RefreshList();
    throw SilentAbort();
}

} // namespace pellora
