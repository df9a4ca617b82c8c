#include "platform/text/sql_text.h"

#include "platform/error.h"
#include "platform/text/collation.h"

#include <QRegularExpression>

#include <algorithm>

namespace pellora {
namespace {

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

/// Fills each placeholder of the pattern, `lead` followed by a name (and by `lead` again when `closed`), passing over
/// the template's own quoted literals. A scan by hand: a till composes several statements of some thirty arguments
/// for every sale.
QString Fill(const QString& pattern, QChar lead, bool closed, const std::vector<SqlArgument>& arguments)
{
    QString sql;
    sql.reserve(pattern.size() + 16 * qsizetype(arguments.size()));
    const QStringView text(pattern);
    const qsizetype end = text.size();
    qsizetype copied = 0;
    // Placeholders mostly come in the order of their arguments: each search starts after the last one found.
    size_t next = 0;
    for (qsizetype at = 0; at < end;) {
        if (text[at] == u'\'') {
            const qsizetype closing = text.indexOf(u'\'', at + 1);
            at = closing < 0 ? at + 1 : closing + 1;
            continue;
        }
        if (text[at] != lead) {
            ++at;
            continue;
        }
        qsizetype after = at + 1;
        while (after < end && IsNameChar(text[after]))
            ++after;
        if (after == at + 1 || (closed && (after == end || text[after] != lead))) {
            ++at;
            continue;
        }
        const QStringView name = text.sliced(at + 1, after - at - 1);
        const SqlArgument* argument = nullptr;
        for (size_t tried = 0; tried < arguments.size() && !argument; ++tried) {
            const SqlArgument& candidate = arguments[(next + tried) % arguments.size()];
            if (SameText(candidate.name, name)) {
                argument = &candidate;
                next = (next + tried + 1) % arguments.size();
            }
        }
        if (!argument)
            throw Error("语句缺少参数 " + name.toString());
        sql += text.sliced(copied, at - copied);
        // A negative number after a minus would begin a comment.
        if (sql.endsWith(u'-') && argument->text.Text().startsWith(u'-'))
            sql += u' ';
        sql += argument->text.Text();
        at = closed ? after + 1 : after;
        copied = at;
    }
    return sql += text.sliced(copied);
}

} // namespace

QString QuotedStr(QStringView text)
{
    return u'\'' + text.toString().replace(u'\'', QLatin1StringView("''")) + u'\'';
}

QString SqlText::Literal(const Value& value)
{
    if (value.IsNull())
        return "NULL";
    switch (*value.Type()) {
    case FieldType::Integer:
    case FieldType::Money:
    case FieldType::Boolean:
        return value.Text();
    case FieldType::Blob:
        return "0x" + QString::fromLatin1(value.Bytes().toHex());
    default:
        return QuotedStr(value.Text());
    }
}

SqlText SqlText::Number(const QString& text)
{
    if (!Money::Parse(text))
        throw Error(QString("“%1”不是有效的数字").arg(text));
    return Composed(text.trimmed());
}

SqlText SqlText::Name(const QString& name)
{
    static const QRegularExpression kName(R"(\A[A-Za-z_][A-Za-z0-9_]*\z)");
    if (!kName.match(name).hasMatch())
        throw Error(QString("“%1”不是有效的名称").arg(name));
    return Composed(name);
}

SqlText SqlText::List(const std::vector<SqlText>& items)
{
    QStringList texts;
    for (const SqlText& item : items)
        texts << item.m_text;
    return Composed(texts.join(u','));
}

SqlText SqlText::Composed(QString sql)
{
    SqlText piece;
    piece.m_text = std::move(sql);
    return piece;
}

QString ComposeSql(const QString& pattern, const std::vector<SqlArgument>& arguments)
{
    return Fill(pattern, u'%', true, arguments);
}

QString ComposeCall(const QString& pattern, const std::vector<SqlArgument>& arguments)
{
    return Fill(pattern, u'@', false, arguments);
}

} // namespace pellora
