#include "server/sql/backend.h"

#include "server/store/ddl.h"

namespace pellora::server::sql {
namespace {

/// The PostgreSQL type that holds a value of the type, as the definitions declare it.
const char* PostgresType(Type type)
{
    switch (type) {
    case Type::Integer:
    case Type::Money:
    case Type::Boolean:
        return "bigint";
    case Type::Date:
    case Type::DateTime:
        return "text";
    case Type::Blob:
        return "bytea";
    default:
        return "citext";
    }
}

} // namespace

QString Backend::Name(const QString& name)
{
    return QuoteName(name);
}

Fragment Backend::Parameter(const Value& value, Type type) const
{
    Fragment parameter(Sqlite() ? "?" : QString("CAST(? AS %1)").arg(PostgresType(type)));
    parameter.parameters.push_back(value);
    return parameter;
}

Fragment Backend::Null(Type type) const
{
    return Sqlite() ? Fragment("NULL") : Fragment(QString("CAST(NULL AS %1)").arg(PostgresType(type)));
}

Fragment Backend::Cast(const Fragment& expression, Type type) const
{
    if (Sqlite())
        return expression;
    return "CAST(" + expression + QString(" AS %1)").arg(PostgresType(type));
}

Fragment Backend::Fold(const Fragment& text) const
{
    return Sqlite() ? "(" + text + " COLLATE NOCASE)" : "CAST(" + text + " AS citext)";
}

QString Backend::CaseInsensitive() const
{
    return Sqlite() ? " COLLATE NOCASE" : "";
}

QString Backend::Order(bool descending) const
{
    if (Sqlite())
        return descending ? " DESC" : "";
    return descending ? " DESC NULLS LAST" : " NULLS FIRST";
}

Fragment Backend::Left(const Fragment& text, qint64 length) const
{
    if (Sqlite())
        return "substr(" + text + QString(", 1, %1)").arg(length);
    return "left(" + text + QString(", %1)").arg(length);
}

Fragment Backend::Right(const Fragment& text, qint64 length) const
{
    // SQLite counts a negative start from the end; a start of 0 would give the whole text.
    if (Sqlite())
        return length == 0 ? "substr(" + text + ", 1, 0)" : "substr(" + text + QString(", -%1)").arg(length);
    return "right(" + text + QString(", %1)").arg(length);
}

Fragment Backend::Like(const Fragment& value, const Fragment& pattern, bool negated) const
{
    // SQLite's LIKE ignores case and knows no escape; PostgreSQL's would take "\" for one.
    if (Sqlite())
        return "(" + value + (negated ? " NOT LIKE " : " LIKE ") + pattern + ")";
    return "(" + value + (negated ? " NOT ILIKE " : " ILIKE ") + pattern + " ESCAPE '')";
}

Fragment Backend::Text(const Fragment& number) const
{
    return Sqlite() ? "CAST(" + number + " AS TEXT)" : "CAST(CAST(" + number + " AS text) AS citext)";
}

Fragment Backend::RoundedDivision(const Fragment& dividend, const Fragment& divisor) const
{
    // PostgreSQL rounds numeric half away from zero. SQLite has no exact decimal, so its whole numbers round by
    // adding half the divisor, away from zero, before the division cuts towards zero.
    if (!Sqlite())
        return "CAST(ROUND(CAST(" + dividend + " AS numeric) / NULLIF(" + divisor + ", 0)) AS bigint)";
    return "(CASE WHEN (" + dividend + " < 0) = (" + divisor + " < 0) THEN (" + dividend + " + " + divisor +
           " / 2) ELSE (" + dividend + " - " + divisor + " / 2) END / NULLIF(" + divisor + ", 0))";
}

Fragment Backend::WholeDivision(const Fragment& dividend, const Fragment& divisor) const
{
    return "(" + dividend + " / NULLIF(" + divisor + ", 0))";
}

Fragment Backend::Sum(const Fragment& value, bool distinct) const
{
    // PostgreSQL sums bigint as numeric.
    const Fragment sum = Fragment(distinct ? "sum(DISTINCT " : "sum(") + value + ")";
    return Sqlite() ? sum : "CAST(" + sum + " AS bigint)";
}

Fragment Backend::Average(const Fragment& value, bool distinct, bool money) const
{
    const Fragment average = Fragment(distinct ? "avg(DISTINCT " : "avg(") + value + ")";
    if (Sqlite())
        return money ? "CAST(round(" + average + ") AS INTEGER)" : "CAST(" + average + " AS INTEGER)";
    return (money ? "CAST(round(" : "CAST(trunc(") + average + ") AS bigint)";
}

} // namespace pellora::server::sql
