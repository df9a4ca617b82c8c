#include "platform/text/sql_text.h"

#include "platform/error.h"
#include "platform/text/collation.h"

#include <QRegularExpression>

#include <algorithm>

namespace pellora {
namespace {

/// `placeholders` captures a placeholder's name, and passes over the template's own literals without capturing.
QString Fill(const QString& pattern, const QRegularExpression& placeholders, const std::vector<SqlArgument>& arguments)
{
    QString sql;
    qsizetype copied = 0;
    for (const QRegularExpressionMatch& match : placeholders.globalMatch(pattern)) {
        const QStringView name = match.capturedView(1);
        if (name.isEmpty())
            continue;
        const auto argument = std::ranges::find_if(arguments, [&](const auto& a) { return SameText(a.name, name); });
        if (argument == arguments.end())
            throw Error("语句缺少参数 " + name.toString());
        sql += QStringView(pattern).sliced(copied, match.capturedStart() - copied);
        // A negative number after a minus would begin a comment.
        if (sql.endsWith(u'-') && argument->text.Text().startsWith(u'-'))
            sql += u' ';
        sql += argument->text.Text();
        copied = match.capturedEnd();
    }
    return sql += QStringView(pattern).sliced(copied);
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
    static const QRegularExpression kPlaceholders(R"('[^']*'|%(\w+)%)");
    return Fill(pattern, kPlaceholders, arguments);
}

QString ComposeCall(const QString& pattern, const std::vector<SqlArgument>& arguments)
{
    static const QRegularExpression kPlaceholders(R"('[^']*'|@(\w+))");
    return Fill(pattern, kPlaceholders, arguments);
}

} // namespace pellora
