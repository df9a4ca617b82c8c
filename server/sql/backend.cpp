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

Fragment Backend::Number(const Fragment& text, Type type, const QString& label) const
{
    const bool whole = type != Type::Money;
    const Fragment fault = TextParameter(QString("[ %1 ]的内容“").arg(label)) + " || substr(" +
                           (Sqlite() ? text : "CAST(" + text + " AS text)") + ", 1, 40) || " +
                           TextParameter(QString("”不是有效的%1").arg(TypeName(FieldTypeOf(type))));
    Fragment trimmed;
    Fragment valid;
    Fragment number;
    Fragment failure;
    if (Sqlite()) {
        // Without patterns or exact decimals, the text is taken apart: a sign first or none, digits, and for an
        // amount one point, after which four digits are the ten-thousandths and a fifth rounds them.
        trimmed = "trim(" + text + ")";
        const Fragment& s = trimmed;
        if (whole) {
            valid = "((" + s + " GLOB '[0-9]*' OR " + s + " GLOB '[+-][0-9]*') AND NOT substr(" + s +
                    ", 2) GLOB '*[^0-9]*' AND length(ltrim(" + s + ", '+-0')) <= 18)";
            number = "CAST(" + s + " AS INTEGER)";
        } else {
            const Fragment digits = "ltrim(" + s + ", '+-')";
            const Fragment point = "instr(" + digits + " || '.', '.')";
            const Fragment units = "substr(" + digits + ", 1, " + point + " - 1)";
            valid = "(" + s + " GLOB '*[0-9]*' AND NOT " + s + " GLOB '*[^0-9.+-]*' AND NOT substr(" + s +
                    ", 2) GLOB '*[+-]*' AND NOT " + s + " GLOB '*.*.*' AND length(ltrim(" + units + ", '0')) <= 14)";
            number = "(CASE WHEN substr(" + s + ", 1, 1) = '-' THEN -1 ELSE 1 END * (CAST(" + units +
                     " || substr(substr(" + digits + ", " + point + " + 1) || '0000', 1, 4) AS INTEGER) + (substr(" +
                     digits + ", " + point + " + 5, 1) >= '5')))";
        }
        // SQLite raises no error of a query's own; a JSON path that is none fails the statement, quoting the path.
        failure = "json_extract('{}', " + fault + ")";
    } else {
        trimmed = "btrim(CAST(" + text + " AS text))";
        const Fragment& s = trimmed;
        if (whole) {
            valid = "(" + s + " ~ '^[+-]{0,1}[0-9]+$' AND length(ltrim(" + s + ", '+-0')) <= 18)";
            number = "CAST(" + s + " AS bigint)";
        } else {
            valid = "(" + s + " ~ '^[+-]{0,1}([0-9]+[.]{0,1}[0-9]*|[.][0-9]+)$' AND length(ltrim(split_part(ltrim(" +
                    s + ", '+-'), '.', 1), '0')) <= 14)";
            number = "CAST(round(CAST(" + s + QString(" AS numeric) * %1) AS bigint)").arg(Money::kScale);
        }
        // The message is no number, so reading it as one fails the statement and quotes it.
        failure = "CAST(" + fault + " AS bigint)";
    }
    return "(CASE WHEN " + trimmed + " IS NULL OR " + trimmed + " = '' THEN NULL WHEN " + valid + " THEN " + number +
           " ELSE " + failure + " END)";
}

Fragment Backend::TextParameter(const QString& text) const
{
    Fragment parameter(Sqlite() ? "?" : "CAST(? AS text)");
    parameter.parameters.push_back(text);
    return parameter;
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
